/*
 * Implements both sides of the grid's OLE drag and drop. An incoming drag reaches TQYRDropTarget:
 * DragEnter inspects the data object through a TEnumFormats, records which formats it offers and
 * whether any is accepted, DragOver reuses that verdict, and Drop reads each accepted format and
 * hands it to a virtual hook. An outgoing drag builds a TSourceDataObject, whose
 * TSourceEnumFormatEtc lists its formats, and runs DoDragDrop with a TQYRDropSource. Both sides
 * share the lazily registered format identifiers and the rich-text switch kept in the module state
 * below.
 */
#include "gridlib/render/qyrdd.h"

#include <cstring>

#include "platform/core/CodePages.h"
#include "platform/ui/Clipbrd.h"

// ---- Module state ----

namespace {

// Zero means not yet registered; Registered fills each identifier on first request.
UINT rtfFormat = 0, colFormat = 0, urlFormat = 0;
bool acceptRTF = false;

// Registers Name once and caches the number in Id, so repeated calls cost nothing after the first.
UINT Registered(UINT& Id, const char16_t* Name) {
  if (!Id) Id = RegisterClipboardFormat(String(Name));
  return Id;
}

// The effect of the rule: copy with Ctrl, else move when allowed, else copy.
DWORD EffectRule(DWORD KeyState, DWORD Allowed) {
  // Example: Ctrl held with Allowed = COPY|MOVE gives COPY; without Ctrl the same Allowed gives
  // MOVE, and Allowed = COPY alone gives COPY.
  if (KeyState & MK_CONTROL) return DROPEFFECT_COPY;
  return (Allowed & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

TPoint ToPoint(POINTL p) { return TPoint{p.x, p.y}; }

}  // namespace

UINT RTFDropFormat() { return Registered(rtfFormat, u"Rich Text Format"); }
UINT ColumnDropFormat() { return Registered(colFormat, u"Grid Column"); }
UINT URLDropFormat() { return Registered(urlFormat, u"UniformResourceLocator"); }
void SetAcceptRTFDrop(bool Value) { acceptRTF = Value; }
bool AcceptRTFDrop() { return acceptRTF; }

// Zeroing the identifiers makes the next request register them again.
void ResetDragDropUnit() {
  acceptRTF = false;
  rtfFormat = colFormat = urlFormat = 0;
}

// ---- TEnumFormats ----

IMPLEMENT_CLASS(TEnumFormats, TObject)

TEnumFormats::TEnumFormats(IDataObject* DataObject) : FDataObject(DataObject), FFiles(Create<TStringList>()) {
  if (FDataObject) {
    // The reference taken here is the one the destructor releases.
    FDataObject->AddRef();
    // No enumerator: nothing is offered.
    if (FAILED(FDataObject->EnumFormatEtc(DATADIR_GET, &FEnumerator))) FEnumerator = nullptr;
  }
  // Starts with no current entry and the enumerator rewound.
  Reset();
  // Registers the three named formats up front, so comparisons with them never meet 0.
  RTFDropFormat();
  ColumnDropFormat();
  URLDropFormat();
}

TEnumFormats::~TEnumFormats() {
  ReleaseMedium();
  if (FEnumerator) FEnumerator->Release();
  if (FDataObject) FDataObject->Release();
  FFiles->Free();
}

void TEnumFormats::ReleaseMedium() {
  // Releases only a medium that holds something; afterwards it is zeroed so a second call does
  // nothing.
  if (medium_.tymed != TYMED_NULL || medium_.pUnkForRelease) ReleaseStgMedium(&medium_);
  medium_ = STGMEDIUM{};
}

void TEnumFormats::Reset() {
  FValid = false;
  FCount = 0;
  if (FEnumerator) FEnumerator->Reset();
}

bool TEnumFormats::Next() {
  // Counts calls since Reset, including the final call that fetches nothing.
  ++FCount;
  ULONG fetched = 0;
  FValid = FEnumerator && FEnumerator->Next(1, &FFormatEtc, &fetched) == S_OK && fetched == 1;
  return FValid;
}

bool TEnumFormats::HasFormat(UINT ClipFormat) {
  if (ClipFormat == 0) return false;
  // On a match the enumerator stays on that entry, with FValid true and FFormatEtc holding it,
  // which is what Handle reads next; without a match FValid ends false.
  Reset();
  while (Next())
    if (FFormatEtc.cfFormat == ClipFormat) return true;
  return false;
}

// Needs a preceding HasFormat or Next that left a valid entry.
HGLOBAL TEnumFormats::Handle(DWORD Tymed) {
  // Frees the block of the previous read first, so at most one medium is held at a time.
  ReleaseMedium();
  if (!FValid || !FDataObject || !(FFormatEtc.tymed & Tymed)) return 0;
  FORMATETC f = FFormatEtc;
  // Asks only for the requested medium, even when the entry advertises several.
  f.tymed = Tymed;
  STGMEDIUM m;
  if (FAILED(FDataObject->GetData(&f, &m))) return 0;
  // Kept in medium_ so the returned handle stays usable until the next read or the destructor.
  medium_ = m;
  if (m.tymed != TYMED_HGLOBAL) {
    ReleaseMedium();
    return 0;
  }
  return m.hGlobal;
}

std::string TEnumFormats::Read(UINT ClipFormat) {
  if (!HasFormat(ClipFormat)) return {};
  // HasFormat has just positioned the enumerator on the matching entry, so this fetches that
  // format's data.
  HGLOBAL g = GlobalHandle();
  std::string bytes;
  if (g) {
    // GlobalSize gives the block's size, which can exceed the data, so Text and RTF cut the result
    // at the first NUL.
    const std::size_t size = GlobalSize(g);
    if (const void* p = GlobalLock(g)) {
      bytes.assign(static_cast<const char*>(p), size);
      GlobalUnlock(g);
    }
  }
  // The bytes are copied into the string, so the medium can go at once.
  ReleaseMedium();
  return bytes;
}

String TEnumFormats::Text() {
  const std::string b = Read(CF_UNICODETEXT);
  // An odd trailing byte is dropped: 7 bytes give 3 characters.
  String s(b.size() / 2, u'\0');
  if (!s.empty()) std::memcpy(s.data(), b.data(), s.size() * 2);
  const std::size_t nul = s.find(u'\0');
  return nul == String::npos ? s : s.substr(0, nul);
}

String TEnumFormats::RTF() {
  std::string b = Read(RTFDropFormat());
  const std::size_t nul = b.find('\0');
  if (nul != std::string::npos) b.resize(nul);
  return DecodeCodePage(b, CP_ACP);
}

Integer TEnumFormats::Col() {
  const std::string b = Read(ColumnDropFormat());
  // Fewer than 4 bytes, including an unavailable format, read as no column.
  if (b.size() < 4) return -1;
  std::int32_t v;
  // The first 4 bytes in machine order, matching how GetData writes the index.
  std::memcpy(&v, b.data(), 4);
  return v;
}

bool TEnumFormats::ReadFiles() {
  // Cleared first so Files holds only this drop's names, even when reading fails.
  FFiles->Clear();
  const std::string b = Read(CF_HDROP);
  return ReadDropFiles(reinterpret_cast<const Byte*>(b.data()), b.size(), FFiles);
}

bool ReadDropFiles(const Byte* Block, std::size_t Size, TStrings* Files) {
  if (!Block || Size < sizeof(DROPFILES)) return false;
  DROPFILES h;
  std::memcpy(&h, Block, sizeof h);
  // The offset's low bit is cleared: 21 becomes 20.
  std::size_t at = h.pFiles & ~1u;
  bool any = false;
  if (h.fWide) {
    // Each wide name runs to a two-byte zero pair; the list ends at an empty name.
    while (at + 2 <= Size) {
      std::size_t end = at;
      while (end + 2 <= Size && (Block[end] | Block[end + 1]) != 0) end += 2;
      // Also stops when the scan runs past Size, since end grows two bytes at a time.
      if (end + 2 > Size) break;  // no terminator (or an odd length) before the end
      if (end == at) break;       // the empty name ends the list
      String name((end - at) / 2, u'\0');
      std::memcpy(name.data(), Block + at, end - at);
      Files->Add(name);
      any = true;
      at = end + 2;
    }
  } else {
    // Example with ANSI names at offset 20: bytes "a\0b\0\0" add "a" (at moves to 22), then "b"
    // (at moves to 24), then stop at the empty name.
    while (at < Size) {
      std::size_t end = at;
      while (end < Size && Block[end] != 0) ++end;
      // A name with no NUL before the end of the block is not added.
      if (end >= Size) break;
      if (end == at) break;
      Files->Add(DecodeCodePage(std::string_view(reinterpret_cast<const char*>(Block + at), end - at), CP_ACP));
      any = true;
      at = end + 1;
    }
  }
  return any;
}

// ---- TQYRDropTarget ----

IMPLEMENT_CLASS(TQYRDropTarget, TInterfacedObject)

HRESULT TQYRDropTarget::DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL, DWORD* Effect) {
  auto* inspect = Create<TEnumFormats>(DataObj);
  // Each Has call re-enumerates the formats from the start.
  const bool text = inspect->HasText(), files = inspect->HasFile(), rtf = inspect->HasRTF(),
             col = inspect->HasCol(), url = inspect->HasURL();
  inspect->Free();
  // Rich text counts only with both the module switch and FAcceptText. The verdict is kept for
  // DragOver and Drop, which do not inspect the data again.
  FOk = (text && FAcceptText) || (files && FAcceptFiles) || (rtf && acceptRTF && FAcceptText) ||
        (col && FAcceptCols) || (url && FAcceptURLs);
  // Lists what is offered, whatever the accept switches say; the hooks receive it as the drag
  // moves.
  FDropFormats.Clear();
  if (text) FDropFormats += TDropFormat::dfText;
  if (files) FDropFormats += TDropFormat::dfFile;
  if (col) FDropFormats += TDropFormat::dfCol;
  if (rtf) FDropFormats += TDropFormat::dfRTF;
  if (url) FDropFormats += TDropFormat::dfURL;
  // Effect holds the source's allowed effects on entry and the chosen effect on return.
  if (Effect) *Effect = FOk ? EffectRule(KeyState, *Effect) : DROPEFFECT_NONE;
  DragMouseEnter();
  return S_OK;
}

HRESULT TQYRDropTarget::DragOver(DWORD KeyState, POINTL pt, DWORD* Effect) {
  // With no Effect, copy is assumed as the allowed set.
  const DWORD allowed = Effect ? *Effect : DROPEFFECT_COPY;
  DWORD e = FOk ? EffectRule(KeyState, allowed) : DROPEFFECT_NONE;
  bool allow = e != DROPEFFECT_NONE;
  // The hook may clear Allow to refuse at this point; setting it when the drag was refused changes
  // nothing, since e stays DROPEFFECT_NONE.
  DragMouseMove(ToPoint(pt), allow, FDropFormats);
  if (!allow) e = DROPEFFECT_NONE;
  if (Effect) *Effect = e;
  return S_OK;
}

HRESULT TQYRDropTarget::DragLeave() {
  DragMouseLeave();
  return S_OK;
}

HRESULT TQYRDropTarget::Drop(IDataObject* DataObj, DWORD KeyState, POINTL pt, DWORD* Effect) {
  const DWORD allowed = Effect ? *Effect : DROPEFFECT_COPY;
  // Relies on the verdict from DragEnter.
  if (!FOk) {
    if (Effect) *Effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const TPoint p = ToPoint(pt);
  bool delivered = false;
  auto* inspect = Create<TEnumFormats>(DataObj);
  try {
    // A column drop delivers nothing else, even if the data also carries text.
    if (inspect->HasCol()) {
      // A column goes alone.
      if (FAcceptCols) {
        DropCol(p, inspect->Col());
        delivered = true;
      }
    } else {
      // Rich text is preferred, so text is delivered only when rich text is not.
      if (FAcceptText && acceptRTF && inspect->HasRTF()) {
        DropRTF(p, inspect->RTF());
        delivered = true;
      } else if (FAcceptText && inspect->HasText()) {
        DropText(p, inspect->Text());
        delivered = true;
      }
      if (FAcceptFiles && inspect->HasFile()) {
        // ReadFiles fills Files, which the hook receives.
        inspect->ReadFiles();
        DropFiles(p, inspect->Files());
        delivered = true;
      }
      if (FAcceptURLs && inspect->HasURL()) {
        // The address is the drag's Unicode text, not the bytes of the URL format.
        DropURL(p, inspect->Text());
        delivered = true;
      }
    }
  } catch (...) {
    // Frees the inspector before passing on an exception from a hook.
    inspect->Free();
    throw;
  }
  inspect->Free();
  // Nothing delivered gives no effect, so a move source keeps its data.
  if (Effect) *Effect = delivered ? EffectRule(KeyState, allowed) : DROPEFFECT_NONE;
  return S_OK;
}

// The hooks do nothing by default; descendants override the ones they need.
void TQYRDropTarget::DropText(TPoint, const String&) {}
void TQYRDropTarget::DropCol(TPoint, Integer) {}
void TQYRDropTarget::DropRTF(TPoint, const String&) {}
void TQYRDropTarget::DropFiles(TPoint, TStrings*) {}
void TQYRDropTarget::DropURL(TPoint, const String&) {}
void TQYRDropTarget::DragMouseMove(TPoint, bool&, TDropFormats) {}
void TQYRDropTarget::DragMouseEnter() {}
void TQYRDropTarget::DragMouseLeave() {}

// ---- TQYRDropSource ----

IMPLEMENT_CLASS(TQYRDropSource, TInterfacedObject)

HRESULT TQYRDropSource::QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) {
  HRESULT r;
  // Escape cancels first, even when the button is still down.
  if (EscapePressed) {
    r = DRAGDROP_S_CANCEL;
  } else if (KeyState & MK_LBUTTON) {
    r = S_OK;
  } else {
    // Releasing the left button drops, after the hook has run.
    DragReleased();
    r = DRAGDROP_S_DROP;
  }
  // Runs on every poll, after the answer has been decided.
  QueryDrag();
  return r;
}

HRESULT TQYRDropSource::GiveFeedback(DWORD Effect) {
  // Recorded from the latest feedback; StartDrag reads it after the loop ends.
  FNoAccept = Effect == DROPEFFECT_NONE;
  CurrentEffect(Effect);
  // The system's cursors are shown whatever the hook does.
  return DRAGDROP_S_USEDEFAULTCURSORS;
}

void TQYRDropSource::DragReleased() {}
void TQYRDropSource::CurrentEffect(DWORD) {}
void TQYRDropSource::QueryDrag() {}

// ---- TSourceDataObject ----

IMPLEMENT_CLASS(TSourceDataObject, TInterfacedObject)

TSourceDataObject::TSourceDataObject(const String& Text, const String& RTF, Integer Column)
    : textdata(Text), rtfdata(RTF), scolidx(Column) {}

HRESULT TSourceDataObject::EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enumerator) {
  if (!Enumerator) return E_POINTER;
  *Enumerator = nullptr;
  if (Direction != DATADIR_GET) return E_NOTIMPL;
  *Enumerator = new TSourceEnumFormatEtc(scolidx >= 0, 0);
  (*Enumerator)->AddRef();
  return S_OK;
}

