#pragma once

#include "SevenSegment/ComponentsExport.h"

#include "SevenSegment/components/NumberText.h"
#include "SevenSegment/components/SevenSegment.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The rules the Qt faces (the widget and the QML item) put on top of TSevSeg
/// and TSeparator, in one place and without Qt, so that every face shows the
/// same thing for the same request: what is shown when a request does not fit
/// or is no number, which lengths are taken, how much room the digits ask
/// for, what a screen reader hears, and what counts as a change to announce.
/// A face only converts its toolkit's types and tells its users what changed.
/// How numbers are written is NumberText.h.

namespace SevenSegment {

/// The largest length a face takes for a segment thickness or a gap: the
/// largest size of a Qt widget, 16,777,215. Anything beyond, infinities
/// included, is taken as this (with its sign).
inline constexpr float MaxLength = 16777215.0f;

/// A length a face was given, as the face takes it: NaN is refused (no value,
/// and the face keeps the length it has), anything beyond ±MaxLength is
/// taken as ±MaxLength. A NaN length would blank the digits while the
/// display still reads as showing them.
SEVSEG_COMPONENTS_EXPORT std::optional<float> FaceLength(double Length) noexcept;

/// The height at which a face reads its lengths when they scale with its
/// size: the height of a new control.
inline constexpr float FaceReferenceHeight = 80;

/// A size a face asks of its layout, without frame or margins.
struct SEVSEG_COMPONENTS_EXPORT TFaceSize {
    /// Pixels across.
    int Width = 0;
    /// Pixels down.
    int Height = 0;
    /// Both lengths alike.
    friend bool operator==(const TFaceSize&, const TFaceSize&) = default;
};

/// A digit cell is legible at half as wide as it is high: the preferred size
/// is 80 high with cells 40 wide, the minimum 24 high with cells 12 wide, each
/// with DigitSpace between cells (and after the last one, when the cells carry
/// decimal points) and the lean of a Slant (the height times its tangent);
/// a negative or NaN gap counts as none. The gap is taken as
/// it is, also when the face scales its lengths: at the preferred height
/// (the reference height) that is what is drawn, and at the minimum it leaves
/// more room than needed, never less. A count below 1 is taken as one cell
/// (it shows nothing but still needs room). The widths are bounded, so that
/// no count of cells or gap makes a layout ask for more than a large screen.
inline constexpr int PreferredDigitsHeight = 80;
/// The height of the minimum size.
inline constexpr int MinimumDigitsHeight = 24;
/// The bound of the preferred width.
inline constexpr int MaxPreferredWidth = 4096;
/// The bound of the minimum width.
inline constexpr int MaxMinimumWidth = 1024;

/// The width of the digits at Height, unbounded; narrow cells (see
/// TSevSeg::NarrowMarks) as wide as a bar at that height, each with a gap.
SEVSEG_COMPONENTS_EXPORT double DigitsWidth(const TSevSeg& Control, double Height);
/// The preferred size, bounded.
SEVSEG_COMPONENTS_EXPORT TFaceSize PreferredDigitsSize(const TSevSeg& Control);
/// The minimum size, bounded.
SEVSEG_COMPONENTS_EXPORT TFaceSize MinimumDigitsSize(const TSevSeg& Control);
/// The height that keeps the preferred proportions of the digits at Width
/// (at least 1).
SEVSEG_COMPONENTS_EXPORT int DigitsHeightForWidth(const TSevSeg& Control, int Width);

/// The width of a row of cells at any height H: H * PerHeight + Fixed.
struct SEVSEG_COMPONENTS_EXPORT TRowWidth {
    /// Pixels across per pixel of height.
    double PerHeight = 0;
    /// Pixels across at any height.
    double Fixed = 0;
    /// The width at Height.
    double At(double Height) const { return Height * PerHeight + Fixed; }
};

/// The row a control shows now, at the proportions of its drawing: DigitCount
/// cells half as wide as they are high, the narrow cells it shows as wide as
/// a bar, and the gaps between them (and after the last, with points); a
/// negative gap counts as none. Its lengths scale with the height when the
/// control reads them at a reference height (TSevSeg::ReferenceHeight), else
/// they are fixed. A count below 1 is taken as one cell.
SEVSEG_COMPONENTS_EXPORT TRowWidth RowWidthOf(const TSevSeg& Control);

/// The same for Cells digit cells and Narrow narrow cells of Control's
/// lengths, with or without points: the row of another request.
SEVSEG_COMPONENTS_EXPORT TRowWidth RowWidthOf(const TSevSeg& Control, std::int32_t Cells,
                                              std::int32_t Narrow, bool Points);

/// The largest height, at most Height, at which Row fits in Width; 0 when
/// none does. A row whose width does not grow with its height (odd lengths)
/// takes the whole Height.
SEVSEG_COMPONENTS_EXPORT double FitHeight(const TRowWidth& Row, double Width, double Height);

/// Where a face that keeps its cells' proportions draws its control in an
/// area of Width x Height: the row at the height that fits, centred.
struct SEVSEG_COMPONENTS_EXPORT TFaceBox {
    /// From the area's left edge.
    int Left = 0;
    /// From the area's top edge.
    int Top = 0;
    /// Pixels across.
    int Width = 0;
    /// Pixels down.
    int Height = 0;
    /// All four alike.
    friend bool operator==(const TFaceBox&, const TFaceBox&) = default;
};

/// The box of Row in Width x Height, in whole pixels: as high as fits, as
/// wide as the row is there (never more than Width), centred; the whole area
/// when the row does not grow with its height.
SEVSEG_COMPONENTS_EXPORT TFaceBox CentredBox(const TRowWidth& Row, int Width, int Height);

/// The size of Control's row at Height (RowWidthOf), its width rounded up and
/// bounded by MaxWidth: the widgets' size hints, which keep their digits'
/// proportions at any height.
SEVSEG_COMPONENTS_EXPORT TFaceSize RowSize(const TSevSeg& Control, int Height, int MaxWidth);

/// The widgets' preferred height: a QLCDNumber's, so that a form that swaps
/// one for a widget of ours keeps its rows.
inline constexpr int CompactDigitsHeight = 23;
/// The widgets' minimum height: where a digit is still told from another.
inline constexpr int CompactMinimumHeight = 12;

/// A separator's preferred width, its dots' side: 12 beside digits 80 high.
/// Scaled, it follows Height (12 per 80, at least 4, at most MaxMinimumWidth);
/// else, and for a height below 1, it is 12.
SEVSEG_COMPONENTS_EXPORT int SeparatorPreferredWidth(bool Scaled, int Height);

/// What the cells read, in UTF-8, for assistive technology: each cell's
/// character, a blank cell as a space and a lit point as a '.' after its
/// cell, with the blank cells at either end left out ("23.5", "Err", "-05").
/// A row of more than MaxRun padding cells reads only MaxRun of them: a row
/// of millions of cells shows nothing legible, and its reading stays short.
SEVSEG_COMPONENTS_EXPORT std::string ReadCells(const TSevSeg::TCellText& Cells,
                                               std::int32_t MaxRun = 4096);
/// The same reading written over Into, whose storage is reused: a face that
/// keeps its reading between values takes no heap for a new one.
SEVSEG_COMPONENTS_EXPORT void ReadCells(const TSevSeg::TCellText& Cells, std::string& Into,
                                        std::int32_t MaxRun = 4096);

/// What a Qt face shows on its TSevSeg, and its requests. The face asks for a
/// number (value or real value, written in a mode with decimals) or a text;
/// the control shows it if it fits, else an indication:
///
/// - A request that needs more cells than there are (DigitCount) is an
///   overflow: every cell shows a minus sign, never the first cells of the
///   number (a plausible, wrong reading). The infinities are always an
///   overflow, and so, in the hexadecimal, octal and binary modes, is a real
///   value that does not round to a 32-bit integer.
/// - NaN is no reading: every cell shows a minus sign too, but it is no
///   overflow, since nothing was too large.
/// - A negative number padded with zeros shows its sign first ("-05").
/// - In decimal mode numbers are written with Decimals digits after the point;
///   in the other modes the nearest integer is written, Decimals aside.
/// - A text shows its characters (see Glyphs.h): blank for a character
///   without a glyph, a '.' lighting the point of the cell before it, a ':'
///   or '\'' a narrow cell besides the digit cells (TSevSeg::NarrowMarks):
///   "12:30" fits four cells and reads "12:30".
/// - The cells carry decimal points when the face is asked to always show
///   them, when Decimals is above 0 in decimal mode, or when what is asked
///   has a point: so a display of real values keeps its layout whatever it
///   shows, and an integer display looks as it always has.
///
/// A change made to the control directly is taken as a request of the face
/// (Resync): a new Value asks for that integer, a new Content for what it
/// names (ctValue: the Value; ctDashes: no reading; else the Text), a new
/// Text for that text.
class SEVSEG_COMPONENTS_EXPORT TDisplayFace {
public:
    /// The face takes charge of what Control shows: it turns SignFirst and
    /// NarrowMarks on, and, scaling its lengths by default, sets the
    /// ReferenceHeight. The control must outlive the face.
    explicit TDisplayFace(TSevSeg& Control);

