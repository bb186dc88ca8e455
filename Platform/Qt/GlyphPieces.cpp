// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Qt/GlyphPieces.h"

#include <QPainter>

#include <algorithm>
#include <cstring>
#include <map>
#include <tuple>

namespace Platform {

void TPiecedCaption::Draw(QImage& surface, QPoint corner, const QRect& clip) const
{
    uchar* bits = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    for (const TGlyphPiece& p : Pieces) {
        const int x0 = std::max(clip.left(), corner.x() + p.X + p.Left);
        const int x1 = std::min(clip.right(), corner.x() + p.X + p.Right);
        const int y0 = std::max(clip.top(), corner.y() + p.Y);
        const int y1 = std::min(clip.bottom(), corner.y() + p.Y + p.Height - 1);
        if (x0 > x1)
            continue;
        const size_t bytes = static_cast<size_t>(x1 - x0 + 1) * sizeof(QRgb);
        for (int y = y0; y <= y1; ++y)
            std::memcpy(bits + y * stride + x0 * qsizetype{sizeof(QRgb)},
                        p.Bits + (y - corner.y() - p.Y) * p.Stride +
                            (x0 - corner.x() - p.X) * qsizetype{sizeof(QRgb)},
                        bytes);
    }
}

TGlyphPieces& TGlyphPieces::For(const QFont& font, QRgb text, QRgb face)
{
    static std::map<std::tuple<QString, QRgb, QRgb>, std::unique_ptr<TGlyphPieces>> all;
    auto& pieces = all[{font.key(), text, face}];
    if (!pieces)
        pieces = std::make_unique<TGlyphPieces>(font, text, face);
    return *pieces;
}

TGlyphPieces::TGlyphPieces(const QFont& font, QRgb text, QRgb face) : font_(font), text_(text), face_(face)
{
    height_ = QFontMetrics(font).height();
    for (int a = 0; a < Count; ++a) {
        const QTextLine line = Line(Text(a));
        advance_[a] = Sixtyfourths(line.horizontalAdvance());
        if (a == 0)
            lineHeight_ = line.height();
    }
    for (int a = 0; a < Count; ++a)
        for (int b = 0; b < Count; ++b)
            pairAdvance_[a][b] = Sixtyfourths(Line(Text(a) + Text(b)).horizontalAdvance()) - advance_[b];
}

int TGlyphPieces::Index(QChar c)
{
    if (c.unicode() >= 0x80)
        return -1;
    const size_t i = ReadoutCharacters.find(static_cast<char>(c.unicode()));
    return i == std::string_view::npos ? -1 : static_cast<int>(i);
}

const TGlyphPieces::TTile& TGlyphPieces::Single(int a, int frac)
{
    std::unique_ptr<TTile>& single = singles_[static_cast<size_t>(a * Positions + frac)];
    if (!single)
        single = std::make_unique<TTile>(Make(Text(a), advance_[a], frac));
    return *single;
}

const TGlyphPieces::TTile& TGlyphPieces::Pair(int a, int b, int frac)
{
    const auto [pair, drawn] = pairs_.try_emplace((a * Count + b) * Positions + frac);
    if (drawn)
        pair->second = Make(Text(a) + Text(b), pairAdvance_[a][b] + advance_[b], frac);
    return pair->second;
}

QTextLine TGlyphPieces::Line(const QString& text)
{
    layout_ = std::make_unique<QTextLayout>(text, font_);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout_->setTextOption(option);
    layout_->beginLayout();
    const QTextLine line = layout_->createLine();
    layout_->endLayout();
    return line;
}

// The text drawn by QTextLayout as a label draws it, with the pen at
// (Margin + frac/64, Above), on a background.
QImage TGlyphPieces::Draw(const QString& text, int frac, int width, QRgb pen, QRgb background)
{
    QImage image(width, height_ + 2 * Above, QImage::Format_RGB32);
    image.fill(background);
    Line(text);
    QPainter painter(&image);
    painter.setPen(QColor::fromRgb(pen));
    layout_->draw(&painter, QPointF(Margin + frac / double(Positions), Above));
    return image;
}

// advance: of the whole text, in 64ths of a pixel.
TGlyphPieces::TTile TGlyphPieces::Make(const QString& text, int advance, int frac)
{
    TTile tile;
    const int width = 2 * Margin + (frac + advance + Positions - 1) / Positions;
    tile.Image = Draw(text, frac, width, text_, face_);
    // White on black shows every pixel a glyph reaches, however faintly.
    const QImage probe = Draw(text, frac, width, 0xFFFFFFFF, 0xFF000000);
    int top = probe.height(), bottom = -1;
    tile.Left = width;
    tile.Right = -1;
    for (int y = 0; y < probe.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(probe.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if ((row[x] & 0xFFFFFF) != 0) {
                tile.Left = std::min(tile.Left, x);
                tile.Right = std::max(tile.Right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    }
    tile.Usable =
        tile.Right < 0 || (tile.Left > 0 && tile.Right < width - 1 && top > 0 && bottom < probe.height() - 1);
    tile.Inside = tile.Right < 0 || (top >= Above && bottom < Above + height_);
    return tile;
}

TGlyphPiece TGlyphPieces::Piece(const QImage& image, int left, int right, int x)
{
    return {image.constBits(), image.bytesPerLine(), image.height(), left, right, x, -Above};
}

bool TGlyphPieces::Takes(const QString& caption)
{
    // Trailing blanks count in the advance but not in the text's width.
    return !caption.isEmpty() && caption.back() != ' ' &&
           std::all_of(caption.begin(), caption.end(), [](QChar c) { return Index(c) >= 0; });
}

bool TGlyphPieces::LayOut(const QString& caption, TPiecedCaption& out)
{
    out.Pieces.clear();
    if (!Takes(caption))
        return false;
    chars_.clear();
    for (QChar c : caption)
        chars_.push_back(Index(c));
    pen_.assign(chars_.size(), 0);
    for (size_t i = 1; i < chars_.size(); ++i)
        pen_[i] = pen_[i - 1] + pairAdvance_[chars_[i - 1]][chars_[i]];
    const size_t last = chars_.size() - 1;
    const int advance = pen_[last] + advance_[chars_[last]];
    out.Extent = QSize(std::max(1, qRound(advance / double(Positions))), height_);
    out.TextBounds = QSizeF(advance / double(Positions), lineHeight_);
    // As a label's painter draws it: clipped to the extent when the text overflows it.
    const bool clipped = !QRectF(QPointF(), QSizeF(out.Extent)).contains(QRectF(QPointF(), out.TextBounds));

    inks_.clear();
    for (size_t i = 0; i < chars_.size(); ++i) {
        if (chars_[i] == Blank)
            continue;
        const TTile& tile = Single(chars_[i], Fraction(pen_[i]));
        if (!tile.Usable || (!tile.Inside && !clipped))
            return false;
        if (tile.Right < tile.Left)
            continue;
        const int origin = Pixel(pen_[i]) - Margin;
        const TInk ink{i, &tile, origin, origin + tile.Left, origin + tile.Right};
        if (!clipped && (ink.Left < 0 || ink.Right >= out.Extent.width()))
            return false;
        // Only neighbours may meet, each reaching further right than the one before.
        if (inks_.size() >= 2 && ink.Left <= inks_[inks_.size() - 2].Right)
            return false;
        if (!inks_.empty() && ink.Left <= inks_.back().Right &&
            (ink.Char != inks_.back().Char + 1 || ink.Right <= inks_.back().Right))
            return false;
        inks_.push_back(ink);
    }
    for (size_t m = 0; m < inks_.size(); ++m) {
        const TInk& ink = inks_[m];
        const bool meetsNext = m + 1 < inks_.size() && inks_[m + 1].Left <= ink.Right;
        const int left = m > 0 ? std::max(ink.Left, inks_[m - 1].Right + 1) : ink.Left;
        const int right = meetsNext ? inks_[m + 1].Left - 1 : ink.Right;
        if (left <= right)
            out.Pieces.push_back(Piece(ink.Tile->Image, left - ink.Origin, right - ink.Origin, ink.Origin));
        if (meetsNext) {
            const TTile& pair = Pair(chars_[ink.Char], chars_[ink.Char + 1], Fraction(pen_[ink.Char]));
            if (!pair.Usable)
                return false;
            out.Pieces.push_back(
                Piece(pair.Image, inks_[m + 1].Left - ink.Origin, ink.Right - ink.Origin, ink.Origin));
        }
    }
    return true;
}

} // namespace Platform