HRESULT TSourceDataObject::QueryGetData(FORMATETC* Format) {
  // Only the content aspect in global memory is served.
  if (!Format || Format->dwAspect != DVASPECT_CONTENT || Format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  const UINT f = Format->cfFormat;
  if (f == 0) return DV_E_FORMATETC;
  if ((f == CF_TEXT || f == CF_UNICODETEXT) && !textdata.empty()) return S_OK;
  // Rich text is served by the module switch and a non-empty Text, not by RTF.
  if (f == RTFDropFormat() && acceptRTF && !textdata.empty()) return S_OK;
  if (f == ColumnDropFormat() && scolidx >= 0) return S_OK;
  return DV_E_FORMATETC;
}

HRESULT TSourceDataObject::GetData(FORMATETC* Format, STGMEDIUM* Medium) {
  if (!Medium) return E_POINTER;
  *Medium = STGMEDIUM{};
  // Also refuses formats the enumerator lists but QueryGetData declines, such as text when Text is
  // empty.
  if (QueryGetData(Format) != S_OK) return DV_E_FORMATETC;
  const UINT f = Format->cfFormat;
  std::string bytes;
  if (f == CF_TEXT) {
    // Sized from the converted bytes: a Chinese character takes two.
    bytes = EncodeCodePage(textdata, CP_ACP);
    bytes.push_back('\0');
  } else if (f == CF_UNICODETEXT) {
    // Includes the terminator: "ab" gives 6 bytes.
    bytes.assign(reinterpret_cast<const char*>(textdata.c_str()), (textdata.size() + 1) * 2);
  } else if (f == RTFDropFormat()) {
    bytes = EncodeCodePage(rtfdata, CP_ACP);
    bytes.push_back('\0');
  } else {
    // The column index as 4 bytes, which Col reads back.
    const std::int32_t v = scolidx;
    bytes.assign(reinterpret_cast<const char*>(&v), 4);
  }
  // GMEM_ZEROINIT guarantees zeros in any slack beyond the bytes copied.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, bytes.size());
  if (!g) return DV_E_FORMATETC;
  std::memcpy(GlobalLock(g), bytes.data(), bytes.size());
  GlobalUnlock(g);
  // pUnkForRelease stays null from the reset above, so the receiver frees the block.
  Medium->tymed = TYMED_HGLOBAL;
  Medium->hGlobal = g;
  return S_OK;
}

HRESULT TSourceDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }
HRESULT TSourceDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return DV_E_FORMATETC; }

