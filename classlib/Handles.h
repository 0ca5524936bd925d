// Owning wrappers and scope guards for the platform's handles. Every GDI
// object, device context, icon and window the class library and the suite
// create passes through these, so every exit path releases it, and the live
// count per kind lets tests prove that nothing leaks (the runtime under test
// does not report GDI and USER object counts itself).
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <utility>

enum class THandleKind : uint8_t { GdiObject, DC, Icon, Window, Region, Count };

// Live handles created through the wrappers, per kind.
class THandleCounter {
 public:
  static void Created(THandleKind Kind) { Counts()[static_cast<size_t>(Kind)]++; }
  static void Released(THandleKind Kind) { Counts()[static_cast<size_t>(Kind)]--; }
  static long Live(THandleKind Kind) { return Counts()[static_cast<size_t>(Kind)].load(); }
  // GDI objects of every kind (objects, regions, DCs) and USER objects (icons, windows).
  static long LiveGdi() { return Live(THandleKind::GdiObject) + Live(THandleKind::Region) + Live(THandleKind::DC); }
  static long LiveUser() { return Live(THandleKind::Icon) + Live(THandleKind::Window); }

 private:
  static std::atomic<long>* Counts();
};

// An owned handle released by Traits::Release. Move-only.
template <class Handle, class Traits>
class TUniqueHandle {
 public:
  TUniqueHandle() = default;
  explicit TUniqueHandle(Handle H) : FHandle(H) {
    if (FHandle) THandleCounter::Created(Traits::Kind);
  }
  TUniqueHandle(TUniqueHandle&& Other) noexcept : FHandle(std::exchange(Other.FHandle, Handle{})) {}
  TUniqueHandle& operator=(TUniqueHandle&& Other) noexcept {
    if (this != &Other) {
      Reset();
      FHandle = std::exchange(Other.FHandle, Handle{});
    }
    return *this;
  }
  TUniqueHandle(const TUniqueHandle&) = delete;
  TUniqueHandle& operator=(const TUniqueHandle&) = delete;
  ~TUniqueHandle() { Reset(); }

  Handle Get() const { return FHandle; }
  explicit operator bool() const { return FHandle != Handle{}; }
  void Reset(Handle H = Handle{}) {
    if (FHandle) {
      Traits::Release(FHandle);
      THandleCounter::Released(Traits::Kind);
    }
    FHandle = H;
    if (FHandle) THandleCounter::Created(Traits::Kind);
  }
  // Gives up ownership (the handle now belongs to someone else, such as a
  // window region handed to the system).
  Handle Release() {
    if (FHandle) THandleCounter::Released(Traits::Kind);
    return std::exchange(FHandle, Handle{});
  }

 private:
  Handle FHandle{};
};

struct TGdiObjectTraits {
  static constexpr THandleKind Kind = THandleKind::GdiObject;
  static void Release(HGDIOBJ H) { DeleteObject(H); }
};
struct TRegionTraits {
  static constexpr THandleKind Kind = THandleKind::Region;
  static void Release(HRGN H) { DeleteObject(H); }
};
struct TMemoryDCTraits {
  static constexpr THandleKind Kind = THandleKind::DC;
  static void Release(HDC H) { DeleteDC(H); }
};
struct TIconTraits {
  static constexpr THandleKind Kind = THandleKind::Icon;
  static void Release(HICON H) { DestroyIcon(H); }
};
struct TWindowTraits {
  static constexpr THandleKind Kind = THandleKind::Window;
  static void Release(HWND H) { DestroyWindow(H); }
};

template <class T>
using TGdiHandle = TUniqueHandle<T, TGdiObjectTraits>;
using TBitmapHandle = TUniqueHandle<HBITMAP, TGdiObjectTraits>;
using TFontHandle = TUniqueHandle<HFONT, TGdiObjectTraits>;
using TPenHandle = TUniqueHandle<HPEN, TGdiObjectTraits>;
using TBrushHandle = TUniqueHandle<HBRUSH, TGdiObjectTraits>;
using TRegionHandle = TUniqueHandle<HRGN, TRegionTraits>;
using TMemoryDC = TUniqueHandle<HDC, TMemoryDCTraits>;
using TIconHandle = TUniqueHandle<HICON, TIconTraits>;
using TWindowHandle = TUniqueHandle<HWND, TWindowTraits>;

// GetDC / ReleaseDC.
class TWindowDC {
 public:
  explicit TWindowDC(HWND Wnd) : FWnd(Wnd), FDC(GetDC(Wnd)) {
    if (FDC) THandleCounter::Created(THandleKind::DC);
  }
  // GetDCEx, for the non-client paint path.
  TWindowDC(HWND Wnd, HRGN Clip, DWORD Flags) : FWnd(Wnd), FDC(GetDCEx(Wnd, Clip, Flags)) {
    if (FDC) THandleCounter::Created(THandleKind::DC);
  }
  ~TWindowDC() {
    if (FDC) {
      ReleaseDC(FWnd, FDC);
      THandleCounter::Released(THandleKind::DC);
    }
  }
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  HDC Get() const { return FDC; }
  explicit operator bool() const { return FDC != nullptr; }

 private:
  HWND FWnd;
  HDC FDC;
};

// BeginPaint / EndPaint.
class TPaintDC {
 public:
  explicit TPaintDC(HWND Wnd) : FWnd(Wnd) { FDC = BeginPaint(Wnd, &FPaint); }
  ~TPaintDC() { EndPaint(FWnd, &FPaint); }
  TPaintDC(const TPaintDC&) = delete;
  TPaintDC& operator=(const TPaintDC&) = delete;
  HDC Get() const { return FDC; }
  const PAINTSTRUCT& Paint() const { return FPaint; }

 private:
  HWND FWnd;
  HDC FDC = nullptr;
  PAINTSTRUCT FPaint{};
};

// SelectObject for the life of a scope; puts back what was selected.
class TSelectObject {
 public:
  TSelectObject(HDC DC, HGDIOBJ Object) : FDC(DC), FOld(Object ? SelectObject(DC, Object) : nullptr) {}
  ~TSelectObject() {
    if (FOld) SelectObject(FDC, FOld);
  }
  TSelectObject(const TSelectObject&) = delete;
  TSelectObject& operator=(const TSelectObject&) = delete;

 private:
  HDC FDC;
  HGDIOBJ FOld;
};

// SaveDC / RestoreDC.
class TSaveDC {
 public:
  explicit TSaveDC(HDC DC) : FDC(DC), FState(SaveDC(DC)) {}
  ~TSaveDC() {
    if (FState) RestoreDC(FDC, FState);
  }
  TSaveDC(const TSaveDC&) = delete;
  TSaveDC& operator=(const TSaveDC&) = delete;

 private:
  HDC FDC;
  int FState;
};

// Gives a variable another value for the life of a scope; restores the old
// value.
template <class T>
class TValueScope {
 public:
  TValueScope(T& Variable, T Value) : FVariable(Variable), FOld(Variable) { FVariable = Value; }
  ~TValueScope() { FVariable = FOld; }
  TValueScope(const TValueScope&) = delete;
  TValueScope& operator=(const TValueScope&) = delete;

 private:
  T& FVariable;
  T FOld;
};

// Sets a flag for the life of a scope (re-entry guards); restores the old value.
class TFlagScope : public TValueScope<bool> {
 public:
  explicit TFlagScope(bool& Flag, bool Value = true) : TValueScope(Flag, Value) {}
};
