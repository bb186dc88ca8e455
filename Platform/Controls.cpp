// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
#include "Platform/Controls.h"

#include "Platform/Access.h"
#include "Platform/Form.h"

#include <QFileInfo>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_map>

namespace Platform {

QPixmap ReadPicture(const QString& path)
{
    // With the format given and detection off, Qt does not load every image
    // plugin to ask it about the file (some milliseconds at start-up).
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

void FillPixels(QImage& image, const QRect& r, QRgb colour)
{
    if (r.isEmpty())
        return;
    uchar* bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
        FillRow(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), static_cast<size_t>(r.width()),
                colour);
}

QFont TFontSpec::ToQFont() const
{
    QFont font(Name);
    font.setPixelSize(Size);
    font.setBold(Bold);
    return font;
}

TGraphicControl::TGraphicControl(QWidget* parent, TForm* form) : QWidget(parent), form_(form)
{
    // At form level the widget paints nothing: the surface under it shows,
    // and it needs no paint events of its own on every frame.
    if (form_) {
        setAttribute(Qt::WA_NoSystemBackground);
        setUpdatesEnabled(false);
    }
}

void TGraphicControl::paintEvent(QPaintEvent*)
{
    if (form_)
        return;
    QPainter painter(this);
    painter.translate(-pos());
    PaintOn(painter);
}

// A press on a graphic control belongs to it: it must not reach the form.
void TGraphicControl::mousePressEvent(QMouseEvent* e) { e->accept(); }
void TGraphicControl::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void TGraphicControl::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

TLabel::TLabel(QWidget* parent, TForm* form, const TFontSpec& font, const QString& caption)
    : TGraphicControl(parent, form), caption_(caption), font_(font.ToQFont()), color_(font.Color)
{
}

void TLabel::SizeToCaption()
{
    if (laidOut_)
        return;
    laidOut_ = true;
    LayOut();
    resize(extent_);
}

void TLabel::SetGlyphPieces(bool on)
{
    glyphPieces_ = on;
    if (laidOut_)
        LayOut();
}

void TLabel::Shape() const
{
    shaped_ = true;
    static const QString special =
        QStringLiteral("\t\n\r\x9c") + QChar(QChar::LineSeparator) + QChar(QChar::ParagraphSeparator);
    if (std::any_of(caption_.begin(), caption_.end(), [](QChar c) { return special.contains(c); })) {
        layout_.reset();
        return;
    }
    // One line, as drawText with TextSingleLine lays it out.
    if (layout_) {
        layout_->setText(caption_);
    } else {
        layout_ = std::make_unique<QTextLayout>(caption_, font_);
        layout_->setCacheEnabled(true);
        QTextOption option;
        option.setWrapMode(QTextOption::NoWrap);
        layout_->setTextOption(option);
    }
    layout_->beginLayout();
    layout_->createLine();
    layout_->endLayout();
}

void TLabel::LayOut()
{
    const QFontMetrics metrics(font_);
    pieces_.clear();
    direct_ = form_ && glyphPieces_ && LayOutPieces(metrics.height());
    if (direct_) {
        shaped_ = false; // shaped only if PaintOn is asked for it
        return;
    }
    Shape();
    if (!layout_) {
        extent_ = QSize(std::max(1, metrics.horizontalAdvance(caption_)), metrics.height());
        return;
    }
    // Its advance, rounded, is the width the font metrics give for the same text.
    const QTextLine line = layout_->lineAt(0);
    const int width = line.isValid() ? qRound(line.horizontalAdvance()) : 0;
    textBounds_ = line.isValid() ? QSizeF(line.naturalTextWidth(), line.height()) : QSizeF();
    extent_ = QSize(std::max(1, width), metrics.height());
}

namespace {

// The characters of readouts: numbers with their sign, both decimal
// separators, blanks and the exponent.
const QString ReadoutCharacters = QStringLiteral("0123456789-.,E ");
constexpr int Blank = 14;

} // namespace

// Captions of readout characters are drawn from pieces Qt drew once per font
// and colours: each character at each of the 64 pen positions within a pixel
// that Qt tells apart, and each pair of neighbours whose pixels meet, drawn
// together. A caption is then copied column by column: a column one glyph
// reaches from that glyph's piece, a column two reach from their pair's. No
// shaping, no painter. Qt draws a glyph the same wherever it lies, up to whole
// pixels, so the pixels are those QTextLayout::draw gives the caption.
class TGlyphPieces final {
public:
    struct TTile {
        QImage Image;
        int Left = 0, Right = -1; // the columns the glyphs reach (none when Right < Left)
        bool Inside = false;      // and their rows lie inside the line's
        bool Usable = false;      // within the margins
    };
    static constexpr int Margin = 4; // pixels around the advance

