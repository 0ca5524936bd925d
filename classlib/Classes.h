// The component model of the class library: the root object with its run-time
// class information and message dispatch, persistent objects that can be
// assigned and streamed, components with an owner that frees them, names,
// free notification and the loading protocol, and a checked pointer list.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "classlib/Sets.h"
#include "classlib/SysUtils.h"

class TClassInfo;
struct TMethodInfo;
class TObject;
class TComponent;

// A window message as the class library passes it around: the layout of the
// platform's message parameters, without depending on the platform headers.
struct TMessage {
  uint32_t Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

// Declares the run-time class information of a class; place it in the public
// section. The matching definition is made with TClassBuilder (TypInfo.h).
#define QV_CLASS(Class, Base)                   \
  using inherited = Base;                       \
  static const ::TClassInfo& StaticClassInfo(); \
  const ::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  static const TClassInfo& StaticClassInfo();
  virtual const TClassInfo& ClassInfo() const { return StaticClassInfo(); }
  std::string ClassName() const;
  bool InheritsFrom(const TClassInfo& Class) const;

  // Runs after the constructor of the most derived class, where virtual calls
  // reach the whole object (a form reads its description here).
  virtual void AfterConstruction() {}
  // Runs before the destructors, while the whole object is still there.
  virtual void BeforeDestruction() {}

  // Message dispatch by number: a class that handles messages overrides
  // Dispatch with one switch over the numbers it knows and passes the rest to
  // its base class; what no class handles reaches DefaultHandler. The whole
  // number counts here: a window control passes what it does not know on to
  // the system's procedure unchanged, and reading only the low 16 bits would
  // let a stray 0x10082 unbind a live window as if it were WM_NCDESTROY. Hook
  // components narrow the number to its low 16 bits before they dispatch.
  virtual void Dispatch(TMessage& Message) { DefaultHandler(Message); }
  virtual void DefaultHandler(TMessage& Message) {}

  // Frees an object the way the class library does: BeforeDestruction, then
  // the destructors. Null is allowed.
  static void Free(TObject* Object);
};

// Creates an object and completes its construction; when AfterConstruction
// raises, the object is freed and the exception passes on.
template <class T, class... Args>
T* New(Args&&... A) {
  T* Object = new T(std::forward<Args>(A)...);
  try {
    Object->AfterConstruction();
  } catch (...) {
    TObject::Free(Object);
    throw;
  }
  return Object;
}

struct TObjectDeleter {
  void operator()(TObject* Object) const { TObject::Free(Object); }
};
// An object owned by a single holder and freed through TObject::Free.
template <class T>
using TOwned = std::unique_ptr<T, TObjectDeleter>;

// Checked conversion ("as"): raises EInvalidCast when Object is not a T.
template <class T>
T* As(TObject* Object) {
  if (!Object) return nullptr;
  if (auto* Result = dynamic_cast<T*>(Object)) return Result;
  throw EInvalidCast(SInvalidCast);
}

// An event: a handler with the given arguments, either any callable set in
// code or a published method of a form bound by name while reading a form
// description (only those are written back).
//
// Copies of an event share its handler, so code that hands one event on (an
// action's OnExecute becoming a menu item's OnClick) can later tell whether
// two events still run the same code (SameHandler).
template <class... Args>
class TEvent {
 public:
  using Handler = std::function<void(Args...)>;
  TEvent() = default;
  TEvent(std::nullptr_t) {}
  template <class F,
            class = std::enable_if_t<std::is_invocable_v<F&, Args...> && !std::is_same_v<std::decay_t<F>, TEvent>>>
  TEvent(F&& Fn) : FHandler(Share(Handler(std::forward<F>(Fn)))) {}
  TEvent(Handler Fn, TObject* Data, const TMethodInfo* Method)
      : FHandler(Share(std::move(Fn))), FData(Data), FMethod(Method) {}

  explicit operator bool() const { return static_cast<bool>(FHandler); }
  // The handler may free the object that holds this event, and this event
  // with it (a menu item's OnClick freeing the item): the call holds the
  // handler itself until it returns, so the handler's captures outlive it.
  void operator()(Args... A) const {
    if (std::shared_ptr<const Handler> Running = FHandler) (*Running)(std::forward<Args>(A)...);
  }
  TObject* Data() const { return FData; }
  const TMethodInfo* Method() const { return FMethod; }

  // Whether both events run the same code: the same published method,
  // whatever object each is bound to, or copies of one handler set in code.
  // Two empty events run the same (no) code.
  bool SameHandler(const TEvent& Other) const {
    if (FMethod || Other.FMethod) return FMethod == Other.FMethod;
    return FHandler == Other.FHandler;
  }

 private:
  static std::shared_ptr<const Handler> Share(Handler Fn) {
    if (!Fn) return nullptr;
    return std::make_shared<const Handler>(std::move(Fn));
  }
  std::shared_ptr<const Handler> FHandler;  // null when no handler is set
  TObject* FData = nullptr;
  const TMethodInfo* FMethod = nullptr;
};

using TNotifyEvent = TEvent<TObject*>;

class TPersistent : public TObject {
 public:
  QV_CLASS(TPersistent, TObject)
  // Copies Source into this object; raises EConvertError when neither side
  // knows how ("Cannot assign a TX to a TY").
  virtual void Assign(TPersistent* Source);

 protected:
  virtual void AssignTo(TPersistent* Dest);
};

