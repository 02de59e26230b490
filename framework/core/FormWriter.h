#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Component.h"

#include <string>

namespace SevenSegment::fw {

/// The stored form description of C and the components it owns, nested, in
/// the format ReadComponent reads: each object's properties in published order
/// as far as their storage rules select them, then its events that are bound to
/// a published method by name. A property that its rule leaves out at its
/// storage default is written all the same when the object's class declared
/// another start value for it (TClassBuilder::StartsAt), so that what was set
/// reads back as it was. Two spaces indent each level; lines end in LF.
///
/// Values: integers in decimal; floats as the shortest decimal that reads back
/// to the same float (100, 16.5, 1E-4); True/False; colours as claName when the
/// colour has a name, else $AARRGGBB; strings in single quotes with '' for a
/// quote and \#n for control characters; enumerations and sets by name, sets in
/// brackets in the order their elements are registered.
///
/// Raises fw::Exception for what no description can hold: a component without
/// a name or of an unregistered class, a float that is not finite, text that is
/// not UTF-8, an enumeration value or set bit without a name.
///
/// \code
/// SevenSegment::Register();
/// SevenSegment::TSevSeg Digits(nullptr);
/// Digits.SetName("SevSeg1");
/// Digits.SetValue(42);
/// std::string Text = fw::WriteComponent(Digits);   // "object SevSeg1: TSevSeg\n  ..."
/// \endcode
SEVSEG_CORE_EXPORT std::string WriteComponent(const TComponent& C);

} // namespace SevenSegment::fw
