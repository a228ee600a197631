// The incremental search edit's window: its frame, focus changes and the
// painting it does itself while unfocused.
#include "platform/graphics/Graphics.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/qxframe.h"

// Transparency counts only when the frame asks for it and is enabled, and never in design mode;
// every transparent branch below goes through this test.
bool TqxIncrementalSearch::isTransparentEffective() {
  return FFrame->Transparent() && FFrame->Enabled() && !ComponentState().Contains(TComponentStateItem::csDesigning);
}

void TqxIncrementalSearch::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // A borderless edit is made multi-line so that EM_SETRECTNP in SetEditRect can narrow its text
  // rectangle. Without ES_WANTRETURN and ES_AUTOVSCROLL it still behaves as one line.
  if (BorderStyle() == TBorderStyle::bsNone) {
    Params.Style |= ES_MULTILINE;
    Params.Style &= ~static_cast<DWORD>(ES_WANTRETURN | ES_AUTOVSCROLL);
  }
  // An enabled frame draws its own edges, so the window border is dropped.
  if (FFrame->Enabled()) Params.Style &= ~static_cast<DWORD>(WS_BORDER);
  // WS_EX_TRANSPARENT is only applied at window creation. CMEnter clears CreateTransparent, and
  // CMExit sets it again and recreates the window to apply it.
  if (isTransparentEffective() && FFrame->CreateTransparent) Params.ExStyle |= WS_EX_TRANSPARENT;
}

void TqxIncrementalSearch::CreateWnd() {
  TCustomEdit::CreateWnd();
  // AdjustHeight and SetEditRect both need the handle, so they run after the inherited CreateWnd.
  if (BorderStyle() == TBorderStyle::bsNone && AutoSize()) FFrame->AdjustHeight();
  SetEditRect();
  if (isTransparentEffective()) qxClearClipChildren(Parent());
}

void TqxIncrementalSearch::SetEditRect() {
  if (!FFrame->Enabled() || !HandleAllocated()) return;
  // For a 100x20 client area the starting rectangle is {0,0,99,21}; the frame then trims it.
  // EM_SETRECTNP sets the rectangle without a redraw.
  TRect r{0, 0, ClientWidth() - 1, ClientHeight() + 1};
  FFrame->GetEditRectForFrame(r);
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

void TqxIncrementalSearch::CMEnter(TMessage& Message) {
  SetEditRect();
  FFocused = true;
  // SelectAll is skipped during a mouse click, so the click can place the caret.
  if (AutoSelect() && !ControlState().Contains(TControlStateItem::csLButtonDown)) SelectAll();
  InheritedMessage(Message);
  // When focused, transparency is removed from the live window without recreating it.
  // CreateTransparent is cleared so a recreation while focused stays opaque.
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = false;
    SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) & ~WS_EX_TRANSPARENT);
    Invalidate();
  }
  if (FFrame->Enabled()) Invalidate();
}

void TqxIncrementalSearch::CMExit(TMessage& Message) {
  InheritedMessage(Message);
  FFocused = false;
  if (isTransparentEffective()) {
    FFrame->CreateTransparent = true;
    // The transparent style can only come back through CreateParams, so the window is rebuilt.
    RecreateWnd();
  }
  if (FFrame->Enabled()) {
    Invalidate();
    qxInvalidateTransparentControl(this, true);
  }
}

