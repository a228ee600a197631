// The rich edit's window: the library and class choice, creation and
// destruction with the reload stream, the window procedure's own cases,
// the mouse, keys inside a grid, the selected text, RTF text in and out.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/DynLib.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/graphics/Gdi.h"
#include "platform/graphics/Graphics.h"
#include "platform/grids/Grids.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/RichOle.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedWindowInternal.h"
#include "source/windows/richtext/qxrichole.h"

namespace qxrichtext {

// Reads element Index of Patch as an on/off switch. Reading outside the array's bounds throws, and
// the catch turns that into false. In this file, element 11 is written by CreateParams and read by
// the selected-text methods, while elements 0, 1 and 10 are only read.
bool PatchOn(const TqxCustomRichEdit* Edit, Integer Index) {
  const Variant& patch = Edit->Patch;
  if (!patch.IsArray()) return false;
  try {
    const Variant v = patch.GetElement(Index);
    return !v.IsEmpty() && !v.IsNull() && v.AsBoolean();
  } catch (const Exception&) {
    return false;  // outside the array's bounds, or not a switch
  }
}

}  // namespace qxrichtext

using qxrichtext::PatchOn;
using qxrichtext::TKeepValue;

namespace {

// A rich edit library loaded for a window, without the system's error box;
// 0 when it is missing (a handle below 32 is none).
HMODULE LoadRichEditLibrary(const String& Name) {
  // The error mode is switched only around the load and then put back, so a missing library fails
  // quietly instead of showing a system dialog.
  const UINT mode = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  HMODULE module = LoadLibrary(Name);
  SetErrorMode(mode);
  if (module != 0 && module < 32) {
    FreeLibrary(module);
    module = 0;
  }
  return module;
}

// The bitmap as a device-independent bitmap through the platform's DIB
// routines: its header with the colour table, and its bits.
bool BitmapAsDib(TBitmap* Bitmap, std::vector<Byte>& Header, std::vector<Byte>& Bits) {
  HBITMAP handle = Bitmap->Handle();
  HDC dc = GetDC(0);
  // The buffer has room for the header plus a full 256-entry colour table, the largest an 8-bit
  // bitmap needs, so the second GetDIBits can write its table in place.
  std::vector<Byte> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
  auto* bmi = reinterpret_cast<BITMAPINFO*>(info.data());
  bmi->bmiHeader = BITMAPINFOHEADER{};
  // With no bits buffer and a zeroed header, GetDIBits only fills in the header (width, height,
  // bit count). Those values size the real read below.
  bool ok = GetDIBits(dc, handle, 0, 0, nullptr, bmi, DIB_RGB_COLORS) != 0;
  BITMAPINFOHEADER& h = bmi->bmiHeader;
  if (ok) {
    // Asks for uncompressed RGB rows, so the row size worked out below matches what GetDIBits
    // writes.
    h.biCompression = BI_RGB;
    // A negative height marks a top-down bitmap; the line count is its absolute value.
    const int lines = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Rows are padded to whole 32-bit words. For example, 10 pixels at 24 bits give (240 + 31) /
    // 32 = 8 words, or 32 bytes per row.
    const std::size_t rowBytes = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    Bits.assign(rowBytes * static_cast<std::size_t>(lines), 0);
    ok = GetDIBits(dc, handle, 0, static_cast<UINT>(lines), Bits.data(), bmi, DIB_RGB_COLORS) != 0;
    // Only bitmaps of 8 bits or fewer carry a colour table: 1 << 8 = 256 entries at 8 bits, 2 at 1
    // bit, and none at 24 or 32 bits.
    const std::size_t colours = h.biBitCount <= 8 ? std::size_t{1} << h.biBitCount : 0;
    Header.assign(info.begin(), info.begin() + static_cast<std::ptrdiff_t>(sizeof(BITMAPINFOHEADER) +
                                                                            colours * sizeof(RGBQUAD)));
  }
  ReleaseDC(0, dc);
  return ok;
}

// The position of the object whose box holds the client point (X, Y), or
// -1. The platform's click puts the caret beside an object; a right click
// selects the object under it.
Integer ObjectAtPoint(TqxCustomRichEdit* Edit, Integer X, Integer Y) {
  IRichEditOle* ole = Edit->RichEditOle();
  if (!ole) return -1;
  POINTL point{X, Y};
  // EM_CHARFROMPOS gives the character position nearest the point. A click on the right half of an
  // object can land on the position after it, so both that position and the one before are tried.
  const auto near = static_cast<Integer>(Edit->Perform(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&point)));
  for (Integer at : {near, near - 1}) {
    if (at < 0) continue;
    POINTL from{}, to{};
    Edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&from), at);
    Edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&to), at + 1);
    // The point must lie right of the character's left edge, below its top, and left of the next
    // character's start. When the next character is on another line, the character ends its line
    // and any X past its start counts.
    const bool across = X >= from.x && (to.y != from.y || X < to.x) && Y >= from.y;
    if (!across) continue;
    REOBJECT record;
    record.cp = at;
    // GetObject with REO_IOB_USE_CP succeeds only when an embedded object sits at that position,
    // so plain text is passed over.
    if (SUCCEEDED(ole->GetObject(REO_IOB_USE_CP, &record, REO_GETOBJ_NO_INTERFACES))) return at;
  }
  return -1;
}

