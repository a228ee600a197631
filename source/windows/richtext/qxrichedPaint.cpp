// The rich edit's painting (a field's copy through FPaintControl, the
// frame, the gutter strip), background erasing, showing, and the links.
#include <algorithm>

#include "platform/core/Shell.h"
#include "platform/core/Streams.h"
#include "platform/db/DB.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/qxframe.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"
#include "source/windows/richtext/qxrichedWindowInternal.h"

using qxrichtext::PatchOn;
using qxrichtext::TKeepValue;

namespace {

// True while the control paints as a copy rather than into its own window.
bool InPaintCopy(TControl* Control) { return Control->ControlState().Contains(TControlStateItem::csPaintCopy); }

// Draws Source's text from its first visible character into DC, inside its
// formatting rectangle (in twips at the screen's resolution), the right
// edge left open without word wrap and the bottom a little below the
// client area, so a clipped last line still shows.
void RenderInto(TqxCustomRichEdit* Source, HDC DC, Integer PixelsPerInch) {
  if (PixelsPerInch <= 0) PixelsPerInch = 96;
  // For example, 100 pixels at 96 pixels per inch are MulDiv(100, 1440, 96) = 1500 twips; a
  // resolution of zero or below falls back to 96.
  auto twips = [PixelsPerInch](Integer v) { return static_cast<LONG>(MulDiv(v, 1440, PixelsPerInch)); };
  POINTL origin{0, 0};
  FORMATRANGE range;
  range.hdc = DC;
  range.hdcTarget = DC;
  // The character at the client's top-left corner is drawn first, so the copy starts where the
  // control is scrolled; cpMax -1 runs to the end.
  range.chrg.cpMin = static_cast<LONG>(Source->Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&origin)));
  range.chrg.cpMax = -1;
  RECT r{};
  Source->Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  const Integer right = Source->WordWrap() ? r.Right - 1 : r.Right + 50;
  range.rc = RECT{twips(r.Left), twips(r.Top), twips(right), twips(Source->ClientHeight() + 25)};
  // EM_FORMATRANGE with wParam 0 clears the control's cached formatting before and after the
  // render; wParam 1 draws instead of only measuring.
  Source->Perform(EM_FORMATRANGE, 0, 0);
  Source->Perform(EM_FORMATRANGE, 1, reinterpret_cast<LPARAM>(&range));
  Source->Perform(EM_FORMATRANGE, 0, 0);
}

}  // namespace

// ---- Links -----------------------------------------------------------------------------------

void TqxCustomRichEdit::DoURLOpen(const String& URL, bool& UseDefault) {
  // UseDefault passes through the handler; if it is left true, the caller opens the link itself.
  if (OnURLOpen) OnURLOpen(this, URL, UseDefault);
}

bool TqxCustomRichEdit::HandleLinkNotify(TMessage& Message) {
  auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
  // Any notification other than EN_LINK returns false and is left to the caller.
  if (!header || header->code != static_cast<UINT>(EN_LINK)) return false;
  const auto* link = reinterpret_cast<const ENLINK*>(header);
  const LONG from = link->chrg.cpMin, to = link->chrg.cpMax;
  // Holds one extra character for the terminator that EM_GETTEXTRANGE writes; the string is then
  // cut to the count it returned.
  String text(static_cast<std::size_t>(std::max<LONG>(0, to - from)) + 1, u'\0');
  TEXTRANGEW range;
  range.chrg = link->chrg;
  range.lpstrText = text.data();
  const LRESULT got = Perform(EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
  text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, static_cast<LRESULT>(text.size()) - 1)));
  // A left press arms URLDetectButtonPressed. The press is disarmed when the cursor is not over a
  // character of the link range [from, to), unless switch 11 is on.
  if (link->msg == WM_LBUTTONDOWN && (link->wParam & MK_LBUTTON)) {
    URLDetectButtonPressed = true;
    POINT at{};
    GetCursorPos(&at);
    if (HandleAllocated()) ::ScreenToClient(Handle(), &at);
    POINTL point{at.X, at.Y};
    const LRESULT under = Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point));
    if ((under < from || under >= to) && !PatchOn(this, 11)) URLDetectButtonPressed = false;
  } else if (link->msg == WM_LBUTTONUP && URLDetectButtonPressed) {
    URLDetectButtonPressed = false;
    bool useDefault = true;
    DoURLOpen(text, useDefault);
    if (useDefault) {
      TBusyCursor busy;
      ShellExecute(HandleAllocated() ? Handle() : 0, u"OPEN", text, String(), String(), SW_SHOWNORMAL);
    }
  }
  Message.Result = 0;
  return true;
}

// ---- The gutter and showing ------------------------------------------------------------------