HRESULT TSourceDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* Out) {
  // Clears ptd as the interface expects, even when no canonical format is given.
  if (Out) Out->ptd = nullptr;
  return E_NOTIMPL;
}

HRESULT TSourceDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }
HRESULT TSourceDataObject::EnumDAdvise(IEnumSTATDATA** Enumerator) {
  if (Enumerator) *Enumerator = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

// ---- TSourceEnumFormatEtc ----

IMPLEMENT_CLASS(TSourceEnumFormatEtc, TInterfacedObject)

HRESULT TSourceEnumFormatEtc::Next(ULONG Celt, FORMATETC* Elt, ULONG* Fetched) {
  // Fixed order; Size stops before the column format when there is no column.
  const UINT formats[4] = {CF_TEXT, CF_UNICODETEXT, RTFDropFormat(), ColumnDropFormat()};
  ULONG n = 0;
  while (Elt && n < Celt && FIndex < Size()) {
    // A lindex of -1 asks for all of the data.
    Elt[n] = FORMATETC{static_cast<CLIPFORMAT>(formats[FIndex]), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    ++FIndex;
    ++n;
  }
  if (Fetched) *Fetched = n;
  // Fewer than requested gives S_FALSE: with a column, Celt 5 from index 0 fetches 4.
  return n == Celt ? S_OK : S_FALSE;
}

HRESULT TSourceEnumFormatEtc::Skip(ULONG Celt) {
  // Widened so a large Celt cannot overflow: FIndex 2 with Celt 3 and Size 3 gives 5, which clamps
  // to 3 with S_FALSE.
  const Int64 to = static_cast<Int64>(FIndex) + Celt;
  if (to > Size()) {
    FIndex = Size();
    return S_FALSE;
  }
  FIndex = static_cast<Integer>(to);
  return S_OK;
}

HRESULT TSourceEnumFormatEtc::Reset() {
  FIndex = 0;
  return S_OK;
}

HRESULT TSourceEnumFormatEtc::Clone(IEnumFORMATETC** Enum) {
  if (!Enum) return E_POINTER;
  *Enum = new TSourceEnumFormatEtc(FHasCol, FIndex);
  (*Enum)->AddRef();
  return S_OK;
}

// ---- Starting a drag ----

namespace {
HRESULT StartDrag(TQYRDropSource* Source, TSourceDataObject* Data, DWORD OKEffects, DWORD& Effect) {
  // The smart pointers hold both objects for the whole drag loop.
  TComPtr<TSourceDataObject> data(Data);
  TComPtr<TQYRDropSource> source(Source);
  const HRESULT hr = DoDragDrop(data.get(), Source, OKEffects, &Effect);
  // A target that refused at the last feedback turns the result into a cancel, whatever DoDragDrop
  // returned.
  return Source->NoAccept() ? DRAGDROP_S_CANCEL : hr;
}
}  // namespace

HRESULT StartTextDrag(TQYRDropSource* Source, const String& Text, const String& RTF, DWORD OKEffects, DWORD& Effect) {
  // Column -1 keeps the column format out of both the enumerator and QueryGetData.
  return StartDrag(Source, new TSourceDataObject(Text, RTF, -1), OKEffects, Effect);
}

HRESULT StartColumnDrag(TQYRDropSource* Source, Integer ColumnIndex, DWORD OKEffects, DWORD& Effect) {
  // With empty text, QueryGetData refuses text and rich text, so only the column is served.
  return StartDrag(Source, new TSourceDataObject(String(), String(), ColumnIndex), OKEffects, Effect);
}
