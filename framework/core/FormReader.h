#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <string_view>

namespace SevenSegment::fw {

/// A stored form description that cannot be read. The message reads
/// "line:column: what is wrong", naming the offending text; lines and columns
/// count from 1, columns in characters.
///
/// \code
/// try {
///     fw::ReadComponent(Form, Text);
/// } catch (const fw::EReadError& E) {
///     // "3:5: class 'TSevSeg' has no property 'Colour'"
///     std::fprintf(stderr, "%s\n", E.what());
/// }
/// \endcode
class SEVSEG_CORE_EXPORT EReadError : public Exception {
public:
    /// The error What at ALine, AColumn; the message begins with both.
    EReadError(int ALine, int AColumn, const std::string& What);
    int Line() const { return FLine; }     ///< The offending text's line, from 1.
    int Column() const { return FColumn; } ///< Its column, from 1, in characters.

private:
    int FLine;
    int FColumn;
};

/// No resource of the name asked for.
class SEVSEG_CORE_EXPORT EResNotFound : public Exception {
public:
    /// The error with that message.
    using Exception::Exception;
};

/// Builds Root's content from a stored form description:
///
/// \verbatim
///   object Form1: TForm1          the root: Root's class or a registered base
///     Caption = 'Form1'           of it; Root takes the name Form1
///     OnCreate = FormCreate
///     object SevSeg1: TSevSeg     created by class name, owned by Root
///       ColorOn = $FF244024
///       Position.X = 16
///       OnMouseDown = SevSeg1MouseDown
///     end
///   end
/// \endverbatim
///
/// Components are created in the stored order, each with its constructor's
/// defaults and then the stored properties through their setters in the stored
/// order; a published field of Root's class with a component's name is set to
/// it; events are bound to Root's published methods by name. Once everything is
/// read, Loaded() runs on each created component in creation order, then on
/// Root (where a form raises OnCreate).
///
/// A malformed description raises EReadError. Then every component the reader
/// created is freed again and the fields it set are cleared; properties of Root
/// itself that were already set keep their new values. An error raised by a
/// Loaded() other than Root's also undoes everything; one raised by Root's
/// Loaded() passes through and leaves the form complete.
SEVSEG_CORE_EXPORT void ReadComponent(TComponent& Root, std::string_view Text);

/// Finds the description compiled in as the resource ResourceName and reads it
/// into Root; EResNotFound when there is none. A form class reads its own in
/// its constructor, where its registered class is already the dynamic type:
///
/// \code
///   TForm1::TForm1(fw::TComponent* AOwner) : TForm(AOwner) {
///       fw::ReadComponentResource(*this, "TFORM1");
///   }
/// \endcode
SEVSEG_CORE_EXPORT void ReadComponentResource(TComponent& Root, std::string_view ResourceName);

} // namespace SevenSegment::fw
