/*
 * Finds the DPI of the system, a window or the monitor at a point, and gets system and non-client
 * metrics for a chosen DPI. The newer user32 calls are looked up at run time and kept in one
 * table, so the program still starts where they don't exist. When one is null, the code takes an
 * older call and, for metrics, rescales the result from the system DPI to the wanted one.
 * SystemDpi is thus both the last answer of the window and point queries and the base for
 * rescaling.
 */
#include "classlib/Dpi.h"

#include "classlib/Handles.h"
#include "graphics/QvDpiScale.h"

namespace {

// Entry points that older systems lack are looked up once.
template <typename F>
F UserEntry(const char* Name) {
  HMODULE User = GetModuleHandleW(L"user32.dll");
  return User ? reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(User, Name))) : nullptr;
}

using TGetDpiForSystem = UINT(WINAPI*)();
using TGetDpiForWindow = UINT(WINAPI*)(HWND);
using TGetSystemMetricsForDpi = int(WINAPI*)(int, UINT);
using TSystemParametersInfoForDpi = BOOL(WINAPI*)(UINT, UINT, void*, UINT, UINT);
using TSetProcessDpiAwarenessContext = BOOL(WINAPI*)(HANDLE);
using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// A null member means the running system lacks that call, so test it before use.
struct TEntries {
  TGetDpiForSystem GetDpiForSystem = UserEntry<TGetDpiForSystem>("GetDpiForSystem");
  TGetDpiForWindow GetDpiForWindow = UserEntry<TGetDpiForWindow>("GetDpiForWindow");
  TGetSystemMetricsForDpi GetSystemMetricsForDpi = UserEntry<TGetSystemMetricsForDpi>("GetSystemMetricsForDpi");
  TSystemParametersInfoForDpi SystemParametersInfoForDpi =
      UserEntry<TSystemParametersInfoForDpi>("SystemParametersInfoForDpi");
  TSetProcessDpiAwarenessContext SetProcessDpiAwarenessContext =
      UserEntry<TSetProcessDpiAwarenessContext>("SetProcessDpiAwarenessContext");
};

const TEntries& Entries() {
  // The lookups run on the first call, and the language makes that initialization happen once even
  // with several threads.
  static const TEntries E;
  return E;
}

// shcore is not loaded by every program; it stays loaded once asked for.
TGetDpiForMonitor MonitorDpiEntry() {
  // A failed load or lookup is remembered too, as null. The library is not freed, because the kept
  // pointer leads into it.
  static const TGetDpiForMonitor Entry = [] {
    HMODULE Shcore = LoadLibraryW(L"shcore.dll");
    return Shcore ? reinterpret_cast<TGetDpiForMonitor>(reinterpret_cast<void*>(GetProcAddress(Shcore, "GetDpiForMonitor")))
                  : nullptr;
  }();
  return Entry;
}

int32_t ScreenLogPixels() {
  TWindowDC Screen(nullptr);
  return Screen.Get() ? GetDeviceCaps(Screen.Get(), LOGPIXELSY) : QvDesignDpi;
}

void ScaleFont(LOGFONTW& Font, int32_t FromDpi, int32_t ToDpi) {
  // Height and width are scaled together so that a font with an explicit width keeps its
  // proportions.
  Font.lfHeight = QvRescaleDpi(Font.lfHeight, FromDpi, ToDpi);
  Font.lfWidth = QvRescaleDpi(Font.lfWidth, FromDpi, ToDpi);
}

}  // namespace

int32_t SystemDpi() {
  if (Entries().GetDpiForSystem) return QvUsableDpi(static_cast<int32_t>(Entries().GetDpiForSystem()));
  return QvUsableDpi(ScreenLogPixels());
}

int32_t DpiOfWindow(HWND Wnd) {
  // A null or destroyed window, or a DPI of 0 from the call, ends in the system DPI.
  if (Wnd && IsWindow(Wnd) && Entries().GetDpiForWindow)
    if (const UINT Dpi = Entries().GetDpiForWindow(Wnd)) return static_cast<int32_t>(Dpi);
  return SystemDpi();
}

