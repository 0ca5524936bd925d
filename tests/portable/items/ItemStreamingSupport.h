// Components for reading and writing item trees in tests: a container that
// holds a root item the way the menu bar does, one of another class, a
// component that holds no items, an image list whose number of images is
// a stored property, and a form that publishes click handlers.
#pragma once
#include <string>
#include <vector>

#include "classlib/Actions.h"
#include "classlib/ImgList.h"
#include "classlib/TypInfo.h"
#include "items/QvGlazeItems.h"
#include "items/QvItems.h"

namespace item_streaming {

// Holds a root item whose children are its top entries, as a menu bar does:
// one container registration per live bar.
class TTestBar : public TComponent {
 public:
  QV_CLASS(TTestBar, TComponent)
  explicit TTestBar(TComponent* AOwner) : TComponent(AOwner), FRoot(New<TQvCustomItem>(nullptr)) {
    FRoot->SetParentComponentField(this);
  }
  // Registered as the class it finally is, which only shows once every
  // constructor has run.
  void AfterConstruction() override {
    TComponent::AfterConstruction();
    FRegistered = &ClassInfo();
    RegisterItemContainer(*FRegistered, &AddItem, &ItemClass);
  }
  ~TTestBar() override {
    if (FRegistered) UnregisterItemContainer(*FRegistered);
  }
  TQvCustomItem* Root() const { return FRoot.get(); }
  void GetChildren(const TGetChildProc& Proc, TComponent* Root) override { FRoot->GetChildren(Proc, Root); }
  static void AddItem(TObject* Container, TQvCustomItem* Item) { static_cast<TTestBar*>(Container)->FRoot->Add(Item); }
  static const TClassInfo& ItemClass() { return TQvCustomItem::StaticClassInfo(); }

 private:
  TOwned<TQvCustomItem> FRoot;
  const TClassInfo* FRegistered = nullptr;
};

inline const TClassInfo& TTestBar::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TTestBar>("TTestBar", TComponent::StaticClassInfo());
  return Info;
}

// A bar of another kind, and a component that holds no items.
class TOtherBar : public TTestBar {
 public:
  QV_CLASS(TOtherBar, TTestBar)
  using TTestBar::TTestBar;
};

inline const TClassInfo& TOtherBar::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TOtherBar>("TOtherBar", TTestBar::StaticClassInfo());
  return Info;
}

class TPlainHolder : public TComponent {
 public:
  QV_CLASS(TPlainHolder, TComponent)
  using TComponent::TComponent;
};

inline const TClassInfo& TPlainHolder::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TPlainHolder>("TPlainHolder", TComponent::StaticClassInfo());
  return Info;
}

class TStreamImageList : public TCustomImageList {
 public:
  QV_CLASS(TStreamImageList, TCustomImageList)
  using TCustomImageList::TCustomImageList;
  int Count() const override { return FImageCount; }
  int32_t Width() const override { return 16; }
  int32_t Height() const override { return 16; }
  int32_t GetImageCount() const { return FImageCount; }
  void SetImageCount(int32_t Value) { FImageCount = Value; }

 private:
  int32_t FImageCount = 0;
};

inline const TClassInfo& TStreamImageList::StaticClassInfo() {
  static const TClassInfo Info =
      TClassBuilder<TStreamImageList>("TStreamImageList", TCustomImageList::StaticClassInfo())
          .Property("ImageCount", &TStreamImageList::GetImageCount, &TStreamImageList::SetImageCount)
          .Default(0);
  return Info;
}

class TItemForm : public TComponent {
 public:
  QV_CLASS(TItemForm, TComponent)
  explicit TItemForm(TComponent* AOwner) : TComponent(AOwner) {}
  std::vector<std::string> Log;
  void NewClick(TObject* Sender) { Log.push_back("new " + static_cast<TComponent*>(Sender)->GetName()); }
  void OpenClick(TObject* Sender) { Log.push_back("open " + static_cast<TComponent*>(Sender)->GetName()); }
};

inline const TClassInfo& TItemForm::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TItemForm>("TItemForm", TComponent::StaticClassInfo())
                                     .Method<&TItemForm::NewClick>("NewClick")
                                     .Method<&TItemForm::OpenClick>("OpenClick");
  return Info;
}

// Registers these classes, the items' and the actions' for descriptions.
inline void RegisterItemStreamingClasses() {
  RegisterQvItemClasses();
  RegisterQvGlazeItemClasses();
  RegisterActionClasses();
  RegisterClasses({&TTestBar::StaticClassInfo(), &TOtherBar::StaticClassInfo(), &TPlainHolder::StaticClassInfo(),
                   &TStreamImageList::StaticClassInfo(), &TItemForm::StaticClassInfo()});
}

}  // namespace item_streaming