bool ParentIsQxGrid(TControl* Control) {
  return Control->Parent() && qxClassIsNamed(Control->Parent()->ClassType(), u"TqxDBGrid");
}

}  // namespace

// ---- The window class ----------------------------------------------------------------------

void TqxCustomRichEdit::CreateParams(TCreateParams& Params) {
  // Versions below 2 keep the base class's window and load no library of their own.
  if (FRichEditVersion < 2) {
    TCustomRichEdit::CreateParams(Params);
    return;
  }
  FLibHandle = 0;
  bool newer = false;
  // Only when FMSVersion is above 3 is the newer library tried first. If it is missing, or was not
  // tried, the older library is loaded and the newer class is ruled out.
  if (FMSVersion > 3) {
    FLibHandle = LoadRichEditLibrary(u"MSFTEDIT.DLL");
    newer = FLibHandle != 0;
  }
  if (!FLibHandle) {
    FLibHandle = LoadRichEditLibrary(u"RICHED20.DLL");
    newer = false;
  }
  TCustomRichEdit::CreateParams(Params);
  // This class name stays when neither library loaded.
  const Char* className = RICHEDIT_CLASS10A;
  // The newer class is used only with the newer library and with switches 1 and 10 both off.
  // Otherwise a loaded library gives RICHEDIT_CLASSA, or RICHEDIT_CLASS10A when switch 1 is on.
  if (newer && !PatchOn(this, 1) && !PatchOn(this, 10))
    className = MSFTEDIT_CLASS;
  else if (FLibHandle)
    className = PatchOn(this, 1) ? RICHEDIT_CLASS10A : RICHEDIT_CLASSA;
  CreateSubClass(Params, className);
  if (!HideScrollBars()) Params.Style |= ES_DISABLENOSCROLL;
  if (!FHideSelection) Params.Style |= ES_NOHIDESEL;
  // Drops the class's full repaint on every resize.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
  if (isTransparentEffective()) Params.ExStyle |= WS_EX_TRANSPARENT;
  // Records whether the newer library is in use as switch 11. GetSelText and SetSelText read that
  // switch to pick their message-based path.
  if (Patch.IsArray()) Patch.PutElement(11, newer);
}

// ---- Creation and destruction ----------------------------------------------------------------

