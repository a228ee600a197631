// The rich edit's streams: the copies' memory stream, the temporary file
// name, RTF of the selection, StreamIn and its callback, the blob copies.
#include "source/windows/richtext/qxriched.h"

TqxRichMemoryStream::~TqxRichMemoryStream() { Clear(); }

void* TqxRichMemoryStream::Realloc(Int64& NewCapacity) { return TMemoryStream::Realloc(NewCapacity); }

bool qxRichEditTempFileName(String& Name) {
  (void)Name;
  return false;
}

void TqxCustomRichEdit::GetRTFSelection(TStream* DestStream) { (void)DestStream; }

void TqxCustomRichEdit::PutRTFSelection(TStream* SourceStream) { (void)SourceStream; }

void TqxCustomRichEdit::StreamIn(TStream* Stream, bool Selection, TEncoding* Encoding) {
  (void)Stream;
  (void)Selection;
  (void)Encoding;
}

void TqxCustomRichEdit::CopyRichEditFromBlob(TField* Field) { (void)Field; }

void TqxCustomRichEdit::CopyRichEdittoBlob(TField* Field) { (void)Field; }

void TqxDBRichEdit::LoadBlobStart(TField* Field, Integer NumPackets) {
  (void)Field;
  (void)NumPackets;
}
