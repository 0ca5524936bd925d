/*
 * Exercises components and the class information that describes them: ownership, names and
 * look-up, removal notices, published properties and methods, events, error messages and the end
 * of loading. TProbe plays both owner and owned; it notes the removals it hears of in Removed and,
 * through a Log that several probes can share, the order in which they are destroyed. Its class
 * information supplies what the look-up and event tests reach by name. Roots are mostly held in
 * TOwned and free what they still own, so a test frees a child itself just when it wants the child
 * gone early or has taken it away from its owner.
 */
#include <gtest/gtest.h>

#include "classlib/Classes.h"
#include "classlib/TypInfo.h"

namespace {

enum class TFruit : uint8_t { frApple, frPear, frPlum };
}
// The names stand in the order of the enumerators, so a new fruit goes into the same place in both
// lists.
QV_ENUM_NAMES(TFruit, "frApple", "frPear", "frPlum");

namespace {
class TProbe : public TComponent {
 public:
  QV_CLASS(TProbe, TComponent)
  using TComponent::TComponent;
  ~TProbe() override {
    // Cleared in the destructor body, so a listener that is told too late finds false here.
    // GetName still works at this point because the base class has not been destroyed yet.
    Alive = false;
    if (Log) Log->push_back("free " + GetName());
  }
  bool Alive = true;
  bool BuddyWasWholeWhenRemoved = false;
  std::vector<std::string>* Log = nullptr;
  // Kept for comparing addresses. Entries may point to components freed since, so they must not be
  // dereferenced.
  std::vector<TComponent*> Removed;

  int GetCount() const { return FCount; }
  void SetCount(int V) { FCount = V; }
  TFruit GetFruit() const { return FFruit; }
  void SetFruit(TFruit V) { FFruit = V; }
  TSet<TFruit> GetBasket() const { return FBasket; }
  void SetBasket(TSet<TFruit> V) { FBasket = V; }
  TProbe* GetBuddy() const { return FBuddy; }
  void SetBuddy(TProbe* V) {
    FBuddy = V;
    // Asks V to tell this probe when it goes, even if the two have no owner in common. Without it
    // FBuddy could be left pointing to a freed component.
    if (V) V->FreeNotification(this);
  }
  const TNotifyEvent& GetOnPing() const { return FOnPing; }
  void SetOnPing(const TNotifyEvent& V) { FOnPing = V; }
  void Pinged(TObject*) { ++Pings; }
  int Pings = 0;
  void HearSiblings(bool Value) { SetHearsSiblingRemovals(Value); }

 protected:
  void Notification(TComponent* C, TOperation Op) override {
    inherited::Notification(C, Op);
    if (Op == opRemove) {
      Removed.push_back(C);
      if (C == FBuddy) {
        // Reads the buddy itself, which is possible just because the notice comes before its
        // destructor runs. The pointer is cleared after that, so nothing can follow it once the
        // buddy is gone.
        BuddyWasWholeWhenRemoved = FBuddy->Alive;
        FBuddy = nullptr;
      }
    }
  }

 private:
  // The same value as Default(7) in the class information below; change them together.
  int FCount = 7;
  TFruit FFruit = TFruit::frApple;
  TSet<TFruit> FBasket;
  TProbe* FBuddy = nullptr;
  TNotifyEvent FOnPing;
};

const TClassInfo& ProbeInfo() { return TProbe::StaticClassInfo(); }
}  // namespace

const TClassInfo& TProbe::StaticClassInfo() {
  // Each Default belongs to the Property just before it, so the order of the chain matters. Buddy
  // and OnPing declare none.
  static const TClassInfo Info = TClassBuilder<TProbe>("TProbe", TComponent::StaticClassInfo())
                                     .Property("Count", &TProbe::GetCount, &TProbe::SetCount)
                                     .Default(7)
                                     .Property("Fruit", &TProbe::GetFruit, &TProbe::SetFruit)
                                     .Default(TFruit::frApple)
                                     .Property("Basket", &TProbe::GetBasket, &TProbe::SetBasket)
                                     .Default(0)
                                     .Property("Buddy", &TProbe::GetBuddy, &TProbe::SetBuddy)
                                     .Property("OnPing", &TProbe::GetOnPing, &TProbe::SetOnPing)
                                     .Method<&TProbe::Pinged>("Pinged");
  return Info;
}

