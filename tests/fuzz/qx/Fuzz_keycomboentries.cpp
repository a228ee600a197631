// The key combo's entries and its choice from arbitrary index definitions
// and chosen texts, headless. The input: a settings byte (the data set under
// the table class name or a client data set, ShowAllIndexes, ShowAllFields,
// an empty PrimaryKeyName, the current order by name or by fields, visible
// fields), a count and that many definitions (a name line, a fields line of
// ";"-separated names, an options byte), the current order's line, then a
// program of chosen texts, list positions and refreshes. Only the data
// set's own errors (EDatabaseError) may leave a choice or reach the
// application. After each step the
// combo's item index lies inside its list, its own Patch flag is down, and
// in index mode without ShowAllIndexes no two entries are equal ignoring
// case and each entry is a field's label, alone or followed by " - Desc".
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "FuzzQxScene.h"
#include "platform/core/StringList.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/QxLists.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using fuzzqx::Pump;
using fuzzqx::StartLibraries;
using fuzzqx::TTable;

class TWatch : public TObject {
 public:
  // The data set's own errors (an index it cannot use) reach the
  // application from a text change's message; they are its answer.
  void Record(TObject*, Exception* E) {
    if (dynamic_cast<EDatabaseError*>(E)) return;
    if (Unexpected.empty()) Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
  }
  std::string Unexpected;
};



// Runs a step; the data set's own errors are its answer, anything else escapes.
template <class F>
void Guarded(F&& Step) {
  try {
    Step();
  } catch (const EDatabaseError&) {
  }
}

void Check(TqxKeyCombo* K, TDataSet* Data, bool IndexMode) {
  const Integer count = K->Items()->Count();
  if (K->ItemIndex() < -1 || K->ItemIndex() >= count) FuzzFail("the item index lies outside the list");
  if (K->Patch.GetElement(0).AsBoolean()) FuzzFail("the combo's own flag stayed up");
  if (!IndexMode || K->ShowAllIndexes()) return;
  for (Integer i = 0; i < count; ++i) {
    String entry = K->Items()->Strings(i);
    if (qxFieldNameByDisplayLabel(Data, entry).empty()) {
      if (!entry.ends_with(u" - Desc") ||
          qxFieldNameByDisplayLabel(Data, entry.substr(0, entry.size() - 7)).empty())
        FuzzFail("an entry is no field's label");
    }
    for (Integer j = 0; j < i; ++j)
      if (AnsiSameText(K->Items()->Strings(j), entry)) FuzzFail("two entries are equal");
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = StartLibraries();
  (void)ready;
  TFuzzInput in(Data, Size);
  const std::uint8_t flags = in.Byte();
  TWatch watch;
  Application->OnException = TExceptionEvent(&watch, &TWatch::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  const bool table = flags & 1;
  TClientDataSet* data = table ? new TTable(form) : new TClientDataSet(form);
  static const char16_t* const kFields[] = {u"NAME", u"CITY", u"AGE", u"NOTE"};
  data->FieldDefs()->Add(u"NAME", TFieldType::ftString, 10);
  data->FieldDefs()->Add(u"CITY", TFieldType::ftString, 10);
  data->FieldDefs()->Add(u"AGE", TFieldType::ftInteger, 0);
  data->FieldDefs()->Add(u"NOTE", TFieldType::ftString, 10);
  data->FieldDefs()->Add(u"PHOTO", TFieldType::ftBlob, 0);
  const Integer defs = in.Byte() % 8;
  for (Integer i = 0; i < defs && !in.Empty(); ++i) {
    const String name = Utf8ToString(in.Part());
    const String fields = Utf8ToString(in.Part());
    const std::uint8_t options = in.Byte();
    Guarded([&] { data->IndexDefs()->Add(name, fields, TIndexOptions::FromInt(options & 0x3F)); });
  }
  Guarded([&] { data->CreateDataSet(); });
  if (!data->Active()) {
    form->Free();
    Application->OnException = nullptr;
    return;
  }
  data->AppendRecord({Variant(u"王"), Variant(u"臺北"), Variant(3), Variant(u"x")});
  data->AppendRecord({Variant(u"Ann"), Variant(u"臺中"), Variant(1), Variant(u"y")});
  const char16_t* const labels[] = {u"姓名", u"城~市", u"年齡", u"姓名"};
  for (Integer i = 0; i < 4; ++i) {
    TField* f = data->FieldByName(kFields[i]);
    f->SetDisplayLabel(labels[i]);
    f->SetVisible(((flags >> 5) & 1) || i != 1);
  }
  const String order = Utf8ToString(in.Part());
  Guarded([&] {
    if (flags & 16) data->SetIndexName(order);
    else data->SetIndexFieldNames(order);
  });
  auto* source = new TDataSource(form);
  source->SetDataSet(data);
  auto* combo = new TqxKeyCombo(form);
  combo->SetBounds(10, 10, 160, 22);
  combo->SetParent(form);
  combo->SetShowAllIndexes(flags & 2);
  combo->SetShowAllFields(flags & 4);
  if (flags & 8) combo->SetPrimaryKeyName(String());
  form->Show();
  Guarded([&] { combo->SetDataSource(source); });
  const bool indexMode = table && !(flags & 4);
  try {
    Check(combo, data, indexMode);
    while (!in.Empty() && watch.Unexpected.empty()) {
      const std::uint8_t b = in.Byte();
      if (b < 0x80) {
        const String text = Utf8ToString(in.Part());
        Guarded([&] { combo->SetText(text); });
      } else if (b < 0xC0) {
        Guarded([&] { combo->SetItemIndex(static_cast<Integer>(b & 15) - 1 < combo->Items()->Count()
                                              ? static_cast<Integer>(b & 15) - 1
                                              : -1); });
      } else if (b < 0xE0) {
        Guarded([&] { data->Refresh(); });
      } else {
        Guarded([&] { combo->InitCombo(); });
      }
      Pump();
      Check(combo, data, indexMode);
    }
  } catch (const TFuzzFailure&) {
    throw;
  } catch (const std::exception& e) {
    if (watch.Unexpected.empty()) watch.Unexpected = std::string("a step raised ") + e.what();
  }
  form->Free();
  Pump();
  Application->OnException = nullptr;
  if (!watch.Unexpected.empty()) FuzzFail("raised " + watch.Unexpected);
}
