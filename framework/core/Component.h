#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Events.h"

#include <string>
#include <string_view>
#include <vector>

namespace fw {

/// A component belongs to its owner, which frees it, newest first, when it is
/// freed itself. Freeing a component directly takes it out of its owner.
class SEVSEG_CORE_EXPORT TComponent : public TObject {
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    const std::string& Name() const { return FName; }
    void SetName(std::string AName) { FName = std::move(AName); }

    const std::vector<TComponent*>& Components() const { return FComponents; }
    TComponent* FindComponent(std::string_view AName) const;

    /// Frees every owned component now, newest first.
    void DestroyComponents();

    /// Called by the form reader once the component has all its stored
    /// properties; on the root, last of all. A form raises OnCreate here.
    virtual void Loaded() {}

private:
    TComponent* FOwner = nullptr;
    std::string FName;
    std::vector<TComponent*> FComponents;
};

} // namespace fw
