#include "classlib/ObjectInstance.h"

#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

#include "classlib/Application.h"
#include "classlib/Handles.h"

namespace {

// What a thunk reaches: the method and the bookkeeping that lets a procedure
// be released from inside its own call.
struct TInstanceRecord {
  TWndMethod Method;
  int Depth = 0;
  bool Released = false;
};

// Each block is two pages: the thunks, identical in every slot and made
// read+execute once written, and beside them the data slots the thunks read
// with a fixed displacement (the same for every slot, since code and data
// slots have the same stride).
struct TDataSlot {
  TInstanceRecord* Record;
  void* Entry;
};

constexpr size_t SlotStride = 32;

int GActiveCalls = 0;
int GLiveInstances = 0;

LRESULT CALLBACK InstanceEntry(TInstanceRecord* Record, UINT Msg, WPARAM WParam, LPARAM LParam);

#if defined(__x86_64__)
// mov rcx, [rip + data]   ; the slot replaces the window handle argument
// jmp [rip + data + 8]    ; tail call into InstanceEntry
void WriteThunk(uint8_t* Code, size_t PageSize) {
  const int32_t ToSlot = static_cast<int32_t>(PageSize) - 7;
  const int32_t ToEntry = static_cast<int32_t>(PageSize) + 8 - 13;
  uint8_t Bytes[13] = {0x48, 0x8B, 0x0D, 0, 0, 0, 0, 0xFF, 0x25, 0, 0, 0, 0};
  std::memcpy(Bytes + 3, &ToSlot, 4);
  std::memcpy(Bytes + 9, &ToEntry, 4);
  std::memcpy(Code, Bytes, sizeof Bytes);
}
#elif defined(__i386__)
// call next / pop eax     ; eax = address of this thunk + 5
// add eax, page - 5       ; eax = the data slot
// mov ecx, [eax]
// mov [esp + 4], ecx      ; the slot replaces the window handle argument
// jmp [eax + 4]           ; tail call into InstanceEntry (stdcall, same frame)
void WriteThunk(uint8_t* Code, size_t PageSize) {
  const int32_t ToSlot = static_cast<int32_t>(PageSize) - 5;
  uint8_t Bytes[20] = {0xE8, 0, 0, 0, 0, 0x58, 0x05, 0, 0, 0, 0, 0x8B, 0x08, 0x89, 0x4C, 0x24, 0x04, 0xFF, 0x60, 0x04};
  std::memcpy(Bytes + 7, &ToSlot, 4);
  std::memcpy(Code, Bytes, sizeof Bytes);
}
#else
#error "object instances need thunks for this processor"
#endif

class TInstancePool {
 public:
  ~TInstancePool() {
    // Blocks stay mapped until the process ends: a window that outlives the
    // pool may still call through a thunk.
  }

  WNDPROC Make(TWndMethod Method) {
    std::lock_guard Lock(FMutex);
    size_t PageSize = Granularity();
    if (FFree.empty()) AddBlock(PageSize);
    uint8_t* Code = FFree.front();
    FFree.pop_front();
    auto* Slot = DataSlotOf(Code, PageSize);
    Slot->Record = new TInstanceRecord{std::move(Method)};
    ++GLiveInstances;
    return reinterpret_cast<WNDPROC>(reinterpret_cast<void*>(Code));
  }

  void Free(WNDPROC Proc) {
    if (!Proc) return;
    std::lock_guard Lock(FMutex);
    size_t PageSize = Granularity();
    auto* Code = reinterpret_cast<uint8_t*>(reinterpret_cast<void*>(Proc));
    if (!Owns(Code, PageSize)) return;
    auto* Slot = DataSlotOf(Code, PageSize);
    TInstanceRecord* Record = Slot->Record;
    if (!Record) return;
    Slot->Record = nullptr;
    --GLiveInstances;
    if (Record->Depth > 0)
      Record->Released = true;  // freed by InstanceEntry when the call returns
    else
      delete Record;
    // Reused last, so a window that still calls a released procedure keeps
    // getting the harmless answer for as long as possible.
    FFree.push_back(Code);
  }

 private:
  static size_t Granularity() {
    static size_t Size = [] {
      SYSTEM_INFO Info;
      GetSystemInfo(&Info);
      return static_cast<size_t>(Info.dwPageSize);
    }();
    return Size;
  }

