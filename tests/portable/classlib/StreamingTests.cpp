// Reading and writing form descriptions with small component classes made
// for the purpose: a control that is parented to the block it is written in,
// a form that publishes event handlers, a non-visual component, a nested
// font object with its own defaults, and a component that misbehaves while
// the description is cleaned up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "classlib/Reader.h"
#include "classlib/TypInfo.h"
#include "classlib/Writer.h"

namespace {
// Reads and writes form descriptions through small component classes that exist to be streamed.
// Their class tables join property names to getters, setters, defaults and published methods, and
// the reader and writer work from those tables. Setters and Loaded overrides append to a shared
// log that shows the order of calls, and a shared count of live components lets the fixture notice
// a leak or a double free. The tests cover round trips, reading order, clean-up after a failure,
// refused writes, and a long table of malformed texts with the position and message expected for
// them.
enum class TStreamAlign : uint8_t { None, Top, Bottom, Client };
enum class TStreamAnchor : uint8_t { Left, Top, Right, Bottom };
enum class TStreamFontStyle : uint8_t { Bold, Italic, Underline };
}  // namespace
// The names follow the order of the enumerators: alTop is the second name and stands for
// TStreamAlign::Top, value 1. An enumerator added in the middle needs its name in the same place,
// or texts would read back as another value.
QV_ENUM_NAMES(TStreamAlign, "alNone", "alTop", "alBottom", "alClient");
QV_ENUM_NAMES(TStreamAnchor, "akLeft", "akTop", "akRight", "akBottom");
QV_ENUM_NAMES(TStreamFontStyle, "fsBold", "fsItalic", "fsUnderline");

namespace {

using TStreamAnchors = TSet<TStreamAnchor>;
using TStreamFontStyles = TSet<TStreamFontStyle>;

constexpr int32_t clBlack = 0;
constexpr int32_t clRed = 0xFF;
// The high bit makes this negative as a 32-bit integer: -2147483648 + 15 = -2147483633. A
// description may give it as clBtnFace or as the bit pattern $8000000F.
constexpr int32_t clBtnFace = static_cast<int32_t>(0x8000000Fu);
// A value found here is written as its identifier, any other as a decimal number: 255 becomes
// clRed, while 1234567 stays 1234567.
const TIdentMap ColorIdents{{clBlack, "clBlack"}, {clRed, "clRed"}, {clBtnFace, "clBtnFace"}};
const TIdentMap CharsetIdents{{0, "ANSI_CHARSET"}, {1, "DEFAULT_CHARSET"}};

// What happened, in order, across all test components.
std::vector<std::string> Log;
// Components alive right now; every test must end where it started.
int LiveComponents = 0;

// Shortens the two loading states for the log: "LR" while properties are being read, "L" once
// reading is over but loading is not, "-" when neither is set.
std::string Flags(const TComponent& C) {
  std::string S;
  if (C.ComponentState().Contains(csLoading)) S += "L";
  if (C.ComponentState().Contains(csReading)) S += "R";
  return S.empty() ? "-" : S;
}

// A nested object without an owner or a name in the component tree; its properties appear in the
// control's block with a prefix, as in Font.Height. The initial field values must agree with the
// defaults in the class table. The writer leaves defaults out, so a fresh font has to start with
// them or the value would change on reading back.
class TStreamFont : public TPersistent {
 public:
  QV_CLASS(TStreamFont, TPersistent)
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& V) { FName = V; }
  int32_t GetHeight() const { return FHeight; }
  void SetHeight(int32_t V) { FHeight = V; }
  uint8_t GetCharset() const { return FCharset; }
  void SetCharset(uint8_t V) { FCharset = V; }
  int32_t GetColor() const { return FColor; }
  void SetColor(int32_t V) { FColor = V; }
  TStreamFontStyles GetStyle() const { return FStyle; }
  void SetStyle(TStreamFontStyles V) { FStyle = V; }

 private:
  std::string FName;
  int32_t FHeight = -11;
  uint8_t FCharset = 1;
  int32_t FColor = clBlack;
  TStreamFontStyles FStyle;
};

// Stands for a non-visual component: it does not override HasParent, so it is owned by the root
// without being parented to the block it is written in. It logs Loaded and nothing else, so its
// creation and naming do not show in the log.
class TStreamTimer : public TComponent {
 public:
  QV_CLASS(TStreamTimer, TComponent)
  explicit TStreamTimer(TComponent* AOwner) : TComponent(AOwner) { ++LiveComponents; }
  ~TStreamTimer() override { --LiveComponents; }
  int32_t GetInterval() const { return FInterval; }
  void SetInterval(int32_t V) { FInterval = V; }
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool V) { FEnabled = V; }
  const TNotifyEvent& GetOnTimer() const { return FOnTimer; }
  void SetOnTimer(const TNotifyEvent& V) { FOnTimer = V; }
  TStreamTimer* GetPartner() const { return FPartner; }
  // Asks the partner to announce its destruction, so that Notification can clear the borrowed
  // pointer. Nothing is withdrawn from a former partner; its notice has no effect because
  // Notification compares with the current one.
  void SetPartner(TStreamTimer* V) {
    FPartner = V;
    if (V) V->FreeNotification(this);
  }
  void Loaded() override {
    // Logged before the inherited call, so the entry shows the flags as they are on entry, with
    // loading still set.
    Log.push_back("loaded " + GetName() + " " + Flags(*this));
    inherited::Loaded();
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FPartner) FPartner = nullptr;
  }

 private:
  int32_t FInterval = 1000;
  bool FEnabled = true;
  TNotifyEvent FOnTimer;
  TStreamTimer* FPartner = nullptr;  // borrowed; cleared by free notification
};

// Ownership and parentage are separate here: the owner frees the control, while FParent and
// FControls are borrowed pointers that describe the nesting in the text. SetParentComponent keeps
// both sides of that link in step, and the destructor undoes both.
class TStreamControl : public TComponent {
 public:
  QV_CLASS(TStreamControl, TComponent)
  explicit TStreamControl(TComponent* AOwner) : TComponent(AOwner) {
    ++LiveComponents;
    Log.push_back("create");
  }
  ~TStreamControl() override {
    // Takes this control out of its parent's list, then clears the parent pointer of its own
    // children. Without the second step a child destroyed later would erase itself from a list
    // that is already gone.
    SetParentComponent(nullptr);
    for (TStreamControl* C : FControls) C->FParent = nullptr;
    --LiveComponents;
  }

