// Popup menus against the platform's own: how long a popup of 10 and of 40
// items takes from the call that opens it until its pixels are on the
// display, ours and the platform's (TrackPopupMenu with the same captions)
// measured in turns in the same run and to the same point; the repaint after
// the selection moves to the next item; how many frames a popup's 400 ms
// show animation gets on the screen; the processor time an open menu uses
// while nothing happens; and how long a popup closed by Escape takes to
// leave the screen, ours against the platform's, with the runtime handing
// windows to a window manager as it does by default (the closing is measured
// by this program started again with that setting, which a running program
// cannot change for itself).
// Runs under the Windows runtime with a display; prints figures and "target"
// lines.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "bench/BenchHarness.h"
#include "classlib/Application.h"
#include "classlib/Classes.h"
#include "classlib/Controls.h"
#include "items/QvItemView.h"
#include "items/QvItems.h"
#include "items/QvMenuForm.h"
#include "tests/menus/MenuTestSupport.h"

namespace {

using menu_test::ProcessCpuSeconds;
using screen_test::ScreenPixel;

constexpr COLORREF BackdropColor = RGB(0, 160, 0);
constexpr TPoint MenuAt{300, 100};

double Now() {
  LARGE_INTEGER Count, Frequency;
  QueryPerformanceCounter(&Count);
  QueryPerformanceFrequency(&Frequency);
  return static_cast<double>(Count.QuadPart) / static_cast<double>(Frequency.QuadPart);
}

// The window that owns the platform's menus and runs what the benchmark asks
// of it from inside a menu's loop: a posted WM_APP runs OnPosted, a timer
// runs OnTimer, and the platform's menu reports that it is shown and idle
// with WM_ENTERIDLE, which runs OnIdle.
class TBenchWindow {
 public:
  TBenchWindow() {
    WNDCLASSA Class{};
    Class.lpfnWndProc = WindowProc;
    Class.hInstance = GetModuleHandleA(nullptr);
    Class.lpszClassName = "QvPopupBenchOwner";
    RegisterClassA(&Class);
    FWnd = CreateWindowExA(WS_EX_TOOLWINDOW, Class.lpszClassName, "Popup bench", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           Class.hInstance, nullptr);
    SetWindowLongPtrA(FWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~TBenchWindow() {
    DestroyWindow(FWnd);
    UnregisterClassA("QvPopupBenchOwner", GetModuleHandleA(nullptr));
  }
  TBenchWindow(const TBenchWindow&) = delete;
  TBenchWindow& operator=(const TBenchWindow&) = delete;

  HWND Handle() const { return FWnd; }
  std::function<void()> OnPosted, OnTimer, OnIdle;

 private:
  static LRESULT CALLBACK WindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* Self = reinterpret_cast<TBenchWindow*>(GetWindowLongPtrA(Wnd, GWLP_USERDATA));
    if (Self) {
      std::function<void()>* Handler = Msg == WM_APP         ? &Self->OnPosted
                                       : Msg == WM_TIMER     ? &Self->OnTimer
                                       : Msg == WM_ENTERIDLE ? &Self->OnIdle
                                                             : nullptr;
      if (Handler) {
        if (*Handler) (*Handler)();
        return 0;
      }
    }
    return DefWindowProcA(Wnd, Msg, WParam, LParam);
  }

  HWND FWnd = nullptr;
};

// The popup window that is on the screen (the benchmark opens one level
// only).
TQvPopupWindow* OpenPopup() {
  const std::vector<TQvPopupWindow*> Popups = menu_test::OpenPopups();
  return Popups.empty() ? nullptr : Popups.front();
}

// A point inside the last row of an open popup, near its left edge, where
// every row paints its background.
TPoint InLastRow(TQvPopupWindow* Window) {
  TQvItemView* View = Window->View();
  const TRect R = View->GetItemRect(View->GetItem()->Items(View->GetItem()->Count() - 1));
  return Window->ClientToScreen(Point(R.Left + 2, (R.Top + R.Bottom) / 2));
}

// Seconds from the Escape that closes the menu that Open shows (and returns
// once it has closed) until the screen under its first row shows the
// backdrop again, seen by a thread that watches that pixel from the key on,
// whatever the closing menu still does after; 10 when the menu never showed
// or the backdrop never came back within ten seconds.
double Closing(TBenchWindow& Bench, const std::function<void()>& Open) {
  const TPoint Under = Point(MenuAt.X + 10, MenuAt.Y + 10);
  constexpr UINT_PTR Timer = 2;
  std::atomic<double> Start{0}, Back{0};
  std::atomic<bool> Watching{true};
  std::thread Watcher([&] {
    HDC Screen = GetDC(nullptr);
    while (Watching && Back == 0) {
      if (Start != 0 && GetPixel(Screen, Under.X, Under.Y) == BackdropColor) Back = Now();
      // Looking all the time would take the processor from the closing.
      Sleep(1);
    }
    ReleaseDC(nullptr, Screen);
  });
  Bench.OnTimer = [&] {
    if (ScreenPixel(Under.X, Under.Y) == BackdropColor) return;
    KillTimer(Bench.Handle(), Timer);
    Start = Now();
    PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  };
  SetTimer(Bench.Handle(), Timer, 10, nullptr);
  Open();
  KillTimer(Bench.Handle(), Timer);
  Bench.OnTimer = nullptr;
  // The backdrop repaints what the platform's menu uncovered from here.
  screen_test::PumpUntil([&] { return Start == 0 || Back != 0; });
  Watching = false;
  Watcher.join();
  return Start == 0 || Back == 0 ? 10 : Back - Start;
}

// Whether the display shows something else than the backdrop at a point: a
// pixel that cannot be read counts as not shown.
bool ShownAt(HDC Screen, TPoint At) {
  const COLORREF Colour = GetPixel(Screen, At.X, At.Y);
  return Colour != CLR_INVALID && Colour != BackdropColor;
}

// Seconds from the call that opens a menu (Open, which returns once the menu
// has closed) until the display shows it at At, a point inside the menu's
// last row, seen by a thread that watches that pixel from the call on. The
// runtime pushes a window's pixels to the display only once the thread waits,
// so the menu is not closed from inside its loop's first message: a timer of
// the bench window, which both menus' loops dispatch while they wait, ends it
// through Close once the watcher has seen it, or after two seconds. 0 when it
// was never seen.
double Showing(TBenchWindow& Bench, TPoint At, const std::function<void()>& Open, const std::function<void()>& Close) {
  // What the menu before covered is the backdrop again first.
  screen_test::PumpUntil([&] { return ScreenPixel(At.X, At.Y) == BackdropColor; });
  constexpr UINT_PTR Timer = 3;
  std::atomic<double> Start{0}, Seen{0};
  std::atomic<bool> Watching{true};
  std::thread Watcher([&] {
    HDC Screen = GetDC(nullptr);
    // A look every millisecond or so: looking all the time takes the
    // processor, and the display, from the menu being measured, and makes
    // the figures of both menus scatter over tens of milliseconds. Both
    // menus are seen up to a millisecond late alike.
    while (Watching && Seen == 0) {
      if (Start != 0 && ShownAt(Screen, At)) Seen = Now();
      Sleep(1);
    }
    ReleaseDC(nullptr, Screen);
  });
  Bench.OnTimer = [&] {
    if (Seen == 0 && Now() - Start < 2) return;
    KillTimer(Bench.Handle(), Timer);
    Close();
  };
  SetTimer(Bench.Handle(), Timer, 1, nullptr);
  Start = Now();
  Open();
  KillTimer(Bench.Handle(), Timer);
  Bench.OnTimer = nullptr;
  Watching = false;
  Watcher.join();
  return Seen == 0 ? 0 : Seen - Start;
}

class TPopupBench {
 public:
  explicit TPopupBench(int Count) : FCount(Count) {
    for (int I = 0; I < Count; ++I) {
      auto* Item = New<TQvCustomItem>(FHolder.get());
      const std::string Caption = "Menu item " + std::to_string(I + 1);
      Item->SetCaption(Caption);
      FRoot->Add(Item);
      AppendMenuA(FPlatformMenu, MF_STRING, static_cast<UINT_PTR>(I + 1), Caption.c_str());
    }
  }
  ~TPopupBench() {
    DestroyMenu(FPlatformMenu);
    TObject::Free(FRoot);
  }
  TPopupBench(const TPopupBench&) = delete;
  TPopupBench& operator=(const TPopupBench&) = delete;

