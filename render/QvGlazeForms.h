// The skinned-form component applications put on their forms. With its Style
// at gslStandard it lays out and paints exactly like TQvCustomForm; with
// gslExperimental, the Glaze look, it uses fixed pixel sizes instead of the
// system metrics (QvGlazeLayout), a dark blue outline around the window and
// around each caption button, and a bevelled border. Everything else (window
// states, moving, resizing, the system menu, magnetic edges, translucency,
// the show animation) is the base class's. Unlike the base class it is
// active from its construction: placing it on a form dresses the form.
#pragma once
#include <windows.h>

#include <string>

#include "forms/QvForms.h"
#include "render/QvGlazeTypes.h"

class TQvGlazeForm : public TQvCustomForm {
 public:
  QV_CLASS(TQvGlazeForm, TQvCustomForm)
  explicit TQvGlazeForm(TComponent* AOwner);

  // The look of the frame. Only stored: the next frame repaint and size
  // calculation show it.
  TQvGlazeStyle GetStyle() const { return FStyle; }
  void SetStyle(TQvGlazeStyle Value) { FStyle = Value; }
  // The look of the system menu's items. Only stored: the menu is built
  // afresh each time it opens.
  TQvGlazeStyle GetSysMenuStyle() const { return FSysMenuStyle; }
  void SetSysMenuStyle(TQvGlazeStyle Value) { FSysMenuStyle = Value; }
  // Always the suite's version; writing is ignored.
  TQvGlazeSuiteVersion GetVersion() const;
  void SetVersion(const TQvGlazeSuiteVersion& Value) {}

  // A Glaze item in the SysMenuStyle.
  TQvCustomItem* CreateSysMenuItem(TComponent* AOwner) override;
  TRect GetButtonRect(TQvBorderIcon Button) override;
  TRect GetClientArea() override;
  TRect GetCaptionBand() override;
  void PaintFrame(TQvBitmap* Bitmap) override;

  // The Glaze caption: the default caption in the Glaze band, with room for
  // the title measured in fixed button widths and outlined buttons.
  void PaintGlazeCaption(TQvBitmap* Bitmap);
  // One caption button as the default look draws it, then outlined with the
  // Glaze frame colour and a one-pixel ring inside the outline, sunken while
  // pressed. The icon gets no outline.
  void PaintGlazeButton(const TRect& R, TQvBorderIcon Button, bool Pressed);

 private:
  bool IsGlaze() const { return FStyle != TQvGlazeStyle::gslStandard; }
  void PaintGlazeCaptionTitled(TQvBitmap* Bitmap, const std::string* Title);

  TQvGlazeStyle FSysMenuStyle = TQvGlazeStyle::gslExperimental;
  TQvGlazeStyle FStyle = TQvGlazeStyle::gslExperimental;
};

// Registers the Glaze skinned form for form descriptions.
void RegisterQvGlazeFormClasses();