  void SetName(const std::string& V) override {
    inherited::SetName(V);
    Log.push_back("name " + V + " " + Flags(*this));
  }
  int32_t GetLeft() const { return FLeft; }
  void SetLeft(int32_t V) {
    // The log entry names the parent as well, which lets the order test see that a control is
    // parented before its properties are set.
    FLeft = V;
    Log.push_back("left " + GetName() + " in " + (FParent ? FParent->GetName() : std::string("-")) + " " +
                  Flags(*this));
  }
  int32_t GetTop() const { return FTop; }
  void SetTop(int32_t V) { FTop = V; }
  int32_t GetWidth() const { return FWidth; }
  void SetWidth(int32_t V) {
    // The reader turns this into an EReadError at the position of the value and keeps the text, as
    // "cannot set 'Width': a width cannot be negative".
    if (V < 0) throw EConvertError("a width cannot be negative");
    FWidth = V;
  }
  uint16_t GetCount() const { return FCount; }
  void SetCount(uint16_t V) { FCount = V; }
  int64_t GetStamp() const { return FStamp; }
  void SetStamp(int64_t V) { FStamp = V; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool V) { FVisible = V; }
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& V) { FCaption = V; }
  bool GetShowHint() const { return FShowHint; }
  void SetShowHint(bool V) { FShowHint = V; }
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& V) { FHint = V; }
  // The class table uses this as the storage rule of Hint: with ShowHint off, a hint that has been
  // set is still left out of the text.
  bool IsHintStored() const { return FShowHint; }
  TStreamAlign GetAlign() const { return FAlign; }
  void SetAlign(TStreamAlign V) { FAlign = V; }
  TStreamAnchors GetAnchors() const { return FAnchors; }
  void SetAnchors(TStreamAnchors V) { FAnchors = V; }
  int32_t GetColor() const { return FColor; }
  void SetColor(int32_t V) { FColor = V; }
  // Hands out a borrowed pointer. There is no setter, so reading Font.Name = 'Tahoma' changes the
  // font the control already owns, and Font = 1 is an error.
  TStreamFont* GetFont() const { return FFont.get(); }
  TStreamControl* GetBuddy() const { return FBuddy; }
  void SetBuddy(TStreamControl* V) {
    FBuddy = V;
    if (V) V->FreeNotification(this);
  }
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& V) { FOnClick = V; }

  TStreamControl* Parent() const { return FParent; }
  const std::vector<TStreamControl*>& Controls() const { return FControls; }

  // Tells the streaming code that this component belongs in a parent's block. A control without a
  // parent is consequently not written, and one read inside a component that cannot hold it is
  // rejected.
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override { return FParent; }
  void SetParentComponent(TComponent* Value) override {
    // Leaves the old parent's list first, so that a control moved from one parent to another is
    // not listed, and written, twice.
    if (FParent) {
      auto& Siblings = FParent->FControls;
      Siblings.erase(std::remove(Siblings.begin(), Siblings.end(), this), Siblings.end());
    }
    // The cast gives null for a component that is not a TStreamControl, so a control offered to a
    // timer ends up without a parent. GetParentComponent then returns null, and the child is not
    // added to any list.
    FParent = dynamic_cast<TStreamControl*>(Value);
    if (FParent) FParent->FControls.push_back(this);
    if (Value) Log.push_back("parent " + GetName() + " in " + Value->GetName() + " " + Flags(*this));
  }
  // The root lists what it owns that has no parent, then its own controls;
  // every control lists its controls, as the class library does.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override {
    inherited::GetChildren(Proc, Root);
    // Controls owned by something other than the root are passed over, because the description of
    // a root covers the components it owns.
    for (TStreamControl* C : FControls)
      if (C->Owner() == Root) Proc(C);
  }
  void Loaded() override {
    Log.push_back("loaded " + GetName() + " " + Flags(*this));
    inherited::Loaded();
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FBuddy) FBuddy = nullptr;
  }

 private:
  int32_t FLeft = 0;
  int32_t FTop = 0;
  int32_t FWidth = 100;
  uint16_t FCount = 0;
  int64_t FStamp = 0;
  bool FVisible = true;
  bool FShowHint = false;
  std::string FCaption;
  std::string FHint;
  TStreamAlign FAlign = TStreamAlign::None;
  // Must be the same set as the default in the class table. A control with these two anchors
  // writes no Anchors line, so a new one has to begin with them.
  TStreamAnchors FAnchors{TStreamAnchor::Left, TStreamAnchor::Top};
  int32_t FColor = clBtnFace;
  // Created with the control and freed with it, so GetFont has an object to return from
  // construction on.
  TOwned<TStreamFont> FFont{new TStreamFont};
  TStreamControl* FBuddy = nullptr;  // borrowed; cleared by free notification
  TNotifyEvent FOnClick;
  TStreamControl* FParent = nullptr;       // borrowed
  std::vector<TStreamControl*> FControls;  // borrowed: owned by the root
};

// Plays the root. It adds references to a control and to a timer, which may name components that
// come later in the text, and methods that events can be bound to by name.
class TStreamForm : public TStreamControl {
 public:
  QV_CLASS(TStreamForm, TStreamControl)
  using TStreamControl::TStreamControl;
  TStreamControl* GetActiveControl() const { return FActiveControl; }
  void SetActiveControl(TStreamControl* V) {
    FActiveControl = V;
    if (V) V->FreeNotification(this);
  }
  TStreamTimer* GetTimer() const { return FTimer; }
  void SetTimer(TStreamTimer* V) {
    FTimer = V;
    if (V) V->FreeNotification(this);
  }
  const TNotifyEvent& GetOnShow() const { return FOnShow; }
  void SetOnShow(const TNotifyEvent& V) { FOnShow = V; }

  // Records the sender, whereas FormShow records the form itself. The difference lets a test see
  // which method an event has reached.
  void ButtonClick(TObject* Sender) { Clicks.push_back(Sender); }
  void FormShow(TObject* Sender) { Clicks.push_back(this); }
  // Takes an int instead of a sender, so it does not fit TNotifyEvent. It is published to provoke
  // the error for a handler of another type.
  void Resized(int Width) {}
  std::vector<TObject*> Clicks;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    // The inherited call clears FBuddy, which the form gets from TStreamControl; without it a
    // freed buddy would leave a dangling pointer.
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FActiveControl) FActiveControl = nullptr;
    if (Operation == opRemove && AComponent == FTimer) FTimer = nullptr;
  }

 private:
  TStreamControl* FActiveControl = nullptr;  // borrowed
  TStreamTimer* FTimer = nullptr;            // borrowed
  TNotifyEvent FOnShow;
};

// Frees the timer it names when it is freed itself, and may refuse to load:
// the reader's clean-up must notice that the timer is gone already.
class TStreamCleaner : public TComponent {
 public:
  QV_CLASS(TStreamCleaner, TComponent)
  explicit TStreamCleaner(TComponent* AOwner) : TComponent(AOwner) { ++LiveComponents; }
  ~TStreamCleaner() override {
    // If the timer is freed first, Notification has cleared FVictim by now and a dead timer is not
    // freed again. If the cleaner goes first, the timer disappears from the owner's list while the
    // reader may still have it on record.
    TObject::Free(FVictim);
    --LiveComponents;
  }
  TStreamTimer* GetVictim() const { return FVictim; }
  void SetVictim(TStreamTimer* V) {
    FVictim = V;
    if (V) V->FreeNotification(this);
  }
  bool GetFailInLoaded() const { return FFailInLoaded; }
  void SetFailInLoaded(bool V) { FFailInLoaded = V; }
  void Loaded() override {
    inherited::Loaded();
    // Raised after the inherited call, when the rest of the description has been read and
    // references are set, so Victim already points to the timer.
    if (FFailInLoaded) throw EComponentError("refused to load");
  }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    inherited::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FVictim) FVictim = nullptr;
  }

 private:
  TStreamTimer* FVictim = nullptr;  // borrowed, but freed with this component
  bool FFailInLoaded = false;
};

// Its constructor fails, as one that runs out of window handles would.
class TStreamFaulty : public TComponent {
 public:
  QV_CLASS(TStreamFaulty, TComponent)
  explicit TStreamFaulty(TComponent* AOwner) : TComponent(AOwner) { throw EOutOfResources("no handles left"); }
};

// Registered, but it has no factory: it cannot be made from a description.
class TStreamAbstract : public TComponent {
 public:
  QV_CLASS(TStreamAbstract, TComponent)
  using TComponent::TComponent;
  // The pure virtual method makes the class abstract, so no instance can be built although the
  // class name is registered. Reading it gives "class TStreamAbstract cannot be created".
  virtual void MustOverride() = 0;
};

}  // namespace

const TClassInfo& TStreamFont::StaticClassInfo() {
  // Default and Idents apply to the property named just before them, and the writer goes through
  // the properties in the order given here. The table is a function-local static, built on the
  // first call and shared afterwards. Name has no Default call, yet an empty name is not written.
  static const TClassInfo Info = TClassBuilder<TStreamFont>("TStreamFont", TPersistent::StaticClassInfo())
                                     .Property("Charset", &TStreamFont::GetCharset, &TStreamFont::SetCharset)
                                     .Default(1)
                                     .Idents(CharsetIdents)
                                     .Property("Color", &TStreamFont::GetColor, &TStreamFont::SetColor)
                                     .Default(clBlack)
                                     .Idents(ColorIdents)
                                     .Property("Height", &TStreamFont::GetHeight, &TStreamFont::SetHeight)
                                     .Default(-11)
                                     .Property("Name", &TStreamFont::GetName, &TStreamFont::SetName)
                                     .Property("Style", &TStreamFont::GetStyle, &TStreamFont::SetStyle)
                                     .Default(0);
  return Info;
}

const TClassInfo& TStreamTimer::StaticClassInfo() {
  // The default 1 for Enabled stands for true. Interval at 1000 is left out as well, so a timer
  // with untouched properties writes a header and an end with nothing between.
  static const TClassInfo Info = TClassBuilder<TStreamTimer>("TStreamTimer", TComponent::StaticClassInfo())
                                     .Property("Enabled", &TStreamTimer::GetEnabled, &TStreamTimer::SetEnabled)
                                     .Default(1)
                                     .Property("Interval", &TStreamTimer::GetInterval, &TStreamTimer::SetInterval)
                                     .Default(1000)
                                     .Property("OnTimer", &TStreamTimer::GetOnTimer, &TStreamTimer::SetOnTimer)
                                     .Property("Partner", &TStreamTimer::GetPartner, &TStreamTimer::SetPartner);
  return Info;
}

