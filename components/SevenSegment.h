#pragma once

#include "SevenSegment/ComponentsExport.h"

#include "SevenSegment/components/Glyphs.h"
#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/Resources.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace SevenSegment {

using fw::TAlphaColor;

/// What the cells of a TSevSeg show.
enum class TSevSegContent : std::uint8_t {
    /// Value, in decimal (the default).
    ctValue,
    /// Text, read as the text of a number: padded on the left as Value is,
    /// with zeros unless HideNonsign.
    ctNumber,
    /// Text as it is, right-aligned: blank cells in front of it.
    ctText,
    /// A minus sign in every cell: there is no number to show.
    ctDashes,
};

/// A row of seven-segment digit cells showing a signed integer, or a text of
/// the characters listed in Glyphs.h. Every segment is drawn on every paint:
/// lit ones in ColorOn at full opacity, unlit ones in ColorOff at the
/// control's own Opacity, so the unlit image stays faintly visible.
///
/// With DecimalPoints, every cell also has a square point in the gap to its
/// right, lit where the text has a '.', drawn after the cell's segments.
/// Its side is min(T, 3/4 D), T the segment thickness (CellSize) and D the gap
/// between cells (DigitSpace): as thick as a segment while the gap leaves a
/// margin on each side, else three quarters of the gap. It stands on the
/// cells' bottom line, centred in the gap: with the cell's left edge at X0 and
/// the control's height H,
///   P      = min(T, D * 3 / 4)
///   Left   = X0 + (WidthInd + (D - P) / 2)
///   Right  = X0 + (WidthInd + (D + P) / 2)
///   Top    = H - P,  Bottom = H
/// each bracket and each sum rounded to single precision once, as every
/// vertex of the segments is. The row then ends with a gap as well, for the
/// last cell's point: WidthInd = (Width - DigitCount * D) / DigitCount. So
/// lighting a point never moves a digit; turning DecimalPoints on narrows the
/// cells.
///
/// With SegmentCount 14 or 16 every cell has 14 or 16 segments (Glyphs14.h
/// and Glyphs16.h name them), drawn by the same rules: every segment on
/// every paint, lit or faint, in the order of its code, then the point. Each
/// value below is one right-hand side in extended precision, rounded to
/// single precision once, of the single values it names; x is measured from
/// the cell's left edge X0 (a vertex lies at X0 + x, rounded once), y from
/// the control's top. Segments a to f are the seven-segment cell's, vertex
/// for vertex, and so are the outer ends of the bars that are split. Below,
/// s.n is vertex n of segment s of a seven-segment cell of the same settings
/// (1 to 6, as they are drawn); ds = S * Sin45 as there; yA, yG, yG', yD are
/// the y of a.5, g.2, g.6, d.2 (a's lower edge, g's upper and lower edges,
/// d's upper edge), yM = y of g.1 (the middle line), yAm, yDm the y of f.3
/// and e.2 (the centre lines of a and d); xF, xB the x of f.5 and b.5 (the
/// inner edges of the side bars).
///
///   xM  = WInd / 2                 the middle verticals' centre line
///   xIL = WInd / 2 - T / 2         xIR = WInd / 2 + T / 2    their edges
///   xL0 = WInd / 2 - ds            xR0 = WInd / 2 + ds       points of halves
///   xL1 = WInd / 2 - ds - T / 2    xR1 = WInd / 2 + ds + T / 2
///
///   g1 = g.1  g.2  (xL1, yG)  (xL0, yM)  (xL1, yG')  g.6
///   g2 = (xR0, yM)  (xR1, yG)  g.3  g.4  g.5  (xR1, yG')
///   a1 = a.1  a.2  (xL1, 0)  (xL0, yAm)  (xL1, yA)  a.6           (16)
///   a2 = (xR0, yAm)  (xR1, 0)  a.3  a.4  a.5  (xR1, yA)           (16)
///   d1 = d.1  d.2  (xL1, yD)  (xL0, yDm)  (xL1, H)  d.6           (16)
///   d2 = (xR0, yDm)  (xR1, yD)  d.3  d.4  d.5  (xR1, H)           (16)
///   i  = (xM, y of f.1)  (xIL, y of f.6)  (xIL, yA + S)  (xIR, yA + S)
///        (xIR, y of f.6)                                          (14)
///   i  = (xM, yAm + ds)  (xIR, y of f.5)  (xIR, y of f.6)  (xM, y of f.1)
///        (xIL, y of f.6)  (xIL, y of f.5)                         (16)
///   l  = (xM, y of e.4)  (xIR, y of e.5)  (xIR, yD - S)  (xIL, yD - S)
///        (xIL, y of e.5)                                          (14)
///   l  = (xM, y of e.4)  (xIR, y of e.5)  (xIR, y of e.6)  (xM, yDm - ds)
///        (xIL, y of e.6)  (xIL, y of e.5)                         (16)
///
/// So the halves and the verticals end in right-angled points whose facing
/// edges are S apart, as at a seven-segment cell's joints; on 14 segments
/// the verticals end square, S from a and d. Each diagonal lies in a window
/// S from the bars around it, x0 to x1 across and y0 to y1 down: above the
/// middle y0 = yA + S, y1 = yG - S; below it y0 = yG' + S, y1 = yD - S; on the
/// left x0 = xF + S, x1 = xIL - S; on the right x0 = xIR + S, x1 = xB - S. It
/// is the band of width T along the window's diagonal, cut by the window's
/// edges: with W = x1 - x0, V = y1 - y0 and
///   F = min(1, T * sqrt(W * W + V * V) / (2 * W * V))
/// (not rounded; 0 where W or V is not above 0, or F is not), u = F * W and
/// v = F * V, and x0 + u, y1 - v … each rounded once,
///   h = (x0, y0)  (x0 + u, y0)  (x1, y1 - v)  (x1, y1)  (x1 - u, y1)  (x0, y0 + v)
///   j = (x1, y0)  (x1, y0 + v)  (x0 + u, y1)  (x0, y1)  (x0, y1 - v)  (x1 - u, y0)
///   k = (x0, y1)  (x0, y1 - v)  (x1 - u, y0)  (x1, y0)  (x1, y0 + v)  (x0 + u, y1)
///   m = (x1, y1)  (x1 - u, y1)  (x0, y0 + v)  (x0, y0)  (x0 + u, y0)  (x1, y1 - v)
/// in the upper left, upper right, lower left and lower right window. Every
/// polygon starts at a pointed end (a diagonal at its outer corner) and runs
/// clockwise on the screen; none has more than six corners, and at ordinary
/// settings every one is convex.
///
/// With a Slant of A degrees the cells lean: every vertex (x, y) drawn, the
/// points' corners included, is drawn at
///   x' = x + (H - y) * tan(A) + max(0, -H * tan(A))
/// one right-hand side rounded once, tan(A) in extended precision: sheared
/// about the bottom line, and moved right by the lean where the cells lean
/// left, so that the row starts at 0 either way. The lean, |H * tan(A)|, is
/// taken from the row's width before the cells share it:
///   WidthInd = (Width - |H * tan(A)| - G * D) / DigitCount
/// (G gaps, as above), and from the width ReferenceHeight compares. A point
/// then is a parallelogram, drawn as a polygon of its four corners (top left,
/// top right, bottom right, bottom left). At Slant 0 nothing is sheared.
class SEVSEG_COMPONENTS_EXPORT TSevSeg : public fw::TControl {
public:
    /// Two cells showing 0: CellSize 10, CellSpace 2, DigitSpace 12, green and lime, Opacity 0.1,
    /// 90 by 80; owned by AOwner when given.
    explicit TSevSeg(fw::TComponent* AOwner);
    ~TSevSeg() override;

