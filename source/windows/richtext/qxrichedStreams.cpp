// The rich edit's streams: the copies' memory stream, the temporary file
// name, RTF of the selection, StreamIn and its callback, the blob copies.
#include <cstring>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/TempFiles.h"
#include "platform/db/DataSet.h"
#include "platform/db/Fields.h"
#include "platform/ui/Forms.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

// ---- TqxRichMemoryStream -------------------------------------------------------------------

namespace {

constexpr Int64 kRichMemoryDelta = 0x20000;

[[noreturn]] void RaiseStreamOutOfMemory() { throw EStreamError(u"Out of memory while expanding memory stream"); }

}  // namespace

TqxRichMemoryStream::~TqxRichMemoryStream() { Clear(); }

void* TqxRichMemoryStream::Realloc(Int64& NewCapacity) {
  if (NewCapacity > 0) NewCapacity = (NewCapacity + kRichMemoryDelta - 1) / kRichMemoryDelta * kRichMemoryDelta;
  void* result = Memory();
  if (NewCapacity == Capacity() && (handle_ || NewCapacity == 0)) return result;
  if (NewCapacity == 0) {
    if (handle_) GlobalFreePtr(result);
    handle_ = 0;
    return nullptr;
  }
  const auto bytes = static_cast<std::size_t>(NewCapacity);
  if (handle_) {
    result = GlobalReAllocPtr(result, bytes, HeapAllocFlags);
  } else {
    // Our first block; memory the caller set is copied, never taken.
    result = GlobalAllocPtr(HeapAllocFlags, bytes);
    if (result && Memory() && Size() > 0)
      std::memcpy(result, Memory(), static_cast<std::size_t>(std::min<Int64>(Size(), NewCapacity)));
  }
  if (!result) RaiseStreamOutOfMemory();
  handle_ = GlobalHandle(result);
  return result;
}

bool qxRichEditTempFileName(String& Name) {
  Char folder[256] = {};
  const DWORD n = GetTempPath(256, folder);
  if (n == 0 || n >= 256) return false;
  Char file[260] = {};
  if (GetTempFileName(folder, u"_QX", 0, file) == 0) return false;
  Name = file;
  return true;
}

// ---- RTF of the selection ---------------------------------------------------------------

namespace {

DWORD StreamOutToStream(DWORD_PTR Cookie, BYTE* Buffer, LONG Count, LONG* Done) {
  try {
    *Done = reinterpret_cast<TStream*>(Cookie)->Write(Buffer, Count);
    return 0;
  } catch (...) {
    *Done = 0;
    return 1;
  }
}

DWORD StreamInFromStream(DWORD_PTR Cookie, BYTE* Buffer, LONG Count, LONG* Done) {
  try {
    auto* s = reinterpret_cast<TStream*>(Cookie);
    const Int64 left = std::max<Int64>(0, s->Size() - s->Position());
    const auto want = static_cast<Integer>(std::min<Int64>(Count, left));
    *Done = s->Read(Buffer, want);
    return *Done < want ? E_FAIL : 0;
  } catch (...) {
    *Done = 0;
    return E_FAIL;
  }
}

}  // namespace

void TqxCustomRichEdit::GetRTFSelection(TStream* DestStream) {
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(DestStream);
  es.pfnCallback = &StreamOutToStream;
  Perform(EM_STREAMOUT, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&es));
}

void TqxCustomRichEdit::PutRTFSelection(TStream* SourceStream) {
  SourceStream->SetPosition(0);
  EDITSTREAM es;
  es.dwCookie = reinterpret_cast<DWORD_PTR>(SourceStream);
  es.pfnCallback = &StreamInFromStream;
  Perform(EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&es));
}

// ---- StreamIn -------------------------------------------------------------------------------------

// What the stream-in callback reads through: the converter and the stream,
// the plain-text flag (always false: plain text is handed on unchanged),
// the encoding (carried, unused), and a CR that ended the last block, whose
// line break is decided with the next byte.
struct TqxCustomRichEdit::TStreamInCookie {
  TConversion* Converter = nullptr;
  TStream* Stream = nullptr;
  bool PlainText = false;
  TEncoding* Encoding = nullptr;
  bool PendingCR = false;
  std::vector<Byte> Block;
};

