// TCustomEdit and TCustomMemo over the standard edit window.
#include <algorithm>

#include "platform/ui/StdCtrls.h"
#include "platform/ui/edits/EditWindow.h"
#include "platform/ui/edits/TextMeasure.h"

namespace {

// A memo's Lines: the hard lines of its edit window.
class TMemoStrings : public TStrings {
 public:
  // Holds no lines itself: every read and write goes through the memo's window, so the memo must
  // outlive this object; the memo's destructor frees it.
  explicit TMemoStrings(TCustomMemo* Memo) : memo_(Memo) {}

  // Goes through the memo's Clear, which sets empty text, so the usual text-changed path runs.
  void Clear() override { memo_->Clear(); }

  void Delete(Integer Index) override {
    // An index outside the counted lines is ignored silently rather than raising.
    if (Index < 0 || Index >= GetCount()) return;
    ui::EditDeleteHardLine(memo_->Handle(), Index);
  }

  void Insert(Integer Index, const String& S) override {
    if (Index < 0) return;
    HWND h = memo_->Handle();
    // Checks against the raw hard-line count, not GetCount, so when the text ends in a line break
    // an Index one past GetCount can still pass.
    Integer n = ui::EditHardLineCount(h);
    // Before an existing line, or as a new last line after a last line
    // that has text; further out nothing happens.
    if (Index > n) return;
    ui::EditInsertHardLine(h, Index, S);
  }

 protected:
  String Get(Integer Index) const override {
    // An index outside the counted lines reads as an empty string.
    if (Index < 0 || Index >= GetCount()) return String();
    return ui::EditHardLine(memo_->Handle(), Index);
  }

  Integer GetCount() const override {
    // With no window and no text the count is 0 without touching the handle; otherwise Handle() is
    // called and the window's own count is used.
    if (!memo_->HandleAllocated() && memo_->GetTextLen() == 0) return 0;
    HWND h = memo_->Handle();
    Integer n = ui::EditHardLineCount(h);
    // An empty last line (after a final line break) is not a line.
    if (n > 0 && ui::EditHardLineLength(h, n - 1) == 0) --n;
    return n;
  }

  void Put(Integer Index, const String& S) override {
    if (Index < 0 || Index >= GetCount()) return;
    ui::EditReplaceHardLine(memo_->Handle(), Index, S);
  }

  String GetTextStr() const override { return memo_->Text(); }

