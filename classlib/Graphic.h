// The common base of the class library's pictures (bitmaps, icons): a size,
// a way to draw itself stretched into a rectangle of a canvas, and an
// OnChange for whoever shows it.
#pragma once
#include "classlib/Classes.h"
#include "classlib/Types.h"

class TCanvas;

class TGraphic : public TPersistent {
 public:
  QV_CLASS(TGraphic, TPersistent)

  virtual int GetWidth() const = 0;
  virtual int GetHeight() const = 0;
  virtual void SetWidth(int Value) = 0;
  virtual void SetHeight(int Value) = 0;
  virtual bool Empty() const { return GetWidth() <= 0 || GetHeight() <= 0; }

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  friend class TCanvas;
  // Draws the picture into R of Canvas, whose DC exists and has the canvas's
  // tools selected.
  virtual void Draw(TCanvas* Canvas, const TRect& R) = 0;
  virtual void Changed() { FOnChange(this); }

 private:
  TNotifyEvent FOnChange;
};
