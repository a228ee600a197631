// TqxCustomDBGrid: the control-type painters. A column whose control type
// is "Bitmap", "ImageIndex" or "CheckBox", or an embedded control that
// paints itself into every row, is not written as text: DrawControlCell
// draws the picture, the list image, the check box or a copy of the
// control, and DrawCell then only finishes the cell. The data link's active
// record is moved to the cell's row for the drawing and put back on every
// exit; the canvas copy mode, lock and background mode likewise.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "platform/core/Streams.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Jpeg.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/NewStyleControls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxLookupLinks.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/grid/QxBlobPicture.h"
#include "source/windows/grid/QxGridRecords.h"
#include "source/windows/grid/Qxdbgrid.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

// Pairs one copy-mode name, as given in a column's ControlData, with the canvas raster operation
// it selects.
struct TCopyModeName {
  const char16_t* Name;
  TCopyMode Mode;
};
// Searched in order by CopyModeFromName. Names are compared exactly and case-sensitively, so
// "source copy" does not match.
constexpr TCopyModeName kCopyModes[] = {
    {u"Source Copy", SRCCOPY},         {u"Source Paint", SRCPAINT},          {u"Source And", SRCAND},
    {u"Source Invert", SRCINVERT},     {u"Source Erase", SRCERASE},          {u"Not Source Copy", NOTSRCCOPY},
    {u"Not Source Erase", NOTSRCERASE}, {u"Merge Paint", MERGEPAINT}};

// Returns the Index-th ';'-separated item of a ControlData string. For example, with "Fit
// Width;Source And", index 0 is the fit mode and index 1 is the copy mode.
String Token(const String& Parameters, std::size_t Index) { return qx::Item(qx::SplitItems(Parameters, u";"), Index); }

// The platform bitmap's limits (a side, and its pixels at 32 bits).
constexpr Int64 kMaxPictureSide = 32768, kMaxPictureBytes = Int64{256} << 20;

// A fit mode's free side: the picture's Side scaled by the cell's Other
// edge over the picture's Other; when that exceeds the cell's Side, the
// picture is cut to what the cell shows (integer division truncates).
struct TFit {
  // Source is the extent taken from the picture along the free side. Target is the extent it
  // covers in the cell.
  Int64 Source, Target;
};
// Example: a 100-wide, 50-high cell and a 200x400 picture under "Fit Height" give scaled =
// 50*200/400 = 25, so the result is {200, 25}. A 400x100 picture gives scaled = 200, which is over
// 100, so the result is {400*100/200 = 200, 100}. Other must be nonzero.
TFit FitAlong(Int64 CellSide, Int64 CellOther, Int64 Side, Int64 Other) {
  const Int64 scaled = CellOther * Side / Other;
  return scaled > CellSide ? TFit{Side * CellSide / scaled, CellSide} : TFit{Side, scaled};
}

// Only these numeric field kinds let an "ImageIndex" column draw from the image list; any other
// field leaves the cell with its background.
bool IsImageIndexField(TField* Field) {
  return DynCast<TIntegerField>(Field) || DynCast<TFloatField>(Field) || DynCast<TLargeintField>(Field);
}

// The picture lookup: the key is the first KeyFields field's text, found in
// the first LookupKeyFields field of the lookup data set (exact, case
// sensitive); the picture is that record's LookupResultField.
TField* LookupPictureField(TField* Field) {
  // Both data sets are needed, so a lookup field with no lookup data set, or one not attached to a
  // data set, has no picture.
  TDataSet* lookup = Field->LookupDataSet();
  TDataSet* ds = Field->DataSet();
  if (!lookup || !ds) return nullptr;
  // Appending ';' makes the text before the first ';' the whole list when it holds just one field
  // name.
  TField* key = ds->FindField(qxStrBeforeChar(Field->KeyFields() + u";", u';'));
  const String lookupKey = qxStrBeforeChar(Field->LookupKeyFields() + u";", u';');
  if (!key || lookupKey.empty()) return nullptr;
  // Moves the lookup data set's cursor to the matching record as a side effect; no match means no
  // picture.
  if (!qxFindValue(lookup, key->AsString(), lookupKey, TqxLocateMatchType::mtExactMatch, true)) return nullptr;
  return lookup->FindField(Field->LookupResultField());
}

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

