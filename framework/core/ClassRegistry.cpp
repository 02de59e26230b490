/*
 * Keeps the process-wide table of component classes and answers what each one publishes.
 * RegisterClassInfo adds a class, or empties one registered before, and its caller then fills it
 * through the Add calls. Classes link to their base by pointer: name lookups climb that chain from
 * the derived end, while full listings run from the root down. A base must be registered before
 * its derived classes. Nothing here locks, so registration must not overlap with use from other
 * threads.
 */
#include "SevenSegment/framework/core/ClassRegistry.h"

#include "SevenSegment/framework/core/Control.h"
#include "SevenSegment/framework/core/RunTime.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace SevenSegment::fw {

const TEnumElement* TEnumInfo::Find(std::string_view AName) const {
    auto It = std::find_if(Elements.begin(), Elements.end(),
                           [&](const TEnumElement& E) { return E.Name == AName; });
    return It == Elements.end() ? nullptr : &*It;
}

// Matches the whole value, not single bits: with elements 1 and 2, Find(3) gives nullptr, so a
// set's mask has to be looked up bit by bit.
const TEnumElement* TEnumInfo::Find(std::int64_t AValue) const {
    auto It = std::find_if(Elements.begin(), Elements.end(),
                           [&](const TEnumElement& E) { return E.Value == AValue; });
    return It == Elements.end() ? nullptr : &*It;
}

TClassInfo::TClassInfo(std::string AName, std::type_index AType, const TClassInfo* AParent,
                       TComponentFactory ACreate, TInstanceTest AIsInstance)
    : FName(std::move(AName)), FType(AType), FParent(AParent), FCreate(ACreate),
      FIsInstance(AIsInstance) {}

// Comparing addresses is enough, because the registry holds one info per class and never moves it.
bool TClassInfo::InheritsFrom(const TClassInfo& Ancestor) const {
    for (const TClassInfo* C = this; C; C = C->FParent)
        if (C == &Ancestor) return true;
    return false;
}

namespace {

// The chain from the root class down to C, so that inherited entries come first.
std::vector<const TClassInfo*> Lineage(const TClassInfo* C) {
    std::vector<const TClassInfo*> Chain;
    for (; C; C = C->Parent())
        Chain.push_back(C);
    std::reverse(Chain.begin(), Chain.end());
    return Chain;
}

// One search for all four kinds of entry; List picks the vector. The pointer returned points into
// that vector, so a later Add call of the same kind on that class, or its Reset, may leave it
// dangling.
template <class Info>
const Info* FindIn(const TClassInfo* C, std::string_view Name,
                   const std::vector<Info>& (*List)(const TClassInfo&)) {
    // The most derived declaration wins, as it does in C++.
    for (; C; C = C->Parent())
        for (const Info& I : List(*C))
            if (I.Name == Name) return &I;
    return nullptr;
}

} // namespace

// Access to the private lists for the lookups above without widening the
// public interface.
struct TClassInfoAccess {
    static const std::vector<TPropertyInfo>& Properties(const TClassInfo& C) {
        return C.FProperties;
    }
    static const std::vector<TEventInfo>& Events(const TClassInfo& C) { return C.FEvents; }
    static const std::vector<TFieldInfo>& Fields(const TClassInfo& C) { return C.FFields; }
    static const std::vector<TMethodInfo>& Methods(const TClassInfo& C) { return C.FMethods; }
};

// A name that a derived class publishes again is listed twice, the base's entry first, whereas
// FindProperty gives only the derived one. The pointers last until a class in the chain is added
// to or reset.
std::vector<const TPropertyInfo*> TClassInfo::Properties() const {
    std::vector<const TPropertyInfo*> All;
    for (const TClassInfo* C : Lineage(this))
        for (const TPropertyInfo& P : C->FProperties)
            All.push_back(&P);
    return All;
}

std::vector<const TEventInfo*> TClassInfo::Events() const {
    std::vector<const TEventInfo*> All;
    for (const TClassInfo* C : Lineage(this))
        for (const TEventInfo& E : C->FEvents)
            All.push_back(&E);
    return All;
}

const TPropertyInfo* TClassInfo::FindProperty(std::string_view AName) const {
    return FindIn<TPropertyInfo>(this, AName, &TClassInfoAccess::Properties);
}

const TEventInfo* TClassInfo::FindEvent(std::string_view AName) const {
    return FindIn<TEventInfo>(this, AName, &TClassInfoAccess::Events);
}

const TFieldInfo* TClassInfo::FindField(std::string_view AName) const {
    return FindIn<TFieldInfo>(this, AName, &TClassInfoAccess::Fields);
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view AName) const {
    return FindIn<TMethodInfo>(this, AName, &TClassInfoAccess::Methods);
}

// The four kinds share one set of names, so an event cannot take the name of a property of the
// same class. Only this class's own lists are checked: a derived class may reuse a base's name and
// then hides it in the Find calls. Each Add call checks before it stores, so a refused entry
// changes nothing.
void TClassInfo::CheckNewName(std::string_view What, std::string_view AName) const {
    auto Taken = [&](const auto& List) {
        return std::any_of(List.begin(), List.end(),
                           [&](const auto& I) { return I.Name == AName; });
    };
    if (AName.empty() || Taken(FProperties) || Taken(FEvents) || Taken(FFields) || Taken(FMethods))
        throw Exception(FName + ": " + std::string(What) + " '" + std::string(AName) +
                        "' is empty or registered twice");
}

void TClassInfo::AddProperty(TPropertyInfo Info) {
    CheckNewName("property", Info.Name);
    FProperties.push_back(std::move(Info));
}

