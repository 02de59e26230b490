// SegmentCount and Slant in a stored form: written only when set, in their
// place after DecimalPoints, read back through the setters' clamps.

#include "SevenSegment/components/SevenSegment.h"
#include "SevenSegment/framework/core/FormReader.h"
#include "SevenSegment/framework/core/FormWriter.h"

#include <gtest/gtest.h>

#include <string>

namespace fw = SevenSegment::fw;

using SevenSegment::TSevSeg;

TEST(CellKindsForm, StoredOnlyWhenSetAndReadBackAsSet) {
    SevenSegment::Register();
    TSevSeg Fresh(nullptr);
    Fresh.SetName("S");
    const std::string Plain = fw::WriteComponent(Fresh);
    for (const char* Name : {"SegmentCount", "Slant"})
        EXPECT_EQ(Plain.find(std::string("  ") + Name + " ="), std::string::npos) << Name;

    TSevSeg S(nullptr);
    S.SetName("S");
    S.SetDecimalPoints(true);
    S.SetSegmentCount(16);
    S.SetSlant(-7.5f);
    const std::string Text = fw::WriteComponent(S);
    EXPECT_NE(Text.find("  DecimalPoints = True\n  SegmentCount = 16\n  Slant = -7.5\n"),
              std::string::npos)
        << Text;
    fw::TComponent Owner(nullptr);
    auto* Copy = new TSevSeg(&Owner);
    fw::ReadComponent(*Copy, Text);
    EXPECT_EQ(Copy->SegmentCount(), 16);
    EXPECT_EQ(Copy->Slant(), -7.5f);
    EXPECT_EQ(fw::WriteComponent(*Copy), Text);
}

// A description written by hand (or by a later version) with values the
// control does not take is read as the setters take them, and then written
// as stored.
TEST(CellKindsForm, ValuesOutOfRangeAreTakenAsTheSettersTakeThem) {
    SevenSegment::Register();
    struct Case {
        const char* Given;
        std::int32_t Segments;
        float Slant;
        const char* Written; // what the writer puts in its place; "" for nothing
    };
    const Case Cases[] = {
        {"  SegmentCount = 15\n  Slant = 90\n", 14, 30, "  SegmentCount = 14\n  Slant = 30\n"},
        {"  SegmentCount = 7\n  Slant = 0\n", 7, 0, ""},
        {"  SegmentCount = -3\n  Slant = -45.5\n", 7, -30, "  Slant = -30\n"},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Given);
        const std::string Text = std::string("object S: TSevSeg\n") + C.Given + "end\n";
        fw::TComponent Owner(nullptr);
        auto* Read = new TSevSeg(&Owner);
        fw::ReadComponent(*Read, Text);
        EXPECT_EQ(Read->SegmentCount(), C.Segments);
        EXPECT_EQ(Read->Slant(), C.Slant);
        const std::string Written = fw::WriteComponent(*Read);
        if (*C.Written) {
            EXPECT_NE(Written.find(C.Written), std::string::npos) << Written;
        } else {
            EXPECT_EQ(Written.find("SegmentCount"), std::string::npos) << Written;
            EXPECT_EQ(Written.find("Slant"), std::string::npos) << Written;
        }
    }
}
