// TCellGraphic: the record of a cell's graphic, its slots and their owners.
#include "gridlib/core/CellGraphic.h"

#include <cmath>

const IID IID_IVynCellDrawer{0x0712BE3F, 0x5C9A, 0x4771, {0xBF, 0x71, 0x4C, 0x98, 0x7C, 0xDC, 0x39, 0xB3}};

// Nothing is released here; the slot objects are not deleted.
TCellGraphic::~TCellGraphic() = default;

// Only another TCellGraphic is copied field by field. Any other source, including null, goes to
// TPersistent::Assign.
void TCellGraphic::Assign(TPersistent* Source) {
  auto* s = DynCast<TCellGraphic>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FCellType = s->FCellType;
  FCellVAlign = s->FCellVAlign;
  FCellHAlign = s->FCellHAlign;
  FCellIndex = s->FCellIndex;
  FCellTransparent = s->FCellTransparent;
  FCellValue = s->FCellValue;
  FCellAngle = s->FCellAngle;
  FCellBoolean = s->FCellBoolean;
  FCellErrFrom = s->FCellErrFrom;
  FCellErrLen = s->FCellErrLen;
  FCellText = s->FCellText;
  // The flag only: the objects stay with the source.
  FCellCreated = s->FCellCreated;
}

// ---- Slots ----------------------------------------------------------------------------------

void TCellGraphic::SetCellCreated(bool V) {
  // False clears both Owned flags. True marks only the slot that matches the cell type, and only
  // if that slot holds an object. Ownership that is already set stays set.
  FCellCreated = V;
  if (!V) {
    FBitmap.Owned = FIcon.Owned = false;
    return;
  }
  switch (FCellType) {
    case TCellType::ctBitmap:
    case TCellType::ctRadio:
    case TCellType::ctPicture:
    case TCellType::ctFilePicture:
    case TCellType::ctBitButton:
      FBitmap.Owned = FBitmap.Owned || FBitmap.Object;
      break;
    case TCellType::ctIcon:
      FIcon.Owned = FIcon.Owned || FIcon.Object;
      break;
    default:
      break;
  }
}

// ---- The setters of each kind ----------------------------------------------------------------

void TCellGraphic::SetInterfacedCell(TInterfacedPersistent* AObject) {
  // The interfaced object goes into the bitmap slot. The type is assigned after SetCellBitmap.
  SetCellBitmap(AObject);
  FCellType = TCellType::ctInterface;
}

void TCellGraphic::SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val) {
  SetCellBitmap(ABmp);
  FCellType = TCellType::ctBitmap;
  Place(hal, val);
  FCellTransparent = Transparent;
}

void TCellGraphic::SetButton(Integer bw, Integer bh, const String& Caption, TCellHAlign hal, TCellVAlign val) {
  FCellType = TCellType::ctButton;
  Place(hal, val);
  // Width and height are packed into one Integer: the height in the high 16 bits, the width masked
  // to the low 16. For example, bw = 80 and bh = 24 give 24 × 65536 + 80 = 1572944.
  FCellIndex = static_cast<Integer>(static_cast<std::uint32_t>(bh) << 16 | (static_cast<std::uint32_t>(bw) & 0xFFFF));
  FCellBoolean = false;
  FCellText = Caption;
}

void TCellGraphic::SetBitButton(Integer bw, Integer bh, const String& Caption, TBitmap* Glyph, TCellHAlign hal,
                                TCellVAlign val) {
  // SetButton sets ctButton, so the type is overwritten afterwards. The glyph then goes into the
  // bitmap slot.
  SetButton(bw, bh, Caption, hal, val);
  FCellType = TCellType::ctBitButton;
  SetCellBitmap(Glyph);
}

void TCellGraphic::SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, Integer Padding,
                              TCellHAlign hal, TCellVAlign val) {
  SetAnyPicture(TCellType::ctPicture, APicture, Transparent, StretchMode, Padding);
  Place(hal, val);
}

void TCellGraphic::SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode,
                                  Integer Padding, TCellHAlign hal, TCellVAlign val) {
  SetAnyPicture(TCellType::ctFilePicture, APicture, Transparent, StretchMode, Padding);
  Place(hal, val);
}

void TCellGraphic::SetAnyPicture(TCellType Kind, TObject* APicture, bool Transparent, TStretchMode StretchMode,
                                 Integer Padding) {
  FCellType = Kind;
  SetCellBitmap(APicture);
  FCellTransparent = Transparent;
  // The picture kinds reuse FCellAngle for the stretch mode and FCellIndex for the padding.
  // GetPictureSize reads both back.
  FCellAngle = static_cast<Integer>(StretchMode);
  FCellIndex = Padding;
}

