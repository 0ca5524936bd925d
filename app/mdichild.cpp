/*
 * Publishes the child form's close handler under its name for form descriptions, puts the demo's
 * look on during loading, and answers closing with caFree.
 */
#include "app/mdichild.h"

#include "app/DemoLook.h"
#include "classlib/TypInfo.h"

const TClassInfo& TfrmMDIChild::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TfrmMDIChild>("TfrmMDIChild", TForm::StaticClassInfo())
                                     .Method<&TfrmMDIChild::FormClose>("FormClose");
  return Info;
}

void TfrmMDIChild::Loaded() {
  ApplyDemoLook(this);
  inherited::Loaded();
}

void TfrmMDIChild::FormClose(TObject* Sender, TCloseAction& Action) { Action = caFree; }
