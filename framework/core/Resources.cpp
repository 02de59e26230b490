/*
 * Keeps one program-wide list of resource tables and searches it by name. Only views are stored,
 * so a table must outlive every later lookup, and FindResource returns a pointer into the table
 * itself.
 */
#include "SevenSegment/framework/core/Resources.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace SevenSegment::fw {

namespace {

std::vector<std::span<const TResource>>& Tables() {
    static std::vector<std::span<const TResource>> Registered;
    return Registered;
}

bool SameName(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char X, char Y) {
               return std::toupper(static_cast<unsigned char>(X)) ==
                      std::toupper(static_cast<unsigned char>(Y));
           });
}

} // namespace

void RegisterResources(std::span<const TResource> Table) {
    auto& All = Tables();
    // Tables are told apart by start address, not by content.
    bool Known = std::any_of(All.begin(), All.end(),
                             [&](std::span<const TResource> T) { return T.data() == Table.data(); });
    if (!Known) All.push_back(Table);
}

const TResource* FindResource(std::string_view Name) {
    // Searched in registration order: of two equal names, the earlier one wins.
    for (auto Table : Tables())
        for (const TResource& R : Table)
            if (SameName(R.Name, Name)) return &R;
    return nullptr;
}

} // namespace SevenSegment::fw
