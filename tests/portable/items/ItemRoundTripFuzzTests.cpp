// Round trips of random item trees: a seeded generator writes descriptions of
// forms with image lists, actions and item trees (and mutates some of them
// line by line); each that reads is written, read again and written again.
// The second text must equal the first and both reads must give the same
// components with the same values, linked or not. A description may be
// refused, but only with a read error; what was written must always read.
// The run is deterministic and bounded, so it runs with every test run; a
// failure names the case, which the same seed makes again.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "classlib/Reader.h"
#include "classlib/Writer.h"
#include "tests/portable/items/ItemStreamingSupport.h"

namespace {

using namespace item_streaming;

// Builds descriptions as text, with every random choice drawn from the one engine in a fixed
// order. Adding, removing or reordering a draw therefore changes the text that a seed makes. A
// seed gives the same text only with the same standard library, as the distributions and
// std::shuffle are not specified down to the values.
class TDescriptionGenerator {
 public:
  explicit TDescriptionGenerator(uint32_t Seed) : FRandom(Seed) {}

  // The counts are drawn before any block is built, because Action and Item use them to name only
  // actions and image lists that this form has.
  std::string Form() {
    FItems = 0;
    FImageLists = Below(3);
    FActions = Below(4);
    std::string Text = "object Form1: TItemForm\n";
    std::vector<std::string> Blocks;
    // One list in four leaves ImageCount out and so keeps the default of 0; the others state 0 to
    // 4.
    for (int I = 1; I <= FImageLists; ++I)
      Blocks.push_back("  object Images" + std::to_string(I) + ": TStreamImageList\n" +
                       (Chance(4) ? "" : "    ImageCount = " + std::to_string(Below(5)) + "\n") + "  end\n");
    if (FActions > 0) {
      std::string List = "  object ActionList1: TActionList\n";
      for (int I = 1; I <= FActions; ++I) List += Action(I);
      Blocks.push_back(List + "  end\n");
    }
    const int Bars = 1 + Below(2);
    for (int I = 1; I <= Bars; ++I) {
      std::string Bar = "  object Bar" + std::to_string(I) + ": TTestBar\n";
      const int Entries = Below(4);
      for (int E = 0; E < Entries; ++E) Bar += Item(2);
      Blocks.push_back(Bar + "  end\n");
    }
    // The action list may come after the items it serves.
    std::shuffle(Blocks.begin(), Blocks.end(), FRandom);
    for (const std::string& B : Blocks) Text += B;
    return Text + "end\n";
  }

  // A small change of one line: doubled, dropped, swapped with the next, or
  // with a number in it changed.
  std::string Mutated(const std::string& Text) {
    std::vector<std::string> Lines;
    for (size_t Start = 0; Start < Text.size();) {
      // Text has to end in a newline, as Form's does: without one, find gives npos and End + 1
      // wraps round to 0, which starts the split over.
      size_t End = Text.find('\n', Start);
      Lines.push_back(Text.substr(Start, End - Start));
      Start = End + 1;
    }
    const size_t Line = Below(static_cast<int>(Lines.size()));
    switch (Below(4)) {
      // Passing an element of the same vector is allowed here; insert copies it correctly even if
      // it has to reallocate.
      case 0: Lines.insert(Lines.begin() + Line, Lines[Line]); break;
      case 1: Lines.erase(Lines.begin() + Line); break;
      case 2:
        // The last line has no next one, so the text stays as it was.
        if (Line + 1 < Lines.size()) std::swap(Lines[Line], Lines[Line + 1]);
        break;
      default: {
        // Only the first digit changes, and it may draw its old value. In "object mnu12:
        // TQvCustomItem" the 1 may become 7, giving mnu72, so names and the references to them can
        // be broken as well as values.
        size_t Digit = Lines[Line].find_first_of("0123456789");
        if (Digit != std::string::npos) Lines[Line][Digit] = static_cast<char>('0' + Below(10));
      }
    }
    std::string Result;
    for (const std::string& L : Lines) Result += L + "\n";
    return Result;
  }

 private:
  // Uniform from 0 to N - 1. For N of 0 or less it returns 0 without a draw, since the
  // distribution needs a range that is not reversed.
  int Below(int N) { return N <= 0 ? 0 : std::uniform_int_distribution<int>(0, N - 1)(FRandom); }
  bool Chance(int OneIn) { return Below(OneIn) == 0; }
  // Values must not be empty: Below(0) is 0, which would index past the end.
  template <class T>
  T Pick(const std::vector<T>& Values) {
    return Values[static_cast<size_t>(Below(static_cast<int>(Values.size())))];
  }

