// The menu item tree. TQvCustomItem is the node of every menu of the suite (a
// menu bar's entries, their drop-down popups, a form's system menu): a
// caption, a state, an image, a shortcut and a click, an ordered list of
// child items that it destroys with itself, and the settings of the popup
// that shows its children, which containers pass down the whole tree. Items
// are written with their form, each inside its parent's block (the top
// entries inside their container's), may follow an action through an action
// link, and deliver their click later, through the application's loop, so
// that no handler runs inside a menu's tracking.
//
// None of this needs the platform. What does (measuring and painting an item,
// posting its click to the application's loop) the Win32 half of the unit
// (QvItemsPlatform) plugs into ItemPlatform when the application is
// initialised (TApplication::Initialize); without it measuring and painting
// do nothing and a chosen item runs at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "classlib/Classes.h"
#include "classlib/ImgList.h"
#include "classlib/ShiftState.h"
#include "classlib/ShortCuts.h"
#include "classlib/Types.h"
#include "graphics/QvAnimationKind.h"
#include "graphics/QvDpiScale.h"
#include "items/QvPopupSettings.h"

class TQvBitmap;
class TQvItemView;
class TQvCustomForm;
class TQvCustomItem;
class TQvGlazeItem;
class TQvPopupWindow;

// The class of the window that shows an item's children, as the function
// that makes one (QvMenuForm): for Item's children, opened from ParentView
// (null for a menu that opens on its own).
using TQvPopupWindowClass = TQvPopupWindow* (*)(TComponent* AOwner, TQvCustomItem* Item, TQvItemView* ParentView);

// An ordinary item, or one of the four items that the menu bar of an MDI
// parent form shows for a maximized child (its icon at the left, the
// minimize, restore and close buttons at the right).
enum class TQvItemKind : uint8_t { ikNormal, ikClose, ikRestore, ikMinimize, ikSysIcon };

QV_DECLARE_EXCEPTION(EQvItemError, Exception);

// The link through which an item follows its action. A property is linked
// while the action is a TCustomAction and the item still shows the action's
// value of it; only linked properties follow the action's changes, and
// linked properties are not written with the form.
class TQvCustomItemActionLink : public TActionLink {
 public:
  QV_CLASS(TQvCustomItemActionLink, TActionLink)
  // Raises EInvalidCast when AClient is not an item.
  explicit TQvCustomItemActionLink(TObject* AClient);

  TQvCustomItem* Client() const { return FClient; }

  bool IsOnExecuteLinked() const override;
  void SetOnExecute(const TNotifyEvent& Value) override;
  bool IsCaptionLinked() const override;
  bool IsCheckedLinked() const override;
  bool IsEnabledLinked() const override;
  bool IsHelpContextLinked() const override;
  bool IsHintLinked() const override;
  bool IsImageIndexLinked() const override;
  bool IsShortCutLinked() const override;
  bool IsVisibleLinked() const override;
  void SetCaption(const std::string& Value) override;
  void SetChecked(bool Value) override;
  void SetEnabled(bool Value) override;
  void SetHelpContext(THelpContext Value) override;
  void SetHint(const std::string& Value) override;
  void SetImageIndex(int32_t Value) override;
  void SetShortCut(TShortCut Value) override;
  void SetVisible(bool Value) override;

 protected:
  void AssignClient(TObject* AClient) override;

 private:
  const TCustomAction* CustomAction() const;

  TQvCustomItem* FClient = nullptr;  // the item that owns this link
};

// The parts of an item that need the platform. Each may be null: nothing is
// measured or painted, and a chosen item runs at once instead of being
// posted (a portable build, or after the Win32 half has been finalized).
struct TQvItemPlatform {
  void (*MeasureItem)(TQvCustomItem& Item, TQvBitmap* Bitmap, TQvItemView* View, int32_t& Width,
                      int32_t& Height) = nullptr;
  // The default look (also of a TQvGlazeItem in gslStandard).
  void (*DrawItem)(TQvCustomItem& Item, TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected,
                   bool Hot) = nullptr;
  // The Glaze look.
  void (*DrawGlazeItem)(TQvGlazeItem& Item, TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected,
                        bool Hot) = nullptr;
  // Queues the click of the item with this serial number for the
  // application's loop.
  void (*PostClick)(uint64_t Serial) = nullptr;
  // The popup windows of the two looks, and the modal showing of an item's
  // children in the window its class names.
  TQvPopupWindowClass PopupWindowClass = nullptr;
  TQvPopupWindowClass GlazePopupWindowClass = nullptr;
  void (*Popup)(TQvCustomItem& Item, TQvItemView* View, int32_t X, int32_t Y, const TRect& R) = nullptr;
};
extern TQvItemPlatform ItemPlatform;

