// The combo box's item lines and the keys typed into it, headless through
// the real input path. The input: two settings bytes (MapList, two columns,
// ShowMatchText, the history and its most-recent block, sorting,
// AutoDropDown, AllowClearKey; the style, a bound field, an OnDrawItem
// handler that may raise, a line stretched to thousands of characters, a
// short drop-down), the first column's width, a count and that many item
// lines, a count and that many history lines, then a program of keys,
// characters (to the edit, and straight to the open list), pauses on the
// clock, focus changes and list clicks. Nothing may escape a key, the
// focus change or the drop-down's opening and closing: every exception
// reaching the application is a failure. After each step the combo's item
// index lies inside its list, its selection inside its text, the list is
// shown exactly while the combo says it is dropped down, and the value it
// would store is its text (no map) or empty, the text, or the value part of
// one of its item lines (a map or two columns).
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "FuzzQxScene.h"
#include "platform/core/Clock.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/edits/Qxdbcomb.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using K = ui::TInputEvent::Kind;
using CS = TComboBoxStyle;

using fuzzqx::TExceptionLog;

// Paints the item in a plain colour; raises afterwards when asked to.
class TDrawer : public TObject {
 public:
  bool Raises = false;
  void Draw(TWinControl* Control, Integer, TRect Rect, TOwnerDrawState) {
    auto* c = static_cast<TqxDBCustomComboBox*>(Control);
    if (TCanvas* canvas = c->Canvas()) {
      canvas->Brush()->SetColor(clYellow);
      canvas->FillRect(Rect);
    }
    if (Raises) throw Exception(u"繪製失敗");
  }
};

using fuzzqx::Press;
using fuzzqx::Pump;
using fuzzqx::StartLibraries;

void Unit(Char C) {
  ui::TInputEvent e;
  e.What = K::Char;
  e.Unit = C;
  ui::EnqueueInput(e);
}

// Letters that the items are likely to begin with, a tab, Chinese, a lone
// half of a surrogate pair, and whatever else the byte gives.
Char CharOf(std::uint8_t B) {
  static const Char kCommon[] = u"aAbBcCnNyY01 \t客戶廠商訪臺";
  constexpr std::size_t n = sizeof(kCommon) / sizeof(kCommon[0]) - 1;
  if (B < 0xA0) return kCommon[B % n];
  if (B < 0xF0) return Char(B);
  if (B < 0xF8) return Char(0xD800 + B);
  return Char(0x4E00 + B);
}

struct TScene {
  TForm* Form = nullptr;
  TqxDBComboBox* Combo = nullptr;
  TEdit* Other = nullptr;
  TClientDataSet* Data = nullptr;
};

void Check(TScene& S, TExceptionLog& Log) {
  TqxDBComboBox* c = S.Combo;
  if (!Log.Unexpected.empty()) return;
  const Integer textSize = static_cast<Integer>(c->Text().size());
  if (c->SelStart() < 0 || c->SelLength() < 0 || c->SelStart() + c->SelLength() > textSize)
    FuzzFail("the selection lies outside the text");
  if (TqxPopupListbox* list = c->Listbox()) {
    const Integer index = list->ItemIndex();
    if (index < -1 || index >= list->Items()->Count()) FuzzFail("the list's selection lies outside the list");
    if (c->DroppedDown() != (list->HandleAllocated() && IsWindowVisible(list->Handle())))
      FuzzFail("the list's window is shown while closed or hidden while open");
  } else if (c->DroppedDown()) {
    FuzzFail("dropped down without a list");
  }
  // What the field would store: the text itself without a map, else empty
  // or the value part (after a tab) of an item line.
  const String value = c->Value(), text = c->Text();
  if (!c->MapList() && !c->TwoColumnDisplay()) {
    if (value != text && !value.empty()) FuzzFail("an unmapped combo stores other than its text");
  } else if (!value.empty() && value != text) {
    bool fromLine = value.find(u'\t') == String::npos;
    if (fromLine) {
      fromLine = false;
      for (Integer i = 0; i < c->Items()->Count() && !fromLine; ++i)
        fromLine = c->Items()->Strings(i).find(u"\t" + value) != String::npos;
    }
    if (!fromLine) FuzzFail("a mapped combo stores a value of no item line");
  }
}