// ---- Picture blobs ---------------------------------------------------------------------------------

bool qxLoadBitmapFromBytes(TBitmap* Bitmap, const Byte* Data, std::size_t Size) {
  // Emptied first, so every false return leaves a zero-size bitmap that callers treat as "no
  // picture".
  Bitmap->SetSize(0, 0);
  if (!Data || Size == 0) return false;
  // The graphic header is skipped only when all three of its values agree
  // with the blob.
  if (Size >= 8) {
    // Reads a little-endian 16-bit word. The length below is read the same way as 32 bits.
    const auto u16 = [&](std::size_t At) { return static_cast<Word>(Data[At] | (Data[At + 1] << 8)); };
    const std::uint32_t length = static_cast<std::uint32_t>(Data[4]) | (static_cast<std::uint32_t>(Data[5]) << 8) |
                                 (static_cast<std::uint32_t>(Data[6]) << 16) |
                                 (static_cast<std::uint32_t>(Data[7]) << 24);
    // The length must equal exactly the bytes after the 8-byte header; otherwise the blob is
    // passed on unchanged.
    if (u16(0) == 1 && u16(2) == 0x0100 && length == Size - 8) {
      Data += 8;
      Size -= 8;
    }
  }
  // TBytes and the stream take an Integer-sized length; larger blobs, or a blob that was only a
  // header, are refused.
  if (Size == 0 || Size > static_cast<std::size_t>(std::numeric_limits<Integer>::max())) return false;
  TBytes bytes(Data, Size);
  TBytesStream stream(bytes);
  try {
    // A blob that starts with the JPEG start-of-image marker is decoded through TJPEGImage and
    // then drawn onto the bitmap. Anything else goes to the bitmap's own loader.
    if (Size >= 3 && Data[0] == 0xFF && Data[1] == 0xD8 && Data[2] == 0xFF) {
      TJPEGImage jpeg;
      jpeg.LoadFromStream(&stream);
      // The bitmap could not hold a bigger picture: refused before the
      // JPEG decodes it.
      const Int64 w = jpeg.Width(), h = jpeg.Height();
      // Example: a 10000x10000 JPEG passes the side limit, but 10000*10000*4 = 400,000,000 bytes
      // is over the 256 MiB limit, so it is refused.
      if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide || w * h * 4 > kMaxPictureBytes)
        return false;
      Bitmap->SetSize(jpeg.Width(), jpeg.Height());
      Bitmap->Canvas()->Draw(0, 0, &jpeg);
    } else {
      Bitmap->LoadFromStream(&stream);
    }
  } catch (const Exception&) {
    // A picture that cannot be read leaves the cell its background.
    Bitmap->SetSize(0, 0);
    return false;
  }
  // A loader that succeeds but yields an empty image still counts as failure.
  return Bitmap->Width() >= 1 && Bitmap->Height() >= 1;
}

// Reads the whole blob into memory and hands it to qxLoadBitmapFromBytes. A field without a data
// set, an empty or oversized blob, or a stream error all return false with an empty bitmap.
bool TqxCustomDBGrid::LoadBitmapFromBlob(TBitmap* Bitmap, TField* Field) {
  Bitmap->SetSize(0, 0);
  TDataSet* ds = Field ? Field->DataSet() : nullptr;
  if (!ds) return false;
  std::vector<Byte> data;
  try {
    // The stream is owned here and freed on every exit, including the exception path.
    std::unique_ptr<TStream> stream(ds->CreateBlobStream(Field, TBlobStreamMode::bmRead));
    if (!stream) return false;
    const Int64 size = stream->Size();
    if (size <= 0 || size > std::numeric_limits<Integer>::max()) return false;
    data.resize(static_cast<std::size_t>(size));
    // Shrinks the buffer to the count actually read, so a short read passes only the bytes
    // received.
    data.resize(static_cast<std::size_t>(stream->Read(data.data(), static_cast<Integer>(size))));
  } catch (const Exception&) {
    return false;
  }
  return qxLoadBitmapFromBytes(Bitmap, data.data(), data.size());
}

