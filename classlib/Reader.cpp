#include "classlib/Reader.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "classlib/Parser.h"
#include "classlib/TypInfo.h"

EReadError::EReadError(int ALine, int AColumn, const std::string& Reason)
    : Exception("Line " + std::to_string(ALine) + ", column " + std::to_string(AColumn) + ": " + Reason),
      FLine(ALine),
      FColumn(AColumn),
      FReason(Reason) {}

EReadError::EReadError(const std::string& AFile, int ALine, int AColumn, const std::string& Reason)
    : Exception(AFile + ": line " + std::to_string(ALine) + ", column " + std::to_string(AColumn) + ": " + Reason),
      FFile(AFile),
      FLine(ALine),
      FColumn(AColumn),
      FReason(Reason) {}

namespace {

// Follows the components the reader created. A component may be freed behind
// the reader's back (a container frees the controls it holds); the free
// notification drops it here, so the clean-up neither frees it twice nor
// calls its Loaded.
class TReadTracker : public TComponent {
 public:
  TReadTracker() : TComponent(nullptr) {}
  ~TReadTracker() override { Release(); }

  void Track(TComponent* C) {
    FTracked.push_back(C);
    // A new component may have the address of one freed earlier.
    FFreed.erase(C);
    FreeNotification(C);
  }
  // Only for components that were tracked.
  bool IsLive(TComponent* C) const { return FFreed.count(C) == 0; }
  // Unlinks from everything still alive without telling them; the last
  // tracked first, which is where both sides' lists keep the link.
  void Release() {
    for (auto It = FTracked.rbegin(); It != FTracked.rend(); ++It)
      if (FFreed.insert(*It).second) RemoveFreeNotification(*It);
    FTracked.clear();
    FFreed.clear();
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) FFreed.insert(AComponent);
    TComponent::Notification(AComponent, Operation);
  }

 private:
  // Borrowed: owned by the root. FTracked keeps the order and may hold
  // freed ones; FFreed names those, which are few, so a read that frees
  // nothing keeps no set of everything it made.
  std::vector<TComponent*> FTracked;
  std::unordered_set<TComponent*> FFreed;
};

struct THeader {
  TToken Name;       // Symbol, or EndOfInput when the block has no name
  TToken ClassName;  // Symbol
};

// A component reference, resolved by name once the whole root is read.
struct TFixup {
  TComponent* Holder;  // the component whose (possibly nested) property it is
  TObject* Target;     // the object whose setter takes the reference
  const TPropInfo* Prop;
  std::string PropName;  // as written, dotted for nested properties
  std::vector<std::string> Path;
  std::string Text;
  int Line;
  int Column;
};

class TReader {
 public:
  explicit TReader(std::string_view Text) : FText(Text) {}

  void ReadInto(TComponent* Root) {
    FRoot = Root;
    Run([&] {
      THeader H = ReadHeader();
      CheckRootClass(H);
      ReadRoot(H);
    });
  }

  TComponent* CreateRoot(TComponent* Owner) {
    Run([&] {
      THeader H = ReadHeader();
      const TClassInfo& Class = ClassToCreate(H);
      FRoot = CreateInstance(Class, H, Owner);
      FRootCreated = true;
      ReadRoot(H);
    });
    return FRoot;
  }

 private:
  template <class F>
  void Run(F&& Body) {
    try {
      FParser.emplace(FText);
      Body();
    } catch (const EParserError& E) {
      CleanUp();
      throw EReadError(E.Line(), E.Column(), E.what());
    } catch (...) {
      CleanUp();
      throw;
    }
    FTracker.Release();
  }

  const TToken& Token() { return FParser->Token(); }
  void Next() { FParser->NextToken(); }

  [[noreturn]] static void Error(const TToken& At, const std::string& Reason) {
    throw EReadError(At.Line, At.Column, Reason);
  }
  [[noreturn]] void Expected(const std::string& What) {
    Error(Token(), "expected " + What + " but found " + Token().Describe());
  }
  static bool IsKeyword(const TToken& T) {
    return T.IsSymbol("object") || T.IsSymbol("end") || T.IsSymbol("inherited") || T.IsSymbol("inline");
  }

  // 'object' Name ':' Class, or 'object' Class for a component without a name.
  THeader ReadHeader() {
    THeader H;
    if (!Token().IsSymbol("object")) Expected("'object'");
    Next();
    if (Token().Kind != TTokenKind::Symbol || IsKeyword(Token())) Expected("a component name");
    TToken First = Token();
    Next();
    if (Token().IsChar(':')) {
      Next();
      if (Token().Kind != TTokenKind::Symbol || IsKeyword(Token())) Expected("a class name");
      H.Name = First;
      H.ClassName = Token();
      Next();
    } else {
      H.Name.Line = First.Line;
      H.Name.Column = First.Column;
      H.ClassName = First;
    }
    return H;
  }

