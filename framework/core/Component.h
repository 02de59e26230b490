#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Events.h"

#include <string>
#include <string_view>
#include <vector>

namespace SevenSegment::fw {

/// A component belongs to its owner, which frees it, newest first, when it is
/// freed itself. Freeing a component directly takes it out of its owner.
///
/// \code
/// fw::TComponent Owner(nullptr);
/// auto* Digits = new SevenSegment::TSevSeg(&Owner);   // Owner frees it
/// Digits->SetName("Digits");
/// Owner.FindComponent("Digits");                      // Digits
/// \endcode
class SEVSEG_CORE_EXPORT TComponent : public TObject {
public:
    /// A component owned by AOwner, or by no one (then its creator frees it).
    explicit TComponent(TComponent* AOwner);
    /// Frees the owned components, newest first, and leaves the owner.
    ~TComponent() override;

    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    /// The component that frees this one, or nullptr.
    TComponent* Owner() const { return FOwner; }
    /// The name a stored form and FindComponent know it by; may be empty.
    const std::string& Name() const { return FName; }
    /// Sets the name; names are not checked for uniqueness.
    void SetName(std::string AName) { FName = std::move(AName); }

    /// The owned components, oldest first.
    const std::vector<TComponent*>& Components() const { return FComponents; }
    /// The owned component of that name (exact case), or nullptr.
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

} // namespace SevenSegment::fw
