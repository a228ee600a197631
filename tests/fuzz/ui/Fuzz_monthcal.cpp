// The month calendar window driven by a program of messages: each byte an
// operation, its operands the bytes after it. Records reach the window in
// heap blocks of exactly their size (arbitrary bytes, hit-test records of
// any cbSize), styles, sizes and fonts change under it, the mouse and keys
// act on it, its owner answers day-state requests with masks, nil or an
// exception. Nothing may crash or read outside a record; no request asks
// for more than 14 months or names a month past 9999; no date the window
// reports (answers, notifications) lies outside years 1 to 9999, is an
// impossible day or carries a time.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "../FuzzTarget.h"
#include "UiFuzzForm.h"
#include "platform/core/DateUtils.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Forms.h"

namespace {

// A day the window reports must be a valid date with no time of day and the right weekday;
// DayOfWeek counts from 1 and wDayOfWeek from 0, hence the minus one.
void CheckDay(const SYSTEMTIME& St, const char* What) {
  if (!IsValidDate(St.wYear, St.wMonth, St.wDay)) FuzzFail(std::string(What) + ": not a day of the calendar");
  if (St.wHour || St.wMinute || St.wSecond || St.wMilliseconds) FuzzFail(std::string(What) + ": a time of day");
  if (St.wDayOfWeek != DayOfWeek(EncodeDate(St.wYear, St.wMonth, St.wDay)) - 1)
    FuzzFail(std::string(What) + ": a wrong weekday");
}

// An all-zero record counts as a slot the window left unwritten; CheckAnswered and HitTest skip
// such records.
bool Zero(const SYSTEMTIME& St) {
  static const SYSTEMTIME zero{};
  return std::memcmp(&St, &zero, sizeof St) == 0;
}

// The calendar's owner: it checks every notification and answers day-state
// requests as the program last said (masks, nil or an exception).
class TOwner : public TObject {
 public:
  TWndMethod Saved;
  // Answer modulo 3 picks the reply to a day-state request: 0 leaves the window's own array, 1
  // hands it Masks, 2 throws.
  int Answer = 0;
  // Fourteen masks, the most months a request may ask for, so Masks covers any request that passes
  // the count check.
  MONTHDAYSTATE Masks[14] = {};
  std::string Unexpected;

