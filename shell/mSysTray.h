#pragma once

#include <cstdint>

#include "shell/ShellLayer.h"

// The window procedure through which the notification area's messages
// reach the icon control, and the one procedure it chains to.
namespace mSysTray {

// The message the shell sends for mouse activity on the icon (WM_USER + 101).
inline constexpr std::uint32_t TrayCallbackMessage = 1125;

// The procedure TrayWindowProc replaced: one slot for the whole process,
// so at most one control may be hooked at a time.
inline std::intptr_t PreviousWindowProc = 0;

// How the callback message reaches the control whose pointer the window
// keeps: set by the control when it hooks the window, so this module needs
// to know nothing of the control's class.
using TrayDispatch = void (*)(std::intptr_t control, std::intptr_t code, std::intptr_t id);
inline TrayDispatch Dispatch = nullptr;

// Turns the callback message into an event of the control whose pointer
// the window keeps, then passes every message on to PreviousWindowProc
// and returns its result.
std::intptr_t TrayWindowProc(WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam);

// The layer every icon control and TrayWindowProc use: the desktop's own
// unless another one is installed (tests install a recording one).
ShellLayer& shell();
void setShell(ShellLayer* layer);

}  // namespace mSysTray