void TqxCustomRichEdit::CreateWnd() {
  {
    // SkipChange is true only while the base class creates the window. TKeepValue puts the earlier
    // value back even if creation throws.
    TKeepValue<bool> skip(SkipChange, true);
    TCustomRichEdit::CreateWnd();
  }
  if (FRichEditVersion > 1)
    SendMessage(Handle(), EM_SETTYPOGRAPHYOPTIONS, TO_ADVANCEDTYPOGRAPHY, TO_ADVANCEDTYPOGRAPHY);
  if (FOleOptions.Contains(TqxRichEditOleOption::reoDisableOLE)) {
    // The platform's control keeps its state, callback included, from one
    // window to the next; a window made without OLE has none.
    qxRichEditSetOleCallback(Handle(), nullptr);
  } else {
    // The interface from an earlier window is released before the new window's interface is asked
    // for, so only one reference is held at a time.
    if (FRichEditOle) {
      FRichEditOle->Release();
      FRichEditOle = nullptr;
    }
    // Either failure throws after the window already exists.
    if (!qxRichEditGetOleInterface(Handle(), FRichEditOle)) throw EOleError(u"Unable to get interface");
    if (!qxRichEditSetOleCallback(Handle(), FRichEditOleCallback)) throw EOleError(u"Unable to set callback");
  }
  // Reloads the text that DestroyWnd saved when the previous window went away.
  if (UseReloadStream && ReloadStream) {
    ReloadStream->SetPosition(0);
    const Integer limit = MaxLength();
    // MaxLength is raised by one only for the load and put back afterwards, including when the
    // load throws. A limit of 0 is left untouched.
    if (limit > 0) SetMaxLength(limit + 1);
    try {
      TKeepValue<bool> skip(SkipChange, true);
      TCustomRichEdit::Lines()->LoadFromStream(ReloadStream);
    } catch (...) {
      if (limit > 0) SetMaxLength(limit);
      throw;
    }
    if (limit > 0) SetMaxLength(limit);
  }
  if (FAutoURLDetect) {
    // Besides turning detection on, ENM_LINK is added to the event mask so link notifications
    // reach the CN_NOTIFY case of PreviewMessage.
    SendMessage(Handle(), EM_AUTOURLDETECT, 1, 0);
    SendMessage(Handle(), EM_SETEVENTMASK, 0, SendMessage(Handle(), EM_GETEVENTMASK, 0, 0) | ENM_LINK);
  }
  const bool transparent = isTransparentEffective();
  if (transparent && Parent() && Parent()->HandleAllocated())
    SetWindowLong(Parent()->Handle(), GWL_STYLE, GetWindowLong(Parent()->Handle(), GWL_STYLE) & ~WS_CLIPCHILDREN);
  SetEditRect();
  if (!transparent && !qxIsInGridPaintCopy(this) && FFrame->Enabled() && !Focused() &&
      FFrame->NonFocusColor() != clNone && !qxIsDesigning(this)) {
    // LastColor keeps the colour to return to. It is taken only while it still holds
    // qxRichNoColor, so a second window creation cannot overwrite it with the non-focus colour.
    if (LastColor == qxRichNoColor) LastColor = Color();
    SetColor(FFrame->NonFocusColor());
  }
}

void TqxCustomRichEdit::DestroyWnd() {
  // The reload flag is cleared first, so a window destroyed while the parent is changing, or
  // during the component's own destruction, reloads nothing.
  UseReloadStream = false;
  const bool destroying = ComponentState().Contains(TComponentStateItem::csDestroying);
  if (!InParentChanging && !destroying) {
    // An existing stream is emptied and reused rather than replaced.
    if (!ReloadStream)
      ReloadStream = new TqxRichMemoryStream;
    else
      ReloadStream->SetSize(0);
    TCustomRichEdit::Lines()->SaveToStream(ReloadStream);
    UseReloadStream = true;
  }
  {
    TKeepValue<bool> skip(SkipChange, true);
    // The text is cleared under SkipChange before the base class destroys the window.
    TCustomRichEdit::Lines()->Clear();
  }
  TCustomRichEdit::DestroyWnd();
}

void TqxCustomRichEdit::WMNCDestroy(TMessage& Message) {
  // The OLE interface is released while the window still exists.
  if (FRichEditOle) {
    FRichEditOle->Release();
    FRichEditOle = nullptr;
  }
  InheritedMessage(Message);
  // The library is freed only after the inherited handling, because the window's class comes from
  // this library and the window is still being torn down until then.
  if (FLibHandle) {
    FreeLibrary(FLibHandle);
    FLibHandle = 0;
  }
}

// ---- The window procedure ------------------------------------------------------------------

