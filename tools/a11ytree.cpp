// Prints what a screen reader sees of a window: the tree of its accessible
// objects. Usage: a11ytree "Window title" [client|window|titlebar|menubar] [depth]
// The window is found by its title among the top-level windows; the part
// asked for is its client area unless another is named. A menu bar is a
// window of its own inside the form: "menubar" finds the first child window
// whose client is one.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/AccessibleTree.h"

namespace {

IAccessible* ObjectOf(HWND Window, LONG Part) {
  IAccessible* Object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(Part), __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&Object))))
    return nullptr;
  return Object;
}

BOOL CALLBACK FindMenuBar(HWND Child, LPARAM Param) {
  IAccessible* Object = ObjectOf(Child, OBJID_CLIENT);
  if (!Object) return TRUE;
  VARIANT Self, Role;
  VariantInit(&Self);
  VariantInit(&Role);
  Self.vt = VT_I4;
  Self.lVal = CHILDID_SELF;
  const bool IsBar =
      SUCCEEDED(Object->get_accRole(Self, &Role)) && Role.vt == VT_I4 && Role.lVal == ROLE_SYSTEM_MENUBAR;
  Object->Release();
  if (!IsBar) return TRUE;
  *reinterpret_cast<HWND*>(Param) = Child;
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: a11ytree \"window title\" [client|window|titlebar] [depth]\n");
    return 2;
  }
  HWND Window = FindWindowA(nullptr, argv[1]);
  if (!Window) {
    std::fprintf(stderr, "a11ytree: no window titled \"%s\"\n", argv[1]);
    return 1;
  }
  LONG Part = OBJID_CLIENT;
  if (argc > 2 && std::strcmp(argv[2], "window") == 0) Part = OBJID_WINDOW;
  if (argc > 2 && std::strcmp(argv[2], "titlebar") == 0) Part = OBJID_TITLEBAR;
  const int Depth = argc > 3 ? std::atoi(argv[3]) : 4;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (argc > 2 && std::strcmp(argv[2], "menubar") == 0) {
    HWND Bar = nullptr;
    EnumChildWindows(Window, &FindMenuBar, reinterpret_cast<LPARAM>(&Bar));
    Window = Bar;
  }
  IAccessible* Object = Window ? ObjectOf(Window, Part) : nullptr;
  int Status = 1;
  if (Object) {
    std::fputs(FormatAccessibleTree(ReadAccessibleTree(Object, CHILDID_SELF, Depth)).c_str(), stdout);
    Object->Release();
    Status = 0;
  } else {
    std::fprintf(stderr, "a11ytree: the window gave no accessible object\n");
  }
  CoUninitialize();
  return Status;
}
