// The message table of the built-in window classes: the listed handler gets
// the record and the message, rows may come in any order and share a
// handler, and a message the table does not list goes to the procedure
// given for it (nullptr: 0).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/WindowMessageTable.h"

namespace {

using ui::TWindowMessage;

struct TRecord {
  std::vector<std::string> Seen;
};

LRESULT Text(TRecord& r, const TWindowMessage& m) {
  r.Seen.push_back(m.Msg == WM_SETTEXT ? "set text" : "get text");
  return 10 + static_cast<LRESULT>(m.WParam);
}

LRESULT Paint(TRecord& r, const TWindowMessage& m) {
  r.Seen.push_back("paint " + std::to_string(m.Wnd));
  return 20;
}

LRESULT Scroll(TRecord& r, const TWindowMessage& m) {
  r.Seen.push_back("scroll " + std::to_string(m.WParamInt()) + " " + std::to_string(m.LParamInt()));
  return 30;
}

// Out of order on purpose: the table sorts its rows when it is made.
constexpr auto kTable = ui::WindowMessageTable<TRecord>({
    {WM_VSCROLL, Scroll},
    {WM_SETTEXT, Text},
    {WM_PAINT, Paint},
    {WM_GETTEXT, Text},
    {WM_USER + 7, Scroll},
    {CM_BASE + 5, Paint},
    {WM_USER + 0x300, Scroll},
});

std::vector<UINT>& UnlistedSeen() {
  static std::vector<UINT> v;
  return v;
}

LRESULT Unlisted(HWND, UINT msg, WPARAM, LPARAM) {
  UnlistedSeen().push_back(msg);
  return 99;
}

TEST(WindowMessageTable, EachListedMessageReachesItsHandlerWithTheRecord) {
  struct TCase {
    UINT Msg;
    WPARAM W;
    LPARAM L;
    LRESULT Result;
    const char* Seen;
  };
  const TCase cases[] = {
      {WM_SETTEXT, 1, 0, 11, "set text"},
      {WM_GETTEXT, 2, 0, 12, "get text"},
      {WM_PAINT, 0, 0, 20, "paint 77"},
      {WM_VSCROLL, static_cast<WPARAM>(-1), -2, 30, "scroll -1 -2"},
      {WM_USER + 7, 5, 6, 30, "scroll 5 6"},
      {CM_BASE + 5, 0, 0, 20, "paint 77"},
      {WM_USER + 0x300, 7, 8, 30, "scroll 7 8"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Seen);
    TRecord r;
    UnlistedSeen().clear();
    EXPECT_EQ(kTable.Dispatch(r, TWindowMessage(77, c.Msg, c.W, c.L), Unlisted), c.Result);
    EXPECT_EQ(r.Seen, std::vector<std::string>{c.Seen});
    EXPECT_TRUE(UnlistedSeen().empty());
  }
}

TEST(WindowMessageTable, AnUnlistedMessageGoesToTheGivenProcedureOrAnswersZero) {
  for (UINT msg : {UINT(WM_NULL), UINT(WM_SIZE), UINT(WM_USER + 6), UINT(WM_USER + 8), UINT(WM_USER + 0xFF),
                   UINT(WM_USER + 0x100), UINT(WM_USER + 0x2FF), UINT(WM_USER + 0x301), UINT(CM_BASE + 4),
                   UINT(CM_BASE + 6), UINT(0xFFFFFFFF)}) {
    SCOPED_TRACE(msg);
    TRecord r;
    UnlistedSeen().clear();
    EXPECT_EQ(kTable.Find(msg), nullptr);
    EXPECT_EQ(kTable.Dispatch(r, TWindowMessage(1, msg, 0, 0), Unlisted), 99);
    EXPECT_EQ(UnlistedSeen(), std::vector<UINT>{msg});
    EXPECT_EQ(kTable.Dispatch(r, TWindowMessage(1, msg, 0, 0), nullptr), 0);
    EXPECT_TRUE(r.Seen.empty());
  }
}

}  // namespace
