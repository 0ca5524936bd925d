// The demo's child form: an MDI child that is freed, not hidden, when it is
// closed. Its stored settings are in mdichild.form.
#pragma once
#include "classlib/Forms.h"

class TfrmMDIChild : public TForm {
 public:
  QV_CLASS(TfrmMDIChild, TForm)
  using TForm::TForm;

  void FormClose(TObject* Sender, TCloseAction& Action);

 protected:
  // The demo's look is given before the form sizes and shows itself.
  void Loaded() override;
};