const TClassInfo& TStreamControl::StaticClassInfo() {
  // Left and Top have no default and so are written even when they are 0, while Width is left out
  // at 100. Font has a null setter because its nested properties are set in place. Stored belongs
  // to Hint, the property named before it. Reordering these calls changes the written text and
  // breaks the tests that compare it in full.
  static const TClassInfo Info = TClassBuilder<TStreamControl>("TStreamControl", TComponent::StaticClassInfo())
                                     .Property("Left", &TStreamControl::GetLeft, &TStreamControl::SetLeft)
                                     .Property("Top", &TStreamControl::GetTop, &TStreamControl::SetTop)
                                     .Property("Width", &TStreamControl::GetWidth, &TStreamControl::SetWidth)
                                     .Default(100)
                                     .Property("Count", &TStreamControl::GetCount, &TStreamControl::SetCount)
                                     .Default(0)
                                     .Property("Stamp", &TStreamControl::GetStamp, &TStreamControl::SetStamp)
                                     .Default(0)
                                     .Property("Align", &TStreamControl::GetAlign, &TStreamControl::SetAlign)
                                     .Default(TStreamAlign::None)
                                     .Property("Anchors", &TStreamControl::GetAnchors, &TStreamControl::SetAnchors)
                                     .Default(TStreamAnchors{TStreamAnchor::Left, TStreamAnchor::Top})
                                     .Property("Caption", &TStreamControl::GetCaption, &TStreamControl::SetCaption)
                                     .Property("Color", &TStreamControl::GetColor, &TStreamControl::SetColor)
                                     .Default(clBtnFace)
                                     .Idents(ColorIdents)
                                     .Property("Font", &TStreamControl::GetFont, nullptr)
                                     .Property("Buddy", &TStreamControl::GetBuddy, &TStreamControl::SetBuddy)
                                     .Property("ShowHint", &TStreamControl::GetShowHint, &TStreamControl::SetShowHint)
                                     .Default(0)
                                     .Property("Hint", &TStreamControl::GetHint, &TStreamControl::SetHint)
                                     .Stored(&TStreamControl::IsHintStored)
                                     .Property("Visible", &TStreamControl::GetVisible, &TStreamControl::SetVisible)
                                     .Default(1)
                                     .Property("OnClick", &TStreamControl::GetOnClick, &TStreamControl::SetOnClick);
  return Info;
}

const TClassInfo& TStreamForm::StaticClassInfo() {
  // The inherited properties come first in the text, so ActiveControl, Timer and OnShow follow
  // those of TStreamControl. Method publishes a member function under a name; the reader looks up
  // handler names such as ButtonClick there, and the writer finds the name of a bound handler
  // through it.
  static const TClassInfo Info =
      TClassBuilder<TStreamForm>("TStreamForm", TStreamControl::StaticClassInfo())
          .Property("ActiveControl", &TStreamForm::GetActiveControl, &TStreamForm::SetActiveControl)
          .Property("Timer", &TStreamForm::GetTimer, &TStreamForm::SetTimer)
          .Property("OnShow", &TStreamForm::GetOnShow, &TStreamForm::SetOnShow)
          .Method<&TStreamForm::ButtonClick>("ButtonClick")
          .Method<&TStreamForm::FormShow>("FormShow")
          .Method<&TStreamForm::Resized>("Resized");
  return Info;
}

const TClassInfo& TStreamCleaner::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TStreamCleaner>("TStreamCleaner", TComponent::StaticClassInfo())
          .Property("Victim", &TStreamCleaner::GetVictim, &TStreamCleaner::SetVictim)
          .Property("FailInLoaded", &TStreamCleaner::GetFailInLoaded, &TStreamCleaner::SetFailInLoaded)
          .Default(0);
  return Info;
}

const TClassInfo& TStreamFaulty::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TStreamFaulty>("TStreamFaulty", TComponent::StaticClassInfo());
  return Info;
}

const TClassInfo& TStreamAbstract::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TStreamAbstract>("TStreamAbstract", TComponent::StaticClassInfo());
  return Info;
}

namespace {

class Streaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reader finds a class by the name in an object header, so the classes must be registered
    // before a test reads anything. TStreamFont is missing on purpose: it is created by its
    // control and not from a header. This runs before each test of the fixture, so registering a
    // class repeatedly has to work.
    RegisterClasses({&TStreamForm::StaticClassInfo(), &TStreamControl::StaticClassInfo(),
                     &TStreamTimer::StaticClassInfo(), &TStreamCleaner::StaticClassInfo(),
                     &TStreamAbstract::StaticClassInfo(), &TStreamFaulty::StaticClassInfo()});
    Log.clear();
    // Taken after the registration and compared in TearDown, when the test's own TOwned variables
    // have already released their components.
    LiveBefore = LiveComponents;
  }
  // A count above the starting value means a component was not freed, one below it means a
  // destructor ran too often. The check runs after failed reads too, which covers the reader's
  // clean-up.
  void TearDown() override { EXPECT_EQ(LiveComponents, LiveBefore) << "components leaked or freed twice"; }
  int LiveBefore = 0;
};

// A form as the writer writes it: every kind of value, nested objects with
// their own defaults, children within children, and references both ways.
const char* const FullForm =
    "object Form1: TStreamForm\n"
    "  Left = 300\n"
    "  Top = -198\n"
    "  Anchors = []\n"
    "  Caption = 'It''s a '#13#10'two-line caption'#9'and a tab'\n"
    "  Color = clRed\n"
    "  Font.Charset = ANSI_CHARSET\n"
    "  Font.Height = -13\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = [fsBold, fsUnderline]\n"
    "  ShowHint = True\n"
    "  Hint = 'Hint text'\n"
    "  ActiveControl = Button2\n"
    "  Timer = Timer1\n"
    "  OnShow = FormShow\n"
    "  object Timer1: TStreamTimer\n"
    "    Enabled = False\n"
    "    Interval = 250\n"
    "    OnTimer = ButtonClick\n"
    "  end\n"
    "  object Panel1: TStreamControl\n"
    "    Left = 8\n"
    "    Top = 16\n"
    "    Width = 200\n"
    "    Count = 65535\n"
    "    Align = alTop\n"
    "    Anchors = [akLeft, akTop, akRight]\n"
    "    Color = 1234567\n"
    "    Buddy = Form1\n"
    "    Visible = False\n"
    "    object Button1: TStreamControl\n"
    "      Left = 0\n"
    "      Top = 0\n"
    "      Caption = 'OK'\n"
    "      Font.Color = clBtnFace\n"
    "      Buddy = Button2\n"
    "      OnClick = ButtonClick\n"
    "    end\n"
    "    object Button2: TStreamControl\n"
    "      Left = 80\n"
    "      Top = 0\n"
    "      Caption = 'Cancel'\n"
    "      OnClick = ButtonClick\n"
    "    end\n"
    "  end\n"
    "end\n";

TEST_F(Streaming, ReadingAndWritingBackGivesTheSameText) {
  TOwned<TComponent> Root(CreateComponentFromText(FullForm, nullptr));
  auto* Form = dynamic_cast<TStreamForm*>(Root.get());
  ASSERT_NE(Form, nullptr);
  // Compared byte for byte, so FullForm has to keep to the writer's form: two spaces for each
  // level, properties in table order, defaults left out. The zero Left and Top of Button1 are
  // there because those two properties have no default.
  EXPECT_EQ(WriteComponentText(Form), FullForm);

  // Spot checks that the values arrived through the setters, not just the text.
  EXPECT_EQ(Form->GetName(), "Form1");
  EXPECT_EQ(Form->GetTop(), -198);
  EXPECT_EQ(Form->GetCaption(), "It's a \r\ntwo-line caption\tand a tab");
  EXPECT_TRUE(Form->GetAnchors().Empty());
  // ANSI_CHARSET is 0, whereas a new font starts at 1, so this shows that the identifier was
  // translated and the value stored.
  EXPECT_EQ(Form->GetFont()->GetCharset(), 0);
  EXPECT_EQ(Form->GetFont()->GetStyle(), (TStreamFontStyles{TStreamFontStyle::Bold, TStreamFontStyle::Underline}));
  auto* Panel = dynamic_cast<TStreamControl*>(Form->FindComponent("Panel1"));
  auto* Button1 = dynamic_cast<TStreamControl*>(Form->FindComponent("Button1"));
  auto* Button2 = dynamic_cast<TStreamControl*>(Form->FindComponent("Button2"));
  ASSERT_TRUE(Panel && Button1 && Button2);
  EXPECT_EQ(Panel->GetCount(), 65535);
  EXPECT_EQ(Panel->GetAlign(), TStreamAlign::Top);
  EXPECT_EQ(Panel->Parent(), Form);
  EXPECT_EQ(Button1->Parent(), Panel);
  // Both buttons are owned by the form but listed by the panel, in the order of the text.
  EXPECT_EQ(Panel->Controls(), (std::vector<TStreamControl*>{Button1, Button2}));
  EXPECT_EQ(Panel->GetBuddy(), Form);
  EXPECT_EQ(Button1->GetBuddy(), Button2);
  EXPECT_EQ(Button1->GetFont()->GetColor(), clBtnFace);
  EXPECT_EQ(Form->GetActiveControl(), Button2);
  EXPECT_EQ(Form->GetTimer(), Form->FindComponent("Timer1"));

  // The bound events reach the form's methods.
  Button2->GetOnClick()(Button2);
  // FormShow records the form, so the null sender does not matter; the other two calls record the
  // sender they are given.
  Form->GetOnShow()(nullptr);
  Form->GetTimer()->GetOnTimer()(Button1);
  EXPECT_EQ(Form->Clicks, (std::vector<TObject*>{Button2, Form, Button1}));
}