  void CheckRootClass(const THeader& H) {
    for (const TClassInfo* C = &FRoot->ClassInfo(); C; C = C->Parent())
      if (SameText(C->Name(), H.ClassName.Text)) return;
    Error(H.ClassName,
          "expected class " + FRoot->ClassName() + " or one of its ancestors but found '" + H.ClassName.Text + "'");
  }

  const TClassInfo& ClassToCreate(const THeader& H) {
    const TClassInfo* Class = GetClass(H.ClassName.Text);
    if (!Class) Error(H.ClassName, "unknown class '" + H.ClassName.Text + "'");
    if (!Class->Factory()) Error(H.ClassName, "class " + Class->Name() + " cannot be created");
    return *Class;
  }

  TComponent* CreateInstance(const TClassInfo& Class, const THeader& H, TComponent* Owner) {
    TComponent* Instance = nullptr;
    try {
      Instance = Class.Factory()(Owner);
    } catch (const std::exception& E) {
      Error(H.ClassName, "cannot create " + Class.Name() + ": " + E.what());
    }
    // From here on the clean-up frees it whatever happens.
    FTracker.Track(Instance);
    FCreated.push_back(Instance);
    return Instance;
  }

  void ReadRoot(const THeader& H) {
    TComponentState State = FRoot->ComponentState();
    FRootWasLoading = State.Contains(csLoading);
    FRootWasReading = State.Contains(csReading);
    FRootStateSaved = true;
    FRoot->BeginLoading();
    FLoaded.push_back(FRoot);
    if (!FRootCreated) FTracker.Track(FRoot);
    SetComponentName(FRoot, H);
    ReadBody(FRoot, 0);
    if (Token().Kind != TTokenKind::EndOfInput) Expected("end of input");
    FixUpReferences();
    // Reading is over for everyone before anyone's Loaded runs, so a Loaded
    // that looks at a sibling sees it complete.
    std::vector<TComponent*> Loaded;
    for (TComponent* C : FLoaded)
      if (FTracker.IsLive(C)) Loaded.push_back(C);
    for (TComponent* C : Loaded) C->EndReading();
    FLoadingDone = true;
    for (TComponent* C : Loaded)
      if (FTracker.IsLive(C)) C->Loaded();
  }

  void SetComponentName(TComponent* Instance, const THeader& H) {
    if (H.Name.Kind != TTokenKind::Symbol) return;
    try {
      Instance->SetName(H.Name.Text);
    } catch (const std::exception& E) {
      TComponent* Owner = Instance->Owner();
      TComponent* Existing = Owner ? Owner->FindComponent(H.Name.Text) : nullptr;
      if (Existing && Existing != Instance) Error(H.Name, "duplicate component name '" + H.Name.Text + "'");
      Error(H.Name, "cannot name the component '" + H.Name.Text + "': " + E.what());
    }
  }

  // Properties first, then the nested objects, then 'end'.
  void ReadBody(TComponent* Instance, int Depth) {
    while (Token().Kind == TTokenKind::Symbol && !IsKeyword(Token())) ReadProperty(Instance);
    bool AnyChild = false;
    while (Token().IsSymbol("object")) {
      ReadChild(Instance, Depth + 1);
      AnyChild = true;
    }
    if (!Token().IsSymbol("end")) Expected(AnyChild ? "'object' or 'end'" : "a property name, 'object' or 'end'");
    Next();
  }

  void ReadChild(TComponent* Parent, int Depth) {
    if (Depth > MaxObjectNesting) Error(Token(), "objects nested too deeply");
    THeader H = ReadHeader();
    const TClassInfo& Class = ClassToCreate(H);
    TComponent* Child = CreateInstance(Class, H, FRoot);
    Child->BeginLoading();
    FLoaded.push_back(Child);
    SetComponentName(Child, H);
    // A control goes into the block it is written in; plain components
    // ignore this.
    try {
      Child->SetParentComponent(Parent);
    } catch (const std::exception& E) {
      Error(H.ClassName, "cannot place " + Class.Name() + " in " + Parent->ClassName() + ": " + E.what());
    }
    // A control that the block's component could not take stays without a
    // parent: the writer would leave it out, and a reference to it would
    // name nothing when the written text is read.
    if (Child->HasParent() && Child->GetParentComponent() != Parent)
      Error(H.ClassName, "expected a parent that can hold " + Described(Class.Name(), Child) + " but found " +
                             Described(Parent->ClassName(), Parent));
    ReadBody(Child, Depth);
  }

