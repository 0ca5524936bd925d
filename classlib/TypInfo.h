// Run-time class information: the class name and ancestor, a factory for
// classes that form descriptions may create, the published properties with
// their type, accessors, default and stored rule, and the published methods
// that streamed events bind to by name. Plus the registry of streamable
// classes (RegisterClasses / FindClass).
#pragma once
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "classlib/Classes.h"

enum class TTypeKind : uint8_t { Integer, Boolean, String, Enumeration, Set, Class, Component, Method };

// Names of an enumeration's values in ordinal order. Specialise through
// QV_ENUM_NAMES next to the enumeration.
template <class E>
struct TEnumNames;

#define QV_ENUM_NAMES(Enum, ...)                               \
  template <>                                                  \
  struct TEnumNames<Enum> {                                    \
    static const std::vector<std::string>& Names() {           \
      static const std::vector<std::string> List{__VA_ARGS__}; \
      return List;                                             \
    }                                                          \
  }

// Identifiers that stand for values of an integer property (clBtnFace,
// DEFAULT_CHARSET).
struct TIdentMapEntry {
  int64_t Value;
  const char* Name;
};
using TIdentMap = std::vector<TIdentMapEntry>;

// Texts that stand for values of an integer property whose values are many
// (a shortcut written as 'Ctrl+N'). Parse answers false for a text that names
// no value; Expected says what a valid text looks like, for the error.
struct TTextValues {
  const char* Expected;
  bool (*Parse)(const std::string& Text, int64_t& Value);
};

// A published method: its name, the signature of the events it fits, and how
// to bind it to an instance.
struct TMethodInfo {
  std::string Name;
  std::type_index Signature;
  std::function<std::any(TObject* Instance)> Bind;  // a std::function of the signature
};

struct TPropInfo {
  std::string Name;
  TTypeKind Kind = TTypeKind::Integer;
  const std::vector<std::string>* EnumNames = nullptr;  // Enumeration, and the elements of a Set
  const TIdentMap* Idents = nullptr;                    // Integer
  const TTextValues* TextValues = nullptr;              // Integer, read as a quoted text; written as the number
  // Integer: the values the property's type can hold; a form description
  // that gives anything outside is rejected instead of being truncated.
  int64_t MinValue = INT64_MIN;
  int64_t MaxValue = INT64_MAX;
  // Class and Component: the class the value must have; a function, since a
  // class may publish a reference to its own kind.
  const TClassInfo& (*ClassType)() = nullptr;
  std::optional<std::type_index> MethodSignature;  // Method

  std::function<int64_t(const TObject&)> GetOrd;  // Integer, Boolean, Enumeration, Set
  std::function<void(TObject&, int64_t)> SetOrd;
  std::function<std::string(const TObject&)> GetStr;
  std::function<void(TObject&, const std::string&)> SetStr;
  std::function<TObject*(const TObject&)> GetObj;  // Class and Component
  std::function<void(TObject&, TObject*)> SetObj;  // Component
  std::function<std::pair<TObject*, const TMethodInfo*>(const TObject&)> GetMethod;
  std::function<void(TObject&, TObject*, const TMethodInfo*)> SetMethod;

  std::optional<int64_t> Default;              // ordinal kinds: not written when equal
  std::function<bool(const TObject&)> Stored;  // empty: always stored

  bool IsStored(const TObject& Instance) const { return !Stored || Stored(Instance); }
};

using TComponentFactory = TComponent* (*)(TComponent* Owner);

class TClassInfo {
 public:
  TClassInfo(std::string Name, const TClassInfo* Parent) : FName(std::move(Name)), FParent(Parent) {}
  const std::string& Name() const { return FName; }
  const TClassInfo* Parent() const { return FParent; }
  TComponentFactory Factory() const { return FFactory; }
  bool InheritsFrom(const TClassInfo& Other) const;

  // Searches this class, then its ancestors; names match without regard to case.
  const TPropInfo* FindProperty(std::string_view PropName) const;
  const TMethodInfo* FindMethod(std::string_view MethodName) const;
  // Every published property, the ancestors' first, in declaration order.
  std::vector<const TPropInfo*> AllProperties() const;

