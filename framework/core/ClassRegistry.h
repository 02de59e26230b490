#pragma once

#include "SevenSegment/CoreExport.h"

#include "SevenSegment/framework/core/Component.h"
#include "SevenSegment/framework/core/Events.h"

#include <any>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

/// \file
/// The class and property registry: what a stored form description may name.
///
/// Each unit registers its classes once, by an explicit call at start-up (a
/// static initialiser could be dropped by the linker together with the unit):
///
/// \code
///   void SevenSegment::Register() {
///       fw::RegisterClass<TSevSeg, fw::TControl>("TSevSeg")
///           .Property("CellSize", &TSevSeg::CellSize, &TSevSeg::SetCellSize,
///                     fw::StoredUnlessDefault(0.0f))
///           .Color("ColorOn", &TSevSeg::ColorOn, &TSevSeg::SetColorOn)
///           .Include(fw::ControlProperties)          // Align … Width
///           .Event("OnChange", &TSevSeg::OnChange)
///           .Include(fw::ControlEvents);             // OnClick … OnPaint
///   }
///
///   fw::RegisterClass<TForm1, fw::qt::TForm>("TForm1")
///       .Field("SevSeg1", &TForm1::SevSeg1)           // a TSevSeg* member
///       .Method("Button1Click", &TForm1::Button1Click);
/// \endcode
///
/// Getters and setters may be member functions, data members (read and
/// assigned directly) or lambdas taking the object (or a base of it) first:
///
/// \code
///   .Property("Position.X", [](const TControl& C) { return C.Position().X(); },
///             [](TControl& C, float V) { C.Position().SetX(V); })
///   .Enum("Align", &TControl::Align, &TControl::Align,
///         {"TAlignLayout", {{"None", TAlignLayout::None}, {"Top", TAlignLayout::Top}}},
///         fw::StoredUnlessDefault(TAlignLayout::None))
///   .Set("Anchors", &TControl::Anchors, &TControl::Anchors,
///        {"TAnchorKind", {{"akLeft", akLeft}, {"akTop", akTop}}},
///        fw::StoredUnlessDefault(akLeft | akTop))
/// \endcode
///
/// Property() takes bool, integer, float and std::string properties. Colours
/// (written as claName or $AARRGGBB), enumerations and sets (written by name)
/// have calls of their own. Properties are published in the order they are registered, after
/// those of the registered base class; a dotted name ("Size.Width") is one
/// property of its own. Events, fields and methods are inherited the same way.
/// Registering a class again under the same name starts it afresh, so a unit's
/// Register() may run twice.

namespace SevenSegment::fw {

/// What a property holds, and so how a stored form description writes it.
enum class TPropertyKind : std::uint8_t {
    Integer,     ///< A whole number within the range of the property's type.
    Float,       ///< A 32-bit float.
    Boolean,     ///< True or False.
    Color,       ///< A TAlphaColor, written as claName or $AARRGGBB.
    String,      ///< UTF-8 text in single quotes.
    Enumeration, ///< One named value of an enumeration.
    Set          ///< A bit mask, written as the names of its elements in brackets.
};

/// A property's value as the reader hands it to a setter and the writer gets it
/// from a getter: Integer, Color and Enumeration values and Set masks as
/// int64_t, Float as float, Boolean as bool, String as UTF-8 std::string.
using TPropertyValue = std::variant<std::int64_t, float, bool, std::string>;

/// One named value of an enumeration, or one element of a set.
struct SEVSEG_CORE_EXPORT TEnumElement {
    std::string Name;       ///< As a stored form writes it: "Client", "akLeft".
    std::int64_t Value = 0; ///< The value, or for a set the element's bit.

    /// The element Name standing for AValue, an enumerator or an integer.
    template <class E>
    requires std::is_enum_v<E> || std::is_integral_v<E> TEnumElement(std::string AName, E AValue)
        : Name(std::move(AName)), Value(static_cast<std::int64_t>(AValue)) {}
};

/// The names of an enumeration's values or of a set's elements; an element of
/// a set is its bit within the mask.
///
/// \code
/// const fw::TEnumInfo Kinds{"TAnchorKind", {{"akLeft", fw::akLeft}, {"akTop", fw::akTop}}};
/// Kinds.Find("akTop")->Value;   // 2
/// \endcode
struct SEVSEG_CORE_EXPORT TEnumInfo {
    std::string Name;                   ///< The type's name, for error messages.
    std::vector<TEnumElement> Elements; ///< In the order they are written.

