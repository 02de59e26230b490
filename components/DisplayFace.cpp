/*
 * Works out how large a row of seven-segment digits is and decides what a control shows for a
 * requested number or text. The sizing functions read a control's lengths, slant and cell counts
 * and turn them into widths, heights and centred boxes without changing it. The display face keeps
 * the last request and, after a change, runs it through one routine that formats it, tests whether
 * it fits, writes the result to the control and records what the control then holds. That record
 * lets a later resync tell outside changes from the face's own writes, so it has to be taken after
 * the last write.
 */
#include "SevenSegment/components/DisplayFace.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace SevenSegment {

std::optional<float> FaceLength(double Length) noexcept {
    // The clamp compares with less-than, which is false for NaN, so a NaN would pass through it
    // unchanged; infinities do end up at a bound.
    if (std::isnan(Length)) return std::nullopt;
    return static_cast<float>(std::clamp<double>(Length, -MaxLength, MaxLength));
}

namespace {

// How much a row leans per unit of its height (see TSevSeg::Slant).
double LeanPerHeight(const TSevSeg& Control) {
    // The absolute value makes a lean to the left take as much room as one to the right: 45 or -45
    // degrees both give 1, a full height of extra width.
    return std::fabs(std::tan(double(Control.Slant()) * std::numbers::pi / 180));
}

} // namespace

double DigitsWidth(const TSevSeg& Control, double Height) {
    const double Cells = std::max(Control.DigitCount(), 1);
    const float Space = Control.DigitSpace();
    // A NaN fails the comparison and so becomes 0 like a negative gap.
    const double Gap = Space > 0 ? Space : 0;
    const double Narrow = Control.CellText().NarrowCount;
    // Four cells have 3 gaps, or 4 with decimal points; a narrow cell adds one more.
    const double Gaps = (Control.DecimalPoints() ? Cells : Cells - 1) + Narrow;
    // Leaning cells take their lean off the row (see TSevSeg::Slant).
    double Width = Cells * (Height / 2) + Gaps * Gap + Height * LeanPerHeight(Control);
    if (Narrow > 0) {
        const float Reference = Control.ReferenceHeight();
        const double Bar = std::max<double>(Control.CellSize(), 0);
        // With a reference height of 80, a bar of 10 counts as 3 at height 24; without one it
        // stays 10.
        Width += Narrow * (Reference > 0 ? Bar * Height / Reference : Bar);
    }
    return Width;
}

TRowWidth RowWidthOf(const TSevSeg& Control) {
    return RowWidthOf(Control, Control.DigitCount(), Control.CellText().NarrowCount,
                      Control.DecimalPoints());
}

TRowWidth RowWidthOf(const TSevSeg& Control, std::int32_t Count, std::int32_t Narrow, bool Points) {
    const double Cells = std::max(Count, 1);
    const double Marks = std::max(Narrow, 0);
    const double Gaps = (Points ? Cells : Cells - 1) + Marks;
    // A length counts within 0 … MaxLength, NaN as none: the row stays a
    // number of pixels a layout can use.
    const auto Length = [](float L) { return L > 0 ? std::min<double>(L, MaxLength) : 0.0; };
    const double Gap = Length(Control.DigitSpace());
    const double Bar = Length(Control.CellSize());
    const double Lengths = Gaps * Gap + Marks * Bar;
    // The lean grows with the height, as the cells do.
    const double PerHeight = Cells / 2 + LeanPerHeight(Control);
    const float Reference = Control.ReferenceHeight();
    // Dividing by the reference moves the lengths into the part that grows with height. Four
    // upright cells with a gap of 8, no points and a reference of 80 give 2 + 24 / 80 = 2.3, so
    // 184 wide at height 80 and 92 at 40. Without a reference the row is {2, 24}, so 104 at 40.
    if (Reference > 0) return {PerHeight + Lengths / Reference, 0};
    return {PerHeight, Lengths};
}

double FitHeight(const TRowWidth& Row, double Width, double Height) {
    // Written as a negated comparison so that a NaN slope is caught along with zero and negative
    // ones, before the division below.
    if (!(Row.PerHeight > 0) || !std::isfinite(Row.Fixed)) return std::max(Height, 0.0);
    // Solves TRowWidth::At for the height: a row of {2, 24} in a width of 100 gives 38. A width
    // below the fixed part gives a negative height, which becomes 0. The upper bound is kept at 0
    // or more because std::clamp needs ordered bounds.
    return std::clamp((Width - Row.Fixed) / Row.PerHeight, 0.0, std::max(Height, 0.0));
}