  std::vector<TPropInfo> Properties;
  std::vector<TMethodInfo> Methods;
  TComponentFactory FFactory = nullptr;

 private:
  std::string FName;
  const TClassInfo* FParent;
};

void RegisterClass(const TClassInfo& Class);
void RegisterClasses(std::initializer_list<const TClassInfo*> Classes);
void UnRegisterClass(const TClassInfo& Class);
const TClassInfo* GetClass(const std::string& Name);   // null when not registered
const TClassInfo& FindClass(const std::string& Name);  // raises EClassNotFound

// ---------------------------------------------------------------------------
// Building class information.

namespace typinfo_detail {
template <class T>
struct IsSet : std::false_type {};
template <class E>
struct IsSet<TSet<E>> : std::true_type {
  using Element = E;
};
template <class T>
struct IsEvent : std::false_type {};
template <class... A>
struct IsEvent<TEvent<A...>> : std::true_type {
  using Signature = void(A...);
  using Handler = std::function<void(A...)>;
};

template <class M>
struct MemberFunction;
template <class C, class... A>
struct MemberFunction<void (C::*)(A...)> {
  using Class = C;
  using Signature = void(A...);
  template <auto M>
  static std::any Bind(TObject* Instance) {
    C* Self = dynamic_cast<C*>(Instance);
    return std::function<void(A...)>([Self](A... Args) { (Self->*M)(std::forward<A>(Args)...); });
  }
};
}  // namespace typinfo_detail

template <class C>
class TClassBuilder {
 public:
  TClassBuilder(const char* Name, const TClassInfo& Parent) : FInfo(Name, &Parent) {
    if constexpr (std::is_base_of_v<TComponent, C> && std::is_constructible_v<C, TComponent*> && !std::is_abstract_v<C>)
      FInfo.FFactory = [](TComponent* Owner) -> TComponent* { return New<C>(Owner); };
  }