TEST(Component, OwnerFreesOwnedInReverseOrderAndUnlinks) {
  std::vector<std::string> Log;
  auto* Root = New<TProbe>(nullptr);
  Root->SetName("Root");
  for (const char* N : {"A", "B", "C"}) {
    auto* P = New<TProbe>(Root);
    P->SetName(N);
    P->Log = &Log;
  }
  ASSERT_EQ(Root->ComponentCount(), 3);
  EXPECT_EQ(Root->FindComponent("b"), Root->Components(1));
  // Freeing a child directly takes it out of its owner's list, so the owner does not free it a
  // second time later.
  TObject::Free(Root->Components(1));
  EXPECT_EQ(Root->ComponentCount(), 2);
  TObject::Free(Root);
  // B went on its own, then the rest from last to first. Root's destruction leaves no entry
  // because its Log was not set.
  EXPECT_EQ(Log, (std::vector<std::string>{"free B", "free C", "free A"}));
}

TEST(Component, NamesAreCheckedForSyntaxAndUniqueness) {
  TOwned<TProbe> Root(New<TProbe>(nullptr));
  auto* A = New<TProbe>(Root.get());
  A->SetName("Button1");
  auto* B = New<TProbe>(Root.get());
  // Differs from A's name just in case, which already counts as a clash among components of one
  // owner.
  EXPECT_THROW(B->SetName("button1"), EComponentError);
  EXPECT_THROW(B->SetName("1abc"), EComponentError);
  try {
    B->SetName("Button1");
  } catch (const EComponentError& E) {
    EXPECT_STREQ(E.what(), "A component named Button1 already exists");
  }
  B->SetName("Button2");
  EXPECT_EQ(B->GetName(), "Button2");
}

TEST(Component, FindComponentFollowsRenamesAndRemovalsInAnyCase) {
  TOwned<TProbe> Root(New<TProbe>(nullptr));
  auto* A = New<TProbe>(Root.get());
  A->SetName("Alpha");
  auto* B = New<TProbe>(Root.get());
  B->SetName("Beta");
  auto* C = New<TProbe>(Root.get());
  EXPECT_EQ(Root->FindComponent("ALPHA"), A);
  EXPECT_EQ(Root->FindComponent(""), nullptr);

  A->SetName("Gamma");
  EXPECT_EQ(Root->FindComponent("alpha"), nullptr);
  EXPECT_EQ(Root->FindComponent("gamma"), A);
  // The new name matches the component's own old one when case is ignored, and that must not count
  // as a clash with itself.
  A->SetName("GAMMA");
  EXPECT_EQ(Root->FindComponent("Gamma"), A);
  C->SetName("alpha");  // the name A gave up
  EXPECT_EQ(Root->FindComponent("Alpha"), C);
  A->SetName("");
  EXPECT_EQ(Root->FindComponent("gamma"), nullptr);

  TObject::Free(B);
  EXPECT_EQ(Root->FindComponent("beta"), nullptr);
  // B's name is free again after its destruction, in another spelling too. The checks below show
  // that the later components moved up and D was added at the end.
  auto* D = New<TProbe>(Root.get());
  D->SetName("BETA");
  EXPECT_EQ(Root->FindComponent("beta"), D);
  EXPECT_EQ(Root->ComponentCount(), 3);
  EXPECT_EQ(Root->Components(0), A);
  EXPECT_EQ(Root->Components(1), C);
  EXPECT_EQ(Root->Components(2), D);

  // Removing does not free: C lives on without an owner, and the test has to hand it back for Root
  // to free it.
  Root->RemoveComponent(C);
  EXPECT_EQ(Root->FindComponent("alpha"), nullptr);
  C->SetName("Beta");  // no owner to clash with now
  // Names are checked on insertion as well as on renaming: D is already called "BETA". The refused
  // C stays outside and can be renamed and inserted again.
  EXPECT_THROW(Root->InsertComponent(C), EComponentError);
  C->SetName("Delta");
  Root->InsertComponent(C);
  EXPECT_EQ(Root->FindComponent("DELTA"), C);
  EXPECT_EQ(Root->Components(2), C);
}

// An owner whose renaming check lets equal names through: look-ups still
// answer with the first such component in order.
class TLenientOwner : public TProbe {
 public:
  using TProbe::TProbe;

 protected:
  // Accepts each rename without a check, which is the one way the test below gets two equal names
  // under one owner.
  void ValidateRename(TComponent*, const std::string&, const std::string&) override {}
};