TCopyMode TqxCustomDBGrid::CopyModeFromName(const String& Name) {
  for (const TCopyModeName& m : kCopyModes)
    if (Name == m.Name) return m.Mode;
  // An unknown or empty name falls back to a plain copy.
  return SRCCOPY;
}

// ---- The dispatch --------------------------------------------------------------------------------

bool TqxCustomDBGrid::DrawControlCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  // Returns true when the cell was painted as a picture, image, check box or control copy. False
  // tells the caller to draw the cell as text.
  TDataSet* ds = FDataLink->DataSet();
  // A negative data column or row means a title, indicator or otherwise non-data cell, which is
  // never control-painted.
  const Integer dataCol = GridToDataColumn(ACol), dataRow = GridToDataRow(ARow);
  if (!DataSource() || !ds || !ds->Active() || !FDataLink->Active() || dataCol < 0 ||
      dataCol >= FDataLink->FieldCount() || dataRow < 0)
    return false;
  TField* field = FDataLink->GetField(dataCol);
  TqxCacheColInfoItem* item = CacheItem(ACol);
  if (!field || !item) return false;
  const String& type = item->ControlType;
  const bool painted = type == u"Bitmap" || type == u"ImageIndex" || type == u"CheckBox" ||
                       type == u"CustomEdit" || type == u"RichEdit";
  if (!painted) return false;
  TWinControl* control = nullptr;
  if (type == u"CustomEdit" || type == u"RichEdit") {
    // The date-time picker is left out. The cell of the other control types must resolve to an
    // actual control.
    if (!IsCustomEditCell(ACol, ARow, control) || !control || control == FDateTimePickerControl) return false;
    // A named control the grid has not taken in yet (a grid made in code
    // takes one in when its cell is first entered) shows this cell's
    // record only if it is already bound to the field; otherwise a copy
    // would show its own text in every row, so the cell keeps its text.
    if (control->Parent() != this && (qxGetDataSourceProp(control) != DataSource() ||
                                      !SameText(qxGetDataFieldProp(control), field->FieldName())))
      return false;
    // Other controls paint into every row only when the column asks for it; the four named kinds
    // always do.
    bool paints = item->AlwaysPaints;
    for (const char16_t* name : {u"TqxExpandButton", u"TqxRadioGroup", u"TqxCheckbox", u"TqxMonthCalendar"})
      paints = paints || qxIsKindOfNamed(control, name);
    if (!paints) return false;
  }

  TCanvas* c = Canvas();
  if (DrawCellInfo->DefaultDrawBackground) {
    if (ACol < TCustomGrid::FixedCols()) {
      // Fixed-column fills start one pixel further left, and one pixel higher when fixed row lines
      // are turned off while row lines are on.
      TRect fill{ARect.Left - 1, ARect.Top, ARect.Right, ARect.Bottom};
      if (FOptions.Contains(QO::dgRowLinesDisableFixed) && FOptions.Contains(QO::dgRowLines)) fill.Top -= 1;
      FillWithFixedBitmap(fill, dataRow, FTitleColor);
    } else {
      FillWithBlendBitmap(ARect, dataRow, clNone);
    }
  }
  // The painters below read the cell from FControlCell instead of parameters, so it must be filled
  // in before any of them runs.
  FControlCell = TControlCellInfo{ACol, ARow, dataCol, dataRow, CellRect(ACol, ARow), AState, false};
  const TRect& r = FControlCell.Rect;
  // The data link's buffer index of this row: the data row plus the scroll offset and the top
  // record.
  const Integer buffered = dataRow + FRowOffset + FTopRecord;
  const bool contents = DrawCellInfo->DefaultDrawContents;

  if (type == u"Bitmap") {
    {
      // The inner scope puts the active record back before the cell lines are drawn.
      TRecordScope at(FDataLink, buffered);
      if (contents) DrawBitmapCell(field, item->ControlData);
    }
  } else if (type == u"ImageIndex") {
    TRecordScope at(FDataLink, buffered);
    PrepareControlCellColors(field);
    if (ChangedBrushColor) c->FillRect(r);
    if (IsImageIndexField(field) && FImageList && contents) DrawImageIndexCell(field, item->ControlData, dataRow);
  } else if (type == u"CheckBox") {
    // No record scope here: DrawCheckBoxCell moves the record itself and draws the box after
    // putting it back.
    DrawCheckBoxCell(field, item->ControlData, buffered);
  } else {
    TRecordScope at(FDataLink, buffered);
    // The cell under the grid's cursor shows the live control while it is visible, so the copy is
    // painted everywhere else, or everywhere when the control is hidden.
    if (contents && (!control->Visible() || ACol != Col() || ARow != Row())) DrawCustomControlCell(control, field);
  }
  DrawCellLines(r, ACol, AState, ARow);
  return true;
}