    /// Thickness of a segment bar; never within 1E-4 of 0.
    float CellSize() const { return FCellSize; }
    /// Gap between neighbouring segments of a cell; may be 0 or negative.
    float CellSpace() const { return FCellSpace; }
    /// Colour of unlit segments, drawn at the control's Opacity.
    TAlphaColor ColorOff() const { return FColorOff; }
    /// Colour of lit segments, drawn at full opacity.
    TAlphaColor ColorOn() const { return FColorOn; }
    /// Number of cells; never 0, below 0 draws none.
    std::int32_t DigitCount() const { return FDigitCount; }
    /// Gap between neighbouring cells; never within 1E-4 of 0.
    float DigitSpace() const { return FDigitSpace; }
    /// Blank cells instead of zeros in front of the number.
    bool HideNonsign() const { return FHideNonsign; }
    /// The number shown (with Content ctValue).
    std::int32_t Value() const { return FValue; }
    /// UTF-8; shown instead of Value when Content is ctNumber or ctText.
    const std::string& Text() const { return FText; }
    /// What the cells show: Value (the default), Text, or dashes.
    TSevSegContent Content() const { return FContent; }
    /// Whether every cell carries a decimal point (see the class).
    bool DecimalPoints() const { return FDecimalPoints; }
    /// Segments of every cell: 7 (the default), 14 or 16 (see the class).
    std::int32_t SegmentCount() const { return FSegmentCount; }
    /// How far the cells lean, in degrees: positive to the right, within
    /// ±30; 0 (the default) upright (see the class).
    float Slant() const { return FSlant; }

