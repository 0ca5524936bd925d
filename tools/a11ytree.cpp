// Prints what a screen reader sees of a window: the tree of its accessible
// objects. Usage: a11ytree "Window title" [client|window|titlebar] [depth]
// The window is found by its title among the top-level windows; the part
// asked for is its client area unless another is named.
#include <windows.h>
#include <oleacc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tools/AccessibleTree.h"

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
  IAccessible* Object = nullptr;
  int Status = 1;
  if (SUCCEEDED(AccessibleObjectFromWindow(Window, static_cast<DWORD>(Part), __uuidof(IAccessible),
                                           reinterpret_cast<void**>(&Object))) &&
      Object) {
    std::fputs(FormatAccessibleTree(ReadAccessibleTree(Object, CHILDID_SELF, Depth)).c_str(), stdout);
    Object->Release();
    Status = 0;
  } else {
    std::fprintf(stderr, "a11ytree: the window gave no accessible object\n");
  }
  CoUninitialize();
  return Status;
}