// Sets the canvas brush and font for FControlCell and records whether the cell is highlighted. A
// highlighted cell is filled at once, and the focus-frame flag is armed for the image painter.
void TqxCustomDBGrid::PrepareControlCellColors(TField* Field) {
  TCanvas* c = Canvas();
  const TControlCellInfo& cell = FControlCell;
  const bool fixed = cell.State.Contains(gdFixed);
  c->Brush()->SetColor(fixed ? FTitleColor : Color());
  // The cell's data coordinates are stored on the grid before the highlight test and the colour
  // handler run.
  FCalcCellRow = cell.DataRow;
  FCalcCellCol = cell.DataCol;
  const bool highlight = IsCellHighlighted(cell.Col, cell.DataRow, GetFieldValue(cell.DataCol), cell.State);
  if (highlight) {
    c->Brush()->SetColor(GetHighlightColor());
    // Without row select, the current cell itself takes the system highlight colour, unlike the
    // rest of the highlighted cells.
    if (!FOptions.Contains(QO::dgRowSelect) && cell.Col == Col() && cell.Row == Row())
      c->Brush()->SetColor(clHighlight);
    c->Font()->SetColor(clHighlightText);
  }
  // The handler may change font and brush. Any later fills use what it leaves.
  DoCalcCellColorsDetect(Field, cell.State, highlight, c->Font(), c->Brush());
  FControlCell.Highlight = highlight;
  if (!highlight) return;
  c->FillRect(cell.Rect);
  TCustomForm* form = GetParentForm(this);
  // Set only, never cleared here. DrawImageIndexCell reads it to frame the cell.
  if (!ComponentState().Contains(TComponentStateItem::csDesigning) && form && form->ActiveControl() == this &&
      !FOptions.Contains(QO::dgRowSelect))
    isDrawFocusRect = true;
}

// ---- Pictures ------------------------------------------------------------------------------------