int32_t DpiAtPoint(TPoint P) {
  if (TGetDpiForMonitor Entry = MonitorDpiEntry()) {
    UINT X = 0, Y = 0;
    // Taking the nearest monitor gives an answer even for a point outside the desktop.
    if (SUCCEEDED(Entry(MonitorFromPoint(POINT{P.X, P.Y}, MONITOR_DEFAULTTONEAREST), 0 /* MDT_EFFECTIVE_DPI */, &X, &Y)) &&
        Y > 0)
      return static_cast<int32_t>(Y);
  }
  return SystemDpi();
}

int32_t SystemMetricForDpi(int Index, int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  // At the desktop's own DPI the plain query answers, as it always did, and
  // it is the cheap one: the runtime works the DPI form out afresh from the
  // fonts each time (some 25 us), which menus measuring every item felt.
  const int32_t System = SystemDpi();
  if (Dpi == System) return GetSystemMetrics(Index);
  if (Entries().GetSystemMetricsForDpi) return Entries().GetSystemMetricsForDpi(Index, static_cast<UINT>(Dpi));
  // The plain metric is in system DPI pixels: 20 at a system DPI of 96 becomes 30 for 144.
  return QvRescaleDpi(GetSystemMetrics(Index), System, Dpi);
}

bool NonClientMetricsForDpi(NONCLIENTMETRICSW& Metrics, int32_t Dpi) {
  Dpi = QvUsableDpi(Dpi);
  // The system reads cbSize to know the structure's layout, so it must be set before either query.
  Metrics.cbSize = sizeof(Metrics);
  if (Entries().SystemParametersInfoForDpi &&
      Entries().SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0,
                                           static_cast<UINT>(Dpi)))
    return true;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(Metrics), &Metrics, 0)) return false;
  const int32_t From = SystemDpi();
  // The plain query has already answered for the system DPI; rescaling is needed just for another
  // one.
  if (From == Dpi) return true;
  for (int* Size : {&Metrics.iBorderWidth, &Metrics.iScrollWidth, &Metrics.iScrollHeight, &Metrics.iCaptionWidth,
                    &Metrics.iCaptionHeight, &Metrics.iSmCaptionWidth, &Metrics.iSmCaptionHeight,
                    &Metrics.iMenuWidth, &Metrics.iMenuHeight})
    *Size = QvRescaleDpi(*Size, From, Dpi);
  for (LOGFONTW* Font : {&Metrics.lfCaptionFont, &Metrics.lfSmCaptionFont, &Metrics.lfMenuFont,
                         &Metrics.lfStatusFont, &Metrics.lfMessageFont})
    ScaleFont(*Font, From, Dpi);
  return true;
}

bool EnablePerMonitorDpiAwareness() {
  // The awareness contexts by their documented values, which older headers
  // do not define.
  const auto PerMonitorV2 = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4));
  const auto PerMonitor = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-3));
  if (auto Set = Entries().SetProcessDpiAwarenessContext) {
    // The newer context comes first, since the first one accepted stands. If both are refused,
    // GetLastError below belongs to the second call, so put nothing between that could change it.
    if (Set(PerMonitorV2) || Set(PerMonitor)) return true;
    // Refused because the process chose already (its manifest): what it
    // chose stands.
    if (GetLastError() == ERROR_ACCESS_DENIED) {
      using TGetThreadDpiAwarenessContext = HANDLE(WINAPI*)();
      using TGetAwarenessFromDpiAwarenessContext = int(WINAPI*)(HANDLE);
      auto Get = UserEntry<TGetThreadDpiAwarenessContext>("GetThreadDpiAwarenessContext");
      auto Awareness = UserEntry<TGetAwarenessFromDpiAwarenessContext>("GetAwarenessFromDpiAwarenessContext");
      // Both per-monitor contexts report 2 here, so a manifest that chose either gives true.
      return Get && Awareness && Awareness(Get()) == 2 /* DPI_AWARENESS_PER_MONITOR_AWARE */;
    }
    return false;
  }
  using TSetProcessDPIAware = BOOL(WINAPI*)();
  // This gives one DPI for the whole process, not one per monitor, hence false even when it
  // succeeds.
  if (auto SetAware = UserEntry<TSetProcessDPIAware>("SetProcessDPIAware")) SetAware();
  return false;
}