  // A published property read through Get and written through Set. Set may
  // be null: a nested object property is written through its own
  // properties, and any other is read-only (a description that sets it is
  // refused). The property's kind follows from Get's result type.
  template <class B, class R, class S>
  requires std::is_base_of_v<B, C> TClassBuilder& Property(const char* Name, R (B::*Get)() const, S Set) {
    using T = std::remove_cvref_t<R>;
    constexpr bool HasSetter = !std::is_null_pointer_v<S>;
    TPropInfo P;
    P.Name = Name;
    if constexpr (std::is_same_v<T, bool>) {
      P.Kind = TTypeKind::Boolean;
      P.GetOrd = [Get](const TObject& O) -> int64_t { return (Self(O).*Get)() ? 1 : 0; };
      if constexpr (HasSetter) P.SetOrd = [Set](TObject& O, int64_t V) { (Self(O).*Set)(V != 0); };
    } else if constexpr (std::is_integral_v<T>) {
      P.Kind = TTypeKind::Integer;
      P.MinValue = static_cast<int64_t>(std::numeric_limits<T>::min());
      if constexpr (static_cast<uint64_t>(std::numeric_limits<T>::max()) <= static_cast<uint64_t>(INT64_MAX))
        P.MaxValue = static_cast<int64_t>(std::numeric_limits<T>::max());
      P.GetOrd = [Get](const TObject& O) -> int64_t { return static_cast<int64_t>((Self(O).*Get)()); };
      if constexpr (HasSetter) P.SetOrd = [Set](TObject& O, int64_t V) { (Self(O).*Set)(static_cast<T>(V)); };
    } else if constexpr (std::is_enum_v<T>) {
      P.Kind = TTypeKind::Enumeration;
      P.EnumNames = &TEnumNames<T>::Names();
      P.GetOrd = [Get](const TObject& O) -> int64_t { return static_cast<int64_t>((Self(O).*Get)()); };
      if constexpr (HasSetter) P.SetOrd = [Set](TObject& O, int64_t V) { (Self(O).*Set)(static_cast<T>(V)); };
    } else if constexpr (typinfo_detail::IsSet<T>::value) {
      using E = typename typinfo_detail::IsSet<T>::Element;
      P.Kind = TTypeKind::Set;
      P.EnumNames = &TEnumNames<E>::Names();
      P.GetOrd = [Get](const TObject& O) -> int64_t { return static_cast<int64_t>((Self(O).*Get)().ToBits()); };
      if constexpr (HasSetter)
        P.SetOrd = [Set](TObject& O, int64_t V) { (Self(O).*Set)(T::FromBits(static_cast<uint64_t>(V))); };
    } else if constexpr (std::is_same_v<T, std::string>) {
      P.Kind = TTypeKind::String;
      P.GetStr = [Get](const TObject& O) { return std::string((Self(O).*Get)()); };
      if constexpr (HasSetter) P.SetStr = [Set](TObject& O, const std::string& V) { (Self(O).*Set)(V); };
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TComponent, std::remove_pointer_t<T>>) {
      using Target = std::remove_pointer_t<T>;
      P.Kind = TTypeKind::Component;
      P.ClassType = &Target::StaticClassInfo;
      P.GetObj = [Get](const TObject& O) -> TObject* { return (Self(O).*Get)(); };
      if constexpr (HasSetter) P.SetObj = [Set](TObject& O, TObject* V) { (Self(O).*Set)(As<Target>(V)); };
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<TPersistent, std::remove_pointer_t<T>>) {
      P.Kind = TTypeKind::Class;
      P.ClassType = &std::remove_pointer_t<T>::StaticClassInfo;
      P.GetObj = [Get](const TObject& O) -> TObject* { return (Self(O).*Get)(); };
    } else if constexpr (typinfo_detail::IsEvent<T>::value) {
      using Sig = typename typinfo_detail::IsEvent<T>::Signature;
      using Handler = typename typinfo_detail::IsEvent<T>::Handler;
      P.Kind = TTypeKind::Method;
      P.MethodSignature = std::type_index(typeid(Sig));
      P.GetMethod = [Get](const TObject& O) {
        const T& E = (Self(O).*Get)();
        return std::pair<TObject*, const TMethodInfo*>(E.Data(), E.Method());
      };
      if constexpr (HasSetter)
        P.SetMethod = [Set](TObject& O, TObject* Data, const TMethodInfo* M) {
          if (!M) {
            (Self(O).*Set)(T());
            return;
          }
          (Self(O).*Set)(T(std::any_cast<Handler>(M->Bind(Data)), Data, M));
        };
    } else {
      static_assert(sizeof(T) == 0, "unsupported published property type");
    }
    FInfo.Properties.push_back(std::move(P));
    return *this;
  }

  TClassBuilder& Default(int64_t Value) {
    FInfo.Properties.back().Default = Value;
    return *this;
  }
  template <class E, class = std::enable_if_t<std::is_enum_v<E>>>
  TClassBuilder& Default(E Value) {
    return Default(static_cast<int64_t>(Value));
  }
  template <class E>
  TClassBuilder& Default(TSet<E> Value) {
    return Default(static_cast<int64_t>(Value.ToBits()));
  }
  template <class B>
  requires std::is_base_of_v<B, C> TClassBuilder& Stored(bool (B::*Rule)() const) {
    FInfo.Properties.back().Stored = [Rule](const TObject& O) { return (Self(O).*Rule)(); };
    return *this;
  }
  TClassBuilder& Stored(bool Value) {
    FInfo.Properties.back().Stored = [Value](const TObject&) { return Value; };
    return *this;
  }
  TClassBuilder& Idents(const TIdentMap& Map) {
    FInfo.Properties.back().Idents = &Map;
    return *this;
  }
  TClassBuilder& TextValues(const TTextValues& Values) {
    FInfo.Properties.back().TextValues = &Values;
    return *this;
  }
  // A published method that streamed events may name.
  template <auto M>
  TClassBuilder& Method(const char* Name) {
    using MF = typinfo_detail::MemberFunction<decltype(M)>;
    FInfo.Methods.push_back(TMethodInfo{Name, std::type_index(typeid(typename MF::Signature)), &MF::template Bind<M>});
    return *this;
  }

  operator TClassInfo() { return std::move(FInfo); }
  TClassInfo Build() { return std::move(FInfo); }

 private:
  static C& Self(TObject& O) { return static_cast<C&>(O); }
  static const C& Self(const TObject& O) { return static_cast<const C&>(O); }
  TClassInfo FInfo;
};
