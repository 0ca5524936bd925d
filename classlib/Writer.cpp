#include "classlib/Writer.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

#include "classlib/Parser.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"

namespace {

class TWriter {
 public:
  explicit TWriter(TComponent* Root) : FRoot(Root) {}

  std::string Write() {
    WriteComponent(FRoot, 0);
    CheckReferences();
    return std::move(FOut);
  }

 private:
  void Indent(int Level) { FOut.append(static_cast<size_t>(Level) * 2, ' '); }

  void WriteComponent(TComponent* Instance, int Level) {
    // A container that lists a component twice, or itself, would otherwise
    // write a description that cannot be read back, or never end.
    if (!FWritten.insert(Instance).second)
      throw EWriteError(Instance->ClassName() + " '" + Instance->GetName() + "' is listed twice as a child");
    // Deeper than the reader takes would not read back; refused here, it
    // also bounds this recursion however deep a tree made in code is.
    if (Level > MaxObjectNesting)
      throw EWriteError(Described(Instance) + " is nested " + std::to_string(Level) +
                        " levels below the root, deeper than a description may nest (" +
                        std::to_string(MaxObjectNesting) + " levels)");

    Indent(Level);
    FOut += "object ";
    if (!Instance->GetName().empty()) FOut += Instance->GetName() + ": ";
    FOut += Instance->ClassName() + "\n";
    FNested.assign(1, Instance);
    WriteProperties(*Instance, "", Level + 1);
    std::vector<TComponent*> Children;
    Instance->GetChildren(
        [&](TComponent* Child) {
          if (Child) Children.push_back(Child);
        },
        FRoot);
    for (TComponent* Child : Children) WriteComponent(Child, Level + 1);
    Indent(Level);
    FOut += "end\n";
  }

  // Returns whether anything was written, which decides whether a nested
  // object appears at all.
  bool WriteProperties(const TObject& Instance, const std::string& Prefix, int Level) {
    bool Any = false;
    for (const TPropInfo* Prop : Instance.ClassInfo().AllProperties()) {
      if (!Prop->IsStored(Instance)) continue;
      std::string Name = Prefix + Prop->Name;
      if (Prop->Kind == TTypeKind::Class) {
        TObject* Nested = Prop->GetObj ? Prop->GetObj(Instance) : nullptr;
        // An object that reaches itself again through its properties would
        // expand forever; such a chain has no finite description.
        if (!Nested || std::find(FNested.begin(), FNested.end(), Nested) != FNested.end()) continue;
        FNested.push_back(Nested);
        Any |= WriteProperties(*Nested, Name + ".", Level);
        FNested.pop_back();
        continue;
      }
      std::string Value;
      if (!ValueText(Instance, *Prop, Name, Value)) continue;
      Indent(Level);
      FOut += Name + " = " + Value + "\n";
      Any = true;
    }
    return Any;
  }

  bool ValueText(const TObject& Instance, const TPropInfo& Prop, const std::string& Name, std::string& Out) {
    switch (Prop.Kind) {
      case TTypeKind::Integer:
      case TTypeKind::Boolean:
      case TTypeKind::Enumeration:
      case TTypeKind::Set: {
        int64_t Value = Prop.GetOrd(Instance);
        if (Prop.Default && *Prop.Default == Value) return false;
        Out = OrdinalText(Prop, Name, Value);
        return true;
      }
      case TTypeKind::String:
        Out = Prop.GetStr(Instance);
        if (Out.empty()) return false;
        Out = QuoteFormString(Out);
        return true;
      case TTypeKind::Component: {
        auto* Target = dynamic_cast<TComponent*>(Prop.GetObj(Instance));
        if (!Target || Target->GetName().empty()) return false;
        Out = ReferenceText(Target);
        FReferences.push_back({FNested.front(), Name, Target, Out});
        return true;
      }
      case TTypeKind::Method: {
        // The reader binds a method name to the root it reads into: a
        // handler of another object would come back bound to the wrong one.
        auto [Data, M] = Prop.GetMethod(Instance);
        if (!M || Data != FRoot) return false;
        Out = M->Name;
        return true;
      }
      case TTypeKind::Class: return false;
    }
    return false;
  }

