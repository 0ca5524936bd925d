/*
 * Builds a menu bar of Glaze items; construction, loading and Style all go through one setter that
 * restyles the item tree, recolours the bar and repaints it.
 */
#include "controls/QvGlazeMenus.h"

#include "classlib/TypInfo.h"
#include "graphics/QvPixel.h"
#include "items/QvGlazeItems.h"
#include "render/QvGlazeVersion.h"

const TClassInfo& TQvGlazeMenuBar::StaticClassInfo() {
  using T = TQvGlazeMenuBar;
  static const TClassInfo Info = TClassBuilder<T>("TQvGlazeMenuBar", TQvCustomMenuBar::StaticClassInfo())
                                     .Property("Style", &T::GetStyle, &T::SetStyle)
                                     .Property("Version", &T::GetVersion, &T::SetVersion)
                                     .Stored(false);
  return Info;
}

void RegisterQvGlazeMenuClasses() { RegisterClasses({&TQvGlazeMenuBar::StaticClassInfo()}); }

TQvGlazeMenuBar::TQvGlazeMenuBar(TComponent* AOwner) : TQvCustomMenuBar(AOwner, &TQvGlazeMenuBar::ItemClass) {
  // The style's colour and the root item's style follow the field's initial
  // value.
  SetStyle(FStyle);
}

const TClassInfo& TQvGlazeMenuBar::ItemClass() { return TQvGlazeItem::StaticClassInfo(); }

TQvGlazeSuiteVersion TQvGlazeMenuBar::GetVersion() const { return GetQvGlazeVersion(); }

void TQvGlazeMenuBar::Loaded() {
  inherited::Loaded();
  // Comes after the inherited call, which on a running MDI frame adds system items that need the
  // style too.
  SetStyle(FStyle);
}

void TQvGlazeMenuBar::SetStyle(TQvGlazeStyle Value) {
  // There is no early exit on an equal value, because Loaded passes the same style again for items
  // added since.
  FStyle = Value;
  SetGlazeItemStyle(GetItems(), Value);
  // The bar's colour is not stored, so it is derived from the style here.
  SetColor(Value == TQvGlazeStyle::gslStandard ? clMenu : PixelToColor(GlazeFacePixel));
  Invalidate();
}
