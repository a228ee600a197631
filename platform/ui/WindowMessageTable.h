// The message table of a window class the window layer provides itself
// (EDIT, LISTBOX, COMBOBOX, BUTTON, the tool tip, DefWindowProcW): the
// class's procedure finds the window's record and hands the message to the
// handler its table lists for it.
//
// A table is a constant array of {message, handler} rows made at compile
// time by WindowMessageTable<Record>({...}): a message listed twice does not
// compile. A handler is found by direct index for the messages below
// WM_USER + 0x100 (the WM_, EM_, LB_, CB_ and BM_ messages and the first
// private ones) and by binary search for the rest (CM_, CN_, registered).
// Several messages may share a handler (it reads M.Msg to tell them apart).
// Dispatch calls the handler listed for the message; a message the table
// does not list goes to the procedure given as Unlisted (DefWindowProcW
// unless said otherwise; nullptr answers 0).
//
// A handler gets the record by reference. When it calls out (sends a
// message, notifies the parent, moves the focus) the window may be
// destroyed meanwhile and its record with it: after such a call a handler
// looks the record up again before touching it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/ui/Windows.h"

namespace ui {

// A message as a class procedure received it: its window and the message
// record with the typed views of TMessage.
struct TWindowMessage : TMessage {
  HWND Wnd = 0;
  TWindowMessage(HWND Window, UINT Message, WPARAM W, LPARAM L) : TMessage(Message, W, L), Wnd(Window) {}
  // WParam and LParam as the signed 32-bit numbers (indexes, positions, -1)
  // the standard controls' messages carry in them.
  Integer WParamInt() const { return static_cast<Integer>(static_cast<std::int32_t>(WParam)); }
  Integer LParamInt() const { return static_cast<Integer>(static_cast<std::int32_t>(LParam)); }
  // The message handed on unchanged to another procedure.
  LRESULT PassTo(WNDPROC Proc) const { return Proc(Wnd, Msg, WParam, LParam); }
  // The message handed on to the default window procedure.
  LRESULT Default() const { return PassTo(DefWindowProcW); }
};

template <class Record>
using TWindowHandler = LRESULT (*)(Record& R, const TWindowMessage& M);

template <class Record>
struct TWindowMessageRow {
  UINT Msg;
  TWindowHandler<Record> Handler;
};

template <class Record, std::size_t N>
class TWindowMessageTable {
  static_assert(N > 0 && N < 256, "a message table has 1 to 255 rows");

 public:
  static constexpr UINT kDirect = WM_USER + 0x100;  // messages below it are found by index

  consteval explicit TWindowMessageTable(const TWindowMessageRow<Record> (&Rows)[N]) {
    std::copy(Rows, Rows + N, rows_.begin());
    std::sort(rows_.begin(), rows_.end(), [](const auto& a, const auto& b) { return a.Msg < b.Msg; });
    for (std::size_t i = 1; i < N; ++i)
      if (rows_[i].Msg == rows_[i - 1].Msg) throw "a message is listed twice in a message table";
    for (std::size_t i = 0; i < N; ++i)
      if (rows_[i].Msg < kDirect) index_[rows_[i].Msg] = static_cast<std::uint8_t>(i + 1);
  }

  // The handler listed for Msg, or nullptr.
  TWindowHandler<Record> Find(UINT Msg) const {
    if (Msg < kDirect) return index_[Msg] ? rows_[index_[Msg] - 1].Handler : nullptr;
    auto it = std::lower_bound(rows_.begin(), rows_.end(), Msg, [](const auto& r, UINT m) { return r.Msg < m; });
    return it != rows_.end() && it->Msg == Msg ? it->Handler : nullptr;
  }

  LRESULT Dispatch(Record& R, const TWindowMessage& M, WNDPROC Unlisted = DefWindowProcW) const {
    if (TWindowHandler<Record> h = Find(M.Msg)) return h(R, M);
    return Unlisted ? M.PassTo(Unlisted) : 0;
  }

 private:
  std::array<TWindowMessageRow<Record>, N> rows_{};
  std::array<std::uint8_t, kDirect> index_{};  // row + 1 of a message below kDirect, 0: none
};

// A handler that only answers Value: a message the class takes with nothing
// to do (WM_ERASEBKGND of a window that paints all of itself answers 1).
template <class Record, LRESULT Value>
LRESULT Answer(Record&, const TWindowMessage&) {
  return Value;
}

// The table of the rows, made at compile time:
//   constexpr auto kMessages = WindowMessageTable<TRecord>({{WM_PAINT, WMPaint}, ...});
template <class Record, std::size_t N>
consteval TWindowMessageTable<Record, N> WindowMessageTable(const TWindowMessageRow<Record> (&Rows)[N]) {
  return TWindowMessageTable<Record, N>(Rows);
}

}  // namespace ui
