// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The optica developers
// Captions of readout characters drawn from pieces Qt drew once per font and
// colours: each character at each of the 64 pen positions within a pixel
// that Qt tells apart, and each pair of neighbours whose pixels meet, drawn
// together. A caption is then copied column by column: a column one glyph
// reaches from that glyph's piece, a column two reach from their pair's. No
// shaping, no painter. Qt draws a glyph the same wherever it lies, up to whole
// pixels, so the pixels are those QTextLayout::draw gives the caption.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextLayout>

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

// The characters of readouts: numbers with their sign, both decimal
// separators, the exponent and the blank.
inline constexpr std::string_view ReadoutCharacters = "0123456789-.,E ";

// Columns Left..Right of a piece Qt drew once, and where its column 0 and
// row 0 go from the caption's corner.
struct TGlyphPiece {
    const uchar* Bits;
    qsizetype Stride;
    int Height;
    int Left, Right;
    int X, Y;
};

// A caption laid out as pieces.
struct TPiecedCaption {
    QSize Extent;      // the advance rounded, by the font's height
    QSizeF TextBounds; // the advance and the line's height, as QTextLayout gives them
    std::vector<TGlyphPiece> Pieces;

    // Copies the pieces into a 32-bit surface with the caption's corner at
    // corner, only inside clip (which lies on the surface). Pixels between
    // the glyphs are left as they are.
    void Draw(QImage& surface, QPoint corner, const QRect& clip) const;
};

// The pieces of one font in one text colour on one face colour.
class TGlyphPieces final {
public:
    // Made at the first caption that asks for them, kept for the program's life.
    static TGlyphPieces& For(const QFont& font, QRgb text, QRgb face);

    // Whether a caption is made of readout characters and does not end in a
    // blank: only such a caption can be pieces (asked before For, which
    // draws a font's glyphs for the first time).
    static bool Takes(const QString& caption);

    // The caption as pieces, when every character is a readout character and
    // the glyphs' pixels allow it; false leaves the caption to QTextLayout.
    bool LayOut(const QString& caption, TPiecedCaption& out);

    // Through For: the glyphs of a font are drawn once.
    TGlyphPieces(const QFont& font, QRgb text, QRgb face);

private:
    static constexpr int Count = static_cast<int>(ReadoutCharacters.size());
    static constexpr int Blank = static_cast<int>(ReadoutCharacters.find(' '));
    static_assert(ReadoutCharacters.find(' ') != std::string_view::npos);
    static constexpr int PositionBits = 6;
    static constexpr int Positions = 1 << PositionBits; // pen positions within a pixel
    static constexpr int Margin = 4;                    // pixels around the advance
    static constexpr int Above = Margin;                // rows above the line's top in every piece

    struct TTile {
        QImage Image;
        int Left = 0, Right = -1; // the columns the glyphs reach (none when Right < Left)
        bool Inside = false;      // and their rows lie inside the line's
        bool Usable = false;      // within the margins
    };
    // A glyph that reaches columns Left..Right from the caption's left.
    struct TInk {
        size_t Char;
        const TTile* Tile;
        int Origin, Left, Right;
    };

    // -1 for a character outside ReadoutCharacters.
    static int Index(QChar c);
    static int Sixtyfourths(qreal v) { return qRound(v * Positions); }
    // A pen position as its whole pixel and the 64ths beyond it.
    static int Pixel(int pen) { return pen >> PositionBits; }
    static int Fraction(int pen) { return pen & (Positions - 1); }
    static QString Text(int a)
    {
        return QString(QChar::fromLatin1(ReadoutCharacters[static_cast<size_t>(a)]));
    }

    // Character a with its pen at frac/64 of a pixel right of column Margin.
    const TTile& Single(int a, int frac);
    // Characters a and b, a's pen as for Single.
    const TTile& Pair(int a, int b, int frac);
    TTile Make(const QString& text, int advance, int frac);
    QTextLine Line(const QString& text);
    QImage Draw(const QString& text, int frac, int width, QRgb pen, QRgb background);
    static TGlyphPiece Piece(const QImage& image, int left, int right, int x);

    QFont font_;
    QRgb text_, face_;
    int height_ = 0;
    qreal lineHeight_ = 0;
    std::array<int, Count> advance_{}; // in 64ths of a pixel
    // The advance of a character followed by another: pairs may be kerned ("11").
    std::array<std::array<int, Count>, Count> pairAdvance_{};
    std::unique_ptr<QTextLayout> layout_;
    // Drawn when first asked for; a tile never moves once drawn.
    std::array<std::unique_ptr<TTile>, Count * Positions> singles_;
    std::unordered_map<int, TTile> pairs_; // by (a * Count + b) * Positions + frac
    // Scratch kept from caption to caption (one thread, no recursion).
    std::vector<int> chars_, pen_; // pen positions in 64ths of a pixel
    std::vector<TInk> inks_;
};

} // namespace Platform
