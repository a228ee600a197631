// Clipboard text pasted into the edit with button: the grid's editor of the
// three kinds (plain, integer, float) open on a real grid made by the
// library's factory, and the stand-alone edit. The input is a header (the
// kind, the locale, MaxLength, whether the grid's paste events refuse or
// change the text, the stand-alone edit's EditorEnabled and ReadOnly),
// then a program: each byte an operation (a clipboard text pasted, a
// selection, the text written, a completion from lookup items), its
// operands the bytes after it. Texts are of any length, Chinese, with
// line breaks and lone halves of surrogate pairs.
//
// Nothing raises, and the kind's rules hold: a refused paste changes
// nothing; the integer and float kinds never take a text their character
// filter refuses; MaxLength holds and neither it nor the completion's
// 255-character cut splits a surrogate pair of a well-formed text; the
// stand-alone edit takes the text up to its first line break, and nothing
// while EditorEnabled is off or it is read-only.
#include <string>

#include "../FuzzTarget.h"
#include "EditorUnits.h"
#include "ExceptionLog.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/QYREdit.h"
#include "gridlib/editors/VynGridEditors.h"
#include "platform/core/Locale.h"
#include "platform/core/StringList.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"

namespace {

Char CharOf(std::uint8_t b) {
  static const char16_t common[] = u"0123456789-.,+ aZ\r\n\t\u4E2D\u6587";
  constexpr std::size_t n = sizeof(common) / sizeof(common[0]) - 1;
  if (b < 0xB0) return common[b % n];
  if (b < 0xC0) return Char(0xD800 + (b & 7) * 0x80);  // a lead half
  if (b < 0xD0) return Char(0xDC00 + (b & 7) * 0x80);  // a trail half
  return Char(0x4E00 + b);
}

// A text of up to 63 units, or now and then a long one (a whole
// clipboard of a pattern repeated past 255 units).
String TextOf(TFuzzInput& in) {
  const std::uint8_t head = in.Byte();
  String s;
  const std::size_t n = head % 64;
  for (std::size_t i = 0; i < n && !in.Empty(); ++i) {
    const std::uint8_t b = in.Byte();
    if (b == 0xFF) {
      s += u"\U0002000B";  // a pair: a character beyond the basic plane
    } else {
      s += CharOf(b);
    }
  }
  if (head & 0x80) {
    const std::size_t times = 1 + in.Byte() % 40;
    const String unit = s.empty() ? String(u"\U0002000B") : s;
    for (std::size_t i = 0; i < times; ++i) s += unit;
  }
  return s;
}

bool WellFormed(const String& S) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= S.size() || S[i + 1] < 0xDC00 || S[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

std::string Quote(const String& S) { return "\"" + StringToUtf8(S) + "\""; }

// The grid's paste events, as the header asks: pass, refuse in either, or
// change the text.
class TPasteEvents : public TObject {
 public:
  void Paste(TObject*, bool& Allow) {
    if (Mode == 1) Allow = false;
  }
  void BeforePasteCell(TObject*, Integer, Integer, String& Value, bool& Allow) {
    if (Mode == 2) Allow = false;
    if (Mode == 3) Value = Replacement;
  }
  int Mode = 0;
  String Replacement;
};

// What the integer and float kinds' character filters take, each pasted
// character judged as if typed where it lands: digits; a minus sign as
// the text's first character only; with the float kind one decimal
// separator (a comma or a full stop), not the thousand separator.
bool FilterTakes(TEditorType Kind, const String& Before, std::size_t Start, std::size_t Length, const String& Pasted) {
  if (Kind != TEditorType::edNumericEditBtn && Kind != TEditorType::edFloatEditBtn) return true;
  const String kept = Before.substr(0, Start) + Before.substr(Start + Length);
  const Char dec = FormatSettings().DecimalSeparator;
  bool decimal = Kind == TEditorType::edFloatEditBtn && kept.find(dec) != String::npos;
  bool minus = kept.find(u'-') != String::npos;
  for (std::size_t i = 0; i < Pasted.size(); ++i) {
    const Char c = Pasted[i];
    if (c >= u'0' && c <= u'9') continue;
    if (c == u'-' && !minus && Start + i == 0) {
      minus = true;
      continue;
    }
    if (Kind == TEditorType::edFloatEditBtn && c == dec && (c == u',' || c == u'.') &&
        c != FormatSettings().ThousandSeparator && !decimal) {
      decimal = true;
      continue;
    }
    return false;
  }
  return true;
}

struct TSelection {
  std::size_t Start, Length;
};

TSelection SelectionOf(TCustomEdit* E) {
  const String text = E->Text();
  const auto start = static_cast<std::size_t>(std::clamp<Integer>(E->SelStart(), 0, Integer(text.size())));
  const auto length = std::min<std::size_t>(std::max<Integer>(E->SelLength(), 0), text.size() - start);
  return {start, length};
}

void GridPaste(TVynStringGrid* g, TGridEditBtn* e, TPasteEvents& events, TEditorType kind, const String& clip) {
  const String before = e->Text();
  const String cellBefore = g->Cells(g->Col(), g->Row());
  const TSelection sel = SelectionOf(e);
  Clipboard()->SetAsText(clip);
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  const String after = e->Text();
  if (events.Mode == 1 || events.Mode == 2) {
    if (after != before || g->Cells(g->Col(), g->Row()) != cellBefore) FuzzFail("a refused paste changed the text");
    return;
  }
  String pasted = events.Mode == 3 ? events.Replacement : clip;
  const std::size_t crlf = pasted.find(u"\r\n");
  if (crlf != String::npos && crlf + 2 == pasted.size()) pasted.resize(crlf);
  const Integer limit = e->MaxLength();
  if (after != before) {
    if (!FilterTakes(kind, before, sel.Start, sel.Length, pasted))
      FuzzFail("the kind took the paste " + Quote(pasted) + " into " + Quote(before));
    // Only the selection changes, into a head of the pasted text.
    const std::size_t tail = before.size() - sel.Start - sel.Length;
    if (after.size() < sel.Start + tail || after.compare(0, sel.Start, before, 0, sel.Start) != 0 ||
        after.compare(after.size() - tail, tail, before, sel.Start + sel.Length, tail) != 0)
      FuzzFail("the paste changed the text outside the selection");
    const String inserted = after.substr(sel.Start, after.size() - sel.Start - tail);
    if (pasted.compare(0, inserted.size(), inserted) != 0) FuzzFail("the paste inserted another text");
    if (limit <= 0 && inserted != pasted) FuzzFail("the paste was cut without a limit");
  }
  if (limit > 0 && after.size() > std::max<std::size_t>(limit, before.size()))
    FuzzFail("the paste went past MaxLength");
  if (WellFormed(before) && WellFormed(pasted) && !WellFormed(after)) FuzzFail("the paste split a surrogate pair");
}

void StandAlonePaste(TQyrEditBtn* e, const String& clip) {
  const String before = e->Text();
  Clipboard()->SetAsText(clip);
  SendMessageW(e->Handle(), WM_PASTE, 0, 0);
  const String after = e->Text();
  if ((!e->EditorEnabled() || e->ReadOnly()) && after != before) FuzzFail("a gated paste changed the text");
  const String line = clip.substr(0, clip.find_first_of(u"\r\n"));
  if (after.find_first_of(u"\r\n") != String::npos && before.find_first_of(u"\r\n") == String::npos)
    FuzzFail("the paste took a line break");
  const Integer limit = e->MaxLength();
  if (limit > 0 && after.size() > std::max<std::size_t>(limit, before.size()))
    FuzzFail("the paste went past MaxLength");
  if (WellFormed(before) && WellFormed(line) && !WellFormed(after)) FuzzFail("the paste split a surrogate pair");
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  StartEditorUnits();
  TFuzzInput in(Data, Size);
  const std::uint8_t setup = in.Byte();
  TLocaleGuard locale;
  if (setup & 0x10) {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
  }
  static const TEditorType kinds[] = {TEditorType::edEditBtn, TEditorType::edNumericEditBtn,
                                      TEditorType::edFloatEditBtn, TEditorType::edEditBtn};
  const TEditorType kind = kinds[setup % 4];
  const bool standAlone = (setup & 0x20) != 0;
  const Integer maxLength = (setup & 0x40) ? in.Byte() % 300 : 0;

  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 500, 300);
  TPasteEvents events;
  TVynStringGrid* g = nullptr;
  TGridEditBtn* gridEdit = nullptr;
  TQyrEditBtn* edit = nullptr;
  TStringList lookup;
  if (standAlone) {
    edit = new TQyrEditBtn(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 200, 21);
    edit->SetEditorEnabled(!(setup & 1));
    edit->SetReadOnly(setup & 2);
    edit->SetMaxLength(maxLength);
    form->Show();
    edit->SetFocus();
  } else {
    events.Mode = in.Byte() % 4;
    if (events.Mode == 3) events.Replacement = TextOf(in);
    g = new TVynStringGrid(form);
    g->SetParent(form);
    g->SetBounds(0, 0, 480, 200);
    g->SetColCount(3);
    g->SetRowCount(3);
    g->SetOptions(g->Options() + goEditing);
    g->SetDefaultEditor(kind);
    g->OnClipboardPaste = TClipboardEvent(&events, &TPasteEvents::Paste);
    g->OnClipboardBeforePasteCell = TClipboardPasteCellEvent(&events, &TPasteEvents::BeforePasteCell);
    g->SetLookup(true);
    g->SetLookupItems(&lookup);
    g->SetCells(1, 1, TextOf(in));
    form->Show();
    g->SetCol(1);
    g->SetRow(1);
    g->SetFocus();
    g->ShowInplaceEdit();
    gridEdit = dynamic_cast<TGridEditBtn*>(g->BtnEdit());
    if (!gridEdit || !gridEdit->Visible()) FuzzFail("the grid's edit with button did not open");
    gridEdit->SetMaxLength(maxLength);
  }
  TCustomEdit* e = standAlone ? static_cast<TCustomEdit*>(edit) : gridEdit;
  while (!in.Empty() && log.Unexpected.empty()) {
    switch (in.Byte() % 6) {
      case 0:
      case 1:
      case 2: {
        const String clip = TextOf(in);
        if (standAlone) {
          StandAlonePaste(edit, clip);
        } else {
          GridPaste(g, gridEdit, events, kind, clip);
        }
        break;
      }
      case 3: {
        const std::uint8_t from = in.Byte(), to = in.Byte();
        SendMessageW(e->Handle(), EM_SETSEL, from % 80, to % 80);
        break;
      }
      case 4: e->SetText(TextOf(in)); break;
      default: {
        if (standAlone) break;
        // A completion from a lookup item after the caret's prefix: the
        // tail is cut at 255 units, never inside a pair.
        lookup.Clear();
        const String item = TextOf(in);
        lookup.Add(item);
        // The typed prefix ends between characters.
        std::size_t caret = std::min<std::size_t>(in.Byte() % 8, item.size());
        if (caret > 0 && item[caret - 1] >= 0xD800 && item[caret - 1] <= 0xDBFF) --caret;
        gridEdit->SetText(item.substr(0, caret));
        gridEdit->SetSelStart(static_cast<Integer>(caret));
        gridEdit->SetSelLength(0);
        const String typed = gridEdit->Text();
        gridEdit->CompleteFromLookup();
        const String after = gridEdit->Text();
        if (after.size() > typed.size() + 255) FuzzFail("the completion added more than 255 units");
        if (WellFormed(item) && !WellFormed(after))
          FuzzFail("the completion of " + std::to_string(typed.size()) + " units from an item of " +
                   std::to_string(item.size()) + " split a surrogate pair: " + std::to_string(after.size()) + " units");
        break;
      }
    }
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("the edit raised " + log.Unexpected);
}
