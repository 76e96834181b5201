#pragma once
// A window message as the ZEB classes route it.
#include <cstdint>

namespace tamo::common {

inline constexpr uint32_t WM_DESTROY = 2;
inline constexpr uint32_t WM_NOTIFY = 78;
inline constexpr uint32_t WM_INITDIALOG = 272;
inline constexpr uint32_t WM_TIMER = 275;
inline constexpr uint32_t WM_USER = 0x400;
inline constexpr uint32_t WM_APP = 0x8000;

struct ZEBEVENT {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    int32_t notifyCode = 0;  // the NMHDR code of a WM_NOTIFY
};

// The handle of a window (stable, non-zero; 0 for none), as records carry it.
uint32_t zebWindowHandle(const void* window);

}  // namespace tamo::common