    TGlyphPieces(const QFont& font, QRgb text, QRgb face) : font_(font), text_(text), face_(face)
    {
        height_ = QFontMetrics(font).height();
        for (int a = 0; a < Count; ++a) {
            const QString one(ReadoutCharacters[a]);
            advance_[a] = Sixtyfourths(Line(one).horizontalAdvance());
            if (a == 0)
                lineHeight_ = Line(one).height();
        }
        // The advance of a character followed by another: pairs may be kerned ("11").
        for (int a = 0; a < Count; ++a)
            for (int b = 0; b < Count; ++b)
                pairAdvance_[a][b] =
                    Sixtyfourths(
                        Line(QString(ReadoutCharacters[a]) + ReadoutCharacters[b]).horizontalAdvance()) -
                    advance_[b];
    }

    static TGlyphPieces& For(const QFont& font, QRgb text, QRgb face)
    {
        static std::map<std::tuple<QString, QRgb, QRgb>, std::unique_ptr<TGlyphPieces>> all;
        auto& pieces = all[{font.key(), text, face}];
        if (!pieces)
            pieces = std::make_unique<TGlyphPieces>(font, text, face);
        return *pieces;
    }

    static int Index(QChar c)
    {
        const qsizetype i = ReadoutCharacters.indexOf(c);
        return static_cast<int>(i);
    }
    int Advance(int a) const { return advance_[a]; }
    int PairAdvance(int a, int b) const { return pairAdvance_[a][b]; }
    qreal LineHeight() const { return lineHeight_; }
    // The rows above the line's top in every piece.
    static constexpr int Above = Margin;

    // Character a with its pen at frac/64 of a pixel right of column Margin.
    const TTile& Single(int a, int frac)
    {
        const TTile*& single = singles_[static_cast<size_t>(a * 64 + frac)];
        if (!single)
            single = &Tile(-1 - (a * 64 + frac), QString(ReadoutCharacters[a]), frac);
        return *single;
    }
    // Characters a and b, a's pen as for Single.
    const TTile& Pair(int a, int b, int frac)
    {
        return Tile((a * Count + b) * 64 + frac, QString(ReadoutCharacters[a]) + ReadoutCharacters[b], frac);
    }

private:
    static constexpr int Count = 15;

    static int Sixtyfourths(qreal v) { return qRound(v * 64); }

    QTextLine Line(const QString& text)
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
    QImage Draw(const QString& text, int frac, int width, QRgb pen, QRgb background)
    {
        QImage image(width, height_ + 2 * Above, QImage::Format_RGB32);
        image.fill(background);
        Line(text);
        QPainter painter(&image);
        painter.setPen(QColor::fromRgb(pen));
        layout_->draw(&painter, QPointF(Margin + frac / 64.0, Above));
        return image;
    }

    const TTile& Tile(int key, const QString& text, int frac)
    {
        const auto found = tiles_.find(key);
        if (found != tiles_.end())
            return found->second;
        TTile& tile = tiles_[key];
        int advance = advance_[Index(text.back())];
        for (qsizetype i = 0; i + 1 < text.size(); ++i)
            advance += pairAdvance_[Index(text[i])][Index(text[i + 1])];
        const int width = 2 * Margin + (frac + advance + 63) / 64;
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
        tile.Usable = tile.Right < 0 ||
                      (tile.Left > 0 && tile.Right < width - 1 && top > 0 && bottom < probe.height() - 1);
        tile.Inside = tile.Right < 0 || (top >= Above && bottom < Above + height_);
        return tile;
    }

