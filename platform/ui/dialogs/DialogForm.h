// Internal to platform/ui: what the layer's dialogs share. Each asks the
// back end's dialog script for an answer before it shows anything
// (TakeScriptedAnswer) and logs what it showed and the answer
// (LogDialog). A dialog with values of its own takes them from a scripted
// answer's text as "Key=Value;Key=Value" (ParseDialogScript) and logs
// them the same way. TScriptedDialogForm is a form of the layer that a scripted
// answer reaches as soon as its modal loop runs: it closes with that
// result, except that mrOk first runs OK's check (CheckValues), as OK
// pressed by the user does, and answers mrCancel when the check fails.
#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/winsys/Backend.h"

namespace ui {

// The next scripted answer for Rec's kind (consumed), if any.
bool TakeScriptedAnswer(const TDialogRecord& Rec, Integer& Result, String& Value);
void LogDialog(const TDialogRecord& Rec);
// The answer a dialog's window takes: the scripted result, where mrNone
// means none (the window waits for input, as tests that drive it want);
// unscripted, OK headless and none with a display.
std::optional<TModalResult> DialogAnswer(bool Scripted, Integer Result);
// "Key=Value;Key=Value" as pairs in order; parts without '=' are skipped.
std::vector<std::pair<String, String>> ParseDialogScript(const String& Script);
// The layer's classes and the layouts of its forms, registered once.
void RegisterDialogLayouts();

}  // namespace ui

class TScriptedDialogForm : public TForm {
  DECLARE_CLASS(TScriptedDialogForm, TForm)
  DECLARE_MESSAGE_MAP
 public:
  // From the class's layout.
  explicit TScriptedDialogForm(TComponent* AOwner) : TForm(AOwner) {}
  // Without a layout.
  TScriptedDialogForm(TComponent* AOwner, Integer Dummy) : TForm(AOwner, Dummy) {}
  // Shows the form modally; an answer reaches it as soon as its loop runs.
  TModalResult Run(std::optional<TModalResult> Answer);

 protected:
  // OK's check: true when the values may be taken (no check by default).
  virtual bool CheckValues() { return true; }
  // OK's handler: closes with mrOk when the check passes.
  void OKClick(TObject* Sender);
  // The check failed at Edit: a warning box with Message, then the focus
  // and the selection on Edit; answers false.
  bool Refuse(const String& Message, TCustomEdit* Edit);

 private:
  // A scripted answer arrived.
  void WMDialogAnswer(TMessage& m);
};
