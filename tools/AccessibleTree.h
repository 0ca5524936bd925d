// An assistive client's view of a window: the tree of accessible objects
// read through the platform's Active Accessibility interfaces, as a screen
// reader walks it, and printed one element a line. The tool a11ytree prints
// it for a window of any program; the suite's tests read the same tree from
// another thread to see what a screen reader sees.
#pragma once
#include <windows.h>
#include <oleacc.h>

#include <string>
#include <vector>

#include "classlib/Types.h"

struct TAccessibleNode {
  HRESULT NameResult = S_OK;  // what asking the name answered
  std::string Name;
  long Role = 0;
  long State = 0;
  std::string KeyboardShortcut;
  std::string Description;
  std::string DefaultAction;
  bool Located = false;
  TRect Location{};
  std::vector<TAccessibleNode> Children;
};

// Reads Object's element Child (CHILDID_SELF for the object itself) and,
// down to Depth levels, the elements below it.
TAccessibleNode ReadAccessibleTree(IAccessible* Object, long Child, int Depth);
// The child objects of Object, each with a reference for the caller, and
// the ids of its simple children (Objects[i] null for those).
struct TAccessibleChild {
  IAccessible* Object = nullptr;  // owned by the caller: Release it
  long Id = CHILDID_SELF;
};
std::vector<TAccessibleChild> AccessibleChildrenOf(IAccessible* Object);
// One line per element, indented by depth: role, "name", and what else it
// tells.
std::string FormatAccessibleTree(const TAccessibleNode& Node, int Indent = 0);
// The platform's text for a role ("menu item").
std::string RoleName(long Role);
// A client string in UTF-8; BSTR freed.
std::string TakeString(BSTR Text);