TFaceBox CentredBox(const TRowWidth& Row, int Width, int Height) {
    Width = std::max(Width, 0);
    Height = std::max(Height, 0);
    if (!(Row.PerHeight > 0) || !std::isfinite(Row.Fixed)) return {0, 0, Width, Height};
    // Whole pixels, so that the digits land as the paint layer keeps them;
    // the rounding never takes a row past the area.
    // A height a rounding error short of a whole pixel is that pixel.
    const double Fit = FitHeight(Row, Width, Height);
    const int H = static_cast<int>(std::min<double>(std::floor(Fit + 1e-6), Height));
    // A row of {2, 0} in 101 x 100 fits at 50.5, so it becomes 50 high and 100 wide, at left 0 and
    // top 25. The clamp is needed because rounding, or the tolerance above, can push the width
    // past the area.
    const int W = static_cast<int>(std::clamp(std::round(Row.At(H)), 0.0, double(Width)));
    return {(Width - W) / 2, (Height - H) / 2, W, H};
}

TFaceSize RowSize(const TSevSeg& Control, int Height, int MaxWidth) {
    const double Width = std::ceil(std::max(RowWidthOf(Control).At(Height), 1.0));
    // The bound is applied while the width is still a double, since converting a value beyond
    // int's range is undefined.
    return {static_cast<int>(std::min<double>(Width, MaxWidth)), Height};
}

namespace {

TFaceSize DigitsSize(const TSevSeg& Control, int Height, int MaxWidth) {
    const double Width = std::min<double>(std::ceil(DigitsWidth(Control, Height)), MaxWidth);
    return {static_cast<int>(Width), Height};
}

} // namespace

TFaceSize PreferredDigitsSize(const TSevSeg& Control) {
    return DigitsSize(Control, PreferredDigitsHeight, MaxPreferredWidth);
}

TFaceSize MinimumDigitsSize(const TSevSeg& Control) {
    return DigitsSize(Control, MinimumDigitsHeight, MaxMinimumWidth);
}

int DigitsHeightForWidth(const TSevSeg& Control, int Width) {
    // The proportions of the unbounded preferred size: a row of many cells
    // gets flat, never distorted digits.
    const double Ratio = PreferredDigitsHeight / DigitsWidth(Control, PreferredDigitsHeight);
    // Four upright cells without gaps are 160 wide at height 80, a ratio of 0.5, so a width of 100
    // gives 50.
    const double Height = std::round(double(Width) * Ratio);
    return Height >= 1 ? static_cast<int>(std::min<double>(Height, MaxLength)) : 1;
}

int SeparatorPreferredWidth(bool Scaled, int Height) {
    constexpr int Side = 12;
    if (!Scaled || Height < 1) return Side;
    // Height 40 gives 6; height 20 gives 3, which the clamp below raises to 4.
    const double Width = std::round(double(Side) * Height / FaceReferenceHeight);
    return static_cast<int>(std::clamp<double>(Width, 4, MaxMinimumWidth));
}

std::string ReadCells(const TSevSeg::TCellText& Cells, std::int32_t MaxRun) {
    std::string Text;
    ReadCells(Cells, Text, MaxRun);
    return Text;
}

void ReadCells(const TSevSeg::TCellText& Cells, std::string& Text, std::int32_t MaxRun) {
    Text.clear();
    const std::int64_t Count = Cells.Count();
    const std::int64_t Lead = Cells.SignFirst ? 1 : 0;
    for (std::int64_t I = 0; I < Count; ++I) {
        // The padding is one run of one character: only its first MaxRun cells.
        if (I == Lead + MaxRun && Cells.Pad > MaxRun) {
            // Jumps to the first cell after the padding. With a leading sign, 10000 padding cells
            // and MaxRun 4096, index 4097 becomes 10001. The check that follows keeps the loop
            // from reading past the end when nothing comes after the padding.
            I = Lead + Cells.Pad;
            if (I == Count) break;
        }
        const char Ch = Cells.At(I);
        if (Ch == '*' || Ch == ' ')
            Text += ' ';
        else if (static_cast<unsigned char>(Ch) < 0x80)
            Text += Ch;
        else // the degree sign, 0xB0, in UTF-8
            Text += {static_cast<char>(0xC2), Ch};
        if (Cells.Point(I)) Text += '.';
    }
    // The blank cells at either end, in place, so that the storage stays.
    const std::size_t First = Text.find_first_not_of(' ');
    if (First == std::string::npos) {
        Text.clear();
        return;
    }
    // The tail goes first because erasing the front would shift the text and make First and the
    // end position stale.
    Text.erase(Text.find_last_not_of(' ') + 1);
    Text.erase(0, First);
}

