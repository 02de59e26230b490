#pragma once

#include "SevenSegment/CoreExport.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace fw {

/// A named block of bytes compiled into the program (icons, form descriptions).
struct SEVSEG_CORE_EXPORT TResource {
    std::string_view Name;
    std::span<const std::byte> Data;
};

/// Each unit that carries resources registers its table once, explicitly.
/// Registering the same table again changes nothing.
SEVSEG_CORE_EXPORT void RegisterResources(std::span<const TResource> Table);

/// The resource of that name (names compare case-insensitively, as resource
/// names do), or nullptr.
SEVSEG_CORE_EXPORT const TResource* FindResource(std::string_view Name);

} // namespace fw
