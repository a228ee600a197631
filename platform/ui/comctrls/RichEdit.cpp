// TCustomRichEdit and its lines and selection attributes: the control owns
// the rich text state, lends it to each window it makes and answers the
// rich edit messages from it while it has none.
#include <algorithm>

#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/Printers.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/richedit/RichEditWindow.h"

namespace {

// Builds the document's default character format from a font. The size is the magnitude of Font's
// Size in twips, so 10 and -10 both give 200. The colour is marked automatic while it is
// clWindowText, and its RGB is kept as well.
gdi::rich::TCharFormat FormatOfFont(TFont* F) {
  gdi::rich::TCharFormat f;
  f.Face = ui::RichEditDefaultFace(F->Name());
  f.CharSet = F->Charset();
  f.Size = std::abs(F->Size()) * 20;
  f.Bold = F->Style().Contains(TFontStyle::fsBold);
  f.Italic = F->Style().Contains(TFontStyle::fsItalic);
  f.Underline = F->Style().Contains(TFontStyle::fsUnderline);
  f.StrikeOut = F->Style().Contains(TFontStyle::fsStrikeOut);
  f.AutoColor = F->Color() == clWindowText;
  f.Color = ColorToRGB(F->Color());
  return f;
}

}  // namespace

// ---- TRichEditStrings: the paragraphs ------------------------------------------------------

class TRichEditStrings : public TStrings {
 public:
  // The strings object does not own the edit. It reads and changes the document in the edit's
  // shared state, so it works whether or not a window exists.
  explicit TRichEditStrings(TCustomRichEdit* Edit) : edit_(Edit) {}

  void Clear() override { edit_->Clear(); }

  // An out-of-range index does nothing. A paragraph that is not the last one is removed from its
  // start to the next paragraph's start, which takes its break with it. The last paragraph instead
  // takes the break before it, and the max keeps paragraph 0 of a one-paragraph document at offset
  // 0.
  void Delete(Integer Index) override {
    if (Index < 0 || Index >= GetCount()) return;
    gdi::rich::TDocument& d = Doc();
    const Integer start = d.ParagraphStart(Index);
    if (Index + 1 < d.ParagraphCount()) d.Replace(start, d.ParagraphStart(Index + 1), StringView());
    else d.Replace(std::max(0, start - 1), d.Length(), StringView());  // the last one, with the break before it
    edit_->TextChanged();
  }

  // Index may equal ParagraphCount, which appends the text after a leading break. Any smaller
  // index puts the text and a break at that paragraph's start, pushing the paragraph down.
  void Insert(Integer Index, const String& S) override {
    gdi::rich::TDocument& d = Doc();
    if (Index < 0 || Index > d.ParagraphCount()) return;
    // Before an existing paragraph, or after a last one that has text.
    if (Index < d.ParagraphCount()) d.Replace(d.ParagraphStart(Index), d.ParagraphStart(Index), S + u"\r\n");
    else d.Replace(d.Length(), d.Length(), u"\r\n" + S);
    edit_->TextChanged();
  }

  // All the bytes are read through the converter first. They are parsed as RTF only when no
  // encoding is given, the control is not plain text, and the bytes look like RTF. After an RTF
  // parse the text counts as replaced, and the embedded objects over the whole document are
  // announced.
  void LoadFromStream(TStream* Stream, TEncoding* Encoding) override {
    const Int64 at = Stream->Position();
    const std::string bytes = edit_->ReadConverted(Stream);
    if (!Encoding && !edit_->PlainText() && gdi::rich::IsRtf(std::string_view(bytes))) {
      gdi::rich::ReadRtf(Doc(), std::string_view(bytes));
      edit_->TextChanged(true);
      ui::RichEditObjectsArrived(*edit_->state_, 0, Doc().Length());
      return;
    }
    // Plain text (or rich text in a stated or marked encoding), decoded as
    // every string list decodes it.
    TMemoryStream read;
    // The converted bytes are copied into a memory stream, so the base class decodes them rather
    // than the original stream. Position 0 is set so that reading starts at the first byte.
    if (!bytes.empty()) read.WriteBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
    read.SetPosition(0);
    (void)at;
    TStrings::LoadFromStream(&read, Encoding);
  }

