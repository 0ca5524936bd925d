// A form dressed by the suite, built in code: a Glaze frame and a Glaze menu
// bar whose File menu greets (the form's caption changes) and exits, also
// from the keyboard with Ctrl+H and Ctrl+Q.
#include <windows.h>

#include <string>

#include "QvSuite.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  Application->Initialize();
  TForm* Form = nullptr;
  Application->CreateForm(Form);  // a plain TForm needs no stored description
  Form->SetCaption("Example from code");
  Form->SetBounds(200, 150, 480, 320);

  auto* Bar = New<TQvGlazeMenuBar>(Form);
  Bar->SetParent(Form);
  // Items belong to the form, like every component on it; the tree only
  // holds them.
  auto AddItem = [Form](TQvCustomItem* Parent, const std::string& Caption, const TNotifyEvent& OnClick = {}) {
    auto* Item = New<TQvGlazeItem>(Form);
    Item->SetCaption(Caption);
    Item->SetOnClick(OnClick);
    Parent->Add(Item);
    return Item;
  };
  TQvGlazeItem* File = AddItem(Bar->GetItems(), "&File");
  AddItem(File, "&Hello", [Form](TObject*) { Form->SetCaption("Hello from the menu"); })->SetShortCut(scCtrl | 'H');
  AddItem(File, "-");
  AddItem(File, "E&xit", [Form](TObject*) { Form->Close(); })->SetShortCut(scCtrl | 'Q');
  // A bar read from a description measures its entries once it is read; one
  // built in code is told when it is complete.
  Bar->Complete();

  // The skin hooks the form as soon as it exists; the frame is recalculated
  // once its settings are in place.
  auto* Skin = New<TQvGlazeForm>(Form);
  Skin->SetMenuBar(Bar);
  Skin->Complete();

  Application->Run();
  DoneApplication();
  return 0;
}