void Step(TScene& S, TFuzzInput& In) {
  TqxDBComboBox* c = S.Combo;
  const std::uint8_t b = In.Byte();
  static const Word kKeys[] = {VK_UP,   VK_DOWN,   VK_PRIOR,  VK_NEXT,   VK_HOME, VK_END, VK_LEFT,  VK_RIGHT,
                               VK_BACK, VK_DELETE, VK_RETURN, VK_ESCAPE, VK_TAB,  VK_F4,  VK_SPACE, 'A'};
  switch (b >> 4) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4: Unit(CharOf(In.Byte())); break;
    case 5:
    case 6:
    case 7: Press(kKeys[b & 15]); break;
    case 8:  // Alt+Down, Alt+Up, Ctrl+X, Ctrl+V and Ctrl+C, Shift+Up and Down
      switch (b & 7) {
        case 0: Press(VK_DOWN, VK_MENU); break;
        case 1: Press(VK_UP, VK_MENU); break;
        case 2: Press('X', VK_CONTROL); break;
        case 3: Press('V', VK_CONTROL); break;
        case 4: Press('C', VK_CONTROL); break;
        case 5: Press(VK_UP, VK_SHIFT); break;
        case 6: Press(VK_DOWN, VK_SHIFT); break;
        default: Press(VK_HOME, VK_SHIFT); break;
      }
      break;
    case 9:  // a character straight to the open list's type-ahead
      if (c->DroppedDown() && c->Listbox()) SendMessageW(c->Listbox()->Handle(), WM_CHAR, CharOf(In.Byte()), 0);
      break;
    case 10:  // a pause: the owner-drawn list's type-ahead forgets after 1.5 s
      ui::HeadlessBackend()->VirtualClock().Advance(static_cast<UInt64>(b & 15) * 400);
      break;
    case 11:  // the focus leaves and comes back
      if (b & 1) S.Other->SetFocus();
      else c->SetFocus();
      break;
    case 12:  // a click on a row of the open list, or on the combo's text
      if (c->DroppedDown() && c->Listbox()) {
        TqxPopupListbox* list = c->Listbox();
        const TPoint at = list->ClientToScreen(TPoint{5, (b & 15) * list->ItemHeight() + 2});
        ui::TInputEvent e;
        e.Pos = at;
        e.What = K::MouseDown;
        ui::EnqueueInput(e);
        e.What = K::MouseUp;
        ui::EnqueueInput(e);
      }
      break;
    case 13: c->SetDroppedDown((b & 1) != 0); break;
    case 14:  // the stored value or the text set from outside
      if (b & 1) c->SetValue(String(1, CharOf(In.Byte())));
      else c->SetText(String(static_cast<std::size_t>(b & 14), CharOf(In.Byte())));
      break;
    default:
      if (S.Data) {
        if (b & 1) S.Data->Cancel();
        else if (S.Data->State() != TDataSetState::dsBrowse) S.Data->Post();
      }
      break;
  }
  Pump();
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = StartLibraries();
  (void)ready;
  TFuzzInput in(Data, Size);
  const std::uint8_t flags = in.Byte(), more = in.Byte(), column = in.Byte();
  static const CS kStyles[] = {CS::csDropDown, CS::csSimple, CS::csDropDownList, CS::csOwnerDrawFixed,
                               CS::csOwnerDrawVariable};

  TExceptionLog log;
  TDrawer drawer;
  drawer.Raises = (more & 0x80) != 0;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TScene s;
  s.Form = TForm::CreateNew<TForm>(Application);
  s.Form->SetBounds(10, 10, 420, 300);
  s.Combo = new TqxDBComboBox(s.Form);
  TqxDBComboBox* c = s.Combo;
  c->SetBounds(10, 10, 180, 22);
  c->SetParent(s.Form);
  c->SetStyle(kStyles[(more & 7) % 5]);
  c->SetMapList(flags & 1);
  c->SetTwoColumnDisplay(flags & 2);
  c->SetShowMatchText(flags & 4);
  c->SetSorted(flags & 32);
  c->SetAutoDropDown(flags & 64);
  c->SetAllowClearKey(flags & 128);
  c->SetColumn1Width(column);
  if (more & 0x40) c->SetDropDownCount(column % 4);
  if (more & 0x10) c->OnDrawItem = TDrawItemEvent(&drawer, &TDrawer::Draw);

  const std::size_t lines = in.Byte() % 40;
  for (std::size_t i = 0; i < lines && !in.Empty(); ++i) {
    String line = Utf8ToString(in.Part());
    // One line of thousands of characters, tabs included.
    if (i == 0 && (more & 0x20)) {
      const String piece = line.empty() ? String(u"長\t") : line;
      while (line.size() < 5000) line += piece;
    }
    c->Items()->Add(line);
  }
  const std::size_t entries = in.Byte() % 16;
  c->HistoryList()->SetEnabled(flags & 8);
  c->HistoryList()->SetMRUEnabled(flags & 16);
  c->HistoryList()->SetMRUMaxSize(static_cast<Integer>(entries % 5));
  for (std::size_t i = 0; i < entries && !in.Empty(); ++i) c->HistoryList()->List()->Add(Utf8ToString(in.Part()));

  TDataSource* source = nullptr;
  if (more & 8) {
    s.Data = new TClientDataSet(s.Form);
    s.Data->FieldDefs()->Add(u"CODE", TFieldType::ftString, 30);
    s.Data->CreateDataSet();
    s.Data->AppendRecord({Variant(u"Y")});
    source = new TDataSource(s.Form);
    source->SetDataSet(s.Data);
    c->SetDataSource(source);
    c->SetDataField(u"CODE");
  }
  s.Other = new TEdit(s.Form);
  s.Other->SetParent(s.Form);
  s.Other->SetBounds(10, 260, 100, 22);
  s.Form->Show();
  c->SetFocus();
  Pump();
  try {
    while (!in.Empty() && log.Unexpected.empty()) {
      Step(s, in);
      Check(s, log);
    }
    s.Other->SetFocus();
    Pump();
    c->SetDroppedDown(false);
    Pump();
  } catch (const TFuzzFailure&) {
    throw;
  } catch (const std::exception& e) {
    log.Note(std::string("a step raised ") + e.what());
  }
  s.Form->Free();
  Pump();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("raised " + log.Unexpected);
}
