#include "SevenSegment/framework/core/Component.h"

#include <algorithm>

namespace SevenSegment::fw {

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
    if (FOwner) FOwner->FComponents.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner) std::erase(FOwner->FComponents, this);
}

TComponent* TComponent::FindComponent(std::string_view AName) const {
    auto It = std::find_if(FComponents.begin(), FComponents.end(),
                           [&](const TComponent* C) { return C->Name() == AName; });
    return It == FComponents.end() ? nullptr : *It;
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* Last = FComponents.back();
        // The child's destructor takes itself out of the list; clearing its
        // owner first makes that a no-op and keeps the loop simple.
        FComponents.pop_back();
        Last->FOwner = nullptr;
        delete Last;
    }
}

} // namespace SevenSegment::fw
