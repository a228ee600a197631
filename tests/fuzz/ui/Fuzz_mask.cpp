// Edit masks (TMaskEdit's mask language) and a masked edit typed into.
// The input is the mask, a line of text, then a program of edits: each byte
// an operation (a character typed, an arrow, Home, End, Delete or Backspace
// key with or without Shift, a selection, a paste, a cut, Escape, Enter, a
// text or edit text set, another mask), its operands the bytes after it.
// Nothing may fail but the validation the edit documents (EDBEditError on
// Enter or on leaving with an incomplete text); typing keeps the edit text
// as long as the mask.
#include <cstdlib>
#include <string>

#include "../FuzzTarget.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Mask.h"

namespace {

// Whatever reaches the application's exception handler besides the
// validation error.
class TExceptionLog : public TObject {
 public:
  void Record(TObject*, Exception* E) {
    if (!dynamic_cast<EDBEditError*>(E)) Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
  }
  std::string Unexpected;
};

Char CharOf(std::uint8_t b) { return b < 0x80 ? Char(b) : Char(0x4E00 + b); }

String TextOf(TFuzzInput& in) {
  const std::size_t n = in.Byte() % 16;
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

void Edit(TMaskEdit* e, TFuzzInput& in) {
  const HWND h = e->Handle();
  const std::uint8_t op = in.Byte();
  static const Word keys[] = {VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_DELETE, VK_BACK};
  switch (op % 12) {
    case 0: case 1: case 2: SendMessageW(h, WM_CHAR, CharOf(in.Byte()), 0); break;
    case 3: {
      const std::uint8_t k = in.Byte();
      Key(h, keys[k % 6], (k & 0x80) != 0);
      break;
    }
    case 4: {
      const std::uint8_t from = in.Byte(), to = in.Byte();
      SendMessageW(h, EM_SETSEL, from % 40, to % 40);
      break;
    }
    case 5:
      Clipboard()->SetAsText(TextOf(in));
      SendMessageW(h, WM_PASTE, 0, 0);
      break;
    case 6: SendMessageW(h, (in.Byte() & 1) ? WM_CUT : WM_CLEAR, 0, 0); break;
    case 7: SendMessageW(h, WM_CHAR, (in.Byte() & 1) ? 27 : 13, 0); break;
    case 8: e->SetText(TextOf(in)); break;
    case 9: e->SetEditText(TextOf(in)); break;
    case 10: e->SetEditMask(Utf8ToString(in.Part(';')) + u";" + CharOf(in.Byte()) + u";" + CharOf(in.Byte())); break;
    default: (void)e->Text(); break;
  }
}

}  // namespace

FERROWICK_FUZZ_TARGET() {
  static const bool ready = [] {
    setenv("FERROWICK_UI", "headless", 0);
    RegisterUiClasses();
    return true;
  }();
  (void)ready;
  TFuzzInput in(Data, Size);
  const String mask = Utf8ToString(in.Part());
  const String text = Utf8ToString(in.Part());

  (void)MaskGetMaskSave(mask);
  (void)MaskGetMaskBlank(mask);
  const Integer positions = MaskGetMaxChars(mask);
  if (positions < 0 || positions > static_cast<Integer>(mask.size())) FuzzFail("a mask has more positions than characters");
  const String formatted = FormatMaskText(mask, text);
  if (positions > 0 && static_cast<Integer>(formatted.size()) != positions)
    FuzzFail("FormatMaskText does not give one character per position");

  TExceptionLog log;
  Application->OnException = TExceptionEvent(&log, &TExceptionLog::Record);
  TForm* form = TForm::CreateNew<TForm>(Application);
  form->SetBounds(10, 10, 300, 100);
  auto* edit = new TMaskEdit(form);
  edit->SetParent(form);
  edit->SetBounds(10, 10, 200, 21);
  edit->SetEditMask(mask);
  form->Show();
  edit->SetFocus();
  edit->SetText(text);
  while (!in.Empty() && log.Unexpected.empty()) {
    Edit(edit, in);
    (void)edit->Text();
  }
  form->Free();
  Application->OnException = nullptr;
  if (!log.Unexpected.empty()) FuzzFail("an edit raised " + log.Unexpected);
}