  void Proc(TMessage& M) {
    if (M.Msg == WM_NOTIFY) {
      const auto* hdr = reinterpret_cast<const NMHDR*>(M.LParam);
      if (hdr->code == MCN_GETDAYSTATE) {
        auto* nm = reinterpret_cast<NMDAYSTATE*>(M.LParam);
        if (nm->cDayState < 1 || nm->cDayState > 14)
          FuzzFail("a day-state request of " + std::to_string(nm->cDayState));
        CheckDay(nm->stStart, "a day-state request");
        if (nm->stStart.wDay != 1) FuzzFail("a day-state request not from a month's first day");
        // Months counted from year 0: the start month plus cDayState minus 1 must not pass
        // December 9999. E.g. November 9999 with 3 months gives 9999*12+10+2, one past the limit
        // 9999*12+11.
        if (nm->stStart.wYear * 12 + nm->stStart.wMonth - 1 + nm->cDayState - 1 > 9999 * 12 + 11)
          FuzzFail("a day-state request past 9999");
        if (Answer % 3 == 1) nm->prgDayState = Masks;
        // The exception carries the very message Failed ignores, so only other exceptions count as
        // failures.
        if (Answer % 3 == 2) throw Exception(u"the owner fails");
        return;
      }
      if (hdr->code == MCN_SELCHANGE || hdr->code == MCN_SELECT) {
        const auto* nm = reinterpret_cast<const NMSELCHANGE*>(M.LParam);
        CheckDay(nm->stSelStart, "a notified selection");
        CheckDay(nm->stSelEnd, "a notified selection");
        // Start and end are compared as encoded dates; an end before its start fails.
        if (EncodeDate(nm->stSelStart.wYear, nm->stSelStart.wMonth, nm->stSelStart.wDay) >
            EncodeDate(nm->stSelEnd.wYear, nm->stSelEnd.wMonth, nm->stSelEnd.wDay))
          FuzzFail("a notified selection in the wrong order");
        return;
      }
    }
    Saved(M);
  }
  void Failed(TObject*, Exception* E) {
    if (E->Message != u"the owner fails") Unexpected = StringToUtf8(E->ClassName() + u": " + E->Message);
  }
};

std::uint32_t Word32(TFuzzInput& in) {
  std::uint32_t v = 0;
  // Four bytes, the most significant first.
  for (int i = 0; i < 4; ++i) v = (v << 8) | in.Byte();
  return v;
}

// Count records of arbitrary bytes, in a block of exactly their size.
std::vector<SYSTEMTIME> Records(TFuzzInput& in, int Count) {
  std::vector<SYSTEMTIME> v(static_cast<std::size_t>(Count));
  for (SYSTEMTIME& st : v) {
    std::uint8_t raw[sizeof(SYSTEMTIME)];
    for (std::uint8_t& b : raw) b = in.Byte();
    // Mostly near days, now and then any bytes at all.
    if (raw[0] & 0x80) {
      std::memcpy(&st, raw, sizeof st);
    } else {
      // Fields not set here stay zero from the vector's value-initialization; years 2022 to 2026
      // or 0 to 10001, months 0 to 13, days 0 to 32 and hours 0 to 24 each reach one past a valid
      // end.
      st.wYear = static_cast<WORD>(raw[1] & 1 ? 2024 + (raw[2] % 5) - 2 : (raw[2] | (raw[3] << 8)) % 10002);
      st.wMonth = static_cast<WORD>(raw[4] % 14);
      st.wDay = static_cast<WORD>(raw[5] % 33);
      st.wHour = static_cast<WORD>(raw[6] % 25);
    }
  }
  return v;
}

void CheckAnswered(const SYSTEMTIME* St, int Count, const char* What) {
  for (int i = 0; i < Count; ++i)
    if (!Zero(St[i])) CheckDay(St[i], What);
}

void Query(HWND h, TFuzzInput& in) {
  // Two zeroed records for the answers; a record still all zero after the call is taken as
  // unwritten.
  std::vector<SYSTEMTIME> out(2);
  auto at = reinterpret_cast<LPARAM>(out.data());
  switch (in.Byte() % 8) {
    case 0:
      // Shrunk to one record, so a cursor answer written past one record would land outside the
      // block.
      out.resize(1);
      if (SendMessageW(h, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(out.data()))) CheckDay(out[0], "the cursor");
      break;
    case 1:
      if (SendMessageW(h, MCM_GETSELRANGE, 0, at)) {
        CheckDay(out[0], "the selection");
        CheckDay(out[1], "the selection");
      }
      break;
    case 2:
      SendMessageW(h, MCM_GETRANGE, 0, at);
      CheckAnswered(out.data(), 2, "a limit");
      break;
    case 3: {
      const WPARAM kind = in.Byte() % 3;
      // kind is 0 to 2; the count returned must be 0 to 14, and the records are checked only when
      // it is nonzero.
      const LRESULT n = SendMessageW(h, MCM_GETMONTHRANGE, kind, at);
      if (n < 0 || n > 14) FuzzFail("a month range of " + std::to_string(n));
      if (n) CheckAnswered(out.data(), 2, "a month range");
      break;
    }
    case 4: {
      RECT r{};
      SendMessageW(h, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&r));
      // r starts zeroed, so a window that writes nothing into it fails here.
      if (r.Right <= 0 || r.Bottom <= 0) FuzzFail("no minimum size");
      break;
    }
    // The colour index comes from a signed byte, so negative and out-of-range indexes are sent
    // too.
    case 5: SendMessageW(h, MCM_GETCOLOR, static_cast<WPARAM>(static_cast<std::int8_t>(in.Byte())), 0); break;
    case 6:
      SendMessageW(h, MCM_GETFIRSTDAYOFWEEK, 0, 0);
      SendMessageW(h, MCM_GETMAXSELCOUNT, 0, 0);
      break;
    default: SendMessageW(h, MCM_GETCURRENTVIEW, 0, 0); break;
  }
}