void TqxIncrementalSearch::HandlePaintMessage(TMessage& Message) {
  // Focused or frameless edits paint normally, and the frame is drawn over them on the DC from
  // WParam. An unfocused framed edit paints everything itself in PaintUnfocused.
  if (!FFrame->Enabled() || FFocused) {
    InheritedMessage(Message);
    if (!FFrame->Enabled()) return;
    if (!FCanvas) {
      FCanvas = new TControlCanvas;
      FCanvas->SetControl(this);
    }
    FCanvas->SetHandle(reinterpret_cast<HDC>(Message.WParam));
    qxDrawEditFrame(this, FFrame, FCanvas, FFocused);
    FCanvas->SetHandle(nullptr);
    return;
  }
  PAINTSTRUCT ps{};
  HDC given = reinterpret_cast<HDC>(Message.WParam);
  // Uses the DC from WParam when one was given; otherwise it calls BeginPaint.
  HDC dc = given ? given : BeginPaint(Handle(), &ps);
  struct TEnd {
    TqxIncrementalSearch* Edit;
    HDC Given;
    PAINTSTRUCT& Ps;
    ~TEnd() {
      Edit->FCanvas->SetHandle(nullptr);
      if (!Given) EndPaint(Edit->Handle(), &Ps);
    }
  };
  if (!FCanvas) {
    FCanvas = new TControlCanvas;
    FCanvas->SetControl(this);
  }
  // The guard is built after FCanvas exists, so its destructor always has a canvas to detach. It
  // also ends the paint when PaintUnfocused throws.
  TEnd end{this, given, ps};
  FCanvas->SetHandle(dc);
  PaintUnfocused(dc);
}

// Unfocused with the frame: the non-focus colours, the text one pixel in at
// the frame's text position, then the frame's edges.
void TqxIncrementalSearch::PaintUnfocused(HDC) {
  TCanvas* canvas = FCanvas;
  canvas->Font()->Assign(Font());
  // Disabled text turns clInactiveCaption, except when the background already has that colour.
  if (!Enabled() && Color() != clInactiveCaption) canvas->Font()->SetColor(clInactiveCaption);
  canvas->Brush()->SetColor(Color());
  const bool transparent = isTransparentEffective();
  TRect client = ClientRect();
  // A transparent edit gets no fill, so whatever is behind it shows through.
  if (!transparent && FFrame->NonFocusColor() != clNone) {
    canvas->Brush()->SetColor(FFrame->NonFocusColor());
    canvas->FillRect(client);
  }
  if (transparent && FFrame->NonFocusTransparentFontColor() != clNone)
    canvas->Font()->SetColor(FFrame->NonFocusTransparentFontColor());
  else if (FFrame->NonFocusFontColor() != clNone) canvas->Font()->SetColor(FFrame->NonFocusFontColor());
  Integer x = 0, y = 0;
  FFrame->GetFrameTextPosition(x, y, false);
  String text = Text();
  // A password is masked character for character, so the length stays the same.
  if (PasswordChar() != 0) text.assign(text.size(), PasswordChar());
  InflateRect(&client, -1, -1);
  qxDrawCellText(canvas, client, x - 1, y - 1, text, 0, qxdtKeepBackground);
  qxDrawEditFrame(this, FFrame, canvas, false);
}

void TqxIncrementalSearch::HandleEraseBackground(TMessage& Message) {
  if (isTransparentEffective() && !FFocused) {
    // Result 1 reports the background as erased, so nothing paints over what is behind a
    // transparent, unfocused edit.
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}

// A borderless edit is multi-line: Enter and Escape would stop in it, so the
// parent hears them first (a dialog's default and cancel buttons).
void TqxIncrementalSearch::CNKeyDown(TMessage& Message) {
  const WPARAM key = Message.WParam;
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) && (key == VK_RETURN || key == VK_ESCAPE) &&
      (GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE) && Parent() && Parent()->HandleAllocated())
    SendMessageW(Parent()->Handle(), Message.Msg, Message.WParam, Message.LParam);
  InheritedMessage(Message);
}

void TqxIncrementalSearch::HandleSetFontMessage(TMessage& Message) {
  InheritedMessage(Message);
  // This runs after the inherited handler, so zero margins are what remains after a font change,
  // leaving the text position to the frame.
  if (FFrame->Enabled() && NewStyleControls() && HandleAllocated())
    SendMessageW(Handle(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

void RegisterKeyComboClasses() {
  RegisterClasses({TqxKeyCombo::StaticClass(), TqxIncrementalSearch::StaticClass()});
  RegisterEventTypeName(TqxKeyComboCloseUpEvent::StaticSignature(), u"TqxKeyComboCloseUpEvent");
  RegisterEventTypeName(TqxAfterSearchEvent::StaticSignature(), u"TqxAfterSearchEvent");
  RegisterEventTypeName(TqxPerformSearchEvent::StaticSignature(), u"TqxPerformSearchEvent");
}