    /// The integer nearest the number last asked for (see NearestInt32); NaN
    /// leaves it as it was.
    std::int32_t Value() const { return FControl.Value(); }
    /// The number last asked for; after a text, the number before it.
    double RealValue() const { return FReal; }
    /// What was last asked for, UTF-8: the text, or the number as written,
    /// without padding ("-1F", "23.5"); empty for a number with no text
    /// (NaN, an infinity, a real value out of a mode's range).
    std::string_view Text() const { return FText; }
    /// Changes whenever Text() does.
    std::uint64_t TextStamp() const { return FTextStamp; }
    /// Whether a text (rather than a number) was last asked for.
    bool AsksText() const { return FAsksText; }
    /// How numbers are written.
    TNumberMode Mode() const { return FMode; }
    /// Digits after the point in decimal mode.
    int Decimals() const { return FDecimals; }
    /// Whether every cell always carries a decimal point.
    bool AllPoints() const { return FAllPoints; }
    /// Whether the control's lengths are read at FaceReferenceHeight.
    bool ScaleWithSize() const { return FScale; }
    /// Whether the cells show an overflow now.
    bool Overflowing() const { return FOverflow; }

    /// Each asks for something to be shown. Asking for what was asked before
    /// (the same integer or real value, NaN again, the same text) changes
    /// nothing. The result: whether what is asked does not fit, an overflow
    /// to report.
    bool SetValue(std::int32_t Value);
    /// See SetValue.
    bool SetRealValue(double Value);
    /// See SetValue.
    bool SetText(std::string_view Text);
    /// Writes the number asked for anew.
    bool SetMode(TNumberMode Mode);
    /// Clamped by ClampDecimals; writes the number asked for anew.
    bool SetDecimals(int Decimals);
    /// See AllPoints.
    void SetAllPoints(bool AllPoints);
    /// See ScaleWithSize.
    void SetScaleWithSize(bool Scale);