    /// The element of that name (exact case), or nullptr.
    const TEnumElement* Find(std::string_view AName) const;
    /// The first element of that value, or nullptr.
    const TEnumElement* Find(std::int64_t AValue) const;
};

/// Storage rule: the writer always writes the property (the default rule).
struct SEVSEG_CORE_EXPORT TStoredAlways {};
/// Storage rule: the writer never writes the property; the reader still reads it.
struct SEVSEG_CORE_EXPORT TStoredNever {};
/// Storage rule: the writer writes the property unless it holds Default.
template <class V> struct TStoredUnlessDefault {
    V Default; ///< The value that is not written.
};
/// Storage rule: the writer writes the property when Predicate says so.
template <class P> struct TStoredWhen {
    P Predicate; ///< Called with the object; true: written.
};

/// The rule TStoredAlways, for a registration call.
constexpr TStoredAlways Stored() {
    return {};
}
/// The rule TStoredNever, for a registration call.
constexpr TStoredNever NotStored() {
    return {};
}
/// The rule TStoredUnlessDefault: `.Property("Opacity", …, StoredUnlessDefault(1.0f))`.
template <class V> constexpr TStoredUnlessDefault<V> StoredUnlessDefault(V Default) {
    return {Default};
}
/// The rule TStoredWhen: written when Predicate(object) is true.
template <class P> TStoredWhen<P> StoredWhen(P Predicate) {
    return {std::move(Predicate)};
}

/// A published property as the reader and the writer use it; TClassBuilder
/// makes these.
struct SEVSEG_CORE_EXPORT TPropertyInfo {
    std::string Name;                            ///< "Value", or dotted: "Position.X".
    TPropertyKind Kind = TPropertyKind::Integer; ///< How the value is held and written.
    std::int64_t Min = 0; ///< Integer: the least value the property's type holds.
    std::int64_t Max = 0; ///< Integer: the greatest value the property's type holds.
    /// Enumeration and Set: the names.
    std::shared_ptr<const TEnumInfo> Elements;
    /// Reads the value.
    std::function<TPropertyValue(const TComponent&)> Get;
    /// Sets the value through the setter.
    std::function<void(TComponent&, const TPropertyValue&)> Set;
    /// The storage rule: true, written.
    std::function<bool(const TComponent&)> IsStored;
    /// The value a StoredUnlessDefault rule leaves out; empty for other rules.
    std::optional<TPropertyValue> StorageDefault;
};

/// A published event: written as the name of the form's method it is bound to.
struct SEVSEG_CORE_EXPORT TEventInfo {
    std::string Name;                         ///< "OnClick".
    std::type_index Signature = typeid(void); ///< The handler's function type.
    /// The published method the event is bound to, or "" (unbound, or bound
    /// to a handler that no stored form can name).
    std::function<std::string(const TComponent&)> MethodName;
    /// Handler holds a std::function of exactly the event's signature.
    std::function<void(TComponent&, const std::any& Handler, const std::string& MethodName)> Bind;
};

/// A form's published field: a pointer member set to the component of its name.
struct SEVSEG_CORE_EXPORT TFieldInfo {
    std::string Name;                    ///< The component's name: "SevSeg1".
    std::type_index Type = typeid(void); ///< The class the field points to.
    /// Sets the field of the root; false when Value is not of the field's
    /// class. nullptr clears it.
    std::function<bool(TComponent& Root, TComponent* Value)> Assign;
};

/// A form's published method, which stored events may name as their handler.
struct SEVSEG_CORE_EXPORT TMethodInfo {
    std::string Name;                         ///< "Button1Click".
    std::type_index Signature = typeid(void); ///< The method's function type.
    /// A std::function of the method's signature that calls it on the root.
    std::function<std::any(TComponent& Root)> Handler;
};

/// Makes a new component of a registered class, owned by AOwner.
using TComponentFactory = TComponent* (*)(TComponent* AOwner);
/// Whether a component is of a registered class or derived from it.
using TInstanceTest = bool (*)(const TComponent&);

/// A registered class: its name, its base, how to make one, and what it
/// publishes. Made by RegisterClass(); looked up with FindClass() and ClassOf().
///
/// \code
/// const fw::TClassInfo* Info = fw::FindClass("TSevSeg");
/// for (const fw::TPropertyInfo* P : Info->Properties())
///     std::puts(P->Name.c_str());   // the base class's first
/// \endcode
class SEVSEG_CORE_EXPORT TClassInfo {
public:
    /// What RegisterClass() makes; AParent is the registered base class.
    TClassInfo(std::string AName, std::type_index AType, const TClassInfo* AParent,
               TComponentFactory ACreate, TInstanceTest AIsInstance);