TEST(Component, EqualNamesThatACheckLetThroughFindTheFirstInOrder) {
  TOwned<TLenientOwner> Root(New<TLenientOwner>(nullptr));
  auto* A = New<TProbe>(Root.get());
  auto* B = New<TProbe>(Root.get());
  // B gets the name first although A comes first in the list, so an index that kept the earliest
  // naming would wrongly answer B.
  B->SetName("Same");
  A->SetName("same");
  EXPECT_EQ(Root->FindComponent("SAME"), A);
  A->SetName("Other");
  // Renaming the component that was found must bring the other one with that name to light, not
  // leave the name unknown.
  EXPECT_EQ(Root->FindComponent("same"), B);
  EXPECT_EQ(Root->FindComponent("other"), A);
}

TEST(Component, RemovingSeveralAtOnceTellsOnlyThoseThatStay) {
  TOwned<TProbe> Root(New<TProbe>(nullptr));
  std::vector<TProbe*> P;
  for (const char* N : {"P0", "P1", "P2", "P3"}) {
    P.push_back(New<TProbe>(Root.get()));
    P.back()->SetName(N);
  }
  TOwned<TProbe> Stranger(New<TProbe>(nullptr));
  // Stranger has no owner, so Root passes over it: it is neither removed nor marked as destroying.
  Root->RemoveComponents({P[1], Stranger.get(), P[3]});
  EXPECT_EQ(Root->ComponentCount(), 2);
  EXPECT_EQ(Root->Components(0), P[0]);
  EXPECT_EQ(Root->Components(1), P[2]);
  EXPECT_EQ(Root->FindComponent("P3"), nullptr);
  for (TProbe* Gone : {P[1], P[3]}) {
    EXPECT_EQ(Gone->Owner(), nullptr);
    // Removed this way, a component is marked as destroying but is not destroyed. It now belongs
    // to the caller, which is why the test frees P[3] and P[1] at the end.
    EXPECT_TRUE(Gone->ComponentState().Contains(csDestroying));
    EXPECT_TRUE(Gone->Removed.empty()) << Gone->GetName();
  }
  // Last listed first, and only those that stay hear of it.
  EXPECT_EQ(Root->Removed, (std::vector<TComponent*>{P[3], P[1]}));
  EXPECT_EQ(P[0]->Removed, (std::vector<TComponent*>{P[3], P[1]}));
  EXPECT_EQ(Stranger->Owner(), nullptr);
  EXPECT_FALSE(Stranger->ComponentState().Contains(csDestroying));
  TObject::Free(P[3]);
  TObject::Free(P[1]);
}

TEST(Component, AnOwnerTellsOnlyThoseThatHearOfTheirSiblingsOfEachOneItLoses) {
  TOwned<TProbe> Root(New<TProbe>(nullptr));
  std::vector<TProbe*> P;
  for (const char* N : {"Hears", "Quiet", "Buddy", "Other", "Third", "Fourth"}) {
    P.push_back(New<TProbe>(Root.get()));
    P.back()->SetName(N);
  }
  TProbe* Hears = P[0];
  TProbe* Quiet = P[1];
  Quiet->HearSiblings(false);
  // Registers Quiet with the buddy directly, a path that does not depend on whether it hears of
  // its siblings.
  Quiet->SetBuddy(P[2]);
  // What it refers to still tells it, once; its other siblings do not.
  TObject::Free(P[2]);
  TObject::Free(P[3]);
  Root->RemoveComponents({P[4]});
  EXPECT_EQ(Quiet->Removed, (std::vector<TComponent*>{P[2]}));
  EXPECT_EQ(Quiet->GetBuddy(), nullptr);
  EXPECT_EQ(Hears->Removed, (std::vector<TComponent*>{P[2], P[3], P[4]}));
  EXPECT_EQ(Root->Removed, (std::vector<TComponent*>{P[2], P[3], P[4]}));
  // Turned on again, and after moving to another owner, it hears again.
  Quiet->HearSiblings(true);
  // P[4] left Root earlier, so freeing it now reaches nobody there although Quiet listens again.
  // P[5] is still owned, and its removal is heard.
  TObject::Free(P[4]);
  TObject::Free(P[5]);
  EXPECT_EQ(Quiet->Removed, (std::vector<TComponent*>{P[2], P[5]}));
  Quiet->HearSiblings(false);
  TOwned<TProbe> Other(New<TProbe>(nullptr));
  Root->RemoveComponent(Quiet);
  Other->InsertComponent(Quiet);
  Quiet->HearSiblings(true);
  // A short-lived sibling under the new owner brings Quiet's count from two to three. The one
  // created under Root afterwards leaves it at three, so the old owner no longer tells Quiet.
  TObject::Free(New<TProbe>(Other.get()));
  EXPECT_EQ(Quiet->Removed.size(), 3u);
  TObject::Free(New<TProbe>(Root.get()));
  EXPECT_EQ(Quiet->Removed.size(), 3u);
}

