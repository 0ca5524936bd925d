// The suite's shared constants: its own window message numbers, the tag that
// marks a client-background request, and the texts the suite shows (system
// menu captions, item errors). Kept apart so that controls, items and forms
// can all name them without depending on each other.
#pragma once
#include <cstdint>

// Sent by the shell to a skinned form's hidden notification-area window.
inline constexpr uint32_t QM_TRAYNOTIFY = 0x056C;
// Posted to a skinned form after its caption changed; WParam 13 puts the
// caption style back before the frame is repainted.
inline constexpr uint32_t QM_FRAMECHANGED = 0x056D;
inline constexpr uintptr_t QvFrameChangedRestoreCaption = 13;
// Posted to an MDI child: maximize it once the activation change is done.
inline constexpr uint32_t QM_MAXIMIZE = 0x056E;
// Sent to a form by its controls: 1 when the form's skin is translucent.
inline constexpr uint32_t QM_QUERYBLEND = 0x0637;
// Posted to an item view's window while tracking: open the selected submenu.
inline constexpr uint32_t QM_OPENSUBMENU = 0x0401;
// Posted to the click-handler window for a chosen item: LParam holds the low
// 32 bits of the item's serial number, WParam the rest (0 for the first four
// billion items), so a click whose item went away finds nothing.
inline constexpr uint32_t QM_ITEMCLICK = 0x08BA;

// LParam of a WM_ERASEBKGND that the suite sends itself, asking a skinned form
// to paint its client picture into the DC in WParam.
inline constexpr intptr_t MDIClientEraseTag = 100;

// The texts of the system menu and of the item tree. The system menu's are
// also in the program's string table, under the numbers of QvCommonStrings.h;
// these are what the table holds unless a program replaced it.
extern const char* const SMaximize;
extern const char* const SMinimize;
extern const char* const SClose;
extern const char* const SRollup;
extern const char* const SRestore;
extern const char* const SMinimizeToTray;
extern const char* const SItemAlreadyInserted;
extern const char* const SItemInsideItself;