class TQvCustomItem : public TComponent {
 public:
  QV_CLASS(TQvCustomItem, TComponent)
  explicit TQvCustomItem(TComponent* AOwner);
  // Destroys the children, last first, whoever owns them, then leaves the
  // parent's list. However deep the tree, the stack it takes stays the same.
  // An item hears only of the components it refers to (free notification),
  // not of every component its owner loses.
  ~TQvCustomItem() override;

  // The child list, in display order, hidden children included. Index
  // errors raise EListError and change nothing.
  TQvCustomItem* Items(int Index) const { return FItems.Items(Index); }
  int Count() const { return FItems.Count(); }
  // Raises EQvItemError when Item already has a parent, or is this item or
  // one above it. The child keeps its own popup settings; nothing is told.
  // A null item is ignored.
  void Insert(int Index, TQvCustomItem* Item);
  void Add(TQvCustomItem* Item) { Insert(Count(), Item); }
  // Takes the child out of the list without destroying it.
  void Delete(int Index);
  int IndexOf(const TQvCustomItem* Item) const { return FItems.IndexOf(Item); }
  void Remove(TQvCustomItem* Item);
  TQvCustomItem* GetParent() const { return FParent; }

  // The item's own image list, else the root item's (the lists of the items
  // between are not consulted): a menu bar's list serves all its items.
  TCustomImageList* GetImageList() const;
  // The first child whose caption marks Key as its accelerator ("&F" for f
  // or F, "&Ž" for ž: whole characters, each upper-cased by the platform's
  // rule for it); hidden, disabled and separator children count too. Null
  // when none does. A char key is a byte of the old single-byte code page.
  TQvCustomItem* FindAccelItem(char32_t Key) const;
  TQvCustomItem* FindAccelItem(char Key) const;
  // Clicks every descendant whose shortcut is the virtual key Key with
  // Shift, depth first in list order.
  void DispatchShortCut(uint16_t Key, TShiftState Shift);

  bool IsSeparator() const { return FCaption == "-"; }

