// TDBImage: a graphic field's picture.
#include <cstring>

#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/ui/Clipbrd.h"

BEGIN_MESSAGE_MAP(TDBImage)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
END_MESSAGE_MAP

namespace {
// A bitmap file is its 14-byte file header followed by the device-
// independent bitmap the clipboard holds.
constexpr Integer kFileHeaderSize = 14;

// The offset of the pixels in a device-independent bitmap: the info
// header, then the colour table.
std::uint32_t PixelOffset(const Byte* Dib, std::size_t Size) {
  if (Size < 40) return 0;
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(Dib[at]) | std::uint32_t(Dib[at + 1]) << 8 | std::uint32_t(Dib[at + 2]) << 16 |
           std::uint32_t(Dib[at + 3]) << 24;
  };
  const std::uint32_t headerSize = u32(0);
  const std::uint32_t bitCount = std::uint32_t(Dib[14]) | std::uint32_t(Dib[15]) << 8;
  const std::uint32_t compression = u32(16);
  std::uint32_t colours = u32(32);
  if (colours == 0 && bitCount <= 8) colours = 1u << bitCount;
  std::uint32_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;
  return headerSize + masks + colours * 4;
}
}  // namespace

TDBImage::TDBImage(TComponent* AOwner)
    : TCustomControl(AOwner), dataLink_(new TFieldDataLink()), picture_(new TPicture()) {
  controlStyle_ += TControlStyleItem::csOpaque;
  SetBounds(Left(), Top(), 105, 105);
  SetTabStop(true);
  dataLink_->SetControl(this);
  dataLink_->OnDataChange = TNotifyEvent(this, &TDBImage::DataChange);
  dataLink_->OnUpdateData = TNotifyEvent(this, &TDBImage::UpdateData);
}

TDBImage::~TDBImage() {
  delete dataLink_;
  dataLink_ = nullptr;
  delete picture_;
  picture_ = nullptr;
}

TDataSource* TDBImage::DataSource() const { return dataLink_->DataSource(); }

void TDBImage::SetDataSource(TDataSource* Value) {
  if (Value == dataLink_->DataSource()) return;
  dataLink_->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
}

const String& TDBImage::DataField() const { return dataLink_->FieldName(); }
void TDBImage::SetDataField(const String& Value) { dataLink_->SetFieldName(Value); }
TField* TDBImage::Field() const { return dataLink_->Field(); }
bool TDBImage::ReadOnly() const { return dataLink_->ReadOnly(); }
void TDBImage::SetReadOnly(bool Value) { dataLink_->SetReadOnly(Value); }

void TDBImage::SetStretch(bool Value) {
  if (stretch_ == Value) return;
  stretch_ = Value;
  Invalidate();
}

void TDBImage::SetCenter(bool Value) {
  if (center_ == Value) return;
  center_ = Value;
  Invalidate();
}

void TDBImage::SetBorderStyle(TBorderStyle Value) {
  if (borderStyle_ == Value) return;
  borderStyle_ = Value;
  RecreateWnd();
}

void TDBImage::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomControl::Notification(AComponent, Operation);
  if (Operation == TOperation::opRemove && dataLink_ && AComponent == dataLink_->DataSource())
    dataLink_->SetDataSource(nullptr);
}