    /// Same value (within SameValue): nothing; else stored, a value within 1E-4 of 0 taken as 1,
    /// and repainted.
    void SetCellSize(float Value);
    /// Same value: nothing; else stored and repainted.
    void SetCellSpace(float Value);
    /// Same value: nothing; else stored and repainted.
    void SetColorOff(TAlphaColor Value);
    /// Same value: nothing; else stored and repainted.
    void SetColorOn(TAlphaColor Value);
    /// Same value: nothing; else stored, 0 taken as 1, and repainted.
    void SetDigitCount(std::int32_t Value);
    /// Same value (within SameValue): nothing; else stored, a value within 1E-4 of 0 taken as 1,
    /// and repainted.
    void SetDigitSpace(float Value);
    /// Same value: nothing; else stored and repainted.
    void SetHideNonsign(bool Value);
    /// Same value: nothing; else stored and repainted.
    void SetValue(std::int32_t Value);
    /// Stores the text as given (any bytes); its cells are worked out here,
    /// once, so that a paint only reads them.
    void SetText(std::string_view Value);
    /// Same value: nothing; else stored and repainted.
    void SetContent(TSevSegContent Value);
    /// Same value: nothing; else stored and repainted.
    void SetDecimalPoints(bool Value);
    /// Takes Value as CellSegments(Value) (Glyphs.h: 16 for 16 or more, 14
    /// for 14 or 15, else 7); the same kind: nothing; else stored, the
    /// text's cells worked out again for that kind of cell, and repainted.
    void SetSegmentCount(std::int32_t Value);
    /// Takes NaN and anything within 1E-4 of 0 as 0, anything beyond ±30 as
    /// ±30; the same value (within SameValue): nothing; else stored and
    /// repainted.
    void SetSlant(float Value);

    /// The cells of Text (see TextCells in Glyphs.h), and how many of them
    /// stand for characters that have no glyph.
    std::span<const TTextCell> TextCells() const { return FTextCells; }
    /// See TextCells.
    std::size_t UnshownCount() const { return FUnshown; }
    /// Changes with every new Text, so a reader can tell texts apart cheaply.
    std::uint64_t TextStamp() const { return FTextStamp; }