  void SetTextStr(const String& Value) override {
    // Line breaks of every kind become CR LF.
    String text;
    // The output can only grow, since a lone CR or LF becomes two characters; reserving the input
    // size covers the common case.
    text.reserve(Value.size());
    for (std::size_t i = 0; i < Value.size(); ++i) {
      Char c = Value[i];
      if (c == u'\r') {
        text += u"\r\n";
        // A CR LF pair is consumed as one break by skipping its LF, so "a\rb\nc\r\nd" becomes
        // "a\r\nb\r\nc\r\nd" with three breaks, not four.
        if (i + 1 < Value.size() && Value[i + 1] == u'\n') ++i;
      } else if (c == u'\n') {
        text += u"\r\n";
      } else {
        text += c;
      }
    }
    // Unchanged text sends nothing, so no change notification and no OnChange fires.
    if (text == memo_->Text()) return;
    // The window text is set directly, and CM_TEXTCHANGED is then performed by hand; for a memo
    // that reaches CMTextChanged, which raises Change because the window is multiline.
    SendMessageW(memo_->Handle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    memo_->Perform(CM_TEXTCHANGED, 0, 0);
  }

  void SetUpdateState(bool Updating) override {
    // Without a window there is no redraw to suspend and nothing to report.
    if (!memo_->HandleAllocated()) return;
    // Updating true turns redraw off; false turns it back on, repaints once and sends one
    // text-changed notice for the whole batch of edits.
    SendMessageW(memo_->Handle(), WM_SETREDRAW, Updating ? FALSE : TRUE, 0);
    if (!Updating) {
      memo_->Refresh();
      memo_->Perform(CM_TEXTCHANGED, 0, 0);
    }
  }

 private:
  TCustomMemo* memo_;
};

}  // namespace

// ---- TCustomEdit -------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomEdit)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_TEXTCHANGED, CMTextChanged)
  MESSAGE_HANDLER(CM_CTL3DCHANGED, CMCtl3DChanged)
  MESSAGE_HANDLER(CN_COMMAND, CNCommand)
  MESSAGE_HANDLER(WM_SETFONT, WMSetFont)
END_MESSAGE_MAP

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
  // csFixedHeight is only the starting state; UpdateHeight adds or removes it from AutoSize and
  // BorderStyle.
  controlStyle_ = TControlStyle{TControlStyleItem::csClickEvents, TControlStyleItem::csSetCaption,
                                TControlStyleItem::csDoubleClicks, TControlStyleItem::csFixedHeight};
  color_ = clWindow;
  parentColor_ = false;
  tabStop_ = true;
  autoSize_ = true;
  // The 25 is a placeholder: AdjustHeight at once replaces the height with one taken from the
  // font.
  SetBounds(left_, top_, 121, 25);
  AdjustHeight();
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  // The base parameters come first; the EDIT subclass is applied before any ES_ bits are added on
  // top.
  TWinControl::CreateParams(Params);
  ui::RegisterEditClass();
  CreateSubClass(Params, u"EDIT");
  Params.Style |= ES_AUTOHSCROLL | ES_AUTOVSCROLL;
  switch (alignment_) {
    case TAlignment::taRightJustify: Params.Style |= ES_RIGHT; break;
    case TAlignment::taCenter: Params.Style |= ES_CENTER; break;
    default: break;
  }
  if (borderStyle_ == TBorderStyle::bsSingle) {
    if (Ctl3D()) {
      // With Ctl3D a sunken client edge takes the place of the flat border, so both are never set
      // together.
      Params.Style &= ~WS_BORDER;
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    } else {
      Params.Style |= WS_BORDER;
    }
  }
  if (passwordChar_) Params.Style |= ES_PASSWORD;
  if (readOnly_) Params.Style |= ES_READONLY;
  if (!hideSelection_) Params.Style |= ES_NOHIDESEL;
  if (oemConvert_) Params.Style |= ES_OEMCONVERT;
  if (numbersOnly_) Params.Style |= ES_NUMBER;
  if (charCase_ == TEditCharCase::ecUpperCase) Params.Style |= ES_UPPERCASE;
  if (charCase_ == TEditCharCase::ecLowerCase) Params.Style |= ES_LOWERCASE;
  // Clearing these class styles keeps a resize from forcing a full repaint of the window.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TCustomEdit::CreateWnd() {
  // Set while the window is built so that an EN_CHANGE sent during creation is ignored by
  // CNCommand; reset on an exception too, so later edits are not suppressed.
  creating_ = true;
  try {
    TWinControl::CreateWnd();
  } catch (...) {
    creating_ = false;
    throw;
  }
  creating_ = false;
  // Only a zero ID is replaced, using the handle value; an ID already set is kept.
  if (GetWindowLongW(handle_, GWL_ID) == 0) SetWindowLongPtrW(handle_, GWL_ID, static_cast<LONG_PTR>(handle_));
  // State kept while there was no window (limit, modified flag, password character) is pushed into
  // the new window here.
  DoSetMaxLength(maxLength_);
  SetModified(modified_);
  if (passwordChar_) SendMessageW(handle_, EM_SETPASSWORDCHAR, passwordChar_, 0);
  UpdateHeight();
}

void TCustomEdit::DestroyWnd() {
  // The window's modify flag is saved before it goes, so a RecreateWnd brings it back through
  // CreateWnd's SetModified.
  modified_ = Modified();
  TWinControl::DestroyWnd();
}

void TCustomEdit::DoSetMaxLength(Integer Value) {
  // A negative length is clamped to 0, which EM_LIMITTEXT treats as the default maximum rather
  // than no text.
  if (HandleAllocated()) SendMessageW(handle_, EM_LIMITTEXT, static_cast<WPARAM>(std::max(0, Value)), 0);
}