void TqxCustomRichEdit::WndProc(TMessage& Message) {
  // A true result from PreviewMessage means the message is finished and the base procedure never
  // sees it; only the CN_NOTIFY case can return true here.
  if (PreviewMessage(Message)) return;
  TCustomRichEdit::WndProc(Message);
}

bool TqxCustomRichEdit::PreviewMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_RBUTTONUP:
      // On system major versions below 5, a right button release clears BeforePopup, which
      // MouseDown sets on every press.
      if (Win32MajorVersion() < 5) BeforePopup = false;
      return false;
    case EM_FINDTEXT:
    case EM_FINDTEXTW:
      // Unless switch 0 is on, every find is forced to search forward by adding FR_DOWN.
      if (!PatchOn(this, 0)) Message.WParam |= FR_DOWN;
      return false;
    case WM_LBUTTONDOWN:
      if (ParentIsQxGrid(this)) {
        // The grid's own click activated the cell; a second one soon after
        // is the double click that opens the editor.
        const Integer since = static_cast<Integer>(GetMessageTime()) - FClickTime;
        // A negative gap, for instance when the message clock wraps, is not counted as a double
        // click.
        if (FClickTime != 0 && since >= 0 && since < static_cast<Integer>(GetDoubleClickTime()))
          Message.Msg = WM_LBUTTONDBLCLK;
        // Clearing the time means a third click is not taken as another double click.
        FClickTime = 0;
      }
      return false;
    case CN_NOTIFY:
      return HandleLinkNotify(Message);
    default:
      return false;
  }
}

// ---- The mouse -------------------------------------------------------------------------------

void TqxCustomRichEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomRichEdit::MouseDown(Button, Shift, X, Y);
  // BeforePopup is set on every press, whichever button it is.
  BeforePopup = true;
  // A right press selects the object under it before the menu is asked
  // for, as the system's rich edit does, so the menu offers its items.
  if (Button == TMouseButton::mbRight && HandleAllocated()) {
    const Integer object = ObjectAtPoint(this, X, Y);
    if (object >= 0) {
      SetSelStart(object);
      SetSelLength(1);
    }
  }
}

void TqxCustomRichEdit::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The WM_LBUTTONDOWN and WM_LBUTTONUP sent below can bring the control back into MouseUp.
  // InMouseUp turns such a nested call away.
  if (InMouseUp) return;
  TKeepValue<bool> inside(InMouseUp, true);
  if (Button == TMouseButton::mbRight && HandleAllocated()) {
    const Integer start = SelStart(), length = SelLength();
    // A left click at the point moves the caret there, or selects the
    // object there; a click on text keeps what was selected. An object
    // has no text on this platform, so "nothing selected" is the test.
    const LPARAM at = MAKELPARAM(X, Y);
    SendMessage(Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessage(Handle(), WM_LBUTTONUP, 0, at);
    if (SelLength() == 0) {
      const Integer object = ObjectAtPoint(this, X, Y);
      // With nothing selected after the simulated click, the object under the point is selected,
      // or else the earlier selection comes back. For example, a selection at 5 with length 3 and
      // no object at the point is restored as 5, 3.
      SetSelStart(object >= 0 ? object : start);
      SetSelLength(object >= 0 ? 1 : length);
    }
  }
  TCustomRichEdit::MouseUp(Button, Shift, X, Y);
  // URLDetectButtonPressed is cleared on every release, including a nested one turned away above.
  URLDetectButtonPressed = false;
}

void TqxCustomRichEdit::WMRButtonUp(TMessage& Message) {
  // With OLE allowed, the release takes the plain inherited path.
  if (!FOleOptions.Contains(TqxRichEditOleOption::reoDisableOLE)) {
    InheritedMessage(Message);
    return;
  }
  DWORD& major = SystemProfile().MajorVersion;
  OrigWin32MajorVersion = static_cast<Integer>(major);
  // While OLE is disabled, the system profile reports major version 5 during the inherited
  // handling. The real value is saved in OrigWin32MajorVersion and written back afterwards,
  // including on an exception; a saved 0 is not written back.
  major = 5;
  try {
    InheritedMessage(Message);
  } catch (...) {
    if (OrigWin32MajorVersion) major = static_cast<DWORD>(OrigWin32MajorVersion);
    OrigWin32MajorVersion = 0;
    throw;
  }
  if (OrigWin32MajorVersion) major = static_cast<DWORD>(OrigWin32MajorVersion);
  OrigWin32MajorVersion = 0;
}

