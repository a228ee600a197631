// The rich edit's streams (EM_STREAMIN, EM_STREAMOUT) and their code
// pages.
//
// Plain text (SF_TEXT) is read by the string lists' rule, decided over the
// whole stream: a byte-order mark, else UTF-8 when the bytes are valid
// UTF-8, else the ANSI code page; it is written in the ANSI code page when
// that holds every character, else as UTF-8 behind its mark, so no
// character is lost either way and ANSI text of other programs reads as
// before. SF_UNICODE is UTF-16 little-endian both ways. SF_RTF reads rich
// text when the bytes begin, after blanks, with "{\rtf", and plain text by
// the rule above otherwise.
#include <algorithm>

#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/ui/richedit/RichEditOps.h"

namespace ui {

using gdi::rich::TDocument;

namespace {

bool IsRtfFormat(WPARAM Format) { return (Format & SF_RTF) && !(Format & SF_TEXT); }

String DecodeText(std::string_view Bytes) {
  TEncoding* encoding = nullptr;
  const Integer mark = TEncoding::GetBufferEncoding(reinterpret_cast<const Byte*>(Bytes.data()), Bytes.size(), encoding);
  return encoding->Decode(Bytes.substr(static_cast<std::size_t>(mark)));
}

String DecodeUtf16(std::string_view Bytes) {
  String text(Bytes.size() / 2, Char(0));
  for (std::size_t i = 0; i < text.size(); ++i)
    text[i] = static_cast<Char>(static_cast<unsigned char>(Bytes[2 * i]) |
                                (static_cast<unsigned char>(Bytes[2 * i + 1]) << 8));
  return text;
}

}  // namespace

std::string RichEditStreamOut(const TRichEditState& State, WPARAM Format) {
  const bool selection = (Format & SFF_SELECTION) != 0;
  const Integer from = selection ? State.SelMin : 0;
  const Integer to = selection ? State.SelMax : State.Doc.Length();
  if (IsRtfFormat(Format)) return gdi::rich::WriteRtf(selection ? State.Doc.Copy(from, to) : State.Doc);
  const String text = RichEditRangeText(State.Doc, from, to);
  if (Format & SF_UNICODE) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
  }
  if (CanEncode(text, CP_ACP)) return EncodeCodePage(text, CP_ACP);
  return TEncoding::UTF8()->PreambleBytes() + TEncoding::UTF8()->Encode(text);
}

void RichEditStreamIn(TRichEditState& State, std::string_view Bytes, WPARAM Format) {
  TRichEditState& s = State;
  const bool selection = (Format & SFF_SELECTION) != 0;
  if (IsRtfFormat(Format) && gdi::rich::IsRtf(Bytes)) {
    if (!selection) {
      gdi::rich::ReadRtf(s.Doc, Bytes);
      s.History.Clear();
      RichEditTextChanged(s, true);
      s.Modified = false;
      return;
    }
    // What was read goes in at the selection with its formats, paragraphs
    // and objects, as one step of undo.
    TDocument part(s.Doc.DefaultFormat());
    gdi::rich::ReadRtf(part, Bytes);
    s.History.Begin(s.Doc, TUndoKind::Unknown, s.SelMin, s.SelMax, s.SelMin, s.SelMax);
    RichEditObjectsLeaving(s, s.SelMin, s.SelMax);
    s.Doc.Insert(s.SelMin, s.SelMax, part);
    s.SelMin = s.SelMax = s.SelMin + part.Length();
    s.CaretAtStart = false;
    s.HasInsertion = false;
    s.History.End(s.Doc, s.SelMin, s.SelMax);
    s.Modified = true;
    return;
  }
  const String text = (Format & SF_UNICODE) && (Format & SF_TEXT) ? DecodeUtf16(Bytes) : DecodeText(Bytes);
  if (selection) {
    RichEditReplaceSelection(s, text, TUndoKind::Unknown);
    return;
  }
  s.Doc.SetPlainText(text);
  s.History.Clear();
  RichEditTextChanged(s, true);
  s.Modified = false;
}

namespace richedit {

LRESULT EMStreamOut(TRichWindow& R, const TWindowMessage& M) {
  auto* es = reinterpret_cast<EDITSTREAM*>(M.LParam);
  if (!es || !es->pfnCallback) return 0;
  std::string bytes = RichEditStreamOut(*R.S, M.WParam);
  std::size_t at = 0;
  es->dwError = 0;
  while (at < bytes.size()) {
    const LONG chunk = static_cast<LONG>(std::min<std::size_t>(bytes.size() - at, 4096));
    LONG done = 0;
    es->dwError = es->pfnCallback(es->dwCookie, reinterpret_cast<BYTE*>(bytes.data() + at), chunk, &done);
    if (es->dwError || done <= 0) break;
    at += static_cast<std::size_t>(std::min(done, chunk));
  }
  return static_cast<LRESULT>(at);
}

// Reads the whole stream first, then asks (EN_PROTECTED) for the range it
// replaces: a refused stream changes nothing.
LRESULT EMStreamIn(TRichWindow& R, const TWindowMessage& M) {
  auto* es = reinterpret_cast<EDITSTREAM*>(M.LParam);
  if (!es || !es->pfnCallback) return 0;
  std::string bytes;
  BYTE buf[4096];
  es->dwError = 0;
  for (;;) {
    LONG got = 0;
    es->dwError = es->pfnCallback(es->dwCookie, buf, sizeof buf, &got);
    if (es->dwError || got <= 0) break;
    bytes.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(std::min<LONG>(got, sizeof buf)));
  }
  TRichEditState& s = *R.S;
  const bool selection = (M.WParam & SFF_SELECTION) != 0;
  if (!MayChange(R, selection ? s.SelMin : 0, selection ? s.SelMax : s.Doc.Length())) return 0;
  const Integer from = selection ? s.SelMin : 0, rest = s.Doc.Length() - (selection ? s.SelMax : s.Doc.Length());
  RichEditStreamIn(s, bytes, M.WParam);
  RichEditObjectsArrived(s, from, s.Doc.Length() - rest);
  if (R.Wnd) {
    InvalidateRect(R.Wnd, nullptr, TRUE);
    UpdateCaret(R);
  }
  return static_cast<LRESULT>(bytes.size());
}

}  // namespace richedit
}  // namespace ui
