#include "app/mdimain.h"

#include "app/DemoLook.h"
#include "app/mdichild.h"
#include "classlib/TypInfo.h"

TfrmMDIMain* frmMDIMain = nullptr;

const TClassInfo& TfrmMDIMain::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TfrmMDIMain>("TfrmMDIMain", TForm::StaticClassInfo())
                                     .Method<&TfrmMDIMain::CustomItem5Click>("CustomItem5Click")
                                     .Method<&TfrmMDIMain::CustomItem8Click>("CustomItem8Click")
                                     .Method<&TfrmMDIMain::CustomItem3Click>("CustomItem3Click")
                                     .Method<&TfrmMDIMain::CustomItem7Click>("CustomItem7Click")
                                     .Method<&TfrmMDIMain::CustomItem9Click>("CustomItem9Click");
  return Info;
}

void TfrmMDIMain::CustomItem5Click(TObject* Sender) {
  FChildCount = CheckedAdd(FChildCount, 1);
  // Being visible and an MDI child, it shows itself.
  TfrmMDIChild* Child = New<TfrmMDIChild>(this);
  Child->SetCaption(Child->Caption() + " " + IntToStr(FChildCount));
}

void TfrmMDIMain::Loaded() {
  // The frame's look decides the size of the frame around the stored client
  // size, which the form applies when it is loaded.
  ApplyDemoLook(this);
  inherited::Loaded();
}

void TfrmMDIMain::CustomItem8Click(TObject* Sender) { Close(); }

void TfrmMDIMain::CustomItem3Click(TObject* Sender) {
  if (TCustomForm* Child = ActiveMDIChild()) Child->Close();
}

void TfrmMDIMain::CustomItem7Click(TObject* Sender) { Tile(); }

void TfrmMDIMain::CustomItem9Click(TObject* Sender) { Cascade(); }
