/*
 * Answers an accessibility client's calls by turning them into questions to a descendant's virtual
 * methods. A typical query rejects a null output pointer, clears the output, checks Connected,
 * validates the child id, and then either forwards to a child that has an object of its own or
 * fills a TDescription through Describe. Ids count from 1, with 0 for the object itself. Objects
 * start with one reference, which Answer gives up after the client's answer has been made, so from
 * then on the client's references decide their lifetime.
 */
#include "classlib/AccessibleObject.h"

#include "classlib/Utf8.h"

std::atomic<long> TAccessibleObject::Live{0};

namespace {

// A forwarded call must change its id: child 3 of this object is element 0 to itself, so passing 3
// on would name a grandchild.
VARIANT SelfId() {
  VARIANT V;
  VariantInit(&V);
  V.vt = VT_I4;
  V.lVal = CHILDID_SELF;
  return V;
}

// The child's own object, for a call that it answers itself.
IAccessible* AsAccessible(IDispatch* Child) {
  // Takes over the caller's reference to Child and gives back one to the result. Null comes out
  // when there is no child object or it does not offer IAccessible, and callers then treat the
  // child as a simple element.
  IAccessible* Object = nullptr;
  if (Child) {
    Child->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&Object));
    // Comes after QueryInterface, which has taken a reference of its own by then. Released
    // earlier, a new child object could be destroyed before it was asked.
    Child->Release();
  }
  return Object;
}

// Objects are handed out from the window's thread, which must be in a
// single-threaded apartment for the calls to come back to it; a thread that
// already chose another apartment keeps it.
void JoinApartment() {
  thread_local bool Joined = false;
  if (Joined) return;
  // Set before the attempt and kept per thread, so a thread tries just once, whatever the outcome.
  Joined = true;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
}

}  // namespace

BSTR AccessibleString(const std::string& Text) {
  if (Text.empty()) return nullptr;
  const std::wstring Wide = Utf8ToWide(Text);
  // The length is passed along, so a zero character inside the text does not cut it short. The
  // receiver frees the string with SysFreeString.
  return SysAllocStringLen(Wide.data(), static_cast<UINT>(Wide.size()));
}

TAccessibleObject::TAccessibleObject() { ++Live; }
TAccessibleObject::~TAccessibleObject() { --Live; }

LRESULT TAccessibleObject::Answer(TAccessibleObject* Object, WPARAM WParam) {
  // Zero is the reply of a window that has no object to offer for WM_GETOBJECT.
  if (!Object) return 0;
  JoinApartment();
  // The answer holds references of its own while the client takes it. The
  // interface is named by the compiler's own identifier: the import
  // library's IID_IAccessible links to a thunk, not to the identifier.
  const LRESULT Result = LresultFromObject(__uuidof(IAccessible), WParam, static_cast<IAccessible*>(Object));
  // Gives up the reference the object was created with. If the call above failed and kept none,
  // this deletes the object, so Object must not be used afterwards.
  Object->Release();
  // Failure arrives as a negative error code, which must not go back to the client as if it were
  // an answer.
  return Result < 0 ? 0 : Result;
}

IDispatch* TAccessibleObject::NewWindowObject(HWND Window, LONG ObjectId) {
  IDispatch* Object = nullptr;
  // Object stays null for a missing or destroyed window, which get_accParent then reports as no
  // parent.
  if (Window && IsWindow(Window))
    CreateStdAccessibleObject(Window, ObjectId, IID_IDispatch, reinterpret_cast<void**>(&Object));
  return Object;
}

HRESULT TAccessibleObject::QueryInterface(REFIID Iid, void** Out) {
  if (!Out) return E_POINTER;
  // The three interfaces form one inheritance chain, so a single pointer serves them all, and
  // asking for IUnknown gives the same identity each time.
  if (Iid == IID_IUnknown || Iid == IID_IDispatch || Iid == __uuidof(IAccessible)) {
    *Out = static_cast<IAccessible*>(this);
    AddRef();
    return S_OK;
  }
  *Out = nullptr;
  return E_NOINTERFACE;
}

ULONG TAccessibleObject::AddRef() { return ++FRefs; }