void TqxCustomRichEdit::DblClick() {
  TCustomRichEdit::DblClick();
  // Inside a TqxDBGrid, a double click also runs Execute.
  if (ParentIsQxGrid(this)) Execute();
}

void TqxCustomRichEdit::WMVScroll(TMessage& Message) {
  // A transparent edit that can take focus takes it before it scrolls.
  if (isTransparentEffective() && CanFocus() && !Focused()) SetFocus();
  InheritedMessage(Message);
}

// ---- Keys inside a grid --------------------------------------------------------------------

void TqxCustomRichEdit::CNKeyDown(TWMKey& Message) {
  if (qxIsDesigning(this)) {
    InheritedMessage(Message);
    return;
  }
  const Word key = Message.CharCode();
  const bool ctrl = (GetKeyState(VK_CONTROL) & 0x8000) != 0;
  auto* grid = qxParentIsGrid(this) ? DynCast<TCustomGrid>(Parent()) : nullptr;
  // A key goes to the grid in two cases: Tab when the grid has goTabs, or Return when the edit
  // does not want returns or Ctrl is held.
  const bool toGrid = grid && ((key == VK_TAB && grid->Options().Contains(TGridOption::goTabs)) ||
                               (key == VK_RETURN && (!WantReturns() || ctrl)));
  if (!toGrid) {
    InheritedMessage(Message);
    return;
  }
  grid->SetFocus();
  // The key is passed on only if the grid really took the focus.
  if (grid->Focused()) {
    Word k = key;
    grid->KeyDown(k, KeyDataToShiftState(Message.KeyData()));
  }
  // A result of 1 marks the key as handled, so the edit does not act on it itself.
  Message.Result = 1;
}

void TqxCustomRichEdit::WMChar(TMessage& Message) {
  // Inside a grid, the Tab character is dropped, so no tab is typed into the text.
  if (Message.WParam == VK_TAB && qxParentIsGrid(this)) return;
  InheritedMessage(Message);
}

// ---- Selection and text --------------------------------------------------------------------

TqxRichSelectionType TqxCustomRichEdit::SelectionType() {
  TqxRichSelectionType result;
  // Without a window, the result is the empty set.
  if (!HandleAllocated()) return result;
  const LRESULT kind = SendMessage(Handle(), EM_SELECTIONTYPE, 0, 0);
  if (kind & SEL_TEXT) result.Include(TqxRichSelection::qxstText);
  if (kind & SEL_OBJECT) result.Include(TqxRichSelection::qxstObject);
  if (kind & SEL_MULTICHAR) result.Include(TqxRichSelection::qxstMultiChar);
  if (kind & SEL_MULTIOBJECT) result.Include(TqxRichSelection::qxstMultiObject);
  return result;
}

String TqxCustomRichEdit::GetSelText() {
  // The message-based path is taken only when switch 11 shows the newer library and a window
  // exists; otherwise the base property answers.
  if (!PatchOn(this, 11) || !HandleAllocated()) return TCustomRichEdit::SelText();
  CHARRANGE range{};
  SendMessage(Handle(), EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&range));
  // The buffer holds the range plus a terminator. For example, cpMin 3 and cpMax 8 give 6
  // characters. A reversed range gives 1.
  const Integer size = std::max<Integer>(0, range.cpMax - range.cpMin) + 1;
  String buffer(static_cast<std::size_t>(size), u'\0');
  const LRESULT got = SendMessage(Handle(), EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buffer.data()));
  // The length returned by the message is clamped to the buffer, less its terminator, before the
  // string is cut to size.
  buffer.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, size - 1)));
  return buffer;
}

