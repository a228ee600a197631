// The edits' focus: entering, posting and validating on exit.
#include "platform/core/SysUtils.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/Controls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxRegexBinding.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/qxdbedit.h"

// Routes the mask edit's vertical scroll and resize messages to its handlers. The data-aware
// edit's map below adds focus, data link, key, mouse, clipboard, paint, text and font messages.
BEGIN_MESSAGE_MAP(TqxCustomMaskEdit)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

BEGIN_MESSAGE_MAP(TqxDBCustomEdit)
  MESSAGE_HANDLER(WM_SETFOCUS, WMSetFocus)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(CM_MOUSEENTER, CMMouseEnter)
  MESSAGE_HANDLER(CM_MOUSELEAVE, CMMouseLeave)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_CLEAR, WMClear)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_NCPAINT, WMNCPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(WM_SETFONT, WMSetFont)
END_MESSAGE_MAP

void TqxCustomMaskEdit::DoExit() {
  // The base exit runs first. The flag is then cleared, so an error from an earlier exit never
  // carries over into the check that CMExit makes afterwards.
  TCustomMaskEdit::DoExit();
  DoExitPictureError = false;
  // Unmodified text is never checked, so an edit the user did not change can always be left.
  if (!Modified()) return;
  // Refusing keeps focus on the edit with all text selected. It also sets Modified again, so the
  // next exit attempt repeats the check.
  auto refuse = [this] {
    SelectAll();
    SetFocus();
    SetModified(true);
  };
  // The regex check runs only when a mask is set, the text fails it and the settings do not allow
  // an invalid exit. It returns early, so the picture check is not run as well.
  if (!FRegexMask->Mask().empty() && !IsValidRegexValue(Text()) && !FRegexMask->AllowInvalidExit()) {
    refuse();
    DoValidationError(FRegexMask->ErrorMessage());  // raises unless the settings' handler declines
    MessageBeep(0);
    // Set so that CMExit leaves the edit marked as focused, since focus stays here.
    DoExitPictureError = true;
    return;
  }
  // A failing picture mask only beeps; it shows no message.
  if (HasPictureMask() && !IsValidPictureValue(Text()) && !FqxPicture->AllowInvalidExit()) {
    refuse();
    MessageBeep(0);
    DoExitPictureError = true;
  }
}

void TqxDBCustomEdit::UpdateRecord() {
  // Modified is saved before posting, because a failing post must leave the edit exactly as the
  // user had it.
  bool wasModified = Modified();
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    SelectAll();
    SetFocus();
    SetModified(wasModified);
    // Rethrowing stops CMExit before the base exit runs, so focus stays on the rejected value.
    throw;
  }
}

void TqxDBCustomEdit::DoEnter() {
  TqxCustomMaskEdit::DoEnter();
  GetPicture();
  // Inside a grid with dgAlwaysShowEditor, the whole value is selected on entry.
  if (ParentDBGridHasOption(u"dgAlwaysShowEditor")) SelectAll();
  // Without a field, Modified is cleared, so DoExit checks only text typed during this visit.
  if (!Field()) SetModified(false);
}

void TqxCustomMaskEdit::WMVScroll(TMessage& Message) {
  // A scroll inside a grid moves focus to the edit before the scroll is handled.
  if (Parent() && qxIsKindOfNamed(Parent(), u"TqxCustomDBGrid") && !Focused()) SetFocus();
  InheritedMessage(Message);
}

void TqxDBCustomEdit::WMSetFocus(TMessage& Message) {
  InheritedMessage(Message);
  // Text that cannot be typed in shows no caret.
  if (!IsTextEditable()) HideCaret(Handle());
}

void TqxDBCustomEdit::WMVScroll(TMessage& Message) {
  if (isTransparentEffective() && !Focused() && CanFocus()) SetFocus();
  InheritedMessage(Message);
}

void TqxDBCustomEdit::CMEnter(TCMEnter& Message) {
  SetEditRect();
  SetFocused(true);
  if (AutoSelect()) {
    TPoint at;
    GetCursorPos(&at);
    TRect client = ClientRect();
    // GetKeyState's high bit means the left button is down. A click inside the client area places
    // the caret itself, so select-all is skipped in that case.
    bool pressedHere = (GetKeyState(VK_LBUTTON) & 0x8000) && PtInRect(&client, ScreenToClient(at));
    if (!pressedHere) SelectAll();
  }
  TqxCustomMaskEdit::CMEnter(Message);
  if (!IsTextEditable()) Invalidate();
  // While focused, the edit is opaque. WS_EX_TRANSPARENT is removed from the live window, and
  // CreateTransparent is cleared so any recreation stays opaque; CMExit reverses both.
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = false;
    if (HandleAllocated())
      SetWindowLong(Handle(), GWL_EXSTYLE, GetWindowLong(Handle(), GWL_EXSTYLE) & ~WS_EX_TRANSPARENT);
    Invalidate();
  }
  if (FFrame->Enabled()) Invalidate();
}

void TqxDBCustomEdit::CMExit(TCMExit& Message) {
  // Posting comes first. If it throws, the exception leaves before the base exit, so focus and
  // selection stay put.
  UpdateRecord();
  TqxCustomMaskEdit::CMExit(Message);  // the platform mask's check, then DoExit
  // The focused state is dropped only when DoExit accepted the text.
  if (!DoExitPictureError) {
    SetFocused(false);
    if (IsMasked()) SetCursor(0);
  }
  String format = GetEffectiveDisplayFormat();
  Extended value = 0;
  // Without a field, text that parses under the display format is rewritten through FormatFloat
  // with that same format.
  if (!Field() && !format.empty() && qxTryDisplayTextToFloat(Text(), value, format))
    SetText(FormatFloat(format, static_cast<double>(value)));
  if (!IsTextEditable()) Invalidate();
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = true;
    // Recreating the window applies the transparent style again.
    RecreateWnd();
  }
  if (FFrame->Enabled()) {
    Invalidate();
    qxInvalidateTransparentControl(this, true);
  }
}