TEST(Component, NamesAFormDescriptionCouldNotReadBackAreRefused) {
  // The words that give a description its structure, and the one that
  // stands for no component, in any case; and anything the tokenizer does
  // not take for an identifier.
  TOwned<TProbe> Root(New<TProbe>(nullptr));
  auto* P = New<TProbe>(Root.get());
  for (const char* Name : {"end", "END", "End", "object", "OBJECT", "inherited", "Inherited", "inline", "INLINE", "nil",
                           "Nil", "NIL", "caf\xe9", "\xc3\xa9t\xc3\xa9", "a-b", "a b", "a.b", "1a", "_a$"}) {
    try {
      P->SetName(Name);
      ADD_FAILURE() << Name << " accepted";
    } catch (const EComponentError& E) {
      // The message has to quote the refused name exactly as it was given, bytes outside ASCII
      // included.
      EXPECT_NE(std::string(E.what()).find(std::string("'") + Name + "'"), std::string::npos) << E.what();
    }
    EXPECT_EQ(P->GetName(), "") << Name;
  }
  // The same words inside longer names are fine.
  for (const char* Name : {"Ending", "objects", "_end", "nil1", "Inline_", "endobject", "_", "a1"}) {
    EXPECT_NO_THROW(P->SetName(Name)) << Name;
    EXPECT_EQ(P->GetName(), Name);
  }
  // An ownerless component is held to the same rule.
  EXPECT_THROW(Root->SetName("object"), EComponentError);
}

TEST(Component, FreeNotificationClearsReferenceAndDestroyingIsSetFirst) {
  TOwned<TProbe> Root(New<TProbe>(nullptr));
  auto* A = New<TProbe>(nullptr);
  // Neither probe owns the other, so the notice can come just through the registration made in
  // SetBuddy.
  Root->SetBuddy(A);
  TObject::Free(A);
  EXPECT_EQ(Root->GetBuddy(), nullptr);
  // Listeners hear of it before any destructor has run.
  EXPECT_TRUE(Root->BuddyWasWholeWhenRemoved);

  // The holder going first must unlink itself from the other side's list.
  auto* Other = New<TProbe>(nullptr);
  auto* Holder = New<TProbe>(nullptr);
  Holder->SetBuddy(Other);
  TObject::Free(Holder);
  TObject::Free(Other);  // would touch the freed holder if it were still listed

  auto* Parent = New<TProbe>(nullptr);
  auto* Child = New<TProbe>(Parent);
  // Marks the whole tree but destroys nothing, so Child can still be examined and Parent still has
  // to be freed.
  Parent->Destroying();
  EXPECT_TRUE(Child->ComponentState().Contains(csDestroying));
  TObject::Free(Parent);
}

TEST(ClassInfo, PropertiesAndMethodsAreFoundByNameWithInheritance) {
  const TClassInfo& C = ProbeInfo();
  EXPECT_TRUE(C.InheritsFrom(TComponent::StaticClassInfo()));
  ASSERT_NE(C.FindProperty("tag"), nullptr);
  EXPECT_EQ(C.FindProperty("Fruit")->Kind, TTypeKind::Enumeration);
  EXPECT_EQ(C.FindProperty("Basket")->Kind, TTypeKind::Set);
  EXPECT_EQ(C.FindProperty("Buddy")->Kind, TTypeKind::Component);
  EXPECT_EQ(C.FindProperty("OnPing")->Kind, TTypeKind::Method);
  EXPECT_EQ(C.FindProperty("Nope"), nullptr);

  auto All = C.AllProperties();
  // Guards the two index accesses below. Inherited properties come before those of the class
  // itself, so Name and Tag lead the list.
  ASSERT_GE(All.size(), 2u);
  EXPECT_EQ(All[0]->Name, "Name");
  EXPECT_EQ(All[1]->Name, "Tag");

  TOwned<TProbe> P(New<TProbe>(nullptr));
  const TMethodInfo* M = C.FindMethod("pinged");
  ASSERT_NE(M, nullptr);
  // Binds the published method to P itself. The event can then be called with a null sender
  // because Pinged ignores its argument.
  C.FindProperty("OnPing")->SetMethod(*P, P.get(), M);
  P->GetOnPing()(nullptr);
  EXPECT_EQ(P->Pings, 1);
  EXPECT_EQ(C.FindProperty("OnPing")->GetMethod(*P).second, M);

  RegisterClasses({&C});
  EXPECT_EQ(&FindClass("tprobe"), &C);
  // An unknown class name raises, whereas an unknown property name above gives null.
  EXPECT_THROW(FindClass("TMissing"), EClassNotFound);
}