void TCustomEdit::AdjustHeight() {
  // Guards against re-entry while SetHeight runs.
  if (adjusting_) return;
  ui::TMeasureDC m(ui::ControlFont(this));
  TEXTMETRICW tm;
  // If the font metrics cannot be read the height is left as it is.
  if (!GetTextMetricsW(m.DC(), &tm)) return;
  // For example, with SM_CYBORDER of 1 and a 16-pixel font, Ctl3D gives 16 + 8 = 24 and a flat
  // border 16 + 6 = 22.
  Integer border = GetSystemMetrics(SM_CYBORDER) * (Ctl3D() ? 8 : 6);
  adjusting_ = true;
  SetHeight(tm.tmHeight + border);
  adjusting_ = false;
}

void TCustomEdit::UpdateHeight() {
  // Height is locked to the font only for auto-sized controls with a single border; otherwise the
  // user may set any height.
  if (autoSize_ && borderStyle_ == TBorderStyle::bsSingle) {
    controlStyle_ += TControlStyleItem::csFixedHeight;
    AdjustHeight();
  } else {
    controlStyle_ -= TControlStyleItem::csFixedHeight;
  }
}

void TCustomEdit::SetAutoSize(bool V) {
  if (autoSize_ == V) return;
  autoSize_ = V;
  UpdateHeight();
}

void TCustomEdit::SetBorderStyle(TBorderStyle V) {
  if (borderStyle_ == V) return;
  borderStyle_ = V;
  UpdateHeight();
  // The height rule is updated before the window is rebuilt with the new border style.
  RecreateWnd();
}

void TCustomEdit::SetCharCase(TEditCharCase V) {
  if (charCase_ == V) return;
  charCase_ = V;
  RecreateWnd();
}

void TCustomEdit::SetHideSelection(bool V) {
  if (hideSelection_ == V) return;
  hideSelection_ = V;
  RecreateWnd();
}

// The value is stored even without a window, so CreateWnd can apply it later.
void TCustomEdit::SetMaxLength(Integer V) {
  if (maxLength_ == V) return;
  maxLength_ = V;
  DoSetMaxLength(V);
}

void TCustomEdit::SetOEMConvert(bool V) {
  if (oemConvert_ == V) return;
  oemConvert_ = V;
  RecreateWnd();
}

void TCustomEdit::SetPasswordChar(Char V) {
  if (passwordChar_ == V) return;
  passwordChar_ = V;
  if (HandleAllocated()) {
    // Applied to the live window without rebuilding it; a zero character turns masking off.
    SendMessageW(handle_, EM_SETPASSWORDCHAR, passwordChar_, 0);
    Invalidate();
  }
}

void TCustomEdit::SetReadOnly(bool V) {
  if (readOnly_ == V) return;
  readOnly_ = V;
  if (HandleAllocated()) SendMessageW(handle_, EM_SETREADONLY, V ? TRUE : FALSE, 0);
}

void TCustomEdit::SetAlignment(TAlignment V) {
  if (alignment_ == V) return;
  alignment_ = V;
  RecreateWnd();
}

void TCustomEdit::SetNumbersOnly(bool V) {
  if (numbersOnly_ == V) return;
  numbersOnly_ = V;
  if (HandleAllocated()) {
    // ES_NUMBER is toggled in the window's style bits in place, with no rebuild.
    DWORD st = static_cast<DWORD>(GetWindowLongW(handle_, GWL_STYLE));
    SetWindowLongW(handle_, GWL_STYLE, static_cast<LONG>(V ? (st | ES_NUMBER) : (st & ~ES_NUMBER)));
  }
}

bool TCustomEdit::Modified() {
  // The window's own flag wins while it exists; otherwise the value saved by DestroyWnd or
  // SetModified is used.
  if (HandleAllocated()) return SendMessageW(handle_, EM_GETMODIFY, 0, 0) != 0;
  return modified_;
}

void TCustomEdit::SetModified(bool V) {
  if (HandleAllocated()) SendMessageW(handle_, EM_SETMODIFY, V ? TRUE : FALSE, 0);
  else modified_ = V;
}

bool TCustomEdit::CanUndo() { return HandleAllocated() && SendMessageW(handle_, EM_CANUNDO, 0, 0) != 0; }