  static std::string Described(const std::string& ClassName, const TComponent* C) {
    return C->GetName().empty() ? ClassName : ClassName + " '" + C->GetName() + "'";
  }

  void ReadProperty(TComponent* Holder) {
    TObject* Target = Holder;
    std::string FullName;
    const TPropInfo* Prop = nullptr;
    TToken NameToken;
    for (;;) {
      NameToken = Token();
      FullName += FullName.empty() ? NameToken.Text : "." + NameToken.Text;
      Prop = Target->ClassInfo().FindProperty(NameToken.Text);
      if (!Prop) Error(NameToken, "unknown property '" + FullName + "' of " + Holder->ClassName());
      Next();
      if (!Token().IsChar('.')) break;
      if (Prop->Kind != TTypeKind::Class) Error(NameToken, "property '" + FullName + "' has no nested properties");
      TObject* Nested = Prop->GetObj ? Prop->GetObj(*Target) : nullptr;
      if (!Nested) Error(NameToken, "property '" + FullName + "' holds no object");
      Target = Nested;
      Next();
      if (Token().Kind != TTokenKind::Symbol) Expected("a property name");
    }
    if (!Token().IsChar('=')) Expected("'='");
    Next();
    ReadValue(Holder, *Target, *Prop, FullName, NameToken);
  }

  // Runs a setter; what it raises is reported at the value that caused it.
  template <class F>
  void Assign(const TToken& At, const std::string& PropName, F&& Setter) {
    try {
      Setter();
    } catch (const EReadError&) {
      throw;
    } catch (const std::exception& E) {
      Error(At, "cannot set '" + PropName + "': " + E.what());
    }
  }

