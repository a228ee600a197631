// Completion over cell texts in the multi-column and the detail pickers.
// The input is a settings byte (which picker, MatchCase, the lookup
// column), then the item texts as lines (a tab separates the columns of a
// multi-column item; the first text is a detail item's caption), an empty
// line, and a program of edits: each byte an operation (a character typed,
// Backspace, Delete, Enter, Escape, a selection, a text put in, an arrow or
// page key, the window opened or closed, the lookup list rebuilt), its
// operands the bytes after it.
//
// Nothing may raise, the choice never points past the items, and a
// completion never adds more than 255 units after what was typed.
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "EditorUnits.h"
#include "ExceptionLog.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/ui/Forms.h"

namespace {

// Mostly letters the items hold, now and then anything else (halves of
// surrogate pairs included).
Char CharOf(std::uint8_t b) {
  static const char16_t common[] = u"aAbBcCxyz \u00E9\u4E2D";
  constexpr std::size_t n = sizeof(common) / sizeof(common[0]) - 1;
  if (b < 0xC0) return common[b % n];
  if (b < 0xD0) return Char(0xD800 + b);
  if (b < 0xE0) return Char(0xDC00 + b);
  return Char(b - 0xE0 + 0x20);
}

String Line(std::string_view Part) {
  String s = Utf8ToString(std::string(Part));
  std::erase(s, u'\0');
  return s;
}

void Key(HWND h, Word vk) {
  SendMessageW(h, WM_KEYDOWN, vk, 0);
  SendMessageW(h, WM_KEYUP, vk, 0);
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  StartEditorUnits();
  TFuzzInput in(Data, Size);
  const std::uint8_t settings = in.Byte();
  const bool detail = settings & 1;
  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  TVynMultiColumnDropDown* multi = nullptr;
  TVynDetailDropDown* det = nullptr;
  TVynCustomDropDown* edit;
  if (detail) {
    det = new TVynDetailDropDown(form);
    det->SetMatchCase(settings & 2);
    edit = det;
  } else {
    multi = new TVynMultiColumnDropDown(form);
    multi->SetMatchCase(settings & 2);
    multi->SetLookupColumn(static_cast<Integer>((settings >> 2) % 4) - 1);
    for (Integer i = 0; i < 3; ++i) multi->Columns()->Add();
    edit = multi;
  }
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 21);
  for (std::string_view part = in.Part(); !part.empty(); part = in.Part()) {
    const String line = Line(part);
    if (det) {
      TDetailItem* item = det->Items()->Add();
      const std::size_t tab = line.find(u'\t');
      item->SetCaption(line.substr(0, tab));
      if (tab != String::npos) item->SetNotes(line.substr(tab + 1));
    } else {
      TDropDownItem* item = multi->Items()->Add();
      std::size_t from = 0;
      for (std::size_t tab = line.find(u'\t');; tab = line.find(u'\t', from)) {
        item->Text()->Add(line.substr(from, tab == String::npos ? String::npos : tab - from));
        if (tab == String::npos) break;
        from = tab + 1;
      }
    }
  }
  if (multi) multi->EndUpdate();
  const auto count = [&] { return det ? det->Items()->Count() : multi->Items()->Count(); };
  const auto index = [&] { return det ? det->ItemIndex() : multi->ItemIndex(); };
  form->Show();
  edit->SetFocus();
  const HWND h = edit->Handle();
  static const Word keys[] = {VK_BACK, VK_DELETE, VK_RETURN, VK_ESCAPE, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT};
  std::string broke;
  while (!in.Empty() && log.Unexpected.empty() && broke.empty()) {
    const std::uint8_t op = in.Byte();
    std::size_t typedLength = String::npos;
    switch (op % 10) {
      case 0:
      case 1:
      case 2:
      case 3: {
        const Char c = CharOf(in.Byte());
        SendMessageW(h, WM_CHAR, c, 0);
        typedLength = static_cast<std::size_t>(std::max<Integer>(0, edit->SelStart()));
        break;
      }
      case 4:
      case 5: Key(h, keys[in.Byte() % 8]); break;
      case 6: {
        const std::uint8_t from = in.Byte(), to = in.Byte();
        SendMessageW(h, EM_SETSEL, from % 40, to % 40);
        break;
      }
      case 7: edit->SetText(Line(in.Part())); break;
      case 8:
        if (edit->DroppedDown()) edit->HideDropDown(in.Byte() & 1);
        else edit->ShowDropDown();
        break;
      default:
        if (multi) multi->EndUpdate();
        else det->SetItemIndex(static_cast<Integer>(in.Byte()) - 2);
        break;
    }
    if (index() >= count()) broke = "the choice points past the items";
    const String text = edit->Text();
    if (typedLength != String::npos && edit->SelLength() > 0 && text.size() > edit->SelStart() + 255u)
      broke = "a completion added more than 255 units";
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("a picker raised " + log.Unexpected);
  if (!broke.empty()) FuzzFail(broke);
}