TEST_F(Streaming, ComponentsMadeInCodeSurviveWriteReadWrite) {
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  Form->SetName("MainForm");
  Form->SetCaption(std::string("bytes \x01\x7f\xe9 and 'quotes'"));
  Form->SetColor(static_cast<int32_t>(0x80000012u));  // a system colour without an identifier
  Form->SetTag(-5);
  auto* Box = New<TStreamControl>(Form.get());
  Box->SetName("Box");
  Box->SetParentComponent(Form.get());
  auto* Inner = New<TStreamControl>(Form.get());
  Inner->SetName("Inner");
  Inner->SetParentComponent(Box);
  // Written as a subtraction because 2147483648 does not fit in an int and the minus sign is
  // applied after the literal.
  Inner->SetLeft(-2147483647 - 1);
  Inner->SetAnchors({TStreamAnchor::Bottom});
  Inner->GetFont()->SetName("Tahoma");
  auto* Timer = New<TStreamTimer>(Form.get());
  Timer->SetName("Tick");
  Box->SetBuddy(Inner);
  Form->SetTimer(Timer);
  // A handler set in code is no published method and is not written.
  Inner->SetOnClick([](TObject*) {});
  const TClassInfo& FormClass = TStreamForm::StaticClassInfo();
  // Binds the event through the class table, which gives the writer a target and a published
  // method to name. The lambda set above offers neither, so OnClick is missing from the text.
  FormClass.FindProperty("OnShow")->SetMethod(*Form, Form.get(), FormClass.FindMethod("FormShow"));

  std::string First = WriteComponentText(Form.get());
  // Byte 0xE9 is followed by a space and so is not a whole UTF-8 character; it is written as the
  // code #233. The quotes around the word are doubled.
  EXPECT_NE(First.find("Caption = 'bytes '#1#127#233' and ''quotes'''\n"), std::string::npos) << First;
  // 0x80000012 as a signed number is -2147483648 + 18 = -2147483630. There is no identifier for
  // it, so the decimal value is written.
  EXPECT_NE(First.find("Color = -2147483630\n"), std::string::npos) << First;
  EXPECT_EQ(First.find("OnClick"), std::string::npos) << First;
  // Non-visual components come before the controls, as the root lists them.
  EXPECT_LT(First.find("object Tick"), First.find("object Box"));

  TOwned<TComponent> Copy(CreateComponentFromText(First, nullptr));
  // Compares text with text, so a value lost in either direction shows up, including properties
  // that are not looked at one by one below.
  EXPECT_EQ(WriteComponentText(Copy.get()), First);
  auto* CopyForm = dynamic_cast<TStreamForm*>(Copy.get());
  auto* CopyInner = dynamic_cast<TStreamControl*>(Copy->FindComponent("Inner"));
  ASSERT_TRUE(CopyForm && CopyInner);
  EXPECT_EQ(CopyForm->GetCaption(), Form->GetCaption());
  EXPECT_EQ(CopyForm->GetTag(), -5);
  EXPECT_EQ(CopyInner->GetLeft(), INT32_MIN);
  EXPECT_EQ(CopyInner->Parent(), CopyForm->FindComponent("Box"));
}