void TqxCustomRichEdit::SetSelText(const String& Value) {
  if (PatchOn(this, 11) && HandleAllocated()) {
    // EM_REPLACESEL with a wParam of 0 replaces the selection without an undo step.
    SendMessage(Handle(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    return;
  }
  TCustomRichEdit::SetSelText(Value);
}

String TqxCustomRichEdit::GetRTFText() {
  TqxRichMemoryStream stream;
  TCustomRichEdit::Lines()->SaveToStream(&stream);
  const auto* bytes = static_cast<const Byte*>(stream.Memory());
  String text(static_cast<std::size_t>(stream.Size()), u'\0');
  // Each byte of the saved RTF becomes one character of the same value, with no code-page
  // conversion.
  for (std::size_t i = 0; i < text.size(); ++i) text[i] = bytes[i];
  return text;
}

void TqxCustomRichEdit::SetRtfText(const String& InsertText) {
  // One byte per character up to U+00FF; a character above that would
  // lose its high byte, so it goes as the RTF escape \uN? (N signed 16-bit).
  std::string bytes;
  bytes.reserve(InsertText.size());
  for (Char c : InsertText) {
    if (c <= 0xFF)
      bytes += static_cast<char>(c);
    else
      bytes += "\\u" + std::to_string(static_cast<int16_t>(c)) + "?";
  }
  TqxRichMemoryStream stream;
  // Empty text writes nothing, and an empty stream is still passed on.
  if (!bytes.empty()) stream.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  stream.SetPosition(0);
  // The stream is rewound first, so PutRTFSelection reads it from its start.
  PutRTFSelection(&stream);
}

void TqxCustomRichEdit::InsertBitmap(TBitmap* Pict) {
  if (!Pict) return;
  std::vector<Byte> header, bits;
  // A bitmap that GetDIBits cannot read inserts nothing.
  if (!BitmapAsDib(Pict, header, bits)) return;
  static const char* const kHex = "0123456789abcdef";
  std::string rtf = "{\\rtf1 {\\pict\\dibitmap ";
  // Each byte becomes two hex digits, plus the three closing characters.
  rtf.reserve(rtf.size() + 2 * (header.size() + bits.size()) + 3);
  for (const std::vector<Byte>* part : {&header, &bits})
    for (Byte b : *part) {
      rtf += kHex[b >> 4];
      rtf += kHex[b & 15];
    }
  rtf += " }}";
  SetRtfText(String(rtf.begin(), rtf.end()));
}

// ---- Property writers ----------------------------------------------------------------------

void TqxCustomRichEdit::SetAutoURLDetect(bool Value) {
  if (Value == FAutoURLDetect) return;
  FAutoURLDetect = Value;
  if (!HandleAllocated()) return;
  // The field changes even without a window, and CreateWnd applies it when the window is made.
  SendMessage(Handle(), EM_AUTOURLDETECT, Value ? 1 : 0, 0);
  const LRESULT mask = SendMessage(Handle(), EM_GETEVENTMASK, 0, 0);
  // The ENM_LINK bit follows the setting, and the other bits of the event mask are kept.
  SendMessage(Handle(), EM_SETEVENTMASK, 0, Value ? (mask | ENM_LINK) : (mask & ~static_cast<LRESULT>(ENM_LINK)));
}

void TqxCustomRichEdit::SetHideSelection(bool Value) {
  // The field is read by CreateParams to set ES_NOHIDESEL, so it takes effect even before a window
  // exists.
  FHideSelection = Value;
  if (HandleAllocated()) TCustomRichEdit::SetHideSelection(Value);
}

void TqxCustomRichEdit::SetUserSpeedButton1(TSpeedButton* Value) {
  FUserSpeedButton1 = Value;
  // Any button assigned here is hidden at once.
  if (Value) Value->SetVisible(false);
}

void TqxCustomRichEdit::SetUserSpeedButton2(TSpeedButton* Value) {
  FUserSpeedButton2 = Value;
  if (Value) Value->SetVisible(false);
}

void TqxCustomRichEdit::SetTitle(const String& Value) {
  // The title is read by TqxOleUIObjInfo when it builds an object's location text.
  if (Value != FTitle) FTitle = Value;
}