    /// The name stored forms use: "TSevSeg".
    const std::string& Name() const { return FName; }
    /// The C++ class.
    std::type_index Type() const { return FType; }
    /// The registered base class; nullptr for TComponent.
    const TClassInfo* Parent() const { return FParent; }

    /// Whether Create can make one (a concrete class constructed from its owner).
    bool IsCreatable() const { return FCreate != nullptr; }
    /// A new instance owned by AOwner; only for a creatable class.
    TComponent* Create(TComponent* AOwner) const { return FCreate(AOwner); }
    /// Whether C is of this class or of one derived from it.
    bool IsInstance(const TComponent& C) const { return FIsInstance(C); }
    /// Whether this class is Ancestor or registered as derived from it.
    bool InheritsFrom(const TClassInfo& Ancestor) const;

    /// Published order: the base class's first.
    std::vector<const TPropertyInfo*> Properties() const;
    /// Published order: the base class's first.
    std::vector<const TEventInfo*> Events() const;

    /// \name Look-ups by name
    ///@{

    /// The property, event, field or method of that name: this class's own
    /// first, then its bases'; nullptr when there is none.
    const TPropertyInfo* FindProperty(std::string_view AName) const;
    const TEventInfo* FindEvent(std::string_view AName) const;
    const TFieldInfo* FindField(std::string_view AName) const;
    const TMethodInfo* FindMethod(std::string_view AName) const;
    ///@}

    /// The value a new object of this class starts with for the property
    /// AName, where the class declared one (its own or a base's declaration,
    /// the nearest first); nullptr otherwise.
    const TPropertyValue* StartValue(std::string_view AName) const;

    /// \name Publishing, for TClassBuilder
    ///@{

    /// Publishes one more property, event, field or method; a name this class
    /// has published already raises fw::Exception.
    void AddProperty(TPropertyInfo Info);
    void AddEvent(TEventInfo Info);
    void AddField(TFieldInfo Info);
    void AddMethod(TMethodInfo Info);
    ///@}
    /// Declares a start value (TClassBuilder::StartsAt); raises fw::Exception
    /// for a property the class lacks or a value of another kind.
    void AddStartValue(std::string_view AName, TPropertyValue AValue);
    /// Forgets everything published, for a class registered again.
    void Reset(const TClassInfo* AParent, TComponentFactory ACreate, TInstanceTest AIsInstance);

private:
    friend struct TClassInfoAccess;
    void CheckNewName(std::string_view What, std::string_view AName) const;

