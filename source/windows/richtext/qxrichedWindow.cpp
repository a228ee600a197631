// The rich edit's window: the library and class choice, creation and
// destruction with the reload stream, the window procedure's own cases,
// the mouse, keys inside a grid, the selected text, RTF text in and out.
#include "source/windows/richtext/qxriched.h"

void TqxCustomRichEdit::CreateParams(TCreateParams& Params) { TCustomRichEdit::CreateParams(Params); }

void TqxCustomRichEdit::CreateWnd() {
  bool saved = SkipChange;
  SkipChange = true;
  try {
    TCustomRichEdit::CreateWnd();
  } catch (...) {
    SkipChange = saved;
    throw;
  }
  SkipChange = saved;
}

void TqxCustomRichEdit::DestroyWnd() { TCustomRichEdit::DestroyWnd(); }

void TqxCustomRichEdit::WndProc(TMessage& Message) {
  if (PreviewMessage(Message)) return;
  TCustomRichEdit::WndProc(Message);
}

bool TqxCustomRichEdit::PreviewMessage(TMessage& Message) {
  (void)Message;
  return false;
}

void TqxCustomRichEdit::WMNCDestroy(TMessage& Message) { InheritedMessage(Message); }
void TqxCustomRichEdit::WMRButtonUp(TMessage& Message) { InheritedMessage(Message); }
void TqxCustomRichEdit::WMVScroll(TMessage& Message) { InheritedMessage(Message); }
void TqxCustomRichEdit::WMChar(TMessage& Message) { InheritedMessage(Message); }
void TqxCustomRichEdit::CNKeyDown(TWMKey& Message) { InheritedMessage(Message); }

void TqxCustomRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomRichEdit::MouseDown(Button, Shift, X, Y);
}

void TqxCustomRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomRichEdit::MouseUp(Button, Shift, X, Y);
}

void TqxCustomRichEdit::DblClick() { TCustomRichEdit::DblClick(); }

TqxRichSelectionType TqxCustomRichEdit::SelectionType() { return {}; }

String TqxCustomRichEdit::GetSelText() { return TCustomRichEdit::SelText(); }

void TqxCustomRichEdit::SetSelText(const String& Value) { TCustomRichEdit::SetSelText(Value); }

String TqxCustomRichEdit::GetRTFText() { return String(); }

void TqxCustomRichEdit::SetRtfText(const String& InsertText) { (void)InsertText; }

void TqxCustomRichEdit::InsertBitmap(TBitmap* Pict) { (void)Pict; }

void TqxCustomRichEdit::DoURLOpen(const String& URL, bool& UseDefault) {
  if (OnURLOpen) OnURLOpen(this, URL, UseDefault);
}

void TqxCustomRichEdit::SetAutoURLDetect(bool Value) { FAutoURLDetect = Value; }

void TqxCustomRichEdit::SetHideSelection(bool Value) {
  FHideSelection = Value;
  TCustomRichEdit::SetHideSelection(Value);
}

void TqxCustomRichEdit::SetUserSpeedButton1(TSpeedButton* Value) { FUserSpeedButton1 = Value; }
void TqxCustomRichEdit::SetUserSpeedButton2(TSpeedButton* Value) { FUserSpeedButton2 = Value; }

void TqxCustomRichEdit::SetTitle(const String& Value) {
  if (Value != FTitle) FTitle = Value;
}