// A hit-test record of the size the program says, in a block of that size.
void HitTest(HWND h, TFuzzInput& in) {
  // Blocks of 4 to 36 bytes filled with 0xAB; the first four bytes hold cb, which is either the
  // block's own size or the full record's size.
  const std::size_t size = 4 + in.Byte() % 33;
  std::vector<std::uint8_t> block(size, 0xAB);
  const UINT cb = in.Byte() & 1 ? static_cast<UINT>(size) : sizeof(MCHITTESTINFO);
  std::memcpy(block.data(), &cb, sizeof cb);
  // The point goes in at offsets 4 and 8 only when the block has room for it; x is the top half of
  // one word modulo 2000 and y the low half of another modulo 1500, both of which may be negative.
  if (size >= 12) {
    const POINT pt{static_cast<std::int16_t>(Word32(in) >> 16) % 2000, static_cast<std::int16_t>(Word32(in)) % 1500};
    std::memcpy(block.data() + 4, &pt.X, 4);
    std::memcpy(block.data() + 8, &pt.Y, 4);
  }
  if (cb > size) return;  // a caller's record is as long as it says
  const std::vector<std::uint8_t> before = block;
  SendMessageW(h, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(block.data()));
  // With cb below the full record's size, the window must leave every byte of the block as it was.
  if (cb < sizeof(MCHITTESTINFO)) {
    if (block != before) FuzzFail("a short hit-test record was written");
    return;
  }
  MCHITTESTINFO info;
  std::memcpy(static_cast<void*>(&info), block.data(), sizeof info);
  if (!Zero(info.st)) CheckDay(info.st, "a hit");
}

void Mouse(HWND h, TFuzzInput& in) {
  static const UINT messages[] = {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN};
  const std::uint8_t kind = in.Byte();
  // x up to 1275 and y up to 1020, so points fall both inside and beyond the window; bit 0x10
  // reports the left button held and bit 0x20 Shift.
  const LPARAM at = MAKELPARAM(static_cast<Word>(in.Byte() * 5), static_cast<Word>(in.Byte() * 4));
  const WPARAM keys = (kind & 0x10 ? MK_LBUTTON : 0) | (kind & 0x20 ? MK_SHIFT : 0);
  SendMessageW(h, messages[kind % 5], keys, at);
}

void Key(HWND h, TFuzzInput& in) {
  static const Word keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END, VK_RETURN, 'A'};
  const std::uint8_t k = in.Byte();
  BYTE state[256] = {};
  // Bit 0x80 holds Ctrl in the keyboard state for the key; the state is cleared afterwards so that
  // no later key sees it.
  if (k & 0x80) state[VK_CONTROL] = 0x80;
  SetKeyboardState(state);
  SendMessageW(h, WM_KEYDOWN, keys[k % 10], 0);
  state[VK_CONTROL] = 0;
  SetKeyboardState(state);
}

// A paint of twelve months takes a tenth of a second under the sanitizers;
// a few paints an input find what painting can break, and an input of
// nothing but paints would otherwise outlast the per-input time limit.
int PaintsLeft = 0;

