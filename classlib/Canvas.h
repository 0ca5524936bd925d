// The class library's drawing surface: a device context with a font, pen and
// brush that are selected into it whenever something is drawn, so callers set
// properties and draw without handling GDI objects. A canvas either borrows a
// DC given through SetHandle or (in descendants such as a bitmap's canvas)
// makes its own in CreateHandle. Everything it selected is put back before the
// DC is let go.
#pragma once
#include <windows.h>

#include <memory>
#include <span>
#include <string>

#include "classlib/Brush.h"
#include "classlib/Classes.h"
#include "classlib/Font.h"
#include "classlib/Pen.h"
#include "classlib/Types.h"

class TGraphic;

class TCanvas : public TPersistent {
 public:
  QV_CLASS(TCanvas, TPersistent)
  TCanvas();
  ~TCanvas() override;

  // The DC, made by CreateHandle when there is none yet. Borrowed: the canvas
  // never deletes a DC given to SetHandle.
  HDC GetHandle();
  void SetHandle(HDC Value);
  bool HandleAllocated() const { return FHandle != nullptr; }

  TFont* Font() const { return FFont.get(); }
  TPen* Pen() const { return FPen.get(); }
  TBrush* Brush() const { return FBrush.get(); }
  void SetFont(TFont* Value) { FFont->Assign(Value); }
  void SetPen(TPen* Value) { FPen->Assign(Value); }
  void SetBrush(TBrush* Value) { FBrush->Assign(Value); }

  TPoint PenPos() const { return FPenPos; }
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Rectangle(int X1, int Y1, int X2, int Y2);
  void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
  void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
  void Ellipse(int X1, int Y1, int X2, int Y2);
  void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
  // Fills with the brush; no outline.
  void FillRect(const TRect& R);
  // A one-pixel outline in the brush's colour.
  void FrameRect(const TRect& R);
  void Polygon(std::span<const TPoint> Points);
  void Polyline(std::span<const TPoint> Points);
  void TextOut(int X, int Y, const std::string& Text);
  // Text at (X, Y) clipped to R; R is filled with the brush first unless it is clear.
  void TextRect(const TRect& R, int X, int Y, const std::string& Text);
  TSize TextExtent(const std::string& Text);
  int TextWidth(const std::string& Text) { return TextExtent(Text).cx; }
  int TextHeight(const std::string& Text) { return TextExtent(Text).cy; }
  void Draw(int X, int Y, TGraphic* Graphic);
  void StretchDraw(const TRect& R, TGraphic* Graphic);
  void CopyRect(const TRect& Dest, TCanvas* Source, const TRect& Src);
  TColor GetPixel(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);

 protected:
  // Descendants that own their DC make it here (and call SetHandle).
  virtual void CreateHandle() {}
  // Selects the font, pen and brush and sets the text and background colours.
  void RequireState();

 private:
  void ToolChanged(TObject* Sender);
  void DeselectTools();

  HDC FHandle = nullptr;  // borrowed, or owned by a descendant
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<TPen> FPen;
  std::unique_ptr<TBrush> FBrush;
  // What the DC held before the canvas selected its tools; null while none is selected.
  HGDIOBJ FOldFont = nullptr;
  HGDIOBJ FOldPen = nullptr;
  HGDIOBJ FOldBrush = nullptr;
  TPoint FPenPos;
};