  // Published properties.
  TBasicAction* GetAction() const;
  void SetAction(TBasicAction* Value);
  THelpContext GetHelpContext() const { return FHelpContext; }
  void SetHelpContext(THelpContext Value) { FHelpContext = Value; }
  const std::string& GetHint() const { return FHint; }
  void SetHint(const std::string& Value) { FHint = Value; }
  // The published ParentComponent: the container that made this root item
  // (a menu bar), which its top entries report as their parent component.
  // Not the streaming protocol's Get/SetParentComponent. Raises
  // EQvItemError for a value that would lead the children's parent
  // components round in a circle.
  TComponent* GetParentComponentField() const { return FParentComponent; }
  void SetParentComponentField(TComponent* Value);
  const std::string& GetCaption() const { return FCaption; }
  void SetCaption(const std::string& Value);
  bool GetChecked() const { return FChecked; }
  void SetChecked(bool Value);
  bool GetEnabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  // Negative: no image. An index past the end of the image list is allowed
  // (the list may be filled later) and shows no image.
  int32_t GetImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t Value);
  TCustomImageList* GetImages() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  TShortCut GetShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  bool GetVisible() const { return FVisible; }
  void SetVisible(bool Value);
  const TNotifyEvent& GetOnClick() const { return FOnClick; }
  void SetOnClick(const TNotifyEvent& Value) { FOnClick = Value; }

  // The settings of the popup that shows this item's children. Each setter
  // stores the value here and in every descendant (containers set them on
  // their root item, so a whole tree shares them); nothing is told.
  const TQvPopupSettings& GetPopupSettings() const { return FPopup; }
  // Gives Value to this item and every item below it, in one walk.
  void ApplyPopupSettings(const TQvPopupSettings& Value);
  // Gives one of the settings to this item and every item below it.
  template <class V>
  void ApplyPopupSetting(V TQvPopupSettings::*Field, V Value);
  bool GetPopupBlend() const { return FPopup.Blend; }
  void SetPopupBlend(bool Value) { ApplyPopupSetting(&TQvPopupSettings::Blend, Value); }
  int32_t GetPopupBlendValue() const { return FPopup.BlendValue; }
  void SetPopupBlendValue(int32_t Value) { ApplyPopupSetting(&TQvPopupSettings::BlendValue, Value); }
  bool GetDropShadow() const { return FPopup.DropShadow; }
  void SetDropShadow(bool Value) { ApplyPopupSetting(&TQvPopupSettings::DropShadow, Value); }
  int32_t GetShadowWidth() const { return FPopup.ShadowWidth; }
  void SetShadowWidth(int32_t Value) { ApplyPopupSetting(&TQvPopupSettings::ShadowWidth, Value); }
  TQvAnimation GetShowAnimation() const { return FPopup.ShowAnimation; }
  void SetShowAnimation(TQvAnimation Value) { ApplyPopupSetting(&TQvPopupSettings::ShowAnimation, Value); }
  int32_t GetShowAnimationTime() const { return FPopup.ShowAnimationTime; }
  void SetShowAnimationTime(int32_t Value) { ApplyPopupSetting(&TQvPopupSettings::ShowAnimationTime, Value); }
  // No popup has been animated yet since the menu bar was last entered.
  bool GetAnimatePending() const { return FAnimatePending; }
  void SetAnimatePending(bool Value);
  // Only the first popup opened after entering the menu bar animates.
  bool GetAnimateOnce() const { return FAnimateOnce; }
  void SetAnimateOnce(bool Value);
  // The skinned form of the maximized MDI child that the system items stand
  // for; borrowed, the menu bar that sets it clears it.
  TQvCustomForm* GetSysForm() const { return FSysForm; }
  void SetSysForm(TQvCustomForm* Value);

  TQvItemKind GetKind() const { return FKind; }
  void SetKind(TQvItemKind Value) { FKind = Value; }
  // Fired by Changed; no class of the suite sets it.
  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
  TQvCustomItemActionLink* GetActionLink() const { return FActionLink.get(); }
  // Given once per item and never again, so that a queued click can tell
  // whether its item still exists (FindLiveItem), even when a new item got
  // the old one's address.
  uint64_t Serial() const { return FSerial; }

  // Nothing calls these.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y) {}
  // The window that shows this item's children: the default look's (null
  // without ItemPlatform).
  virtual TQvPopupWindowClass GetPopupWindowClass() const { return ItemPlatform.PopupWindowClass; }
  // Fires OnChange, then the root item's OnChange.
  virtual void Changed();
  // The size of the item in View, measured with Bitmap's font. Through
  // ItemPlatform; unchanged without it.
  virtual void MeasureItem(TQvBitmap* Bitmap, TQvItemView* View, int32_t& Width, int32_t& Height);
  // Paints the item's whole rectangle R into Bitmap. Through ItemPlatform;
  // nothing without it.
  virtual void DrawItem(TQvBitmap* Bitmap, TQvItemView* View, const TRect& R, bool Selected, bool Hot);
  // Lets the action update itself (its OnUpdate).
  virtual void InitiateAction();
  // The item was chosen. Separators, disabled items and items with children
  // do nothing; others are run by the application's loop once the menus
  // have closed (ExecuteClick), or at once without ItemPlatform.PostClick.
  virtual void Click();
  // Runs the item: its own OnClick when it has one other than its action's
  // OnExecute, else its action, else its OnClick.
  void ExecuteClick();
  // Shows the children in a popup menu and returns once it has closed and
  // its window is gone. View is the view that opens it (null for a menu of
  // its own) and R the screen rectangle of the item it opens from; with R
  // empty the menu opens at the screen point (X, Y). Nothing without
  // ItemPlatform.
  void Popup(TQvItemView* View, int32_t X, int32_t Y, const TRect& R);

  // Streaming: every item is written inside its parent's block; the top
  // entries report their container as their parent.
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  // Joins Value's child list, or the root item of a container of a class
  // registered with RegisterItemContainer; stays without a parent otherwise.
  void SetParentComponent(TComponent* Value) override;
  void Loaded() override;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;
  // Copies the action's properties; with CheckDefaults only those the item
  // still has at their default value.
  virtual void ActionChange(TObject* Sender, bool CheckDefaults);
  void DoActionChange(TObject* Sender);

 private:
  bool IsCaptionStored() const;
  bool IsCheckedStored() const;
  bool IsEnabledStored() const;
  bool IsHelpContextStored() const;
  bool IsHintStored() const;
  bool IsImageIndexStored() const;
  bool IsShortCutStored() const;
  bool IsVisibleStored() const;
  bool IsOnClickStored() const;
  bool IsAncestorOf(const TQvCustomItem* Item) const;
  void DestroyChildren();
  // Puts back the defaults of the properties that show the action's value;
  // false when a change handler freed the item meanwhile.
  bool ForgetLinkedValues();

  std::string FCaption;
  bool FChecked = TActionDefaults::Checked;
  bool FEnabled = TActionDefaults::Enabled;
  THelpContext FHelpContext = TActionDefaults::HelpContext;
  std::string FHint;
  int32_t FImageIndex = TActionDefaults::ImageIndex;
  TCustomImageList* FImages = nullptr;  // borrowed; cleared by free notification
  TShortCut FShortCut = TActionDefaults::ShortCut;
  bool FVisible = TActionDefaults::Visible;
  TNotifyEvent FOnClick;
  TOwned<TQvCustomItemActionLink> FActionLink;  // null while no action is assigned
  TQvCustomItem* FParent = nullptr;             // the item whose list holds this one; it destroys this one with itself
  TComponent* FParentComponent = nullptr;       // borrowed; cleared by free notification
  TList<TQvCustomItem> FItems;                  // the children; each leaves the list when destroyed
  TQvPopupSettings FPopup;
  TNotifyEvent FOnChange;
  TQvItemKind FKind = TQvItemKind::ikNormal;
  TQvCustomForm* FSysForm = nullptr;  // borrowed from the menu bar
  bool FAnimatePending = false;
  bool FAnimateOnce = false;
  uint64_t FSerial = 0;
};