    QFont font_;
    QRgb text_, face_;
    int height_ = 0;
    qreal lineHeight_ = 0;
    std::array<int, Count> advance_{};
    std::array<std::array<int, Count>, Count> pairAdvance_{};
    std::unique_ptr<QTextLayout> layout_;
    // Pairs by (a * Count + b) * 64 + frac, single characters by -1 - (a * 64 + frac);
    // a node never moves.
    std::unordered_map<int, TTile> tiles_;
    std::array<const TTile*, Count * 64> singles_{};
};

namespace {

TLabelPiece Piece(const QImage& image, int left, int right, int x)
{
    return {image.constBits(), image.bytesPerLine(), image.height(), left, right, x, -TGlyphPieces::Above};
}

} // namespace

// The caption as pieces, when every character is a readout character and
// the glyphs' pixels allow it; false leaves the caption to QTextLayout.
bool TLabel::LayOutPieces(int height)
{
    // Trailing blanks count in the advance but not in the text's width.
    if (caption_.isEmpty() || caption_.back() == ' ')
        return false;
    // Scratch kept from caption to caption (one thread, no recursion).
    static std::vector<int> chars, pen; // pen positions in 64ths of a pixel
    chars.clear();
    for (QChar c : caption_) {
        const int i = TGlyphPieces::Index(c);
        if (i < 0)
            return false;
        chars.push_back(i);
    }
    const QRgb face = form_->FaceColor().rgb();
    if (!glyphs_ || face != face_) {
        face_ = face;
        glyphs_ = &TGlyphPieces::For(font_, color_.rgb(), face_);
    }
    TGlyphPieces& glyphs = *glyphs_;
    pen.assign(chars.size(), 0);
    for (size_t i = 1; i < chars.size(); ++i)
        pen[i] = pen[i - 1] + glyphs.PairAdvance(chars[i - 1], chars[i]);
    const size_t last = chars.size() - 1;
    const int advance = pen[last] + glyphs.Advance(chars[last]);
    extent_ = QSize(std::max(1, qRound(advance / 64.0)), height);
    textBounds_ = QSizeF(advance / 64.0, glyphs.LineHeight());
    // As PaintOn: clipped to the extent when the text overflows it.
    const bool clipped = !QRectF(QPointF(), QSizeF(extent_)).contains(QRectF(QPointF(), textBounds_));

    struct TInk {
        size_t Char;
        const TGlyphPieces::TTile* Tile;
        int Origin, Left, Right; // columns from the label's left
    };
    static std::vector<TInk> inks;
    inks.clear();
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i] == Blank)
            continue;
        const TGlyphPieces::TTile& tile = glyphs.Single(chars[i], pen[i] & 63);
        if (!tile.Usable || (!tile.Inside && !clipped))
            return false;
        if (tile.Right < tile.Left)
            continue;
        const int origin = (pen[i] >> 6) - TGlyphPieces::Margin;
        const TInk ink{i, &tile, origin, origin + tile.Left, origin + tile.Right};
        if (!clipped && (ink.Left < 0 || ink.Right >= extent_.width()))
            return false;
        // Only neighbours may meet, each reaching further right than the one before.
        if (inks.size() >= 2 && ink.Left <= inks[inks.size() - 2].Right)
            return false;
        if (!inks.empty() && ink.Left <= inks.back().Right &&
            (ink.Char != inks.back().Char + 1 || ink.Right <= inks.back().Right))
            return false;
        inks.push_back(ink);
    }
    for (size_t m = 0; m < inks.size(); ++m) {
        const TInk& ink = inks[m];
        const bool meetsNext = m + 1 < inks.size() && inks[m + 1].Left <= ink.Right;
        const int left = m > 0 ? std::max(ink.Left, inks[m - 1].Right + 1) : ink.Left;
        const int right = meetsNext ? inks[m + 1].Left - 1 : ink.Right;
        if (left <= right)
            pieces_.push_back(Piece(ink.Tile->Image, left - ink.Origin, right - ink.Origin, ink.Origin));
        if (meetsNext) {
            const TGlyphPieces::TTile& pair =
                glyphs.Pair(chars[ink.Char], chars[ink.Char + 1], pen[ink.Char] & 63);
            if (!pair.Usable)
                return false;
            pieces_.push_back(
                Piece(pair.Image, inks[m + 1].Left - ink.Origin, ink.Right - ink.Origin, ink.Origin));
        }
    }
    return true;
}

bool TLabel::CanPaintDirect() const { return direct_ && form_->FaceColor().rgb() == face_; }

