/*
 * Reads accessible elements over COM into plain TAccessibleNode values, then renders those as
 * indented text. ReadAccessibleTree queries one element, gets the level below from
 * AccessibleChildrenOf and recurses until the depth runs out. The nodes hold copies and no
 * interface pointers, so FormatAccessibleTree can run after the objects are released. Strings the
 * objects hand out go through TakeString, which copies and frees them.
 */
#include "tools/AccessibleTree.h"

#include "classlib/Utf8.h"

namespace {

VARIANT ChildVariant(long Id) {
  VARIANT V;
  VariantInit(&V);
  V.vt = VT_I4;
  V.lVal = Id;
  return V;
}

// Joins the names of the set bits in table order: focused plus pressed gives "focused,pressed".
// Bits outside the table are dropped, so the text may be empty for a nonzero state.
std::string StateText(long State) {
  struct TName {
    long Bit;
    const char* Text;
  };
  static const TName Names[] = {
      {STATE_SYSTEM_UNAVAILABLE, "unavailable"}, {STATE_SYSTEM_FOCUSED, "focused"},
      {STATE_SYSTEM_CHECKED, "checked"},         {STATE_SYSTEM_HASPOPUP, "has-popup"},
      {STATE_SYSTEM_INVISIBLE, "invisible"},     {STATE_SYSTEM_HOTTRACKED, "hot"},
      {STATE_SYSTEM_PRESSED, "pressed"},
  };
  std::string Text;
  for (const TName& N : Names)
    if (State & N.Bit) Text += std::string(Text.empty() ? "" : ",") + N.Text;
  return Text;
}

}  // namespace

std::string TakeString(BSTR Text) {
  if (!Text) return {};
  // The stored BSTR length is used, so an embedded null does not cut the text short.
  std::string Result = WideToUtf8(std::wstring_view(Text, SysStringLen(Text)));
  SysFreeString(Text);
  return Result;
}

std::string RoleName(long Role) {
  char Text[128] = {};
  return GetRoleTextA(static_cast<DWORD>(Role), Text, sizeof Text) > 0 ? std::string(Text) : std::to_string(Role);
}

// A failed call and an object without children both give an empty list.
std::vector<TAccessibleChild> AccessibleChildrenOf(IAccessible* Object) {
  std::vector<TAccessibleChild> Result;
  long Count = 0;
  if (!Object || FAILED(Object->get_accChildCount(&Count)) || Count <= 0) return Result;
  std::vector<VARIANT> Children(static_cast<size_t>(Count));
  long Got = 0;
  if (FAILED(AccessibleChildren(Object, 0, Count, Children.data(), &Got))) return Result;
  // Got may be smaller than Count; only that many entries were filled in.
  for (long I = 0; I < Got; ++I) {
    VARIANT& V = Children[static_cast<size_t>(I)];
    TAccessibleChild Child;
    if (V.vt == VT_DISPATCH && V.pdispVal) {
      // QueryInterface adds the caller's own reference, which outlives the VariantClear below.
      V.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&Child.Object));
    } else if (V.vt == VT_I4) {
      Child.Id = V.lVal;
    }
    VariantClear(&V);
    // An entry with neither an object nor a nonzero id is dropped: CHILDID_SELF would name the
    // parent again.
    if (Child.Object || Child.Id != CHILDID_SELF) Result.push_back(Child);
  }
  return Result;
}

// Object must not be null. A property that can't be read keeps its default, and the rest are still
// read.
TAccessibleNode ReadAccessibleTree(IAccessible* Object, long Child, int Depth) {
  TAccessibleNode Node;
  const VARIANT Id = ChildVariant(Child);
  BSTR Text = nullptr;
  Node.NameResult = Object->get_accName(Id, &Text);
  Node.Name = TakeString(Text);
  VARIANT Value;
  VariantInit(&Value);
  if (SUCCEEDED(Object->get_accRole(Id, &Value)) && Value.vt == VT_I4) Node.Role = Value.lVal;
  VariantClear(&Value);
  if (SUCCEEDED(Object->get_accState(Id, &Value)) && Value.vt == VT_I4) Node.State = Value.lVal;
  VariantClear(&Value);
  Text = nullptr;
  if (SUCCEEDED(Object->get_accKeyboardShortcut(Id, &Text))) Node.KeyboardShortcut = TakeString(Text);
  Text = nullptr;
  if (SUCCEEDED(Object->get_accDescription(Id, &Text))) Node.Description = TakeString(Text);
  Text = nullptr;
  if (SUCCEEDED(Object->get_accDefaultAction(Id, &Text))) Node.DefaultAction = TakeString(Text);
  long L = 0, T = 0, W = 0, H = 0;
  // Only S_OK counts, since S_FALSE also passes SUCCEEDED without meaning a location was given.
  if (Object->accLocation(&L, &T, &W, &H, Id) == S_OK) {
    Node.Located = true;
    Node.Location = Rect(L, T, L + W, T + H);
  }
  // Simple elements have no children of their own, and depth 0 reads the element alone.
  if (Child != CHILDID_SELF || Depth <= 0) return Node;
  for (TAccessibleChild& C : AccessibleChildrenOf(Object)) {
    if (C.Object) {
      Node.Children.push_back(ReadAccessibleTree(C.Object, CHILDID_SELF, Depth - 1));
      C.Object->Release();
    } else {
      // A simple child has no interface, so its parent answers for it by id.
      Node.Children.push_back(ReadAccessibleTree(Object, C.Id, 0));
    }
  }
  return Node;
}

std::string FormatAccessibleTree(const TAccessibleNode& Node, int Indent) {
  // Two spaces a level: Indent 2 starts the line with four.
  std::string Line(static_cast<size_t>(Indent) * 2, ' ');
  Line += RoleName(Node.Role) + " \"" + Node.Name + "\"";
  if (!Node.KeyboardShortcut.empty()) Line += " key=" + Node.KeyboardShortcut;
  if (!Node.Description.empty()) Line += " description=\"" + Node.Description + "\"";
  if (!Node.DefaultAction.empty()) Line += " action=" + Node.DefaultAction;
  if (const std::string States = StateText(Node.State); !States.empty()) Line += " [" + States + "]";
  if (Node.Located)
    Line += " at " + std::to_string(Node.Location.Left) + "," + std::to_string(Node.Location.Top) + " " +
            std::to_string(Node.Location.Width()) + "x" + std::to_string(Node.Location.Height());
  Line += "\n";
  for (const TAccessibleNode& Child : Node.Children) Line += FormatAccessibleTree(Child, Indent + 1);
  return Line;
}
