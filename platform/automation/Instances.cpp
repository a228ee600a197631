#include "platform/automation/Instances.h"

#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace fw::automation {

namespace {

void TellNotOpened(const String& FileName, TPlatformText NotOpened) {
  MessageBoxW(0, Format(PlatformText(NotOpened), {FileName}).c_str(), PlatformText(TPlatformText::MsgDlgInformation),
              MB_OK | MB_ICONINFORMATION);
}

}  // namespace

// The opener is not waited for: its failure is told when it comes, however
// late.
void ShowSavedFile(const String& FileName, TPlatformText NotOpened) {
  const HINSTANCE started =
      ShellExecuteThen(0, u"open", FileName, String(), String(), SW_SHOWNORMAL, [FileName, NotOpened](HINSTANCE Answer) {
        if (Answer <= 32) TellNotOpened(FileName, NotOpened);
      });
  if (started <= 32) TellNotOpened(FileName, NotOpened);
}

}  // namespace fw::automation