  bool Owns(uint8_t* Code, size_t PageSize) const {
    for (uint8_t* Block : FBlocks)
      if (Code >= Block && Code < Block + PageSize) return (Code - Block) % SlotStride == 0;
    return false;
  }

  static TDataSlot* DataSlotOf(uint8_t* Code, size_t PageSize) { return reinterpret_cast<TDataSlot*>(Code + PageSize); }

  void AddBlock(size_t PageSize) {
    auto* Block = static_cast<uint8_t*>(VirtualAlloc(nullptr, 2 * PageSize, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    if (!Block) throw EOutOfResources("Out of system resources");
    std::memset(Block, 0xCC, PageSize);
    size_t Count = PageSize / SlotStride;
    for (size_t I = 0; I < Count; ++I) {
      WriteThunk(Block + I * SlotStride, PageSize);
      auto* Slot = DataSlotOf(Block + I * SlotStride, PageSize);
      Slot->Record = nullptr;
      Slot->Entry = reinterpret_cast<void*>(&InstanceEntry);
    }
    DWORD Old = 0;
    if (!VirtualProtect(Block, PageSize, PAGE_EXECUTE_READ, &Old)) {
      VirtualFree(Block, 0, MEM_RELEASE);
      throw EOutOfResources("Out of system resources");
    }
    FlushInstructionCache(GetCurrentProcess(), Block, PageSize);
    FBlocks.push_back(Block);
    for (size_t I = 0; I < Count; ++I) FFree.push_back(Block + I * SlotStride);
  }

  std::mutex FMutex;
  std::vector<uint8_t*> FBlocks;  // mapped for the life of the process
  std::deque<uint8_t*> FFree;     // code slots not in use, oldest first
};

TInstancePool& Pool() {
  static TInstancePool* Instance = new TInstancePool;  // never freed: thunks may run at process exit
  return *Instance;
}

// The thunk has put the slot's record (null once released) where the window
// handle was.
LRESULT CALLBACK InstanceEntry(TInstanceRecord* Record, UINT Msg, WPARAM WParam, LPARAM LParam) {
  if (!Record) return 0;
  TMessage Message{Msg, WParam, LParam, 0};
  ++Record->Depth;
  ++GActiveCalls;
  try {
    Record->Method(Message);
  } catch (...) {
    ReportWindowProcException(nullptr);
  }
  --GActiveCalls;
  if (--Record->Depth == 0 && Record->Released) delete Record;
  return Message.Result;
}

const wchar_t* UtilWindowClass() {
  static const wchar_t* Name = [] {
    WNDCLASSW Class{};
    Class.lpfnWndProc = DefWindowProcW;
    Class.hInstance = GetModuleHandleW(nullptr);
    Class.lpszClassName = L"TQvUtilWindow";
    RegisterClassW(&Class);
    return L"TQvUtilWindow";
  }();
  return Name;
}

}  // namespace

WNDPROC MakeObjectInstance(TWndMethod Method) { return Pool().Make(std::move(Method)); }

void FreeObjectInstance(WNDPROC Proc) { Pool().Free(Proc); }

int LiveObjectInstances() { return GLiveInstances; }

int ActiveObjectInstanceCalls() { return GActiveCalls; }

HWND AllocateHWnd(TWndMethod Method) {
  HWND Wnd = CreateWindowExW(WS_EX_TOOLWINDOW, UtilWindowClass(), L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  if (!Wnd) throw EOutOfResources("Error creating window");
  THandleCounter::Created(THandleKind::Window);
  if (Method) {
    try {
      SetWindowLongPtrW(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MakeObjectInstance(std::move(Method))));
    } catch (...) {
      DestroyWindow(Wnd);
      THandleCounter::Released(THandleKind::Window);
      throw;
    }
  }
  return Wnd;
}

void DeallocateHWnd(HWND Wnd) {
  if (!Wnd || !IsWindow(Wnd)) return;
  auto Proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(Wnd, GWLP_WNDPROC));
  DestroyWindow(Wnd);
  THandleCounter::Released(THandleKind::Window);
  FreeObjectInstance(Proc);  // ignores procedures it did not make
}