  // Literals are already quoted as the description needs them; the doubled quote in the last one
  // stands for a single one.
  std::string Caption() { return Pick<std::string>({"''", "'&File'", "'-'", "'Open'", "'&New'", "'It''s'"}); }
  // Gives -2 to 5, while a list holds at most 4 images, so negative indexes and indexes past the
  // end both occur.
  std::string ImageIndex() { return std::to_string(Below(8) - 2); }
  std::string ShortCut() { return Pick<std::string>({"0", "16462", "'Ctrl+N'", "'F5'", "'Alt+X'"}); }
  std::string Bool() { return Chance(2) ? "True" : "False"; }
  // Both names are methods that TItemForm publishes, so an unchanged description names no unknown
  // handler.
  std::string Handler() { return Pick<std::string>({"NewClick", "OpenClick"}); }

  std::string Action(int Number) {
    const std::string In = "    ";
    std::string Text = "    object act" + std::to_string(Number) + ": TAction\n";
    // All the values are drawn before any line is dropped, and a braced list is evaluated left to
    // right, so the order of the draws is fixed.
    const std::vector<std::string> Lines = {In + "  Caption = " + Caption() + "\n",
                                            In + "  Checked = " + Bool() + "\n",
                                            In + "  Enabled = " + Bool() + "\n",
                                            In + "  HelpContext = " + std::to_string(Below(3)) + "\n",
                                            In + "  Hint = 'Hint'\n",
                                            In + "  ImageIndex = " + ImageIndex() + "\n",
                                            In + "  ShortCut = " + ShortCut() + "\n",
                                            In + "  Visible = " + Bool() + "\n",
                                            In + "  OnExecute = " + Handler() + "\n"};
    for (const std::string& L : Lines)
      if (Chance(2)) Text += L;
    return Text + "    end\n";
  }

  // Level is the depth of indentation, 2 for a bar's own entries. The number is taken before the
  // children are made, so a parent has a lower number than its descendants.
  std::string Item(int Level) {
    const std::string In(static_cast<size_t>(Level) * 2, ' ');
    std::string Text =
        In + "object mnu" + std::to_string(++FItems) + ": " + (Chance(3) ? "TQvGlazeItem" : "TQvCustomItem") + "\n";
    std::vector<std::string> Lines;
    // Now and then two actions, one after the other.
    for (int A = Chance(2) ? 0 : Chance(3) ? 2 : 1; A > 0 && FActions > 0; --A)
      Lines.push_back("Action = act" + std::to_string(1 + Below(FActions)));
    if (Chance(4)) Lines.push_back("HelpContext = " + std::to_string(Below(3)));
    if (Chance(4)) Lines.push_back("Hint = 'Own hint'");
    if (Chance(4)) Lines.push_back("PopupBlend = " + Bool());
    if (Chance(4)) Lines.push_back("PopupBlendValue = " + std::to_string(Below(256)));
    if (Chance(3)) Lines.push_back("Checked = " + Bool());
    if (Chance(3)) Lines.push_back("Enabled = " + Bool());
    if (Chance(2)) Lines.push_back("Caption = " + Caption());
    if (Chance(2)) Lines.push_back("ImageIndex = " + ImageIndex());
    if (Chance(3) && FImageLists > 0) Lines.push_back("Images = Images" + std::to_string(1 + Below(FImageLists)));
    if (Chance(3)) Lines.push_back("ShortCut = " + ShortCut());
    if (Chance(3)) Lines.push_back("Visible = " + Bool());
    if (Chance(3)) Lines.push_back("OnClick = " + Handler());
    if (Chance(8)) Lines.push_back("Tag = " + std::to_string(Below(9)));
    // Puts an item's own values before or after its Action line at random, so that both orders are
    // read.
    std::shuffle(Lines.begin(), Lines.end(), FRandom);
    for (const std::string& L : Lines) Text += In + "  " + L + "\n";
    // Entries at level 2 get up to 3 children, levels 3 to 5 at most one, level 6 none. The limit
    // of 24 is tested per item, before its children are made, so a form can end up with somewhat
    // more.
    const int Children = Level < 6 && FItems < 24 ? Below(Level < 3 ? 4 : 2) : 0;
    for (int C = 0; C < Children; ++C) Text += Item(Level + 1);
    return Text + In + "end\n";
  }