    /// After the control was changed directly: takes a new Value, Text or
    /// Content as a request, and shows what was asked again if the number of
    /// cells changed. The result as for the setters.
    bool Resync();

    /// Whether the face is writing to the control: a host that hears of the
    /// control's changes leaves those to the face.
    bool Applying() const { return FApplying; }

    /// Whether a request would fit the cells as they are, written as it
    /// would be now.
    bool Fits(std::int32_t Value) const;
    /// See Fits(std::int32_t); NaN always fits.
    bool Fits(double Value) const;
    /// See Fits(std::int32_t).
    bool Fits(std::string_view Text) const;

    /// The room the digits ask for (see PreferredDigitsSize).
    TFaceSize PreferredSize() const { return PreferredDigitsSize(FControl); }
    /// See MinimumDigitsSize.
    TFaceSize MinimumSize() const { return MinimumDigitsSize(FControl); }
    /// See DigitsHeightForWidth.
    int HeightForWidth(int Width) const { return DigitsHeightForWidth(FControl, Width); }

private:
    /// What a number is shown as.
    struct TWritten {
        enum { Written, UseValue, NoReading, TooLarge } Kind = Written;
        std::int32_t Value = 0;
        TNumberText Integer;
        TRealText Real;
        std::string_view Text;
    };
    void Write(double Number, TWritten& Out) const;
    bool Apply();
    bool PointsWanted() const;
    void SetAsked(std::string_view Text);
    void Remember();