// ---------------------------------------------------------------- TDisplayFace

TDisplayFace::TDisplayFace(TSevSeg& Control) : FControl(Control), FReal(Control.Value()) {
    // FReal starts as the control's Value and no text is asked for, so Apply replaces any text or
    // dashes the control showed before with that number.
    FControl.SetSignFirst(true);
    FControl.SetNarrowMarks(true);
    FControl.SetReferenceHeight(FaceReferenceHeight);
    Apply();
}

// Sorts a number into a kind and formats it without touching the control. Out.Text is a view taken
// from Integer or Real in the same object, so Out must live as long as the text is read.
void TDisplayFace::Write(double Number, TWritten& Out) const {
    // Set for every kind, so that Apply has an integer to store even when the number is too large
    // to show.
    Out.Value = NearestInt32(Number);
    if (std::isnan(Number)) {
        Out.Kind = TWritten::NoReading;
    } else if (FMode != TNumberMode::Dec) {
        Out.Kind = RoundsToInt32(Number) ? TWritten::Written : TWritten::TooLarge;
        if (Out.Kind == TWritten::Written) {
            Out.Integer = WriteInteger(Out.Value, FMode);
            Out.Text = Out.Integer.View();
        }
    } else if (FDecimals == 0 && RoundsToInt32(Number)) {
        // The control writes its Value itself, as it always has.
        Out.Kind = TWritten::UseValue;
        Out.Integer = WriteInteger(Out.Value, FMode);
        Out.Text = Out.Integer.View();
    } else {
        Out.Kind = WriteReal(Number, FDecimals, Out.Real) ? TWritten::Written : TWritten::TooLarge;
        Out.Text = Out.Real.View();
    }
}

namespace {

// A written number takes a cell per character but its point.
std::int64_t NumberCells(std::string_view Text) {
    // "-23.5" has five characters and takes four cells.
    return std::int64_t(Text.size()) - (Text.find('.') != std::string_view::npos ? 1 : 0);
}

bool Within(std::int64_t Cells, std::int32_t Count) {
    return Cells <= std::max(Count, 0);
}

} // namespace

bool TDisplayFace::Apply() {
    // The destructor clears the flag however Apply is left, an exception included, so that
    // Applying() cannot stay true.
    struct Scope {
        bool& Flag;
        ~Scope() { Flag = false; }
    } Writing{FApplying};
    FApplying = true;

    TWritten Number;
    bool Dashes = false;
    if (FAsksText) {
        // Only the wide cells are held against DigitCount; narrow marks take none of them.
        FOverflow = !Within(std::int64_t(CountTextCells(FText, true).Wide), FControl.DigitCount());
        Dashes = FOverflow;
    } else {
        Write(FReal, Number);
        SetAsked(Number.Text);
        FOverflow = Number.Kind == TWritten::TooLarge ||
                    (Number.Kind != TWritten::NoReading &&
                     !Within(NumberCells(Number.Text), FControl.DigitCount()));
        Dashes = FOverflow || Number.Kind == TWritten::NoReading;
        // An overflowing number still reaches the control: 12345 on four cells shows dashes while
        // Value becomes 12345. NaN has no integer, so the old Value stays.
        if (Number.Kind != TWritten::NoReading) FControl.SetValue(Number.Value);
    }

    FControl.SetText(FText);
    if (Dashes)
        FControl.SetContent(TSevSegContent::ctDashes);
    else if (FAsksText)
        FControl.SetContent(TSevSegContent::ctText);
    else
        FControl.SetContent(Number.Kind == TWritten::UseValue ? TSevSegContent::ctValue
                                                              : TSevSegContent::ctNumber);
    FControl.SetDecimalPoints(PointsWanted());
    // Comes after all the writes above; otherwise the next Resync would take the face's own
    // changes for requests made on the control.
    Remember();
    return FOverflow;
}

