#pragma once

#include "SevenSegment/ComponentsExport.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/Resources.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace SevenSegment {

using fw::TAlphaColor;

/// A row of seven-segment digit cells showing a signed integer. Every segment
/// is drawn on every paint: lit ones in ColorOn at full opacity, unlit ones in
/// ColorOff at the control's own Opacity, so the unlit image stays faintly visible.
class SEVSEG_COMPONENTS_EXPORT TSevSeg : public fw::TControl {
public:
    explicit TSevSeg(fw::TComponent* AOwner);
    ~TSevSeg() override;

    float CellSize() const { return FCellSize; }
    float CellSpace() const { return FCellSpace; }
    TAlphaColor ColorOff() const { return FColorOff; }
    TAlphaColor ColorOn() const { return FColorOn; }
    std::int32_t DigitCount() const { return FDigitCount; }
    float DigitSpace() const { return FDigitSpace; }
    bool HideNonsign() const { return FHideNonsign; }
    std::int32_t Value() const { return FValue; }

    void SetCellSize(float Value);
    void SetCellSpace(float Value);
    void SetColorOff(TAlphaColor Value);
    void SetColorOn(TAlphaColor Value);
    void SetDigitCount(std::int32_t Value);
    void SetDigitSpace(float Value);
    void SetHideNonsign(bool Value);
    void SetValue(std::int32_t Value);

    /// Stored with a form and never raised: no operation of the control calls it.
    fw::TNotifyEvent OnChange;

    /// What the cells show, left to right: Pad cells of PadChar ("0", or "*"
    /// for blank) in front of the value's text, of which only the characters
    /// that fit are kept. Holds no heap, so a paint and a reader of the display
    /// (assistive technology) use it alike. No cells when DigitCount is below 1.
    struct TCellText {
        std::int32_t Pad = 0;
        char PadChar = '0';
        fw::TIntText Chars;

        std::int64_t Count() const { return std::int64_t(Pad) + Chars.Length; }
        /// The character of cell I, 0 <= I < Count().
        char At(std::int64_t I) const { return I < Pad ? PadChar : Chars.Chars[I - Pad]; }
        /// The same cells: a padding of none reads alike whatever its character.
        friend bool operator==(const TCellText& A, const TCellText& B) {
            return A.Pad == B.Pad && (A.Pad == 0 || A.PadChar == B.PadChar) &&
                   A.Chars.View() == B.Chars.View();
        }
    };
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
    void CalcDraw();
    void CalcSeg(float X0, std::string_view Cod);
    void Draw(float px1, float py1, float px2, float py2, float px3, float py3, float px4,
              float py4, float px5, float py5, float px6, float py6, TAlphaColor pColor,
              float Opac);

    float FCellSize = 0;
    float FCellSpace = 0;
    TAlphaColor FColorOff = 0;
    TAlphaColor FColorOn = 0;
    std::int32_t FDigitCount = 0;
    float FDigitSpace = 0;
    bool FHideNonsign = false;
    std::int32_t FValue = 0;
    float FWidthInd = 0;
};

/// One or two square dots, the colon between groups of digits, lit or unlit.
class SEVSEG_COMPONENTS_EXPORT TSeparator : public fw::TControl {
public:
    explicit TSeparator(fw::TComponent* AOwner);
    ~TSeparator() override;

    TAlphaColor ColorOff() const { return FColorOff; }
    TAlphaColor ColorOn() const { return FColorOn; }
    std::int32_t CountDot() const { return FCountDot; }
    bool IndOn() const { return FIndOn; }

    void SetColorOff(TAlphaColor Value);
    void SetColorOn(TAlphaColor Value);
    /// 0 becomes 1 and anything above 2 becomes 2; 2 draws both dots, any other
    /// value the lower one alone.
    void SetCountDot(std::int32_t Value);
    void SetIndOn(bool Value);

protected:
    void Paint() override;

private:
    void CalcDraw();
    void Draw(float px1, float py1, float px2, float py2, TAlphaColor pColor, float Opac);

    TAlphaColor FColorOff = 0;
    TAlphaColor FColorOn = 0;
    std::int32_t FCountDot = 0;
    bool FIndOn = false;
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
