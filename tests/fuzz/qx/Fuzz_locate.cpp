// The locate routine over any record texts: memos and wide memos (read as
// rich text when they start as rich text), a short string and a float
// field, any search text and match kind, from the first record or onward.
// The input is a selector byte (match kind, field), a flags byte (case,
// from the first record, the start record), then the search text and four
// record texts, one per line.
//
// What must hold: nothing escapes; a find stands on a record whose text
// (a memo's plain text) passes the text test, and from the first record no
// earlier record passes it; a miss leaves the data set on the start record;
// an empty search never finds a memo; the controls and the cursor come back.
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/Qxlocate.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/QxScanners.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using MT = TqxLocateMatchType;

const char16_t* const kFields[] = {u"NOTE", u"WNOTE", u"NAME", u"AMOUNT"};
constexpr int kRecords = 4;

TClientDataSet* Start() {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  RegisterDBClasses();
  InitializeQxDialogs();
  InitializeQxIntl();
  auto* form = new TForm(Application, 0);
  auto* t = new TClientDataSet(form);
  t->FieldDefs()->Add(u"NOTE", TFieldType::ftMemo, 0);
  t->FieldDefs()->Add(u"WNOTE", TFieldType::ftWideMemo, 0);
  t->FieldDefs()->Add(u"NAME", TFieldType::ftWideString, 20);
  t->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  t->CreateDataSet();
  t->SetLogChanges(false);
  return t;
}

String Text(std::string_view Bytes, std::size_t Limit) { return Utf8ToString(std::string(Bytes.substr(0, Limit))); }

// The record's text as the search compares it.
String Compared(TField* Field) {
  String text = Field->AsString();
  const TFieldType t = Field->DataType();
  if ((t == TFieldType::ftMemo || t == TFieldType::ftWideMemo) && qxIsRichTextField(Field, true)) {
    TCustomRichEdit* rich = nullptr;
    TStringStream* stream = nullptr;
    qxRtfToPlainText(nullptr, text, rich, stream);
    delete rich;
    delete stream;
  }
  return text;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static TClientDataSet* t = Start();
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const std::uint8_t flags = in.Byte();
  const MT kind = static_cast<MT>(selector % 4);  // 3 is no kind: nothing matches
  const String field = kFields[(selector / 4) % 4];
  const bool caseSensitive = flags & 1, fromBeginning = flags & 2;
  const Integer startAt = 1 + (flags >> 2) % kRecords;
  const String search = Text(in.Part(), 600);
  t->EmptyDataSet();
  for (int i = 0; i < kRecords; ++i) {
    const String text = Text(in.Part(), 4000);
    Variant amount;
    if (!text.empty() && qxIsFloatText(text)) {
      try {
        amount = StrToFloat(text);
      } catch (const Exception&) {
      }
    }
    t->AppendRecord({Variant(text), Variant(text), Variant(text.substr(0, 20)), amount});
  }
  t->SetRecNo(startAt);

  const bool found = qxLocateValue(fromBeginning, t, field, search, kind, caseSensitive, false);
  if (t->ControlsDisabled()) FuzzFail("the controls stay disabled");
  if (Screen->Cursor() != crDefault) FuzzFail("the hourglass stays");
  TField* f = t->FieldByName(field);
  const bool memo = f->DataType() == TFieldType::ftMemo || f->DataType() == TFieldType::ftWideMemo;
  if (!found) {
    if (t->RecNo() != startAt) FuzzFail("a miss moved the data set");
    return;
  }
  if (memo && search.empty()) FuzzFail("an empty search found a memo");
  if (!fromBeginning && t->RecNo() <= startAt) FuzzFail("an onward search went back");
  if (field == u"AMOUNT" && kind == MT::mtExactMatch && !search.empty()) {
    if (f->IsNull() || f->AsFloat() != StrToFloat(search)) FuzzFail("the number found differs");
    return;
  }
  const String wanted = caseSensitive ? search : AnsiUpperCase(search);
  if (!qxLocateMatch(Compared(f), wanted, kind, caseSensitive)) FuzzFail("the record found does not match");
  if (!fromBeginning) return;
  const Integer at = t->RecNo();
  for (Integer r = 1; r < at; ++r) {
    t->SetRecNo(r);
    if (qxLocateMatch(Compared(f), wanted, kind, caseSensitive)) FuzzFail("an earlier record matches");
  }
}
