// The skinned-form component applications put on their forms. With its Style
// at gslStandard it lays out and paints exactly like TQvCustomForm; with
// gslExperimental it wears the Glaze look (render/QvGlazeFrameLook.h).
// Everything else (window states, moving, resizing, the system menu,
// magnetic edges, translucency, the show animation) is the base class's.
// Unlike the base class it is active from its construction: placing it on a
// form dresses the form.
#pragma once
#include <windows.h>

#include <string>

#include "forms/QvForms.h"
#include "render/QvGlazeTypes.h"

class TQvGlazeForm : public TQvCustomForm {
 public:
  QV_CLASS(TQvGlazeForm, TQvCustomForm)
  explicit TQvGlazeForm(TComponent* AOwner);

  // The look of the frame. Only stored and installed: the next frame repaint
  // and size calculation show it.
  TQvGlazeStyle GetStyle() const { return FStyle; }
  void SetStyle(TQvGlazeStyle Value);
  // The look of the system menu's items. Only stored: the menu is built
  // afresh each time it opens.
  TQvGlazeStyle GetSysMenuStyle() const { return FSysMenuStyle; }
  void SetSysMenuStyle(TQvGlazeStyle Value) { FSysMenuStyle = Value; }
  // Always the suite's version; writing is ignored.
  TQvGlazeSuiteVersion GetVersion() const;
  void SetVersion(const TQvGlazeSuiteVersion& Value) {}

  // A Glaze item in the SysMenuStyle.
  TQvCustomItem* CreateSysMenuItem(TComponent* AOwner) override;

  // The Glaze caption with the form's title, whatever the Style.
  void PaintGlazeCaption(TQvBitmap* Bitmap);
  // One caption button of the Glaze look on the bitmap a caption is being
  // painted on, whatever the Style.
  void PaintGlazeButton(const TRect& R, TQvBorderIcon Button, bool Pressed);

 private:
  TQvGlazeStyle FSysMenuStyle = TQvGlazeStyle::gslExperimental;
  TQvGlazeStyle FStyle = TQvGlazeStyle::gslExperimental;
};

// Registers the Glaze skinned form for form descriptions.
void RegisterQvGlazeFormClasses();
