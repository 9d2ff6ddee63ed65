#include "shell/mSysTray.h"

#include <QCoreApplication>
#include <QPointer>

namespace mSysTray {

namespace {

ShellLayer* installed = nullptr;

}  // namespace

ShellLayer& shell()
{
    if (installed)
        return *installed;
    // Owned by the application, so its icons go before the window system does.
    static QPointer<QtShellLayer> desktop;
    if (!desktop)
        desktop = new QtShellLayer(QCoreApplication::instance());
    return *desktop;
}

void setShell(ShellLayer* layer)
{
    installed = layer;
}

std::intptr_t TrayWindowProc(WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam, std::intptr_t lParam)
{
    ShellLayer& layer = shell();
    if (msg == TrayCallbackMessage) {
        // The pointer does not own the control; it is cleared from use when
        // the control unhooks, which puts the previous procedure back.
        const std::intptr_t control = layer.GetWindowLongA(hWnd, GWL_USERDATA);
        if (control && Dispatch)
            Dispatch(control, lParam, wParam);
    }
    return layer.CallWindowProcA(PreviousWindowProc, hWnd, msg, wParam, lParam);
}

}  // namespace mSysTray