void TqxCustomDBGrid::DrawBitmapCell(TField* Field, const String& Parameters) {
  TField* source = Field;
  // A lookup field shows the picture held in the lookup data set. A calculated field shows one
  // only when qxGetLookupLinkValue finds a linked field.
  if (Field->FieldKind() == TFieldKind::fkLookup) {
    source = LookupPictureField(Field);
  } else if (Field->FieldKind() == TFieldKind::fkCalculated) {
    String value;
    TField* lookup = nullptr;
    source = qxGetLookupLinkValue(Field, value, lookup) ? lookup : nullptr;
  }
  // With no source field, the cell still gets its colours but no picture.
  if (!source) {
    PrepareControlCellColors(Field);
    return;
  }
  TBitmap picture;
  TDataSet* ds = FDataLink->DataSet();
  // The blob of a data field on the row being inserted at the grid's current row is not read; the
  // new record's cell shows only its colours.
  const bool inserting = ds->State() == TDataSetState::dsInsert && Field->FieldKind() == TFieldKind::fkData &&
                         FControlCell.Row == Row();
  if (!inserting) LoadBitmapFromBlob(&picture, source);
  if (picture.Width() < 1 || picture.Height() < 1) {
    PrepareControlCellColors(Field);
    return;
  }
  TCanvas* c = Canvas();
  const TCopyMode savedMode = c->CopyMode();
  // Puts the canvas copy mode back on every return from here on.
  struct TModeBack {
    TCanvas* C;
    TCopyMode M;
    ~TModeBack() { C->SetCopyMode(M); }
  } back{c, savedMode};
  // The second parameter item picks the raster operation used by all CopyRect calls below.
  c->SetCopyMode(CopyModeFromName(Token(Parameters, 1)));
  PrepareControlCellColors(Field);

  const TRect& r = FControlCell.Rect;
  // Widened to Int64 so the products in FitAlong cannot overflow Integer.
  const Int64 W = r.Width(), H = r.Height(), PW = picture.Width(), PH = picture.Height();
  // Pictures are inset by one pixel where grid lines are drawn so they do not cover the lines.
  const Integer dx = FOptions.Contains(QO::dgColLines) ? 1 : 0, dy = FOptions.Contains(QO::dgRowLines) ? 1 : 0;
  TCanvas* from = picture.Canvas();
  const String fit = Token(Parameters, 0);
  auto I = [](Int64 V) { return static_cast<Integer>(V); };
  // An unrecognised fit mode draws no picture, leaving only the prepared colours.
  if (fit == u"Original Size") {
    // Example: a 50x20 cell and an 80x30 picture copy the top-left 49x19 pixels, unscaled.
    const Int64 sw = std::max<Int64>(0, std::min(PW, W - 1)), sh = std::max<Int64>(0, std::min(PH, H - 1));
    c->CopyRect(TRect{r.Left + dx, r.Top + dy, I(r.Left + sw + 1), I(r.Top + sh + 1)}, from,
                TRect{0, 0, I(sw), I(sh)});
  } else if (fit == u"Stretch To Fit") {
    c->CopyRect(r, from, TRect{0, 0, I(PW), I(PH)});
  } else if (fit == u"Fit Height") {
    const TFit f = FitAlong(W, H, PW, PH);
    // Strips narrower or shorter than three pixels are not drawn.
    if (f.Target > 2 && H > 2)
      c->CopyRect(TRect{r.Left + dx, r.Top, I(r.Left + f.Target), I(r.Top + H - dy)}, from,
                  TRect{0, 0, I(f.Source), I(PH)});
  } else if (fit == u"Fit Width") {
    const TFit f = FitAlong(H, W, PH, PW);
    if (W > 2 && f.Target > 2)
      c->CopyRect(TRect{r.Left + dx, r.Top, I(r.Left + W), I(r.Top + f.Target - dy)}, from,
                  TRect{0, 0, I(PW), I(f.Source)});
  }
  // A highlighted picture gets a highlight-coloured frame in place of the usual cell lines.
  if (FControlCell.Highlight) {
    c->Brush()->SetColor(clHighlight);
    c->FrameRect(r);
    SkipLineDrawing = true;
  }
}

