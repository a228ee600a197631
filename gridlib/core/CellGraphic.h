// The graphic or in-cell control of a string grid cell: one TCellGraphic in
// the graphic slot of the cell's record, its CellType telling how the shared
// fields read (bitmaps, icons, images, pictures, check boxes, radio groups
// and buttons, buttons, progress bars and pies, comments, nodes, shapes,
// ratings, scroll bars, balloons, rotated text, error markers).
//
// The two object slots. CellBitmap and CellIcon hold an object for some
// types and a colour for others (the progress bar, pie and range indicator,
// shapes, ratings); the object and the colour are kept apart, so a colour is
// never taken for an object nor an object read as a colour (CellBitmap()
// answers nil while the slot holds a colour, CellBitmapColor() clNone while
// it holds an object).
//
// Ownership is decided when an object is stored, not by the type the record
// has when it dies: the record frees exactly the objects it was made to own.
// Setting CellCreated makes it own the object then in CellBitmap when the
// type is ctBitmap, ctRadio, ctPicture, ctFilePicture or ctBitButton, and
// the object in CellIcon when the type is ctIcon; the integer list of
// ctImages (SetMultiImage) and the string list of a balloon are always
// owned. Clearing CellCreated gives the objects back to the caller. A later
// type change (SetAngle turning a record into ctRotated) keeps what the
// record owns; storing another object in a slot frees an owned one there
// first. Colours are never freed. Objects handed in by a caller stay the
// caller's.
//
// Assign copies the type, the placements, CellIndex, CellTransparent,
// CellValue, CellAngle, CellBoolean, the marker fields, CellText and
// CellCreated from another TCellGraphic (any other source raises the
// framework's EConvertError); never the objects, colours or CellVar, so the
// copy owns nothing until it is given something.
//
// ctInterface cells hold an object that supplies IVynCellDrawer through
// QueryInterface; the record never owns it.
#pragma once

#include "gridlib/render/VynObj.h"
#include "platform/core/Interfaced.h"
#include "platform/core/Variant.h"
#include "platform/graphics/Graphics.h"

class TVynStringGrid;

// ---- Enumerations (stored by name; ordinals as listed) ------------------------------------

enum class TCellType {
  ctBitmap, ctIcon, ctNone, ctImageList, ctCheckBox, ctDataCheckBox, ctRotated, ctDataImage, ctNode, ctRadio,
  ctEmpty, ctImages, ctPicture, ctFilePicture, ctValue, ctProgress, ctComment, ctButton, ctBitButton,
  ctVirtCheckBox, ctRowCheckBox, ctProgressPie, ctSummary, ctRangeIndicator, ctXPProgress, ctInterface,
  ctScrollbar, ctRadioButton, ctBalloon, ctShape, ctRating
};
DECLARE_ENUM_INFO(TCellType)

enum class TCellVAlign { vaTop, vaBottom, vaCenter, vaUnderText, vaAboveText, vaFull };
DECLARE_ENUM_INFO(TCellVAlign)
constexpr TCellVAlign vaTop = TCellVAlign::vaTop, vaBottom = TCellVAlign::vaBottom,
                      vaCenter = TCellVAlign::vaCenter, vaUnderText = TCellVAlign::vaUnderText,
                      vaAboveText = TCellVAlign::vaAboveText, vaFull = TCellVAlign::vaFull;

enum class TCellHAlign { haLeft, haRight, haCenter, haBeforeText, haAfterText, haFull };
DECLARE_ENUM_INFO(TCellHAlign)
constexpr TCellHAlign haLeft = TCellHAlign::haLeft, haRight = TCellHAlign::haRight,
                      haCenter = TCellHAlign::haCenter, haBeforeText = TCellHAlign::haBeforeText,
                      haAfterText = TCellHAlign::haAfterText, haFull = TCellHAlign::haFull;

enum class TStretchMode { noStretch, Stretch, StretchWithAspectRatio, Shrink, ShrinkWithAspectRatio };
DECLARE_ENUM_INFO(TStretchMode)

enum class TBalloonIcon { biNone, biInfo, biWarning, biError };
DECLARE_ENUM_INFO(TBalloonIcon)

// The page size and range of a cell scroll bar.
struct TScrollProp {
  Integer PageSize = 0;
  Integer Range = 0;
  friend bool operator==(const TScrollProp&, const TScrollProp&) = default;
};

// ---- The cell-drawing interface of ctInterface cells ------------------------------------

extern const IID IID_IVynCellDrawer;  // {0712BE3F-5C9A-4771-BF71-4C987CDC39B3}

class IVynCellDrawer : public IUnknown {
 public:
  // The room the drawing needs.
  virtual Integer GetWidth() = 0;
  virtual Integer GetHeight() = 0;
  // Whether the drawing goes under the cell text (drawn first).
  virtual bool DrawBeforeText() = 0;
  virtual void Draw(TCanvas* Canvas, const TRect& R, TVynStringGrid* Grid, bool Selected, Integer ARow,
                    Integer ACol) = 0;
};

// ---- TCellGraphic ------------------------------------------------------------------------

class TCellGraphic : public TPersistent {
  DECLARE_CLASS(TCellGraphic, TPersistent)
 public:
  TCellGraphic() = default;
  ~TCellGraphic() override;
  void Assign(TPersistent* Source) override;

