#include "platform/automation/Instances.h"

#include "platform/core/Shell.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Windows.h"

namespace fw::automation {

void ShowSavedFile(const String& FileName, TPlatformText NotOpened) {
  if (ShellExecute(0, u"open", FileName, String(), String(), SW_SHOWNORMAL) > 32) return;
  MessageBoxW(0, Format(PlatformText(NotOpened), {FileName}).c_str(), PlatformText(TPlatformText::MsgDlgInformation),
              MB_OK | MB_ICONINFORMATION);
}

}  // namespace fw::automation
