// TqxDBRichEdit's keys, focus, clipboard messages, the double click on an
// embedded object and the advise sink.
#include "platform/core/Interfaced.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/RichOle.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

// The advise sink attached to an object the user double-clicks: every
// notification goes to the owner with its code (0 data, 1 view, 2 rename,
// 3 save, 4 close).
class TqxRichEditAdviseSink : public TInterfacedImpl<IAdviseSink, &IID_IAdviseSink> {
 public:
  // Keeps a plain pointer to the owner; the sink itself counts no reference on it.
  explicit TqxRichEditAdviseSink(TqxDBRichEdit* Owner) : owner_(Owner) {}
  void OnDataChange(FORMATETC*, STGMEDIUM*) override { owner_->AdviseNotify(0); }
  void OnViewChange(DWORD, LONG) override { owner_->AdviseNotify(1); }
  void OnRename(IMoniker*) override { owner_->AdviseNotify(2); }
  void OnSave() override { owner_->AdviseNotify(3); }
  void OnClose() override { owner_->AdviseNotify(4); }

 private:
  TqxDBRichEdit* owner_;
};

namespace {

// Gives the grid the focus and, once it has it, the key with its shifts.
void PassKeyToGrid(TWinControl* Parent, Word& Key, TShiftState Shift) {
  // Returns at once when the parent is not a grid. Otherwise the key is always cleared, whether or
  // not the grid took the focus, so the edit never handles it as well.
  auto* grid = DynCast<TCustomGrid>(Parent);
  if (!grid) return;
  if (grid->Visible() && grid->CanFocus()) grid->SetFocus();
  // The key reaches the grid's KeyDown only if focusing worked; a hidden or unfocusable grid gets
  // nothing.
  if (grid->Focused()) grid->KeyDown(Key, Shift);
  Key = 0;
}

}  // namespace

// Only code 3, the object's save, counts. It puts the dataset into edit mode, marks the data link
// modified and flags the control, so the changed object goes out with the record. Data, view,
// rename and close notices are ignored.
void TqxDBRichEdit::AdviseNotify(Integer Code) {
  if (Code != 3) return;
  BeginEditing();
  FDataLink->Modified();
  SetModified(true);
}

// ---- Keys ---------------------------------------------------------------------------------------

void TqxDBRichEdit::KeyDown(Word& Key, TShiftState Shift) {
  // Inside a grid some keys go to the grid instead. Escape goes only when nothing is modified, so
  // the grid can cancel. Page and arrow keys go unless FWantNavigationKeys is set or Alt is held.
  // Home and End go only with Ctrl, so Ctrl+Home moves the grid while plain Home stays in the
  // text.
  if (qxParentIsGrid(this)) {
    const bool ctrl = Shift.Contains(ssCtrl), alt = Shift.Contains(ssAlt);
    bool pass = false;
    switch (Key) {
      case VK_ESCAPE: pass = !Modified(); break;
      case VK_PRIOR: case VK_NEXT: case VK_UP: case VK_DOWN: pass = !FWantNavigationKeys && !alt; break;
      case VK_HOME: case VK_END: pass = ctrl; break;
      default: break;
    }
    if (pass) {
      PassKeyToGrid(Parent(), Key, Shift);
      return;
    }
  }
  TqxCustomRichEdit::KeyDown(Key, Shift);
  // F2 opens the pop-up editor when rpoPopupEdit is set, and the key is consumed.
  if (Key == VK_F2 && PopupOptions().Contains(TqxRichEditPopupOption::rpoPopupEdit)) {
    Execute();
    Key = 0;
    return;
  }
  // Shift+Insert and Ctrl+V are both paste. When nothing can be pasted, the key is dropped before
  // any edit starts.
  const bool paste = (Key == VK_INSERT && Shift.Contains(ssShift)) || (Key == u'V' && Shift.Contains(ssCtrl));
  if (paste && !CanPaste()) {
    Key = 0;
    return;
  }
  // Without a field, or before the memo is loaded, no key starts editing the dataset.
  if (!GetField() || !FMemoLoaded) return;
  const bool cut = Key == u'X' && Shift.Contains(ssCtrl);
  if (Key == VK_DELETE || Key == VK_BACK || paste || cut) {
    BeginEditing();
  } else if (Key == VK_RETURN) {
    if (WantReturns()) {
      BeginEditing();
    } else {
      // Enter without WantReturns does not edit: the caret goes to the very start of the text
      // (range 0..0) and the key is eaten.
      CHARRANGE start{0, 0};
      Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
      Key = 0;
    }
  }
}

void TqxDBRichEdit::KeyPress(Char& Key) {
  // Tab is dropped before the inherited handler sees it when tabs are not wanted.
  if (Key == u'\t' && !WantTabs()) {
    Key = 0;
    return;
  }
  TqxCustomRichEdit::KeyPress(Key);
  TField* field = GetField();
  if (!field || Key == 0) return;
  // Until the memo is loaded, typing is refused: a CR loads the memo, and every key, the CR
  // included, is eaten.
  if (!FMemoLoaded) {
    if (Key == u'\r') LoadMemo();
    Key = 0;
    return;
  }
  // Printable characters the field rejects beep and are dropped; control characters below 32 are
  // not checked.
  if (Key >= 32 && !field->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
    return;
  }
  // Every printable character starts the edit, full-width punctuation
  // (U+FF0C "，" and its neighbours, above U+F8F8) included: a first key
  // left out would be refused by the read-only window and lost.
  if (Key == 8 || Key == 9 || Key == 10 || Key == 13 || Key == 22 || Key == 24 || Key >= 32) {
    // 8 to 13 are Backspace, Tab, LF and CR; 22 and 24 are the characters Ctrl+V and Ctrl+X
    // produce.
    BeginEditing();
  } else if (Key == 27) {
    // Escape (27) hands off to the data link's Reset.
    FDataLink->Reset();
  }
}