    /// Options for a face that shows the control with rules of its own; not
    /// published, so a stored form never holds them, and at their defaults
    /// nothing changes.
    ///
    /// SignFirst: a negative number padded with zeros keeps its sign in the
    /// first cell ("-05"), rather than behind the zeros ("0-5", the default).
    bool SignFirst() const { return FSignFirst; }
    /// Same value: nothing; else stored and repainted.
    void SetSignFirst(bool Value);
    /// ReferenceHeight: above 0, CellSize, CellSpace and DigitSpace are read as
    /// lengths of a row ReferenceHeight high with cells half as wide, that is
    /// DigitCount * ReferenceHeight / 2 + G * DigitSpace wide (G gaps: one
    /// per cell with decimal points, else one fewer), and scaled in every
    /// paint as the control is to that row: by Height / ReferenceHeight, or
    /// by Width / (the row's width) where that is less, so that the bars
    /// never outgrow cells that are narrow for their height. The digits keep
    /// their look as the control grows. 0 (the default), a negative value or
    /// NaN: the lengths are absolute.
    float ReferenceHeight() const { return FReferenceHeight; }
    /// Same value (NaN as NaN): nothing; else stored and repainted.
    void SetReferenceHeight(float Value);
    /// ColorOnOverride: when set, lit segments and points are painted in this
    /// colour instead of ColorOn (a face that shows a disabled state). ColorOn
    /// itself stays as it is.
    std::optional<TAlphaColor> ColorOnOverride() const { return FColorOnOverride; }
    /// Same value: nothing; else stored and repainted.
    void SetColorOnOverride(std::optional<TAlphaColor> Value);
    /// NarrowMarks: a ':' or '\'' of Text takes a narrow cell of its own
    /// (see TextCells in Glyphs.h), as on a clock's panel, rather than being
    /// a character without a glyph. DigitCount then counts the digit cells
    /// only: "12:30" fits four, and the row holds a narrow cell besides. A
    /// narrow cell is as wide as a bar is thick (CellSize, scaled as it is)
    /// with a gap on each side, so the digit cells narrow to make room for it.
    /// A colon's two dots are squares of that side, one in the middle of each
    /// half of a digit, so that they lie evenly about the digits' centre
    /// line; an apostrophe is one bar as wide, twice as tall, at the top.
    /// Marks are always lit.
    bool NarrowMarks() const { return FNarrowMarks; }
    /// Same value: nothing; else the text's cells are worked out anew (a new
    /// TextStamp) and repainted.
    void SetNarrowMarks(bool Value);
    /// Outline: above 0, every segment, point and mark is drawn as the ring of
    /// this width just inside its edge rather than filled (a face's outline
    /// look). The ring is filled in one convex piece per edge, pieces that
    /// meet without overlapping, so a translucent unlit ring is even all
    /// round. A shape too thin for a hole of its own is filled whole. The
    /// width is in the control's units, never scaled. 0 (the default), a
    /// negative value or NaN: filled.
    float Outline() const { return FOutline; }
    /// Same value (NaN as NaN): nothing; else stored and repainted.
    void SetOutline(float Value);

    /// Stored with a form and never raised: no operation of the control calls it.
    fw::TNotifyEvent OnChange;

    /// What the cells show, left to right: Pad cells of PadChar ("0", " " for
    /// blank, or "-" for ctDashes) in front of the body, which is the value's
    /// text (Chars) or the text's cells (Text), of which only the cells that
    /// fit are kept. With SignFirst the body's leading minus sign stands in
    /// cell 0, in front of the padding. Holds no heap and costs the same for
    /// any number of cells, so a paint and a reader of the display (assistive
    /// technology) use it alike. No cells when DigitCount is below 1.
    struct TCellText {
        /// Cells of padding.
        std::int32_t Pad = 0;
        /// What each padding cell shows.
        char PadChar = '0';
        /// Cell 0 shows the body's first cell, the minus sign; the padding follows.
        bool SignFirst = false;
        /// Whether the body is Text's cells rather than Chars.
        bool ShowsText = false;
        /// The value's decimal text.
        fw::TIntText Chars;
        /// The control's own cells: valid while its Text stays as it is.
        const TTextCell* Text = nullptr;
        /// How many of Text's cells are shown.
        std::int32_t TextLength = 0;
        /// Tells one Text of the control from another.
        std::uint64_t TextStamp = 0;
        /// The places in the body of its narrow cells (see NarrowMarks), in
        /// order; the first NarrowCount are shown. Valid while Text is.
        const std::int32_t* NarrowAt = nullptr;
        /// How many narrow cells are shown; they are cells besides DigitCount.
        std::int32_t NarrowCount = 0;

