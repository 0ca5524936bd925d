// The class library's picture holder: owns one graphic of any kind (or none)
// and hands it out as a bitmap or an icon, replacing the held graphic with an
// empty one of the asked kind when it is of another kind.
#pragma once
#include "classlib/Bitmap.h"
#include "classlib/Graphic.h"
#include "classlib/Icon.h"
#include "classlib/TypInfo.h"

class TPicture : public TPersistent {
 public:
  QV_CLASS(TPicture, TPersistent)
  TPicture();
  ~TPicture() override;

  // Copies a picture's graphic, or a graphic itself; null empties the picture.
  void Assign(TPersistent* Source) override;

  // Owned by the picture; null when it holds nothing.
  TGraphic* GetGraphic() const { return FGraphic.get(); }
  // Keeps a copy of Value (the caller keeps Value).
  void SetGraphic(TGraphic* Value);
  TBitmap* Bitmap();
  TIcon* Icon();
  int GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
  int GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

  const TNotifyEvent& GetOnChange() const { return FOnChange; }
  void SetOnChange(const TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  void Adopt(TOwned<TGraphic> Graphic);
  void Changed() { FOnChange(this); }

  TOwned<TGraphic> FGraphic;
  TNotifyEvent FOnChange;
};
