// The rich edit's clipboard and drags: copy and cut put the selection's
// Unicode text and its RTF ("Rich Text Format") on the clipboard; paste,
// EM_PASTESPECIAL and drops take RTF (formats, paragraphs, objects) unless
// the control is plain text only or the OLE callback's QueryAcceptData
// refuses it, else the text; EM_CANPASTE tells whether a paste would
// insert anything; EN_SAVECLIPBOARD when the window that filled the
// clipboard goes. The selection drags as a move, or a copy with Ctrl,
// within the control and out to other targets; text and RTF drop onto
// the control from anywhere. Each paste, cut and drop is one step of undo.
#include <algorithm>
#include <cstring>

#include "platform/core/SysRoutines.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/clipboard/ClipboardText.h"
#include "platform/ui/richedit/RichEditOps.h"

namespace ui::richedit {
namespace {

using gdi::rich::TDocument;

// What a paste or a drop has to offer.
struct TOffer {
  bool HasRtf = false, HasText = false;
  std::string Rtf;
  String Text;
  bool Empty() const { return !HasRtf && !HasText; }
};

std::string BlockBytes(HGLOBAL Block) {
  if (!Block) return {};
  const std::size_t size = GlobalSize(Block);
  const auto* p = static_cast<const char*>(GlobalLock(Block));
  if (!p) return {};
  std::string bytes(p, size);
  GlobalUnlock(Block);
  // RTF blocks end at their NUL.
  if (const std::size_t nul = bytes.find('\0'); nul != std::string::npos) bytes.resize(nul);
  return bytes;
}

HGLOBAL BytesBlock(std::string_view Bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, Bytes.size() + 1);
  if (!block) return 0;
  auto* p = static_cast<char*>(GlobalLock(block));
  std::memcpy(p, Bytes.data(), Bytes.size());
  p[Bytes.size()] = 0;
  GlobalUnlock(block);
  return block;
}

// The data object of a copy or a drag: fixed formats, a fresh block for
// each GetData.
class TRichDataObject : public TInterfacedImpl<IDataObject, &IID_IDataObject> {
 public:
  TRichDataObject(const String& Text, std::string Rtf) : text_(Text), rtf_(std::move(Rtf)) {}
  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override {
    if (!Format || !Medium) return E_POINTER;
    if (QueryGetData(Format) != S_OK) return DV_E_FORMATETC;
    Medium->tymed = TYMED_HGLOBAL;
    Medium->pUnkForRelease = nullptr;
    Medium->hGlobal = Format->cfFormat == RtfClipboardFormat() ? BytesBlock(rtf_) : MakeTextBlock(text_, Format->cfFormat);
    return Medium->hGlobal ? S_OK : E_OUTOFMEMORY;
  }
  HRESULT GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT QueryGetData(FORMATETC* Format) override {
    if (!Format) return E_POINTER;
    if (!(Format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
    const UINT cf = Format->cfFormat;
    return cf == CF_UNICODETEXT || cf == CF_TEXT || cf == CF_OEMTEXT || cf == RtfClipboardFormat() ? S_OK
                                                                                                   : DV_E_FORMATETC;
  }
  HRESULT GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  String text_;
  std::string rtf_;
};

// A format of a data object as bytes (RTF) or text.
bool ReadFormat(IDataObject* Data, UINT Cf, std::string* Bytes, String* Text) {
  FORMATETC f{static_cast<CLIPFORMAT>(Cf), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM m;
  if (Data->GetData(&f, &m) != S_OK) return false;
  const bool ok = m.tymed == TYMED_HGLOBAL && m.hGlobal;
  if (ok && Bytes) *Bytes = BlockBytes(m.hGlobal);
  if (ok && Text) *Text = ReadTextBlock(m.hGlobal, Cf);
  ReleaseStgMedium(&m);
  return ok;
}

TOffer OfferOf(IDataObject* Data) {
  TOffer o;
  if (!Data) return o;
  o.HasRtf = ReadFormat(Data, RtfClipboardFormat(), &o.Rtf, nullptr);
  o.HasText = ReadFormat(Data, CF_UNICODETEXT, nullptr, &o.Text) || ReadFormat(Data, CF_TEXT, nullptr, &o.Text);
  return o;
}

TOffer OfferOfClipboard() {
  TOffer o;
  if (!OpenClipboard(0)) return o;
  if (HANDLE h = GetClipboardData(RtfClipboardFormat())) {
    o.HasRtf = true;
    o.Rtf = BlockBytes(static_cast<HGLOBAL>(h));
  }
  if (HANDLE h = GetClipboardData(CF_UNICODETEXT)) {
    o.HasText = true;
    o.Text = ReadTextBlock(static_cast<HGLOBAL>(h), CF_UNICODETEXT);
  }
  CloseClipboard();
  return o;
}

// Which of the offer goes in: RTF unless the control is plain text only,
// Wanted names the text, or the callback refuses it (asked with Really
// for a paste or drop, without for EM_CANPASTE); 0 for nothing.
UINT Choose(TRichWindow& R, const TOffer& O, UINT Wanted, DWORD Operation, bool Really) {
  UINT cf = 0;
  if (O.HasRtf && !R.S->PlainText && (Wanted == 0 || Wanted == RtfClipboardFormat())) cf = RtfClipboardFormat();
  else if (O.HasText) cf = CF_UNICODETEXT;
  if (!cf) return 0;
  if (R.S->Ops.Callback) {
    TComPtr<TRichDataObject> data(new TRichDataObject(O.Text, O.Rtf));
    CLIPFORMAT asked = static_cast<CLIPFORMAT>(cf);
    if (R.S->Ops.Callback->QueryAcceptData(data.get(), &asked, Operation, Really ? TRUE : FALSE, 0) != S_OK)
      return cf == RtfClipboardFormat() && O.HasText ? CF_UNICODETEXT : 0;
    if (asked == CF_UNICODETEXT || asked == CF_TEXT) cf = O.HasText ? CF_UNICODETEXT : 0;
  }
  return cf;
}

// The chosen part of an offer replaces [From, To) as one step of undo;
// the caret goes after it. False when nothing went in.
bool Insert(TRichWindow& R, const TOffer& O, UINT Format, Integer From, Integer To, TUndoKind Kind) {
  TRichEditState& s = *R.S;
  // What the text limit (EM_EXLIMITTEXT) leaves room for.
  const Integer room = std::max<Integer>(0, s.TextLimit - (s.Doc.Length() - (To - From)));
  if (!Format || (room == 0 && From == To) || !BeginChange(R, Kind, From, To)) return false;
  Integer end = From;
  RichEditObjectsLeaving(s, From, To);
  if (Format == RtfClipboardFormat()) {
    TDocument part(s.Doc.DefaultFormat());
    gdi::rich::ReadRtf(part, std::string_view(O.Rtf));
    if (part.Length() > room) part = part.Copy(0, room);
    s.Doc.Insert(From, To, part);
    end = From + part.Length();
  } else {
    const Integer before = s.Doc.Length() - (To - From);
    StringView text = O.Text;
    if (static_cast<Integer>(text.size()) > room) text = text.substr(0, static_cast<std::size_t>(room));
    s.Doc.Replace(From, To, text);
    end = From + (s.Doc.Length() - before);
  }
  s.SelMin = s.SelMax = end;
  s.CaretAtStart = false;
  s.HasInsertion = false;
  s.Modified = true;
  EndChange(R);
  RichEditObjectsArrived(s, From, end);
  Edited(R);
  return true;
}

LRESULT Paste(TRichWindow& R, UINT Wanted) {
  if (ReadOnly(R)) return 0;
  const TOffer offer = OfferOfClipboard();
  Insert(R, offer, Choose(R, offer, Wanted, RECO_PASTE, true), R.S->SelMin, R.S->SelMax, TUndoKind::Paste);
  return 0;
}

}  // namespace

UINT RtfClipboardFormat() {
  static const UINT cf = RegisterClipboardFormat(CF_RTF);
  return cf;
}

TComPtr<IDataObject> SelectionData(const TRichEditState& S) {
  if (S.SelMin == S.SelMax) return {};
  return TComPtr<IDataObject>(
      new TRichDataObject(RichEditRangeText(S.Doc, S.SelMin, S.SelMax), RichEditStreamOut(S, SF_RTF | SFF_SELECTION)));
}

bool DropData(TRichWindow& R, IDataObject* Data, Integer At, DWORD Effect) {
  const TOffer offer = OfferOf(Data);
  TRichEditState& s = *R.S;
  if (ReadOnly(R) || offer.Empty()) return false;
  const UINT cf = Choose(R, offer, 0, RECO_DROP, true);
  if (!cf) return false;
  TRichEditOps& ops = s.Ops;
  if (ops.Dragging && At > ops.DragMin && At < ops.DragMax) return false;  // onto itself
  if (ops.Dragging && (Effect & DROPEFFECT_MOVE)) {
    // A move within the control: the dragged text goes, then comes in at
    // the drop (one step each).
    const Integer length = ops.DragMax - ops.DragMin;
    if (!BeginChange(R, TUndoKind::DragDrop, ops.DragMin, ops.DragMax)) return false;
    RichEditObjectsLeaving(s, ops.DragMin, ops.DragMax);
    s.Doc.Replace(ops.DragMin, ops.DragMax, StringView());
    s.SelMin = s.SelMax = ops.DragMin;
    EndChange(R);
    if (At >= ops.DragMax) At -= length;
    ops.DroppedOnSelf = true;
  }
  return Insert(R, offer, cf, At, At, TUndoKind::DragDrop);
}

LRESULT WMCopy(TRichWindow& R, const TWindowMessage& M) {
  const TRichEditState& s = *R.S;
  if (s.SelMin == s.SelMax) return 0;
  const String text = RichEditRangeText(s.Doc, s.SelMin, s.SelMax);
  const std::string rtf = RichEditStreamOut(s, SF_RTF | SFF_SELECTION);
  if (!OpenClipboard(M.Wnd)) return 0;
  EmptyClipboard();
  if (HGLOBAL h = MakeTextBlock(text, CF_UNICODETEXT)) SetClipboardData(CF_UNICODETEXT, h);
  if (HGLOBAL h = BytesBlock(rtf)) SetClipboardData(RtfClipboardFormat(), h);
  CloseClipboard();
  return 0;
}

LRESULT WMCut(TRichWindow& R, const TWindowMessage& M) {
  TRichEditState& s = *R.S;
  if (ReadOnly(R) || s.SelMin == s.SelMax || !MayChange(R, s.SelMin, s.SelMax)) return 0;
  WMCopy(R, M);
  RichEditReplaceSelection(s, StringView(), TUndoKind::Cut);
  Edited(R);
  return 0;
}

LRESULT WMPaste(TRichWindow& R, const TWindowMessage&) { return Paste(R, 0); }

// wParam: the format wanted; one the clipboard lacks pastes as WM_PASTE.
LRESULT EMPasteSpecial(TRichWindow& R, const TWindowMessage& M) {
  const auto wanted = static_cast<UINT>(M.WParam);
  return Paste(R, IsClipboardFormatAvailable(wanted) ? wanted : 0);
}

// wParam: 0 for any format, else that one.
LRESULT EMCanPaste(TRichWindow& R, const TWindowMessage& M) {
  if (ReadOnly(R)) return FALSE;
  const auto wanted = static_cast<UINT>(M.WParam);
  if (wanted && wanted != RtfClipboardFormat() && wanted != CF_UNICODETEXT && wanted != CF_TEXT &&
      wanted != CF_OEMTEXT)
    return FALSE;
  if (wanted && !IsClipboardFormatAvailable(wanted)) return FALSE;
  TOffer offer = OfferOfClipboard();
  if (wanted == RtfClipboardFormat()) offer.HasText = false;
  return Choose(R, offer, wanted == RtfClipboardFormat() ? wanted : 0, RECO_PASTE, false) ? TRUE : FALSE;
}

// The window goes: when it filled the clipboard, its parent is asked
// (EN_SAVECLIPBOARD) and a non-zero answer takes the data away with it.
LRESULT WMDestroy(TRichWindow& R, const TWindowMessage& M) {
  if (M.Wnd && GetClipboardOwner() == M.Wnd) {
    ENSAVECLIPBOARD save;
    save.nmhdr.code = EN_SAVECLIPBOARD;
    if (OpenClipboard(M.Wnd)) {
      if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        save.cch = static_cast<LONG>(ReadTextBlock(static_cast<HGLOBAL>(h), CF_UNICODETEXT).size());
      if (HANDLE h = GetClipboardData(RtfClipboardFormat())) {
        TDocument part;
        gdi::rich::ReadRtf(part, std::string_view(BlockBytes(static_cast<HGLOBAL>(h))));
        save.cObjectCount = static_cast<LONG>(ObjectPositions(part, 0, part.Length()).size());
      }
      CloseClipboard();
    }
    if (Notify(R, save.nmhdr) != 0 && OpenClipboard(M.Wnd)) {
      EmptyClipboard();
      CloseClipboard();
    }
  }
  DropTargetGone(R);
  return M.Default();
}

}  // namespace ui::richedit
