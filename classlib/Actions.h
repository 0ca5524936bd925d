// Actions: commands with a caption, a state and an image that several menu
// items and controls share, kept in an action list on a form. A client (a
// menu item) follows its action through an action link that it owns. The
// action tells each link of a property change before it stores the new value
// itself, so the link can tell whether its client still shows the old value
// and should follow, or was given a value of its own and keeps it. A change
// that cannot be followed property by property reaches the clients through
// each link's OnChange instead (TBasicAction::Change).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "classlib/Classes.h"
#include "classlib/ComponentWatch.h"
#include "classlib/ShortCuts.h"

class TBasicAction;
class TActionList;

using THelpContext = int32_t;

// What an action and each of its clients (menu items) start with, and what
// a form description leaves out: both classes take the values from here.
struct TActionDefaults {
  static constexpr bool Checked = false;
  static constexpr bool Enabled = true;
  static constexpr THelpContext HelpContext = 0;
  static constexpr int32_t ImageIndex = -1;
  static constexpr TShortCut ShortCut = 0;
  static constexpr bool Visible = true;
};

class TBasicActionLink : public TObject {
 public:
  QV_CLASS(TBasicActionLink, TObject)
  TBasicActionLink() = default;
  ~TBasicActionLink() override;

  TBasicAction* GetAction() const { return FAction; }
  virtual void SetAction(TBasicAction* Value);
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

  // Runs or updates the action; false when there is none or it did nothing.
  virtual bool Execute();
  virtual bool Update();

  virtual bool IsOnExecuteLinked() const { return true; }
  virtual void SetOnExecute(const TNotifyEvent& Value) {}

 protected:
  // Binds the link to the object it serves. A descendant calls it from its
  // own constructor: virtual calls made by a base constructor would not
  // reach it.
  virtual void AssignClient(TObject* AClient) {}
  // Fires OnChange with the action as the sender.
  virtual void Change();

 private:
  friend class TBasicAction;
  TBasicAction* FAction = nullptr;  // borrowed: the action lists this link and clears it when it goes
  TNotifyEvent FOnChange;
};

class TBasicAction : public TComponent {
 public:
  QV_CLASS(TBasicAction, TComponent)
  explicit TBasicAction(TComponent* AOwner) : TComponent(AOwner) {}
  ~TBasicAction() override;

  // OnExecute or OnUpdate when assigned; false when there is none.
  virtual bool Execute();
  virtual bool Update();
  // Tells every link that the action changed as a whole: each link's
  // OnChange runs (its client copies the action again), then the action's
  // own OnChange.
  virtual void Change();

  void RegisterChanges(TBasicActionLink* Value);
  void UnRegisterChanges(TBasicActionLink* Value);
  int LinkCount() const { return static_cast<int>(FClients.size()); }

  const TNotifyEvent& GetOnExecute() const { return FOnExecute; }
  // Links hear of the new handler before the action stores it.
  void SetOnExecute(const TNotifyEvent& Value);
  const TNotifyEvent& GetOnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(const TNotifyEvent& Value) { FOnUpdate = Value; }
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  // Calls Fn for each link registered now that is still registered when
  // its turn comes: a client may give up its action while it follows it.
  // A client may even free the action: then the rest hear nothing, and the
  // answer is false, after which the caller must not touch the action.
  template <class F>
  bool ForEachLink(F&& Fn) {
    if (FClients.empty()) return true;
    TComponentWatch Watch(this);
    std::vector<TBasicActionLink*> Links = FClients;
    for (TBasicActionLink* Link : Links) {
      if (!Watch.Alive()) return false;
      if (IsRegistered(Link)) Fn(Link);
    }
    return Watch.Alive();
  }

 private:
  bool IsRegistered(const TBasicActionLink* Link) const;

  std::vector<TBasicActionLink*> FClients;  // borrowed: each link unregisters itself when it goes
  TNotifyEvent FOnExecute;
  TNotifyEvent FOnUpdate;
  TNotifyEvent FOnChange;
};

// The link of a client that shows an action's caption, state and image. Each
// property is linked while the action is a TCustomAction; descendants narrow
// that to "and the client still shows the action's value".
class TActionLink : public TBasicActionLink {
 public:
  QV_CLASS(TActionLink, TBasicActionLink)
  virtual bool IsCaptionLinked() const;
  virtual bool IsCheckedLinked() const;
  virtual bool IsEnabledLinked() const;
  virtual bool IsHelpContextLinked() const;
  virtual bool IsHintLinked() const;
  virtual bool IsImageIndexLinked() const;
  virtual bool IsShortCutLinked() const;
  virtual bool IsVisibleLinked() const;
  virtual void SetCaption(const std::string& Value) {}
  virtual void SetChecked(bool Value) {}
  virtual void SetEnabled(bool Value) {}
  virtual void SetHelpContext(THelpContext Value) {}
  virtual void SetHint(const std::string& Value) {}
  virtual void SetImageIndex(int32_t Value) {}
  virtual void SetShortCut(TShortCut Value) {}
  virtual void SetVisible(bool Value) {}

 private:
  bool ActionIsCustom() const;
};

class TCustomAction : public TBasicAction {
 public:
  QV_CLASS(TCustomAction, TBasicAction)
  explicit TCustomAction(TComponent* AOwner) : TBasicAction(AOwner) {}
  ~TCustomAction() override;

  // Updates first; runs only while enabled.
  bool Execute() override;

  // Each setter tells the links before it stores the value.
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value);
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value);
  int32_t GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value);
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);

  TActionList* GetActionList() const { return FActionList; }
  void SetActionList(TActionList* Value);

  // An action in a list is written inside the list's block and read back
  // into the list of the block it is written in.
  bool HasParent() const override { return FActionList != nullptr; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;

 private:
  // As ForEachLink, for the links that follow properties.
  template <class F>
  bool ForEachActionLink(F&& Fn);

  std::string FCaption;
  bool FChecked = TActionDefaults::Checked;
  bool FEnabled = TActionDefaults::Enabled;
  THelpContext FHelpContext = TActionDefaults::HelpContext;
  std::string FHint;
  int32_t FImageIndex = TActionDefaults::ImageIndex;
  TShortCut FShortCut = TActionDefaults::ShortCut;
  bool FVisible = TActionDefaults::Visible;
  TActionList* FActionList = nullptr;  // borrowed: the list and the action unlink each other when either goes
};

class TAction : public TCustomAction {
 public:
  QV_CLASS(TAction, TCustomAction)
  using TCustomAction::TCustomAction;
};

// Holds the actions of a form. The actions are the form's components; the
// list frees those it still holds when it goes.
class TActionList : public TComponent {
 public:
  QV_CLASS(TActionList, TComponent)
  explicit TActionList(TComponent* AOwner) : TComponent(AOwner) {}
  ~TActionList() override;

  int ActionCount() const { return static_cast<int>(FActions.size()); }
  TCustomAction* Actions(int Index) const;

  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

 private:
  friend class TCustomAction;
  std::vector<TCustomAction*> FActions;  // borrowed: owned by the form
};

// Registers the action classes for form descriptions.
void RegisterActionClasses();
