// Size limits of a control: the smallest and largest width and height it may
// take (0 = no limit), a published nested object of controls and of the
// suite's skinned form.
#pragma once
#include <cstdint>

#include "classlib/Classes.h"

class TSizeConstraints : public TPersistent {
 public:
  QV_CLASS(TSizeConstraints, TPersistent)
  // Control is borrowed (the control owns its constraints); null is allowed.
  explicit TSizeConstraints(TComponent* Control = nullptr) : FControl(Control) {}

  int32_t MaxHeight() const { return FMaxHeight; }
  int32_t MaxWidth() const { return FMaxWidth; }
  int32_t MinHeight() const { return FMinHeight; }
  int32_t MinWidth() const { return FMinWidth; }
  // Negative limits are taken as 0; a maximum below the minimum raises the
  // minimum's partner to it, so the pair always makes sense.
  void SetMaxHeight(int32_t Value);
  void SetMaxWidth(int32_t Value);
  void SetMinHeight(int32_t Value);
  void SetMinWidth(int32_t Value);

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }
  TComponent* Control() const { return FControl; }

  // The width and height clamped to the limits.
  int32_t ConstrainWidth(int32_t Width) const;
  int32_t ConstrainHeight(int32_t Height) const;

  void Assign(TPersistent* Source) override;

 protected:
  void AssignTo(TPersistent* Dest) override;
  virtual void Change();

 private:
  TComponent* FControl;  // borrowed: the control that owns these limits
  int32_t FMaxHeight = 0;
  int32_t FMaxWidth = 0;
  int32_t FMinHeight = 0;
  int32_t FMinWidth = 0;
  TNotifyEvent FOnChange;
};
