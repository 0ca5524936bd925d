// The common base of the class library's drawing tools (font, pen, brush): a
// persistent object that owns one lazily created GDI handle and tells its
// owner through OnChange whenever a property that shapes the handle changes,
// so that a control can repaint or a canvas can re-select the tool.
#pragma once
#include "classlib/Classes.h"

class TGraphicsObject : public TPersistent {
 public:
  QV_CLASS(TGraphicsObject, TPersistent)

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  // Fires OnChange with this object as the sender.
  virtual void Changed() { FOnChange(this); }

 private:
  TNotifyEvent FOnChange;
};
