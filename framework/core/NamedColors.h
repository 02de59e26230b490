#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Types.h"

#include <optional>
#include <span>
#include <string_view>

namespace SevenSegment::fw {

/// A colour and its name.
struct SEVSEG_CORE_EXPORT TNamedColor {
    std::string_view Name; ///< "AliceBlue"; in code and stored forms it reads claAliceBlue.
    TAlphaColor Color;     ///< Its value.
};

/// The standard web (SVG) colour names, alphabetical, all opaque. Gray and
/// Grey spellings are both listed, as the standard lists them.
SEVSEG_CORE_EXPORT std::span<const TNamedColor> NamedColors();

/// "claGreen" or "Green", any letter case.
SEVSEG_CORE_EXPORT std::optional<TAlphaColor> ColorFromName(std::string_view Name);
/// The first name of a colour ("Green" for 0xFF008000), or an empty view.
SEVSEG_CORE_EXPORT std::string_view ColorName(TAlphaColor Color);

} // namespace SevenSegment::fw
