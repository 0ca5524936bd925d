// How long one repaint of a skinned frame takes, opaque, translucent and
// shadowed, at two window sizes, against the bare pixel work the repaint has
// to do anyway (the blends behind the frame bands and shadow, and the copies
// of the frame bands to the window) measured in the same run. A repaint is
// timed twice: with nothing changed since the last one (what WM_NCPAINT
// usually asks for) and right after the caption's activation changed, which
// paints the caption again. A breakdown of the platform calls a frame paint
// is made of follows, to show where the time of a fresh paint goes. The
// opaque frame is also raced against the frame the platform itself paints
// for an ordinary captioned, sizeable window of the same size (its default
// WM_NCPAINT and WM_NCACTIVATE), both reached by the same sent messages.
// The same frame at 144 DPI is raced against it at 96 DPI, per pixel.
// Runs under the Windows runtime with a display; prints figures, asserts
// nothing beyond the platform window really painting its frame.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>
#include <string>
#include <vector>

#include "bench/BenchHarness.h"
#include "classlib/Application.h"
#include "classlib/Dpi.h"
#include "classlib/Font.h"
#include "classlib/Forms.h"
#include "classlib/Handles.h"
#include "forms/QvForms.h"
#include "render/QvFrameBitmap.h"
#include "tests/forms/ScreenTestSupport.h"