void TqxCustomRichEdit::SelectionChange() {
  TCustomRichEdit::SelectionChange();
  // The destructor frees the frame before the window goes, whose clearing
  // still reports a selection change.
  if (!FFrame || !FFrame->Enabled() || !Focused() || !HandleAllocated()) return;
  RECT r{};
  Perform(EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  POINTL corner{r.Left + 1, r.Top + 1};
  const Integer charPos = static_cast<Integer>(Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&corner)));
  const Integer lineCount = static_cast<Integer>(Perform(EM_GETLINECOUNT, 0, 0));
  // The strip is repainted only when the first visible character or the line count changes, and
  // only if the text starts right of x = 2. For example, r.Left 30 repaints x 2..30 over the full
  // client height.
  if ((charPos != OldCharPos || lineCount != OldLineCount) && r.Left > 2) {
    // The strip left of the text scrolls with it but lies outside what the
    // control repaints by itself.
    RECT strip{2, 0, r.Left, ClientHeight()};
    InvalidateRect(Handle(), &strip, FALSE);
  }
  OldCharPos = charPos;
  OldLineCount = lineCount;
}

void TqxCustomRichEdit::CMShowingChanged(TMessage& Message) {
  InheritedMessage(Message);
  TWinControl* parent = Parent();
  // A parent that is aligned but still 0 wide or high gets a realign request once the control
  // shows, unless switch 2 is on.
  if (Showing() && parent && parent->Align() != TAlign::alNone &&
      (parent->Width() == 0 || parent->Height() == 0) && !PatchOn(this, 2))
    RequestAlign();
}

// ---- Painting --------------------------------------------------------------------------------

void TqxDBRichEdit::WMPaint(TMessage& Message) {
  if (!InPaintCopy(this)) {
    // A memo not yet loaded is loaded on the first real paint, under a busy cursor.
    if (!IsMemoLoaded()) {
      TBusyCursor busy;
      LoadMemo();
    }
    if (!SkipPaint) {
      // SkipErase stays true during the inherited paint, so WMEraseBkgnd does not erase first; the
      // old value comes back afterwards.
      TKeepValue<bool> erase(SkipErase, true);
      InheritedMessage(Message);
    }
    // Focused inside a TqxDBGrid, the control gets a highlight frame and a focus rectangle over
    // its client area.
    const bool gridFocus = Parent() && qxClassIsNamed(Parent()->ClassType(), u"TqxDBGrid") && Focused();
    const bool frame = FFrame->IsFrameEffective();
    if (!frame && !gridFocus) return;
    // The canvas is made once and kept; its handle is freed after each paint.
    if (!FCanvas) FCanvas = new TControlCanvas;
    FCanvas->SetControl(this);
    if (gridFocus) {
      TRect client = ClientRect();
      FCanvas->Brush()->SetColor(clHighlight);
      FCanvas->FrameRect(client);
      FCanvas->Font()->SetColor(clHighlightText);
      FCanvas->Brush()->SetColor(clHighlight);
      FCanvas->DrawFocusRect(client);
    }
    if (frame) qxDrawEditFrame(this, FFrame, FCanvas, Focused());
    FCanvas->FreeHandle();
    return;
  }
  // A copy for the grid: the field's content laid out by a hidden control
  // of the same kind, drawn into the grid's DC.
  if (!FPaintControl) {
    // The hidden twin is owned by this control and parented to the application's window so that it
    // can get a handle.
    FPaintControl = new TqxDBRichEdit(this);
    FPaintControl->SetVisible(false);
    FPaintControl->SetParentWindow(Application ? Application->Handle() : 0);
    FPaintControl->HandleNeeded();
    if (FPaintControl->HandleAllocated())
      SetWindowLong(FPaintControl->Handle(), GWL_EXSTYLE,
                    GetWindowLong(FPaintControl->Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
  }
  TqxCustomRichEdit* rendered = this;
  // Without a field, the control renders its own content.
  if (TField* field = GetField()) {
    FPaintControl->SetGutterWidth(GutterWidth());
    FPaintControl->SetBoundsRect(BoundsRect());
    // A Firebird text blob is loaded as a string; every other field is copied through its blob.
    if (qxrichtext::IsWideMemo(field)) {
      TStringStream text(field->AsString());
      FPaintControl->LoadLinesFromStream(&text);
    } else {
      FPaintControl->CopyRichEditFromBlob(field);
    }
    FPaintControl->Font()->Assign(Font());
    rendered = FPaintControl;
  }
  PAINTSTRUCT paint{};
  HDC dc = reinterpret_cast<HDC>(Message.WParam);
  // The grid passes its DC in WParam. When there is none, the control begins its own paint and
  // must end it.
  const bool own = dc == nullptr && HandleAllocated();
  if (own) dc = BeginPaint(Handle(), &paint);
  if (dc) {
    RenderInto(rendered, dc, ScreenPixelsPerInch);
    if (FFrame->IsFrameEffective()) {
      TCanvas canvas;
      canvas.SetHandle(dc);
      qxDrawEditFrame(this, FFrame, &canvas, false);
      // The handle is detached before the canvas goes, leaving the DC to the caller or to
      // EndPaint.
      canvas.SetHandle(nullptr);
    }
  }
  if (own) EndPaint(Handle(), &paint);
  Message.Result = 0;
}

void TqxDBRichEdit::WMEraseBkgnd(TMessage& Message) {
  const bool copy = InPaintCopy(this);
  // Result 1 reports the background as erased, which skips erasing in three cases: a transparent
  // paint copy, any paint inside a grid's copy, or while WMPaint holds SkipErase.
  if ((copy && isTransparentEffective()) || qxIsInGridPaintCopy(this) || SkipErase) {
    Message.Result = 1;
    return;
  }
  InheritedMessage(Message);
}
