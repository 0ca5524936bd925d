// The demo's main form: an MDI frame whose menu commands create numbered
// child windows, close the active one, tile and cascade them, and end the
// program. Its stored settings are in mdimain.form, compiled into the
// executable.
#pragma once
#include "classlib/Forms.h"

class TfrmMDIMain : public TForm {
 public:
  QV_CLASS(TfrmMDIMain, TForm)
  using TForm::TForm;

  // File / New Child: a new child captioned "Child Window N".
  void CustomItem5Click(TObject* Sender);
  // File / Close: closing the main form ends the program.
  void CustomItem8Click(TObject* Sender);
  // Window / Close: closes the active child, if there is one.
  void CustomItem3Click(TObject* Sender);
  // Window / Tile.
  void CustomItem7Click(TObject* Sender);
  // Window / Cascade.
  void CustomItem9Click(TObject* Sender);

  int ChildCount() const { return FChildCount; }

 protected:
  // The demo's look is given before the form sizes itself.
  void Loaded() override;

 private:
  int FChildCount = 0;  // children created so far; never decreases, so numbers are not reused
};

extern TfrmMDIMain* frmMDIMain;