void TLabel::PaintDirect(QImage& surface, const QRect& clip, bool onFace) const
{
    const QRect r = geometry();
    const QRect area = r & clip;
    if (area.isEmpty())
        return;
    if (!onFace)
        FillPixels(surface, area, face_);
    uchar* bits = surface.bits();
    const qsizetype stride = surface.bytesPerLine();
    for (const TLabelPiece& p : pieces_) {
        const int x0 = std::max(area.left(), r.left() + p.X + p.Left);
        const int x1 = std::min(area.right(), r.left() + p.X + p.Right);
        const int y0 = std::max(area.top(), r.top() + p.Y);
        const int y1 = std::min(area.bottom(), r.top() + p.Y + p.Height - 1);
        if (x0 > x1)
            continue;
        const size_t bytes = static_cast<size_t>(x1 - x0 + 1) * sizeof(QRgb);
        for (int y = y0; y <= y1; ++y)
            std::memcpy(bits + y * stride + x0 * qsizetype{sizeof(QRgb)},
                        p.Bits + (y - r.top() - p.Y) * p.Stride +
                            (x0 - r.left() - p.X) * qsizetype{sizeof(QRgb)},
                        bytes);
    }
}

void TLabel::SetCaption(const QString& caption)
{
    if (caption == caption_)
        return;
    SizeToCaption();
    const QRect before = geometry();
    caption_ = caption;
    LayOut();
    if (extent_ != size())
        resize(extent_);
    if (form_) {
        // Both extents share the top left corner and the height: the wider
        // one holds the other, and one platform paint covers both.
        form_->PlatformPaint(before.united(geometry()));
    } else {
        update();
    }
    Access::CaptionChanged(this);
}

void TEdit::focusInEvent(QFocusEvent* e)
{
    const Access::TFocusMove move;
    QLineEdit::focusInEvent(e);
}

void TEdit::focusOutEvent(QFocusEvent* e)
{
    const Access::TFocusMove move;
    QLineEdit::focusOutEvent(e);
}

void TLabel::PaintOn(QPainter& painter) const
{
    const QRect r = geometry();
    painter.fillRect(r, form_ ? form_->FaceColor() : palette().color(QPalette::Window));
    painter.setPen(color_);
    if (!shaped_)
        Shape();
    if (!layout_) {
        painter.setFont(font_);
        painter.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption_);
        return;
    }
    // What drawText(r, AlignLeft | AlignTop | TextSingleLine) draws, from
    // the kept layout: it clips to r only when the text overflows it.
    if (QRectF(r).contains(QRectF(r.topLeft(), textBounds_))) {
        layout_->draw(&painter, r.topLeft());
        return;
    }
    painter.save();
    painter.setClipRect(r, Qt::IntersectClip);
    layout_->draw(&painter, r.topLeft());
    painter.restore();
}

TShape::TShape(QWidget* parent, TForm* form, TColor brush, TColor pen)
    : TGraphicControl(parent, form), brush_(brush), pen_(pen)
{
}

void TShape::PaintDirect(QImage& surface, const QRect& clip, bool) const
{
    const QRect r = geometry();
    FillPixels(surface, r & clip, 0xFF000000u | pen_);
    if (r.width() > 2 && r.height() > 2)
        FillPixels(surface, r.adjusted(1, 1, -1, -1) & clip, 0xFF000000u | brush_);
}

void TShape::PaintOn(QPainter& painter) const
{
    const QRect r = geometry();
    painter.fillRect(r, QColor::fromRgb(pen_));
    if (r.width() > 2 && r.height() > 2)
        painter.fillRect(r.adjusted(1, 1, -1, -1), QColor::fromRgb(brush_));
}

void TGroupBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPalette& pal = palette();
    painter.fillRect(rect(), pal.color(QPalette::Window));
    const QFontMetrics metrics(font());
    const int top = metrics.height() / 2;
    painter.setPen(pal.color(QPalette::Mid));
    painter.drawRect(0, top, width() - 2, height() - top - 2);
    painter.setPen(pal.color(QPalette::Light));
    painter.drawRect(1, top + 1, width() - 2, height() - top - 2);
    const QRect caption(6, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
    painter.fillRect(caption, pal.color(QPalette::Window));
    painter.setPen(pal.color(QPalette::WindowText));
    painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
}

TSpeedButton::TSpeedButton(QWidget* parent) : QToolButton(parent) { setFocusPolicy(Qt::NoFocus); }

TTimer::TTimer(QObject* parent) : QObject(parent)
{
    timer_.setTimerType(Qt::CoarseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (OnTimer)
            OnTimer();
    });
}

void TTimer::SetEnabled(bool on)
{
    if (!on)
        timer_.stop();
    else if (!timer_.isActive())
        timer_.start();
}

} // namespace Platform