  // Rich text as the writer's ASCII, which any encoding would hold as it
  // is; plain text in the encoding asked for.
  void SaveToStream(TStream* Stream, TEncoding* Encoding) override {
    // Plain text goes through the base class's encoding. Rich text is streamed out of the state as
    // RTF and written through the converter.
    if (edit_->PlainText()) {
      TStrings::SaveToStream(Stream, Encoding);
      return;
    }
    edit_->WriteConverted(Stream, ui::RichEditStreamOut(*edit_->state_, SF_RTF));
  }

 protected:
  String Get(Integer Index) const override {
    if (Index < 0 || Index >= GetCount()) return String();
    return Doc().ParagraphPlainText(Index);
  }

  // The code reads Paragraph(n - 1), so it needs at least one paragraph. A document whose only
  // paragraph is empty counts as 0 lines.
  Integer GetCount() const override {
    const gdi::rich::TDocument& d = Doc();
    Integer n = d.ParagraphCount();
    if (d.Paragraph(n - 1).Text.empty()) --n;  // an empty last paragraph is not a line
    return n;
  }

  // Only the paragraph's text is replaced, and its break stays. An out-of-range index is ignored.
  void Put(Integer Index, const String& S) override {
    if (Index < 0 || Index >= GetCount()) return;
    gdi::rich::TDocument& d = Doc();
    const Integer start = d.ParagraphStart(Index);
    d.Replace(start, start + static_cast<Integer>(d.Paragraph(Index).Text.size()), S);
    edit_->TextChanged();
  }

  String GetTextStr() const override { return Doc().PlainText(); }

  // This follows the same order as an RTF load: load the text, report a replacement, then announce
  // the objects over the new length.
  void SetTextStr(const String& Value) override {
    ui::RichEditLoadText(*edit_->state_, Value);
    edit_->TextChanged(true);
    ui::RichEditObjectsArrived(*edit_->state_, 0, Doc().Length());
  }

 private:
  gdi::rich::TDocument& Doc() const { return edit_->state_->Doc; }
  TCustomRichEdit* edit_;
};

// ---- TCustomRichEdit ---------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(TCustomRichEdit)
  MESSAGE_HANDLER(CN_NOTIFY, CNNotify)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_COLORCHANGED, CMColorChanged)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
END_MESSAGE_MAP

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner)
    : TCustomMemo(AOwner), state_(std::make_shared<ui::TRichEditState>()) {
  // The default format comes from the control's Font through FormatOfFont, not from a window font.
  state_->FollowsWindowFont = false;
  state_->EventMask = ENM_CHANGE | ENM_SELCHANGE;
  state_->Doc.SetDefaultFormat(FormatOfFont(Font()));
  // These four helpers are owned by the control and freed in the destructor, in reverse order.
  richLines_ = new TRichEditStrings(this);
  selAttributes_ = new TTextAttributes(this);
  defAttributes_ = new TTextAttributes(this, TAttributeType::atDefaultText);
  paragraph_ = new TParaAttributes(this);
  // No handle exists yet, so this message is answered from the state by DefaultHandler.
  SyncBackground();
}

TCustomRichEdit::~TCustomRichEdit() {
  // The window goes while this is still a rich edit, so its last
  // notifications (EN_SAVECLIPBOARD) reach the control's handlers.
  if (HandleAllocated()) DestroyHandle();
  paragraph_->Free();
  defAttributes_->Free();
  selAttributes_->Free();
  richLines_->Free();
}

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
  TCustomMemo::CreateParams(Params);
  // The class is registered before CreateSubClass looks up RICHEDIT_CLASSW.
  ui::RegisterRichEditClass();
  CreateSubClass(Params, RICHEDIT_CLASSW);
  Params.Caption.clear();  // the text is in the state the window gets
  // When scroll bars are not hidden, they are shown disabled rather than removed.
  if (!hideScrollBars_) Params.Style |= ES_DISABLENOSCROLL;
}

void TCustomRichEdit::CreateWnd() {
  TCustomMemo::CreateWnd();
  // A new window has not yet been told the background colour, so it is sent again here.
  SyncBackground();
}

// No limit unless one is set.
void TCustomRichEdit::DoSetMaxLength(Integer Value) {
  Perform(EM_EXLIMITTEXT, 0, Value > 0 ? Value : ui::kRichEditNoLimit);
}