    TSevSeg& FControl;
    double FReal = 0;
    std::string FText;
    std::uint64_t FTextStamp = 0;
    bool FAsksText = false;
    TNumberMode FMode = TNumberMode::Dec;
    int FDecimals = 0;
    bool FAllPoints = false;
    bool FScale = true;
    bool FOverflow = false;
    bool FApplying = false;
    // What the control held after the face last wrote to it.
    std::int32_t FSeenValue = 0;
    TSevSegContent FSeenContent = TSevSegContent::ctValue;
    std::uint64_t FSeenText = 0;
    std::int32_t FSeenCount = 0;
};

/// Two real values alike as a face shows them: NaN is NaN.
inline bool SameReal(double A, double B) {
    return A == B || (std::isnan(A) && std::isnan(B));
}

/// What a Qt face last announced of its control and face, to tell real
/// changes from requests that were taken as no change. A face reads every
/// property it shows through one record and announces the differences.
struct TFaceRecord {
    std::int32_t Value = 0;              ///< the control's Value
    double RealValue = 0;                ///< the face's real value
    int Decimals = 0;                    ///< the face's decimals
    TNumberMode Mode = TNumberMode::Dec; ///< the face's mode
    std::uint64_t Text = 0;              ///< the face's text stamp
    std::int32_t DigitCount = 0;         ///< the control's DigitCount
    float CellSize = 0;                  ///< the control's CellSize
    float CellSpace = 0;                 ///< the control's CellSpace
    float DigitSpace = 0;                ///< the control's DigitSpace
    bool Scale = false;                  ///< the face's scaleWithSize
    bool HideNonsign = false;            ///< the control's HideNonsign
    bool AllPoints = false;              ///< the face's alwaysShowDecimalPoints
    bool Points = false;                 ///< the control's DecimalPoints
    fw::TAlphaColor ColorOn = 0;         ///< the control's ColorOn
    fw::TAlphaColor ColorOff = 0;        ///< the control's ColorOff
    float Opacity = 0;                   ///< the control's Opacity
    /// Compared without building a text, so a new value costs no heap.
    TSevSeg::TCellText Cells;
    std::int32_t SegmentCount = 7; ///< the control's SegmentCount
    float Slant = 0;               ///< the control's Slant

    /// The record of C and F now.
    static TFaceRecord Of(const TSevSeg& C, const TDisplayFace& F) {
        return {C.Value(),         F.RealValue(),     F.Decimals(),    F.Mode(),
                F.TextStamp(),     C.DigitCount(),    C.CellSize(),    C.CellSpace(),
                C.DigitSpace(),    F.ScaleWithSize(), C.HideNonsign(), F.AllPoints(),
                C.DecimalPoints(), C.ColorOn(),       C.ColorOff(),    C.Opacity(),
                C.CellText(),      C.SegmentCount(),  C.Slant()};
    }
};

/// What a Qt face last announced of its TSeparator, as TFaceRecord for the
/// digits.
struct TSeparatorRecord {
    std::int32_t CountDot = 0;    ///< the control's CountDot
    bool IndOn = false;           ///< the control's IndOn
    fw::TAlphaColor ColorOn = 0;  ///< the control's ColorOn
    fw::TAlphaColor ColorOff = 0; ///< the control's ColorOff
    float Opacity = 0;            ///< the control's Opacity

    /// The record of C now.
    static TSeparatorRecord Of(const TSeparator& C) {
        return {C.CountDot(), C.IndOn(), C.ColorOn(), C.ColorOff(), C.Opacity()};
    }
};

} // namespace SevenSegment
