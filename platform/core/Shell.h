// Opening documents and addresses with the desktop's opener.
#pragma once

#include <functional>
#include <optional>

#include "platform/core/SysRoutines.h"

constexpr Integer SW_HIDE = 0;
constexpr Integer SW_SHOWNORMAL = 1;
constexpr Integer SW_NORMAL = 1;
constexpr Integer SW_SHOWMINIMIZED = 2;
constexpr Integer SW_SHOWMAXIMIZED = 3;
constexpr Integer SW_MAXIMIZE = 3;
constexpr Integer SW_SHOW = 5;
constexpr Integer SW_MINIMIZE = 6;
constexpr Integer SW_RESTORE = 9;
constexpr Integer SW_SHOWDEFAULT = 10;

// Results at or below 32 are failures.
constexpr Integer SE_ERR_FNF = 2;
constexpr Integer SE_ERR_PNF = 3;
constexpr Integer SE_ERR_ACCESSDENIED = 5;
constexpr Integer SE_ERR_OOM = 8;
constexpr Integer SE_ERR_NOASSOC = 31;

struct TShellExecuteRequest {
  HWND Wnd = 0;
  String Operation;
  String File;
  String Parameters;
  String Directory;
  Integer ShowCmd = SW_SHOWNORMAL;
};

// Opens File with the verb "open" (or no verb) or "explore": the desktop
// opener is started on File and not waited for (a loaded desktop may take
// seconds to answer, a bare one runs the viewer itself until it is
// closed). Parameters are not passed on. A File that is empty gives
// SE_ERR_FNF; one starting with '-' (it would read as an option)
// SE_ERR_ACCESSDENIED; another verb SE_ERR_NOASSOC; an opener that cannot
// be started what RunDesktopOpener says of that. Started, it returns a
// value above 32; what the opener later finds is not known here (see
// ShellExecuteThen). A File beginning "www." (any case) is opened as
// "http://" followed by it, as the desktop shell opens such an address.
HINSTANCE ShellExecute(HWND Wnd, const String& Operation, const String& File, const String& Parameters,
                       const String& Directory, Integer ShowCmd);

// What the opener answered once it ended: above 32 it opened the target,
// else the failure RunDesktopOpener names.
using TShellAnswer = std::function<void(HINSTANCE Result)>;

// ShellExecute, and the opener's answer handed to Answer when the opener
// has ended, however long that takes: once, in the main thread, through
// the main-thread queue (TThread::Queue), which the window layer's idle
// loop runs. A request refused before the start (the checks above, no
// opener) returns its failure and Answer is not called. A handler set with
// SetShellExecuteHandler decides at once: a failure it returns counts as a
// refusal before the start, a success is returned and given to Answer.
HINSTANCE ShellExecuteThen(HWND Wnd, const String& Operation, const String& File, const String& Parameters,
                           const String& Directory, Integer ShowCmd, TShellAnswer Answer);

// Whether the desktop has a display to show an opened document on: the
// window layer's rule, a display unless FERROWICK_UI is "headless" or
// DISPLAY is unset or empty.
bool DesktopDisplayAvailable();

// Starts the desktop's opener (xdg-open) with Target as its one argument,
// without a shell, in Directory when one is given, with its input and
// output on /dev/null, and waits until it ends or LimitMs pass (none: until
// it ends). Above 32: it ended with success, or still runs at the limit
// (without a desktop it runs the viewer itself and ends with it; it is then
// reaped in the background). SE_ERR_NOASSOC: there is no opener, or it
// found no way to open the target; SE_ERR_FNF: it says the target does not
// exist; SE_ERR_OOM or SE_ERR_ACCESSDENIED: it could not be started.
HINSTANCE RunDesktopOpener(const String& Target, const String& Directory, std::optional<Cardinal> LimitMs);

// Replaces the part that starts the opener (tests install a recorder);
// returns the previous one. An empty function restores the default. The
// checks above run before it is called.
using TShellExecuteHandler = std::function<HINSTANCE(const TShellExecuteRequest& Request)>;
TShellExecuteHandler SetShellExecuteHandler(TShellExecuteHandler Handler);