// The style is only read in CreateParams, so a change needs a new window. Setting the same value
// again does nothing.
void TCustomRichEdit::SetHideScrollBars(bool V) {
  if (hideScrollBars_ == V) return;
  hideScrollBars_ = V;
  RecreateWnd();
}

void TCustomRichEdit::CreateWindowHandle(const TCreateParams& Params) {
  {
    // The creation object lends the state to the window being made, only within these braces.
    ui::TRichEditCreation lend(state_);
    TCustomMemo::CreateWindowHandle(Params);
  }
  // Change, selection, resize-request and protection notifications are always added to the state's
  // mask, so CNNotify receives them whatever EventMask holds.
  if (HandleAllocated())
    Perform(EM_SETEVENTMASK, 0,
            static_cast<LPARAM>(state_->EventMask | ENM_CHANGE | ENM_SELCHANGE | ENM_REQUESTRESIZE | ENM_PROTECTED));
}

// Without a handler, a change to protected text is refused; CNNotify turns false into a result of
// 1.
bool TCustomRichEdit::ProtectChange(Integer StartPos, Integer EndPos) {
  bool allow = false;
  if (OnProtectChange) OnProtectChange(this, StartPos, EndPos, allow);
  return allow;
}

bool TCustomRichEdit::SaveClipboard(Integer NumObjects, Integer NumChars) {
  bool save = true;
  if (OnSaveClipboard) OnSaveClipboard(this, NumObjects, NumChars, save);
  return save;
}

TConversionClass TCustomRichEdit::DefaultConverter = nullptr;

namespace {
// A converter of the control's class, freed after use.
TFreePtr<TConversion> MakeConverter() {
  // A DefaultConverter of nullptr, or one without a factory, gives the plain TConversion. An
  // object that is not a TConversion is freed and replaced by the plain one.
  TConversionClass c = TCustomRichEdit::DefaultConverter;
  TObject* o = c && c->Factory ? c->Factory(nullptr) : nullptr;
  auto* conv = dynamic_cast<TConversion*>(o);
  if (!conv) {
    if (o) o->Free();
    conv = new TConversion;
  }
  return TFreePtr<TConversion>(conv);
}
}  // namespace

std::string TCustomRichEdit::ReadConverted(TStream* Stream) {
  TFreePtr<TConversion> conv = MakeConverter();
  std::string bytes;
  // Reading uses 16 KiB pieces until the converter returns 0 or less. The min guards against a
  // converter that reports more than the buffer holds.
  Byte buf[16384];
  for (Integer got; (got = conv->ConvertReadStream(Stream, buf, sizeof buf)) > 0;)
    bytes.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(std::min<Integer>(got, sizeof buf)));
  return bytes;
}

void TCustomRichEdit::WriteConverted(TStream* Stream, std::string_view Bytes) {
  TFreePtr<TConversion> conv = MakeConverter();
  std::size_t at = 0;
  // Only the exact base class takes this path; a subclass always goes through ConvertWriteStream.
  if (conv->ClassType() == TConversion::StaticClass()) {
    // Nothing converts: the bytes go in one piece, so a memory stream is
    // sized once rather than grown and copied piece by piece.
    while (Stream && at < Bytes.size()) {
      // Pieces are capped at 0x40000000 bytes so the size fits an Integer. A short or failed write
      // of 0 or less stops the loop, and a null stream writes nothing.
      const Integer n =
          Stream->Write(Bytes.data() + at, static_cast<Integer>(std::min<std::size_t>(Bytes.size() - at, 0x40000000)));
      if (n <= 0) break;
      at += static_cast<std::size_t>(n);
    }
    return;
  }
  while (at < Bytes.size()) {
    // With a converter, 16 KiB pieces are written; a converter that takes nothing ends the loop.
    const Integer n = conv->ConvertWriteStream(Stream, reinterpret_cast<const Byte*>(Bytes.data() + at),
                                               static_cast<Integer>(std::min<std::size_t>(Bytes.size() - at, 16384)));
    if (n <= 0) break;
    at += static_cast<std::size_t>(n);
  }
}

