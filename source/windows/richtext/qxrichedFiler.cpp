// The rich edit's form-file persistence: "RichEditVersion" and "Data",
// ReadState, WriteState and Loaded.
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

// "RichEditVersion" first (always written, as 2), then the platform's own,
// then "Data" (only without a field): a 32-bit little-endian count and the
// lines as they save (RTF unless PlainText).
void TqxCustomRichEdit::DefineProperties(TFiler* Filer) {
  Filer->DefineProperty(
      u"RichEditVersion", [this](TReader* R) { ReadRichEditVersion(R); },
      [this](TWriter* W) { WriteRichEditVersion(W); }, true);
  TCustomRichEdit::DefineProperties(Filer);
  Filer->DefineBinaryProperty(
      u"Data", [this](TStream* S) { ReadData(S); }, [this](TStream* S) { WriteData(S); }, GetField() == nullptr);
}

void TqxCustomRichEdit::ReadRichEditVersion(TReader* Reader) {
  const Integer version = static_cast<Integer>(Reader->ReadInteger());
  if (version == FRichEditVersion) return;
  FRichEditVersion = version;
  if (HandleAllocated()) RecreateWnd();
}

void TqxCustomRichEdit::WriteRichEditVersion(TWriter* Writer) {
  Writer->WriteInteger(2);
  FRichEditVersion = 2;
}

// A count beyond the property's bytes is refused before anything changes.
void TqxCustomRichEdit::ReadData(TStream* Stream) {
  const Int64 available = Stream->Size() - Stream->Position();
  Byte le[4] = {};
  if (available < 4) throw EReadError(u"Invalid property value: Data holds no byte count");
  Stream->ReadBuffer(le, 4);
  const auto count = static_cast<std::int32_t>(static_cast<std::uint32_t>(le[0]) | static_cast<std::uint32_t>(le[1]) << 8 |
                                               static_cast<std::uint32_t>(le[2]) << 16 |
                                               static_cast<std::uint32_t>(le[3]) << 24);
  if (count > available - 4)
    throw EReadError(u"Invalid property value: Data counts " + IntToStr(count) + u" bytes but holds " +
                     IntToStr(available - 4));
  SetPlainText(false);
  if (count > 0 && !GetField()) {
    TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
    ms->CopyFrom(Stream, count);
    ms->SetPosition(0);
    Lines()->LoadFromStream(ms.get());
  }
  NewDataFormat = true;
}

void TqxCustomRichEdit::WriteData(TStream* Stream) {
  TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
  Lines()->SaveToStream(ms.get());
  const auto count = static_cast<std::uint32_t>(ms->Size());
  const Byte le[4] = {static_cast<Byte>(count), static_cast<Byte>(count >> 8), static_cast<Byte>(count >> 16),
                      static_cast<Byte>(count >> 24)};
  Stream->WriteBuffer(le, 4);
  if (count > 0) Stream->WriteBuffer(ms->Memory(), static_cast<Integer>(count));
}

// A form without "RichEditVersion" is version 1. Without a field the lines
// are read as plain text first and, when no "Data" came, parsed again from
// what they saved, so RTF written as plain lines comes back formatted.
void TqxCustomRichEdit::ReadState(TReader* Reader) {
  FRichEditVersion = 1;
  NewDataFormat = false;
  if (BoundMode) {
    TCustomRichEdit::ReadState(Reader);
    return;
  }
  TBusyCursor busy;
  const bool plain = PlainText();
  SetPlainText(true);
  try {
    TCustomRichEdit::ReadState(Reader);
    if (!NewDataFormat) {
      TFreePtr<TqxRichMemoryStream> ms(new TqxRichMemoryStream);
      Lines()->SaveToStream(ms.get());
      SetPlainText(false);
      ms->SetPosition(0);
      Lines()->LoadFromStream(ms.get());
    }
  } catch (...) {
    SetPlainText(plain);
    throw;
  }
}

void TqxCustomRichEdit::WriteState(TWriter* Writer) { TCustomRichEdit::WriteState(Writer); }

void TqxCustomRichEdit::Loaded() {
  TCustomRichEdit::Loaded();
  if (qxIsDesigning(this)) return;
  if (!Visible() && HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
  if (DefaultPopupMenu) RefreshPopupCaptions();
}