  TQvCustomItem* Root() const { return FRoot; }

  // Seconds from the call that opens our popup until it is on the display;
  // the first opening also finds the point of its last row to watch.
  double OurOpen(TBenchWindow& Bench) {
    if (FOurLastRow.X < 0) FindOurLastRow(Bench);
    return Showing(
        Bench, FOurLastRow, [&] { FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{}); },
        [&] { PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0); });
  }

  // The same for the platform's menu, closed by the platform's own call.
  double PlatformOpen(TBenchWindow& Bench) {
    if (FPlatformLastRow.X < 0) FindPlatformLastRow(Bench);
    const double Seconds = Showing(
        Bench, FPlatformLastRow,
        [&] {
          TrackPopupMenu(FPlatformMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, MenuAt.X, MenuAt.Y, 0,
                         Bench.Handle(), nullptr);
        },
        [] { EndMenu(); });
    // What the closed menu leaves behind is repainted before the next run.
    Application->ProcessMessages();
    return Seconds;
  }

  // Seconds from the call that opens our popup to the end of its first
  // complete paint inside the first message its loop reads, before the
  // runtime has pushed the pixels to the display: the figure this benchmark
  // reported before it measured to the display.
  double OurFirstPaint(TBenchWindow& Bench) {
    double End = 0;
    Bench.OnPosted = [&] {
      if (TQvPopupWindow* Window = OpenPopup()) {
        UpdateWindow(Window->Handle());
        GdiFlush();
        End = Now();
      }
      PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    PostMessageA(Bench.Handle(), WM_APP, 0, 0);
    const double Start = Now();
    FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    Bench.OnPosted = nullptr;
    return End - Start;
  }

  // Median seconds of the repaint after the selection moves to the next
  // item, over Runs moves while the popup is open.
  double Reselect(TBenchWindow& Bench, int Runs) {
    std::vector<double> Times;
    Bench.OnPosted = [&] {
      if (TQvPopupWindow* Window = OpenPopup()) {
        HWND Wnd = Window->Handle();
        UpdateWindow(Wnd);
        for (int I = 0; I < Runs; ++I) {
          const double Start = Now();
          Window->View()->SelectNext();
          UpdateWindow(Wnd);
          GdiFlush();
          Times.push_back(Now() - Start);
        }
      }
      PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    PostMessageA(Bench.Handle(), WM_APP, 0, 0);
    FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    Bench.OnPosted = nullptr;
    return Times.empty() ? 0 : bench::Median(Times);
  }

  // Median seconds from the selection moving to the next item until the
  // display shows that item selected, over Runs moves while the popup is
  // open. Each move is made from a posted message and the loop then waits,
  // as it does between the user's keys, so that the runtime pushes the
  // pixels; a thread watches a pixel of the newly selected row and posts the
  // next move once it has changed. 0 when a move was never seen.
  double ReselectShown(TBenchWindow& Bench, int Runs) {
    std::vector<double> Times;
    std::atomic<double> Start{0}, Seen{0};
    std::atomic<int> X{0}, Y{0};
    std::atomic<COLORREF> Before{0};
    std::atomic<bool> Watching{true}, Failed{false};
    std::thread Watcher([&] {
      HDC Screen = GetDC(nullptr);
      while (Watching) {
        // Looked at about every millisecond, as when the popup opens.
        Sleep(1);
        if (Start == 0 || Seen != 0) continue;
        const COLORREF Colour = GetPixel(Screen, X, Y);
        if (Colour != CLR_INVALID && Colour != Before) {
          Seen = Now();
          PostMessageA(Bench.Handle(), WM_APP, 0, 0);
        }
      }
      ReleaseDC(nullptr, Screen);
    });
    auto Finish = [&] {
      Start = 0;
      PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    Bench.OnPosted = [&] {
      TQvPopupWindow* Window = OpenPopup();
      if (Start != 0) Times.push_back(Seen - Start);
      if (!Window || static_cast<int>(Times.size()) >= Runs) return Finish();
      TQvItemView* View = Window->View();
      TQvCustomItem* Root = View->GetItem();
      const int Next = (Root->IndexOf(View->GetSelected()) + 1) % Root->Count();
      const TRect R = View->GetItemRect(Root->Items(Next));
      const TPoint P = Window->ClientToScreen(Point(R.Left + 2, (R.Top + R.Bottom) / 2));
      Start = 0;
      X = P.X;
      Y = P.Y;
      Before = ScreenPixel(P.X, P.Y);
      Seen = 0;
      Start = Now();
      View->SelectNext();
    };
    // The first move once the popup is on the display; a move never seen
    // ends the menu rather than leaving it open for good.
    constexpr UINT_PTR Timer = 4;
    bool Moving = false;
    Bench.OnTimer = [&] {
      if (!Moving) {
        if (ScreenPixel(FOurLastRow.X, FOurLastRow.Y) == BackdropColor) return;
        Moving = true;
        Bench.OnPosted();
      } else if (Start != 0 && Seen == 0 && Now() - Start > 2) {
        Failed = true;
        KillTimer(Bench.Handle(), Timer);
        Finish();
      }
    };
    SetTimer(Bench.Handle(), Timer, 20, nullptr);
    FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    KillTimer(Bench.Handle(), Timer);
    Bench.OnPosted = nullptr;
    Bench.OnTimer = nullptr;
    Watching = false;
    Watcher.join();
    return Failed || Times.empty() ? 0 : bench::Median(Times);
  }

  // Percent of one core the process uses over Seconds while the popup is
  // open and gets no input.
  double IdleCpu(TBenchWindow& Bench, double Seconds) {
    double CpuStart = 0, WallStart = 0, Percent = 0;
    Bench.OnPosted = [&] {
      if (TQvPopupWindow* Window = OpenPopup()) UpdateWindow(Window->Handle());
      CpuStart = ProcessCpuSeconds();
      WallStart = Now();
      SetTimer(Bench.Handle(), 1, static_cast<UINT>(Seconds * 1000), nullptr);
    };
    Bench.OnTimer = [&] {
      KillTimer(Bench.Handle(), 1);
      Percent = (ProcessCpuSeconds() - CpuStart) / (Now() - WallStart) * 100;
      PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    PostMessageA(Bench.Handle(), WM_APP, 0, 0);
    FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    Bench.OnPosted = nullptr;
    Bench.OnTimer = nullptr;
    return Percent;
  }

  // Seconds from the Escape that closes our popup, posted once the popup is
  // on the screen (a timer looks, so that the thread waits and the screen is
  // updated meanwhile), until the screen under its first row shows the
  // backdrop again.
  double OurClose(TBenchWindow& Bench) {
    return Closing(Bench, [&] { FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{}); });
  }

  // The same for the platform's menu, closed by the same key, which its loop
  // takes from the queue whatever window it was posted to.
  double PlatformClose(TBenchWindow& Bench) {
    return Closing(Bench, [&] {
      TrackPopupMenu(FPlatformMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, MenuAt.X, MenuAt.Y, 0, Bench.Handle(),
                     nullptr);
    });
  }

  // The frames of a 400 ms fade-in that reach the screen, counted by a
  // thread that watches one pixel of the popup change while it plays.
  int AnimationFrames(TBenchWindow& Bench) {
    FRoot->SetShowAnimation(TQvAnimation::qaFade);
    FRoot->SetShowAnimationTime(400);
    std::atomic<bool> Watching{true};
    int Changes = 0;
    // Inside the first row, clear of its text.
    const int X = MenuAt.X + 5, Y = MenuAt.Y + 5;
    // The popup that closed last covered the same place, and the backdrop
    // repaints there only once the runtime has heard that it is exposed: a
    // fade captured over the stale picture of the last popup would blend
    // that picture with itself and leave nothing to see changing.
    if (!screen_test::PumpUntil([&] { return ScreenPixel(X, Y) == BackdropColor; }))
      std::printf("warning: the backdrop was not repainted before the animation\n");
    std::thread Watcher([&] {
      HDC Screen = GetDC(nullptr);
      COLORREF Last = GetPixel(Screen, X, Y);
      while (Watching) {
        const COLORREF Now = GetPixel(Screen, X, Y);
        if (Now != Last) ++Changes;
        Last = Now;
      }
      ReleaseDC(nullptr, Screen);
    });
    // The loop's first message comes once the animation has played.
    Bench.OnPosted = [&] {
      Watching = false;
      PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    PostMessageA(Bench.Handle(), WM_APP, 0, 0);
    FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    Watcher.join();
    Bench.OnPosted = nullptr;
    FRoot->SetShowAnimation(TQvAnimation::qaNone);
    Application->ProcessMessages();
    return Changes;
  }

 private:
  int FCount;
  TOwned<TComponent> FHolder{New<TComponent>(nullptr)};
  TQvCustomItem* FRoot = New<TQvCustomItem>(nullptr);
  HMENU FPlatformMenu = CreatePopupMenu();
  TPoint FOurLastRow{-1, -1}, FPlatformLastRow{-1, -1};

  // Opens each menu once to learn where its last row lies on the screen.
  void FindOurLastRow(TBenchWindow& Bench) {
    Bench.OnPosted = [&] {
      if (TQvPopupWindow* Window = OpenPopup()) FOurLastRow = InLastRow(Window);
      PostMessageA(Bench.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    };
    PostMessageA(Bench.Handle(), WM_APP, 0, 0);
    FRoot->Popup(nullptr, MenuAt.X, MenuAt.Y, TRect{});
    Bench.OnPosted = nullptr;
    Application->ProcessMessages();
  }
  void FindPlatformLastRow(TBenchWindow& Bench) {
    Bench.OnIdle = [&] {
      RECT R{};
      if (GetMenuItemRect(nullptr, FPlatformMenu, static_cast<UINT>(FCount - 1), &R))
        FPlatformLastRow = Point(R.left + 2, (R.top + R.bottom) / 2);
      EndMenu();
    };
    TrackPopupMenu(FPlatformMenu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, MenuAt.X, MenuAt.Y, 0, Bench.Handle(),
                   nullptr);
    Bench.OnIdle = nullptr;
    Application->ProcessMessages();
  }
};

constexpr const char* CloseArgument = "--close";

// Ours and the platform's popup of 10 items closed by Escape, in turns, with
// the runtime's default setting for window managers (this program is started
// again with it for this).
void MeasureClosing() {
  screen_test::TBackdrop Backdrop(BackdropColor, RECT{0, 0, 1280, 1024});
  SetCursorPos(5, 1015);
  TBenchWindow Bench;
  Application->ProcessMessages();
  TPopupBench Popup(10);
  // Warm-up, also of the backdrop's repainting.
  Popup.OurClose(Bench);
  Popup.PlatformClose(Bench);
  // Both sides close within a few of the watcher's millisecond polls, so it
  // takes many turns for the median to settle.
  std::vector<double> Ours, Theirs;
  for (int I = 0; I < 31; ++I) {
    Ours.push_back(Popup.OurClose(Bench));
    Theirs.push_back(Popup.PlatformClose(Bench));
  }
  const double OurMs = bench::Median(Ours) * 1000, PlatformMs = bench::Median(Theirs) * 1000;
  std::printf("popup close by Escape until the screen under it is back: ours %.2f ms, platform %.2f ms\n", OurMs,
              PlatformMs);
  bench::TTargets Targets;
  Targets.Add("popup close vs platform", OurMs / PlatformMs, "<= 1.0");
  Targets.Print();
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Application->Initialize();
  if (argc > 1 && std::string(argv[1]) == CloseArgument) {
    MeasureClosing();
    return 0;
  }
  screen_test::TBackdrop Backdrop(BackdropColor, RECT{0, 0, 1280, 1024});
  // The mouse away from the menus, which would select the item under it.
  SetCursorPos(5, 1015);
  TBenchWindow Bench;
  Application->ProcessMessages();
  bench::TTargets Targets, PlatformTargets;
  constexpr int Runs = 21;
  for (int Count : {10, 40}) {
    TPopupBench Popup(Count);
    // Warm-up: fonts, classes, the first window, and where the rows lie.
    Popup.OurOpen(Bench);
    Popup.PlatformOpen(Bench);
    std::vector<double> Ours, Theirs, OursPainted;
    for (int I = 0; I < Runs; ++I) {
      Ours.push_back(Popup.OurOpen(Bench));
      Application->ProcessMessages();
      Theirs.push_back(Popup.PlatformOpen(Bench));
      OursPainted.push_back(Popup.OurFirstPaint(Bench));
      Application->ProcessMessages();
    }
    const double Unseen =
        static_cast<double>(std::count(Ours.begin(), Ours.end(), 0.0) + std::count(Theirs.begin(), Theirs.end(), 0.0));
    if (Unseen > 0) std::printf("warning: %.0f openings never reached the display\n", Unseen);
    const double OurMs = bench::Median(Ours) * 1000, PlatformMs = bench::Median(Theirs) * 1000;
    std::printf("popup open %d items until on the display: ours %.2f ms, platform %.2f ms, ratio %.2f\n", Count, OurMs,
                PlatformMs, OurMs / PlatformMs);
    std::printf("popup open %d items, ours to the end of its first paint (not yet on the display): %.2f ms\n", Count,
                bench::Median(OursPainted) * 1000);
    const std::string Name = "popup open " + std::to_string(Count) + " items";
    Targets.Add(Name, OurMs, "<= 16.7");
    PlatformTargets.Add(Name + " vs platform", OurMs / PlatformMs, "<= 0.8");

    const double ReselectMs = Popup.Reselect(Bench, 41) * 1000;
    const double ReselectShownMs = Popup.ReselectShown(Bench, 41) * 1000;
    std::printf("popup reselect %d items: %.3f ms painted, %.3f ms until on the display\n", Count, ReselectMs,
                ReselectShownMs);
    Targets.Add("popup reselect " + std::to_string(Count) + " items", ReselectMs, "<= 1");

    if (Count == 40) {
      const int Frames = Popup.AnimationFrames(Bench);
      std::printf("popup show animation 400 ms, %d items: %d frames seen on the screen\n", Count, Frames);
      Targets.Add("popup show animation frames 40 items", Frames, ">= 24");
      const double Idle = Popup.IdleCpu(Bench, 2.0);
      std::printf("popup idle: %.2f %% of one core over 2 s\n", Idle);
      Targets.Add("popup idle cpu", Idle, "<= 2");
    }
  }
  Targets.Print();
  PlatformTargets.Print();
  std::fflush(stdout);
  const menu_test::TWindowsManagedFor Managed("popup_bench.exe");
  if (menu_test::RunBeside("popup_bench.exe", CloseArgument, 120000) != 0)
    std::printf("warning: the closing was not measured\n");
  return 0;
}