TEST_F(Streaming, DefaultsAndStoredRulesKeepValuesOut) {
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  Form->SetName("F");
  Form->SetHint("not stored while ShowHint is off");
  auto* Plain = New<TStreamControl>(Form.get());
  Plain->SetName("Plain");
  Plain->SetParentComponent(Form.get());
  Plain->GetFont()->SetHeight(-11);  // its default: the font writes nothing
  // Width, Anchors, Color and the font are at their defaults and produce no line, an empty Caption
  // produces none either, and Hint is held back by its storage rule.
  EXPECT_EQ(WriteComponentText(Form.get()),
            "object F: TStreamForm\n"
            "  Left = 0\n"
            "  Top = 0\n"
            "  object Plain: TStreamControl\n"
            "    Left = 0\n"
            "    Top = 0\n"
            "  end\n"
            "end\n");
  Plain->GetFont()->SetHeight(12);
  // The hint has been there all along; switching ShowHint on lets the storage rule pass it.
  Form->SetShowHint(true);
  std::string Text = WriteComponentText(Form.get());
  EXPECT_NE(Text.find("    Font.Height = 12\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("  Hint = 'not stored while ShowHint is off'\n"), std::string::npos) << Text;
}

TEST_F(Streaming, ReadingFollowsTheClassLibraryOrder) {
  const char* Text =
      "object Form1: TStreamForm\n"
      "  Left = 1\n"
      "  object Panel1: TStreamControl\n"
      "    Left = 2\n"
      "    object Button1: TStreamControl\n"
      "      Left = 3\n"
      "    end\n"
      "  end\n"
      "  object Timer1: TStreamTimer\n"
      "  end\n"
      "end\n";
  TOwned<TComponent> Root(CreateComponentFromText(Text, nullptr));
  // Created, named and parented before its properties are set; every
  // property is set while the component is loading and reading; nothing is
  // loaded before everything is read; Loaded runs in reading order, root
  // first, with reading already over.
  EXPECT_EQ(Log, (std::vector<std::string>{
                     "create",
                     "name Form1 LR",
                     "left Form1 in - LR",
                     "create",
                     "name Panel1 LR",
                     "parent Panel1 in Form1 LR",
                     "left Panel1 in Form1 LR",
                     "create",
                     "name Button1 LR",
                     "parent Button1 in Panel1 LR",
                     "left Button1 in Panel1 LR",
                     "loaded Form1 L",
                     "loaded Panel1 L",
                     "loaded Button1 L",
                     "loaded Timer1 L",
                 }));
  for (int I = 0; I < Root->ComponentCount(); ++I) EXPECT_EQ(Flags(*Root->Components(I)), "-");
  EXPECT_EQ(Flags(*Root), "-");
}

TEST_F(Streaming, ExistingRootTakesTheHeaderNameAndAnAncestorClass) {
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  // The header may name an ancestor of the existing root's class, here TStreamControl for a
  // TStreamForm, and the form keeps its own class, so ActiveControl is still found. Property,
  // component and set element names match in any case. Caption occurs twice and the later value
  // stays. Strings are joined with '+' across line ends, and -$10 reads as -16.
  ReadComponentText(Form.get(),
                    "object Dialog: TStreamControl\n"
                    "  Caption = 'long' +\n"
                    "    ' caption' + #33\n"
                    "  CAPTION = 'replaced' +\n"
                    "  ' caption'\n"
                    "  font.style = [FSITALIC]\n"
                    "  color = $FF\n"
                    "  Top = $7FFFFFFF\n"
                    "  Left = -$10\n"
                    "  activecontrol = dialog.b\n"
                    "  Timer = nil\n"
                    "  object B: TStreamControl\n"
                    "    color = $8000000F\n"
                    "    buddy = DIALOG\n"
                    "  end\n"
                    "end\n");
  EXPECT_EQ(Form->GetName(), "Dialog");
  EXPECT_EQ(Form->GetCaption(), "replaced caption");
  EXPECT_EQ(Form->GetFont()->GetStyle(), TStreamFontStyles{TStreamFontStyle::Italic});
  EXPECT_EQ(Form->GetColor(), clRed);
  EXPECT_EQ(Form->GetTop(), INT32_MAX);
  EXPECT_EQ(Form->GetLeft(), -16);
  auto* B = dynamic_cast<TStreamControl*>(Form->FindComponent("B"));
  ASSERT_NE(B, nullptr);
  // dialog.b starts with the root's new name and refers to a component that comes later in the
  // text, so it can be resolved once the header has been applied and B exists.
  EXPECT_EQ(Form->GetActiveControl(), B);
  EXPECT_EQ(B->GetColor(), clBtnFace);
  EXPECT_EQ(B->GetBuddy(), Form.get());
  EXPECT_EQ(Flags(*Form), "-");
}

TEST_F(Streaming, AComponentFreedBehindTheReadersBackIsNotFreedAgain) {
  // The cleaner frees Timer1 when it goes itself; its Loaded then fails, and
  // the clean-up must free the cleaner without touching Timer1 again.
  const char* Text =
      "object Form1: TStreamForm\n"
      "  object Timer1: TStreamTimer\n"
      "  end\n"
      "  object Cleaner: TStreamCleaner\n"
      "    Victim = Timer1\n"
      "    FailInLoaded = True\n"
      "  end\n"
      "end\n";
  // Here the reader made the root too, so the root has to go along with its components; the
  // fixture's count confirms it.
  EXPECT_THROW(CreateComponentFromText(Text, nullptr), EComponentError);

  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  EXPECT_THROW(ReadComponentText(Form.get(), Text), EComponentError);
  // The existing form survives but must own nothing from the failed read, neither the cleaner nor
  // the timer that the cleaner freed.
  EXPECT_EQ(Form->ComponentCount(), 0);
}

TEST_F(Streaming, WriterRefusesWhatCannotBeReadBack) {
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  // TStreamAlign has four values, 0 to 3, so 9 has no name the writer could put down.
  Form->SetAlign(static_cast<TStreamAlign>(9));
  EXPECT_THROW(WriteComponentText(Form.get()), EWriteError);
  Form->SetAlign(TStreamAlign::Client);
  // Bit 6 lies beyond the four anchors, which use bits 0 to 3. Dropping it silently would change
  // the set on reading back.
  Form->SetAnchors(TStreamAnchors::FromBits(1u << 6));
  EXPECT_THROW(WriteComponentText(Form.get()), EWriteError);
  Form->SetAnchors({});
  // A control listed under two parents would be written twice.
  auto* A = New<TStreamControl>(Form.get());
  A->SetName("A");
  A->SetParentComponent(Form.get());
  auto* B = New<TStreamControl>(Form.get());
  B->SetName("B");
  B->SetParentComponent(A);
  // Puts A into B's list while A's parent is still the form. A already contains B, so a writer
  // that simply followed the lists would go round without end.
  const_cast<std::vector<TStreamControl*>&>(B->Controls()).push_back(A);
  EXPECT_THROW(WriteComponentText(Form.get()), EWriteError);
  // Emptied by hand because B is not A's parent: nothing would take A off this list when A is
  // freed, and B's destructor would then write into A if A had gone first.
  const_cast<std::vector<TStreamControl*>&>(B->Controls()).clear();
  EXPECT_NO_THROW(WriteComponentText(Form.get()));
}

// Twenty thousand components, each referring to the one before: the look-ups
// by name must keep this quick even under the sanitizers.
TEST_F(Streaming, ManyComponentsKeepTheirOrderNamesAndReferences) {
  constexpr int Count = 20000;
  // The form's Timer names the last component, T19999, before any component has been read, which
  // adds a forward reference to the chain of backward ones.
  std::string Text = "object Form1: TStreamForm\n  Left = 0\n  Top = 0\n  Timer = T" + std::to_string(Count - 1) + "\n";
  for (int I = 0; I < Count; ++I) {
    // Intervals run from 1001 to 21000. Starting at 1001 avoids the default of 1000, which the
    // writer would leave out and the comparison with the text would miss.
    Text += "  object T" + std::to_string(I) + ": TStreamTimer\n    Interval = " + std::to_string(I + 1001) + "\n";
    if (I > 0) Text += "    Partner = T" + std::to_string(I - 1) + "\n";
    Text += "  end\n";
  }
  Text += "end\n";
  TOwned<TComponent> Root(CreateComponentFromText(Text, nullptr));
  auto* Form = dynamic_cast<TStreamForm*>(Root.get());
  ASSERT_NE(Form, nullptr);
  ASSERT_EQ(Form->ComponentCount(), Count);
  for (int I = 0; I < Count; ++I) {
    auto* T = dynamic_cast<TStreamTimer*>(Form->Components(I));
    ASSERT_NE(T, nullptr);
    ASSERT_EQ(T->GetName(), "T" + std::to_string(I));
    ASSERT_EQ(T->GetInterval(), I + 1001);  // never the default, which is not written
    ASSERT_EQ(T->GetPartner(), I > 0 ? Form->Components(I - 1) : nullptr) << I;
  }
  EXPECT_EQ(Form->GetTimer(), Form->Components(Count - 1));
  // The lookup ignores case: t12345 finds T12345.
  EXPECT_EQ(Form->FindComponent("t12345"), Form->Components(12345));
  // Compared without the test framework's diff, which is quadratic itself.
  std::string Written = WriteComponentText(Form);
  // The form with four iterators stops at the end of the shorter text, so a cut-off result is
  // compared without reading beyond its end.
  auto Mismatch = std::mismatch(Written.begin(), Written.end(), Text.begin(), Text.end());
  EXPECT_TRUE(Written == Text) << "differs at offset " << (Mismatch.first - Written.begin()) << ": "
                               << std::string(Mismatch.first, Written.end()).substr(0, 80);

  // The same text failing at its very end, read into a form that owns a
  // component already: all twenty thousand go again, the form's own stays.
  TOwned<TStreamForm> Existing(New<TStreamForm>(nullptr));
  auto* Own = New<TStreamTimer>(Existing.get());
  Own->SetName("Mine");
  // The stray x follows the root's end, so the error comes when all the components have been
  // created already.
  EXPECT_THROW(ReadComponentText(Existing.get(), Text + "x"), EReadError);
  EXPECT_EQ(Existing->ComponentCount(), 1);
  EXPECT_EQ(Existing->Components(0), Own);
  EXPECT_EQ(Existing->FindComponent("T7"), nullptr);
}

TEST_F(Streaming, HexadecimalGivesBitPatternsUpToThePropertysWidth) {
  // The largest pattern of each width is accepted; one more is rejected by
  // the table of malformed texts below.
  struct TRow {
    // Get reads back the property that the line sets and widens it to 64 bits, so that one
    // comparison serves properties of 8, 16, 32 and 64 bits.
    const char* Line;
    int64_t Expected;
    std::function<int64_t(TStreamForm&)> Get;
  };
  auto Color = [](TStreamForm& F) -> int64_t { return F.GetColor(); };
  auto Stamp = [](TStreamForm& F) -> int64_t { return F.GetStamp(); };
  // Hexadecimal digits fill the property's bits: for a signed 32-bit colour $80000000 is the
  // smallest value and $FFFFFFFF is -1. A minus sign negates the magnitude instead, so -$80000000
  // is the smallest value as well. Count and Charset are unsigned, where $FFFF and $FF are simply
  // 65535 and 255.
  const TRow Rows[] = {
      {"Color = $7FFFFFFF", INT32_MAX, Color},
      {"Color = $80000000", INT32_MIN, Color},
      {"Color = $FFFFFFFF", -1, Color},
      {"Color = -$80000000", INT32_MIN, Color},
      {"Count = $FFFF", 65535, [](TStreamForm& F) -> int64_t { return F.GetCount(); }},
      {"Font.Charset = $FF", 255, [](TStreamForm& F) -> int64_t { return F.GetFont()->GetCharset(); }},
      {"Stamp = $7FFFFFFFFFFFFFFF", INT64_MAX, Stamp},
      {"Stamp = $8000000000000000", INT64_MIN, Stamp},
      {"Stamp = $FFFFFFFFFFFFFFFF", -1, Stamp},
      {"Stamp = -$8000000000000000", INT64_MIN, Stamp},
  };
  for (const TRow& Row : Rows) {
    // A new form for each row, so that a value left by an earlier line cannot make a later row
    // pass.
    TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
    try {
      ReadComponentText(Form.get(), "object F: TStreamForm\n  " + std::string(Row.Line) + "\nend\n");
    } catch (const EReadError& E) {
      ADD_FAILURE() << Row.Line << ": " << E.what();
      continue;
    }
    EXPECT_EQ(Row.Get(*Form), Row.Expected) << Row.Line;
  }
}

TEST_F(Streaming, AByteOrderMarkBeforeTheTextIsSkipped) {
  // The mark is skipped, not stored: the text written back equals FullForm, which has none.
  TOwned<TComponent> Root(CreateComponentFromText(std::string("\xEF\xBB\xBF") + FullForm, nullptr));
  EXPECT_EQ(WriteComponentText(Root.get()), FullForm);
}

TEST_F(Streaming, ReferencesToAnotherOwnersComponentsAreWrittenThroughTheOwnerAndReadBack) {
  // Another form and a data module share the form's owner, as the
  // application owns every form; their components are named through them.
  TOwned<TComponent> App(New<TComponent>(nullptr));
  // App has no name and is freed last by its TOwned; it owns both forms, so neither needs a TOwned
  // of its own.
  auto* Data = New<TStreamForm>(App.get());
  Data->SetName("Data");
  auto* Tick = New<TStreamTimer>(Data);
  Tick->SetName("Tick");
  auto* Field = New<TStreamControl>(Data);
  Field->SetName("Field");
  Field->SetParentComponent(Data);
  auto* Form = New<TStreamForm>(App.get());
  Form->SetName("Form1");
  Form->SetTimer(Tick);
  Form->SetActiveControl(Field);
  Form->SetBuddy(Data);
  std::string Text = WriteComponentText(Form);
  // A component that shares the form's owner is named directly, one owned by another form through
  // that form: Data, but Data.Field.
  for (const char* Line : {"  Buddy = Data\n", "  ActiveControl = Data.Field\n", "  Timer = Data.Tick\n"})
    EXPECT_NE(Text.find(Line), std::string::npos) << Line << " missing from\n" << Text;

  // The original goes first, since the copy is read with the same name, Form1, and the same owner.
  TObject::Free(Form);
  auto* Copy = dynamic_cast<TStreamForm*>(CreateComponentFromText(Text, App.get()));
  ASSERT_NE(Copy, nullptr);
  EXPECT_EQ(Copy->GetTimer(), Tick);
  EXPECT_EQ(Copy->GetActiveControl(), Field);
  EXPECT_EQ(Copy->GetBuddy(), Data);
  EXPECT_EQ(WriteComponentText(Copy), Text);
}

TEST_F(Streaming, WriterRefusesReferencesThatWouldNotReadBack) {
  // Expects WriteComponentText to raise EWriteError with the fragment somewhere in its message. If
  // a text is written after all, it is printed, which shows the reference that got through.
  auto ExpectRefused = [](TComponent* Root, const char* Fragment) {
    try {
      std::string Text = WriteComponentText(Root);
      ADD_FAILURE() << "written:\n" << Text;
    } catch (const EWriteError& E) {
      EXPECT_NE(std::string(E.what()).find(Fragment), std::string::npos) << E.what();
    }
  };
  // A control that no parent holds is not written, so a reference to it
  // would name nothing.
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  Form->SetName("Form1");
  auto* Loose = New<TStreamControl>(Form.get());
  Loose->SetName("Loose");
  // Loose is owned by the form but has no parent, so no block would contain it. Giving it a parent
  // further down is enough to make the same reference writable.
  Form->SetActiveControl(Loose);
  ExpectRefused(Form.get(),
                "'ActiveControl' of TStreamForm 'Form1' refers to TStreamControl 'Loose', which is not written");
  Loose->SetParentComponent(Form.get());
  EXPECT_NO_THROW(WriteComponentText(Form.get()));

  // A component named like the root hides the root from references.
  auto* Twin = New<TStreamTimer>(Form.get());
  // The name Form1 is looked up among the form's components before it is taken for the form
  // itself, so it would lead to the timer. Renaming the timer removes the clash.
  Twin->SetName("Form1");
  Loose->SetBuddy(Form.get());
  ExpectRefused(Form.get(),
                "'Buddy' of TStreamControl 'Loose' refers to TStreamForm 'Form1' as 'Form1', which reads back as "
                "TStreamTimer 'Form1'");
  Twin->SetName("Twin");
  EXPECT_NO_THROW(WriteComponentText(Form.get()));

  // A component whose owner has no name and is not the root has no name
  // the reader could find.
  TOwned<TComponent> Nameless(New<TComponent>(nullptr));
  // The owner has no name to put in front of the dot, so the reference would be just 'Far', and
  // neither the form nor its components answer to that.
  auto* Far = New<TStreamTimer>(Nameless.get());
  Far->SetName("Far");
  Form->SetTimer(Far);
  ExpectRefused(Form.get(), "refers to TStreamTimer 'Far' as 'Far', which names nothing");
}

TEST_F(Streaming, EventsBoundToAnotherRootsMethodsAreNotWritten) {
  // Only the root's own published methods are written: the reader binds a
  // name to the root it reads into, which would be the wrong form.
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  Form->SetName("Form1");
  TOwned<TStreamForm> Other(New<TStreamForm>(nullptr));
  Other->SetName("Other");
  const TClassInfo& FormClass = TStreamForm::StaticClassInfo();
  // The first argument is the object that has the event, the second the object the method is
  // called on. Here they are different forms, and the method's name alone could not say so.
  FormClass.FindProperty("OnShow")->SetMethod(*Form, Other.get(), FormClass.FindMethod("FormShow"));
  std::string Text = WriteComponentText(Form.get());
  EXPECT_EQ(Text.find("OnShow"), std::string::npos) << Text;
  FormClass.FindProperty("OnShow")->SetMethod(*Form, Form.get(), FormClass.FindMethod("FormShow"));
  Text = WriteComponentText(Form.get());
  EXPECT_NE(Text.find("  OnShow = FormShow\n"), std::string::npos) << Text;
}

// Texts that read, written and read again: the second writing must give
// what the first gave, whatever the first text looked like.
TEST_F(Streaming, TrickyTextsSurviveWritingAndReadingBack) {
  using namespace std::string_literals;
  // The second member is a std::string so that a text can contain zero bytes; the s suffix on the
  // padded text keeps them, where a plain literal would be cut at the first.
  const std::vector<std::pair<const char*, std::string>> Texts{
      {"the full form", FullForm},
      {"byte order mark, CR LF, tabs and odd spacing",
       "\xEF\xBB\xBFobject  Form1 :TStreamForm\r\n\tLeft=1\r\n\tobject B:TStreamControl\r\n\tend\r\nend\r\n"},
      {"zero padding after the end", "object Form1: TStreamForm\nend\n\0\0\0"s},
      {"names and references in another case",
       "object Form1: TStreamForm\n  activecontrol = FORM1.b\n  onshow = formshow\n"
       "  object B: TStreamControl\n    BUDDY = form1\n    onclick = BUTTONCLICK\n  end\nend\n"},
      {"components without names",
       "object TStreamForm\n  object TStreamControl\n    object TStreamTimer\n    end\n"
       "  end\n  object TStreamTimer\n  end\nend\n"},
      {"a timer written inside a control and inside a timer",
       "object Form1: TStreamForm\n  Timer = T2\n  object P: TStreamControl\n    object T1: TStreamTimer\n"
       "      object T2: TStreamTimer\n      end\n    end\n  end\nend\n"},
      {"the extremes of every width",
       "object Form1: TStreamForm\n  Left = -$80000000\n  Top = $7FFFFFFF\n  Color = $FFFFFFFF\n"
       "  Count = $FFFF\n  Stamp = -$8000000000000000\n  Font.Charset = $FF\n  Font.Color = $80000000\n"
       "  Tag = -1\nend\n"},
      {"strings of every byte, joined and empty",
       "object Form1: TStreamForm\n  Caption = '' + 'a''b' + #0#1#9#10#13 + #$7F#$80#$FF + ''''\n"
       "  Hint = ''\n  ShowHint = True\n  Font.Name = #39\nend\n"},
      {"sets empty, full and out of order",
       "object Form1: TStreamForm\n  Anchors = []\n  Font.Style = [fsUnderline, fsBold, fsItalic, fsBold]\n"
       "  object B: TStreamControl\n    Anchors = [akBottom, akRight, akTop, akLeft]\n  end\nend\n"},
      {"names that start like reserved words",
       "object Ending: TStreamForm\n  ActiveControl = objects\n  Buddy = Ending\n  object objects: TStreamControl\n"
       "    Buddy = nil1\n  end\n  object nil1: TStreamControl\n  end\n  object _inline: TStreamTimer\n"
       "  end\n  object Inherited1: TStreamTimer\n    Partner = _INLINE\n  end\nend\n"},
      {"a reference written before the component it names",
       "object Form1: TStreamForm\n  object A: TStreamControl\n    Buddy = B\n  end\n"
       "  object B: TStreamControl\n    Buddy = A\n  end\nend\n"},
  };
  for (const auto& [What, Text] : Texts) {
    SCOPED_TRACE(What);
    // Declared outside the try block so that a failure while reading the text back can still print
    // what was written.
    std::string First, Second;
    try {
      TOwned<TComponent> Root(CreateComponentFromText(Text, nullptr));
      First = WriteComponentText(Root.get());
      TOwned<TComponent> Again(CreateComponentFromText(First, nullptr));
      Second = WriteComponentText(Again.get());
    } catch (const Exception& E) {
      ADD_FAILURE() << E.what() << "\nafter writing:\n" << First;
      continue;
    }
    // The input itself is not compared, because the writer puts it into its own form: a bare
    // Left=1 gains spaces, and $7FFFFFFF becomes a decimal number.
    EXPECT_EQ(First, Second);
  }
}

// ---------------------------------------------------------------------------
// Malformed descriptions.

enum class TReadMode { Both, CreateOnly, IntoExistingOnly };

// One malformed text with the error it must raise. What also becomes part of the test's name, Line
// and Column count from 1, and Fragment has to occur somewhere in the message.
struct TBadText {
  const char* What;
  std::string Text;
  int Line;
  int Column;
  const char* Fragment;
  // A row needs a mode other than Both when the root's class decides the outcome. An unknown root
  // class is tried by creation alone, while a valid TStreamTimer root is wrong just for an
  // existing TStreamForm.
  TReadMode Mode = TReadMode::Both;
};

std::string DeeplyNested(int Levels) {
  std::string Text = "object Form1: TStreamForm\n";
  for (int I = 0; I < Levels; ++I) Text += "object C" + std::to_string(I) + ": TStreamControl\n";
  for (int I = 0; I < Levels; ++I) Text += "end\n";
  return Text + "end\n";
}

const std::string Head = "object Form1: TStreamForm\n";

std::vector<TBadText> BadTexts() {
  return {
      {"empty input", "", 1, 1, "expected 'object' but found end of input"},
      {"no header", "  Left = 1\n", 1, 3, "expected 'object' but found 'Left'"},
      {"stray character", Head + "  Left = %\nend\n", 2, 10, "invalid character '%'"},
      {"control character", Head + "  Left = 1\x01\nend\n", 2, 11, "invalid character #1"},
      {"unterminated string", Head + "  Caption = 'abc\nend\n", 2, 13, "unterminated string"},
      {"character code too big", Head + "  Caption = 'a'#70000\nend\n", 2, 16, "character code out of range"},
      {"missing =", Head + "  Visible Caption = 'x'\nend\n", 2, 11, "expected '=' but found 'Caption'"},
      {"missing value", Head + "  Left =\nend\n", 3, 1, "expected an integer for 'Left' but found 'end'"},
      {"truncated in a child", Head + "  object B: TStreamControl\n    Left = 1\n", 4, 1,
       "expected a property name, 'object' or 'end' but found end of input"},
      {"missing root end", Head + "  object B: TStreamControl\n  end\n", 4, 1,
       "expected 'object' or 'end' but found end of input"},
      {"property after a child", Head + "  object B: TStreamControl\n  end\n  Left = 1\nend\n", 4, 3,
       "expected 'object' or 'end' but found 'Left'"},
      {"header without class", "object Form1:\nend\n", 2, 1, "expected a class name but found 'end'"},
      {"unknown class", Head + "  object X1: TNope\n  end\nend\n", 2, 14, "unknown class 'TNope'"},
      {"unknown root class", "object Form1: TNope\nend\n", 1, 15, "unknown class 'TNope'", TReadMode::CreateOnly},
      {"class without factory", Head + "  object X1: TStreamAbstract\n  end\nend\n", 2, 14,
       "class TStreamAbstract cannot be created"},
      {"constructor fails", Head + "  object X1: TStreamFaulty\n  end\nend\n", 2, 14,
       "cannot create TStreamFaulty: no handles left"},
      {"setter refuses the value", Head + "  object B: TStreamControl\n    Width = -1\n  end\nend\n", 3, 13,
       "cannot set 'Width': a width cannot be negative"},
      {"root of another class", "object Form1: TStreamTimer\nend\n", 1, 15,
       "expected class TStreamForm or one of its ancestors but found 'TStreamTimer'", TReadMode::IntoExistingOnly},
      {"unknown property", Head + "  Nope = 1\nend\n", 2, 3, "unknown property 'Nope' of TStreamForm"},
      {"unknown nested property", Head + "  Font.Nope = 1\nend\n", 2, 8, "unknown property 'Font.Nope' of TStreamForm"},
      {"nested name on a plain property", Head + "  Left.X = 1\nend\n", 2, 3,
       "property 'Left' has no nested properties"},
      {"object given a value", Head + "  Font = 1\nend\n", 2, 10, "property 'Font' holds an object"},
      {"string for an integer", Head + "  Left = 'abc'\nend\n", 2, 10,
       "expected an integer for 'Left' but found string 'abc'"},
      {"unknown integer identifier", Head + "  Color = clNope\nend\n", 2, 11,
       "expected an integer or a known identifier for 'Color' but found 'clNope'"},
      {"integer for a string", Head + "  Caption = 12\nend\n", 2, 13, "expected a string for 'Caption' but found '12'"},
      {"'+' without a string", Head + "  Caption = 'a' +\n  Left = 1\nend\n", 3, 3, "expected a string after '+'"},
      {"not a boolean", Head + "  Visible = Yes\nend\n", 2, 13, "expected True or False for 'Visible' but found 'Yes'"},
      {"not an enumeration value", Head + "  Align = alMiddle\nend\n", 2, 11,
       "expected a value of the enumeration for 'Align' but found 'alMiddle'"},
      {"unknown set element", Head + "  Anchors = [akLeft, akMiddle]\nend\n", 2, 22,
       "unknown element 'akMiddle' in the set 'Anchors'"},
      {"unclosed set", Head + "  Anchors = [akLeft\nend\n", 3, 1, "expected ',' or ']' but found 'end'"},
      {"above a 32-bit property", Head + "  Left = 2147483648\nend\n", 2, 10,
       "integer 2147483648 out of range for 'Left' (-2147483648..2147483647)"},
      {"below a 32-bit property", Head + "  Left = -2147483649\nend\n", 2, 10, "out of range for 'Left'"},
      {"hex beyond 32 bits", Head + "  Left = $100000000\nend\n", 2, 10, "out of range for 'Left'"},
      {"hex beyond a 32-bit colour", Head + "  Color = $100000000\nend\n", 2, 11,
       "integer $100000000 out of range for 'Color'"},
      {"below a 32-bit colour", Head + "  Color = -$80000001\nend\n", 2, 11, "out of range for 'Color'"},
      {"hex beyond 16 bits", Head + "  Count = $10000\nend\n", 2, 11, "integer $10000 out of range for 'Count'"},
      {"hex beyond 8 bits", Head + "  Font.Charset = $100\nend\n", 2, 18,
       "integer $100 out of range for 'Font.Charset'"},
      {"hex beyond 64 bits", Head + "  Stamp = $10000000000000000\nend\n", 2, 11, "out of range for 'Stamp'"},
      {"byte order mark then no header", "\xEF\xBB\xBF  Left = 1\n", 1, 3, "expected 'object' but found 'Left'"},
      {"byte order mark after the start", Head + "\xEF\xBB\xBF  Left = 1\nend\n", 2, 1, "invalid character #239"},
      {"negative for an unsigned property", Head + "  Count = -1\nend\n", 2, 11,
       "integer -1 out of range for 'Count' (0..65535)"},
      {"beyond 64 bits", Head + "  Tag = 99999999999999999999\nend\n", 2, 9, "out of range for 'Tag'"},
      {"not an integer", Head + "  Left = 12px\nend\n", 2, 10, "invalid number '12px'"},
      {"unresolved reference", Head + "  ActiveControl = Button9\nend\n", 2, 19,
       "unresolved component reference 'Button9' for 'ActiveControl'"},
      {"unresolved dotted reference", Head + "  ActiveControl = Form1.Button9\nend\n", 2, 19,
       "unresolved component reference 'Form1.Button9'"},
      {"reference of the wrong class", Head + "  Timer = B\n  object B: TStreamControl\n  end\nend\n", 2, 11,
       "'B' is a TStreamControl but 'Timer' takes a TStreamTimer"},
      {"unknown event handler", Head + "  OnClick = Nothing\nend\n", 2, 13,
       "unknown method 'Nothing' for event 'OnClick'"},
      {"handler of another type", Head + "  OnClick = Resized\nend\n", 2, 13,
       "method 'Resized' does not fit the type of event 'OnClick'"},
      {"duplicate component name", Head + "  object B: TStreamControl\n  end\n  object b: TStreamTimer\n  end\nend\n",
       4, 10, "duplicate component name 'b'"},
      // A control is written in the block of its parent; one that nothing
      // there can hold would be dropped by the writer, and a reference to it
      // would then name nothing.
      {"control in a component that holds no controls",
       Head + "  ActiveControl = B\n  object T: TStreamTimer\n    object B: TStreamControl\n    end\n  end\nend\n", 4,
       15, "expected a parent that can hold TStreamControl 'B' but found TStreamTimer 'T'"},
      {"control deeper in a component that holds none",
       Head + "  object C: TStreamCleaner\n    object T: TStreamTimer\n      object TStreamControl\n      end\n"
              "    end\n  end\nend\n",
       4, 14, "expected a parent that can hold TStreamControl but found TStreamTimer 'T'"},
      {"control in a root that holds no controls", "object T: TStreamTimer\n  object B: TStreamControl\n  end\nend\n",
       2, 13, "expected a parent that can hold TStreamControl 'B' but found TStreamTimer 'T'", TReadMode::CreateOnly},
      {"name that stands for no component", Head + "  object nil: TStreamTimer\n  end\nend\n", 2, 10,
       "cannot name the component 'nil'"},
      {"trailing text", Head + "end\nxyz\n", 3, 1, "expected end of input but found 'xyz'"},
      {"second root", Head + "end\nobject Form2: TStreamForm\nend\n", 3, 1, "expected end of input but found 'object'"},
      {"nested too deeply", DeeplyNested(400), 202, 1, "objects nested too deeply"},
  };
}

// Joins the fixture with a parameter, so the check for leaked components also runs after each
// malformed text.
class MalformedText : public Streaming, public ::testing::WithParamInterface<TBadText> {};

// Runs one read and compares the error's line and column, as numbers and again in the message. An
// exception of another type is not caught here and fails the test, so errors raised by the
// tokenizer, by setters and by constructors must all arrive as EReadError.
void ExpectReadError(const TBadText& Row, const std::function<void()>& Read) {
  try {
    Read();
    ADD_FAILURE() << Row.What << ": no error";
  } catch (const EReadError& E) {
    EXPECT_EQ(E.Line(), Row.Line) << Row.What << ": " << E.what();
    EXPECT_EQ(E.Column(), Row.Column) << Row.What << ": " << E.what();
    std::string Prefix = "Line " + std::to_string(Row.Line) + ", column " + std::to_string(Row.Column) + ": ";
    EXPECT_EQ(std::string(E.what()).substr(0, Prefix.size()), Prefix) << Row.What << ": " << E.what();
    EXPECT_NE(std::string(E.what()).find(Row.Fragment), std::string::npos) << Row.What << ": " << E.what();
  }
}

TEST_P(MalformedText, RaisesAtItsPositionAndLeavesNothingBehind) {
  const TBadText& Row = GetParam();
  // No root is passed in here, so after the error the reader has to free the root it made as well.
  // TearDown finds out if it did not.
  if (Row.Mode != TReadMode::IntoExistingOnly)
    ExpectReadError(Row, [&] { CreateComponentFromText(Row.Text, nullptr); });
  if (Row.Mode == TReadMode::CreateOnly) return;

  // Read into a form that already owns a component and is not loading: the
  // read must free only what it made and put the form's state back.
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  // OwnTimer stands for what the form had before the read. It must be the one component left, and
  // still the same object.
  Form->SetName("Existing");
  auto* Own = New<TStreamTimer>(Form.get());
  Own->SetName("OwnTimer");
  ExpectReadError(Row, [&] { ReadComponentText(Form.get(), Row.Text); });
  EXPECT_EQ(Form->ComponentCount(), 1);
  EXPECT_EQ(Form->Components(0), Own);
  EXPECT_EQ(Flags(*Form), "-");
  // The failed text may have set these references to components that were freed in the clean-up,
  // so a pointer left here would dangle.
  EXPECT_EQ(Form->GetActiveControl(), nullptr);
  EXPECT_EQ(Form->GetTimer(), nullptr);
}

// The lambda makes test names from the What texts. GoogleTest accepts letters, digits and
// underscores there, so other characters become '_': "missing =" turns into "missing__". The names
// must be distinct, so two descriptions may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Table, MalformedText, ::testing::ValuesIn(BadTexts()),
                         [](const ::testing::TestParamInfo<TBadText>& Info) {
                           std::string Name;
                           for (const char* P = Info.param.What; *P; ++P)
                             Name += std::isalnum(static_cast<unsigned char>(*P)) ? *P : '_';
                           return Name;
                         });

TEST_F(Streaming, ReadingIntoALoadingRootKeepsItLoading) {
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  Form->BeginLoading();
  EXPECT_THROW(ReadComponentText(Form.get(), Head + "  Nope = 1\nend\n"), EReadError);
  // The form was loading before the read began, and a failed read restores the state it found
  // instead of clearing it; otherwise the outer loading would be cut short.
  EXPECT_EQ(Flags(*Form), "LR");
  // A missing root is reported as an EReadError like any other failed read.
  EXPECT_THROW(ReadComponentText(nullptr, Head + "end\n"), EReadError);
}

}  // namespace

