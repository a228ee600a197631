// A bound rich edit for the tests, with its internal state in reach (an
// open rich edit), the window's life in the test's hands, the editor
// windows it is asked for counted (and opened when told), and (when told)
// a window that answers 0 to one OLE message, as a control without OLE
// support would.
#pragma once

#include "tests/source/windows/richtext/OpenRichEdit.h"

namespace richtest {

class TTestRichEdit : public TOpenRichEdit {
 public:
  using TOpenRichEdit::TOpenRichEdit;
  using TqxCustomRichEdit::FLibHandle;
  using TqxCustomRichEdit::FPaintControl;
  using TqxDBRichEdit::CreateParams;
  using TqxDBRichEdit::DestroyHandle;
  UINT Refused = 0;
  Integer Executed = 0;  // editor windows asked for
  bool OpensEditor = false;  // the real editor window opens, else none
  bool Execute() override {
    ++Executed;
    return OpensEditor ? TqxDBRichEdit::Execute() : false;
  }
  // Places the control on Parent (the control's own SetParent is its
  // parent-change handling).
  void PlaceOn(TWinControl* Parent) { static_cast<TControl*>(this)->SetParent(Parent); }

 protected:
  void WndProc(TMessage& Message) override {
    if (Refused && Message.Msg == Refused) {
      Message.Result = 0;
      return;
    }
    TqxDBRichEdit::WndProc(Message);
  }
};

}  // namespace richtest
