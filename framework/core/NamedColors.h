#pragma once

#include "framework/core/Types.h"

#include <optional>
#include <span>
#include <string_view>

namespace fw {

struct TNamedColor {
    std::string_view Name; // "AliceBlue"; in code and stored forms it reads claAliceBlue
    TAlphaColor Color;
};

// The standard web (SVG) colour names, alphabetical, all opaque. Gray and
// Grey spellings are both listed, as the standard lists them.
std::span<const TNamedColor> NamedColors();

// "claGreen" or "Green", any letter case.
std::optional<TAlphaColor> ColorFromName(std::string_view Name);
// The first name of a colour ("Green" for 0xFF008000), or an empty view.
std::string_view ColorName(TAlphaColor Color);

} // namespace fw