void TDBImage::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (borderStyle_ == TBorderStyle::bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

void TDBImage::LoadPicture() {
  loading_ = true;
  auto done = [this] { loading_ = false; };
  try {
    auto* blob = dynamic_cast<TBlobField*>(dataLink_->Field());
    if (!blob || blob->IsNull()) {
      picture_->SetGraphic(nullptr);
    } else {
      TBytesStream stream(blob->AsBytes());
      try {
        picture_->LoadFromStream(&stream);
      } catch (const Exception&) {
        // Bytes that are no picture show nothing rather than failing the
        // whole record's display.
        picture_->SetGraphic(nullptr);
      }
    }
  } catch (...) {
    done();
    throw;
  }
  done();
  Invalidate();
}

void TDBImage::DataChange(TObject*) { LoadPicture(); }

void TDBImage::UpdateData(TObject*) {
  auto* blob = dynamic_cast<TBlobField*>(dataLink_->Field());
  if (!blob) return;
  if (!picture_->Graphic() || picture_->Graphic()->Empty()) {
    blob->Clear();
    return;
  }
  TBytesStream stream;
  picture_->Graphic()->SaveToStream(&stream);
  blob->SetAsBytes(TBytes(stream.Bytes().Data(), static_cast<std::size_t>(stream.Size())));
}

void TDBImage::WritePicture() {
  dataLink_->Modified();
  try {
    dataLink_->UpdateRecord();
  } catch (...) {
    LoadPicture();
    throw;
  }
  Invalidate();
}

void TDBImage::CopyToClipboard() {
  if (!picture_->Graphic() || picture_->Graphic()->Empty()) return;
  TBitmap bitmap;
  bitmap.Assign(picture_->Graphic());
  TBytesStream stream;
  bitmap.SaveToStream(&stream);
  const Integer size = static_cast<Integer>(stream.Size());
  if (size <= kFileHeaderSize) return;
  Clipboard()->SetBuffer(CF_DIB, stream.Bytes().Data() + kFileHeaderSize, size - kFileHeaderSize);
}

void TDBImage::CutToClipboard() {
  if (!dataLink_->Edit()) return;
  CopyToClipboard();
  picture_->SetGraphic(nullptr);
  WritePicture();
}

void TDBImage::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_DIB) || !dataLink_->Edit()) return;
  HANDLE block = Clipboard()->GetAsHandle(CF_DIB);
  const std::size_t size = GlobalSize(block);
  const auto* dib = static_cast<const Byte*>(GlobalLock(block));
  if (!dib) return;
  const std::uint32_t offset = PixelOffset(dib, size);
  TBytes file(kFileHeaderSize + size);
  const std::uint32_t total = static_cast<std::uint32_t>(file.Length());
  const std::uint32_t pixels = kFileHeaderSize + offset;
  const Byte header[kFileHeaderSize] = {'B', 'M',
                                       Byte(total), Byte(total >> 8), Byte(total >> 16), Byte(total >> 24),
                                       0, 0, 0, 0,
                                       Byte(pixels), Byte(pixels >> 8), Byte(pixels >> 16), Byte(pixels >> 24)};
  std::memcpy(file.Data(), header, kFileHeaderSize);
  std::memcpy(file.Data() + kFileHeaderSize, dib, size);
  GlobalUnlock(block);
  TBytesStream stream(file);
  TBitmap bitmap;
  bitmap.LoadFromStream(&stream);
  picture_->SetGraphic(&bitmap);
  WritePicture();
}

void TDBImage::Paint() {
  TCanvas* canvas = Canvas();
  const TRect client = ClientRect();
  canvas->Brush()->SetColor(Color());
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  canvas->FillRect(client);
  TGraphic* graphic = picture_->Graphic();
  if (graphic && !graphic->Empty()) {
    TRect dest(0, 0, graphic->Width(), graphic->Height());
    if (stretch_) {
      dest = client;
    } else if (center_) {
      const Integer dx = (client.Width() - graphic->Width()) / 2, dy = (client.Height() - graphic->Height()) / 2;
      dest = TRect(dx, dy, dx + graphic->Width(), dy + graphic->Height());
    }
    canvas->StretchDraw(dest, graphic);
  }
  if (Focused()) canvas->DrawFocusRect(client);
}

void TDBImage::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == VK_INSERT && Shift.Contains(TShiftStateItem::ssShift)) PasteFromClipboard();
  else if (Key == VK_INSERT && Shift.Contains(TShiftStateItem::ssCtrl)) CopyToClipboard();
  else if (Key == VK_DELETE && Shift.Contains(TShiftStateItem::ssShift)) CutToClipboard();
  else if (Key == VK_DELETE && Shift.Empty() && dataLink_->Edit()) {
    picture_->SetGraphic(nullptr);
    WritePicture();
  } else {
    return;
  }
  Key = 0;
}

void TDBImage::KeyPress(Char& Key) {
  TCustomControl::KeyPress(Key);
  switch (Key) {
    case 3: CopyToClipboard(); break;   // Ctrl+C
    case 22: PasteFromClipboard(); break;  // Ctrl+V
    case 24: CutToClipboard(); break;   // Ctrl+X
    case 27: dataLink_->Reset(); break;
    default: return;
  }
  Key = 0;
}

void TDBImage::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (TabStop() && CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDBImage::CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(dataLink_); }