  void ReadValue(TComponent* Holder, TObject& Target, const TPropInfo& Prop, const std::string& PropName,
                 const TToken& NameToken) {
    TToken V = Token();
    auto Mismatch = [&](const std::string& What) {
      Error(V, "expected " + What + " for '" + PropName + "' but found " + V.Describe());
    };
    auto NeedSetter = [&](bool Has) {
      if (!Has) Error(NameToken, "property '" + PropName + "' is read-only");
    };
    switch (Prop.Kind) {
      case TTypeKind::Integer: {
        NeedSetter(static_cast<bool>(Prop.SetOrd));
        int64_t Value = 0;
        if (V.Kind == TTokenKind::Integer) {
          Value = IntegerValue(V, Prop, PropName);
        } else if (V.Kind == TTokenKind::Symbol && Prop.Idents) {
          auto It = std::find_if(Prop.Idents->begin(), Prop.Idents->end(),
                                 [&](const TIdentMapEntry& E) { return SameText(E.Name, V.Text); });
          if (It == Prop.Idents->end()) Mismatch("an integer or a known identifier");
          Value = It->Value;
        } else if (V.Kind == TTokenKind::String && Prop.TextValues) {
          // A text that the parser took whole; what follows a '+' here would
          // not be part of it, so 'Ctrl+' + 'N' is not a value.
          if (!Prop.TextValues->Parse(V.Text, Value) || Value < Prop.MinValue || Value > Prop.MaxValue)
            Mismatch("an integer or " + std::string(Prop.TextValues->Expected));
        } else if (Prop.TextValues) {
          Mismatch("an integer or " + std::string(Prop.TextValues->Expected));
        } else {
          Mismatch("an integer");
        }
        Next();
        Assign(V, PropName, [&] { Prop.SetOrd(Target, Value); });
        break;
      }
      case TTypeKind::Boolean: {
        NeedSetter(static_cast<bool>(Prop.SetOrd));
        bool Value = V.IsSymbol("True");
        if (!Value && !V.IsSymbol("False")) Mismatch("True or False");
        Next();
        Assign(V, PropName, [&] { Prop.SetOrd(Target, Value ? 1 : 0); });
        break;
      }
      case TTypeKind::Enumeration: {
        NeedSetter(static_cast<bool>(Prop.SetOrd));
        int64_t Value = V.Kind == TTokenKind::Symbol ? EnumOrdinal(Prop, V.Text) : -1;
        if (Value < 0) Mismatch("a value of the enumeration");
        Next();
        Assign(V, PropName, [&] { Prop.SetOrd(Target, Value); });
        break;
      }
      case TTypeKind::Set: {
        NeedSetter(static_cast<bool>(Prop.SetOrd));
        if (!V.IsChar('[')) Mismatch("a set '[...]'");
        Next();
        uint64_t Bits = 0;
        if (!Token().IsChar(']')) {
          for (;;) {
            const TToken& E = Token();
            if (E.Kind != TTokenKind::Symbol) Expected("a set element");
            int64_t Ordinal = EnumOrdinal(Prop, E.Text);
            if (Ordinal < 0 || Ordinal >= 64)
              Error(E, "unknown element '" + E.Text + "' in the set '" + PropName + "'");
            Bits |= uint64_t{1} << Ordinal;
            Next();
            if (Token().IsChar(']')) break;
            if (!Token().IsChar(',')) Expected("',' or ']'");
            Next();
          }
        }
        Next();
        Assign(V, PropName, [&] { Prop.SetOrd(Target, static_cast<int64_t>(Bits)); });
        break;
      }
      case TTypeKind::String: {
        NeedSetter(static_cast<bool>(Prop.SetStr));
        if (V.Kind != TTokenKind::String) Mismatch("a string");
        std::string Value = V.Text;
        Next();
        // 'first part' + (line break) 'second part'
        while (Token().IsChar('+')) {
          Next();
          if (Token().Kind != TTokenKind::String) Expected("a string after '+'");
          Value += Token().Text;
          Next();
        }
        Assign(V, PropName, [&] { Prop.SetStr(Target, Value); });
        break;
      }
      case TTypeKind::Component: {
        NeedSetter(static_cast<bool>(Prop.SetObj));
        if (V.Kind != TTokenKind::Symbol || IsKeyword(V)) Mismatch("a component name");
        Next();
        if (V.IsSymbol("nil")) {
          Assign(V, PropName, [&] { Prop.SetObj(Target, nullptr); });
          break;
        }
        TFixup F{Holder, &Target, &Prop, PropName, {V.Text}, V.Text, V.Line, V.Column};
        while (Token().IsChar('.')) {
          Next();
          if (Token().Kind != TTokenKind::Symbol) Expected("a component name after '.'");
          F.Path.push_back(Token().Text);
          F.Text += "." + Token().Text;
          Next();
        }
        FFixups.push_back(std::move(F));
        break;
      }
      case TTypeKind::Method: {
        NeedSetter(static_cast<bool>(Prop.SetMethod));
        if (V.Kind != TTokenKind::Symbol || IsKeyword(V)) Mismatch("a method name");
        Next();
        if (V.IsSymbol("nil")) {
          Assign(V, PropName, [&] { Prop.SetMethod(Target, nullptr, nullptr); });
          break;
        }
        const TMethodInfo* M = FRoot->ClassInfo().FindMethod(V.Text);
        if (!M)
          Error(V, "unknown method '" + V.Text + "' for event '" + PropName + "': " + FRoot->ClassName() +
                       " publishes no such method");
        if (!Prop.MethodSignature || M->Signature != *Prop.MethodSignature)
          Error(V, "method '" + M->Name + "' does not fit the type of event '" + PropName + "'");
        Assign(V, PropName, [&] { Prop.SetMethod(Target, FRoot, M); });
        break;
      }
      case TTypeKind::Class:
        Error(V, "property '" + PropName + "' holds an object: give its properties as '" + PropName + ".Name = value'");
    }
  }

  static int64_t EnumOrdinal(const TPropInfo& Prop, const std::string& Name) {
    if (!Prop.EnumNames) return -1;
    const auto& Names = *Prop.EnumNames;
    for (size_t I = 0; I < Names.size(); ++I)
      if (SameText(Names[I], Name)) return static_cast<int64_t>(I);
    return -1;
  }

  static int64_t IntegerValue(const TToken& V, const TPropInfo& Prop, const std::string& PropName) {
    auto OutOfRange = [&] {
      Error(V, "integer " + V.Text + " out of range for '" + PropName + "' (" + std::to_string(Prop.MinValue) + ".." +
                   std::to_string(Prop.MaxValue) + ")");
    };
    if (V.Overflow) OutOfRange();
    int64_t Value;
    const uint64_t M = V.Magnitude;
    if (V.Negative) {
      if (M > uint64_t{1} << 63) OutOfRange();
      Value = M == uint64_t{1} << 63 ? INT64_MIN : -static_cast<int64_t>(M);
    } else if (V.Hex && Prop.MinValue < 0 && M > static_cast<uint64_t>(Prop.MaxValue) &&
               M <= static_cast<uint64_t>(Prop.MaxValue) * 2 + 1) {
      // Hexadecimal gives the bit pattern: $FF00000F in a signed 32-bit
      // colour is the system colour it spells, not a value out of range.
      Value = Prop.MaxValue == INT64_MAX ? static_cast<int64_t>(M) : static_cast<int64_t>(M) - 2 * (Prop.MaxValue + 1);
    } else {
      if (M > static_cast<uint64_t>(INT64_MAX)) OutOfRange();
      Value = static_cast<int64_t>(M);
    }
    if (Value < Prop.MinValue || Value > Prop.MaxValue) OutOfRange();
    return Value;
  }

