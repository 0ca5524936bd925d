// How reading a form description grows with the number of components: a
// root holding N named components, each with a property and a reference to
// the one before it, read at N = 1,000 to 20,000. Reading should cost the
// same per component at any N; the target compares the time per component
// at 20,000 with that at 1,000. Writing and a read that fails at its very
// end (everything read is freed again) are shown beside it.
//
// Freeing, the same way: a form with a menu bar of N items (the form owns
// them, the bar's root item holds them), freed by freeing the bar while the
// form stays, and with the whole form.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchHarness.h"
#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"
#include "items/QvItems.h"

namespace {

class TBenchItem : public TComponent {
 public:
  QV_CLASS(TBenchItem, TComponent)
  using TComponent::TComponent;
  int32_t GetValue() const { return FValue; }
  void SetValue(int32_t V) { FValue = V; }
  TBenchItem* GetLink() const { return FLink; }
  void SetLink(TBenchItem* V) { FLink = V; }

 private:
  int32_t FValue = 0;
  TBenchItem* FLink = nullptr;  // borrowed: a sibling with the same owner
};

}  // namespace

const TClassInfo& TBenchItem::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TBenchItem>("TBenchItem", TComponent::StaticClassInfo())
                                     .Property("Value", &TBenchItem::GetValue, &TBenchItem::SetValue)
                                     .Default(0)
                                     .Property("Link", &TBenchItem::GetLink, &TBenchItem::SetLink);
  return Info;
}

namespace {

// Holds a root item whose children are its entries, as the menu bar does.
class TBenchBar : public TComponent {
 public:
  QV_CLASS(TBenchBar, TComponent)
  explicit TBenchBar(TComponent* AOwner) : TComponent(AOwner), FRoot(New<TQvCustomItem>(nullptr)) {
    FRoot->SetParentComponentField(this);
    RegisterItemContainer(StaticClassInfo(), &AddItem, &ItemClass);
  }
  ~TBenchBar() override { UnregisterItemContainer(StaticClassInfo()); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override { FRoot->GetChildren(Proc, Root); }
  static void AddItem(TObject* Bar, TQvCustomItem* Item) { static_cast<TBenchBar*>(Bar)->FRoot->Add(Item); }
  static const TClassInfo& ItemClass() { return TQvCustomItem::StaticClassInfo(); }

 private:
  TOwned<TQvCustomItem> FRoot;
};

}  // namespace

const TClassInfo& TBenchBar::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TBenchBar>("TBenchBar", TComponent::StaticClassInfo());
  return Info;
}

namespace {

std::string MenuText(int Count) {
  std::string Text = "object Form1: TBenchItem\n  object Bar1: TBenchBar\n";
  for (int I = 0; I < Count; ++I)
    Text += "    object mnu" + std::to_string(I) + ": TQvCustomItem\n      Caption = 'Item'\n    end\n";
  return Text + "  end\nend\n";
}

// Writes over more memory than the caches hold.
void ColdCaches() {
  static std::vector<char> Elsewhere(64 << 20);
  for (size_t I = 0; I < Elsewhere.size(); I += 64) ++Elsewhere[I];
}

// The shortest time of freeing what Make makes, each time made afresh. Each
// free starts with cold caches, as freeing a form follows other work: a
// small tree freed right after it was made would otherwise be all in the
// cache while a large one cannot be, and the comparison would measure the
// cache instead of how the work grows. The shortest, since what slows one
// free down (the allocator tidying up, another process) is not the work.
template <class F>
double FreeSeconds(F&& Make, int Samples) {
  double Best = 1e9;
  for (int S = 0; S < Samples; ++S) {
    auto [Victim, Rest] = Make();
    ColdCaches();
    const auto T0 = bench::TClock::now();
    TObject::Free(Victim);
    Best = std::min(Best, std::chrono::duration<double>(bench::TClock::now() - T0).count());
    TObject::Free(Rest);
  }
  return Best;
}

std::string FlatText(int Count, bool FailAtTheEnd) {
  std::string Text = "object Root: TBenchItem\n";
  for (int I = 0; I < Count; ++I) {
    Text += "  object Item" + std::to_string(I) + ": TBenchItem\n";
    Text += "    Value = " + std::to_string(I + 1) + "\n";
    if (I > 0) Text += "    Link = Item" + std::to_string(I - 1) + "\n";
    Text += "  end\n";
  }
  if (FailAtTheEnd) Text += "  Value = 1\n";
  return Text + "end\n";
}

}  // namespace

int main() {
  RegisterClass(TBenchItem::StaticClassInfo());
  RegisterClass(TBenchBar::StaticClassInfo());
  RegisterQvItemClasses();
  const int Counts[] = {1000, 5000, 20000};
  struct TFigures {
    double Read = 1e9, Write = 1e9, Failed = 1e9, FreeBar = 1e9, FreeForm = 1e9;
  };
  TFigures Best[std::size(Counts)];
  // The sizes take turns, and each keeps its best round: a machine busy
  // with something else for a while then slows all of them alike instead
  // of one.
  for (int Round = 0; Round < 3; ++Round)
    for (size_t I = 0; I < std::size(Counts); ++I) {
      const int Count = Counts[I];
      const std::string Text = FlatText(Count, false);
      const std::string Failing = FlatText(Count, true);
      const double Read = bench::MedianSeconds([&] { TObject::Free(CreateComponentFromText(Text, nullptr)); }, 5, 0.05);
      TOwned<TComponent> Root(CreateComponentFromText(Text, nullptr));
      const double Write = bench::MedianSeconds([&] { (void)WriteComponentText(Root.get()); }, 5, 0.05);
      const double Failed = bench::MedianSeconds(
          [&] {
            try {
              CreateComponentFromText(Failing, nullptr);
            } catch (const EReadError&) {}
          },
          5, 0.05);
      const std::string Menu = MenuText(Count);
      const double FreeBar = FreeSeconds(
          [&] {
            TComponent* Form = CreateComponentFromText(Menu, nullptr);
            return std::pair<TComponent*, TComponent*>(Form->FindComponent("Bar1"), Form);
          },
          7);
      const double FreeForm = FreeSeconds(
          [&] { return std::pair<TComponent*, TComponent*>(CreateComponentFromText(Menu, nullptr), nullptr); }, 7);
      Best[I].FreeBar = std::min(Best[I].FreeBar, FreeBar / Count);
      Best[I].FreeForm = std::min(Best[I].FreeForm, FreeForm / Count);
      Best[I].Read = std::min(Best[I].Read, Read / Count);
      Best[I].Write = std::min(Best[I].Write, Write / Count);
      Best[I].Failed = std::min(Best[I].Failed, Failed / Count);
    }
  std::printf("%-12s %14s %14s %14s %16s %16s\n", "components", "read (us/c)", "write (us/c)", "failed (us/c)",
              "free bar (us/i)", "free form (us/i)");
  for (size_t I = 0; I < std::size(Counts); ++I)
    std::printf("%-12d %14.3f %14.3f %14.3f %16.3f %16.3f\n", Counts[I], Best[I].Read * 1e6, Best[I].Write * 1e6,
                Best[I].Failed * 1e6, Best[I].FreeBar * 1e6, Best[I].FreeForm * 1e6);
  bench::TTargets Targets;
  Targets.Add("reader scaling 20000 vs 1000", Best[2].Read / Best[0].Read, "<= 1.5");
  Targets.Add("free scaling 20000 vs 1000", Best[2].FreeBar / Best[0].FreeBar, "<= 1.5");
  Targets.Print();
  return 0;
}