namespace qxrichtext {

// At most half the offered buffer is read (an even count), so that every
// lone CR or LF can grow into CR LF in place; a carried CR takes two bytes
// more. A block that yields nothing while the stream goes on reads again,
// since an empty answer ends the transfer.
DWORD StreamInCallback(DWORD_PTR Cookie, BYTE* Buffer, LONG Count, LONG* Done) {
  auto* c = reinterpret_cast<TqxCustomRichEdit::TStreamInCookie*>(Cookie);
  *Done = 0;
  try {
    LONG out = 0;
    auto put = [&](Byte b) { Buffer[out++] = b; };
    for (;;) {
      Integer want = static_cast<Integer>(Count / 2) & ~1;
      if (c->PendingCR) want -= 2;
      if (want <= 0) break;
      c->Block.resize(static_cast<std::size_t>(want));
      const Integer got = c->Converter->ConvertReadStream(c->Stream, c->Block.data(), want);
      if (got <= 0) {
        if (c->PendingCR) {
          put('\r');
          put('\n');
          c->PendingCR = false;
        }
        break;
      }
      Integer i = 0;
      if (c->PendingCR) {
        put('\r');
        put('\n');
        c->PendingCR = false;
        if (c->Block[0] == '\n') i = 1;
      }
      for (; i < got; ++i) {
        const Byte b = c->Block[static_cast<std::size_t>(i)];
        if (b == '\r') {
          if (i + 1 == got) {
            c->PendingCR = true;
            break;
          }
          put('\r');
          put('\n');
          if (c->Block[static_cast<std::size_t>(i) + 1] == '\n') ++i;
        } else if (b == '\n') {
          put('\r');
          put('\n');
        } else {
          put(b);
        }
      }
      if (out > 0) break;
    }
    *Done = out;
    return 0;
  } catch (...) {
    *Done = 0;
    return 1;
  }
}

}  // namespace qxrichtext

namespace {

TConversion* NewDefaultConverter() {
  TClass cls = TCustomRichEdit::DefaultConverter;
  if (cls && cls->Factory) return static_cast<TConversion*>(cls->Factory(nullptr));
  return new TConversion;
}

}  // namespace

void TqxCustomRichEdit::StreamIn(TStream* Stream, bool Selection, TEncoding* Encoding) {
  TFreePtr<TConversion> converter(NewDefaultConverter());
  const Int64 start = Stream->Position();
  TStreamInCookie cookie;
  cookie.Converter = converter.get();
  cookie.Stream = Stream;
  cookie.Encoding = Encoding;
  auto stream = [&](WPARAM Format) {
    cookie.PendingCR = false;
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<DWORD_PTR>(&cookie);
    es.pfnCallback = &qxrichtext::StreamInCallback;
    Perform(EM_STREAMIN, Format, reinterpret_cast<LPARAM>(&es));
    return es.dwError;
  };
  const WPARAM format = (PlainText() ? SF_TEXT : SF_RTF) | (Selection ? SFF_SELECTION : 0);
  const DWORD error = stream(format);
  if (format == SF_RTF && error != 0) {
    Stream->SetPosition(start);
    if (stream(SF_TEXT) != 0) throw EOutOfResources(u"Failed to Load Stream");
  }
}

// ---- Blob copies ---------------------------------------------------------------------------------

namespace qxrichtext {

bool IsWideMemo(TField* Field) {
  auto* blob = DynCast<TBlobField>(Field);
  return blob && blob->BlobType() == TFieldType::ftWideMemo;
}

}  // namespace qxrichtext

void TqxCustomRichEdit::CopyRichEditFromBlob(TField* Field) {
  TBusyCursor busy;
  qxrichtext::TKeepValue<bool> skip(SkipChange, true);
  const Integer max = MaxLength();
  if (max > 0) SetMaxLength(max + 1);
  try {
    TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
    if (auto* blob = DynCast<TBlobField>(Field)) blob->SaveToStream(ms.get());
    ms->SetPosition(0);
    TCustomRichEdit::Lines()->Clear();
    TCustomRichEdit::Lines()->LoadFromStream(ms.get());
  } catch (...) {
    if (max > 0) SetMaxLength(max);
    throw;
  }
  if (max > 0) SetMaxLength(max);
}

void TqxCustomRichEdit::CopyRichEdittoBlob(TField* Field) {
  TBusyCursor busy;
  TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
  TCustomRichEdit::Lines()->SaveToStream(ms.get());
  ms->SetPosition(0);
  if (auto* blob = DynCast<TBlobField>(Field)) blob->LoadFromStream(ms.get());
}

// A wide memo holds UTF-16 code units: its value goes in as a string (UTF-8
// in a string stream) in both passes, never as the blob's raw bytes.
void TqxDBRichEdit::LoadBlobStart(TField* Field, Integer NumPackets) {
  (void)NumPackets;
  TFreePtr<TStream> blob;
  if (qxrichtext::IsWideMemo(Field))
    blob.reset(new TStringStream(Field->AsString()));
  else
    blob.reset(Field->DataSet()->CreateBlobStream(Field, TBlobStreamMode::bmRead));
  if (PlainText()) {
    StreamIn(blob.get(), false, nullptr);
  } else {
    SetPlainText(true);
    try {
      StreamIn(blob.get(), false, nullptr);
      TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
      TCustomRichEdit::Lines()->SaveToStream(ms.get());
      SetPlainText(false);
      TCustomRichEdit::Lines()->Clear();
      ms->SetPosition(0);
      StreamIn(ms.get(), true, nullptr);
    } catch (...) {
      SetPlainText(false);
      throw;
    }
  }
  FMemoLoaded = false;
}
