#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/Control.h"

namespace SevenSegment::fw {

/// The names of the TAlignLayout values, as stored forms write them.
SEVSEG_CORE_EXPORT const TEnumInfo& AlignLayoutInfo();
/// The names of the TAnchorKind elements of a TAnchors set.
SEVSEG_CORE_EXPORT const TEnumInfo& AnchorKindInfo();

/// The TControl properties a control class publishes again, in the framework's
/// order and with the framework's storage rules: Align, Anchors, Height,
/// Padding, Margins, Opacity, Position, RotationAngle, RotationCenter, Scale,
/// Size, Visible, Width. Height and Width are never written: the size goes
/// through Size.Width and Size.Height, which always are, like Position. We
/// have no popup menus, so PopupMenu is left out.
///
/// \code
///   fw::RegisterClass<TMyControl, fw::TControl>("TMyControl")
///       .Property(...)                       // the class's own first
///       .Include(fw::ControlProperties)
///       .Include(fw::ControlEvents);
/// \endcode
struct SEVSEG_CORE_EXPORT TControlPropertiesPiece {
    /// Publishes the properties on B.
    template <class T> void operator()(TClassBuilder<T>& B) const {
        static_assert(std::is_base_of_v<TControl, T>);
        using C = const TControl&;
        B.Enum("Align", &TControl::Align, &TControl::Align, AlignLayoutInfo(),
               StoredUnlessDefault(TAlignLayout::None))
            .Set("Anchors", &TControl::Anchors, &TControl::Anchors, AnchorKindInfo(),
                 StoredUnlessDefault<TAnchors>(akLeft | akTop))
            .Property("Height", &TControl::Height, &TControl::SetHeight, NotStored());
        Bounds<&TControl::Padding>(B, "Padding");
        Bounds<&TControl::Margins>(B, "Margins");
        B.Property("Opacity", &TControl::Opacity, &TControl::SetOpacity, StoredUnlessDefault(1.0f))
            .Property(
                "Position.X", [](C Ctl) { return Ctl.Position().X(); },
                [](TControl& Ctl, float V) { Ctl.Position().SetX(V); })
            .Property(
                "Position.Y", [](C Ctl) { return Ctl.Position().Y(); },
                [](TControl& Ctl, float V) { Ctl.Position().SetY(V); })
            .Property("RotationAngle", &TControl::RotationAngle, &TControl::RotationAngle,
                      StoredUnlessDefault(0.0f));
        Point<&TControl::RotationCenter>(B, "RotationCenter", 0.5f);
        Point<&TControl::Scale>(B, "Scale", 1.0f);
        B.Property("Size.Width", &TControl::Width, &TControl::SetWidth)
            .Property("Size.Height", &TControl::Height, &TControl::SetHeight)
            .Property("Visible", &TControl::Visible, &TControl::SetVisible,
                      StoredUnlessDefault(true))
            .Property("Width", &TControl::Width, &TControl::SetWidth, NotStored());
    }

private:
    template <TBounds TControl::*M, class T>
    static void Bounds(TClassBuilder<T>& B, const std::string& Name) {
        B.Property(
             Name + ".Left", [](const TControl& Ctl) { return (Ctl.*M).Left; },
             [](TControl& Ctl, float V) { (Ctl.*M).Left = V; }, StoredUnlessDefault(0.0f))
            .Property(
                Name + ".Top", [](const TControl& Ctl) { return (Ctl.*M).Top; },
                [](TControl& Ctl, float V) { (Ctl.*M).Top = V; }, StoredUnlessDefault(0.0f))
            .Property(
                Name + ".Right", [](const TControl& Ctl) { return (Ctl.*M).Right; },
                [](TControl& Ctl, float V) { (Ctl.*M).Right = V; }, StoredUnlessDefault(0.0f))
            .Property(
                Name + ".Bottom", [](const TControl& Ctl) { return (Ctl.*M).Bottom; },
                [](TControl& Ctl, float V) { (Ctl.*M).Bottom = V; }, StoredUnlessDefault(0.0f));
    }

    template <TPointF TControl::*M, class T>
    static void Point(TClassBuilder<T>& B, const std::string& Name, float Default) {
        B.Property(
             Name + ".X", [](const TControl& Ctl) { return (Ctl.*M).X; },
             [](TControl& Ctl, float V) { (Ctl.*M).X = V; }, StoredUnlessDefault(Default))
            .Property(
                Name + ".Y", [](const TControl& Ctl) { return (Ctl.*M).Y; },
                [](TControl& Ctl, float V) { (Ctl.*M).Y = V; }, StoredUnlessDefault(Default));
    }
};

/// The TControl events a control class publishes again, after its own:
/// OnClick, OnDblClick, OnMouseDown, OnMouseMove, OnMouseUp, OnPaint.
struct SEVSEG_CORE_EXPORT TControlEventsPiece {
    /// Publishes the events on B.
    template <class T> void operator()(TClassBuilder<T>& B) const {
        static_assert(std::is_base_of_v<TControl, T>);
        B.Event("OnClick", &TControl::OnClick)
            .Event("OnDblClick", &TControl::OnDblClick)
            .Event("OnMouseDown", &TControl::OnMouseDown)
            .Event("OnMouseMove", &TControl::OnMouseMove)
            .Event("OnMouseUp", &TControl::OnMouseUp)
            .Event("OnPaint", &TControl::OnPaint);
    }
};

/// For TClassBuilder::Include: the TControl properties.
inline constexpr TControlPropertiesPiece ControlProperties;
/// For TClassBuilder::Include: the TControl events.
inline constexpr TControlEventsPiece ControlEvents;

} // namespace SevenSegment::fw
