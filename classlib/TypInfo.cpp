/*
 * Searches the chain of class descriptions that each link to their parent, and keeps the registry
 * that finds a class by name. Classes are compared by address and names without regard to case.
 * The registry stores bare pointers, so a class description must outlive its registration.
 */
#include "classlib/TypInfo.h"

#include <map>

// A class inherits from itself.
bool TClassInfo::InheritsFrom(const TClassInfo& Other) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    if (C == &Other) return true;
  return false;
}

// The nearest class is searched first, so a republished property hides its ancestor's.
const TPropInfo* TClassInfo::FindProperty(std::string_view PropName) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    for (const TPropInfo& P : C->Properties)
      if (SameText(P.Name, std::string(PropName))) return &P;
  return nullptr;
}

const TMethodInfo* TClassInfo::FindMethod(std::string_view MethodName) const {
  for (const TClassInfo* C = this; C; C = C->FParent)
    for (const TMethodInfo& M : C->Methods)
      if (SameText(M.Name, std::string(MethodName))) return &M;
  return nullptr;
}

// The pointers lead into the Properties vectors and would dangle if one of these grew later.
std::vector<const TPropInfo*> TClassInfo::AllProperties() const {
  std::vector<const TClassInfo*> Chain;
  for (const TClassInfo* C = this; C; C = C->FParent) Chain.push_back(C);
  std::vector<const TPropInfo*> Result;
  // The chain was gathered from this class upwards, so it is walked backwards to start at the
  // root.
  for (auto It = Chain.rbegin(); It != Chain.rend(); ++It)
    for (const TPropInfo& P : (*It)->Properties) {
      // A descendant may publish a property again with another default:
      // the last declaration wins and keeps the first one's place.
      bool Replaced = false;
      for (auto& Existing : Result)
        if (SameText(Existing->Name, P.Name)) {
          Existing = &P;
          Replaced = true;
        }
      if (!Replaced) Result.push_back(&P);
    }
  return Result;
}

namespace {
struct CaseInsensitiveLess {
  // Must treat the same names as equal as SameText does. A name that is a prefix of another sorts
  // first.
  bool operator()(const std::string& A, const std::string& B) const {
    size_t N = std::min(A.size(), B.size());
    for (size_t I = 0; I < N; ++I) {
      // The cast matters because tolower is undefined for negative char values.
      int X = std::tolower(static_cast<unsigned char>(A[I]));
      int Y = std::tolower(static_cast<unsigned char>(B[I]));
      if (X != Y) return X < Y;
    }
    return A.size() < B.size();
  }
};

std::map<std::string, const TClassInfo*, CaseInsensitiveLess>& Registry() {
  // Created on first use, so static initializers in other files can register classes whatever
  // their order.
  static std::map<std::string, const TClassInfo*, CaseInsensitiveLess> Map;
  return Map;
}
}  // namespace

// A second class of the same name replaces the first.
void RegisterClass(const TClassInfo& Class) { Registry()[Class.Name()] = &Class; }

void RegisterClasses(std::initializer_list<const TClassInfo*> Classes) {
  for (const TClassInfo* C : Classes) RegisterClass(*C);
}

void UnRegisterClass(const TClassInfo& Class) {
  auto It = Registry().find(Class.Name());
  // The address check keeps a class from removing another that has since taken its name.
  if (It != Registry().end() && It->second == &Class) Registry().erase(It);
}

const TClassInfo* GetClass(const std::string& Name) {
  auto It = Registry().find(Name);
  return It == Registry().end() ? nullptr : It->second;
}

const TClassInfo& FindClass(const std::string& Name) {
  if (const TClassInfo* C = GetClass(Name)) return *C;
  throw EClassNotFound("Class " + Name + " not found");
}
