#include "SevenSegment/components/SevenSegment.h"

#include "SevenSegment/framework/core/ClassRegistry.h"
#include "SevenSegment/framework/core/ControlProperties.h"

namespace SevenSegment {

void Register() {
    fw::RegisterResources(Resources());

    // Own properties first, in the order of the class's fields; then what the
    // controls publish again of TControl; events last.
    fw::RegisterClass<TSevSeg, fw::TControl>("TSevSeg")
        .Property("CellSize", &TSevSeg::CellSize, &TSevSeg::SetCellSize,
                  fw::StoredUnlessDefault(0.0f))
        .Property("CellSpace", &TSevSeg::CellSpace, &TSevSeg::SetCellSpace,
                  fw::StoredUnlessDefault(0.0f))
        .Color("ColorOff", &TSevSeg::ColorOff, &TSevSeg::SetColorOff)
        .Color("ColorOn", &TSevSeg::ColorOn, &TSevSeg::SetColorOn)
        .Property("DigitCount", &TSevSeg::DigitCount, &TSevSeg::SetDigitCount)
        .Property("DigitSpace", &TSevSeg::DigitSpace, &TSevSeg::SetDigitSpace,
                  fw::StoredUnlessDefault(0.0f))
        .Property("HideNonsign", &TSevSeg::HideNonsign, &TSevSeg::SetHideNonsign)
        .Property("Value", &TSevSeg::Value, &TSevSeg::SetValue)
        // Added later: their stored defaults are what a new control has, so a
        // description written before them reads and writes as it did.
        .Property("Text", &TSevSeg::Text, &TSevSeg::SetText, fw::StoredUnlessDefault(std::string()))
        .Enum("Content", &TSevSeg::Content, &TSevSeg::SetContent,
              {"TSevSegContent",
               {{"ctValue", TSevSegContent::ctValue},
                {"ctNumber", TSevSegContent::ctNumber},
                {"ctText", TSevSegContent::ctText},
                {"ctDashes", TSevSegContent::ctDashes}}},
              fw::StoredUnlessDefault(TSevSegContent::ctValue))
        .Property("DecimalPoints", &TSevSeg::DecimalPoints, &TSevSeg::SetDecimalPoints,
                  fw::StoredUnlessDefault(false))
        .Property("SegmentCount", &TSevSeg::SegmentCount, &TSevSeg::SetSegmentCount,
                  fw::StoredUnlessDefault(std::int32_t(7)))
        .Property("Slant", &TSevSeg::Slant, &TSevSeg::SetSlant, fw::StoredUnlessDefault(0.0f))
        .Include(fw::ControlProperties)
        .Event("OnChange", &TSevSeg::OnChange)
        .Include(fw::ControlEvents)
        // What the constructor sets where that is not what the storage rules
        // leave out, so that CellSpace 0 or Opacity 1 is written and read
        // back as set.
        .StartsAt("CellSize", 10.0f)
        .StartsAt("CellSpace", 2.0f)
        .StartsAt("DigitSpace", 12.0f)
        .StartsAt("Opacity", 0.1f);

    fw::RegisterClass<TSeparator, fw::TControl>("TSeparator")
        .Color("ColorOff", &TSeparator::ColorOff, &TSeparator::SetColorOff)
        .Color("ColorOn", &TSeparator::ColorOn, &TSeparator::SetColorOn)
        .Property("CountDot", &TSeparator::CountDot, &TSeparator::SetCountDot)
        .Property("IndOn", &TSeparator::IndOn, &TSeparator::SetIndOn, fw::StoredUnlessDefault(true))
        .Include(fw::ControlProperties)
        .Include(fw::ControlEvents)
        .StartsAt("Opacity", 0.1f);
}

} // namespace SevenSegment