ULONG TAccessibleObject::Release() {
  // The count is kept in a local because FRefs is gone after the delete. The atomic decrement lets
  // only one caller see zero.
  const ULONG Left = --FRefs;
  if (Left == 0) delete this;
  return Left;
}

HRESULT TAccessibleObject::GetTypeInfoCount(UINT* Count) {
  // Zero says that there is no type information, in agreement with GetTypeInfo.
  if (!Count) return E_POINTER;
  *Count = 0;
  return S_OK;
}

HRESULT TAccessibleObject::GetTypeInfo(UINT, LCID, ITypeInfo** Info) {
  if (Info) *Info = nullptr;
  return E_NOTIMPL;
}

HRESULT TAccessibleObject::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT TAccessibleObject::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) {
  return E_NOTIMPL;
}

// Asks for the count on each call, so an id that was valid earlier can be refused once children
// have gone. With 3 children, ids 0 to 3 pass while -1 and 4 fail. An empty VARIANT fails too, as
// only VT_I4 is taken.
HRESULT TAccessibleObject::ChildId(const VARIANT& Child, long& Id) {
  if (Child.vt != VT_I4) return E_INVALIDARG;
  Id = Child.lVal;
  if (Id < 0 || Id > ChildCount()) return E_INVALIDARG;
  return S_OK;
}

// Field picks the text out of a description, and Forward is the same query on the interface. When
// child 2 has an object of its own, get_accName for 2 becomes get_accName for CHILDID_SELF on that
// object; otherwise Describe(2) supplies the text.
template <class Read>
HRESULT TAccessibleObject::ReadString(const VARIANT& Child, BSTR* Out, Read Field,
                                      HRESULT (STDMETHODCALLTYPE IAccessible::*Forward)(VARIANT, BSTR*)) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  long Id = 0;
  if (HRESULT Checked = ChildId(Child, Id); FAILED(Checked)) return Checked;
  if (Id > 0)
    if (IAccessible* Object = AsAccessible(NewChildObject(Id))) {
      // The child's result goes back unchanged, including S_FALSE for a text it does not have.
      const HRESULT Result = (Object->*Forward)(SelfId(), Out);
      Object->Release();
      return Result;
    }
  TDescription D;
  Describe(Id, D);
  *Out = AccessibleString(Field(D));
  return *Out ? S_OK : S_FALSE;
}

HRESULT TAccessibleObject::get_accParent(IDispatch** Parent) {
  if (!Parent) return E_POINTER;
  *Parent = nullptr;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  *Parent = NewParentObject();
  return *Parent ? S_OK : S_FALSE;
}

HRESULT TAccessibleObject::get_accChildCount(long* Count) {
  if (!Count) return E_POINTER;
  *Count = 0;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  *Count = ChildCount();
  return S_OK;
}

HRESULT TAccessibleObject::get_accChild(VARIANT Child, IDispatch** Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  long Id = 0;
  if (HRESULT Checked = ChildId(Child, Id); FAILED(Checked)) return Checked;
  // ChildId accepts 0, but the object is not its own child, so that id is refused here.
  if (Id == 0) return E_INVALIDARG;
  *Out = NewChildObject(Id);
  // A simple element: the client asks this object about it by its id.
  return *Out ? S_OK : S_FALSE;
}

// In each of these getters the field and the forwarded method must name the same property, or
// children with their own objects would answer differently from simple ones.
HRESULT TAccessibleObject::get_accName(VARIANT Child, BSTR* Out) {
  return ReadString(
      Child, Out, [](const TDescription& D) { return D.Name; }, &IAccessible::get_accName);
}

HRESULT TAccessibleObject::get_accValue(VARIANT Child, BSTR* Out) {
  return ReadString(
      Child, Out, [](const TDescription& D) { return D.Value; }, &IAccessible::get_accValue);
}

HRESULT TAccessibleObject::get_accDescription(VARIANT Child, BSTR* Out) {
  return ReadString(
      Child, Out, [](const TDescription& D) { return D.Description; }, &IAccessible::get_accDescription);
}

HRESULT TAccessibleObject::get_accKeyboardShortcut(VARIANT Child, BSTR* Out) {
  return ReadString(
      Child, Out, [](const TDescription& D) { return D.KeyboardShortcut; }, &IAccessible::get_accKeyboardShortcut);
}

