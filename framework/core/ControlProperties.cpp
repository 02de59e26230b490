/*
 * Supplies the word lists by which the Align and Anchors properties of a control are written in a
 * form's text. ControlProperties passes them to TClassBuilder, and the form reader looks words up
 * in such tables to get the values. Each table is a function-local static, built at the first
 * call, so the returned reference stays valid until the program's statics are destroyed.
 */
#include "SevenSegment/framework/core/ControlProperties.h"

namespace SevenSegment::fw {

const TEnumInfo& AlignLayoutInfo() {
    using A = TAlignLayout;
    static const TEnumInfo Info{"TAlignLayout",
                                {{"None", A::None},
                                 {"Top", A::Top},
                                 {"Left", A::Left},
                                 {"Right", A::Right},
                                 {"Bottom", A::Bottom},
                                 {"MostTop", A::MostTop},
                                 {"MostBottom", A::MostBottom},
                                 {"MostLeft", A::MostLeft},
                                 {"MostRight", A::MostRight},
                                 {"Client", A::Client},
                                 {"Contents", A::Contents},
                                 {"Center", A::Center},
                                 {"VertCenter", A::VertCenter},
                                 {"HorzCenter", A::HorzCenter},
                                 {"Horizontal", A::Horizontal},
                                 {"Vertical", A::Vertical},
                                 {"Scale", A::Scale},
                                 {"Fit", A::Fit},
                                 {"FitLeft", A::FitLeft},
                                 {"FitRight", A::FitRight}}};
    return Info;
}

const TEnumInfo& AnchorKindInfo() {
    // Each value must be a bit rather than a position, because the reader ORs the elements
    // together: [akLeft, akTop] becomes akLeft | akTop.
    static const TEnumInfo Info{
        "TAnchorKind",
        {{"akLeft", akLeft}, {"akTop", akTop}, {"akRight", akRight}, {"akBottom", akBottom}}};
    return Info;
}

} // namespace SevenSegment::fw