// For a cell that holds neither kind of picture, Size is left untouched. A picture slot that is
// empty or of the wrong class counts as 0 × 0.
void TCellGraphic::GetPictureSize(Integer cw, Integer rh, TPoint& Size) const {
  Integer pw = 0, ph = 0;
  if (FCellType == TCellType::ctPicture) {
    auto* p = DynCast<TPicture>(FBitmap.Object);
    if (p) {
      pw = p->Width();
      ph = p->Height();
    }
  } else if (FCellType == TCellType::ctFilePicture) {
    auto* p = DynCast<TFilePicture>(FBitmap.Object);
    if (p) {
      pw = p->Width();
      ph = p->Height();
    }
  } else {
    return;
  }
  // The padding is taken off once per axis. For example, cw = 100, rh = 60 and padding 10 give w =
  // 90 and h = 50.
  const Integer w = cw - FCellIndex, h = rh - FCellIndex;
  // If the picture has a zero or negative dimension, the ratio on that axis is 1.
  double rx = pw <= 0 ? 1.0 : static_cast<double>(w) / pw;
  double ry = ph <= 0 ? 1.0 : static_cast<double>(h) / ph;
  // Scales both sides by the smaller ratio. For example, a 180 × 50 picture in a 90 × 50 area
  // gives rx = 0.5 and ry = 1.0, so Size is {90, 25}.
  auto keepAspect = [&] {
    Size = rx < ry ? TPoint{w, static_cast<Integer>(std::lround(ph * rx))}
                   : TPoint{static_cast<Integer>(std::lround(pw * ry)), h};
  };
  switch (static_cast<TStretchMode>(FCellAngle)) {
    case TStretchMode::Stretch:
      Size = {w, h};
      break;
    case TStretchMode::StretchWithAspectRatio:
      keepAspect();
      break;
    case TStretchMode::Shrink:
      // When either side is too large, the picture fills the whole area without keeping its
      // proportions.
      Size = pw > w || ph > h ? TPoint{w, h} : TPoint{pw, ph};
      break;
    case TStretchMode::ShrinkWithAspectRatio:
      if (pw <= w && ph <= h) {
        Size = {pw, ph};
      } else {
        // Capping the ratios at 1 keeps the picture from growing. For example, 180 × 40 in 90 × 50
        // gives rx = 0.5 and ry = 1.25, capped to 1.0, so Size is {90, 20}.
        rx = std::min(rx, 1.0);
        ry = std::min(ry, 1.0);
        keepAspect();
      }
      break;
    default:  // noStretch, or a mode value out of range
      Size = {pw, ph};
      break;
  }
}

void TCellGraphic::SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val) {
  // Data chooses the data checkbox type. Flat is stored in FCellTransparent.
  FCellType = Data ? TCellType::ctDataCheckBox : TCellType::ctCheckBox;
  FCellBoolean = Value;
  Place(hal, val);
  FCellTransparent = Flat;
}

void TCellGraphic::SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val) {
  FCellType = TCellType::ctRadioButton;
  FCellBoolean = Value;
  Place(hal, val);
  FCellTransparent = Flat;
}

void TCellGraphic::SetIcon(TIcon* AIcon, TCellHAlign hal, TCellVAlign val) {
  FCellType = TCellType::ctIcon;
  SetCellIcon(AIcon);
  Place(hal, val);
}

void TCellGraphic::SetDataImage(Integer Idx, TCellHAlign hal, TCellVAlign val) {
  FCellType = TCellType::ctDataImage;
  FCellIndex = Idx;
  Place(hal, val);
}

void TCellGraphic::SetImageIdx(Integer Idx, TCellHAlign hal, TCellVAlign val) {
  FCellType = TCellType::ctImageList;
  FCellIndex = Idx;
  Place(hal, val);
}

void TCellGraphic::SetMultiImage(Integer Col, Integer Row, Integer Dir, TCellHAlign hal, TCellVAlign val,
                                 const TImageChangeEvent& Notifier) {
  FCellType = TCellType::ctImages;
  Place(hal, val);
  // Only a Dir of 0 stores true.
  FCellBoolean = Dir == 0;
  auto* list = new TIntList(Col, Row);
  list->SetOnChange(Notifier);
  // FCellCreated is set directly rather than through SetCellCreated, so the Owned flags are not
  // recomputed here.
  SetCellBitmap(list, true);
  FCellCreated = true;
}

void TCellGraphic::SetAngle(SmallInt AAngle) {
  FCellType = TCellType::ctRotated;
  // Brings the angle into 0 to 360. For example, -90 becomes 270 and 450 becomes 90. Both 0 and
  // 360 are kept as they are.
  Integer a = AAngle;
  while (a < 0) a += 360;
  while (a > 360) a -= 360;
  FCellAngle = a;
}