Integer TConversion::ConvertReadStream(TStream* Stream, Byte* Buffer, Integer BufSize) {
  // A null stream, a null buffer or a size of 0 or less gives 0, which ends the read loop above.
  return Stream && Buffer && BufSize > 0 ? Stream->Read(Buffer, BufSize) : 0;
}

Integer TConversion::ConvertWriteStream(TStream* Stream, const Byte* Buffer, Integer BufSize) {
  return Stream && Buffer && BufSize > 0 ? Stream->Write(Buffer, BufSize) : 0;
}

void TCustomRichEdit::DefaultHandler(TMessage& Message) {
  if (!HandleAllocated()) {
    // The window's client area: the bounds inside the border.
    const Integer edge = borderStyle_ != TBorderStyle::bsSingle ? 0 : Ctl3D() ? 2 : 1;
    ui::TRichEditHost host;
    host.WordWrap = WordWrap();
    host.Client = TRect{0, 0, std::max(0, Width() - 2 * edge), std::max(0, Height() - 2 * edge)};
    // Notifications from the windowless engine go through CN_NOTIFY, so CNNotify handles them
    // exactly as it handles a window's.
    host.Notify = [this](NMHDR& h) { return Perform(CN_NOTIFY, 0, reinterpret_cast<LPARAM>(&h)); };
    if (ui::RichEditMessage(state_, host, Message)) {
      // As a control without a window tells of new text.
      if (Message.Msg == WM_SETTEXT || Message.Msg == EM_REPLACESEL || Message.Msg == EM_STREAMIN ||
          (Message.Msg == EM_UNDO && Message.Result))
        Perform(CM_TEXTCHANGED, 0, 0);
      return;
    }
  }
  // Messages the state does not answer, and every message once a window exists, go to the memo's
  // handler.
  TCustomMemo::DefaultHandler(Message);
}

Integer TCustomRichEdit::SelStart() {
  CHARRANGE cr;
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  return cr.cpMin;
}