// Calls Fn(Item) for Item and every item below it, each parent before its
// children, in list order. Fn must not add or remove items. A loop instead
// of recursion: trees made in code may be thousands of levels deep.
template <class F>
void ForEachItemInTree(TQvCustomItem* Item, F&& Fn) {
  if (!Item) return;
  struct TLevel {
    TQvCustomItem* Parent;
    int Next;
  };
  Fn(Item);
  std::vector<TLevel> Path{{Item, 0}};
  while (!Path.empty()) {
    TLevel& Level = Path.back();
    if (Level.Next >= Level.Parent->Count()) {
      Path.pop_back();
      continue;
    }
    TQvCustomItem* Child = Level.Parent->Items(Level.Next++);
    Fn(Child);
    if (Child->Count() > 0) Path.push_back({Child, 0});
  }
}

template <class V>
void TQvCustomItem::ApplyPopupSetting(V TQvPopupSettings::*Field, V Value) {
  ForEachItemInTree(this, [Field, &Value](TQvCustomItem* Item) { Item->FPopup.*Field = Value; });
}

// The size of an item by the rule both looks measure with. Width and Height
// come in as the system's menu item size (iMenuWidth, iMenuHeight) and are
// at least 20 each. TextWidth measures with the menu font; without it only
// that minimum applies. In a menu bar an item is its caption's width plus 12
// wide (an MDI system item is square); in a popup its caption's width plus
// 58 (check column, caption indent, shortcut margin and submenu arrow) plus
// its shortcut text's width, and a separator is 15 high. These sizes are
// those of a 96-DPI view; a view at Dpi gets each of them scaled to it
// (TextWidth measures with the font of that DPI already).
void MeasureItemSize(const TQvCustomItem& Item, bool MenuBarMode,
                     const std::function<int32_t(const std::string&)>& TextWidth, int32_t& Width, int32_t& Height,
                     int32_t Dpi = QvDesignDpi);

// The item with this serial number, or null when it no longer exists.
TQvCustomItem* FindLiveItem(uint64_t Serial);

// Classes of components that hold a tree of items (the menu bar): an item
// written inside such a container's block joins it through AddItem.
// GetItemClass names the class of items the container makes.
using TQvAddItemProc = void (*)(TObject* Container, TQvCustomItem* Item);
using TQvGetItemClassProc = const TClassInfo& (*)();
struct TQvItemContainerRec {
  const TClassInfo* ContainerClass;
  TQvAddItemProc AddItem;
  TQvGetItemClassProc GetItemClass;
  int RefCount;
};
// Counts registrations of one class (one per live container): a second one
// replaces the procedures, the entry goes when the count is back at 0.
void RegisterItemContainer(const TClassInfo& AClass, TQvAddItemProc AddItem, TQvGetItemClassProc GetItemClass);
void UnregisterItemContainer(const TClassInfo& AClass);
// In registration order; null while none is registered.
const std::vector<TQvItemContainerRec>* ItemContainers();

// Registers TQvCustomItem for form descriptions.
void RegisterQvItemClasses();
