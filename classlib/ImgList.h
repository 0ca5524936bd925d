// What components that show images know of an image list: how many images
// it holds and their size. Menu items and actions refer to image lists
// through this class, so they need no platform; the images themselves live
// in TImageList (ImageList.h).
#pragma once
#include <cstdint>

#include "classlib/Classes.h"

class TCustomImageList : public TComponent {
 public:
  QV_CLASS(TCustomImageList, TComponent)
  using TComponent::TComponent;

  virtual int Count() const = 0;
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
};
