/*
 * Holds the four limits and keeps each minimum and maximum consistent: a setter stores its value,
 * moves the partner if the two now cross, and then calls Change once, so the handler sees a
 * settled pair. ConstrainWidth and ConstrainHeight only compute; nothing here resizes the control.
 */
#include "classlib/SizeConstraints.h"

#include <algorithm>

#include "classlib/TypInfo.h"

const TClassInfo& TSizeConstraints::StaticClassInfo() {
  // Built on the first call. The defaults of 0 match the fields' initial values, so limits that
  // are not set need not be written.
  static const TClassInfo Info =
      TClassBuilder<TSizeConstraints>("TSizeConstraints", TPersistent::StaticClassInfo())
          .Property("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight)
          .Default(0)
          .Property("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth)
          .Default(0)
          .Property("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight)
          .Default(0)
          .Property("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth)
          .Default(0)
          .Property("OnChange", &TSizeConstraints::GetOnChange, &TSizeConstraints::SetOnChange);
  return Info;
}

void TSizeConstraints::SetMaxHeight(int32_t Value) {
  // Clamped before the comparison, so a negative value on a side without a limit counts as no
  // change.
  Value = std::max(Value, 0);
  if (Value == FMaxHeight) return;
  FMaxHeight = Value;
  // The limit set last wins: with a minimum of 200, a new maximum of 150 lowers the minimum to
  // 150. A maximum of 0 is exempt, or removing it would wipe out the minimum.
  if (FMaxHeight > 0 && FMaxHeight < FMinHeight) FMinHeight = FMaxHeight;
  Change();
}

void TSizeConstraints::SetMaxWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMaxWidth) return;
  FMaxWidth = Value;
  if (FMaxWidth > 0 && FMaxWidth < FMinWidth) FMinWidth = FMaxWidth;
  Change();
}

void TSizeConstraints::SetMinHeight(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMinHeight) return;
  FMinHeight = Value;
  // With a maximum of 100, a new minimum of 150 raises it to 150; an absent maximum stays 0.
  if (FMaxHeight > 0 && FMinHeight > FMaxHeight) FMaxHeight = FMinHeight;
  Change();
}

void TSizeConstraints::SetMinWidth(int32_t Value) {
  Value = std::max(Value, 0);
  if (Value == FMinWidth) return;
  FMinWidth = Value;
  if (FMaxWidth > 0 && FMinWidth > FMaxWidth) FMaxWidth = FMinWidth;
  Change();
}

int32_t TSizeConstraints::ConstrainWidth(int32_t Width) const {
  if (FMaxWidth > 0) Width = std::min(Width, FMaxWidth);
  if (FMinWidth > 0) Width = std::max(Width, FMinWidth);
  return Width;
}

int32_t TSizeConstraints::ConstrainHeight(int32_t Height) const {
  if (FMaxHeight > 0) Height = std::min(Height, FMaxHeight);
  if (FMinHeight > 0) Height = std::max(Height, FMinHeight);
  return Height;
}

void TSizeConstraints::Change() { FOnChange(this); }

// Copies the fields directly, because the setters could notify up to four times with half-copied
// limits. The handler and the control are not copied, and Change runs even when nothing differs.
void TSizeConstraints::Assign(TPersistent* Source) {
  if (auto* Other = dynamic_cast<TSizeConstraints*>(Source)) {
    FMinHeight = Other->FMinHeight;
    FMaxHeight = Other->FMaxHeight;
    FMinWidth = Other->FMinWidth;
    FMaxWidth = Other->FMaxWidth;
    Change();
    return;
  }
  inherited::Assign(Source);
}

void TSizeConstraints::AssignTo(TPersistent* Dest) { inherited::AssignTo(Dest); }
