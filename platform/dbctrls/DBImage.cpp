// TDBImage: a graphic field's picture.
#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/FieldControlLink.h"
#include "platform/ui/Clipbrd.h"

// CMGetDataLink answers with the field link's pointer in the message result.
BEGIN_MESSAGE_MAP(TDBImage)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
END_MESSAGE_MAP

TDBImage::TDBImage(TComponent* AOwner)
    : TCustomControl(AOwner),
      dataLink_(new dbctrls::TControlFieldLink(this, TNotifyEvent(this, &TDBImage::DataChange),
                                               TNotifyEvent(this, &TDBImage::UpdateData))),
      picture_(new TPicture()) {
  // Paint fills the whole client area itself, hence csOpaque; the default size is 105 by 105.
  controlStyle_ += TControlStyleItem::csOpaque;
  SetBounds(Left(), Top(), 105, 105);
  SetTabStop(true);
}

// Pointers are nulled after deletion so Notification's check on dataLink_ skips the link once it
// is gone.
TDBImage::~TDBImage() {
  delete dataLink_;
  dataLink_ = nullptr;
  delete picture_;
  picture_ = nullptr;
}

TDataSource* TDBImage::DataSource() const { return dataLink_->DataSource(); }

void TDBImage::SetDataSource(TDataSource* Value) { dataLink_->Attach(Value); }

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
  if (dataLink_) dataLink_->Removed(AComponent, Operation);
}

void TDBImage::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  if (borderStyle_ == TBorderStyle::bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
  // Without the class redraw styles, a resize does not repaint the whole window by itself.
  Params.WindowClass.style &= ~(CS_HREDRAW | CS_VREDRAW);
}

// loading_ is true only while the field is read and is cleared on every path; a non-blob or null
// field clears the picture.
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

// No graphic or an empty one clears the field; otherwise the graphic is saved and only the
// stream's first Size() bytes are stored.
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

// The link is marked modified before the record is updated; if updating raises, the picture is
// reloaded from the field so the control shows what the field holds, and the error still
// propagates.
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

// Any graphic is copied as a bitmap; an empty picture leaves the clipboard untouched.
void TDBImage::CopyToClipboard() {
  if (!picture_->Graphic() || picture_->Graphic()->Empty()) return;
  TBitmap bitmap;
  bitmap.Assign(picture_->Graphic());
  Word format = 0;
  HANDLE block = 0;
  HPALETTE palette = nullptr;
  bitmap.SaveToClipboardFormat(format, block, palette);
  Clipboard()->SetAsHandle(format, block);
}

// Cutting happens only when the link can enter edit; the picture is copied first, then cleared and
// written.
void TDBImage::CutToClipboard() {
  if (!dataLink_->Edit()) return;
  CopyToClipboard();
  picture_->SetGraphic(nullptr);
  WritePicture();
}

// Pasting needs a DIB on the clipboard and the link in edit.
void TDBImage::PasteFromClipboard() {
  if (!Clipboard()->HasFormat(CF_DIB) || !dataLink_->Edit()) return;
  // A block that is no bitmap raises before anything changes.
  TBitmap bitmap;
  bitmap.LoadFromClipboardFormat(CF_DIB, Clipboard()->GetAsHandle(CF_DIB), nullptr);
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
    // Without stretch or centre the graphic is drawn at its own size from the top-left; centring a
    // 65-pixel graphic in a 105-pixel client gives dx = 20.
    TRect dest{0, 0, graphic->Width(), graphic->Height()};
    if (stretch_) {
      dest = client;
    } else if (center_) {
      const Integer dx = (client.Width() - graphic->Width()) / 2, dy = (client.Height() - graphic->Height()) / 2;
      dest = TRect{dx, dy, dx + graphic->Width(), dy + graphic->Height()};
    }
    canvas->StretchDraw(dest, graphic);
  }
  if (Focused()) canvas->DrawFocusRect(client);
}

void TDBImage::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // Shift+Insert pastes, Ctrl+Insert copies, Shift+Delete cuts and a bare Delete clears the
  // picture when the link can edit; handled keys are zeroed, others pass on unchanged.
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
    case 3: CopyToClipboard(); break;      // Ctrl+C
    case 22: PasteFromClipboard(); break;  // Ctrl+V
    case 24: CutToClipboard(); break;      // Ctrl+X
    // Escape resets the link; each handled character is zeroed.
    case 27: dataLink_->Reset(); break;
    default: return;
  }
  Key = 0;
}

void TDBImage::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // A click focuses the control only when it is a tab stop.
  if (TabStop() && CanFocus()) SetFocus();
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TDBImage::CMGetDataLink(TMessage& Message) { Message.Result = reinterpret_cast<LRESULT>(dataLink_); }
