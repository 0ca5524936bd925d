// The common half of the suite's Active Accessibility objects: reference
// counting, the interfaces a client asks for, child-id checking and the
// wide strings, so that each object of the menus and frames only says what
// it is. An object refers to what it stands for by something it can look up
// again (a serial number, a window handle, a component watch), never by a
// bare pointer: a client may hold it for as long as it likes, and once the
// thing is gone every call answers the platform's "disconnected" error,
// CO_E_OBJNOTCONNECTED.
//
// Every call reaches the object on the thread whose window answered
// WM_GETOBJECT: the window's thread joins a single-threaded apartment before
// it hands an object out, so a client on another thread talks through a
// proxy and the object never runs beside the program's own code.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <string>

#include "classlib/Types.h"

class TAccessibleObject : public IAccessible {
 public:
  // What one element (the object itself, 0, or one of its simple children)
  // tells a client. Empty strings are answered as "none".
  struct TDescription {
    std::string Name;
    std::string Description;
    std::string KeyboardShortcut;
    std::string DefaultAction;
    std::string Value;
    long Role = ROLE_SYSTEM_CLIENT;
    long State = 0;
    bool Located = false;
    TRect Location{};  // on the screen
  };

  TAccessibleObject(const TAccessibleObject&) = delete;
  TAccessibleObject& operator=(const TAccessibleObject&) = delete;

  // The objects that exist now, for a check that nothing a client let go of
  // is kept.
  static long LiveObjects() { return Live.load(); }

  // Answers WM_GETOBJECT with Object, whose first reference this takes over.
  static LRESULT Answer(TAccessibleObject* Object, WPARAM WParam);

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Iid, void** Out) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // IDispatch: no type information; clients use the IAccessible methods.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override;
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** Info) override;
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override;
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override;
  // IAccessible
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override;
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* Count) override;
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Out) override;
  HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Out) override;
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Out) override;
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Out) override;
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Out) override;
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* Out) override;
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Out) override;
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, long* Topic) override;
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Out) override;
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Out) override;
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Out) override;
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Out) override;
  HRESULT STDMETHODCALLTYPE accSelect(long Flags, VARIANT Child) override;
  HRESULT STDMETHODCALLTYPE accLocation(long* Left, long* Top, long* Width, long* Height, VARIANT Child) override;
  HRESULT STDMETHODCALLTYPE accNavigate(long Direction, VARIANT Start, VARIANT* Out) override;
  HRESULT STDMETHODCALLTYPE accHitTest(long X, long Y, VARIANT* Out) override;
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override;
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override;
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override;

 protected:
  TAccessibleObject();
  virtual ~TAccessibleObject();

  // False once what the object stands for is gone.
  virtual bool Connected() = 0;
  virtual long ChildCount() = 0;
  // The child Id (1 to ChildCount) as an object of its own, with a
  // reference for the caller; null for a simple element that Describe and
  // DoDefaultAction answer for.
  virtual IDispatch* NewChildObject(long Id) { return nullptr; }
  // The parent with a reference for the caller; null when there is none.
  virtual IDispatch* NewParentObject() = 0;
  // Id is 0 (the object) or a simple child's id.
  virtual void Describe(long Id, TDescription& Out) = 0;
  virtual HRESULT DoDefaultAction(long Id) { return DISP_E_MEMBERNOTFOUND; }
  // The child that has the keyboard focus, 0 for the object itself, -1 for
  // none.
  virtual long FocusedChild() { return -1; }

  // The standard object the platform makes for a window part, as a parent.
  static IDispatch* NewWindowObject(HWND Window, LONG ObjectId);

 private:
  // Checks Child and gives its id; E_INVALIDARG for anything else.
  HRESULT ChildId(const VARIANT& Child, long& Id);
  // Reads one field of an element, asking a child object when the child is
  // one.
  template <class Read>
  HRESULT ReadString(const VARIANT& Child, BSTR* Out, Read Field,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*Forward)(VARIANT, BSTR*));
  template <class Read>
  HRESULT ReadNumber(const VARIANT& Child, VARIANT* Out, Read Field,
                     HRESULT (STDMETHODCALLTYPE IAccessible::*Forward)(VARIANT, VARIANT*));

  std::atomic<ULONG> FRefs{1};
  static std::atomic<long> Live;
};

// A wide string for a client, converted from the suite's UTF-8; null for an
// empty text.
BSTR AccessibleString(const std::string& Text);
