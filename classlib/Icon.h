// The class library's icon picture: an owned icon handle that draws itself
// stretched, with its size read from the icon's own bitmaps.
#pragma once
#include <windows.h>

#include "classlib/Graphic.h"
#include "classlib/Handles.h"

class TIcon : public TGraphic {
 public:
  QV_CLASS(TIcon, TGraphic)
  void Assign(TPersistent* Source) override;

  int GetWidth() const override { return FWidth; }
  int GetHeight() const override { return FHeight; }
  // An icon's size follows its image; these only apply to an empty icon.
  void SetWidth(int Value) override;
  void SetHeight(int Value) override;

  HICON GetHandle() const { return FHandle.Get(); }
  // Takes ownership of Value (0 empties the icon).
  void SetHandle(HICON Value);
  // Gives up ownership: the caller destroys the returned icon.
  HICON ReleaseHandle();
  // Loads an icon resource of Instance at its own size; false when missing.
  bool LoadFromResourceName(HINSTANCE Instance, const char* Name);

 protected:
  void Draw(TCanvas* Canvas, const TRect& R) override;

 private:
  TIconHandle FHandle;
  int FWidth = 0;
  int FHeight = 0;
};