void TCustomRichEdit::SetSelStart(Integer V) {
  CHARRANGE cr{V, V};
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

Integer TCustomRichEdit::SelLength() {
  CHARRANGE cr;
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  return cr.cpMax - cr.cpMin;
}

void TCustomRichEdit::SetSelLength(Integer V) {
  CHARRANGE cr;
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  // The start is kept and the end becomes start plus V, capped at INT32_MAX; for example, start 5
  // and V 3 give an end of 8. A negative V sends -1 as the end.
  cr.cpMax = V < 0 ? -1 : static_cast<LONG>(std::min<Int64>(static_cast<Int64>(cr.cpMin) + V, INT32_MAX));
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
}

// This reads straight from the shared state's document and selection, without sending a message.
String TCustomRichEdit::SelText() { return ui::RichEditRangeText(state_->Doc, state_->SelMin, state_->SelMax); }

void TCustomRichEdit::SetSelText(const String& V) { Perform(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(V.c_str())); }

void TCustomRichEdit::SelectAll() { Perform(EM_SETSEL, 0, -1); }

bool TCustomRichEdit::PlainText() const { return state_->PlainText; }

bool TCustomRichEdit::Modified() { return Perform(EM_GETMODIFY, 0, 0) != 0; }

void TCustomRichEdit::SetModified(bool V) { Perform(EM_SETMODIFY, V ? TRUE : FALSE, 0); }

// Only the flag changes. It takes effect at the next load or save through the lines.
void TCustomRichEdit::SetPlainText(bool V) { state_->PlainText = V; }

void TCustomRichEdit::SelectionChange() {
  if (OnSelectionChange) OnSelectionChange(this);
}

void TCustomRichEdit::RequestSize(const TRect& Rect) {
  if (OnResizeRequest) OnResizeRequest(this, Rect);
}

void TCustomRichEdit::CNNotify(TWMNotify& Message) {
  const auto* hdr = Message.LParamAs<NMHDR>();
  if (hdr && hdr->code == EN_REQUESTRESIZE) {
    // The control returns after each known code, so only unknown codes reach the inherited
    // handler.
    RequestSize(reinterpret_cast<const REQRESIZE*>(hdr)->rc);
    return;
  }
  if (hdr && hdr->code == EN_SELCHANGE) {
    SelectionChange();
    return;
  }
  if (hdr && hdr->code == EN_PROTECTED) {
    const CHARRANGE r = reinterpret_cast<const ENPROTECTED*>(hdr)->chrg;
    // A non-zero result stops the edit of protected text, so a refusal from ProtectChange gives 1.
    Message.Result = ProtectChange(r.cpMin, r.cpMax) ? 0 : 1;
    return;
  }
  if (hdr && hdr->code == EN_SAVECLIPBOARD) {
    const auto* save = reinterpret_cast<const ENSAVECLIPBOARD*>(hdr);
    // A result of 0 lets the clipboard be kept, and 1 stops it.
    Message.Result = SaveClipboard(save->cObjectCount, save->cch) ? 0 : 1;
    return;
  }
  InheritedMessage(Message);
}

void TCustomRichEdit::CMFontChanged(TMessage& Message) {
  // The default format is updated before the inherited handling and the repaint.
  state_->Doc.SetDefaultFormat(FormatOfFont(Font()));
  InheritedMessage(Message);
  Invalidate();
}

void TCustomRichEdit::CMColorChanged(TMessage& Message) {
  InheritedMessage(Message);
  SyncBackground();
}

// The window's colour as the system's while it is clWindow.
void TCustomRichEdit::SyncBackground() {
  // A wParam of 1 uses the system's window colour while Color is clWindow. Otherwise the RGB in
  // lParam is used.
  Perform(EM_SETBKGNDCOLOR, Color() == clWindow ? 1 : 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

void TCustomRichEdit::WMEraseBkgnd(TMessage& Message) {
  if (HandleAllocated()) DefaultHandler(Message);
  else Message.Result = 1;
}

// PageRect is in the printer's pixels; the engine wants twips of the page.
void TCustomRichEdit::Print(const String& Caption) {
  TPrinter& printer = *Printer();
  TRect page{};
  if (pageRect_.Width() > 0 && pageRect_.Height() > 0) {
    HDC dc = printer.Handle();
    // Each DPI is floored at 1 so MulDiv never divides by zero. At 600 DPI, a Left of 600 pixels
    // becomes one inch in twips.
    const Integer dpiX = std::max(1, GetDeviceCaps(dc, LOGPIXELSX)), dpiY = std::max(1, GetDeviceCaps(dc, LOGPIXELSY));
    const auto twips = [](Integer px, Integer dpi) { return MulDiv(px, gdi::rich::kTwipsPerInch, dpi); };
    page = TRect{twips(pageRect_.Left, dpiX), twips(pageRect_.Top, dpiY), twips(pageRect_.Right, dpiX),
                 twips(pageRect_.Bottom, dpiY)};
  }
  // An empty or inverted PageRect leaves page as an all-zero rectangle.
  gdi::rich::PrintDocument(printer, state_->Doc, Caption, page);
}

void TCustomRichEdit::TextChanged(bool Replaced) {
  // Replaced is true for whole-text loads. The control then repaints and sends CM_TEXTCHANGED, as
  // a windowless control would.
  ui::RichEditTextChanged(*state_, Replaced);
  Invalidate();
  Perform(CM_TEXTCHANGED, 0, 0);
}

// ---- Type information --------------------------------------------------------------------------

namespace {

// This registers the four events and the two properties for type information, with the defaults
// false for PlainText and true for HideScrollBars.
void PublishRichEdit(TClassInfo& ci) {
  TClassBuilder<TCustomRichEdit> b(ci);
  b.Event(u"OnResizeRequest", &TCustomRichEdit::OnResizeRequest);
  b.Event(u"OnSelectionChange", &TCustomRichEdit::OnSelectionChange);
  b.Event(u"OnProtectChange", &TCustomRichEdit::OnProtectChange);
  b.Event(u"OnSaveClipboard", &TCustomRichEdit::OnSaveClipboard);
  b.Property(u"PlainText", &TCustomRichEdit::PlainText, &TCustomRichEdit::SetPlainText).Default(false);
  b.Property(u"HideScrollBars", &TCustomRichEdit::HideScrollBars, &TCustomRichEdit::SetHideScrollBars).Default(true);
}

}  // namespace

IMPLEMENT_CLASS(TConversion, TObject)
IMPLEMENT_CLASS_WITH(TCustomRichEdit, TCustomMemo, PublishRichEdit)
IMPLEMENT_CLASS(TRichEdit, TCustomRichEdit)
