/*
 * Checks the colour table as a whole (its size, opaque alpha, unique names), then the lookups from
 * name to colour and from colour back to name.
 */
#include "SevenSegment/framework/core/NamedColors.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace SevenSegment::fw;

TEST(NamedColors, TheStandardWebColoursByName) {
    EXPECT_EQ(NamedColors().size(), 147u);
    std::set<std::string> Names;
    for (const TNamedColor& C : NamedColors()) {
        EXPECT_EQ(C.Color >> 24, 0xFFu) << C.Name;
        EXPECT_TRUE(Names.insert(std::string(C.Name)).second) << C.Name;
    }
    EXPECT_EQ(ColorFromName("claGreen"), claGreen);
    EXPECT_EQ(ColorFromName("Lime"), claLime);
    EXPECT_EQ(ColorFromName("CLAALICEBLUE"), 0xFFF0F8FFu);
    EXPECT_EQ(ColorFromName("claret"), std::nullopt);
    // The bare prefix names no colour, just as "claret" is not the prefix plus a known name.
    EXPECT_EQ(ColorFromName("cla"), std::nullopt);
    EXPECT_EQ(ColorName(0xFF008000), "Green");
    EXPECT_EQ(ColorName(0xFF244024), "");
}
