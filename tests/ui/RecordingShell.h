/*
 * Stands in for the shell layer in UI tests, so icon requests and balloons never reach a desktop.
 * Icon requests, window-long reads and writes, and window-procedure calls are appended to one list
 * in arrival order, while balloons and the icon menu are kept apart from it. Window-long calls and
 * calls to procedures other than the default are passed on to ShellLayer after being recorded.
 * notifications() and changes() filter that list afterwards for assertions.
 */
#pragma once

#include <string>
#include <vector>

#include "shell/ShellLayer.h"
#include "shell/mSysTray.h"

// A shell layer that keeps every call, installed as the process's layer
// for as long as it lives. Windows and their procedures work as on the
// desktop; the default procedure records what reaches it and answers
// previousResult.
class RecordingShell : public ShellLayer {
public:
    // One recorded call: name says which method made it, and only the fields that method fills are
    // set, the rest keep their zero defaults.
    struct Call {
        std::string name;
        std::uint32_t message = 0;  // NIM_ADD, NIM_MODIFY or NIM_DELETE
        NOTIFYICONDATA record{};
        WindowHandle hWnd = 0;
        int index = 0;
        std::intptr_t value = 0;
        std::intptr_t procedure = 0;
        std::uint32_t msg = 0;
        std::intptr_t wParam = 0;
        std::intptr_t lParam = 0;
    };

    // A balloon request, kept in balloons rather than in calls, so notifications() and changes()
    // never show it.
    struct Balloon {
        WindowHandle hWnd = 0;
        std::uint32_t id = 0;
        QString title;
        QString text;
    };
    std::vector<Balloon> balloons;

    RecordingShell() { mSysTray::setShell(this); }
    ~RecordingShell() override { mSysTray::setShell(nullptr); }
    // Copying is deleted because each copy's destructor would clear the process's layer.
    RecordingShell(const RecordingShell&) = delete;
    RecordingShell& operator=(const RecordingShell&) = delete;

    // The menu of the icon, as the desktop would show it on a right click.
    QMenu* iconMenu = nullptr;
    void setIconMenu(WindowHandle, std::uint32_t, QMenu* menu) override { iconMenu = menu; }

    // Stops the request here and reports success; a copy of the whole record is kept for later
    // checks.
    bool Shell_NotifyIconA(std::uint32_t message, const NOTIFYICONDATA& data) override
    {
        Call call{"Shell_NotifyIconA"};
        call.message = message;
        call.record = data;
        calls.push_back(call);
        return true;
    }
    // Tests set available to false to act out a desktop without a notification area.
    bool trayAvailable() const override { return available; }
    bool showBalloon(WindowHandle hWnd, std::uint32_t id, const QString& title, const QString& text) override
    {
        balloons.push_back({hWnd, id, title, text});
        return true;
    }

    // Records first, then forwards, so the window keeps working as it would on the desktop.
    std::intptr_t SetWindowLongA(WindowHandle hWnd, int index, std::intptr_t value) override
    {
        Call call{"SetWindowLongA"};
        call.hWnd = hWnd;
        call.index = index;
        call.value = value;
        calls.push_back(call);
        return ShellLayer::SetWindowLongA(hWnd, index, value);
    }
    std::intptr_t GetWindowLongA(WindowHandle hWnd, int index) override
    {
        Call call{"GetWindowLongA"};
        call.hWnd = hWnd;
        call.index = index;
        calls.push_back(call);
        return ShellLayer::GetWindowLongA(hWnd, index);
    }
    // Every call is recorded, including those to the default procedure.
    std::intptr_t CallWindowProcA(std::intptr_t procedure, WindowHandle hWnd, std::uint32_t msg, std::intptr_t wParam,
        std::intptr_t lParam) override
    {
        Call call{"CallWindowProcA"};
        call.procedure = procedure;
        call.hWnd = hWnd;
        call.msg = msg;
        call.wParam = wParam;
        call.lParam = lParam;
        calls.push_back(call);
        // The default procedure is matched by address and never run: its answer is previousResult,
        // which a test sets before sending a message.
        if (procedure == DefaultProcedure())
            return previousResult;
        return ShellLayer::CallWindowProcA(procedure, hWnd, msg, wParam, lParam);
    }

    // The address of ShellLayer::DefWindowProcA as an integer, the same form CallWindowProcA
    // receives, so the two can be compared.
    static std::intptr_t DefaultProcedure() { return reinterpret_cast<std::intptr_t>(&ShellLayer::DefWindowProcA); }
    static std::intptr_t TrayProcedure() { return reinterpret_cast<std::intptr_t>(&mSysTray::TrayWindowProc); }

    // The icon requests only, in order.
    std::vector<Call> notifications() const
    {
        std::vector<Call> out;
        for (const Call& call : calls)
            if (call.name == "Shell_NotifyIconA")
                out.push_back(call);
        return out;
    }
    // The calls that change something: every call but the reads.
    std::vector<std::string> changes() const
    {
        std::vector<std::string> out;
        for (const Call& call : calls) {
            // Reads (GetWindowLongA) and procedure calls are left out. An icon request keeps its
            // message number and a write keeps its index, e.g. a SetWindowLongA with index -4
            // becomes "SetWindowLongA -4".
            if (call.name == "Shell_NotifyIconA")
                out.push_back(call.name + " " + std::to_string(call.message));
            else if (call.name == "SetWindowLongA")
                out.push_back(call.name + " " + std::to_string(call.index));
        }
        return out;
    }

    // Grows for the whole life of the object; nothing here clears it.
    std::vector<Call> calls;
    bool available = true;
    std::intptr_t previousResult = 0;
};