  std::mt19937 FRandom;
  // Counts across all bars of one form, which keeps the item names unique.
  int FItems = 0;
  int FImageLists = 0;
  int FActions = 0;
};

std::string Named(const TComponent* C) { return C ? C->GetName() : std::string("nil"); }

// Handlers are compared by method name, because the two forms are different objects; one without a
// published method shows as "code".
std::string Handler(const TNotifyEvent& Event) {
  if (!Event) return "none";
  return Event.Method() ? Event.Method()->Name : std::string("code");
}

// Every component of the form with every value it shows, stored or not.
std::map<std::string, std::string> Values(TComponent* Form) {
  // Keyed by name, so components sharing a name would leave one entry, the last.
  std::map<std::string, std::string> Result;
  for (int I = 0; I < Form->ComponentCount(); ++I) {
    TComponent* C = Form->Components(I);
    std::string V = C->ClassName() + " Tag=" + std::to_string(C->GetTag());
    // A component of none of these classes, such as the action list, shows just its class and Tag.
    if (auto* Item = dynamic_cast<TQvCustomItem*>(C)) {
      const TQvCustomItem* Parent = Item->GetParent();
      // The index after # makes a changed order of siblings show; it is -1 without a parent.
      V += " Parent=" + Named(Item->GetParentComponent()) + "#" + std::to_string(Parent ? Parent->IndexOf(Item) : -1) +
           " Count=" + std::to_string(Item->Count()) + " Caption=" + Item->GetCaption() +
           " Checked=" + std::to_string(Item->GetChecked()) + " Enabled=" + std::to_string(Item->GetEnabled()) +
           " HelpContext=" + std::to_string(Item->GetHelpContext()) + " Hint=" + Item->GetHint() +
           " ImageIndex=" + std::to_string(Item->GetImageIndex()) + " Images=" + Named(Item->GetImages()) +
           " ShortCut=" + std::to_string(Item->GetShortCut()) + " Visible=" + std::to_string(Item->GetVisible()) +
           " PopupBlend=" + std::to_string(Item->GetPopupBlend()) + "/" + std::to_string(Item->GetPopupBlendValue()) +
           " Action=" + Named(Item->GetAction()) + " OnClick=" + Handler(Item->GetOnClick());
    } else if (auto* Action = dynamic_cast<TCustomAction*>(C)) {
      V += " List=" + Named(Action->GetActionList()) + " Caption=" + Action->GetCaption() +
           " Enabled=" + std::to_string(Action->GetEnabled()) +
           " ImageIndex=" + std::to_string(Action->GetImageIndex()) +
           " Visible=" + std::to_string(Action->GetVisible()) + " OnExecute=" + Handler(Action->GetOnExecute());
    } else if (auto* Images = dynamic_cast<TStreamImageList*>(C)) {
      V += " Images=" + std::to_string(Images->Count());
    } else if (auto* Bar = dynamic_cast<TTestBar*>(C)) {
      V += " Entries=" + std::to_string(Bar->Root()->Count());
    }
    Result[C->GetName()] = V;
  }
  return Result;
}

TEST(ItemRoundTripFuzz, WhatReadsIsWrittenSoThatItReadsBackTheSame) {
  RegisterItemStreamingClasses();
  constexpr int Cases = 600;
  // Bounded also where the machine is slow (sanitizers, a busy runner).
  constexpr auto TimeLimit = std::chrono::seconds(2);
  const auto Start = std::chrono::steady_clock::now();
  int Read = 0;
  int Refused = 0;
  for (int Case = 0; Case < Cases && std::chrono::steady_clock::now() - Start < TimeLimit; ++Case) {
    // Each case has its own seed, so a failing one can be made again without running those before
    // it.
    TDescriptionGenerator Generator(0x51EED + static_cast<uint32_t>(Case));
    std::string Text = Generator.Form();
    // Every other case is a generated description with a line changed.
    if (Case % 2 == 1) Text = Generator.Mutated(Text);
    TOwned<TItemForm> First(New<TItemForm>(nullptr));
    try {
      ReadComponentText(First.get(), Text);
    } catch (const EReadError&) {
      ++Refused;
      continue;
    } catch (const std::exception& E) {
      ADD_FAILURE() << "case " << Case << ": not a read error: " << E.what() << "\n" << Text;
      continue;
    }
    ++Read;
    // Declared outside the try block so that the failure message can show what was written;
    // Written is still empty if the first write threw.
    std::string Written, Again;
    TOwned<TItemForm> Second(New<TItemForm>(nullptr));
    try {
      Written = WriteComponentText(First.get());
      ReadComponentText(Second.get(), Written);
      Again = WriteComponentText(Second.get());
    } catch (const std::exception& E) {
      ADD_FAILURE() << "case " << Case << ": " << E.what() << "\nread:\n" << Text << "written:\n" << Written;
      continue;
    }
    EXPECT_EQ(Again, Written) << "case " << Case << "\nread:\n" << Text;
    // Equal texts are not enough: a value the writer left out both times would be missing from
    // both, but differs here.
    EXPECT_EQ(Values(Second.get()), Values(First.get())) << "case " << Case << "\nread:\n" << Text;
    // HasFailure covers the whole test, so a failure that went on with continue also ends the
    // loop, at the next case to get this far.
    if (HasFailure()) break;
  }
  // The generator must mostly make descriptions that read.
  EXPECT_GT(Read, 4 * Refused / 3) << Read << " read, " << Refused << " refused";
  // Guards against a run that the time limit cut so short that it shows little.
  EXPECT_GT(Read, 20) << Read << " read, " << Refused << " refused";
}

}  // namespace
