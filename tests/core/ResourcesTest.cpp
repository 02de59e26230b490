/*
 * Checks that a resource is found only after its table is registered, by its whole name and in
 * either letter case.
 */
#include "SevenSegment/framework/core/Resources.h"

#include <gtest/gtest.h>

using namespace SevenSegment::fw;

TEST(Resources, FoundByNameOnceRegistered) {
    static const std::byte Bytes[] = {std::byte{1}, std::byte{2}};
    static const TResource Table[] = {{"TESTBLOB", Bytes}};
    EXPECT_EQ(FindResource("TESTBLOB"), nullptr);
    RegisterResources(Table);
    // Registering the same table again must leave the lookup working.
    RegisterResources(Table);
    const TResource* R = FindResource("testblob");
    ASSERT_NE(R, nullptr);
    EXPECT_EQ(R->Data.size(), 2u);
    EXPECT_EQ(FindResource("TESTBLO"), nullptr);
}