  // Every name is resolved before any is assigned, so a description with a
  // dangling reference leaves no reference to a component that is about to
  // be freed.
  void FixUpReferences() {
    std::vector<std::pair<const TFixup*, TComponent*>> Resolved;
    for (const TFixup& F : FFixups) {
      if (!FTracker.IsLive(F.Holder)) continue;
      TComponent* Found = FindReferencedComponent(FRoot, F.Path);
      TToken At;
      At.Line = F.Line;
      At.Column = F.Column;
      if (!Found) Error(At, "unresolved component reference '" + F.Text + "' for '" + F.PropName + "'");
      if (F.Prop->ClassType && !Found->InheritsFrom(F.Prop->ClassType()))
        Error(At, "'" + F.Text + "' is a " + Found->ClassName() + " but '" + F.PropName + "' takes a " +
                      F.Prop->ClassType().Name());
      Resolved.emplace_back(&F, Found);
    }
    // Pairs, not structured bindings: a lambda that names a binding is
    // still refused by some C++20 compilers.
    for (const auto& Pair : Resolved) {
      const auto* F = Pair.first;
      TComponent* Found = Pair.second;
      if (!FTracker.IsLive(F->Holder)) continue;
      TToken At;
      At.Line = F->Line;
      At.Column = F->Column;
      Assign(At, F->PropName, [&] { F->Prop->SetObj(*F->Target, Found); });
    }
  }

  void CleanUp() noexcept {
    bool RootLive = FRoot && FTracker.IsLive(FRoot);
    // What the root owns leaves it in one go, so that the root and the
    // components it had before hear of each once and the others do not
    // hear of each other. A root the reader made takes them with it.
    if (RootLive && !FRootCreated) {
      std::vector<TComponent*> Owned;
      for (TComponent* C : FCreated)
        if (C != FRoot && FTracker.IsLive(C) && C->Owner() == FRoot) Owned.push_back(C);
      FRoot->RemoveComponents(Owned);
    }
    // Last created first, so a container goes after what it holds; whatever
    // an earlier free took with it is no longer tracked.
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) {
      TComponent* C = *It;
      if (C == FRoot || !FTracker.IsLive(C)) continue;
      if (FRootCreated && RootLive && C->Owner() == FRoot) continue;
      TObject::Free(C);
    }
    if (FRootCreated) {
      if (FTracker.IsLive(FRoot)) TObject::Free(FRoot);
      FRoot = nullptr;
    } else if (FRoot && FRootStateSaved && !FLoadingDone && FTracker.IsLive(FRoot)) {
      if (!FRootWasLoading)
        FRoot->CancelLoading();
      else if (!FRootWasReading)
        FRoot->EndReading();
    }
    FTracker.Release();
  }

  std::string_view FText;
  std::optional<TParser> FParser;
  TComponent* FRoot = nullptr;
  bool FRootCreated = false;
  bool FRootStateSaved = false;
  bool FRootWasLoading = false;
  bool FRootWasReading = false;
  bool FLoadingDone = false;
  std::vector<TComponent*> FLoaded;   // reading order, the root first
  std::vector<TComponent*> FCreated;  // what the reader made, in creation order
  std::vector<TFixup> FFixups;
  TReadTracker FTracker;
};

}  // namespace

TComponent* FindReferencedComponent(TComponent* Root, const std::vector<std::string>& Path) {
  if (!Root || Path.empty()) return nullptr;
  TComponent* Found = Root->FindComponent(Path[0]);
  if (!Found && SameText(Root->GetName(), Path[0])) Found = Root;
  // Another form or data module: the root's owner (the application) owns
  // them all, and the writer names their components through them.
  if (!Found && Root->Owner()) Found = Root->Owner()->FindComponent(Path[0]);
  for (size_t I = 1; Found && I < Path.size(); ++I) Found = Found->FindComponent(Path[I]);
  return Found;
}

void ReadComponentText(TComponent* Root, std::string_view Text) {
  if (!Root) throw EReadError(1, 1, "no component to read into");
  TReader(Text).ReadInto(Root);
}

TComponent* CreateComponentFromText(std::string_view Text, TComponent* Owner) {
  return TReader(Text).CreateRoot(Owner);
}