  void SetInterfacedCell(TInterfacedPersistent* AObject);
  void SetBitmap(TBitmap* ABmp, bool Transparent, TCellHAlign hal, TCellVAlign val);
  // CellIndex := bh * 65536 + (bw and 0xFFFF), not pushed, caption.
  void SetButton(Integer bw, Integer bh, const String& Caption, TCellHAlign hal, TCellVAlign val);
  void SetBitButton(Integer bw, Integer bh, const String& Caption, TBitmap* Glyph, TCellHAlign hal,
                    TCellVAlign val);
  void SetPicture(TPicture* APicture, bool Transparent, TStretchMode StretchMode, Integer Padding,
                  TCellHAlign hal, TCellVAlign val);
  void SetFilePicture(TFilePicture* APicture, bool Transparent, TStretchMode StretchMode, Integer Padding,
                      TCellHAlign hal, TCellVAlign val);
  // The size a ctPicture or ctFilePicture is drawn at in cw x rh (less the
  // padding) by its stretch mode; Size stays as given for other types.
  void GetPictureSize(Integer cw, Integer rh, TPoint& Size) const;
  void SetCheckBox(bool Value, bool Data, bool Flat, TCellHAlign hal, TCellVAlign val);
  void SetRadioButton(bool Value, bool Flat, TCellHAlign hal, TCellVAlign val);
  void SetIcon(TIcon* AIcon, TCellHAlign hal, TCellVAlign val);
  void SetDataImage(Integer Idx, TCellHAlign hal, TCellVAlign val);
  void SetImageIdx(Integer Idx, TCellHAlign hal, TCellVAlign val);
  // A new owned TIntList made for (Col, Row), firing Notifier on changes;
  // side by side when Dir is 0.
  void SetMultiImage(Integer Col, Integer Row, Integer Dir, TCellHAlign hal, TCellVAlign val,
                     const TImageChangeEvent& Notifier);
  // ctRotated; the angle brought into 0..360 (360 stays 360).
  void SetAngle(SmallInt AAngle);

  // ---- Published fields ----
  TCellType CellType() const { return FCellType; }
  void SetCellType(TCellType V) { FCellType = V; }
  TCellVAlign CellVAlign() const { return FCellVAlign; }
  void SetCellVAlign(TCellVAlign V) { FCellVAlign = V; }
  TCellHAlign CellHAlign() const { return FCellHAlign; }
  void SetCellHAlign(TCellHAlign V) { FCellHAlign = V; }
  Integer CellIndex() const { return FCellIndex; }
  void SetCellIndex(Integer V) { FCellIndex = V; }
  bool CellTransparent() const { return FCellTransparent; }
  void SetCellTransparent(bool V) { FCellTransparent = V; }
  bool CellCreated() const { return FCellCreated; }
  void SetCellCreated(bool V);
  bool CellBoolean() const { return FCellBoolean; }
  void SetCellBoolean(bool V) { FCellBoolean = V; }
  Integer CellAngle() const { return FCellAngle; }
  void SetCellAngle(Integer V) { FCellAngle = V; }
  double CellValue() const { return FCellValue; }
  void SetCellValue(double V) { FCellValue = V; }
  Integer CellErrFrom() const { return FCellErrFrom; }
  void SetCellErrFrom(Integer V) { FCellErrFrom = V; }
  Integer CellErrLen() const { return FCellErrLen; }
  void SetCellErrLen(Integer V) { FCellErrLen = V; }
  String CellText() const { return FCellText; }
  void SetCellText(const String& V) { FCellText = V; }

  // ---- Public slots ----
  TObject* CellBitmap() const { return FBitmap.Object; }
  // Stores an object (Owned: the record frees it); an owned object there
  // before is freed first.
  void SetCellBitmap(TObject* Value, bool Owned = false) { FBitmap.Set(Value, Owned); }
  TColor CellBitmapColor() const { return FBitmap.Color; }
  void SetCellBitmapColor(TColor Value) { FBitmap.SetColor(Value); }
  TIcon* CellIcon() const { return FIcon.Object; }
  void SetCellIcon(TIcon* Value, bool Owned = false) { FIcon.Set(Value, Owned); }
  TColor CellIconColor() const { return FIcon.Color; }
  void SetCellIconColor(TColor Value) { FIcon.SetColor(Value); }
  bool OwnsCellBitmap() const { return FBitmap.Owned; }
  bool OwnsCellIcon() const { return FIcon.Owned; }
  Variant CellVar;

 private:
  // A picture or file picture (Kind), its stretch mode in CellAngle and its
  // padding in CellIndex.
  void SetAnyPicture(TCellType Kind, TObject* APicture, bool Transparent, TStretchMode StretchMode,
                     Integer Padding);
  void Place(TCellHAlign hal, TCellVAlign val) {
    FCellHAlign = hal;
    FCellVAlign = val;
  }

  // An object slot: an object, owned or not, or a colour; storing either
  // clears the other, and an owned object is freed when it is replaced or
  // the record goes.
  template <class T>
  struct TSlot {
    T* Object = nullptr;
    TColor Color = clNone;
    bool Owned = false;
    TSlot() = default;
    TSlot(const TSlot&) = delete;
    TSlot& operator=(const TSlot&) = delete;
    ~TSlot() { Set(nullptr, false); }
    void Set(T* Value, bool Own) {
      if (Object != Value && Owned && Object) Object->Free();
      Object = Value;
      Color = clNone;
      Owned = Value && Own;
    }
    void SetColor(TColor Value) {
      Set(nullptr, false);
      Color = Value;
    }
  };

  TCellType FCellType = TCellType::ctNone;
  TSlot<TObject> FBitmap;
  TSlot<TIcon> FIcon;
  TCellVAlign FCellVAlign = vaTop;
  TCellHAlign FCellHAlign = haLeft;
  Integer FCellIndex = 0;
  bool FCellTransparent = false;
  bool FCellCreated = false;
  bool FCellBoolean = false;
  Integer FCellAngle = 0;
  double FCellValue = 0;
  Integer FCellErrFrom = 0;
  Integer FCellErrLen = 0;
  String FCellText;
};
