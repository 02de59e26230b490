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
class SEVSEG_COMPONENTS_EXPORT TSevSeg : public fw::TControl {
public:
    /// Two cells showing 0: CellSize 10, CellSpace 2, DigitSpace 12, green and lime, Opacity 0.1, 90 by 80; owned by AOwner when given.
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

    /// Same value (within SameValue): nothing; else stored, a value within 1E-4 of 0 taken as 1, and repainted.
    void SetCellSize(float Value);
    /// Same value: nothing; else stored and repainted.
    void SetCellSpace(float Value);
    /// Same value: nothing; else stored and repainted.
    void SetColorOff(TAlphaColor Value);
    /// Same value: nothing; else stored and repainted.
    void SetColorOn(TAlphaColor Value);
    /// Same value: nothing; else stored, 0 taken as 1, and repainted.
    void SetDigitCount(std::int32_t Value);
    /// Same value (within SameValue): nothing; else stored, a value within 1E-4 of 0 taken as 1, and repainted.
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

    /// What the cells show, left to right: Pad cells of PadChar ("0", "*" for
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
    /// "*" for blank), segments a to g, '1' lit. Raises EConvertError for a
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

    void CalcDraw();
    /// The factor of the lengths under ReferenceHeight.
    long double LengthScale(long double Gaps, long double Narrow) const;
    void CalcSeg(const TCellShape& Shape, float X0, std::string_view Cod, bool Point);
    void CalcMark(const TMarkShape& Shape, float X0, char Mark);
    void Draw(float px1, float py1, float px2, float py2, float px3, float py3, float px4,
              float py4, float px5, float py5, float px6, float py6, TAlphaColor pColor,
              float Opac);
    void DrawPoint(const fw::TRectF& Rect, TAlphaColor pColor, float Opac);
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
