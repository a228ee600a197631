// The date-time picker window driven by a format and a program of keys:
// the first line is the format (any characters: layouts are files), the
// next byte the styles and the locale, then each byte an operation with
// its operands after it (keys, typed characters, records set, a new
// format, clicks, the window text read into buffers of any size, paints).
// Nothing may crash or read outside a buffer; the value stays a valid date
// and time in years 1 to 9999 after every step and in every notification;
// the window text fits the buffer it is read into.
#include <cstring>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

// A valid calendar date by IsValidDate and an hour, minute, second and millisecond each within its
// range; the day of the week is not checked here.
void CheckTime(const SYSTEMTIME& St, const char* What) {
  if (!IsValidDate(St.wYear, St.wMonth, St.wDay)) FuzzFail(std::string(What) + ": not a day of the calendar");
  if (St.wHour > 23 || St.wMinute > 59 || St.wSecond > 59 || St.wMilliseconds > 999)
    FuzzFail(std::string(What) + ": not a time of day");
}

// The picker's parent: every notification checked.
class TOwner : public TObject {
 public:
  // Saved is the form's own window procedure, stored by OwnerForm before Proc replaces it; each
  // message Proc does not swallow goes on to it.
  TWndMethod Saved;
  // Class name and message of an exception that reached the application's handler through Failed;
  // once it is non-empty the step loop stops.
  std::string Unexpected;
  void Proc(TMessage& M) {
    if (M.Msg == WM_NOTIFY) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(M.LParam);
      // A change notification is checked and not passed on: its flag must be GDT_VALID or GDT_NONE
      // and its record a valid date and time.
      if (hdr->code == DTN_DATETIMECHANGE) {
        const auto* nm = reinterpret_cast<const NMDATETIMECHANGE*>(M.LParam);
        if (nm->dwFlags != GDT_VALID && nm->dwFlags != GDT_NONE) FuzzFail("a change with a bad flag");
        CheckTime(nm->st, "a notified change");
        return;
      }
      // Drop-down and close-up notifications are swallowed as well, so the form's procedure never
      // sees them.
      if (hdr->code == DTN_DROPDOWN || hdr->code == DTN_CLOSEUP) return;
    }
    Saved(M);
  }
  void Failed(TObject*, Exception* E) { Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message); }
};

// Bytes as characters: mostly the byte itself (the format letters, quotes
// and separators), now and then a CJK character or half a surrogate pair.
String Chars(std::string_view Bytes) {
  String s;
  for (std::size_t i = 0; i < Bytes.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(Bytes[i]);
    // 0xFE takes the next byte as an offset from 0x5E00, e.g. FE 03 gives U+5E03; a 0xFE that is
    // the last byte falls through and stays U+00FE.
    if (b == 0xFE && i + 1 < Bytes.size()) s.push_back(static_cast<Char>(0x5E00 + static_cast<std::uint8_t>(Bytes[++i])));
    else if (b == 0xFF) s.push_back(static_cast<Char>(0xD800));
    else s.push_back(static_cast<Char>(b));
  }
  return s;
}

SYSTEMTIME Record(TFuzzInput& in) {
  SYSTEMTIME st;
  std::uint8_t raw[sizeof(SYSTEMTIME)];
  for (std::uint8_t& b : raw) b = in.Byte();
  // Top bit of the first byte: the raw bytes as they are. Otherwise each field reaches one past
  // each end of its range: months 0 to 13, days 0 to 32, hours 0 to 24, minutes 0 to 60, and years
  // 0 to 10001 (bytes 11 27 give 0x2711 = 10001), or 2024 when bit 0 of the second byte is set.
  if (raw[0] & 0x80) {
    std::memcpy(&st, raw, sizeof st);
  } else {
    st.wYear = static_cast<WORD>(raw[1] & 1 ? 2024 : (raw[2] | (raw[3] << 8)) % 10002);
    st.wMonth = static_cast<WORD>(raw[4] % 14);
    st.wDay = static_cast<WORD>(raw[5] % 33);
    st.wHour = static_cast<WORD>(raw[6] % 25);
    st.wMinute = static_cast<WORD>(raw[7] % 61);
  }
  return st;
}

void ReadText(HWND h, TFuzzInput& in) {
  // Buffer sizes of 0 to 39 characters, with four guard characters after them; size 0 passes no
  // buffer at all, and the window must then copy nothing and return 0.
  const std::size_t size = in.Byte() % 40;
  std::vector<Char> buf(size + 4, u'#');
  const LRESULT n = SendMessageW(h, WM_GETTEXT, size, size ? reinterpret_cast<LPARAM>(buf.data()) : 0);
  // The count returned leaves out the NUL, so it must stay below size; e.g. size 5 leaves room for
  // four characters and the NUL at index 4.
  if (n < 0 || (size && static_cast<std::size_t>(n) >= size) || (!size && n)) FuzzFail("a text longer than its buffer");
  for (std::size_t i = size; i < buf.size(); ++i)
    if (buf[i] != u'#') FuzzFail("the text written past its buffer");
  if (size && buf[static_cast<std::size_t>(n)] != 0) FuzzFail("the text without its NUL");
}

// Paints allowed in this input, reset to four at its start; operation 10 decrements it even when
// no paint is left.
int PaintsLeft = 0;

