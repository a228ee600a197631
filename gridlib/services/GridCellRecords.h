// The records of the grid's binary cell stream: small components written
// and read one by one with the component filer ("TPF0" records).
//
// A stream is one TGridPropIO header, then per cell a TGridCellIO record,
// after a cell with properties a TGridCellPropIO record, after properties
// with a graphic a TGridGraphicIO record and, by the graphic's type, one
// payload record (bitmap, icon, picture, file picture or string list).
//
// Each record owns the object it carries, made empty with the record and
// freed with it; the cell properties are bound to the record's owner grid
// at cell (0, 0). Col and Row are full integers, so grids beyond 65,535
// rows or columns stream without wrapping; below that the bytes are those
// of 16-bit indices. Integer, Boolean, enumeration and set properties are
// always written; empty strings, zero floats, graphics without data and
// nil references never.
#pragma once

#include "gridlib/core/CellGraphic.h"
#include "gridlib/core/VynGridTypes.h"
#include "platform/core/Components.h"

class TGridPropIO : public TComponent {
  DECLARE_CLASS(TGridPropIO, TComponent)
 public:
  explicit TGridPropIO(TComponent* AOwner) : TComponent(AOwner) {}
  Integer ColCount = 0;
  Integer RowCount = 0;
  String ColWidths;   // decimal widths joined by ","
  String RowHeights;  // decimal heights joined by ","
  bool FullGrid = false;
  Integer ID = 0;  // the writing grid's window handle, 0 without one
};

class TGridCellIO : public TComponent {
  DECLARE_CLASS(TGridCellIO, TComponent)
 public:
  explicit TGridCellIO(TComponent* AOwner) : TComponent(AOwner) {}
  Integer Col = 0;
  Integer Row = 0;
  String Cell;
  bool HasProp = false;
};

class TGridCellPropIO : public TComponent {
  DECLARE_CLASS(TGridCellPropIO, TComponent)
 public:
  // The owner must be a grid (the properties are bound to it).
  explicit TGridCellPropIO(TComponent* AOwner);
  ~TGridCellPropIO() override;
  TCellProperties* CellProperties() const { return FCellProperties; }
  bool HasGraphic = false;

 private:
  TCellProperties* FCellProperties;
};

class TGridGraphicIO : public TComponent {
  DECLARE_CLASS(TGridGraphicIO, TComponent)
 public:
  explicit TGridGraphicIO(TComponent* AOwner);
  ~TGridGraphicIO() override;
  TCellGraphic* CellGraphic() const { return FCellGraphic; }

 private:
  TCellGraphic* FCellGraphic;
};

class TGridBMPIO : public TComponent {
  DECLARE_CLASS(TGridBMPIO, TComponent)
 public:
  explicit TGridBMPIO(TComponent* AOwner);
  ~TGridBMPIO() override;
  TBitmap* Bitmap() const { return FBitmap; }

 private:
  TBitmap* FBitmap;
};

class TGridIconIO : public TComponent {
  DECLARE_CLASS(TGridIconIO, TComponent)
 public:
  explicit TGridIconIO(TComponent* AOwner);
  ~TGridIconIO() override;
  TIcon* Icon() const { return FIcon; }

 private:
  TIcon* FIcon;
};

class TGridPicIO : public TComponent {
  DECLARE_CLASS(TGridPicIO, TComponent)
 public:
  explicit TGridPicIO(TComponent* AOwner);
  ~TGridPicIO() override;
  TPicture* Picture() const { return FPicture; }

 private:
  TPicture* FPicture;
};

class TGridFilePicIO : public TComponent {
  DECLARE_CLASS(TGridFilePicIO, TComponent)
 public:
  explicit TGridFilePicIO(TComponent* AOwner);
  ~TGridFilePicIO() override;
  TFilePicture* Picture() const { return FPicture; }

 private:
  TFilePicture* FPicture;
};

class TGridSLIO : public TComponent {
  DECLARE_CLASS(TGridSLIO, TComponent)
 public:
  explicit TGridSLIO(TComponent* AOwner);
  ~TGridSLIO() override;
  TStringList* Strings() const { return FStrings; }

 private:
  TStringList* FStrings;
};