// A list of borrowed pointers whose index errors raise EListError.
template <class T>
class TList {
 public:
  virtual ~TList() = default;
  int Count() const { return static_cast<int>(FItems.size()); }
  T* Items(int Index) const {
    CheckIndex(Index);
    return FItems[static_cast<size_t>(Index)];
  }
  T* operator[](int Index) const { return Items(Index); }
  int Add(T* Item) {
    FItems.push_back(Item);
    return Count() - 1;
  }
  void Insert(int Index, T* Item) {
    if (Index < 0 || Index > Count()) throw EListError(ListIndexError(Index));
    FItems.insert(FItems.begin() + Index, Item);
  }
  int IndexOf(const T* Item) const {
    for (size_t I = 0; I < FItems.size(); ++I)
      if (FItems[I] == Item) return static_cast<int>(I);
    return -1;
  }
  // The same as IndexOf for a list that holds each item once, searched from
  // the end: where items mostly leave last first, that is where they are.
  int LastIndexOf(const T* Item) const {
    for (size_t I = FItems.size(); I-- > 0;)
      if (FItems[I] == Item) return static_cast<int>(I);
    return -1;
  }
  void Delete(int Index) {
    CheckIndex(Index);
    FItems.erase(FItems.begin() + Index);
  }
  int Remove(const T* Item) {
    int Index = IndexOf(Item);
    if (Index >= 0) Delete(Index);
    return Index;
  }
  T* Last() const { return Items(Count() - 1); }
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  void CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw EListError(ListIndexError(Index));
  }
  std::vector<T*> FItems;
};

enum class TComponentStateFlag : uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning, csUpdating };
using TComponentState = TSet<TComponentStateFlag>;
using enum TComponentStateFlag;

enum class TOperation : uint8_t { opInsert, opRemove };
using enum TOperation;

using TGetChildProc = std::function<void(TComponent* Child)>;

class TComponent : public TPersistent {
 public:
  QV_CLASS(TComponent, TPersistent)
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  void BeforeDestruction() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;
  // Matches names without regard to case; takes about the same time however
  // many components this one owns.
  TComponent* FindComponent(const std::string& AName) const;
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  void DestroyComponents();
  // Unlinks the listed components that this one owns all at once, for a
  // caller that frees them next (a read that failed): each is marked as
  // being destroyed and loses its owner first, then this component hears of
  // each, last listed first, and passes that on to the components it keeps.
  // Removing them one by one would tell every one of them about every other.
  void RemoveComponents(const std::vector<TComponent*>& Which);

  const std::string& GetName() const { return FName; }
  virtual void SetName(const std::string& NewName);
  intptr_t GetTag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }

  TComponentState ComponentState() const { return FComponentState; }
  // Marks this component and everything it owns as being used by a designer.
  void SetDesigning(bool Value, bool SetChildren = true);
  // Sets csDestroying here and in every owned component.
  void Destroying();
  void BeginLoading() { FComponentState.Include(csLoading).Include(csReading); }
  void EndReading() { FComponentState.Exclude(csReading); }
  // Drops csLoading and csReading without running Loaded: a read that failed
  // leaves the component as it found it.
  void CancelLoading() { FComponentState.Exclude(csLoading).Exclude(csReading); }

  // Asks AComponent to tell this component (Notification with opRemove) when
  // it is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // Tells a component built in code that its settings are in, as reading a
  // description does once it has set them: runs Loaded, so a menu bar passes
  // its settings down its items and measures them, and a skinned form
  // recalculates its frame.
  void Complete() { Loaded(); }

  // Streaming protocol.
  virtual void Loaded();
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent* Value) {}

 protected:
  // Tells this component that AComponent is going away (opRemove) or has
  // come (opInsert). An owner hears of each component it loses and passes
  // the news on to the components it owns that hear of their siblings'
  // removal (SetHearsSiblingRemovals), and they to theirs.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  virtual void ValidateRename(TComponent* AComponent, const std::string& CurName, const std::string& NewName);
  // Whether the owner passes on to this component the removal of each
  // other component it owns. On at first. A component that registers a
  // free notification for every component it refers to needs none of it
  // and may turn it off: then its owner's losses cost nothing here, which
  // for a form with thousands of menu items makes freeing them linear
  // instead of telling each of them of each one that goes.
  void SetHearsSiblingRemovals(bool Value);

 private:
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  bool LinkedForFreeNotification(const TComponent* AComponent) const;
  void RemoveNotification(TComponent* AComponent);
  void SendFreeNotifications();
  void IndexName(TComponent* AComponent);
  void UnindexName(TComponent* AComponent);

  // The index holds the components themselves and is searched by name:
  // both sides of a comparison may be either.
  static std::string_view NameOf(std::string_view Name) { return Name; }
  static std::string_view NameOf(const TComponent* C) { return C->FName; }
  struct TNameHash {
    using is_transparent = void;
    size_t operator()(std::string_view Name) const;
    size_t operator()(const TComponent* C) const { return (*this)(NameOf(C)); }
  };
  struct TNameEqual {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& X, const B& Y) const {
      return SameName(NameOf(X), NameOf(Y));
    }
    static bool SameName(std::string_view X, std::string_view Y);
  };

  TComponent* FOwner = nullptr;          // owns this component
  std::vector<TComponent*> FComponents;  // owned: freed in the destructor
  // Those of FComponents that hear of their siblings' removal, in the
  // order they came.
  std::vector<TComponent*> FRemovalListeners;
  bool FHearsSiblingRemovals = true;
  // The named components of FComponents, found by name. Renaming checks
  // keep names unique; should a descendant's check let a second one
  // through, the index no longer answers and look-ups go through the list
  // in order.
  std::unordered_set<TComponent*, TNameHash, TNameEqual> FNameIndex;
  bool FNamesAmbiguous = false;
  std::vector<TComponent*> FFreeNotifies;  // borrowed: both sides unlink on free
  std::string FName;
  intptr_t FTag = 0;
  TComponentState FComponentState;
};