Integer TCustomEdit::SelStart() {
  DWORD s = 0, e = 0;
  // Handle() comes first, so handle_ is valid for any later call in these selection methods.
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return static_cast<Integer>(s);
}

// Start and end are equal, so this places the caret and leaves nothing selected.
void TCustomEdit::SetSelStart(Integer V) { SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(V), V); }

Integer TCustomEdit::SelLength() {
  DWORD s = 0, e = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  return static_cast<Integer>(e) - static_cast<Integer>(s);
}

void TCustomEdit::SetSelLength(Integer V) {
  DWORD s = 0, e = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  // The start is kept and the end set to start plus V: with start 3 and V 4 the selection is 3 to
  // 7.
  SendMessageW(handle_, EM_SETSEL, s, static_cast<LPARAM>(s) + V);
  SendMessageW(handle_, EM_SCROLLCARET, 0, 0);
}

String TCustomEdit::SelText() {
  DWORD s = 0, e = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  // An empty selection gives an empty string without reading the text.
  if (e <= s) return String();
  String t = Text();
  // The start is clamped to the text length and substr clamps the count, so an end past the text
  // just yields the remaining characters.
  return t.substr(std::min<std::size_t>(s, t.size()), e - s);
}

void TCustomEdit::SetSelText(const String& V) {
  SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(V.c_str()));
}

Integer TCustomEdit::GetSelTextBuf(Char* Buffer, Integer BufSize) {
  // A null buffer or a nonpositive size writes nothing and returns 0.
  if (!Buffer || BufSize <= 0) return 0;
  String s = SelText();
  // One slot is kept for the terminator: with BufSize 5 and "abcdefg" selected, 4 characters are
  // copied and 4 is returned.
  Integer n = std::min<Integer>(static_cast<Integer>(s.size()), BufSize - 1);
  std::copy_n(s.data(), n, Buffer);
  Buffer[n] = 0;
  return n;
}

void TCustomEdit::SetSelTextBuf(const Char* Buffer) {
  // A null buffer is sent as an empty string, so the selection is simply deleted.
  static const Char empty[1] = {0};
  SendMessageW(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Buffer ? Buffer : empty));
}

void TCustomEdit::Clear() { SetText(String()); }
void TCustomEdit::ClearSelection() { SendMessageW(Handle(), WM_CLEAR, 0, 0); }
void TCustomEdit::CopyToClipboard() { SendMessageW(Handle(), WM_COPY, 0, 0); }
void TCustomEdit::CutToClipboard() { SendMessageW(Handle(), WM_CUT, 0, 0); }
void TCustomEdit::PasteFromClipboard() { SendMessageW(Handle(), WM_PASTE, 0, 0); }
void TCustomEdit::Undo() { SendMessageW(Handle(), WM_UNDO, 0, 0); }
void TCustomEdit::ClearUndo() { SendMessageW(Handle(), EM_EMPTYUNDOBUFFER, 0, 0); }
// End -1 extends the selection to the end of the text.
void TCustomEdit::SelectAll() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }

void TCustomEdit::Change() {
  // The base Changed runs before the user's OnChange handler.
  TControl::Changed();
  if (OnChange) OnChange(this);
}

void TCustomEdit::CMEnter(TCMEnter& Message) {
  // Selects all only when entered by keyboard (the left button is not down) and only for
  // single-line windows.
  if (autoSelect_ && !controlState_.Contains(TControlStateItem::csLButtonDown) &&
      !(GetWindowLongW(Handle(), GWL_STYLE) & ES_MULTILINE))
    SelectAll();
  InheritedMessage(Message);
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Not adjusted while the component is loading.
  if (controlStyle_.Contains(TControlStyleItem::csFixedHeight) &&
      !ComponentState().Contains(TComponentStateItem::csLoading))
    AdjustHeight();
}

void TCustomEdit::CMTextChanged(TMessage& Message) {
  InheritedMessage(Message);
  // Single-line windows tell of text set from code themselves (EN_CHANGE).
  if (!HandleAllocated() || (GetWindowLongW(handle_, GWL_STYLE) & ES_MULTILINE)) Change();
}