void Step(HWND h, TFuzzInput& in) {
  static const Word keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_F4, VK_ESCAPE, VK_RETURN, VK_NEXT};
  const std::uint8_t op = in.Byte();
  // Twelve operations chosen by op modulo 12; bit 0x80 of op picks between paired variants (system
  // key, null format, losing focus).
  switch (op % 12) {
    case 0:
    case 1:
    case 2: SendMessageW(h, (op & 0x80) ? WM_SYSKEYDOWN : WM_KEYDOWN, keys[in.Byte() % 10], 0); break;
    case 3:
    case 4: SendMessageW(h, WM_CHAR, static_cast<WPARAM>(in.Byte()), 0); break;
    case 5: {
      const Char c = static_cast<Char>(0x4E00 + in.Byte() * 37);  // an input-method commit
      SendMessageW(h, WM_CHAR, c, 0);
      break;
    }
    case 6: {
      const SYSTEMTIME st = Record(in);
      // The flag is 0 to 2, and the record pointer is null for one byte value in eight.
      SendMessageW(h, DTM_SETSYSTEMTIME, in.Byte() % 3, in.Byte() % 8 ? reinterpret_cast<LPARAM>(&st) : 0);
      break;
    }
    case 7: {
      const String f = Chars(in.Part('\n'));
      // An empty format with bit 0x80 of op set is sent as a null pointer rather than as an empty
      // string.
      SendMessageW(h, DTM_SETFORMAT, 0, f.empty() && (op & 0x80) ? 0 : reinterpret_cast<LPARAM>(f.c_str()));
      break;
    }
    case 8: {
      // A click at x 0 to 255 and y 0 to 29, which reaches a little below the picker's height of
      // 24.
      const LPARAM at = MAKELPARAM(static_cast<Word>(in.Byte()), static_cast<Word>(in.Byte() % 30));
      SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, at);
      SendMessageW(h, WM_LBUTTONUP, 0, at);
      break;
    }
    case 9: ReadText(h, in); break;
    case 10:
      if (PaintsLeft-- > 0) {
        HDC dc = CreateRecordingDC(220, 30, true);
        SendMessageW(h, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        DeleteDC(dc);
      }
      break;
    default: SendMessageW(h, (op & 0x80) ? WM_KILLFOCUS : WM_SETFOCUS, 0, 0); break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("FERROWICK_UI", "headless", 0);
  RegisterUiClasses();
  HDC dc = CreateCompatibleDC(nullptr);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  DeleteDC(dc);
  return 0;
}

TForm* OwnerForm(TOwner*& Owner) {
  // The owner and form are made once and kept across inputs; only that first call hooks the form's
  // window procedure, so Saved never holds the hook itself.
  static TOwner owner;
  static TForm* form = [] {
    TForm* f = TForm::CreateNew<TForm>(nullptr);
    f->SetBounds(10, 10, 500, 300);
    owner.Saved = f->WindowProc;
    f->WindowProc = TWndMethod(&owner, &TOwner::Proc);
    return f;
  }();
  // Shown again whenever it is not visible, so each input starts with a visible parent.
  if (!form->Visible() || !IsWindowVisible(form->Handle())) form->Show();
  Owner = &owner;
  return form;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  TOwner* ownerOf = nullptr;
  TForm* form = OwnerForm(ownerOf);
  TOwner& owner = *ownerOf;
  owner.Unexpected.clear();
  PaintsLeft = 4;
  TLocaleGuard locale;
  const String format = Chars(in.Part('\n'));
  const std::uint8_t setup = in.Byte();
  // Bit 0x80 of setup gives the format settings fixed date and time layouts and English month
  // names for this input.
  if (setup & 0x80) {
    TFormatSettings& s = FormatSettings();
    s.ShortDateFormat = u"d/MM/yy";
    s.LongDateFormat = u"dddd, d MMMM yyyy";
    s.LongTimeFormat = u"h:mm:ss am/pm";
    s.LongMonthNames = {u"January", u"February", u"March",     u"April",   u"May",      u"June",
                        u"July",    u"August",   u"September", u"October", u"November", u"December"};
  }
  static const DWORD styles[] = {DTS_SHORTDATEFORMAT, DTS_LONGDATEFORMAT, DTS_TIMEFORMAT, DTS_UPDOWN};
  // setup modulo 4 picks the base style; bit 0x10 adds DTS_SHOWNONE, under which the value may
  // read back as GDT_NONE.
  const DWORD style = styles[setup % 4] | ((setup & 0x10) ? DTS_SHOWNONE : 0);
  Application->OnException = TExceptionEvent(&owner, &TOwner::Failed);
  HWND h = CreateWindowExW(0, DATETIMEPICK_CLASS, u"", WS_CHILD | WS_VISIBLE | style, 5, 5, 220, 24, form->Handle(), 0,
                           0, nullptr);
  if (!h) FuzzFail("the picker was not made");
  SendMessageW(h, DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(format.c_str()));
  // Steps run until the input is used up or an exception has reached Failed; after each one the
  // window must still exist and its value must read back with a valid flag and time.
  while (!in.Empty() && owner.Unexpected.empty()) {
    Step(h, in);
    if (!IsWindow(h)) FuzzFail("the picker went away");
    SYSTEMTIME st;
    const LRESULT flag = SendMessageW(h, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    if (flag != static_cast<LRESULT>(GDT_VALID) && flag != static_cast<LRESULT>(GDT_NONE)) FuzzFail("a bad flag");
    CheckTime(st, "the value");
  }
  DestroyWindow(h);
  // Messages posted during the steps or by the destroy run here, while OnException still points at
  // Failed, so their exceptions are still recorded.
  Application->ProcessMessages();
  Application->OnException = nullptr;
  if (!owner.Unexpected.empty()) FuzzFail("the picker raised " + owner.Unexpected);
}