// ---- Focus --------------------------------------------------------------------------------------

void TqxDBRichEdit::CMEnter(TCMEnter& Message) {
  SetFocused(true);
  InheritedMessage(Message);
  const bool transparent = isTransparentEffective();
  // A transparent edit loses WS_EX_TRANSPARENT while it has the focus; CMExit sets the style
  // again. The edit rectangle is reset and the control repainted after the change.
  if (transparent && HandleAllocated()) {
    SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) & ~WS_EX_TRANSPARENT);
    SetEditRect();
    Invalidate();
  }
  TqxEditFrame* frame = Frame();
  // The colour that CMExit saved in LastColor comes back only when a non-focus colour is in use
  // and a colour was saved (not qxRichNoColor). It never comes back at design time or in a grid's
  // paint copy.
  if (frame->Enabled() && !transparent && !qxIsInGridPaintCopy(this) && frame->NonFocusColor() != clNone &&
      LastColor != qxRichNoColor && !qxIsDesigning(this))
    SetColor(LastColor);
  if (frame->Enabled()) {
    Invalidate();
    if (transparent) frame->RefreshTransparentText(true, true, false);
  }
  if (AutoSelect()) SelectAll();
}

// A record that cannot be written keeps the focus here and the error goes on.
void TqxDBRichEdit::CMExit(TCMExit& Message) {
  try {
    FDataLink->UpdateRecord();
  } catch (...) {
    SetFocus();
    throw;
  }
  // Only after the record is written does the control drop its focused state.
  SetFocused(false);
  InheritedMessage(Message);
  const bool transparent = isTransparentEffective();
  TqxEditFrame* frame = Frame();
  if (!transparent && !qxIsInGridPaintCopy(this) && frame->Enabled() && frame->NonFocusColor() != clNone) {
    // Saves the current colour so that CMEnter can restore it after the non-focus colour.
    LastColor = Color();
    SetColor(frame->NonFocusColor());
  }
  if (transparent && HandleAllocated()) {
    SetWindowLongW(Handle(), GWL_EXSTYLE, GetWindowLongW(Handle(), GWL_EXSTYLE) | WS_EX_TRANSPARENT);
    frame->RefreshTransparentText(true, true, true);
  }
  if (frame->Enabled()) Invalidate();
}

// ---- Clipboard messages -------------------------------------------------------------------------

void TqxDBRichEdit::WMCut(TMessage& Message) {
  // Cutting changes the text, so the dataset goes into edit mode first.
  if (GetField()) BeginEditing();
  InheritedMessage(Message);
}

void TqxDBRichEdit::WMPaste(TMessage& Message) {
  if (GetField()) BeginEditing();
  const UINT utf8 = RegisterClipboardFormat(u"RTF in UTF8");
  const UINT ncrs = RegisterClipboardFormat(u"RTF with NCRs for nonASCII");
  // When the clipboard holds RTF in UTF-8 or with NCRs, the paste is made as plain "Rich Text
  // Format" through EM_PASTESPECIAL, and the inherited paste is skipped.
  if (Clipboard()->HasFormat(utf8) || Clipboard()->HasFormat(ncrs)) {
    Perform(EM_PASTESPECIAL, RegisterClipboardFormat(u"Rich Text Format"), 0);
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
}

// ---- Double click on an embedded object -------------------------------------------------------------

// Objects here are never active in place, so no message box comes first.
void TqxDBRichEdit::WMLButtonDblClk(TMessage& Message) {
  // A double click on a memo not yet loaded only loads it.
  if (GetField() && !FMemoLoaded) {
    LoadMemo();
    return;
  }
  REOBJECT object;
  // The object pointer from GetObject carries a reference, which each branch below releases.
  if (RichEditOle() && RichEditOle()->GetObject(REO_IOB_SELECTION, &object, REO_GETOBJ_POLEOBJ) == S_OK &&
      object.poleobj) {
    if (!GetReadOnly()) {
      // Unless switch 6 is on, the selected object is kept in FOleSelObject with its own
      // reference, after the previous one is released. An advise sink is attached so that the
      // object's save reaches AdviseNotify.
      if (!qxrichtext::PatchOn(this, 6)) {
        if (FOleSelObject) FOleSelObject->Release();
        FOleSelObject = object.poleobj;
        FOleSelObject->AddRef();
        DWORD connection = 0;
        FOleSelObject->Advise(new TqxRichEditAdviseSink(this), &connection);
      }
      object.poleobj->Release();
      InheritedMessage(Message);
    } else {
      object.poleobj->Release();
      // A read-only control fires only its double-click event; the inherited handler is not
      // called.
      DblClick();
    }
    return;
  }
  InheritedMessage(Message);
}