namespace {
using screen_test::PumpUntil;
using screen_test::ScreenPixel;

class TBenchSkin : public TQvCustomForm {
 public:
  using TQvCustomForm::TQvCustomForm;
  void SetShadow() { Pipeline().SetDropShadow(true, 4); }
  void ToggleActive() { Pipeline().SetFormActive(!FormActive()); }
  void SetFrameWidth(int32_t W) { Pipeline().SetFrameExtent(W, FrameHeight()); }
};

double Now() {
  LARGE_INTEGER Count, Frequency;
  QueryPerformanceCounter(&Count);
  QueryPerformanceFrequency(&Frequency);
  return static_cast<double>(Count.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

// Median seconds of one call over Runs calls, each timed on its own with the
// performance counter (calls here take microseconds to milliseconds).
template <class F>
double MedianSeconds(F&& Fn, int Runs) {
  Fn();  // warm-up
  std::vector<double> Times;
  for (int I = 0; I < Runs; ++I) {
    double Start = Now();
    Fn();
    Times.push_back(Now() - Start);
  }
  std::sort(Times.begin(), Times.end());
  return Times[Times.size() / 2];
}

// Median seconds of A and of B, the two timed in turns so that both see the
// same machine: another process waking up slows both alike instead of one of
// them. Each call times itself and answers its own seconds, so that it can
// prepare the machine outside the measured part.
template <class FA, class FB>
std::pair<double, double> InterleavedSelfTimedMedians(FA&& A, FB&& B, int Runs) {
  A();  // warm-up
  B();
  std::vector<double> TimesA, TimesB;
  for (int I = 0; I < Runs; ++I) {
    TimesA.push_back(A());
    TimesB.push_back(B());
  }
  std::sort(TimesA.begin(), TimesA.end());
  std::sort(TimesB.begin(), TimesB.end());
  return {TimesA[TimesA.size() / 2], TimesB[TimesB.size() / 2]};
}

// Median seconds of one call of A and of B, timed in turns.
template <class FA, class FB>
std::pair<double, double> InterleavedMedians(FA&& A, FB&& B, int Runs) {
  auto Timed = [](auto& Fn) {
    return [&Fn] {
      double Start = Now();
      Fn();
      return Now() - Start;
    };
  };
  return InterleavedSelfTimedMedians(Timed(A), Timed(B), Runs);
}

// An ordinary overlapped window whose frame the platform paints: nothing
// hooks it, and its procedure leaves every message to the default one except
// the size limit, which would hold it to about the screen's size.
class TPlatformFrameWindow {
 public:
  TPlatformFrameWindow(const char* Caption, int W, int H) {
    WNDCLASSA Class{};
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    Class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    Class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    Class.lpszClassName = ClassName;
    RegisterClassA(&Class);
    FWnd = CreateWindowExA(0, ClassName, Caption, WS_OVERLAPPEDWINDOW, 0, 0, W, H, nullptr, nullptr, Class.hInstance,
                           nullptr);
    ShowWindow(FWnd, SW_SHOWNOACTIVATE);
  }
  ~TPlatformFrameWindow() {
    if (FWnd) DestroyWindow(FWnd);
    UnregisterClassA(ClassName, GetModuleHandleA(nullptr));
  }
  TPlatformFrameWindow(const TPlatformFrameWindow&) = delete;
  TPlatformFrameWindow& operator=(const TPlatformFrameWindow&) = delete;
  HWND Handle() const { return FWnd; }

 private:
  static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT Result = DefWindowProcA(Wnd, Msg, WParam, LParam);
    if (Msg == WM_GETMINMAXINFO) {
      auto* Info = reinterpret_cast<MINMAXINFO*>(LParam);
      Info->ptMaxTrackSize = POINT{4096, 4096};
    }
    return Result;
  }

  static constexpr const char* ClassName = "QvBenchPlatformFrame";
  HWND FWnd = nullptr;
};

// Whether the platform's own default handling paints the window's caption
// on the screen, in the active and in the inactive colour by turns (a frame
// left over beneath shows only one of them). Without a window manager the
// runtime paints the non-client area only when it lets the program own it;
// were the frame X's, the race would be against nothing.
bool PlatformPaintsItsFrame(HWND Wnd) {
  RECT Window{};
  GetWindowRect(Wnd, &Window);
  const int X = Window.left + GetSystemMetrics(SM_CXFRAME), Y = Window.top + GetSystemMetrics(SM_CYFRAME);
  for (BOOL Active : {TRUE, FALSE, TRUE}) {
    const COLORREF Expected = GetSysColor(Active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    SendMessageA(Wnd, WM_NCACTIVATE, Active, 0);
    if (!PumpUntil([&] { return ScreenPixel(X, Y) == Expected; })) {
      std::fprintf(stderr,
                   "frame_redraw_bench: the platform does not paint the frame of an ordinary window here: caption "
                   "pixel (%d, %d) shows %06lx, expected %06lx (%s); is the prefix's X11 Decorated=N?\n",
                   X, Y, static_cast<unsigned long>(ScreenPixel(X, Y)), static_cast<unsigned long>(Expected),
                   Active ? "active" : "inactive");
      return false;
    }
  }
  return true;
}

// Brings a window to the top without activating it, so that of two windows
// at the same place the one about to be timed paints a frame that nothing
// hides. The repaints the restacking asked for run first, and a window DC is
// taken once: the first one after a restacking costs the runtime some
// 150 us of working out what is visible, whoever takes it.
void BringToTop(HWND Wnd) {
  SetWindowPos(Wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Application->ProcessMessages();
  TWindowDC Settle(Wnd, nullptr, DCX_WINDOW | DCX_CACHE);
}

// The four frame bands as the repaint copies them to the window.
struct TBands {
  TRect Top, Bottom, Left, Right;
};

TBands CopiedBands(const TRect& C, int W2, int H2) {
  return {Rect(0, 0, W2, C.Top), Rect(C.Left, C.Bottom, C.Right, H2), Rect(0, C.Top, C.Left, H2),
          Rect(C.Right, C.Top, W2, H2)};
}

void Breakdown(TForm* Form, TBenchSkin* Skin) {
  const int Runs = 200;
  TQvBitmap* Frame = Skin->FrameBitmap();
  HDC DC = Frame->DC();
  const int W = Skin->FrameWidth(), H = Skin->FrameHeight();
  const TRect C = Skin->GetClientArea();
  const TRect B = Skin->GetCaptionBand();
  const TRect Close = Skin->GetButtonRect(TQvBorderIcon::qbiClose);
  struct TPiece {
    const char* Name;
    double Seconds;
  };
  std::vector<TPiece> Pieces;
  auto Time = [&](const char* Name, auto&& Fn) { Pieces.push_back({Name, MedianSeconds(Fn, Runs)}); };

  Time("GetWindowDC + ReleaseDC", [&] { TWindowDC WindowDC(Form->Handle(), nullptr, DCX_WINDOW | DCX_CACHE); });
  Time("DrawEdge, whole frame", [&] {
    RECT R{0, 0, W, H};
    DrawEdge(DC, &R, EDGE_RAISED, BF_RECT);
    GdiFlush();
  });
  Time("four face bands, pixel loop", [&] {
    for (const TRect& R : {Rect(2, 2, W - 2, C.Top), Rect(2, C.Top, C.Left, H - 2), Rect(C.Right, C.Top, W - 2, H - 2),
                           Rect(2, C.Bottom, W - 2, H - 2)})
      Frame->FillRect(R, 0xFFD4D0C8);
  });
  Time("caption gradient, pixel loop", [&] { Frame->FillGradient(B, 0xFF0A246A, 0xFFA6CAF0, false); });
  Time("caption font copied to the bitmap", [&] {
    Frame->Font()->Assign(CaptionFont);
    Frame->Font()->GetHandle();
  });
  Time("form caption read (two messages)", [&] { (void)Form->Caption(); });
  Time("EllipsisText of the title", [&] { (void)Frame->EllipsisText(Form->Caption(), 300); });
  Time("DrawText of the title", [&] {
    Frame->DrawText("Benchmark window", B, DT_SINGLELINE | DT_VCENTER);
    GdiFlush();
  });
  Time("DrawFrameControl, one caption button", [&] {
    RECT R{Close.Left, Close.Top, Close.Right, Close.Bottom};
    DrawFrameControl(DC, &R, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    GdiFlush();
  });
  Time("DrawFrameControl, push button + pen, brush, polygon", [&] {
    RECT R{Close.Left, Close.Top, Close.Right, Close.Bottom};
    DrawFrameControl(DC, &R, DFC_BUTTON, DFCS_BUTTONPUSH);
    TPenHandle Pen(CreatePen(PS_SOLID, 1, 0));
    TBrushHandle Brush(CreateSolidBrush(0));
    TSelectObject P(DC, Pen.Get()), Br(DC, Brush.Get());
    POINT Points[3] = {{R.left + 4, R.top + 4}, {R.right - 4, R.top + 4}, {(R.left + R.right) / 2, R.bottom - 5}};
    Polygon(DC, Points, 3);
    GdiFlush();
  });
  Time("icon: CopyImage + DrawIconEx + DestroyIcon", [&] {
    HICON Icon = LoadIconA(nullptr, IDI_APPLICATION);
    TIconHandle Copy(static_cast<HICON>(CopyImage(Icon, IMAGE_ICON, 16, 16, LR_COPYFROMRESOURCE)));
    DrawIconEx(DC, B.Left, B.Top, Copy.Get(), 0, 0, 0, nullptr, DI_NORMAL);
    GdiFlush();
  });
  Time("GetSysColor x 10", [&] {
    for (int I = 0; I < 10; ++I) (void)GetSysColor(COLOR_ACTIVECAPTION + (I & 3));
  });
  Time("GetSystemMetrics x 10", [&] {
    for (int I = 0; I < 10; ++I) (void)GetSystemMetrics(SM_CXFRAME + (I & 1));
  });
  static const std::pair<const char*, int> Metrics[] = {
      {"SM_CXFRAME", SM_CXFRAME},         {"SM_CYFRAME", SM_CYFRAME},   {"SM_CYCAPTION", SM_CYCAPTION},
      {"SM_CYSMCAPTION", SM_CYSMCAPTION}, {"SM_CXSIZE", SM_CXSIZE},     {"SM_CYSIZE", SM_CYSIZE},
      {"SM_CXSMSIZE", SM_CXSMSIZE},       {"SM_CYSMSIZE", SM_CYSMSIZE}, {"SM_CXMINIMIZED", SM_CXMINIMIZED},
      {"SM_CXSMICON", SM_CXSMICON}};
  for (const auto& [Name, Index] : Metrics) {
    static std::string Label;
    Label = std::string("GetSystemMetrics(") + Name + ")";
    Pieces.push_back({strdup(Label.c_str()), MedianSeconds([&] { (void)GetSystemMetrics(Index); }, Runs)});
  }
  Time("GetClientArea", [&] { (void)Skin->GetClientArea(); });
  Time("PaintFrame, activation changed (caption again)", [&] {
    Skin->ToggleActive();
    Skin->PaintFrame(Frame);
  });
  // Three widths in turn: more titles than the paint keeps.
  int Step = 0;
  Time("PaintFrame, width changed (border and title afresh)", [&] {
    Skin->SetFrameWidth(W - Step);
    Step = (Step + 1) % 3;
    Skin->PaintFrame(Frame);
  });
  Skin->SetFrameWidth(W);
  Time("PaintFrame, nothing changed (checks only)", [&] { Skin->PaintFrame(Frame); });
  Time("PaintFrame, a band pixel drawn over (puts back)", [&] {
    Frame->SetAlphaRect(255, Rect(0, 0, 1, 1));
    Skin->PaintFrame(Frame);
  });
  Time("GetWindowRect", [&] {
    RECT R;
    GetWindowRect(Form->Handle(), &R);
  });
  std::printf("\nWhere a fresh paint of the %dx%d frame goes (median of %d calls):\n", W, H, Runs);
  for (const TPiece& P : Pieces) std::printf("  %-52s %9.1f us\n", P.Name, P.Seconds * 1e6);
}
// The same frame at 96 DPI and at 144 DPI (a form told by WM_DPICHANGED
// that it moved to a monitor at 150 %, 1.5 times as large), repainted in
// turns after an activation change (caption, title and buttons drawn again,
// every band copied to the window). The cost is compared per pixel of
// frame: scaling the frame's sizes must not make a pixel dearer.
bool DpiRace(bench::TTargets& Targets) {
  struct TSide {
    TForm* Form = nullptr;
    TBenchSkin* Skin = nullptr;
    int64_t FramePixels = 0;
  };
  auto Make = [](int Dpi, int W, int H, int X) {
    TSide Side;
    Side.Form = TCustomForm::CreateNew<TForm>(Application);
    Side.Form->SetCaption("Benchmark window");
    Side.Skin = New<TBenchSkin>(Side.Form);
    Side.Skin->SetActive(true);
    Side.Skin->Loaded();
    Side.Form->SetBoundsRect(Bounds(X, 0, 800, 600));
    Side.Form->Show();
    Application->ProcessMessages();
    RECT Suggested{X, 0, X + W, H};
    SendMessageA(Side.Form->Handle(), QvWMDpiChanged, MAKEWPARAM(Dpi, Dpi), reinterpret_cast<LPARAM>(&Suggested));
    Application->ProcessMessages();
    const TRect C = Side.Skin->GetClientArea();
    Side.FramePixels = int64_t{Side.Skin->FrameWidth()} * Side.Skin->FrameHeight() - int64_t{C.Width()} * C.Height();
    return Side;
  };
  TSide At96 = Make(96, 800, 600, 0);
  TSide At144 = Make(144, 1200, 900, 100);
  const int32_t Caption96 = At96.Skin->GetCaptionBand().Height(), Caption144 = At144.Skin->GetCaptionBand().Height();
  std::printf("\nFrame at 96 DPI %dx%d (caption band %d high), at 144 DPI %dx%d (caption band %d high)\n",
              At96.Skin->FrameWidth(), At96.Skin->FrameHeight(), Caption96, At144.Skin->FrameWidth(),
              At144.Skin->FrameHeight(), Caption144);
  if (At144.Skin->FrameWidth() != 1200 || Caption144 * 2 < Caption96 * 3 - 2) {
    std::fprintf(stderr, "frame_redraw_bench: the form told of 144 DPI did not take the 144-DPI frame\n");
    TObject::Free(At96.Form);
    TObject::Free(At144.Form);
    return false;
  }
  auto Fresh = [](TSide& Side) {
    return [&Side] {
      BringToTop(Side.Form->Handle());
      double Start = Now();
      Side.Skin->ToggleActive();
      Side.Skin->RedrawFrame();
      GdiFlush();
      return Now() - Start;
    };
  };
  const auto [Time96, Time144] = InterleavedSelfTimedMedians(Fresh(At96), Fresh(At144), 301);
  const double PerPixel96 = Time96 / static_cast<double>(At96.FramePixels);
  const double PerPixel144 = Time144 / static_cast<double>(At144.FramePixels);
  std::printf(
      "Frame repaint after an activation change: 96 DPI %9.1f us (%lld frame pixels, %.2f ns each), 144 DPI %9.1f us "
      "(%lld frame pixels, %.2f ns each)\n",
      Time96 * 1e6, static_cast<long long>(At96.FramePixels), PerPixel96 * 1e9, Time144 * 1e6,
      static_cast<long long>(At144.FramePixels), PerPixel144 * 1e9);
  Targets.Add("frame redraw 144 dpi vs 96 dpi per pixel", PerPixel144 / PerPixel96, "<= 1.1");
  TObject::Free(At96.Form);
  TObject::Free(At144.Form);
  Application->ProcessMessages();
  return true;
}
}  // namespace

int main() {
  Application->Initialize();
  bench::TTargets Targets, PlatformTargets;
  const struct { int W, H; } Sizes[] = {{800, 600}, {1920, 1080}};
  const char* Modes[] = {"opaque", "translucent", "shadowed"};
  for (auto Size : Sizes) {
    for (int Mode = 0; Mode < 3; ++Mode) {
      TForm* Form = TCustomForm::CreateNew<TForm>(Application);
      Form->SetCaption("Benchmark window");
      auto* Skin = New<TBenchSkin>(Form);
      Skin->GetConstraints()->SetMaxWidth(Size.W + 4);
      Skin->GetConstraints()->SetMaxHeight(Size.H + 4);
      if (Mode == 1) Skin->SetBlend(true);
      if (Mode == 2) Skin->SetShadow();
      Skin->SetActive(true);
      Skin->Loaded();
      Form->SetBoundsRect(Bounds(0, 0, Size.W, Size.H));
      Form->Show();
      Application->ProcessMessages();
      HWND Wnd = Form->Handle();
      // The bare work: the same compositing and the same four copies.
      TQvBitmap* Frame = Skin->FrameBitmap();
      TQvBitmap* Back = Skin->BackgroundBitmap();
      const TRect C = Skin->GetClientArea();
      const int W = Skin->FrameWidth(), H = Skin->FrameHeight(), W2 = Skin->WindowWidth(), H2 = Skin->WindowHeight();
      const TBands Copies = CopiedBands(C, W2, H2);
      auto BareWork = [&] {
        if (Mode == 1) {
          const TRect Bands[] = {Rect(0, 0, W, C.Top), Rect(0, C.Bottom, W, H), Rect(0, C.Top, C.Left, C.Bottom),
                                 Rect(C.Right, C.Top, W, C.Bottom)};
          for (const TRect& B : Bands) {
            Frame->SetAlphaRect(150, B);
            Frame->DrawBehind(Back, B.Left, B.Top, B);
          }
        }
        if (Mode == 2) {
          Frame->FillRect(Rect(W, 0, W2, H2), 0xB05F5F5F);
          Frame->DrawBehind(Back, W, 0, Rect(W, 0, W2, H2));
          Frame->FillRect(Rect(0, H, W, H2), 0xB05F5F5F);
          Frame->DrawBehind(Back, 0, H, Rect(0, H, W, H2));
        }
        TWindowDC DC(Wnd, nullptr, DCX_WINDOW | DCX_CACHE);
        for (const TRect& R : {Copies.Top, Copies.Bottom, Copies.Left, Copies.Right})
          Frame->DrawRect(DC.Get(), R.Left, R.Top, R);
        GdiFlush();
      };
      auto Repaint = [&] {
        Skin->RedrawFrame();
        GdiFlush();
      };
      const auto [Redraw, Bare] = InterleavedMedians(Repaint, BareWork, 301);
      double Fresh = MedianSeconds(
          [&] {
            Skin->ToggleActive();
            Skin->RedrawFrame();
            GdiFlush();
          },
          61);
      std::string Name = std::to_string(Size.W) + "x" + std::to_string(Size.H) + " " + Modes[Mode];
      std::printf(
          "RedrawFrame %-22s %9.1f us per repaint, %9.1f us after an activation change, bare pixel work %9.1f us, "
          "ratios %.2f and %.2f\n",
          Name.c_str(), Redraw * 1e6, Fresh * 1e6, Bare * 1e6, Redraw / Bare, Fresh / Bare);
      Targets.Add("redraw " + Name, Redraw / Bare, "<= 1.5");
      if (Mode == 0) {
        // The platform's frame for an ordinary window of the same size, over
        // ours at the same place; each is brought to the top before it is
        // timed. Both get the same sent messages: a repaint with nothing
        // changed, and activation changes back and forth.
        TPlatformFrameWindow Platform("Benchmark window", Size.W, Size.H);
        HWND PlatformWnd = Platform.Handle();
        if (!PlatformWnd || !PlatformPaintsItsFrame(PlatformWnd)) return 1;
        auto Timed = [](HWND Top, auto&& Paint) {
          BringToTop(Top);
          double Start = Now();
          Paint();
          GdiFlush();
          return Now() - Start;
        };
        const auto [OurSteady, PlatformSteady] = InterleavedSelfTimedMedians(
            [&] { return Timed(Wnd, [&] { SendMessageA(Wnd, WM_NCPAINT, 1, 0); }); },
            [&] { return Timed(PlatformWnd, [&] { SendMessageA(PlatformWnd, WM_NCPAINT, 1, 0); }); }, 301);
        BOOL OurActive = TRUE, PlatformActive = TRUE;
        const auto [OurActivation, PlatformActivation] = InterleavedSelfTimedMedians(
            [&] {
              OurActive = !OurActive;
              return Timed(Wnd, [&] { SendMessageA(Wnd, WM_NCACTIVATE, OurActive, 0); });
            },
            [&] {
              PlatformActive = !PlatformActive;
              return Timed(PlatformWnd, [&] { SendMessageA(PlatformWnd, WM_NCACTIVATE, PlatformActive, 0); });
            },
            301);
        RECT PlatformRect{};
        GetWindowRect(PlatformWnd, &PlatformRect);
        const std::string SizeName = std::to_string(Size.W) + "x" + std::to_string(Size.H);
        std::printf(
            "Frame %-9s ours (sent WM_NCPAINT) %9.1f us, the platform's %9.1f us for a %ldx%ld window; after an "
            "activation change (sent WM_NCACTIVATE) ours %9.1f us, the platform's %9.1f us\n",
            SizeName.c_str(), OurSteady * 1e6, PlatformSteady * 1e6, PlatformRect.right - PlatformRect.left,
            PlatformRect.bottom - PlatformRect.top, OurActivation * 1e6, PlatformActivation * 1e6);
        PlatformTargets.Add("redraw " + SizeName + " vs platform frame", OurSteady / PlatformSteady, "<= 1.0");
        PlatformTargets.Add("activation repaint " + SizeName + " vs platform", OurActivation / PlatformActivation,
                            "<= 1.0");
      }
      if (Size.W == 800 && Mode == 0) Breakdown(Form, Skin);
      TObject::Free(Form);
      Application->ProcessMessages();
    }
  }
  bench::TTargets DpiTargets;
  if (!DpiRace(DpiTargets)) return 1;
  std::printf("\n");
  Targets.Print();
  PlatformTargets.Print();
  DpiTargets.Print();
  return 0;
}