TEST(Classes, EventsTellWhetherTheyRunTheSameHandler) {
  int Calls = 0;
  TNotifyEvent First = [&](TObject*) { ++Calls; };
  TNotifyEvent Copy = First;
  TNotifyEvent Alike = [&](TObject*) { ++Calls; };
  // A copy counts as the same handler, but a second lambda with identical text does not: what is
  // compared is where the handler came from, not what it does. Two empty events are equal.
  EXPECT_TRUE(Copy.SameHandler(First));
  EXPECT_FALSE(Alike.SameHandler(First));
  EXPECT_TRUE(TNotifyEvent().SameHandler(nullptr));
  EXPECT_FALSE(TNotifyEvent().SameHandler(First));
  // Wrapping an empty std::function gives an empty event, not one that looks set and fails when
  // called.
  EXPECT_FALSE(static_cast<bool>(TNotifyEvent(std::function<void(TObject*)>())));
  Copy(nullptr);
  EXPECT_EQ(Calls, 1);
  // A published method is the same code whatever object it is bound to.
  TOwned<TProbe> P(New<TProbe>(nullptr));
  TOwned<TProbe> Q(New<TProbe>(nullptr));
  const TPropInfo* OnPing = ProbeInfo().FindProperty("OnPing");
  const TMethodInfo* Pinged = ProbeInfo().FindMethod("Pinged");
  OnPing->SetMethod(*P, P.get(), Pinged);
  OnPing->SetMethod(*Q, Q.get(), Pinged);
  EXPECT_TRUE(P->GetOnPing().SameHandler(Q->GetOnPing()));
  EXPECT_FALSE(P->GetOnPing().SameHandler(First));
}

TEST(Classes, ListIndexAndOverflowErrorsCarryTheirMessages) {
  TList<int> L;
  int X = 1;
  L.Add(&X);
  try {
    // The list holds one item, so 0 is the sole valid index; the message carries the index asked
    // for.
    L.Items(3);
    FAIL();
  } catch (const EListError& E) {
    EXPECT_STREQ(E.what(), "List index out of bounds (3)");
  }
  EXPECT_THROW(CheckedAdd(INT32_MAX, 1), EIntOverflow);
  // The product is 4294967296, one more than 32 bits can hold even unsigned, so wrapping would
  // give 0.
  EXPECT_THROW(CheckedMul(65536, 65536), EIntOverflow);
  EXPECT_EQ(CheckedSub(-5, 7), -12);
  TOwned<TProbe> P(New<TProbe>(nullptr));
  TOwned<TProbe> Q(New<TProbe>(nullptr));
  try {
    // TProbe defines no assignment, so the call ends in an error naming both classes, which happen
    // to be the same here.
    P->Assign(Q.get());
    FAIL();
  } catch (const EConvertError& E) {
    EXPECT_STREQ(E.what(), "Cannot assign a TProbe to a TProbe");
  }
  TObject Plain;
  EXPECT_THROW(As<TProbe>(&Plain), EInvalidCast);
}

// A component built in code says it is complete through a public call, even
// when its class keeps Loaded protected, and gets what reading a
// description gives it: its own Loaded, once, and the loading state gone.
namespace {
class TLoadedProbe : public TComponent {
 public:
  QV_CLASS(TLoadedProbe, TComponent)
  using TComponent::TComponent;
  int Loads = 0;

 protected:
  void Loaded() override {
    // The base class goes first, then the count, so Loads tells how often the most derived version
    // ran.
    inherited::Loaded();
    ++Loads;
  }
};
}  // namespace

const TClassInfo& TLoadedProbe::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TLoadedProbe>("TLoadedProbe", TComponent::StaticClassInfo());
  return Info;
}

TEST(ComponentComplete, RunsTheMostDerivedLoadedOnceAndEndsLoading) {
  TOwned<TLoadedProbe> Probe(New<TLoadedProbe>(nullptr));
  Probe->BeginLoading();
  Probe->EndReading();
  // Makes sure that ending the reading has not ended the loading. Otherwise the check after
  // Complete would pass without Complete having done anything.
  ASSERT_TRUE(Probe->ComponentState().Contains(csLoading));
  Probe->Complete();
  EXPECT_EQ(Probe->Loads, 1);
  EXPECT_FALSE(Probe->ComponentState().Contains(csLoading));
}
