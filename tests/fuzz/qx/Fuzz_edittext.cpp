// Text reaching a field through the library's data-aware edit. The input
// is a selector byte (the field class, whether a picture and a display
// format apply, the date pivot), a picture, an edit mask, then a program
// of edits: characters typed through WM_CHAR, keys, selections, pastes
// (with ApplyMask after), picture key presses of the field-check routine,
// and posts (the data link's update, then the data set's Post). Nothing may
// escape but the errors the edit documents for refused text (the
// validation error, a conversion or database error of the field); a post
// that succeeded stores no more characters than a text field holds.
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "platform/db/DB.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxFieldChecks.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

struct TTypedField {
  const Char* Name;
  TFieldType Type;
  Integer Size;
};
const TTypedField kKinds[] = {
    {u"S", TFieldType::ftString, 10},     {u"W", TFieldType::ftWideString, 8}, {u"I", TFieldType::ftInteger, 0},
    {u"L", TFieldType::ftLargeint, 0},    {u"F", TFieldType::ftFloat, 0},      {u"C", TFieldType::ftCurrency, 0},
    {u"B", TFieldType::ftBCD, 2},         {u"M", TFieldType::ftFMTBcd, 4},     {u"D", TFieldType::ftDate, 0},
    {u"T", TFieldType::ftTime, 0},        {u"DT", TFieldType::ftDateTime, 0},  {u"O", TFieldType::ftBoolean, 0},
    {u"X", TFieldType::ftMemo, 0},
};
constexpr std::size_t kKindCount = sizeof(kKinds) / sizeof(kKinds[0]);

// Whatever reaches the application's exception handler besides the errors
// a refused text raises.
class TExceptionLog : public TObject {
 public:
  void Record(TObject*, Exception* E) { Note(E); }
  void Note(Exception* E) {
    if (!Expected(E)) Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
  }
  static bool Expected(Exception* E) {
    return dynamic_cast<EDBEditError*>(E) || dynamic_cast<EConvertError*>(E) || dynamic_cast<EDatabaseError*>(E) ||
           dynamic_cast<EInvalidOperation*>(E) || dynamic_cast<EOverflow*>(E) || dynamic_cast<ERangeError*>(E);
  }
  std::string Unexpected;
};

// Digits, separators and letters mostly, a CJK character now and then.
Char CharOf(std::uint8_t b) {
  static const char kCommon[] = "0123456789/:-.,+ eEaApPmM#";
  if (b < 0xC0) return Char(kCommon[b % (sizeof(kCommon) - 1)]);
  if (b < 0xF0) return Char(b - 0x80);
  return Char(0x4E00 + b);
}

String TextOf(TFuzzInput& in) {
  const std::size_t n = in.Byte() % 24;
  String s;
  for (std::size_t i = 0; i < n && !in.Empty(); ++i) s += CharOf(in.Byte());
  return s;
}

void Key(HWND h, Word vk, bool ctrl) {
  BYTE state[256] = {};
  if (ctrl) state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  SendMessageW(h, WM_KEYDOWN, vk, 0);
  SendMessageW(h, WM_KEYUP, vk, 0);
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

void Step(TqxDBEdit* e, TDataSet* ds, TExceptionLog& log, TFuzzInput& in) {
  const HWND h = e->Handle();
  static const Word keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_ESCAPE, VK_INSERT};
  switch (in.Byte() % 12) {
    case 0: case 1: case 2: case 3: SendMessageW(h, WM_CHAR, CharOf(in.Byte()), 0); break;
    case 4: SendMessageW(h, WM_CHAR, u' ', 0); break;  // the date and time auto-fill key
    case 5: {
      const std::uint8_t k = in.Byte();
      Key(h, keys[k % 8], (k & 0x80) != 0);
      break;
    }
    case 6: {
      const std::uint8_t from = in.Byte(), to = in.Byte();
      SendMessageW(h, EM_SETSEL, from % 30, to % 30);
      break;
    }
    case 7:
      Clipboard()->SetAsText(TextOf(in));
      SendMessageW(h, WM_PASTE, 0, 0);
      e->ApplyMask();
      break;
    case 8: {
      Char k = CharOf(in.Byte());
      (void)qxPictureKeyPress(e, e->Picture()->PictureMask(), e->Picture()->AutoFill(), k);
      break;
    }
    case 9:
      try {
        e->UpdateRecord();
        if (ds->State() == TDataSetState::dsEdit || ds->State() == TDataSetState::dsInsert) ds->Post();
      } catch (Exception& E) {
        log.Note(&E);
        if (ds->State() != TDataSetState::dsBrowse) ds->Cancel();
      }
      break;
    case 10: e->SetText(TextOf(in)); break;
    default: SendMessageW(h, WM_CHAR, 13, 0); break;
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    RegisterDBClasses();
    InitializeQxIntl();
    return true;
  }();
  (void)ready;
  TFuzzInput in(Data, Size);
  const std::uint8_t selector = in.Byte();
  const TTypedField& kind = kKinds[selector % kKindCount];
  const String picture = Utf8ToString(in.Part());
  const String mask = Utf8ToString(in.Part());

  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* ds = new TClientDataSet(form);
  ds->FieldDefs()->Add(kind.Name, kind.Type, kind.Size);
  ds->CreateDataSet();
  ds->Append();
  ds->Post();
  auto* source = new TDataSource(form);
  source->SetDataSet(ds);
  auto* edit = new TqxDBEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 21);
  edit->SetDataSource(source);
  edit->SetDataField(kind.Name);
  edit->SetEpochYear((selector & 0x10) ? 1950 : 0);
  if (selector & 0x20) edit->Picture()->SetPictureMask(picture);
  if (selector & 0x40) edit->SetEditMask(mask);
  if (selector & 0x80) edit->SetDisplayFormat(u"#,##0.00");
  auto* other = new TqxDBEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 40, 200, 21);
  form->Show();
  edit->SetFocus();
  while (!in.Empty() && log.Unexpected.empty()) {
    Step(edit, ds, log, in);
    (void)edit->Text();
    TField* f = ds->Fields()->Fields(0);
    if (kind.Size > 0 && (kind.Type == TFieldType::ftString || kind.Type == TFieldType::ftWideString) &&
        static_cast<Integer>(f->AsString().size()) > kind.Size)
      FuzzFail("a text field holds more characters than it declares");
  }
  other->SetFocus();  // leaving posts through the exit handling
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("an edit raised " + log.Unexpected);
}