bool TDisplayFace::PointsWanted() const {
    return FAllPoints || (FMode == TNumberMode::Dec && FDecimals > 0) ||
           FText.find('.') != std::string::npos;
}

void TDisplayFace::SetAsked(std::string_view Text) {
    // The stamp moves only when the characters differ, so going from 5 to 5.2 without decimals
    // leaves it alone.
    if (Text == FText) return;
    FText.assign(Text);
    ++FTextStamp;
}

void TDisplayFace::Remember() {
    FSeenValue = FControl.Value();
    FSeenContent = FControl.Content();
    FSeenText = FControl.TextStamp();
    FSeenCount = FControl.DigitCount();
}

bool TDisplayFace::SetValue(std::int32_t Value) {
    // A repeated request returns false even if dashes are still showing; Overflowing() gives the
    // standing state. After a text, the same number is a new request.
    if (!FAsksText && FReal == Value) return false;
    FAsksText = false;
    FReal = Value;
    return Apply();
}

bool TDisplayFace::SetRealValue(double Value) {
    // NaN never equals itself, so repeated NaN needs its own test.
    if (!FAsksText && (FReal == Value || (std::isnan(FReal) && std::isnan(Value)))) return false;
    FAsksText = false;
    FReal = Value;
    return Apply();
}

bool TDisplayFace::SetText(std::string_view Text) {
    if (FAsksText && Text == FText) return false;
    FAsksText = true;
    SetAsked(Text);
    return Apply();
}

bool TDisplayFace::SetMode(TNumberMode Mode) {
    if (Mode == FMode) return false;
    FMode = Mode;
    return Apply();
}

bool TDisplayFace::SetDecimals(int Decimals) {
    // Clamped before comparing, so an out-of-range request that lands on the current setting
    // counts as no change.
    Decimals = ClampDecimals(Decimals);
    if (Decimals == FDecimals) return false;
    FDecimals = Decimals;
    return Apply();
}

void TDisplayFace::SetAllPoints(bool AllPoints) {
    if (AllPoints == FAllPoints) return;
    FAllPoints = AllPoints;
    // The result can be dropped because the points play no part in whether a request fits.
    Apply();
}

void TDisplayFace::SetScaleWithSize(bool Scale) {
    if (Scale == FScale) return;
    FScale = Scale;
    // This setter bypasses Apply, since the request and its fit do not depend on scaling, so it
    // raises the flag itself around the write.
    FApplying = true;
    FControl.SetReferenceHeight(Scale ? FaceReferenceHeight : 0);
    FApplying = false;
}

bool TDisplayFace::Resync() {
    // The order sets the priority when several things changed at once: Value first, then Content,
    // then Text, and the cell count last.
    if (FControl.Value() != FSeenValue) {
        FAsksText = false;
        FReal = FControl.Value();
    } else if (FControl.Content() != FSeenContent) {
        switch (FControl.Content()) {
        case TSevSegContent::ctValue:
            FAsksText = false;
            FReal = FControl.Value();
            break;
        case TSevSegContent::ctDashes:
            FAsksText = false;
            // Dashes set from outside become a NaN request, so they are shown without being
            // reported as an overflow.
            FReal = std::numeric_limits<double>::quiet_NaN();
            break;
        case TSevSegContent::ctNumber:
        case TSevSegContent::ctText:
            FAsksText = true;
            SetAsked(FControl.Text());
            break;
        }
    } else if (FControl.TextStamp() != FSeenText) {
        FAsksText = true;
        SetAsked(FControl.Text());
    } else if (FControl.DigitCount() == FSeenCount) {
        return false;
    }
    // Reached with the request untouched if only the cell count changed: 12345 shown as dashes on
    // four cells appears once there are five.
    return Apply();
}

bool TDisplayFace::Fits(std::int32_t Value) const {
    return Fits(double(Value));
}

bool TDisplayFace::Fits(double Value) const {
    TWritten Number;
    Write(Value, Number);
    // Applies the same tests as Apply, so the answer matches what a request would do, while the
    // control and the stored request stay as they are.
    return Number.Kind == TWritten::NoReading ||
           (Number.Kind != TWritten::TooLarge &&
            Within(NumberCells(Number.Text), FControl.DigitCount()));
}

bool TDisplayFace::Fits(std::string_view Text) const {
    return Within(std::int64_t(CountTextCells(Text, true).Wide), FControl.DigitCount());
}

} // namespace SevenSegment
