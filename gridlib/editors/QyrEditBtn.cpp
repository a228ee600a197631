// TQyrEditBtn and TQyrUnitEditBtn: the layout of the text and the button,
// the gated input, F4, the unit text and the menu of units.
#include <algorithm>

#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/QYREdit.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/NewStyleControls.h"

// ---- TQyrEditBtn -------------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TQyrEditBtn)
  MESSAGE_HANDLER(WM_CHAR, HandleCharMessage)
  MESSAGE_HANDLER(WM_PASTE, HandlePasteMessage)
  MESSAGE_HANDLER(WM_CUT, HandleCutMessage)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
END_MESSAGE_MAP

TQyrEditBtn::TQyrEditBtn(TComponent* AOwner) : TCustomEdit(AOwner) {
  controlStyle_ -= TControlStyleItem::csSetCaption;
  FButton = new TQyrEditButton(this);
  FButton->SetBounds(0, 0, 18, 18);
  FButton->SetVisible(true);
  FButton->SetParent(this);
  FButton->SetFocusControl(this);
  FButton->OnClick = TNotifyEvent(this, &TQyrEditBtn::ButtonClicked);
}

void TQyrEditBtn::ButtonClicked(TObject* Sender) { DoClickBtn(Sender); }

void TQyrEditBtn::DoClickBtn(TObject* Sender) {
  if (OnClickBtn) OnClickBtn(Sender);
}

void TQyrEditBtn::SetRightAlign(bool Value) {
  if (FRightAlign == Value) return;
  FRightAlign = Value;
  RecreateWnd();
}

void TQyrEditBtn::SetButtonWidth(Integer Value) {
  FButtonWidth = Value;
  FButton->SetWidth(Value);
  // The button's new place and the text rectangle come with a size pass.
  if (HandleAllocated()) SendMessageW(Handle(), WM_SIZE, SIZE_RESTORED, MAKELPARAM(Width(), Height()));
}

void TQyrEditBtn::SetIsWinXP(bool Value) {
  FIsWinXP = Value;
  FButton->Button()->SetIsWinXP(Value);
}

// ---- Layout ------------------------------------------------------------------------------------------

void TQyrEditBtn::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  // The formatting rectangle needs a multi-line edit.
  Params.Style |= ES_MULTILINE | WS_CLIPCHILDREN;
  if (FRightAlign) Params.Style |= ES_RIGHT;
}

void TQyrEditBtn::CreateWnd() {
  TCustomEdit::CreateWnd();
  SetEditRect();
}

void TQyrEditBtn::SetEditRect() {
  if (!HandleAllocated()) return;
  const Integer inset = BorderStyle() == TBorderStyle::bsNone ? 3 : 1;
  Integer right = ClientWidth() - FButton->Width() - 5;
  if (FUnitSize > 0) right = ClientWidth() - FButton->Width() - 8 - FUnitSize;
  // A button or unit space wider than the edit leaves no room, never a
  // negative one.
  RECT r{inset, inset, std::max(inset, right), ClientHeight() + 1};
  FEditRect = r;
  SendMessageW(Handle(), EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&r));
}

Integer TQyrEditBtn::GetMinHeight() { return grideditors::EditMinHeight(Font()); }

void TQyrEditBtn::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  const Integer minHeight = GetMinHeight();
  if (Height() < minHeight) {
    // The size pass of the new height places the button.
    SetHeight(minHeight);
    return;
  }
  const Integer w = FButton->Width();
  if (NewStyleControls() && Ctl3D()) {
    const Integer k = BorderStyle() == TBorderStyle::bsSingle ? 5 : 1;
    FButton->SetBounds(Width() - w - k, 0, w, Height() - k);
  } else {
    FButton->SetBounds(Width() - w, 1, w, Height() - 3);
  }
  SetEditRect();
}

// ---- Input -------------------------------------------------------------------------------------------

void TQyrEditBtn::KeyDown(Word& Key, TShiftState Shift) {
  TCustomEdit::KeyDown(Key, Shift);
  // Delete edits the text as typing does.
  if (Key == VK_DELETE && !FEditorEnabled) Key = 0;
  if (Key == VK_F4 && !Shift.Contains(TShiftStateItem::ssCtrl) && !Shift.Contains(TShiftStateItem::ssAlt))
    DoClickBtn(this);
}

