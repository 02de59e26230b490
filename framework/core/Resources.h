#pragma once

#include "SevenSegment/CoreExport.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace SevenSegment::fw {

/// A named block of bytes compiled into the program (icons, form descriptions).
///
/// \code
/// if (const fw::TResource* Icon = fw::FindResource("TSEVSEG"))
///     Image.loadFromData(reinterpret_cast<const uchar*>(Icon->Data.data()),
///                        int(Icon->Data.size()), "BMP");
/// \endcode
struct SEVSEG_CORE_EXPORT TResource {
    std::string_view Name;           ///< Its name: "TSEVSEG", "TFORM1".
    std::span<const std::byte> Data; ///< Its bytes, as compiled in.
};

/// Each unit that carries resources registers its table once, explicitly.
/// Registering the same table again changes nothing.
SEVSEG_CORE_EXPORT void RegisterResources(std::span<const TResource> Table);

/// The resource of that name (names compare case-insensitively, as resource
/// names do), or nullptr.
SEVSEG_CORE_EXPORT const TResource* FindResource(std::string_view Name);

} // namespace SevenSegment::fw
