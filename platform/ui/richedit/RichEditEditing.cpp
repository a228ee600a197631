// Editing a rich edit's state: the selection and caret, replacing the
// selection with one step of undo, the text of a range and the streams in
// and out. No window is needed; the window's handlers call these.
#include <algorithm>

#include "platform/core/CodePages.h"
#include "platform/core/Encoding.h"
#include "platform/ui/richedit/RichEditWindow.h"

namespace ui {

using gdi::rich::kAnchorChar;
using gdi::rich::kLineBreakChar;
using gdi::rich::TDocument;

String RichEditRangeText(const TDocument& Doc, Integer From, Integer To) {
  const Integer n = Doc.Length();
  From = std::clamp(From, 0, n);
  To = std::clamp(To, From, n);
  String out;
  for (Integer p = Doc.ParagraphOf(From); p < Doc.ParagraphCount(); ++p) {
    const Integer start = Doc.ParagraphStart(p);
    if (start >= To && p > Doc.ParagraphOf(From)) break;
    const String& text = Doc.Paragraph(p).Text;
    const Integer a = std::max(From - start, 0), b = std::min<Integer>(To - start, static_cast<Integer>(text.size()));
    for (Integer i = a; i < b; ++i) {
      const Char c = text[static_cast<std::size_t>(i)];
      if (c == kAnchorChar) continue;
      if (c == kLineBreakChar) out += u"\r\n";
      else out += c;
    }
    // The break after it, when the range holds it.
    if (p + 1 < Doc.ParagraphCount() && start + static_cast<Integer>(text.size()) < To) out += u"\r\n";
  }
  return out;
}

void RichEditSelect(TRichEditState& State, Integer Anchor, Integer Caret) {
  const Integer n = State.Doc.Length();
  Anchor = std::clamp(Anchor, 0, n);
  Caret = std::clamp(Caret, 0, n);
  State.SelMin = std::min(Anchor, Caret);
  State.SelMax = std::max(Anchor, Caret);
  State.CaretAtStart = Caret < Anchor;
  State.HasInsertion = false;
}

Integer RichEditCaret(const TRichEditState& State) { return State.CaretAtStart ? State.SelMin : State.SelMax; }

void RichEditReplaceSelection(TRichEditState& State, StringView Text, bool Typing) {
  TRichEditState& s = State;
  auto& u = s.Undo;
  // A run of typing, each character where the last one ended, is one step.
  if (!(Typing && u.Doc && u.Typing && u.TypingAt == s.SelMin && s.SelMin == s.SelMax)) {
    u.Doc = std::make_shared<TDocument>(s.Doc);
    u.SelMin = s.SelMin;
    u.SelMax = s.SelMax;
  }
  const bool insertion = s.HasInsertion && s.InsertionVersion == s.Doc.Version();
  const gdi::rich::TCharFormat typing = s.Insertion;
  const Integer before = s.Doc.Length() - (s.SelMax - s.SelMin);
  s.Doc.Replace(s.SelMin, s.SelMax, Text);
  const Integer end = s.SelMin + (s.Doc.Length() - before);
  // A format chosen at the caret is what the typed text gets.
  if (insertion && end > s.SelMin) s.Doc.ApplyFormat(s.SelMin, end, typing, gdi::rich::kAllFormatFields);
  s.SelMin = s.SelMax = end;
  s.CaretAtStart = false;
  s.HasInsertion = false;
  if (insertion && Typing) {
    // Typing goes on in that format.
    s.HasInsertion = true;
    s.Insertion = typing;
    s.InsertionVersion = s.Doc.Version();
  }
  u.Typing = Typing;
  u.TypingAt = end;
  s.Modified = true;
}

bool RichEditUndo(TRichEditState& State) {
  auto& u = State.Undo;
  if (!u.Doc) return false;
  // Undoing again redoes: the state undone becomes the step.
  auto undone = std::make_shared<TDocument>(State.Doc);
  const Integer selMin = State.SelMin, selMax = State.SelMax;
  State.Doc = *u.Doc;
  State.SelMin = u.SelMin;
  State.SelMax = u.SelMax;
  State.CaretAtStart = false;
  State.HasInsertion = false;
  u.Doc = std::move(undone);
  u.SelMin = selMin;
  u.SelMax = selMax;
  u.Typing = false;
  State.Modified = true;
  return true;
}

std::string RichEditStreamOut(const TRichEditState& State, WPARAM Format) {
  const bool selection = (Format & SFF_SELECTION) != 0;
  const Integer from = selection ? State.SelMin : 0;
  const Integer to = selection ? State.SelMax : State.Doc.Length();
  if ((Format & SF_RTF) && !(Format & SF_TEXT)) {
    if (!selection) return gdi::rich::WriteRtf(State.Doc);
    TDocument part = State.Doc;
    part.Replace(to, part.Length(), StringView());
    part.Replace(0, from, StringView());
    return gdi::rich::WriteRtf(part);
  }
  const String text = RichEditRangeText(State.Doc, from, to);
  if (Format & SF_UNICODE) {
    std::string bytes(text.size() * 2, '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
      bytes[2 * i] = static_cast<char>(text[i] & 0xFF);
      bytes[2 * i + 1] = static_cast<char>(text[i] >> 8);
    }
    return bytes;
  }
  return EncodeCodePage(text, CP_ACP);
}

void RichEditStreamIn(TRichEditState& State, std::string_view Bytes, WPARAM Format) {
  const bool selection = (Format & SFF_SELECTION) != 0;
  String text;
  if ((Format & SF_RTF) && !(Format & SF_TEXT) && gdi::rich::IsRtf(Bytes)) {
    if (!selection) {
      gdi::rich::ReadRtf(State.Doc, Bytes);
      RichEditTextChanged(State, true);
      State.Modified = false;
      return;
    }
    TDocument read(State.Doc.DefaultFormat());
    gdi::rich::ReadRtf(read, Bytes);
    text = read.PlainText();
  } else if ((Format & SF_UNICODE) && (Format & SF_TEXT)) {
    text.resize(Bytes.size() / 2);
    for (std::size_t i = 0; i < text.size(); ++i)
      text[i] = static_cast<Char>(static_cast<unsigned char>(Bytes[2 * i]) |
                                  (static_cast<unsigned char>(Bytes[2 * i + 1]) << 8));
  } else if (!(Format & SF_TEXT) && TEncoding::IsValidUtf8(Bytes)) {
    text = Utf8ToString(Bytes);
  } else {
    text = DecodeCodePage(Bytes, CP_ACP);
  }
  if (selection) {
    RichEditReplaceSelection(State, text, false);
    return;
  }
  State.Doc.SetPlainText(text);
  RichEditTextChanged(State, true);
  State.Modified = false;
}

}  // namespace ui