    std::string FName;
    std::type_index FType;
    const TClassInfo* FParent;
    TComponentFactory FCreate;
    TInstanceTest FIsInstance;
    std::vector<TPropertyInfo> FProperties;
    std::vector<TEventInfo> FEvents;
    std::vector<TFieldInfo> FFields;
    std::vector<TMethodInfo> FMethods;
    std::vector<std::pair<std::string, TPropertyValue>> FStartValues;
};

/// Class lookups; nullptr when nothing of that name or type is registered.
/// TComponent and TControl are always there (neither is created by a form).
SEVSEG_CORE_EXPORT const TClassInfo* FindClass(std::string_view Name);
/// The registered class of that C++ type, or nullptr.
SEVSEG_CORE_EXPORT const TClassInfo* FindClass(std::type_index Type);
/// The registered class of C's own (most derived) type.
SEVSEG_CORE_EXPORT const TClassInfo* ClassOf(const TComponent& C);

namespace Detail {
/// Registers or, for a name already registered with the same type, resets a
/// class. The base class must be registered already. Raises fw::Exception
/// when the name or the type is taken by another class.
SEVSEG_CORE_EXPORT TClassInfo& RegisterClassInfo(std::string_view Name, std::type_index Type,
                                                 std::type_index Base, TComponentFactory Create,
                                                 TInstanceTest IsInstance);

template <class T> using ValueOf = std::remove_cvref_t<T>;

template <class V> std::int64_t ToInt64(V Value) {
    if constexpr (std::is_enum_v<V>)
        return static_cast<std::int64_t>(static_cast<std::underlying_type_t<V>>(Value));
    else
        return static_cast<std::int64_t>(Value);
}

/// A value as the registry holds it: bool, float and text as they are, every
/// integer, enumeration, set and colour as a 64-bit integer.
template <class V> TPropertyValue ToPropertyValue(V Value) {
    if constexpr (std::is_same_v<V, bool>)
        return TPropertyValue(std::in_place_type<bool>, Value);
    else if constexpr (std::is_same_v<V, float>)
        return TPropertyValue(std::in_place_type<float>, Value);
    else if constexpr (std::is_convertible_v<V, std::string_view>)
        return TPropertyValue(std::in_place_type<std::string>, std::string(Value));
    else
        return TPropertyValue(std::in_place_type<std::int64_t>, ToInt64<V>(Value));
}
} // namespace Detail

/// Publishes the properties, events, fields and methods of a class T, one
/// chained call each, in published order. RegisterClass() returns one.
///
/// \code
/// fw::RegisterClass<TGauge, fw::TControl>("TGauge")
///     .Property("Level", &TGauge::Level, &TGauge::SetLevel, fw::StoredUnlessDefault(0))
///     .Color("Needle", &TGauge::Needle, &TGauge::SetNeedle)
///     .Include(fw::ControlProperties)
///     .Event("OnChange", &TGauge::OnChange);
/// \endcode
template <class T> class TClassBuilder {
    static_assert(std::is_base_of_v<TComponent, T>);

public:
    /// Publishes into AInfo.
    explicit TClassBuilder(TClassInfo& AInfo) : FInfo(AInfo) {}
    /// The class being registered.
    TClassInfo& Info() const { return FInfo; }

    /// A bool, integer, float or std::string property.
    template <class G, class S, class R = TStoredAlways>
    TClassBuilder& Property(std::string_view Name, G Get, S Set, R Rule = R{}) {
        using V = ValueType<G>;
        TPropertyInfo P = Make<V>(Name, Get, Set, Rule);
        if constexpr (std::is_same_v<V, bool>) {
            P.Kind = TPropertyKind::Boolean;
            P.Get = [Get](const TComponent& C) {
                return TPropertyValue(std::in_place_type<bool>, Read(Get, C));
            };
            P.Set = [Set](TComponent& C, const TPropertyValue& X) {
                Write<V>(Set, C, std::get<bool>(X));
            };
        } else if constexpr (std::is_integral_v<V>) {
            static_assert(sizeof(V) < 8 || std::is_signed_v<V>, "no unsigned 64-bit properties");
            P.Kind = TPropertyKind::Integer;
            P.Min = static_cast<std::int64_t>(std::numeric_limits<V>::min());
            P.Max = static_cast<std::int64_t>(std::numeric_limits<V>::max());
            P.Get = [Get](const TComponent& C) -> TPropertyValue {
                return static_cast<std::int64_t>(Read(Get, C));
            };
            P.Set = [Set](TComponent& C, const TPropertyValue& X) {
                Write<V>(Set, C, static_cast<V>(std::get<std::int64_t>(X)));
            };
        } else if constexpr (std::is_same_v<V, float>) {
            P.Kind = TPropertyKind::Float;
            P.Get = [Get](const TComponent& C) {
                return TPropertyValue(std::in_place_type<float>, Read(Get, C));
            };
            P.Set = [Set](TComponent& C, const TPropertyValue& X) {
                Write<V>(Set, C, std::get<float>(X));
            };
        } else if constexpr (std::is_same_v<V, std::string>) {
            P.Kind = TPropertyKind::String;
            P.Get = [Get](const TComponent& C) {
                return TPropertyValue(std::in_place_type<std::string>, Read(Get, C));
            };
            P.Set = [Set](TComponent& C, const TPropertyValue& X) {
                Write<V>(Set, C, std::get<std::string>(X));
            };
        } else {
            static_assert(std::is_same_v<V, bool>, "Property() takes bool, integer, float or "
                                                   "std::string; use Color(), Enum() or Set()");
        }
        FInfo.AddProperty(std::move(P));
        return *this;
    }

    /// A TAlphaColor (or other 32-bit unsigned) property written as a colour.
    template <class G, class S, class R = TStoredAlways>
    TClassBuilder& Color(std::string_view Name, G Get, S Set, R Rule = R{}) {
        using V = ValueType<G>;
        static_assert(std::is_same_v<V, std::uint32_t>, "a colour is a 32-bit unsigned value");
        TPropertyInfo P = Make<V>(Name, Get, Set, Rule);
        P.Kind = TPropertyKind::Color;
        P.Min = 0;
        P.Max = std::numeric_limits<std::uint32_t>::max();
        P.Get = [Get](const TComponent& C) -> TPropertyValue {
            return static_cast<std::int64_t>(Read(Get, C));
        };
        P.Set = [Set](TComponent& C, const TPropertyValue& X) {
            Write<V>(Set, C, static_cast<V>(std::get<std::int64_t>(X)));
        };
        FInfo.AddProperty(std::move(P));
        return *this;
    }

    /// A property of an enumeration type (or an integer), written by name.
    template <class G, class S, class R = TStoredAlways>
    TClassBuilder& Enum(std::string_view Name, G Get, S Set, TEnumInfo Names, R Rule = R{}) {
        return Named<G, S, R>(TPropertyKind::Enumeration, Name, Get, Set, std::move(Names), Rule);
    }

    /// A set held as a bit mask (an integer or a flags enumeration), written
    /// as the names of its elements in brackets.
    template <class G, class S, class R = TStoredAlways>
    TClassBuilder& Set(std::string_view Name, G Get, S Set, TEnumInfo Names, R Rule = R{}) {
        return Named<G, S, R>(TPropertyKind::Set, Name, Get, Set, std::move(Names), Rule);
    }

    /// An event slot of the class (or of a base): written as the name of the
    /// root's published method it is bound to.
    template <class C, class Sig>
    TClassBuilder& Event(std::string_view Name, TEvent<Sig> C::*Slot) {
        static_assert(std::is_base_of_v<C, T>);
        TEventInfo E;
        E.Name = Name;
        E.Signature = typeid(Sig);
        E.MethodName = [Slot](const TComponent& Obj) {
            return (static_cast<const T&>(Obj).*Slot).MethodName();
        };
        E.Bind = [Slot](TComponent& Obj, const std::any& Handler, const std::string& Method) {
            (static_cast<T&>(Obj).*Slot)
                .Bind(std::any_cast<typename TEvent<Sig>::Handler>(Handler), Method);
        };
        FInfo.AddEvent(std::move(E));
        return *this;
    }

    /// A form's published field: set to the created component of that name,
    /// which must be of the field's class.
    template <class C, class F> TClassBuilder& Field(std::string_view Name, F* C::*Member) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<TComponent, F>);
        FInfo.AddField(
            {std::string(Name), typeid(F), [Member](TComponent& Root, TComponent* Value) {
                 F* Typed = nullptr;
                 if (Value && !(Typed = dynamic_cast<F*>(Value))) return false;
                 static_cast<T&>(Root).*Member = Typed;
                 return true;
             }});
        return *this;
    }

    /// A form's published method, for events of exactly its signature.
    template <class C, class... A>
    TClassBuilder& Method(std::string_view Name, void (C::*Member)(A...)) {
        static_assert(std::is_base_of_v<C, T>);
        FInfo.AddMethod({std::string(Name), typeid(void(A...)), [Member](TComponent& Root) {
                             T* Self = &static_cast<T&>(Root);
                             return std::any(std::function<void(A...)>([Self, Member](A... Args) {
                                 (Self->*Member)(std::forward<A>(Args)...);
                             }));
                         }});
        return *this;
    }

    /// Declares what a new object of the class starts with for a property,
    /// its own or a base's, where that differs from the value the property's
    /// StoredUnlessDefault rule leaves out (TSevSeg's CellSpace starts at 2
    /// and is left out at 0). The writer then also writes the property when
    /// it holds the left-out value, so that reading the description back
    /// gives that value and not the start value. Raises fw::Exception for a
    /// property the class does not have or a value of another kind.
    template <class V> TClassBuilder& StartsAt(std::string_view Name, V Value) {
        FInfo.AddStartValue(Name, Detail::ToPropertyValue<V>(Value));
        return *this;
    }

    /// Adds a reusable group of registrations: Piece(*this).
    template <class P> TClassBuilder& Include(const P& Piece) {
        Piece(*this);
        return *this;
    }