void TCustomEdit::CMCtl3DChanged(TMessage& Message) {
  InheritedMessage(Message);
  if (borderStyle_ == TBorderStyle::bsSingle) {
    UpdateHeight();
    RecreateWnd();
  }
}

void TCustomEdit::CNCommand(TWMCommand& Message) {
  // EN_CHANGE arriving while CreateWnd builds the window is ignored.
  if (Message.NotifyCode() == EN_CHANGE && !creating_) Change();
}

void TCustomEdit::WMSetFont(TMessage& Message) {
  InheritedMessage(Message);
  // Unlike CMFontChanged this does not skip the loading state.
  if (controlStyle_.Contains(TControlStyleItem::csFixedHeight)) AdjustHeight();
}

// ---- TCustomMemo ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomMemo)
  MESSAGE_HANDLER(WM_GETDLGCODE, WMGetDlgCode)
END_MESSAGE_MAP

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner) {
  autoSize_ = false;
  // A memo's height is free, since AutoSize is off and csFixedHeight removed.
  controlStyle_ -= TControlStyleItem::csFixedHeight;
  SetBounds(left_, top_, 185, 89);
  // The memo owns this object and frees it in its destructor.
  lines_ = new TMemoStrings(this);
}

TCustomMemo::~TCustomMemo() { lines_->Free(); }

// Copies the lines from V through Assign; the memo keeps its own Lines object and does not take V.
void TCustomMemo::SetLines(TStrings* V) { Lines()->Assign(V); }

void TCustomMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // Without horizontal autoscroll, long lines wrap at the window's right edge.
  if (wordWrap_) Params.Style &= ~ES_AUTOHSCROLL;
  Params.Style |= ES_MULTILINE;
  switch (scrollBars_) {
    case TScrollStyle::ssHorizontal: Params.Style |= WS_HSCROLL; break;
    case TScrollStyle::ssVertical: Params.Style |= WS_VSCROLL; break;
    case TScrollStyle::ssBoth: Params.Style |= WS_HSCROLL | WS_VSCROLL; break;
    default: break;
  }
}

void TCustomMemo::SetScrollBars(TScrollStyle V) {
  if (scrollBars_ == V) return;
  scrollBars_ = V;
  RecreateWnd();
}

void TCustomMemo::SetWordWrap(bool V) {
  if (wordWrap_ == V) return;
  wordWrap_ = V;
  RecreateWnd();
}

TPoint TCustomMemo::CaretPos() {
  DWORD s = 0, e = 0;
  SendMessageW(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  Integer y = static_cast<Integer>(SendMessageW(handle_, EM_LINEFROMCHAR, e, 0));
  Integer x = static_cast<Integer>(e) - static_cast<Integer>(SendMessageW(handle_, EM_LINEINDEX, y, 0));
  return {x, y};
}

void TCustomMemo::SetCaretPos(TPoint V) {
  LRESULT start = SendMessageW(Handle(), EM_LINEINDEX, static_cast<WPARAM>(V.Y), 0);
  // EM_LINEINDEX returns -1 for a line beyond the text, and then nothing changes; X is not checked
  // against the line's length.
  if (start < 0) return;
  SendMessageW(handle_, EM_SETSEL, static_cast<WPARAM>(start + V.X), start + V.X);
}

void TCustomMemo::WMGetDlgCode(TWMGetDlgCode& Message) {
  InheritedMessage(Message);
  // Without WantTabs the dialog manager keeps Tab for focus movement.
  if (wantTabs_) Message.Result |= DLGC_WANTTAB;
  else Message.Result &= ~DLGC_WANTTAB;
  // Without WantReturns the window stops claiming all keys, so Enter is left to the dialog.
  if (!wantReturns_) Message.Result &= ~DLGC_WANTALLKEYS;
}

void TCustomMemo::KeyPress(Char& Key) {
  TCustomEdit::KeyPress(Key);
  // Runs after the base KeyPress and its handlers; clearing Key keeps Enter from reaching the
  // window as a new line.
  if (Key == u'\r' && !wantReturns_) Key = 0;
}