void Paint(HWND h) {
  if (PaintsLeft <= 0) return;
  --PaintsLeft;
  RECT r{};
  GetClientRect(h, &r);
  // At least 1 by 1, so a window sized to nothing still gets a device context.
  HDC dc = CreateRecordingDC(std::max<Integer>(r.Right, 1), std::max<Integer>(r.Bottom, 1), true);
  SendMessageW(h, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
  DeleteDC(dc);
}

void Step(HWND h, TOwner& owner, std::vector<HFONT>& fonts, TFuzzInput& in) {
  // Eighteen operations chosen by the byte modulo 18; the last one sets the owner's answer and
  // masks.
  switch (in.Byte() % 18) {
    case 0: {
      std::vector<SYSTEMTIME> st = Records(in, 1);
      // The record pointer is null when bit 0 of the byte is clear.
      SendMessageW(h, MCM_SETCURSEL, 0, in.Byte() & 1 ? reinterpret_cast<LPARAM>(st.data()) : 0);
      break;
    }
    case 1: {
      std::vector<SYSTEMTIME> st = Records(in, 2);
      SendMessageW(h, MCM_SETSELRANGE, 0, reinterpret_cast<LPARAM>(st.data()));
      break;
    }
    case 2: {
      const WPARAM flags = in.Byte() % 4;
      std::vector<SYSTEMTIME> st = Records(in, 2);
      // Range flags 0 to 3; the record pointer is null for one byte value in eight.
      SendMessageW(h, MCM_SETRANGE, flags, in.Byte() % 8 ? reinterpret_cast<LPARAM>(st.data()) : 0);
      break;
    }
    case 3:
      // A signed count modulo 400 lies in -399 to 399; a negative one reaches the window as a very
      // large WPARAM.
      SendMessageW(h, MCM_SETMAXSELCOUNT, static_cast<WPARAM>(static_cast<std::int32_t>(Word32(in)) % 400), 0);
      break;
    case 4:
      SendMessageW(h, MCM_SETCOLOR, static_cast<WPARAM>(static_cast<std::int8_t>(in.Byte())), Word32(in) & 0xFFFFFF);
      break;
    case 5: SendMessageW(h, MCM_SETFIRSTDAYOFWEEK, 0, static_cast<std::int8_t>(in.Byte())); break;
    case 6: HitTest(h, in); break;
    case 7: Query(h, in); break;
    case 8: {
      // The style is replaced outright: only child, visible and an optional border are kept, plus
      // bits from two bytes under the mask.
      const DWORD bits = (static_cast<DWORD>(in.Byte()) | (static_cast<DWORD>(in.Byte() & 1) << 8)) & 0x1DF;
      const bool border = in.Byte() & 1;
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(WS_CHILD | WS_VISIBLE | (border ? WS_BORDER : 0) | bits));
      break;
    }
    // Sizes up to 1530 by 1020, zero included; position and z-order stay as they are.
    case 9: SetWindowPos(h, 0, 0, 0, in.Byte() * 6, in.Byte() * 4, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); break;
    case 10: {
      const std::uint8_t f = in.Byte();
      HFONT font = nullptr;
      // One byte value in four sets a null font; otherwise a font of height 6 to 35 (negative: the
      // character height), bold by bit 0x40, its face chosen by bit 0x80.
      if (f % 4) {
        LOGFONTW lf{};
        lf.lfHeight = -static_cast<LONG>(6 + f % 30);
        lf.lfWeight = f & 0x40 ? FW_BOLD : 0;
        const String face = f & 0x80 ? u"新細明體" : u"Tahoma";
        std::copy(face.begin(), face.end(), lf.lfFaceName);
        font = CreateFontIndirectW(&lf);
        // Kept so it is deleted only after the window is destroyed, since the window may still
        // draw with it until then.
        fonts.push_back(font);
      }
      SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), in.Byte() & 1);
      break;
    }
    case 11:
    case 12: Mouse(h, in); break;
    case 13: Key(h, in); break;
    // Cancels any mouse capture or drag that the mouse steps may have begun.
    case 14: SendMessageW(h, in.Byte() & 1 ? WM_CANCELMODE : WM_CAPTURECHANGED, 0, 0); break;
    case 15: Paint(h); break;
    case 16: SendMessageW(h, in.Byte() & 1 ? WM_SETFOCUS : WM_KILLFOCUS, 0, 0); break;
    default:
      owner.Answer = in.Byte();
      // New masks for all fourteen months, four bytes each.
      for (MONTHDAYSTATE& m : owner.Masks) m = Word32(in);
      break;
  }
}

}  // namespace


extern "C" int LLVMFuzzerInitialize(int*, char***) {
  uifuzz::PrepareWindowLayer();
  return 0;
}

FERROWICK_FUZZ_TARGET() {
  TFuzzInput in(Data, Size);
  TOwner* ownerOf = nullptr;
  TForm* form = uifuzz::OwnerForm(ownerOf, 900, 700);
  TOwner& owner = *ownerOf;
  owner.Unexpected.clear();
  PaintsLeft = 4;
  Application->OnException = TExceptionEvent(&owner, &TOwner::Failed);
  // The first byte is the initial answer, the second the styles under the mask, and the next two
  // the size (up to 1020 by 765, zero included).
  owner.Answer = in.Byte();
  const DWORD styles = in.Byte() & 0xDF;
  HWND h = CreateWindowExW(0, MONTHCAL_CLASS, u"", WS_CHILD | WS_VISIBLE | styles, 5, 5, in.Byte() * 4, in.Byte() * 3,
                           form->Handle(), 0, 0, nullptr);
  if (!h) FuzzFail("the calendar was not made");
  std::vector<HFONT> fonts;
  while (!in.Empty() && owner.Unexpected.empty()) {
    Step(h, owner, fonts, in);
    if (!IsWindow(h)) FuzzFail("the calendar went away");
    SYSTEMTIME range[2];
    // After each step the day-state range must cover 1 to 14 months, and its first and last days
    // must be valid.
    const LRESULT months = SendMessageW(h, MCM_GETMONTHRANGE, GMR_DAYSTATE, reinterpret_cast<LPARAM>(range));
    if (months < 1 || months > 14) FuzzFail("a day-state range of " + std::to_string(months));
    CheckDay(range[0], "the day-state range");
    CheckDay(range[1], "the day-state range");
  }
  // Messages posted by the steps run before the window goes and while Failed still records
  // exceptions.
  Application->ProcessMessages();
  DestroyWindow(h);
  // Fonts are deleted only after the window that used them is gone.
  for (HFONT f : fonts) DeleteObject(f);
  Application->OnException = nullptr;
  if (!owner.Unexpected.empty()) FuzzFail("the calendar raised " + owner.Unexpected);
}
