// The incremental search edit's split of a typed text against its search
// field, with the picture-mask typing, headless through the real input path.
// The input: a settings byte (the data set under the table class name,
// ShowMatchText, a custom search, UseLocateMethodForSearch, the case rule,
// the mask from the input or from the field), a SearchField line (";"
// separated names, any text), a picture-mask line, then a program of
// characters, editing keys and pauses on the clock. Nothing may escape a key
// or a search: every exception reaching the application is a failure.
// After each step the selection lies inside the text; a custom search gets a
// prefix of the text no longer than its field's declared characters; a
// search that found nothing left the data set on its record.
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "FuzzQxScene.h"
#include "platform/core/Clock.h"
#include "platform/core/StringList.h"
#include "platform/db/DBClient.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/headless/Headless.h"
#include "platform/ui/winsys/Backend.h"
#include "platform/ui/winsys/WindowCore.h"
#include "source/windows/dialogs/QxDialogs.h"
#include "source/windows/dialogs/Qxkeycb.h"
#include "source/windows/edits/QxEdits.h"
#include "source/windows/foundation/Qxintl.h"

namespace {

using K = ui::TInputEvent::Kind;

using fuzzqx::Pump;
using fuzzqx::StartLibraries;
using fuzzqx::TTable;

class TWatch : public TObject {
 public:
  void Record(TObject*, Exception* E) { Note(StringToUtf8(E->ClassName() + u": " + E->Message)); }
  void Note(const std::string& What) {
    if (Unexpected.empty()) Unexpected = What;
  }
  void AfterSearch(TqxIncrementalSearch*, bool Found) {
    if (!Found && Data && Data->RecNo() != RecNoBefore) Note("a search that found nothing moved the data set");
  }
  void Custom(TObject* Sender, TDataSet*, String Field, String Value, bool, bool& Found) {
    auto* edit = static_cast<TqxIncrementalSearch*>(Sender);
    const String typed = edit->Text();
    if (typed.compare(0, Value.size(), Value) != 0) Note("the custom search got no prefix of the text");
    if (auto* f = DynCast<TStringField>(Data->FindField(Field)))
      if (static_cast<Integer>(Value.size()) > f->CharLength()) Note("the custom search got more than the field holds");
    Found = !Value.empty() && Value.front() == u'A';
  }
  std::string Unexpected;
  TDataSet* Data = nullptr;
  Integer RecNoBefore = 0;
};

using fuzzqx::Press;
using testsupport::QueueKey;

// A character as typed: the key of a letter or digit around it, else (a
// committed composition) the input method's key.
void Type(Char C) {
  const Word vk = (C >= u'a' && C <= u'z') ? Word(C - 32) : (C < 0x80 && C > 0x20) ? Word(C) : VK_PROCESSKEY;
  QueueKey(K::KeyDown, vk);
  ui::TInputEvent e;
  e.What = K::Char;
  e.Unit = C;
  ui::EnqueueInput(e);
  QueueKey(K::KeyUp, vk);
}

Char CharOf(std::uint8_t B) {
  static const Char kCommon[] = u"aAbBzZ0129;-/ .,王小明臺北";
  constexpr std::size_t n = sizeof(kCommon) / sizeof(kCommon[0]) - 1;
  if (B < 0xC0) return kCommon[B % n];
  if (B < 0xF0) return Char(B);
  return Char(0x4E00 + B);
}



TClientDataSet* People(TComponent* Owner, bool Table) {
  TClientDataSet* t = Table ? new TTable(Owner) : new TClientDataSet(Owner);
  t->FieldDefs()->Add(u"NAME", TFieldType::ftString, 8);
  t->FieldDefs()->Add(u"CITY", TFieldType::ftString, 4);
  t->FieldDefs()->Add(u"AGE", TFieldType::ftInteger, 0);
  t->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
  t->FieldDefs()->Add(u"OPENED", TFieldType::ftDate, 0);
  t->CreateDataSet();
  t->AppendRecord({Variant(u"Zed"), Variant(u"臺北"), Variant(40), Variant(1.5), Variant(TDateTime(45000))});
  t->AppendRecord({Variant(u"Abbott"), Variant(u"臺中"), Variant(21), Variant(-2.25), Variant(TDateTime(45100))});
  t->AppendRecord({Variant(u"王小明"), Variant(u"高雄"), Variant(19), Variant(0.0), Variant(TDateTime(44000))});
  t->AppendRecord({Variant(u"x;y"), Variant(u"a;b"), Variant(7), Variant(99.0), Variant()});
  t->IndexDefs()->Add(u"ByName", u"NAME", {});
  t->First();
  return t;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = StartLibraries();
  (void)ready;
  TFuzzInput in(Data, Size);
  const std::uint8_t flags = in.Byte();
  const String searchField = Utf8ToString(in.Part());
  const String mask = Utf8ToString(in.Part());

  TWatch watch;
  Application->OnException = TExceptionEvent(&watch, &TWatch::Record);
  qxGlobalIntl->SetUseLocateMethodForSearch(flags & 8);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 320, 200);
  TClientDataSet* data = People(form, flags & 1);
  if (flags & 64) data->SetIndexName(u"ByName");
  watch.Data = data;
  auto* source = new TDataSource(form);
  source->SetDataSet(data);
  auto* edit = new TqxIncrementalSearch(form);
  edit->SetBounds(10, 10, 200, 22);
  edit->SetParent(form);
  edit->SetDataSource(source);
  edit->SetSearchField(searchField);
  edit->SetShowMatchText(flags & 2);
  edit->SetCaseSensitivity(static_cast<TqxSearchCaseSensitivity>((flags >> 4) % 3));
  if (flags & 128) edit->SetPictureMask(mask);
  edit->SetPictureMaskFromField(true);
  edit->OnAfterSearch = TqxAfterSearchEvent(&watch, &TWatch::AfterSearch);
  if (flags & 4) edit->OnPerformCustomSearch = TqxPerformSearchEvent(&watch, &TWatch::Custom);
  form->Show();
  edit->SetFocus();
  Pump();
  static const Word kKeys[] = {VK_BACK, VK_DELETE, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_SPACE, VK_TAB};
  try {
    while (!in.Empty() && watch.Unexpected.empty()) {
      const std::uint8_t b = in.Byte();
      if (b < 0xA0) {
        Type(CharOf(in.Byte()));
      } else if (b < 0xD0) {
        Press(kKeys[b & 7]);
      } else {
        // A pause: the pending search runs in the timer's tick.
        watch.RecNoBefore = data->RecNo();
        ui::HeadlessBackend()->VirtualClock().Advance(static_cast<UInt64>(b & 15) * 50);
      }
      Pump();
      if (!watch.Unexpected.empty()) break;
      const Integer textSize = static_cast<Integer>(edit->Text().size());
      if (edit->SelStart() < 0 || edit->SelLength() < 0 || edit->SelStart() + edit->SelLength() > textSize)
        FuzzFail("the selection lies outside the text");
      if (!edit->DelayTimer()->Enabled()) watch.RecNoBefore = data->RecNo();
    }
  } catch (const TFuzzFailure&) {
    throw;
  } catch (const std::exception& e) {
    watch.Note(std::string("a step raised ") + e.what());
  }
  form->Free();
  Pump();
  Application->OnException = nullptr;
  if (!watch.Unexpected.empty()) FuzzFail("raised " + watch.Unexpected);
}