void TqxCustomDBGrid::DrawImageIndexCell(TField* Field, const String& Parameters, Integer DataRow) {
  // Draws one image-list image, centred in the cell, through an off-screen bitmap of the image
  // list's size.
  PrepareControlCellColors(Field);
  TCanvas* c = Canvas();
  const TRect& r = FControlCell.Rect;
  const Integer IW = FImageList->Width(), IH = FImageList->Height(), W = r.Width(), H = r.Height();
  // An image list with no size has nothing to draw, and the cell keeps only its colours.
  if (IW < 1 || IH < 1) return;
  TBitmap work;
  work.SetSize(IW, IH);
  const TColor alternate = FPaintOptions->AlternatingRowColor();
  // Alternating-row colouring applies only to unhighlighted data rows and only when the paint
  // options enable it for data columns.
  const bool alternating = alternate != clNone &&
                           FPaintOptions->AlternatingRowRegions().Contains(TqxAlternatingRowRegion::arrDataColumns) &&
                           DataRow >= 0 && IsAlternatingRow(DataRow) && !FControlCell.Highlight;
  work.Canvas()->Brush()->SetColor(alternating ? alternate : c->Brush()->Color());
  // Centres the image but never starts it above or left of the cell. Example: cell {0,0,30,20}
  // with a 16x16 image gives left 7, top 2.
  const TRect target{std::max(r.Left, (r.Left + r.Right - IW) / 2), std::max(r.Top, (r.Top + r.Bottom - IH) / 2), 0,
                     0};
  const TRect to{target.Left, target.Top, target.Left + std::min(IW, W), target.Top + std::min(IH, H)};
  // The copied source part is at most two pixels smaller than the cell in each direction.
  const TRect workRect{0, 0, std::min(W - 2, IW), std::min(H - 2, IH)};
  // With a transparent list, the work bitmap starts as a copy of what the canvas already shows, so
  // the image lands on the cell's real background.
  if (FImageList->DrawingStyle() == TDrawingStyle::dsTransparent)
    work.Canvas()->CopyRect(TRect{0, 0, to.Width(), to.Height()}, c, to);
  else
    work.Canvas()->FillRect(TRect{0, 0, IW, IH});
  if (!Field->IsNull()) {
    Int64 index = -1;
    if (DynCast<TIntegerField>(Field)) {
      index = Field->AsInteger();
    } else if (DynCast<TFloatField>(Field)) {
      const double v = Field->AsFloat();
      // Non-finite, negative or too-large values are skipped; the bound keeps Round within the
      // Integer range.
      if (std::isfinite(v) && v >= 0 && v < 2147483647.5) index = Round(v);
    }
    // An index outside the list leaves the work bitmap with just its background.
    if (index >= 0 && index < FImageList->Count())
      FImageList->Draw(work.Canvas(), 0, 0, static_cast<Integer>(index));
  }
  // "Shrink To Fit" scales the whole work bitmap into the cell. Otherwise its top-left part is
  // copied unscaled.
  if (Token(Parameters, 0) == u"Shrink To Fit")
    c->StretchDraw(to, &work);
  else
    c->CopyRect(to, work.Canvas(), workRect);
  if (isDrawFocusRect) qxDrawFocusFrame(c, r);
}

// ---- Check boxes ---------------------------------------------------------------------------------

void TqxCustomDBGrid::DrawCheckBoxCell(TField* Field, const String& Parameters, Integer Buffered) {
  // Parameters hold the checked text and then the unchecked text, for example "Y;N".
  const std::vector<String> values = qx::SplitItems(Parameters, u";");
  const String checkedValue = qx::Item(values, 0), uncheckedValue = qx::Item(values, 1);
  // A calculated field named "selected", in any letter case, shows whether the grid's row is
  // selected, not a field value.
  const bool selectionColumn =
      Field->FieldKind() == TFieldKind::fkCalculated && LowerCase(Field->FieldName()) == u"selected";
  const bool boolean = DynCast<TBooleanField>(Field) && !selectionColumn;
  String text;
  bool value = false;
  {
    TRecordScope at(FDataLink, Buffered);
    if (selectionColumn) {
      // Maps the selection to the two parameter texts, so the comparison below yields the
      // selection state.
      text = IsSelected() ? checkedValue : uncheckedValue;
    } else {
      text = GetFieldValue(FControlCell.DataCol);
      if (boolean) value = Field->AsBoolean();
    }
    // Colours are prepared while the cell's record is still active, as the highlight test and
    // colour handler read it.
    PrepareControlCellColors(Field);
    if (ChangedBrushColor) Canvas()->FillRect(FControlCell.Rect);
  }
  const TRect& r = FControlCell.Rect;
  // Centres a 10-pixel box. Example: cell {0,0,30,20} gives x = 10 and y = 5.
  const Integer x = (r.Left + r.Right - 10) / 2, y = (r.Top + r.Bottom - 10) / 2;
  if (!DrawCellInfo->DefaultDrawContents) return;
  // Boolean fields use their value. Every other field is checked when its text equals the first
  // parameter, ignoring case.
  const bool checked = boolean ? value : qxStrSameText(text, checkedValue);
  DrawCheckBox(TRect{x, y, x + 10, y + 10}, FControlCell.Col, FControlCell.Row, checked);
}