private:
    template <class G> using ValueType = Detail::ValueOf<std::invoke_result_t<G&, const T&>>;

    template <class G> static decltype(auto) Read(const G& Get, const TComponent& C) {
        return std::invoke(Get, static_cast<const T&>(C));
    }
    template <class V, class S> static void Write(const S& Set, TComponent& C, V Value) {
        if constexpr (std::is_member_object_pointer_v<S>)
            std::invoke(Set, static_cast<T&>(C)) = std::move(Value);
        else
            std::invoke(Set, static_cast<T&>(C), std::move(Value));
    }

    template <class V, class G, class S, class R>
    static TPropertyInfo Make(std::string_view Name, const G& Get, const S&, const R& Rule) {
        TPropertyInfo P;
        P.Name = Name;
        if constexpr (std::is_same_v<R, TStoredAlways>) {
            P.IsStored = [](const TComponent&) { return true; };
        } else if constexpr (std::is_same_v<R, TStoredNever>) {
            P.IsStored = [](const TComponent&) { return false; };
        } else if constexpr (requires { Rule.Default; }) {
            P.IsStored = [Get, Default = static_cast<V>(Rule.Default)](const TComponent& C) {
                return !(static_cast<V>(Read(Get, C)) == Default);
            };
            P.StorageDefault = Detail::ToPropertyValue<V>(static_cast<V>(Rule.Default));
        } else {
            P.IsStored = [Predicate = Rule.Predicate](const TComponent& C) {
                return static_cast<bool>(std::invoke(Predicate, static_cast<const T&>(C)));
            };
        }
        return P;
    }

    template <class G, class S, class R>
    TClassBuilder& Named(TPropertyKind Kind, std::string_view Name, G Get, S Set, TEnumInfo Names,
                         const R& Rule) {
        using V = ValueType<G>;
        static_assert(std::is_enum_v<V> || std::is_integral_v<V>);
        TPropertyInfo P = Make<V>(Name, Get, Set, Rule);
        P.Kind = Kind;
        P.Elements = std::make_shared<const TEnumInfo>(std::move(Names));
        P.Get = [Get](const TComponent& C) -> TPropertyValue {
            return Detail::ToInt64<V>(Read(Get, C));
        };
        P.Set = [Set](TComponent& C, const TPropertyValue& X) {
            Write<V>(Set, C, static_cast<V>(std::get<std::int64_t>(X)));
        };
        FInfo.AddProperty(std::move(P));
        return *this;
    }

    TClassInfo& FInfo;
};

/// Registers class T, derived from the registered class Base, under Name.
/// Forms can create T when it has a constructor taking the owner.
template <class T, class Base> TClassBuilder<T> RegisterClass(std::string_view Name) {
    static_assert(std::is_base_of_v<TComponent, Base> && std::is_base_of_v<Base, T>);
    TComponentFactory Create = nullptr;
    if constexpr (!std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>)
        Create = [](TComponent* AOwner) -> TComponent* { return new T(AOwner); };
    TInstanceTest IsInstance = [](const TComponent& C) {
        return dynamic_cast<const T*>(&C) != nullptr;
    };
    return TClassBuilder<T>(
        Detail::RegisterClassInfo(Name, typeid(T), typeid(Base), Create, IsInstance));
}

} // namespace SevenSegment::fw
