// The class library's clipboard object: puts a bitmap on the system clipboard
// (Assign) and reads one back (AssignTo a bitmap). The clipboard needs an
// owner window to accept data, so the object keeps a hidden one.
#pragma once
#include <windows.h>

#include "classlib/Classes.h"
#include "classlib/Handles.h"

class TClipboard : public TPersistent {
 public:
  QV_CLASS(TClipboard, TPersistent)
  TClipboard();
  ~TClipboard() override;

  // A TBitmap replaces the clipboard's content with a copy of its picture;
  // other sources raise the conversion error.
  void Assign(TPersistent* Source) override;
  bool HasFormat(UINT Format) const;

 protected:
  // Fills a TBitmap with the clipboard's bitmap; other targets raise.
  void AssignTo(TPersistent* Dest) override;

 private:
  HWND Owner();
  TWindowHandle FOwner;
};

// The application's clipboard object, made on first use.
TClipboard* Clipboard();
