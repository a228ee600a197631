// TqxRichEditStrings: the control's lines through its messages.
#include <vector>

#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

namespace {

constexpr const Char* kLineBreak = u"\r\n";

// Every message goes through Perform, straight to the control's window procedure.
LRESULT Send(TqxCustomRichEdit* E, UINT Msg, WPARAM W = 0, LPARAM L = 0) { return E->Perform(Msg, W, L); }

// Selects Start..Start+Length and replaces it with Text; with Length 0 this inserts at Start. The
// caret ends after the new text.
void ReplaceAt(TqxCustomRichEdit* E, Integer Start, Integer Length, const String& Text) {
  CHARRANGE r{Start, Start + Length};
  Send(E, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&r));
  Send(E, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Text.c_str()));
}

}  // namespace

// The qualified call reaches the base rich edit's own Lines, bypassing this class. The methods
// below that delegate work on it.
TStrings* TqxRichEditStrings::PlatformLines() const { return RichEdit->TCustomRichEdit::Lines(); }

// The control counts an empty line after a final break; this count drops it. If the last line
// starts at its own index with length 0, n is one less. An empty control reports 1 line and gives
// 0.
Integer TqxRichEditStrings::GetCount() const {
  auto n = static_cast<Integer>(Send(RichEdit, EM_GETLINECOUNT));
  if (n > 0) {
    const auto last = static_cast<Integer>(Send(RichEdit, EM_LINEINDEX, static_cast<WPARAM>(n - 1)));
    if (last >= 0 && Send(RichEdit, EM_LINELENGTH, static_cast<WPARAM>(last)) == 0) --n;
  }
  return n;
}

// The whole line, however long: the buffer is sized by EM_LINELENGTH (plus
// the break), and a line too long for EM_GETLINE's 16-bit size word is read
// as a text range. A trailing CR LF or CR is dropped.
String TqxRichEditStrings::Get(Integer Index) const {
  if (Index < 0) return String();
  const auto start = static_cast<Integer>(Send(RichEdit, EM_LINEINDEX, static_cast<WPARAM>(Index)));
  if (start < 0) return String();
  const auto length = static_cast<Integer>(Send(RichEdit, EM_LINELENGTH, static_cast<WPARAM>(start)));
  String text;
  const Integer room = length + 2;
  // For example, a 70000-character line gives room 70002, above 0xFFFF, so it is read through
  // EM_GETTEXTRANGE, which needs no size word.
  if (room <= 0xFFFF) {
    std::vector<Char> buffer(static_cast<std::size_t>(room) + 1, 0);
    // EM_GETLINE reads the buffer's size from its first word, so room is written there; the extra
    // element stays zero after the text.
    buffer[0] = static_cast<Char>(room);
    const auto n = static_cast<Integer>(
        Send(RichEdit, EM_GETLINE, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(buffer.data())));
    // The returned count is clamped to 0..room before the text is taken.
    text.assign(buffer.data(), static_cast<std::size_t>(std::clamp(n, 0, room)));
  } else {
    std::vector<Char> buffer(static_cast<std::size_t>(length) + 1, 0);
    TEXTRANGEW range;
    range.chrg = {start, start + length};
    range.lpstrText = buffer.data();
    const auto n = static_cast<Integer>(Send(RichEdit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range)));
    text.assign(buffer.data(), static_cast<std::size_t>(std::clamp(n, 0, length)));
  }
  if (text.size() >= 2 && text.ends_with(kLineBreak))
    text.resize(text.size() - 2);
  else if (!text.empty() && text.back() == u'\r')
    text.pop_back();
  return text;
}

// EM_LINELENGTH leaves out the break, so only the line's text is replaced and its break stays. An
// index past the last line does nothing.
void TqxRichEditStrings::Put(Integer Index, const String& S) {
  if (Index < 0) return;
  const auto start = static_cast<Integer>(Send(RichEdit, EM_LINEINDEX, static_cast<WPARAM>(Index)));
  if (start < 0) return;
  const auto length = static_cast<Integer>(Send(RichEdit, EM_LINELENGTH, static_cast<WPARAM>(start)));
  ReplaceAt(RichEdit, start, length, S);
}

void TqxRichEditStrings::Insert(Integer Index, const String& S) {
  if (Index < 0) return;
  // Inside the text, S plus a break goes in before line Index. Past the last line, a break plus S
  // goes after the end of line Index-1; if that line is empty, nothing is inserted.
  const auto start = static_cast<Integer>(Send(RichEdit, EM_LINEINDEX, static_cast<WPARAM>(Index)));
  if (start >= 0) {
    ReplaceAt(RichEdit, start, 0, S + kLineBreak);
    return;
  }
  if (Index == 0) return;
  const auto before = static_cast<Integer>(Send(RichEdit, EM_LINEINDEX, static_cast<WPARAM>(Index - 1)));
  if (before < 0) return;
  const auto length = static_cast<Integer>(Send(RichEdit, EM_LINELENGTH, static_cast<WPARAM>(before)));
  if (length == 0) return;
  ReplaceAt(RichEdit, before + length, 0, kLineBreak + S);
}

void TqxRichEditStrings::Delete(Integer Index) { PlatformLines()->Delete(Index); }

void TqxRichEditStrings::Clear() { RichEdit->Clear(); }

void TqxRichEditStrings::AddStrings(TStrings* Strings) {
  // OnSelectionChange is detached for the whole AddStrings, because each added line moves the
  // selection. The scoped value restores it on return or throw.
  qxrichtext::TKeepValue<TNotifyEvent> detached(RichEdit->OnSelectionChange, TNotifyEvent());
  TStrings::AddStrings(Strings);
}

void TqxRichEditStrings::LoadFromFile(const String& FileName, TEncoding* Encoding) {
  PlatformLines()->LoadFromFile(FileName, Encoding);
}

void TqxRichEditStrings::LoadFromStream(TStream* Stream, TEncoding* Encoding) {
  PlatformLines()->LoadFromStream(Stream, Encoding);
}

void TqxRichEditStrings::SaveToFile(const String& FileName, TEncoding* Encoding) {
  PlatformLines()->SaveToFile(FileName, Encoding);
}

void TqxRichEditStrings::SaveToStream(TStream* Stream, TEncoding* Encoding) {
  PlatformLines()->SaveToStream(Stream, Encoding);
}

// Replacing the whole text fires no change: ENM_CHANGE is off meanwhile and
// comes back on every path.
void TqxRichEditStrings::SetTextStr(const String& Value) {
  const auto mask = static_cast<DWORD>(Send(RichEdit, EM_GETEVENTMASK));
  Send(RichEdit, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask & ~ENM_CHANGE));
  try {
    PlatformLines()->SetText(Value);
  } catch (...) {
    Send(RichEdit, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask));
    throw;
  }
  Send(RichEdit, EM_SETEVENTMASK, 0, static_cast<LPARAM>(mask));
}

void TqxRichEditStrings::SetUpdateState(bool Updating) {
  // Redraw is switched only while the control is showing. When the update ends, the control
  // repaints and sends CM_TEXTCHANGED once for the whole batch.
  if (RichEdit->Showing()) Send(RichEdit, WM_SETREDRAW, Updating ? 0 : 1);
  if (!Updating) {
    RichEdit->Refresh();
    Send(RichEdit, CM_TEXTCHANGED);
  }
}

// Copies Value's lines into the base Lines; Value itself is not kept.
void TqxCustomRichEdit::SetLines(TStrings* Value) { TCustomRichEdit::Lines()->Assign(Value); }