void TqxCustomDBGrid::DrawCheckBox(const TRect& ARect, Integer ACol, Integer, bool Checked) {
  // Without the global intl object, the style is auto, which follows NewStyleControls.
  const TqxCheckBoxInGridStyle style =
      qxGlobalIntl ? qxGlobalIntl->CheckBoxInGridStyle() : TqxCheckBoxInGridStyle::cbStyleAuto;
  const bool checkMark = style == TqxCheckBoxInGridStyle::cbStyleCheckmark ||
                         style == TqxCheckBoxInGridStyle::cbStyleCheckmarkFlat ||
                         (style == TqxCheckBoxInGridStyle::cbStyleAuto && NewStyleControls());
  // The drawn box is one pixel bigger than ARect on the top and left and two pixels bigger on the
  // right and bottom.
  TRect box{ARect.Left - 1, ARect.Top - 1, ARect.Right + 2, ARect.Bottom + 2};
  if (UseRightToLeftAlignment()) {
    // Moves the box to start one pixel left of its old right edge, keeping its width. Example:
    // {9,..,22} becomes {21,..,34}.
    const Integer left = box.Left, right = box.Right;
    box.Left = right - 1;
    box.Right = 2 * right - left - 1;
  }
  // The column found by this column's field name decides the disabled look.
  const bool readOnly = ColumnByName(FieldName(ACol))->ReadOnly();
  if (checkMark) {
    DrawCheckMarkBox(box, Checked, readOnly, style == TqxCheckBoxInGridStyle::cbStyleCheckmarkFlat);
    return;
  }
  TCanvas* c = Canvas();
  RECT frame = box;
  // The classic frame is drawn unchecked; the mark is added by hand below.
  DrawFrameControl(c->Handle(), &frame, DFC_BUTTON, DFCS_BUTTONCHECK | (readOnly ? DFCS_INACTIVE : 0));
  if (!Checked) return;
  c->Pen()->SetColor(clBlack);
  c->Pen()->SetWidth(1);
  const Integer L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
  // Two diagonals across ARect, each three pixels thick, form a cross.
  const TRect lines[] = {{R - 2, T + 2, L + 1, B - 1}, {R - 3, T + 2, L + 1, B - 2}, {R - 2, T + 3, L + 2, B - 1},
                         {L + 2, T + 2, R - 1, B - 1}, {L + 3, T + 2, R - 1, B - 2}, {L + 2, T + 3, R - 2, B - 1}};
  for (const TRect& l : lines) {
    c->MoveTo(l.Left, l.Top);
    c->LineTo(l.Right, l.Bottom);
  }
}

// Themes draw the normal or disabled check-box element. Without themes, the classic frame control
// is drawn with checked, flat and inactive flags.
void TqxCustomDBGrid::DrawCheckMarkBox(const TRect& Box, bool Checked, bool ReadOnly, bool Flat) {
  TCanvas* c = Canvas();
  if (qxThemesActive(this)) {
    TThemedButton part = Checked ? TThemedButton::tbCheckBoxCheckedNormal : TThemedButton::tbCheckBoxUncheckedNormal;
    if (ReadOnly)
      part = Checked ? TThemedButton::tbCheckBoxCheckedDisabled : TThemedButton::tbCheckBoxUncheckedDisabled;
    ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(part), Box);
    return;
  }
  RECT frame = Box;
  DrawFrameControl(c->Handle(), &frame, DFC_BUTTON,
                   DFCS_BUTTONCHECK | (Checked ? DFCS_CHECKED : 0) | (Flat ? DFCS_FLAT : 0) |
                       (ReadOnly ? DFCS_INACTIVE : 0));
}

// ---- Embedded controls ---------------------------------------------------------------------------