  static std::string OrdinalText(const TPropInfo& Prop, const std::string& Name, int64_t Value) {
    switch (Prop.Kind) {
      case TTypeKind::Integer:
        if (Prop.Idents)
          for (const TIdentMapEntry& E : *Prop.Idents)
            if (E.Value == Value) return E.Name;
        return std::to_string(Value);
      case TTypeKind::Boolean: return Value ? "True" : "False";
      case TTypeKind::Enumeration:
        if (!Prop.EnumNames || Value < 0 || Value >= static_cast<int64_t>(Prop.EnumNames->size()))
          throw EWriteError("'" + Name + "' holds " + std::to_string(Value) + ", which names no value");
        return (*Prop.EnumNames)[static_cast<size_t>(Value)];
      default: {
        std::string Text = "[";
        uint64_t Bits = static_cast<uint64_t>(Value);
        size_t Count = Prop.EnumNames ? Prop.EnumNames->size() : 0;
        for (size_t I = 0; I < 64 && Bits; ++I) {
          if (!(Bits & (uint64_t{1} << I))) continue;
          if (I >= Count)
            throw EWriteError("'" + Name + "' holds element " + std::to_string(I) + ", which names no value");
          Bits &= ~(uint64_t{1} << I);
          if (Text.size() > 1) Text += ", ";
          Text += (*Prop.EnumNames)[I];
        }
        return Text + "]";
      }
    }
  }

  // The root and what it owns are named plainly; a component owned
  // elsewhere is named through its owner.
  std::string ReferenceText(TComponent* Target) const {
    if (Target == FRoot || Target->Owner() == FRoot || !Target->Owner() || Target->Owner()->GetName().empty())
      return Target->GetName();
    return Target->Owner()->GetName() + "." + Target->GetName();
  }

  // Once everything is written, every reference must come back as the
  // component it names: one the root owns must have been written, and its
  // name must not lead the reader to another component or to none.
  void CheckReferences() const {
    for (const TReference& R : FReferences) {
      auto Where = [&] {
        return "'" + R.PropName + "' of " + Described(R.Holder) + " refers to " + Described(R.Target);
      };
      if (R.Target->Owner() == FRoot && !FWritten.count(R.Target))
        throw EWriteError(Where() + ", which is not written: no block of the description holds it");
      std::vector<std::string> Path;
      for (size_t Start = 0;;) {
        size_t Dot = R.Text.find('.', Start);
        Path.push_back(R.Text.substr(Start, Dot - Start));
        if (Dot == std::string::npos) break;
        Start = Dot + 1;
      }
      TComponent* Found = FindReferencedComponent(FRoot, Path);
      if (Found != R.Target)
        throw EWriteError(Where() + " as '" + R.Text + "', which " +
                          (Found ? "reads back as " + Described(Found) : std::string("names nothing")) +
                          " when the description is read");
    }
  }

  static std::string Described(const TObject* Object) {
    auto* C = dynamic_cast<const TComponent*>(Object);
    if (!C || C->GetName().empty()) return Object->ClassName();
    return C->ClassName() + " '" + C->GetName() + "'";
  }

  struct TReference {
    const TObject* Holder;  // the component whose property it is
    std::string PropName;
    TComponent* Target;
    std::string Text;
  };

  TComponent* FRoot;
  std::unordered_set<TComponent*> FWritten;
  std::vector<TReference> FReferences;
  std::vector<const TObject*> FNested;  // the chain of objects being expanded
  std::string FOut;
};

}  // namespace

std::string WriteComponentText(TComponent* Root) {
  if (!Root) throw EWriteError("no component to write");
  return TWriter(Root).Write();
}