void TQyrEditBtn::KeyPress(Char& Key) {
  TCustomEdit::KeyPress(Key);
  if (Key == VK_RETURN || Key == u'\n') Key = 0;
}

void TQyrEditBtn::HandleCharMessage(TWMChar& Message) {
  if (!FEditorEnabled) {
    Message.Result = 0;
    return;
  }
  InheritedMessage(Message);
}

void TQyrEditBtn::HandlePasteMessage(TMessage&) {
  if (!FEditorEnabled || ReadOnly()) return;
  TClipboard* clipboard = Clipboard();
  if (!clipboard->HasFormat(CF_UNICODETEXT) && !clipboard->HasFormat(CF_TEXT)) return;
  // What a single-line edit takes: the text up to its first line break.
  const String text = clipboard->AsText();
  SetSelText(text.substr(0, text.find_first_of(u"\r\n")));
}

void TQyrEditBtn::HandleCutMessage(TMessage& Message) {
  if (FEditorEnabled && !ReadOnly()) InheritedMessage(Message);
}

void TQyrEditBtn::CMEnter(TCMEnter& Message) {
  // The platform edit leaves multi-line edits unselected on entry.
  if (AutoSelect() && !controlState_.Contains(TControlStateItem::csLButtonDown)) SelectAll();
  InheritedMessage(Message);
}

// ---- TQyrUnitEditBtn -----------------------------------------------------------------------------------

namespace {
// The edit-change notification code a command message may carry.
constexpr Word kEditChangeCode = 768;
}  // namespace

BEGIN_MESSAGE_MAP(TQyrUnitEditBtn)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_COMMAND, HandleMenuCommand)
END_MESSAGE_MAP

TQyrUnitEditBtn::TQyrUnitEditBtn(TComponent* AOwner) : TQyrEditBtn(AOwner), FUnits(new TStringList) {
  FUnitSize = 20;
  FRightAlign = true;
}

TQyrUnitEditBtn::~TQyrUnitEditBtn() {
  delete FUnits;
  FUnits = nullptr;
}

void TQyrUnitEditBtn::SetUnitID(const String& Value) {
  FUnitID = Value;
  Invalidate();
}

void TQyrUnitEditBtn::SetUnits(TStrings* Value) {
  if (Value) FUnits->Assign(Value);
}

void TQyrUnitEditBtn::SetUnitSpace(Integer Value) {
  FUnitSize = Value;
  SetEditRect();
  Invalidate();
}

void TQyrUnitEditBtn::WMPaint(TWMPaint& Message) {
  InheritedMessage(Message);
  if (FUnitID.empty() || !HandleAllocated()) return;
  HDC dc = GetDC(Handle());
  if (!dc) return;
  const Integer right = ClientWidth() - FButton->Width() - 3;
  RECT r{right - FUnitSize, 2, right, ClientHeight()};
  HGDIOBJ font = SelectObject(dc, Font()->Handle());
  SetTextColor(dc, ColorToRGB(Font()->Color()));
  SetBkMode(dc, TRANSPARENT);
  DrawTextW(dc, FUnitID.c_str(), static_cast<int>(FUnitID.size()), &r, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(dc, font);
  ReleaseDC(Handle(), dc);
}

void TQyrUnitEditBtn::DoClickBtn(TObject*) {
  if (OnClickBtn) OnClickBtn(this);
  // An empty list has no menu to show.
  if (FUnits->Count() == 0 || !HandleAllocated()) return;
  HMENU menu = CreatePopupMenu();
  for (Integer i = 0; i < FUnits->Count(); ++i)
    AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(i + 1), FUnits->Strings(i).c_str());
  const TPoint at = ClientToScreen(TPoint{ClientWidth() - 15, ClientHeight()});
  // The chosen item's command is posted to the edit's window.
  TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.X, at.Y, 0, Handle(), nullptr);
  DestroyMenu(menu);
}

void TQyrUnitEditBtn::HandleMenuCommand(TWMCommand& Message) {
  const Integer id = Message.ItemID();
  if (Message.NotifyCode() != kEditChangeCode && id >= 1 && id <= FUnits->Count()) SetUnitID(FUnits->Strings(id - 1));
  Message.Result = 0;
}