// The nearest declaration wins, so a derived class can override the start value its base declared.
const TPropertyValue* TClassInfo::StartValue(std::string_view AName) const {
    for (const TClassInfo* C = this; C; C = C->FParent)
        for (const auto& [Name, Value] : C->FStartValues)
            if (Name == AName) return &Value;
    return nullptr;
}

void TClassInfo::AddStartValue(std::string_view AName, TPropertyValue AValue) {
    // The search includes the bases, so a class can declare a start value for an inherited
    // property. The value is kept in this class and leaves the base as it was.
    const TPropertyInfo* P = FindProperty(AName);
    if (!P) throw Exception(FName + ": no property '" + std::string(AName) + "' to start at");
    // The kind is known here only from a StorageDefault. With a default of 0.0f the variant's
    // index is 1, so a start value given as the integer 2, index 0, is refused. A property under
    // another storage rule has no default to compare with and takes a value of any kind.
    if (P->StorageDefault && P->StorageDefault->index() != AValue.index())
        throw Exception(FName + ": the start value of '" + std::string(AName) +
                        "' is of another kind than the property");
    // Declaring a start value again replaces the earlier one, unlike the other Add calls, which
    // raise an exception.
    for (auto& [Name, Value] : FStartValues)
        if (Name == AName) {
            Value = std::move(AValue);
            return;
        }
    FStartValues.emplace_back(std::string(AName), std::move(AValue));
}

void TClassInfo::AddEvent(TEventInfo Info) {
    CheckNewName("event", Info.Name);
    FEvents.push_back(std::move(Info));
}

void TClassInfo::AddField(TFieldInfo Info) {
    CheckNewName("field", Info.Name);
    FFields.push_back(std::move(Info));
}

void TClassInfo::AddMethod(TMethodInfo Info) {
    CheckNewName("method", Info.Name);
    FMethods.push_back(std::move(Info));
}

// The name, the type and the object's address stay, so classes derived from this one keep a valid
// FParent. Pointers to its old entries do not survive.
void TClassInfo::Reset(const TClassInfo* AParent, TComponentFactory ACreate,
                       TInstanceTest AIsInstance) {
    FParent = AParent;
    FCreate = ACreate;
    FIsInstance = AIsInstance;
    FProperties.clear();
    FEvents.clear();
    FFields.clear();
    FMethods.clear();
    FStartValues.clear();
}

namespace {

struct TRegistry {
    // Class infos never move: derived classes and property lookups keep
    // pointers to them.
    std::vector<std::unique_ptr<TClassInfo>> Classes;
    // std::less<> lets a string_view be looked up without building a std::string.
    std::map<std::string, TClassInfo*, std::less<>> ByName;
    std::unordered_map<std::type_index, TClassInfo*> ByType;

    TRegistry() {
        // The two framework classes every registered class descends from.
        // Neither has a published property of its own, and a form never
        // creates one.
        Add("TComponent", typeid(TComponent), nullptr, [](const TComponent&) { return true; });
        // TComponent must be added first, since at() throws when the name is missing.
        Add("TControl", typeid(TControl), ByName.at("TComponent"),
            [](const TComponent& C) { return dynamic_cast<const TControl*>(&C) != nullptr; });
    }

    // emplace leaves an existing key alone, so the caller must have made sure that both name and
    // type are new.
    TClassInfo& Add(std::string_view Name, std::type_index Type, const TClassInfo* Parent,
                    TInstanceTest IsInstance, TComponentFactory Create = nullptr) {
        Classes.push_back(
            std::make_unique<TClassInfo>(std::string(Name), Type, Parent, Create, IsInstance));
        TClassInfo* Info = Classes.back().get();
        ByName.emplace(std::string(Name), Info);
        ByType.emplace(Type, Info);
        return *Info;
    }
};

// Built on the first call, so a registration made during static initialisation finds it ready.
TRegistry& Registry() {
    static TRegistry R;
    return R;
}

} // namespace

const TClassInfo* FindClass(std::string_view Name) {
    auto& R = Registry();
    auto It = R.ByName.find(Name);
    return It == R.ByName.end() ? nullptr : It->second;
}

const TClassInfo* FindClass(std::type_index Type) {
    auto& R = Registry();
    auto It = R.ByType.find(Type);
    return It == R.ByType.end() ? nullptr : It->second;
}

// typeid gives the object's dynamic type and the match is exact: an object of an unregistered
// subclass yields nullptr, not its registered base.
const TClassInfo* ClassOf(const TComponent& C) {
    return FindClass(std::type_index(typeid(C)));
}

namespace Detail {

TClassInfo& RegisterClassInfo(std::string_view Name, std::type_index Type, std::type_index Base,
                              TComponentFactory Create, TInstanceTest IsInstance) {
    auto& R = Registry();
    const TClassInfo* Parent = FindClass(Base);
    if (!Parent)
        throw Exception("Class " + std::string(Name) + ": its base class is not registered");
    auto NameIt = R.ByName.find(Name);
    TClassInfo* ByName = NameIt == R.ByName.end() ? nullptr : NameIt->second;
    const TClassInfo* ByType = FindClass(Type);
    // Name and type must both lead to the same info for a repeat registration. The Parent() test
    // excludes TComponent: reset with itself as base, its parent chain would never end.
    if (ByName && ByName == ByType && ByName->Parent()) {
        ByName->Reset(Parent, Create, IsInstance);
        return *ByName;
    }
    // Reached with either one taken, this refuses a known name for a new type as well as a known
    // type under a second name.
    if (ByName || ByType)
        throw Exception("Class " + std::string(Name) +
                        ": the name or the type is registered for another class");
    return R.Add(Name, Type, Parent, IsInstance, Create);
}

} // namespace Detail

} // namespace SevenSegment::fw
