// The data-aware grid's paint options (the grid's PaintOptions property): a
// background picture for the whole grid with its draw style, the
// alternating row colour and the regions it covers, the active record
// colour, and which parts of the grid show the picture blended with those
// colours.
//
// InitBlendBitmaps renders the background into the grid's off-screen paint
// bitmap (white, then the picture by its draw style) and derives the tinted
// copies the cell painters copy rectangles from: OrigBitmap (untinted, for
// the data cells), AlternatingColorBitmap, ActiveRecordBitmap, Column1Bitmap
// (the fixed columns; tinted only when the grid's FixedColor is set) and
// Row1Bitmap (the title row's strip). A copy exists only while its option,
// its colour and the picture are there; otherwise it is freed.
//
// Rebuilding is lazy: the setters (with a grid) and the grid's resizes set
// InitBlendBitmapsFlag, the next paint or Loaded rebuilds; the flag is
// cleared on every exit of InitBlendBitmaps. AlternatingRowRegions only
// repaints. Editing the picture object in place rebuilds nothing (its
// change event is bound to a handler that does nothing); only the
// BackgroundBitmap writer does. Without a grid the setters only store and
// InitBlendBitmaps only clears its flag.
//
// On a display of 8 bits per pixel or fewer the paint bitmap gets the
// background and nothing more: no blend copy is built (existing ones stay).
//
// A picture counts only with a width and a height (HasPicture): a picture
// without height is no picture, so nothing divides by its height.
//
// The grid reads and writes the public members Grid, InitBlendBitmapsFlag,
// Column1Color, Row1Color, OrigBitmap, AlternatingColorBitmap,
// ActiveRecordBitmap, Column1Bitmap and Row1Bitmap.
#pragma once

#include "platform/core/Sets.h"
#include "platform/graphics/Graphics.h"

class TCustomGrid;
class TqxBitmap;

enum class TqxBackgroundOption { coFillDataCells, coBlendFixedRow, coBlendFixedColumn, coBlendActiveRecord, coBlendAlternatingRow };
DECLARE_ENUM_INFO(TqxBackgroundOption)
using TqxBackgroundOptions = TSet<TqxBackgroundOption>;
enum class TqxBackgroundDrawStyle { bdsTile, bdsStretch, bdsTopLeft, bdsCenter };
DECLARE_ENUM_INFO(TqxBackgroundDrawStyle)
enum class TqxAlternatingRowRegion { arrFixedColumns, arrDataColumns, arrActiveDataColumn };
DECLARE_ENUM_INFO(TqxAlternatingRowRegion)
using TqxAlternatingRowRegions = TSet<TqxAlternatingRowRegion>;

class TqxGridPaintOptions : public TPersistent {
  DECLARE_CLASS(TqxGridPaintOptions, TPersistent)
 public:
  // Owner: the grid (nil or another component: no grid). APaintBitmap: the
  // grid's off-screen paint bitmap, not owned.
  TqxGridPaintOptions(TComponent* Owner, TBitmap* APaintBitmap);
  ~TqxGridPaintOptions() override;

  // ---- Published ----
  TPicture* BackgroundBitmap() const { return FBackgroundBitmap; }
  TqxBackgroundDrawStyle BackgroundDrawStyle() const { return FBackgroundDrawStyle; }
  TqxAlternatingRowRegions AlternatingRowRegions() const { return FAlternatingRowRegions; }
  bool FastRecordScrolling() const { return FFastRecordScrolling; }
  void SetFastRecordScrolling(bool Value) { FFastRecordScrolling = Value; }
  TColor AlternatingRowColor() const { return FAlternatingRowColor; }
  TColor ActiveRecordColor() const { return FActiveRecordColor; }
  TqxBackgroundOptions BackgroundOptions() const { return FBackgroundOptions; }

  // ---- Virtual operations, in their slot order ----
  virtual void SetAlternatingRowRegions(TqxAlternatingRowRegions Value);
  virtual void SetAlternatingRowColor(TColor Value);
  virtual void SetActiveRecordColor(TColor Value);
  virtual void SetBackgroundOptions(TqxBackgroundOptions Value);
  virtual void SetBackgroundDrawStyle(TqxBackgroundDrawStyle Value);
  // The picture is copied (the object given stays the caller's).
  virtual void SetBackgroundBitmap(TPicture* Value);
  // The paint bitmap's canvas.
  virtual TCanvas* Canvas() const;
  // OrigBitmap exists and coFillDataCells is set.
  virtual bool HaveBackgroundForDataCells() const;

  // Rebuilds when ForceInit or the flag is set.
  void InitBlendBitmaps(bool ForceInit);
  // The background picture has a width and a height.
  bool HasPicture() const;

  // ---- What the grid reads and writes ----
  TCustomGrid* Grid = nullptr;
  bool InitBlendBitmapsFlag = false;
  TColor Column1Color = 0;  // the grid sets both to its TitleColor on every layout
  TColor Row1Color = 0;
  TBitmap* OrigBitmap = nullptr;
  TqxBitmap* AlternatingColorBitmap = nullptr;
  TqxBitmap* ActiveRecordBitmap = nullptr;
  TqxBitmap* Column1Bitmap = nullptr;
  TqxBitmap* Row1Bitmap = nullptr;

 private:
  // Flags a rebuild and repaints the grid (nothing without a grid).
  void Rebuild();
  // The picture's change event: editing it in place changes nothing.
  void PictureChanged(TObject* Sender);
  void RenderBackground(const TRect& Bounds);

  TColor FAlternatingRowColor = clNone;
  TColor FActiveRecordColor = clNone;
  TqxBackgroundOptions FBackgroundOptions;
  TPicture* FBackgroundBitmap = nullptr;
  TqxBackgroundDrawStyle FBackgroundDrawStyle = TqxBackgroundDrawStyle::bdsTile;
  TqxAlternatingRowRegions FAlternatingRowRegions{TqxAlternatingRowRegion::arrFixedColumns,
                                                  TqxAlternatingRowRegion::arrDataColumns,
                                                  TqxAlternatingRowRegion::arrActiveDataColumn};
  bool FFastRecordScrolling = true;
  TBitmap* FPaintBitmap = nullptr;
};