        /// Cells of the body: the value's characters or the text's cells shown.
        std::int64_t BodyLength() const { return ShowsText ? TextLength : Chars.Length; }
        /// All cells.
        std::int64_t Count() const { return std::int64_t(Pad) + BodyLength(); }
        /// The character of cell I, 0 <= I < Count(): a key of CellCode.
        char At(std::int64_t I) const { return Body(I).first; }
        /// Whether cell I's decimal point is lit.
        bool Point(std::int64_t I) const { return Body(I).second; }
        /// Whether cell I is a narrow mark.
        bool Narrow(std::int64_t I) const { return NarrowCount > 0 && IsNarrowMark(At(I)); }
        /// How many of cells 0 … I - 1 are narrow.
        std::int64_t NarrowBefore(std::int64_t I) const {
            // Narrow cells are only in the body, never in the padding or in
            // the sign in front of it.
            if (NarrowCount == 0 || I <= Pad) return 0;
            return std::lower_bound(NarrowAt, NarrowAt + NarrowCount, I - Pad) - NarrowAt;
        }
        /// The same cells. Texts are told apart by their stamp, never read, so
        /// an account may outlive the text it was made of.
        friend bool operator==(const TCellText& A, const TCellText& B) {
            if (A.Pad != B.Pad || (A.Pad != 0 && A.PadChar != B.PadChar) ||
                A.SignFirst != B.SignFirst || A.ShowsText != B.ShowsText)
                return false;
            return A.ShowsText ? A.TextStamp == B.TextStamp && A.TextLength == B.TextLength
                               : A.Chars.View() == B.Chars.View();
        }

    private:
        std::pair<char, bool> Body(std::int64_t I) const {
            std::int64_t K = I - Pad;
            if (SignFirst && I == 0)
                K = 0;
            else if (K < (SignFirst ? 1 : 0))
                return {PadChar, false};
            if (ShowsText) return {Text[K].Char, Text[K].Point};
            return {Chars.Chars[K], false};
        }
    };
    /// What the cells show now, left to right; see TCellText.
    TCellText CellText() const;

    /// Width of one digit cell as the last paint worked it out; 0 before any paint.
    float WidthInd() const { return FWidthInd; }

    /// The seven-character segment code of one cell character ("0"…"9", "-",
    /// "*" or " " for blank), segments a to g, '1' lit. Raises EConvertError for a
    /// character that is none of these and no decimal digit.
    static std::string_view Encode(char ValF);

protected:
    void Paint() override;

private:
    /// A cell's geometry relative to its left edge, the same for every cell of
    /// a paint.
    struct TCellShape;
    /// A narrow cell's geometry, likewise.
    struct TMarkShape;

    /// One paint's row of cells (defined privately).
    struct TRow;

    void CalcDraw();
    /// Draws the cells of a row that can show, left to right.
    void DrawRow(const TRow& Row);
    /// The factor of the lengths under ReferenceHeight.
    long double LengthScale(long double Gaps, long double Narrow) const;
    void CalcSeg(const TCellShape& Shape, float X0, std::string_view Cod, bool Point);
    /// The diagonals and middle verticals of a cell of 14 or 16 segments,
    /// in the order of its code, through CalcSeg's Segment.
    template <class F> void CalcStarburst(const TCellShape& Shape, float X0, F& Segment);
    void CalcMark(const TMarkShape& Shape, float X0, char Mark);
    /// One six-cornered segment, its corners in drawing order.
    void Draw(float px1, float py1, float px2, float py2, float px3, float py3, float px4,
              float py4, float px5, float py5, float px6, float py6, TAlphaColor pColor,
              float Opac);
    /// A segment of any corner count (a split bar's or a diagonal's), and
    /// Draw's fill: outlined with Outline, sheared when the cells lean.
    void DrawShape(fw::TPolygonView Points, TAlphaColor pColor, float Opac);
    /// One convex piece of a shape, sheared when the cells lean.
    void FillShape(fw::TPolygonView Points, float Opac);
    void DrawPoint(const fw::TRectF& Rect, TAlphaColor pColor, float Opac);