HRESULT TAccessibleObject::get_accDefaultAction(VARIANT Child, BSTR* Out) {
  return ReadString(
      Child, Out, [](const TDescription& D) { return D.DefaultAction; }, &IAccessible::get_accDefaultAction);
}

// Child is not checked, so even an id out of range gets S_FALSE while the object is connected.
HRESULT TAccessibleObject::get_accHelp(VARIANT Child, BSTR* Out) {
  if (!Out) return E_POINTER;
  *Out = nullptr;
  return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT TAccessibleObject::get_accHelpTopic(BSTR* File, VARIANT, long* Topic) {
  if (File) *File = nullptr;
  if (Topic) *Topic = 0;
  return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

template <class Read>
HRESULT TAccessibleObject::ReadNumber(const VARIANT& Child, VARIANT* Out, Read Field,
                                      HRESULT (STDMETHODCALLTYPE IAccessible::*Forward)(VARIANT, VARIANT*)) {
  if (!Out) return E_POINTER;
  // Out may hold garbage on entry, so it is initialised and not cleared: VariantClear could try to
  // free whatever the garbage seemed to hold.
  VariantInit(Out);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  long Id = 0;
  if (HRESULT Checked = ChildId(Child, Id); FAILED(Checked)) return Checked;
  if (Id > 0)
    if (IAccessible* Object = AsAccessible(NewChildObject(Id))) {
      const HRESULT Result = (Object->*Forward)(SelfId(), Out);
      Object->Release();
      return Result;
    }
  TDescription D;
  Describe(Id, D);
  // Unlike a text, a number has no "none": a state of 0 is a full answer and returns S_OK.
  Out->vt = VT_I4;
  Out->lVal = Field(D);
  return S_OK;
}

HRESULT TAccessibleObject::get_accRole(VARIANT Child, VARIANT* Out) {
  return ReadNumber(
      Child, Out, [](const TDescription& D) { return D.Role; }, &IAccessible::get_accRole);
}

HRESULT TAccessibleObject::get_accState(VARIANT Child, VARIANT* Out) {
  return ReadNumber(
      Child, Out, [](const TDescription& D) { return D.State; }, &IAccessible::get_accState);
}

HRESULT TAccessibleObject::get_accFocus(VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  const long Id = FocusedChild();
  // Out stays VT_EMPTY, which tells the client that nothing here has the focus.
  if (Id < 0) return S_FALSE;
  if (Id > 0)
    if (IDispatch* Object = NewChildObject(Id)) {
      Out->vt = VT_DISPATCH;
      // The reference from NewChildObject passes to the client, so it is not released here.
      Out->pdispVal = Object;
      return S_OK;
    }
  // Reached for 0, the object itself, and for a simple child, which is named by its id.
  Out->vt = VT_I4;
  Out->lVal = Id;
  return S_OK;
}

HRESULT TAccessibleObject::get_accSelection(VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  return Connected() ? S_FALSE : CO_E_OBJNOTCONNECTED;
}

HRESULT TAccessibleObject::accSelect(long, VARIANT) {
  return Connected() ? DISP_E_MEMBERNOTFOUND : CO_E_OBJNOTCONNECTED;
}

HRESULT TAccessibleObject::accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) {
  if (!Left || !Top || !Width || !Height) return E_POINTER;
  *Left = *Top = *Width = *Height = 0;
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  long Id = 0;
  if (HRESULT Checked = ChildId(Child, Id); FAILED(Checked)) return Checked;
  if (Id > 0)
    if (IAccessible* Object = AsAccessible(NewChildObject(Id))) {
      const HRESULT Result = Object->accLocation(Left, Top, Width, Height, SelfId());
      Object->Release();
      return Result;
    }
  TDescription D;
  Describe(Id, D);
  // The four outputs stay 0. accHitTest relies on S_FALSE to pass over elements without a place on
  // the screen.
  if (!D.Located) return S_FALSE;
  *Left = D.Location.Left;
  *Top = D.Location.Top;
  *Width = D.Location.Width();
  *Height = D.Location.Height();
  return S_OK;
}

HRESULT TAccessibleObject::accNavigate(long Direction, VARIANT Start, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  long Id = 0;
  if (HRESULT Checked = ChildId(Start, Id); FAILED(Checked)) return Checked;
  const long Count = ChildCount();
  long To = 0;
  // To is the target id, with 0 for nowhere; that is unambiguous because no direction leads to the
  // object itself. Among 3 children, next from 2 gives 3 and next from 3 gives 0. Siblings form a
  // single line, so down and right act as next. From the object itself, only the first and last
  // child can be reached.
  switch (Direction) {
    case NAVDIR_FIRSTCHILD: To = Id == 0 && Count > 0 ? 1 : 0; break;
    // Needs no test for an empty object, as a count of 0 already means nowhere.
    case NAVDIR_LASTCHILD: To = Id == 0 ? Count : 0; break;
    case NAVDIR_NEXT:
    case NAVDIR_DOWN:
    case NAVDIR_RIGHT: To = Id > 0 && Id < Count ? Id + 1 : 0; break;
    case NAVDIR_PREVIOUS:
    case NAVDIR_UP:
    case NAVDIR_LEFT: To = Id > 1 ? Id - 1 : 0; break;
    default: return E_INVALIDARG;
  }
  if (To == 0) return S_FALSE;
  if (IDispatch* Object = NewChildObject(To)) {
    Out->vt = VT_DISPATCH;
    Out->pdispVal = Object;
    return S_OK;
  }
  Out->vt = VT_I4;
  Out->lVal = To;
  return S_OK;
}

HRESULT TAccessibleObject::accHitTest(long X, long Y, VARIANT* Out) {
  if (!Out) return E_POINTER;
  VariantInit(Out);
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  const TPoint P = Point(static_cast<int32_t>(X), static_cast<int32_t>(Y));
  // The lowest id wins where children overlap. Place and state are read through this object's own
  // methods, so children with their own objects are asked as well.
  for (long Id = 1, Count = ChildCount(); Id <= Count; ++Id) {
    VARIANT Child = SelfId();
    Child.lVal = Id;
    VARIANT State;
    long L = 0, T = 0, W = 0, H = 0;
    // The rectangle is rebuilt from origin and size: L = 10 and W = 100 give a right edge of 110.
    if (accLocation(&L, &T, &W, &H, Child) != S_OK || !Rect(L, T, L + W, T + H).Contains(P)) continue;
    // A hidden child is passed over so that a visible one under the same point, or the object
    // itself, can be found.
    if (get_accState(Child, &State) == S_OK && (State.lVal & STATE_SYSTEM_INVISIBLE)) continue;
    if (IDispatch* Object = NewChildObject(Id)) {
      Out->vt = VT_DISPATCH;
      Out->pdispVal = Object;
    } else {
      Out->vt = VT_I4;
      Out->lVal = Id;
    }
    return S_OK;
  }
  // No child was hit, so the object's own area decides between itself and S_FALSE.
  TDescription D;
  Describe(0, D);
  if (!D.Located || !D.Location.Contains(P)) return S_FALSE;
  Out->vt = VT_I4;
  Out->lVal = CHILDID_SELF;
  return S_OK;
}

HRESULT TAccessibleObject::accDoDefaultAction(VARIANT Child) {
  if (!Connected()) return CO_E_OBJNOTCONNECTED;
  long Id = 0;
  if (HRESULT Checked = ChildId(Child, Id); FAILED(Checked)) return Checked;
  if (Id > 0)
    if (IAccessible* Object = AsAccessible(NewChildObject(Id))) {
      const HRESULT Result = Object->accDoDefaultAction(SelfId());
      Object->Release();
      return Result;
    }
  // Handles the object and its simple children; a descendant that does not override it answers
  // DISP_E_MEMBERNOTFOUND.
  return DoDefaultAction(Id);
}

HRESULT TAccessibleObject::put_accName(VARIANT, BSTR) { return Connected() ? E_NOTIMPL : CO_E_OBJNOTCONNECTED; }
HRESULT TAccessibleObject::put_accValue(VARIANT, BSTR) { return Connected() ? E_NOTIMPL : CO_E_OBJNOTCONNECTED; }