namespace {

// Captions in several scripts, each with a quote in it: Czech (Latin-2),
// Greek, Russian, Japanese and an emoji beyond the basic plane.
const char* const CaptionsInManyScripts[] = {
    "P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBEluťou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88 '\xC3\xBAp\xC4\x9Bl'",
    "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1 '\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5'",
    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, '\xD0\xBC\xD0\xB8\xD1\x80'",
    "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF '\xE4\xB8\x96\xE7\x95\x8C'",
    "Smile \xF0\x9F\x98\x80 ''",
};

TEST_F(Streaming, CaptionsInAnyScriptAreWrittenAsTheirCharactersAndReadBack) {
  for (const char* Caption : CaptionsInManyScripts) {
    SCOPED_TRACE(Caption);
    TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
    Form->SetName("Form1");
    Form->SetCaption(Caption);
    const std::string Text = WriteComponentText(Form.get());
    // The characters themselves, inside the quotes: no byte of them became a code.
    std::string Quoted;
    // Going through the bytes is enough: in UTF-8 the bytes of a longer character are all above
    // 127, so a byte equal to a quote is a real quote.
    for (char C : std::string(Caption)) {
      Quoted += C;
      if (C == '\'') Quoted += '\'';
    }
    EXPECT_NE(Text.find("Caption = '" + Quoted + "'\n"), std::string::npos) << Text;
    TOwned<TComponent> Copy(CreateComponentFromText(Text, nullptr));
    auto* Read = dynamic_cast<TStreamForm*>(Copy.get());
    ASSERT_NE(Read, nullptr);
    EXPECT_EQ(Read->GetCaption(), Caption);
    // Writing the copy again shows that the doubled quotes were read back as single ones and do
    // not grow with each round.
    EXPECT_EQ(WriteComponentText(Read), Text);
  }
}

TEST_F(Streaming, BrokenUtf8KeepsItsBytesAsCodesBesideWholeCharacters) {
  // A stray continuation byte, a truncated sequence before ASCII, and an
  // encoded surrogate, between whole characters.
  const std::string Caption =
      "\xC5\xBD"
      "a\x80"
      "b\xE2\x82"
      "c\xED\xA0\x80\xCE\xA9";
  TOwned<TStreamForm> Form(New<TStreamForm>(nullptr));
  Form->SetName("Form1");
  Form->SetCaption(Caption);
  const std::string Text = WriteComponentText(Form.get());
  // 0x80 is written as #128, 0xE2 0x82 as #226#130 and 0xED 0xA0 0x80 as #237#160#128, while the
  // whole characters at both ends stay as they are. The literal is split before the a because a
  // hexadecimal escape takes in any hexadecimal digits that follow it.
  EXPECT_NE(Text.find("Caption = '\xC5\xBD"
                      "a'#128'b'#226#130'c'#237#160#128'\xCE\xA9'\n"),
            std::string::npos)
      << Text;
  TOwned<TComponent> Copy(CreateComponentFromText(Text, nullptr));
  auto* Read = dynamic_cast<TStreamForm*>(Copy.get());
  ASSERT_NE(Read, nullptr);
  // Codes up to 255 are read as single bytes, so the broken sequences come back exactly as they
  // were, not as the characters with those numbers.
  EXPECT_EQ(Read->GetCaption(), Caption);
}

}  // namespace
