// RTF, as rich-text cells, files and the clipboard hold it: read as bytes
// and as text, the document must be whole (runs covering each paragraph's
// text, formats and anchors where they point, no unpaired surrogate,
// paragraph formats within their bounds, pictures and objects sized within
// theirs and their data decoded or refused), the reader's plain-text mode
// must give the text the document holds, and laying it out and drawing it
// must cover every character once.
#include "../FuzzTarget.h"
#include "platform/core/Utf16.h"
#include "platform/graphics/RichText.h"

using namespace gdi::rich;

static void CheckDocument(const TDocument& D) {
  if (D.ParagraphCount() < 1) FuzzFail("a document without a paragraph");
  Integer length = 0;
  for (Integer p = 0; p < D.ParagraphCount(); ++p) {
    const TParagraph& para = D.Paragraph(p);
    Integer covered = 0;
    for (const TRun& r : para.Runs) {
      if (r.Length <= 0) FuzzFail("an empty run");
      if (r.Format < 0 || r.Format >= D.FormatCount()) FuzzFail("a run's format is not in the document");
      covered += r.Length;
    }
    if (covered != static_cast<Integer>(para.Text.size())) FuzzFail("the runs do not cover the text");
    if (para.EndFormat < 0 || para.EndFormat >= D.FormatCount()) FuzzFail("an end mark's format is missing");
    if (para.Para < 0 || para.Para >= D.ParaFormatCount()) FuzzFail("a paragraph's format is missing");
    else if (D.ParagraphFormat(p) != ClampedParaFormat(D.ParagraphFormat(p)))
      FuzzFail("a paragraph format outside its bounds");
    else if (D.ParagraphFormat(p).Numbering != TNumbering::None && D.Marker(p).size() > 64)
      FuzzFail("a marker beyond any number's length");
    for (const TAnchor& a : para.Anchors) {
      if (a.Pos < 0 || a.Pos >= static_cast<Integer>(para.Text.size()) ||
          para.Text[static_cast<std::size_t>(a.Pos)] != kAnchorChar)
        FuzzFail("an anchor points beside its character");
      const TSize e = a.Extent();
      if (e.cx < 1 || e.cy < 1 || e.cx > kMaxObjectTwips || e.cy > kMaxObjectTwips) FuzzFail("an object's size out of bounds");
      if (a.Info.IsObject && !a.Info.HasData) FuzzFail("an object without data was kept");
      a.ObjectData();
      a.Picture();
    }
    for (std::size_t i = 0; i < para.Text.size(); ++i) {
      if (IsSurrogatePairAt(para.Text, i)) ++i;
      else if (IsSurrogate(para.Text[i])) FuzzFail("an unpaired surrogate");
    }
    length += static_cast<Integer>(para.Text.size()) + (p > 0 ? 1 : 0);
  }
  if (length != D.Length()) FuzzFail("the length disagrees with the paragraphs");
  for (Integer i = 0; i < D.FormatCount(); ++i) {
    const TCharFormat& f = D.Format(i);
    if (f.Size < kMinFontTwips || f.Size > kMaxFontTwips || f.Offset < -kMaxOffset || f.Offset > kMaxOffset)
      FuzzFail("a format outside its bounds");
  }
}

static void CheckLayout(const TDocument& D, HDC Dc) {
  const TLayout l = TLayout::Make(D, 2000, 2000);
  Integer at = 0;
  for (const TLine& line : l.Lines) {
    if (line.Start < at) FuzzFail("lines overlap");
    at = line.End;
    if (line.Height < 0 || line.Width < 0) FuzzFail("a line of negative size");
  }
  FormatRange(Dc, D, l, TRect{0, 0, 2000, 2000}, true);
}

FERROWICK_FUZZ_TARGET() {
  const std::string_view bytes(reinterpret_cast<const char*>(Data), Size);
  TDocument d;
  ReadRtf(d, bytes);
  CheckDocument(d);
  // The same units as a text (as a cell holds it).
  String text(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) text[i] = static_cast<Char>(static_cast<unsigned char>(bytes[i]));
  TDocument t;
  ReadRtf(t, StringView(text));
  CheckDocument(t);
  if (RtfPlainText(text) != t.PlainText()) FuzzFail("the plain-text mode reads other text than the document holds");
  // Laying out and drawing measure fonts: kept to inputs a cell might hold.
  if (Size <= 4096) {
    static HDC dc = [] {
      HDC m = CreateCompatibleDC(nullptr);
      SelectObject(m, CreateBitmap(64, 64, 1, 32, nullptr));
      return m;
    }();
    CheckLayout(d, dc);
  }
}
