// Text typed and pasted into a drop-down edit's typed values. The input is
// a header of settings (the edit type, precision, signed flag, locale,
// thousand separators, decimal key, null value, length limit), the prefix,
// the suffix and the valid characters as lines (less any NUL character,
// which an edit cannot hold), then a program of edits:
// each byte an operation (a character typed, an arrow, Home, End, Delete or
// Backspace key with or without Shift, a selection, a paste, a cut or copy,
// Escape, Enter, leaving and entering the edit), its operands the bytes
// after it.
//
// Nothing may raise, and after every edit the value of a numeric type reads
// as a number: what the filters let in is readable.
#include <cmath>
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "EditorUnits.h"
#include "ExceptionLog.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/GridEditorUnits.h"
#include "gridlib/editors/VynDropDown.h"
#include "gridlib/render/GridRenderUnits.h"
#include "platform/core/Locale.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace {

class TFuzzDropDown : public TVynCustomDropDown {
 public:
  explicit TFuzzDropDown(TComponent* AOwner) : TVynCustomDropDown(AOwner) {}
  using TVynCustomDropDown::GetFloatValue;
  using TVynCustomDropDown::SetAllowNumericNullValue;
  using TVynCustomDropDown::SetAutoThousandSeparator;
  using TVynCustomDropDown::SetEditType;
  using TVynCustomDropDown::SetExcelStyleDecimalSeparator;
  using TVynCustomDropDown::SetLengthLimit;
  using TVynCustomDropDown::SetPrecision;
  using TVynCustomDropDown::SetPrefix;
  using TVynCustomDropDown::SetSigned;
  using TVynCustomDropDown::SetSuffix;
  using TVynCustomDropDown::SetValidChars;
};

// Mostly the characters the filters look at, now and then any other.
Char CharOf(std::uint8_t b) {
  static const char16_t common[] = u"0123456789.,-+eE$ aZfF;x";
  constexpr std::size_t n = sizeof(common) / sizeof(common[0]) - 1;
  if (b < 0xC0) return common[b % n];
  return b < 0xE0 ? Char(b - 0xC0 + 0x20) : Char(0x4E00 + b);
}

String TextOf(TFuzzInput& in) {
  const std::size_t n = in.Byte() % 24;
  String s;
  for (std::size_t i = 0; i < n && !in.Empty(); ++i) s += CharOf(in.Byte());
  return s;
}

void Key(HWND h, Word vk, bool shift) {
  BYTE state[256] = {};
  if (shift) state[VK_SHIFT] = 0x80;
  SetKeyboardState(state);
  SendMessageW(h, WM_KEYDOWN, vk, 0);
  SendMessageW(h, WM_KEYUP, vk, 0);
  state[VK_SHIFT] = 0;
  SetKeyboardState(state);
}

void Edit(TFuzzDropDown* e, TEdit* other, TFuzzInput& in) {
  const HWND h = e->Handle();
  static const Word keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK, VK_UP, VK_DOWN};
  switch (in.Byte() % 12) {
    case 0:
    case 1:
    case 2:
    case 3: SendMessageW(h, WM_CHAR, CharOf(in.Byte()), 0); break;
    case 4: {
      const std::uint8_t k = in.Byte();
      Key(h, keys[k % 8], (k & 0x80) != 0);
      break;
    }
    case 5: {
      const std::uint8_t from = in.Byte(), to = in.Byte();
      SendMessageW(h, EM_SETSEL, from % 40, to % 40);
      break;
    }
    case 6:
    case 7:
      Clipboard()->SetAsText(TextOf(in));
      SendMessageW(h, WM_PASTE, 0, 0);
      break;
    case 8: SendMessageW(h, (in.Byte() & 1) ? WM_CUT : WM_COPY, 0, 0); break;
    case 9: SendMessageW(h, WM_CHAR, (in.Byte() & 1) ? 27 : 13, 0); break;
    case 10:
      other->SetFocus();
      e->SetFocus();
      break;
    default: (void)e->Text(); break;
  }
}

bool Numeric(TDropDownEditType T) {
  using E = TDropDownEditType;
  return T == E::etNumeric || T == E::etFloat || T == E::etMoney || T == E::etHex;
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  StartEditorUnits();
  TFuzzInput in(Data, Size);
  const auto type = static_cast<TDropDownEditType>(in.Byte() % 12);
  const auto precision = static_cast<SmallInt>(static_cast<int>(in.Byte() % 7) - 1);
  const std::uint8_t flags = in.Byte();
  const auto limit = static_cast<SmallInt>(in.Byte() % 24);
  // An edit holds no NUL character: the program's prefix and suffix have
  // none either.
  const auto line = [&in] {
    String s = Utf8ToString(in.Part());
    std::erase(s, u'\0');
    return s;
  };
  const String prefix = line();
  const String suffix = line();
  const String valid = line();

  TLocaleGuard locale;
  if (flags & 2) {
    FormatSettings().DecimalSeparator = u',';
    FormatSettings().ThousandSeparator = u'.';
  }
  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* edit = new TFuzzDropDown(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 21);
  auto* other = new TEdit(form);
  other->SetParent(form);
  other->SetBounds(10, 40, 200, 21);
  edit->SetEditType(type);
  edit->SetPrecision(precision);
  edit->SetSigned(flags & 1);
  edit->SetAutoThousandSeparator(flags & 4);
  edit->SetExcelStyleDecimalSeparator(flags & 8);
  edit->SetAllowNumericNullValue(flags & 16);
  edit->SetLengthLimit(limit);
  edit->SetPrefix(prefix);
  edit->SetSuffix(suffix);
  edit->SetValidChars(valid);
  form->Show();
  edit->SetFocus();
  std::string broke;
  while (!in.Empty() && log.Unexpected.empty() && broke.empty()) {
    Edit(edit, other, in);
    try {
      (void)edit->Text();
      if (Numeric(type)) (void)edit->GetFloatValue();
    } catch (const Exception& E) {
      broke = "the value " + StringToUtf8(edit->Text()) + " does not read: " + StringToUtf8(E.Message);
    }
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("an edit raised " + log.Unexpected);
  if (!broke.empty()) FuzzFail(broke);
}
