// A program that never shows a message box: it shows a form on the
// display, owns the system clipboard with some text, runs its message loop
// until a timer ends it, and ends as its argument says:
//   return  main returns (the back end is closed at exit),
//   done    DoneApplication, then main returns,
//   exit    std::exit from the timer, inside the message loop.
// It prints "display" or "headless" once the form was shown.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"

namespace {

const char* mode = "return";

class TEnd : public TObject {
 public:
  void OnTimer(TObject* Sender) {
    static_cast<TTimer*>(Sender)->SetEnabled(false);
    if (std::strcmp(mode, "exit") == 0) std::exit(0);
    Application->Terminate();
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) mode = argv[1];
  Application->Initialize();
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetCaption(u"Ends without a box");
  form->SetBounds(40, 40, 240, 120);
  form->Show();
  Application->ProcessMessages();
  Clipboard()->SetAsText(u"left on the clipboard at exit");
  std::printf("%s\n", Screen->HasDisplay() ? "display" : "headless");
  std::fflush(stdout);
  static TEnd end;
  auto* timer = new TTimer(form);
  timer->SetInterval(50);
  timer->SetOnTimer(TNotifyEvent(&end, &TEnd::OnTimer));
  Application->Run();
  if (std::strcmp(mode, "done") == 0) DoneApplication();
  return 0;
}