void TqxCustomDBGrid::DrawCustomControlCell(TWinControl* Control, TField* Field) {
  // Sizes the control to the cell, lets the data-cell handler run, and then paints a copy of the
  // control into the cell.
  const TRect& r = FControlCell.Rect;
  const Integer W = r.Width(), H = r.Height();
  if (Control->Width() != W || Control->Height() != H) {
    // With sizing disabled, the control only grows: each side becomes the larger of its own and
    // the cell's.
    if (ColumnByName(Field->FieldName())->DisableSizing())
      Control->SetBounds(Control->Left(), Control->Top(), std::max(Control->Width(), W),
                         std::max(Control->Height(), H));
    else
      Control->SetBounds(Control->Left(), Control->Top(), W, H);
  }
  TCanvas* c = Canvas();
  c->Lock();
  // Unlocks the canvas and restores opaque background mode on every exit, including when the
  // handler throws.
  struct TCanvasBack {
    TCanvas* C;
    ~TCanvasBack() {
      C->Unlock();
      SetBkMode(C->Handle(), OPAQUE);
    }
  } back{c};
  SetBkMode(c->Handle(), TRANSPARENT);
  PrepareControlCellColors(Field);
  try {
    DoDrawDataCell(r, Field, FControlCell.State);
  } catch (...) {
    // A failing draw handler costs this cell its copy of the control.
    return;
  }
  // A brush changed by the colour setup or the handler repaints the cell before the copy is drawn
  // over it.
  if (ChangedBrushColor) c->FillRect(r);
  PaintControlIntoCell(Control, r);
}

void TqxCustomDBGrid::PaintControlIntoCell(TWinControl* Control, const TRect& Rect) {
  // A control never shown yet (prepared hidden when its form was loaded)
  // has not laid out its own children, such as a spin edit's buttons: that
  // happens when its window is made and sized, so the copy waits for it.
  Control->HandleNeeded();
  TCanvas* c = Canvas();
  HDC dc = c->Handle();
  // The copy's text takes the colour the cell chose.
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(c->Font()->Color())));
  // csPaintCopy is on only while the copy is painted; TDcBack removes it and restores the DC on
  // every exit.
  Control->SetControlState(Control->ControlState() + TControlStateItem::csPaintCopy);
  const int saved = SaveDC(dc);
  struct TDcBack {
    TWinControl* Control;
    HDC Dc;
    int Saved;
    ~TDcBack() {
      RestoreDC(Dc, Saved);
      Control->SetControlState(Control->ControlState() - TControlStateItem::csPaintCopy);
    }
  } back{Control, dc, saved};
  // A control with a border is drawn one pixel further in on each side.
  const Integer b = qxGetBorderStyleProp(Control) ? 1 : 0;
  POINT org{};
  if (UseRightToLeftAlignment()) {
    // The copy is drawn the right way round: the grid's mirrored mapping
    // is undone first.
    SetMapMode(dc, MM_TEXT);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // Places the control's top-left at the cell's top-left, counted from the right edge of the
    // client area.
    SetWindowOrgEx(dc, -(ClientWidth() - Rect.Right + b), -(Rect.Top + b), nullptr);
  } else {
    GetWindowOrgEx(dc, &org);
    // Shifts the origin so that the control's point (0,0) maps to the cell's top-left plus the
    // border.
    SetWindowOrgEx(dc, org.X - (Rect.Left + b), org.Y - (Rect.Top + b), nullptr);
  }
  // Clipping in the shifted coordinates keeps the copy inside the cell.
  IntersectClipRect(dc, 0, 0, Rect.Width(), Rect.Height());
  // The control paints into the grid's DC passed as wParam.
  Control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(Rect.Height()));
  // TqxDataInspector controls get no separate painting of their child controls.
  if (qxIsKindOfNamed(Control, u"TqxDataInspector")) return;
  for (Integer i = 0; i < Control->ControlCount(); ++i) {
    auto* child = DynCast<TWinControl>(Control->Controls(i));
    // Visible child windows are painted at their own positions within the control, after the
    // control itself, so they appear on top.
    if (child && child->Visible()) child->PaintTo(dc, child->Left(), child->Top());
  }
}
