// The date/time picker's keys and mouse: the control's own steps (drop-down
// keys, the grid hand-back, the required field, read-only) and the window
// procedure's share, over the window-free segment editor.
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/db/Fields.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Windows.h"
#include "source/windows/edits/qxcalendaroptions.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

// The segment editor's view of the picker: plain values over the window.
// The editing state lives in the editor alone, so a call that reaches the
// picker's own code (which selects the current segment again) finds it as
// the editor left it.
class TqxDBCustomDateTimePicker::TSegmentHost : public IqxDTSegmentHost {
 public:
  explicit TSegmentHost(TqxDBCustomDateTimePicker& Picker) : p_(Picker) {}

  TDateTime GetDateTime() override { return p_.FDateTime; }
  void SetDateTime(TDateTime Value) override {
    if (Value == 0 || Value != p_.FDateTime) {
      p_.SetDateTime(Value);
      return;
    }
    // The picker's setter does nothing for its own value, but a digit entry
    // that composes the value already there must not leave its digits shown.
    const String shown = p_.FormatValue(Value);
    if (p_.Text() != shown) p_.SetText(p_.Modified() ? shown : p_.RefreshedText());
  }
  void SetDate(TDateTime Value) override { p_.SetDate(Value); }
  void SetTime(TDateTime Value) override { p_.SetTime(Value); }
  void AdoptDateTime(TDateTime Value) override { p_.FDateTime = Value; }
  TDateTime GetOldDateTime() override { return p_.FOldDateTime; }
  String GetText() override { return p_.Text(); }
  Integer GetTextLength() override { return p_.GetTextLen(); }
  void SetText(const String& Text) override { p_.SetText(Text); }
  void GetSelection(Integer& Start, Integer& Length) override {
    DWORD start = 0, end = 0;
    SendMessage(p_.Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    Start = static_cast<Integer>(start);
    Length = static_cast<Integer>(end) - Start;
  }
  void SetSelection(Integer Start, Integer Length) override {
    if (p_.HandleAllocated()) SendMessage(p_.Handle(), EM_SETSEL, Start, Start + Length);
  }
  // Only the typed segment's characters change in the window (a whole new
  // text is laid out, shown and measured again); what setting the whole
  // text also does follows by hand: the modified flag cleared, undo
  // forgotten, the text change told. Where the window would not end as
  // with a whole new text, it takes the whole text (see InPlace).
  void ReplaceText(Integer Start, Integer Length, const String& Text) override {
    const String text = p_.Text();
    if (text.compare(static_cast<std::size_t>(Start), static_cast<std::size_t>(Length), Text) == 0) {
      SetSelection(Start + static_cast<Integer>(Text.size()), 0);
      return;
    }
    if (!InPlace(Start, Length)) {
      p_.SetText(text.substr(0, Start) + Text + text.substr(Start + Length));
      SetSelection(Start + static_cast<Integer>(Text.size()), 0);
      return;
    }
    SendMessage(p_.Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(Text.c_str()));
    SendMessage(p_.Handle(), EM_SETMODIFY, FALSE, 0);
    p_.Perform(CM_TEXTCHANGED, 0, 0);
  }
  // Whether replacing the selection leaves the window as a whole new text
  // and the caret after the range would: a one-line, left-aligned window
  // without a length limit (a multi-line one tells no change for a whole
  // text; a limit cuts a replacement but not a whole text), the range
  // selected already, and the view not scrolled (a whole text starts the
  // view again from the left).
  bool InPlace(Integer Start, Integer Length) {
    if (!p_.HandleAllocated() || p_.MaxLength() != 0) return false;
    const HWND h = p_.Handle();
    if ((GetWindowLongW(h, GWL_STYLE) & (ES_MULTILINE | ES_CENTER | ES_RIGHT)) ||
        (GetWindowLongW(h, GWL_EXSTYLE) & (WS_EX_RIGHT | WS_EX_RTLREADING)))
      return false;
    Integer start = 0, length = 0;
    GetSelection(start, length);
    if (start != Start || length != Length) return false;
    RECT r{};
    SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
    const LRESULT margins = SendMessage(h, EM_GETMARGINS, 0, 0);
    const LRESULT first = SendMessage(h, EM_POSFROMCHAR, 0, 0);
    return first != -1 && static_cast<SHORT>(LOWORD(first)) == r.Left + static_cast<SHORT>(LOWORD(margins));
  }
  void ShowCaret(bool Shown) override {
    if (!p_.HandleAllocated()) return;
    if (Shown) ::ShowCaret(p_.Handle());
    else ::HideCaret(p_.Handle());
  }
  // The editor re-renders after the keys that already changed the text or
  // the selection: an unchanged text needs no repaint of its own.
  void RefreshText() override { p_.SetText(p_.RefreshedText()); }
  bool GetModified() override { return p_.Modified(); }
  void SetEditModified(bool Value) override { p_.SetEditModified(Value); }
  bool GetIsCleared() override { return p_.FIsCleared; }
  void SetIsCleared(bool Value) override { p_.FIsCleared = Value; }
  bool CanModify() override { return p_.CanModify(); }
  void EditField() override { p_.EditField(); }
  bool IsCalendarDown() override { return p_.GetDroppedDown(); }
  void Beep() override { MessageBeep(0); }
  TDateTime Now() override { return ::Now(); }

 private:
  TqxDBCustomDateTimePicker& p_;
};

namespace {

// The grid's published Options hold the named option (item by item: a
// name is never taken for the start of a longer one).
bool GridHasOption(TWinControl* Grid, StringView Option) {
  if (!Grid || !GetPropInfo(Grid, u"Options")) return false;
  const String options = GetSetProp(Grid, u"Options");
  size_t at = 0;
  while (at <= options.size()) {
    size_t comma = options.find(u',', at);
    if (comma == String::npos) comma = options.size();
    if (StringView(options).substr(at, comma - at) == Option) return true;
    at = comma + 1;
  }
  return false;
}

// The parent data-aware grid's published Options hold the named option.
bool ParentGridHasOption(TControl* Control, StringView Option) {
  TWinControl* parent = Control->Parent();
  return parent && qxIsKindOfNamed(parent, u"TqxDBGrid") && GridHasOption(parent, Option);
}

bool AltDown() { return (GetKeyState(VK_MENU) & 0x8000) != 0; }

}  // namespace

// ---- The model and the editor ----------------------------------------------------------

TqxDTFormatModel& TqxDBCustomDateTimePicker::Model() {
  TField* field = Field();
  FModel->DisplayFormat = FDisplayFormat;
  FModel->DateFormat = FDateFormat;
  FModel->UnboundDataType = FUnboundDataType;
  FModel->Bound = field != nullptr;
  FModel->FieldType = field ? field->DataType() : TFieldType::ftUnknown;
  FModel->FieldDisplayFormat =
      field && GetPropInfo(field, u"DisplayFormat") ? GetStrProp(field, u"DisplayFormat") : String();
  FModel->BindingUnresolved = IsUnresolvedBinding();
  return *FModel;
}

void TqxDBCustomDateTimePicker::MakeSegmentEditor() {
  FModel = new TqxDTFormatModel();
  FSegmentHost = new TSegmentHost(*this);
  FEditor = new TqxDTSegmentEditor(*FSegmentHost, *FModel);
}

TqxDTSegmentEditor& TqxDBCustomDateTimePicker::Editor() {
  Model();
  return *FEditor;
}

void TqxDBCustomDateTimePicker::CommitDigitEdit() {
  if (!FEditor->InDigitEdit()) return;
  Editor().CommitDigitEdit();
}

// ---- Keys ------------------------------------------------------------------------------

namespace {

// Focuses the grid and, once it has the focus, gives it the key.
bool PassToGrid(TWinControl* Grid, Word& Key) {
  if (Grid->Visible() && Grid->CanFocus()) Grid->SetFocus();
  if (!Grid->Focused()) return false;
  SendMessage(Grid->Handle(), WM_KEYDOWN, Key, 0);
  Key = 0;
  return true;
}

void RunGridOnKeyDown(TWinControl* Grid, Word& Key, TShiftState Shift) {
  TMethod handler = GetPropInfo(Grid, u"OnKeyDown") ? GetMethodProp(Grid, u"OnKeyDown") : TMethod();
  if (handler.Assigned()) TKeyEvent::FromMethod(handler)(Grid, Key, Shift);
}

}  // namespace

void TqxDBCustomDateTimePicker::KeyDown(Word& Key, TShiftState Shift) {
  if (AltDown()) Shift += TShiftStateItem::ssAlt;
  HandleDropDownKeys(Key, Shift);
  const bool ctrl = Shift.Contains(TShiftStateItem::ssCtrl);
  const bool alt = Shift.Contains(TShiftStateItem::ssAlt);
  const Integer length = GetTextLen();
  DWORD selStart = 0, selEnd = 0;
  SendMessage(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
  const bool wholeSelected = selStart == 0 && static_cast<Integer>(selEnd) == length;
  if (Key != 0 && qxParentIsGrid(this)) {
    TWinControl* grid = Parent();
    const bool down = GetDroppedDown();
    const bool editorMode = ParentGridHasOption(this, u"dgAlwaysShowEditor") && !down;
    const bool caretAtStart = selStart == 0;
    const bool caretAtEnd = static_cast<Integer>(selEnd) >= length;
    switch (Key) {
      case VK_ESCAPE:
        if (!Modified()) PassToGrid(grid, Key);
        break;
      case VK_PRIOR:
      case VK_NEXT:
        if (!down && !alt) PassToGrid(grid, Key);
        break;
      case VK_END:
        if (editorMode && (ctrl || (caretAtEnd && wholeSelected))) PassToGrid(grid, Key);
        break;
      case VK_HOME:
        if (editorMode && (ctrl || (caretAtStart && wholeSelected))) PassToGrid(grid, Key);
        break;
      case VK_LEFT:
      case VK_RIGHT: {
        const bool atEdge = Key == VK_LEFT ? caretAtStart : caretAtEnd;
        if (qxParentIsInspector(this)) {
          if (!down && (ctrl || atEdge)) {
            RunGridOnKeyDown(grid, Key, Shift);
          }
        } else if (editorMode && (ctrl || atEdge)) {
          PassToGrid(grid, Key);
        }
        break;
      }
      case VK_UP:
      case VK_DOWN:
        if (ctrl || wholeSelected) PassToGrid(grid, Key);
        break;
      case VK_INSERT:
        if (!Shift.Contains(TShiftStateItem::ssShift)) PassToGrid(grid, Key);
        break;
      case VK_DELETE:
        if (ctrl) PassToGrid(grid, Key);
        break;
      case VK_F2:
        RunGridOnKeyDown(grid, Key, Shift);
        if (Key == VK_F2) {
          if (HandleAllocated()) SendMessage(Handle(), EM_SETSEL, WPARAM(-1), 0);
          FEditor->SetPos(1);
          SelectSegment(FDateTime);
          return;
        }
        break;
      default: break;
    }
    if (Key != 0 && !CanModify() && (Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT))
      PassToGrid(grid, Key);
    if (Key != 0 && !((Key == VK_RETURN || Key == VK_TAB) && Screen->ActiveControl() != this))
      RunGridOnKeyDown(grid, Key, Shift);
  }
  if (Key != 0) TCustomEdit::KeyDown(Key, Shift);
  if (Key == VK_BACK && !wholeSelected) Key = VK_LEFT;
  if (IsUnresolvedBinding()) return;
  TField* field = Field();
  if (field && field->Required() && (Key == VK_BACK || Key == VK_DELETE)) {
    bool timeSegment = false;
    if (IsDefaultDateTimeForm() && AllSegmentsShown() && !wholeSelected) {
      TqxDTSegment segment;
      if (LocateSegment(FEditor->Pos(), FDateTime, segment)) {
        const String& t = segment.Token;
        timeSegment = !t.empty() && (t[0] == u'h' || t[0] == u'n' || t[0] == u's' || t[0] == u'a' || t[0] == u'A');
      }
    }
    if (!timeSegment) Key = 0;
  }
  if (FEditor->Pos() == 1 && Key == VK_RIGHT && Shift.Contains(TShiftStateItem::ssShift)) {
    SelectAll();
    Key = 0;
  }
  if (CanModify()) {
    TCustomEdit::SetReadOnly(false);
  } else {
    TCustomEdit::SetReadOnly(true);
    Key = 0;
  }
  if (Key == 0) return;
  Editor().KeyDown(Key, Shift);
}

void TqxDBCustomDateTimePicker::KeyPress(Char& Key) {
  const bool inGrid = qxParentIsGrid(this);
  if (inGrid) {
    if (auto* grid = dynamic_cast<TWinControl*>(Parent())) {
      TMethod handler = GetPropInfo(grid, u"OnKeyPress") ? GetMethodProp(grid, u"OnKeyPress") : TMethod();
      if (handler.Assigned()) TKeyPressEvent::FromMethod(handler)(grid, Key);
    }
  }
  if ((Key >= 32 || Key == 8) && !CanModify()) {
    Key = 0;
    return;
  }
  const Char before = Key;
  TCustomEdit::KeyPress(Key);
  if (Key == u' ' && Text().empty()) {
    Key = 0;
    if (IsUnresolvedBinding()) return;
    EditField();
    // The current moment, moved into the range as the other fills do.
    TDateTime now = ::Now();
    if (FMinDate != 0 && std::trunc(now) < FMinDate) now = FMinDate;
    else if (FMaxDate != 0 && std::trunc(now) > FMaxDate) now = FMaxDate;
    SetDateTime(now);
    SetEditModified(true);
    SelectSegment(FDateTime);
    return;
  }
  if (before != 0 && Key == 0) {
    SetEditModified(true);
    return;
  }
  TField* field = Field();
  if (Key >= 32 && field && !field->IsValidChar(Key)) {
    MessageBeep(0);
    Key = 0;
    return;
  }
  switch (Key) {
    // Ctrl+X is dropped with Backspace: a stray Ctrl+X does not clear the
    // date; the edit menu's Cut does.
    case 8:
    case 24: Key = 0; return;
    case VK_TAB:
      if (inGrid) Key = 0;
      return;
    case VK_RETURN:
      if (!inGrid) {
        CommitDigitEdit();
        SelectSegment(FDateTime);
      }
      Key = 0;
      return;
    case VK_ESCAPE:
      if (SkipEscapeReset) {
        SkipEscapeReset = false;
        Key = 0;
        if (Text().empty() && HandleAllocated()) ShowCaret(Handle());
        return;
      }
      Reset();
      SetText(GetDisplayText(FDateTime));
      SelectSegment(FDateTime);
      FEditor->DropDigitEdit();
      Key = 0;
      if (!Text().empty()) FIsCleared = false;
      else if (HandleAllocated()) ShowCaret(Handle());
      if (!inGrid || qxParentIsInspector(this)) SelectAll();
      else if (Parent()->CanFocus()) Parent()->SetFocus();
      return;
    default:
      if (Key >= 32) Key = 0;
      return;
  }
}

void TqxDBCustomDateTimePicker::KeyUp(Word& Key, TShiftState Shift) { TCustomEdit::KeyUp(Key, Shift); }

void TqxDBCustomDateTimePicker::CNKeyDown(TMessage& Message) {
  if (qxIsDesigning(this)) {
    InheritedMessage(Message);
    return;
  }
  const Word key = static_cast<Word>(Message.WParam);
  TField* field = Field();
  if (field && field->Required() && key == VK_DELETE) return;
  if (GetDroppedDown()) {
    if (key == VK_TAB) CloseUp(true);
    if (key == VK_RETURN || key == VK_ESCAPE) return;
  }
  if (qxParentIsGrid(this)) {
    TWinControl* grid = Parent();
    const bool tabs = key == VK_TAB && GridHasOption(grid, u"goTabs");
    if (key == VK_RETURN || tabs) {
      if (grid->CanFocus()) grid->SetFocus();
      if (grid->Focused()) {
        Word k = key;
        SendMessage(grid->Handle(), WM_KEYDOWN, k, 0);
      }
      Message.Result = 1;
      return;
    }
  }
  const bool multiLine = HandleAllocated() && (GetWindowLong(Handle(), GWL_STYLE) & ES_MULTILINE) != 0;
  if (multiLine && ((key == VK_ESCAPE && !Modified()) || key == VK_RETURN) && Parent() && Parent()->HandleAllocated()) {
    if (SendMessage(Parent()->Handle(), CN_KEYDOWN, Message.WParam, Message.LParam) != 0) {
      Message.Result = 1;
      return;
    }
  }
  InheritedMessage(Message);
}

// ---- Mouse -----------------------------------------------------------------------------

void TqxDBCustomDateTimePicker::WMLButtonDown(TMessage& Message) {
  if (Text().empty()) {
    InheritedMessage(Message);
    return;
  }
  SendCancelMode(this);
  if (ControlStyle().Contains(TControlStyleItem::csCaptureMouse)) SetMouseCapture(true);
  if (ControlStyle().Contains(TControlStyleItem::csClickEvents))
    SetControlState(ControlState() + TControlStateItem::csClicked);
  if (!ControlStyle().Contains(TControlStyleItem::csNoStdEvents))
    MouseDown(TMouseButton::mbLeft, KeysToShiftState(static_cast<Word>(Message.WParam)),
              static_cast<SmallInt>(LOWORD(Message.LParam)), static_cast<SmallInt>(HIWORD(Message.LParam)));
  if (!Focused() && CanFocus()) SetFocus();
  TDateTime value = FDateTime;
  if (GetDroppedDown()) value = CalendarDateTime();
  TCanvas* canvas = PickerCanvas();
  canvas->Font()->Assign(Font());
  const Integer x = static_cast<SmallInt>(LOWORD(Message.LParam));
  Editor().ClickAt(x, value, [canvas](StringView Text) { return canvas->TextWidth(String(Text)); });
}

void TqxDBCustomDateTimePicker::WMLButtonUp(TMessage& Message) {
  SetMouseCapture(false);
  InheritedMessage(Message);
}

void TqxDBCustomDateTimePicker::WMLButtonDblClk(TMessage& Message) {
  SendCancelMode(this);
  if (ControlStyle().Contains(TControlStyleItem::csCaptureMouse)) SetMouseCapture(true);
  if (ControlStyle().Contains(TControlStyleItem::csClickEvents)) DblClick();
  MouseDown(TMouseButton::mbLeft, KeysToShiftState(static_cast<Word>(Message.WParam)) + TShiftStateItem::ssDouble,
            static_cast<SmallInt>(LOWORD(Message.LParam)), static_cast<SmallInt>(HIWORD(Message.LParam)));
  SelectAll();
}