    /// The shear of a paint (see Slant): x' = x + (Y0 - y) * K + Shift.
    struct TShear {
        bool Active = false;
        long double K = 0, Y0 = 0, Shift = 0;
        /// |Y0 * K|, the room the lean takes of the row's width.
        long double Lean = 0;
    };
    static TShear ShearOf(float Slant, float Height);
    TAlphaColor LitColor() const { return FColorOnOverride.value_or(FColorOn); }
    /// Splits Text into its cells and finds the narrow ones.
    void SplitText();

    float FCellSize = 0;
    float FCellSpace = 0;
    TAlphaColor FColorOff = 0;
    TAlphaColor FColorOn = 0;
    std::int32_t FDigitCount = 0;
    float FDigitSpace = 0;
    bool FHideNonsign = false;
    std::int32_t FValue = 0;
    float FWidthInd = 0;
    std::string FText;
    std::vector<TTextCell> FTextCells;
    std::vector<std::int32_t> FNarrowAt;
    std::size_t FUnshown = 0;
    std::uint64_t FTextStamp = 0;
    TSevSegContent FContent = TSevSegContent::ctValue;
    bool FDecimalPoints = false;
    std::int32_t FSegmentCount = 7;
    float FSlant = 0;
    // The shear of the paint in progress, set by CalcDraw.
    TShear FShear;
    bool FSignFirst = false;
    float FReferenceHeight = 0;
    std::optional<TAlphaColor> FColorOnOverride;
    bool FNarrowMarks = false;
    float FOutline = 0;
};

/// One or two square dots, the colon between groups of digits, lit or unlit.
class SEVSEG_COMPONENTS_EXPORT TSeparator : public fw::TControl {
public:
    /// Two lit lime dots (unlit: green at Opacity 0.1), 10 by 50; owned by AOwner when given.
    explicit TSeparator(fw::TComponent* AOwner);
    ~TSeparator() override;

    /// Colour of unlit segments, drawn at the control's Opacity.
    TAlphaColor ColorOff() const { return FColorOff; }
    /// Colour of lit segments, drawn at full opacity.
    TAlphaColor ColorOn() const { return FColorOn; }
    /// 2: both dots; any other value: the lower one alone.
    std::int32_t CountDot() const { return FCountDot; }
    /// Whether the dots are lit.
    bool IndOn() const { return FIndOn; }

    /// Same value: nothing; else stored and repainted.
    void SetColorOff(TAlphaColor Value);
    /// Same value: nothing; else stored and repainted.
    void SetColorOn(TAlphaColor Value);
    /// 0 becomes 1 and anything above 2 becomes 2; 2 draws both dots, any other
    /// value the lower one alone.
    void SetCountDot(std::int32_t Value);
    /// Same value: nothing; else stored and repainted.
    void SetIndOn(bool Value);

    /// When set, lit dots are painted in this colour instead of ColorOn (a
    /// face that shows a disabled state); not published.
    std::optional<TAlphaColor> ColorOnOverride() const { return FColorOnOverride; }
    /// Same value: nothing; else stored and repainted.
    void SetColorOnOverride(std::optional<TAlphaColor> Value);

protected:
    void Paint() override;

private:
    void CalcDraw();
    void Draw(float px1, float py1, float px2, float py2, TAlphaColor pColor, float Opac);

    TAlphaColor FColorOff = 0;
    TAlphaColor FColorOn = 0;
    std::int32_t FCountDot = 0;
    bool FIndOn = false;
    std::optional<TAlphaColor> FColorOnOverride;
};

/// The unit's palette icons, 24 x 24 16-colour bitmaps named "TSEVSEG" and
/// "TSEPARATOR". Nothing loads them while a program runs.
SEVSEG_COMPONENTS_EXPORT std::span<const fw::TResource> Resources();

/// Makes the unit known to the framework: its resources, and the classes
/// TSevSeg and TSeparator with their published properties and events, so that
/// stored form descriptions can hold them. Call once at start-up; calling again
/// does no harm.
SEVSEG_COMPONENTS_EXPORT void Register();

} // namespace SevenSegment
