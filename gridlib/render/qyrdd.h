// The grid's OLE drag-and-drop base: a drop target that decodes what a drag
// offers and calls overridable hooks, a drop source with hooks, the data
// object a drag of the grid carries (text, rich text or a column index)
// with its format enumerator, an inspector of foreign data objects, and the
// two routines that start a drag.
//
// Formats: ANSI text (CF_TEXT, in the ANSI code page), Unicode text,
// "Rich Text Format" (8-bit), "Grid Column" (a 32-bit index),
// "UniformResourceLocator" (read on drop only) and files (CF_HDROP, read
// only); all in global memory with the content aspect. The three named
// formats are registered on first use by either side (no clipboard is
// opened), so their numbers are never 0 and format 0 matches nothing.
// The rich-text switch (off at start) governs offering and accepting rich
// text.
//
// Effects: with Ctrl the copy effect; otherwise move when the source allows
// it, else copy. A drop delivers each offered format only under its own
// switch: text under AcceptText, rich text (preferred to text) under
// AcceptText and the switch, files under AcceptFiles, an address under
// AcceptURLs (the drag's Unicode text), a column under AcceptCols and
// nothing else with it. A drop that delivers nothing answers no effect,
// so its source removes nothing.
//
// Reading foreign data never leaves a block: texts end at their NUL or the
// block's end; a DROPFILES list ends at a missing terminator, an offset or
// name outside the block or an odd wide length; a failed GetData or a
// medium other than global memory reads as empty; a data object without an
// enumerator offers nothing.
#pragma once

#include "platform/core/Sets.h"
#include "platform/core/StringList.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/OleDrag.h"

enum class TDropFormat { dfText, dfFile, dfCol, dfRTF, dfURL };
using TDropFormats = TSet<TDropFormat>;

// The process-wide identifiers (registered when first asked for).
UINT RTFDropFormat();
UINT ColumnDropFormat();
UINT URLDropFormat();
// The rich-text switch.
void SetAcceptRTFDrop(bool Value);
bool AcceptRTFDrop();
// The unit's start-up: the switch off, the identifiers forgotten.
void ResetDragDropUnit();

// ---- TEnumFormats ----

class TEnumFormats : public TObject {
  DECLARE_CLASS(TEnumFormats, TObject)
 public:
  explicit TEnumFormats(IDataObject* DataObject);
  ~TEnumFormats() override;

  void Reset();
  // Fetches the next entry; Valid tells whether there was one.
  bool Next();
  bool HasFormat(UINT ClipFormat);
  // The data of the current entry in that medium (0 when there is none);
  // kept until the next read, which releases it.
  HGLOBAL Handle(DWORD Tymed);
  HGLOBAL GlobalHandle() { return Handle(TYMED_HGLOBAL); }

  bool HasText() { return HasFormat(CF_UNICODETEXT); }
  bool HasRTF() { return HasFormat(RTFDropFormat()); }
  bool HasCol() { return HasFormat(ColumnDropFormat()); }
  bool HasFile() { return HasFormat(CF_HDROP); }
  bool HasURL() { return HasFormat(URLDropFormat()); }
  String Text();
  String RTF();
  // -1 without a column.
  Integer Col();
  // Reads the dropped files into Files; true when any name was read.
  bool ReadFiles();
  TStringList* Files() const { return FFiles; }

  IDataObject* DataObject() const { return FDataObject; }
  bool Valid() const { return FValid; }
  Integer Count() const { return FCount; }
  const FORMATETC& FormatEtc() const { return FFormatEtc; }
  DWORD Aspect() const { return FFormatEtc.dwAspect; }
  void SetAspect(DWORD Value) { FFormatEtc.dwAspect = Value; }
  CLIPFORMAT Format() const { return FFormatEtc.cfFormat; }
  void SetFormat(CLIPFORMAT Value) { FFormatEtc.cfFormat = Value; }
  LONG Index() const { return FFormatEtc.lindex; }
  void SetIndex(LONG Value) { FFormatEtc.lindex = Value; }
  DWORD Medium() const { return FFormatEtc.tymed; }
  void SetMedium(DWORD Value) { FFormatEtc.tymed = Value; }

 private:
  // The bytes of a format's global block (empty when unavailable).
  std::string Read(UINT ClipFormat);
  void ReleaseMedium();
  IDataObject* FDataObject;
  IEnumFORMATETC* FEnumerator = nullptr;
  FORMATETC FFormatEtc;
  bool FValid = false;
  Integer FCount = 0;
  TStringList* FFiles;
  STGMEDIUM medium_;
};

// The names of a DROPFILES block (bounded as above).
bool ReadDropFiles(const Byte* Block, std::size_t Size, TStrings* Files);

// ---- The drop target ----

class TQYRDropTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> {
  DECLARE_CLASS(TQYRDropTarget, TInterfacedObject)
 public:
  TQYRDropTarget() = default;
  HRESULT DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL pt, DWORD* Effect) override;
  HRESULT DragOver(DWORD KeyState, POINTL pt, DWORD* Effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* DataObj, DWORD KeyState, POINTL pt, DWORD* Effect) override;

  bool AcceptText() const { return FAcceptText; }
  void SetAcceptText(bool Value) { FAcceptText = Value; }
  bool AcceptFiles() const { return FAcceptFiles; }
  void SetAcceptFiles(bool Value) { FAcceptFiles = Value; }
  bool AcceptCols() const { return FAcceptCols; }
  void SetAcceptCols(bool Value) { FAcceptCols = Value; }
  bool AcceptURLs() const { return FAcceptURLs; }
  void SetAcceptURLs(bool Value) { FAcceptURLs = Value; }
  TDropFormats DropFormats() const { return FDropFormats; }

 protected:
  virtual void DropText(TPoint pt, const String& Text);
  virtual void DropCol(TPoint pt, Integer Col);
  virtual void DropRTF(TPoint pt, const String& RTF);
  virtual void DropFiles(TPoint pt, TStrings* Files);
  virtual void DropURL(TPoint pt, const String& URL);
  virtual void DragMouseMove(TPoint pt, bool& Allow, TDropFormats DropFormats);
  virtual void DragMouseEnter();
  virtual void DragMouseLeave();

 private:
  bool FOk = false;
  bool FAcceptText = true;
  bool FAcceptFiles = true;
  bool FAcceptCols = false;
  bool FAcceptURLs = true;
  TDropFormats FDropFormats;
};

// ---- The drop source ----

class TQYRDropSource : public TInterfacedImpl<IDropSource, &IID_IDropSource> {
  DECLARE_CLASS(TQYRDropSource, TInterfacedObject)
 public:
  TQYRDropSource() = default;
  HRESULT QueryContinueDrag(BOOL EscapePressed, DWORD KeyState) override;
  HRESULT GiveFeedback(DWORD Effect) override;
  bool NoAccept() const { return FNoAccept; }

 protected:
  virtual void DragReleased();
  virtual void CurrentEffect(DWORD Effect);
  virtual void QueryDrag();

 private:
  bool FNoAccept = false;
};

// ---- What a drag of the grid carries ----

class TSourceDataObject : public TInterfacedImpl<IDataObject, &IID_IDataObject> {
  DECLARE_CLASS(TSourceDataObject, TInterfacedObject)
 public:
  TSourceDataObject(const String& Text, const String& RTF, Integer Column);
  HRESULT GetData(FORMATETC* Format, STGMEDIUM* Medium) override;
  HRESULT GetDataHere(FORMATETC* Format, STGMEDIUM* Medium) override;
  HRESULT QueryGetData(FORMATETC* Format) override;
  HRESULT GetCanonicalFormatEtc(FORMATETC* In, FORMATETC* Out) override;
  HRESULT SetData(FORMATETC* Format, STGMEDIUM* Medium, BOOL Release) override;
  HRESULT EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enumerator) override;
  HRESULT DAdvise(FORMATETC* Format, DWORD Advf, IAdviseSink* Sink, DWORD* Connection) override;
  HRESULT DUnadvise(DWORD Connection) override;
  HRESULT EnumDAdvise(IEnumSTATDATA** Enumerator) override;

  String textdata;
  String rtfdata;
  Integer scolidx;
};

class TSourceEnumFormatEtc : public TInterfacedImpl<IEnumFORMATETC, &IID_IEnumFORMATETC> {
  DECLARE_CLASS(TSourceEnumFormatEtc, TInterfacedObject)
 public:
  TSourceEnumFormatEtc(bool HasCol, Integer Index) : FIndex(Index), FHasCol(HasCol) {}
  HRESULT Next(ULONG Celt, FORMATETC* Elt, ULONG* Fetched) override;
  HRESULT Skip(ULONG Celt) override;
  HRESULT Reset() override;
  HRESULT Clone(IEnumFORMATETC** Enum) override;

 private:
  Integer Size() const { return FHasCol ? 4 : 3; }
  Integer FIndex;
  bool FHasCol;
};

// ---- Starting a drag ----

// Runs the drag loop with Text and RTF (no column); DRAGDROP_S_CANCEL when
// the source's last feedback found no target that accepts.
HRESULT StartTextDrag(TQYRDropSource* Source, const String& Text, const String& RTF, DWORD OKEffects, DWORD& Effect);
HRESULT StartColumnDrag(TQYRDropSource* Source, Integer ColumnIndex, DWORD OKEffects, DWORD& Effect);
