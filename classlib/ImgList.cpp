/*
 * Builds the abstract image list's class information once, on first call.
 */
#include "classlib/ImgList.h"

#include "classlib/TypInfo.h"

const TClassInfo& TCustomImageList::StaticClassInfo() {
  static const TClassInfo Info = TClassBuilder<TCustomImageList>("TCustomImageList", TComponent::StaticClassInfo());
  return Info;
}
