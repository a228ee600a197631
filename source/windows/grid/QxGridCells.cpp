// TqxCustomDBGrid: drawing one cell. DrawCell handles the title row (with
// its group header and search cell), the indicator column and the data
// cells: colours and their precedence, the text writer, title images, the
// themed title look, indicator icons, grouped values and the row lines.
// Every step that moves the data link's active record puts it back before
// the cell is done, also when an exception passes.
#include <algorithm>
#include <cmath>

#include "platform/core/SysUtils.h"
#include "platform/dbctrls/DBGrids.h"
#include "platform/graphics/Themes.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxIndexes.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"
#include "source/windows/grid/QxGridRecords.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "source/windows/grid/qxbitmap.h"

using QO = TqxDBGridOption;

namespace qxgrid {
namespace {

// ColorToRGB turns system colours into their current value before the test, so clWindow counts as
// white only while the system's window colour is white. The mask keeps only the 24 colour bits.
bool IsWhite(TColor C) { return (ColorToRGB(C) & 0xFFFFFF) == 0xFFFFFF; }

// Swaps left and right justification for right-to-left output; a centred alignment stays centred.
TAlignment Mirrored(TAlignment A) {
  if (A == TAlignment::taLeftJustify) return TAlignment::taRightJustify;
  if (A == TAlignment::taRightJustify) return TAlignment::taLeftJustify;
  return A;
}

// The numeric alignment code that qxDrawCellText takes: 0 for left, 1 for right, 2 for centre.
Integer AlignmentCode(TAlignment A) {
  return A == TAlignment::taRightJustify ? 1 : A == TAlignment::taCenter ? 2 : 0;
}

// Image indexes of the indicator list.
constexpr Integer kArrow = 0, kEdit = 1, kInsert = 2, kMultiSelect = 3, kMultiArrow = 4;

}  // namespace
}  // namespace qxgrid

using namespace qxgrid;

// ---- DrawCell ----------------------------------------------------------------------------------

void TqxCustomDBGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
  // The draw information is computed again for each cell, because the boundaries depend on the
  // current scroll position and sizes.
  TGridDrawInfo info;
  CalcDrawInfo(info);
  // Rows past the last fully visible row are not drawn.
  if (ARow > info.Vert.LastFullVisibleCell) return;
  // A negative data row is a title row and a negative data column is the indicator column; the
  // dispatch below relies on both.
  const Integer dataRow = GridToDataRow(ARow);
  const Integer dataCol = GridToDataColumn(ACol);
  TDataSet* ds = FDataLink->DataSet();
  // Skips rows below the last buffered record. For example, with 10 buffered records and
  // FRowOffset 1, data rows 9 and above are left undrawn. An inactive or empty data set still
  // draws every row.
  if (FDataLink->Active() && ds && ds->Active() && FDataLink->RecordCount() > 0 &&
      dataRow >= FDataLink->RecordCount() - FRowOffset)
    return;
  // Both flags are per cell. DrawCellLines sets SkipLineDrawing, so it must be cleared here before
  // each cell.
  isDrawFocusRect = false;
  SkipLineDrawing = false;
  TRect r = ARect;
  // The text rectangle is cut at twice the control's width.
  r.Right = std::min(r.Right, 2 * Width());
  FTextRect = r;
  TCanvas* c = Canvas();
  // Fixed cells, which include the titles and the indicator, take the title font; every other cell
  // takes the grid's font.
  c->Font()->Assign(AState.Contains(gdFixed) ? FTitleFont : Font());

  // DrawCellInfo is shared by the steps that follow. OnBeforeDrawCell and CalcGroupDrawInfo may
  // clear the Default flags, which turn off the background, the top and bottom lines, or the
  // contents.
  DrawCellInfo->Rect = r;
  DrawCellInfo->State = AState;
  DrawCellInfo->DataCol = dataCol;
  DrawCellInfo->DataRow = dataRow;
  DrawCellInfo->Field = dataCol < 0 ? nullptr : FDataLink->GetField(dataCol);
  DrawCellInfo->DefaultDrawBackground = true;
  DrawCellInfo->DefaultDrawHorzTopLine = true;
  DrawCellInfo->DefaultDrawHorzBottomLine = true;
  DrawCellInfo->DefaultDrawContents = true;

  // The record scope moves the active record to this row (or to -1 when the link is inactive) and
  // puts it back when the block ends, so the grouping and the handler read this row's values.
  if (!FGroupFieldName.empty() || OnBeforeDrawCell) {
    TRecordScope keep(FDataLink, FDataLink->Active() ? dataRow : -1);
    CalcGroupDrawInfo(String(), DrawCellInfo);
    if (OnBeforeDrawCell) OnBeforeDrawCell(this, DrawCellInfo);
    if (dataCol >= 0 && dataCol < static_cast<Integer>(ColItems.size())) {
      TqxColumn* column = ColItems[static_cast<std::size_t>(dataCol)];
      // Each column's flag array is created on first use and has room for 256 rows. Data rows
      // above 255 are not recorded.
      if (!column->ColumnFlags) column->ColumnFlags = std::make_unique<std::array<Byte, 256>>();
      // Bit 1 marks that the bottom line is turned off and bit 2 that the top line is turned off.
      // For example, a grouped value repeated above and below gives 3.
      if (dataRow >= 0 && dataRow <= 255)
        (*column->ColumnFlags)[static_cast<std::size_t>(dataRow)] =
            static_cast<Byte>((DrawCellInfo->DefaultDrawHorzBottomLine ? 0 : 1) |
                              (DrawCellInfo->DefaultDrawHorzTopLine ? 0 : 2));
    }
  }

  // The default brush is set before DrawControlCell, so a control cell and the text writer both
  // start from the title or grid colour.
  c->Brush()->SetColor(AState.Contains(gdFixed) ? FTitleColor : Color());
  // When a control draws the cell itself, only the end-of-cell step runs, which includes the
  // grouping line and OnAfterDrawCell.
  if (DrawControlCell(ACol, ARow, ARect, AState)) {
    AfterDrawCell(DrawCellInfo);
    return;
  }
  // The search cell takes a title row's place while PaintingSearchCell is set. Data cells are
  // drawn only while the link is active, so an inactive grid shows empty data cells.
  if (dataRow < 0 && dataCol >= 0 && PaintingSearchCell) {
    WriteCellText(Columns(dataCol)->SearchValue(), TAlignment::taLeftJustify, false);
    DrawCellLines(r, ACol, AState, ARow);
  } else if (dataRow < 0) {
    DrawTitleCell(ACol, ARow, dataCol, r, AState);
  } else if (dataCol < 0) {
    DrawIndicatorCell(ARow, dataRow, r);
  } else if (FDataLink->Active()) {
    DrawDataCell(ACol, ARow, dataCol, dataRow, r, AState);
  }
  AfterDrawCell(DrawCellInfo);
}

// ---- Data cells -------------------------------------------------------------------------------------

bool TqxCustomDBGrid::IsCellHighlighted(Integer, Integer DataRow, const String&, TGridDrawState State) {
  // A cell is highlighted when the grid marks it as selected, or when it lies on the current row
  // and ActiveRecordColor is set. Without dgAlwaysShowSelection this also needs focus. With
  // dgMultiSelect, a non-fixed cell follows only the row cache and overrides both: a selected row
  // lights up even without focus, and the current row stays plain unless it is selected.
  bool highlighted = State.Contains(gdSelected) ||
                     (DataRow == GridToDataRow(Row()) && FPaintOptions->ActiveRecordColor() != clNone);
  if (highlighted && !FOptions.Contains(QO::dgAlwaysShowSelection)) highlighted = FFocused;
  if (FOptions.Contains(QO::dgMultiSelect) && !State.Contains(gdFixed)) highlighted = IsRowSelected(DataRow);
  return highlighted;
}

// Everything up to DoDrawDataCell runs with the active record moved to this row, so field values,
// colours and handlers all see the drawn record.
void TqxCustomDBGrid::DrawDataCell(Integer ACol, Integer ARow, Integer DataCol, Integer DataRow, const TRect& ARect,
                                   TGridDrawState AState) {
  TCanvas* c = Canvas();
  TField* field = FDataLink->GetField(DataCol);
  {
    // The record index adds the row offset and the top record to the data row. For example, data
    // row 2 with FRowOffset 1 and FTopRecord 0 reads buffer record 3.
    TRecordScope keep(FDataLink, DataRow + FRowOffset + FTopRecord);
    FCalcCellRow = DataRow;
    FCalcCellCol = DataCol;
    // GetFieldValue may set FieldMappedText; when it does, the text is drawn left-justified
    // whatever the field's alignment.
    FieldMappedText = false;
    const String text = GetFieldValue(DataCol);
    const bool highlight = IsCellHighlighted(DataCol, DataRow, text, AState);
    // A cell whose control type is URL-Link is underlined. It is red while it is the cell held in
    // URLLinkActiveCol and URLLinkActiveRow, and blue otherwise.
    if (TqxCacheColInfoItem* item = CacheItem(ACol); item && item->ControlType == u"URL-Link") {
      c->Font()->SetStyle(c->Font()->Style() + TFontStyle::fsUnderline);
      c->Font()->SetColor(URLLinkActiveCol == ACol && URLLinkActiveRow == ARow ? clRed : clBlue);
    }
    const bool current = ACol == Col() && ARow == Row();
    bool suppressed = false;
    // With themes on, a highlighted current cell is neither highlighted nor written while the
    // window with focus is a child of the grid, unless the current record is multi-selected. The
    // child window covers that cell.
    if (highlight && current && qxThemesActive(this) && HandleAllocated() && !IsSelected()) {
      const HWND focus = GetFocus();
      suppressed = focus && IsChild(Handle(), focus);
    }
    if (highlight && !suppressed) {
      // Without row select, the focused cell itself gets clHighlight and the rest of a highlighted
      // row gets GetHighlightColor.
      c->Brush()->SetColor(!FOptions.Contains(QO::dgRowSelect) && current ? clHighlight : GetHighlightColor());
      c->Font()->SetColor(clHighlightText);
    }
    // The colour handler runs after the highlight, so it has the last word on the font and brush.
    DoCalcCellColorsDetect(field, AState, highlight, c->Font(), c->Brush());
    TAlignment alignment = field ? field->Alignment() : TAlignment::taLeftJustify;
    if (FieldMappedText) alignment = TAlignment::taLeftJustify;
    // In fixed data columns, the data column is below FixedCols minus FIndicatorOffset. For
    // example, FixedCols 2 with an indicator leaves only data column 0 fixed, and its fill reaches
    // one pixel lower unless the bottom data line is hidden.
    if (DrawCellInfo->DefaultDrawBackground) {
      if (DataCol < TCustomGrid::FixedCols() - FIndicatorOffset) {
        TRect fill = ARect;
        if (!FOptions.Contains(QO::dgHideBottomDataLine)) fill.Bottom += 1;
        FillWithFixedBitmap(fill, DataRow, clNone);
      } else if (FPaintOptions->HaveBackgroundForDataCells()) {
        FillWithBlendBitmap(ARect, DataRow, clNone);
      } else if (FDefaultDrawing && !suppressed && !DrawCellInfo->DefaultDrawContents) {
        TRect fill = ARect;
        if (!DrawCellInfo->DefaultDrawHorzTopLine) fill.Top -= 1;
        if (!DrawCellInfo->DefaultDrawHorzBottomLine) fill.Bottom += 1;
        FillWithBlendBitmap(fill, DataRow, clNone);
      }
    }
    if (FDefaultDrawing && !suppressed && DrawCellInfo->DefaultDrawContents) {
      // In a right-to-left grid, the alignment is mirrored unless OkToChangeFieldAlignment accepts
      // the field's own alignment.
      if (UseRightToLeftAlignment() && !OkToChangeFieldAlignment(field, alignment)) alignment = Mirrored(alignment);
      // The writer fills the cell only for a highlighted cell or after the colour handler changed
      // the brush; otherwise the background is left as it already is.
      WriteCellText(text, alignment, !highlight && !ChangedBrushColor);
    }
    // An exception from the data-cell handler is swallowed here. The record scope still ends at
    // the closing brace, so the lines below are drawn with the active record back in place.
    try {
      DoDrawDataCell(ARect, field, AState);
    } catch (...) {
      // A handler's failure costs only its own drawing.
    }
  }
  DrawCellLines(ARect, ACol, AState, ARow);
}

// Only the first column that shows this field is checked. A column with a control type draws no
// text when it has no custom control, or when its control is one of the four kinds named below.
void TqxCustomDBGrid::DefaultDrawDataCell(const TRect& Rect, TField* Field, TGridDrawState) {
  if (!Field) return;
  for (Integer k = 0; k < FDataLink->FieldCount(); ++k) {
    if (FDataLink->GetField(k) != Field) continue;
    // The cache is indexed by grid column, so the data column index gets the indicator offset
    // added.
    if (TqxCacheColInfoItem* item = CacheItem(k + FIndicatorOffset); item && !item->ControlType.empty()) {
      TWinControl* control = item->CustomControl;
      if (!control)
        return;
      for (const char16_t* name : {u"TqxExpandButton", u"TqxRadioGroup", u"TqxCheckbox", u"TqxMonthCalendar"})
        if (qxIsKindOfNamed(control, name)) return;
    }
    break;
  }
  DrawTitleText(Canvas(), Rect, 2, 2, Field->DisplayText(), Field->Alignment(), 0);
}

// ---- Title cells -------------------------------------------------------------------------------------

bool TqxCustomDBGrid::IsThemedTitle() {
  // A title bitmap (Row1Bitmap) turns the themed look off, so FillTitleBackground can copy the
  // bitmap instead.
  return qxThemesActive(this) && !FDisableThemesInTitle && !FPaintOptions->Row1Bitmap;
}

// The clip reaches one pixel past the cell's right edge. For the indicator, the element is drawn 6
// pixels wider and 1 taller than the cell, and the clip cuts it back.
void TqxCustomDBGrid::DrawThemedHeader(const TRect& ARect, Integer ACol, bool Pressed, bool Indicator) {
  TThemedHeader state = TThemedHeader::thHeaderItemNormal;
  TRect clip = ARect;
  clip.Right += 1;
  TRect box = clip;
  if (Pressed) {
    state = TThemedHeader::thHeaderItemPressed;
  } else if (Indicator) {
    box = ARect;
    box.Right += 6;
    box.Bottom += 1;
  } else if ((FTitleButtons || FTitleMenuAttributes->SortOrFilterEnabled()) && titleLastMouseY == 0 &&
             !UseDragCanvas) {
    const String group = ColumnByName(FieldName(ACol))->GroupName();
    Integer s = ACol, e = ACol;
    // For a column in a group, with the mouse over the group's title, s..e becomes the group's
    // whole column span, so every column of the group lights up together.
    if (MouseOverGroupTitle && !group.empty()) GroupNameCellRect(ACol, 0, s, e, true);
    const bool over = titleLastMouseX == ACol || (MouseOverGroupTitle && s <= titleLastMouseX && titleLastMouseX <= e);
    bool hot = false;
    if (over) {
      // An ungrouped column is hot whenever the mouse is over it. For a grouped column, the top
      // (group) part lights only while the mouse is over the group title, and the lower part only
      // while it is over a child title and not the group title.
      if (group.empty()) hot = MouseOverGroupChild || MouseOverGroupTitle;
      else if (ARect.Top == 0) hot = MouseOverGroupTitle;
      else hot = MouseOverGroupChild && !MouseOverGroupTitle;
    }
    if (hot) state = TThemedHeader::thHeaderItemHot;
  }
  ThemeServices()->DrawElement(Canvas()->Handle(), ThemeServices()->GetElementDetails(state), box, &clip);
}

// Any of the sort, filter or grouping options allows the drop-down. For a blob field with
// filtering on, it stays allowed only for string and memo types or a RichEdit control type. The
// handler decides last. Field must not be null.
bool TqxCustomDBGrid::TitleDropDownAllowed(TField* Field) {
  const TqxSortFilterOptions o = FTitleMenuAttributes->Options();
  using SF = TqxSortFilterOption;
  bool allowed = o.Contains(SF::sfoSortAscending) || o.Contains(SF::sfoSortDescending) || o.Contains(SF::sfoFilter) ||
                 o.Contains(SF::sfoGrouping);
  if (allowed && DynCast<TBlobField>(Field) && o.Contains(SF::sfoFilter)) {
    const TFieldType t = Field->DataType();
    String type, data;
    GetControlInfo(Field->FieldName(), type, data);
    allowed = t == TFieldType::ftString || t == TFieldType::ftWideString || t == TFieldType::ftMemo ||
              t == TFieldType::ftWideMemo || type == u"RichEdit";
  }
  if (OnCanShowTitleDropDown) OnCanShowTitleDropDown(this, Field->FieldName(), allowed);
  return allowed;
}

// The image indexes run: 0 plain and 3 filtered for an unsorted column, 1 and 4 for an ascending
// sort column, and 2 and 5 for a descending one. A group header never gets a sort mark, because
// its sort field stays empty.
void TqxCustomDBGrid::ChooseSortFilterImage(TField* Field, bool GroupHeader, TqxTitleImageAttributes& Attributes) {
  if (!Field || !TitleDropDownAllowed(Field)) return;
  Attributes.Margin = 1;
  const bool filtered = FormGridFilterTypes && FormGridFilterTypes->FindItem(Field->FieldName()) != nullptr;
  String sortField;
  bool descending = false;
  if (!GroupHeader) {
    TDataSet* ds = FDataLink->DataSet();
    sortField = ds ? qxGetFirstIndexField(ds) : String();
    descending = ds && qxIsDescendingIndex(ds);
    // The sort field comes from the data set's first index field, and the handler may replace both
    // the field and its direction. The name is then matched without regard to case.
    if (OnQuerySortField) OnQuerySortField(this, sortField, descending);
  }
  if (!sortField.empty() && SameText(Field->FieldName(), sortField))
    Attributes.ImageIndex = descending ? (filtered ? 5 : 2) : (filtered ? 4 : 1);
  else
    Attributes.ImageIndex = filtered ? 3 : 0;
}

// Draws one title cell. A column's group header is the cell part at the top (Top 0) of a column
// with a group name, and it takes the group's name and centred alignment.
void TqxCustomDBGrid::DrawTitleCell(Integer ACol, Integer ARow, Integer DataCol, TRect ARect, TGridDrawState) {
  TCanvas* c = Canvas();
  const bool mapped = DataCol >= 0 && DataCol < FDataLink->FieldCount();
  // The indicator's title cell, and a column without a field while UseTFields is on, get only a
  // background.
  if (DataCol < 0 || (!mapped && FUseTFields)) {
    if (IsThemedTitle()) DrawThemedHeader(ARect, ACol, false, DataCol < 0);
    else if (DrawCellInfo->DefaultDrawBackground) FillTitleBackground(ARect, clNone);
    return;
  }
  TAlignment titleAlignment = FTitleAlignment;
  // The first data column's title invalidates the indicator button, so the button is painted again
  // over the title area.
  if (DataCol == 0 && FOptions.Contains(QO::dgIndicator) && FIndicatorButton && FIndicatorButton->Visible())
    FIndicatorButton->Invalidate();
  TField* field = mapped ? FDataLink->GetField(DataCol) : nullptr;
  String label = field ? field->DisplayLabel() : String();
  String name = field ? field->FieldName() : String();
  if (!FUseTFields && FDataLink->FieldCount() == 0 && DataCol < FSelected->Count())
    name = qxStrBeforeChar(FSelected->Strings(DataCol) + u"\t", u'\t');
  Integer line = 0;
  if (!FUseTFields && FindSelectedLine(name, line)) {
    Integer pos = 1;
    String token;
    // Three calls to the tokenizer leave the third tab-separated token in token, and that token
    // becomes the title.
    for (int i = 0; i < 3; ++i) qxStrNextToken(FSelected->Strings(line), u"\t", pos, token);
    label = token;
  }
  TqxColumn* column = ColumnByName(name);
  const String group = column->GroupName();
  TqxTitleImageAttributes attributes;
  attributes.IsGroupHeader = !group.empty() && ARect.Top == 0;
  String titleName = name;
  if (attributes.IsGroupHeader) {
    titleName = group;
    titleAlignment = TAlignment::taCenter;
  }
  DoCalcTitleAttributes(titleName, c->Font(), c->Brush(), titleAlignment);
  TRect background = ARect;
  if (!UseDragCanvas) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const Integer boundary = info.Horz.FixedBoundary;
    // Only a group header drawn from a fixed column reaches over the fixed
    // boundary; its fixed part is the only one nobody else paints (the
    // scrolled columns draw their own part afterwards).
    if (background.Left < boundary && background.Right > boundary) background.Right = boundary;
  }
  // The cell looks pressed while a title button is clicked: the group header when a group title
  // was clicked, or the clicked column's own title part.
  const bool pressed =
      FTitleButtons && !UseDragCanvas && TitleClickColumn >= 0 &&
      ((TitleClickGroupTitle && ARect.Top == 0) || (TitleClickColumn == ACol && (ARect.Top > 0 || group.empty())));
  if (DrawCellInfo->DefaultDrawBackground) {
    if (IsThemedTitle()) {
      DrawThemedHeader(background, ACol, pressed, false);
    } else if (ChangedBrushColor) {
      c->FillRect(background);
    } else {
      FillTitleBackground(background, clNone);
    }
  }
  if (mapped) {
    if (FTitleMenuAttributes->SortOrFilterEnabled()) ChooseSortFilterImage(field, attributes.IsGroupHeader, attributes);
    DoCalcTitleImage(field, attributes);
  }
  TImageList* images = EffectiveTitleImageList();
  // A left or right image narrows FTextRect, so the title text does not overlap it. For example,
  // with Left 100, Margin 1 and a 16-pixel image, the image sits at x 101 and the text starts at
  // 117. A centred image keeps the rectangle, and its title text is skipped below.
  if (attributes.ImageIndex >= 0 && images && DrawCellInfo->DefaultDrawBackground) {
    const Integer w = images->Width(), h = images->Height(), p = pressed ? 1 : 0;
    const Integer top = p + (ARect.Top + ARect.Bottom - h) / 2;
    Integer x = 0;
    switch (attributes.Alignment) {
      case TAlignment::taLeftJustify:
        x = ARect.Left + attributes.Margin + p;
        FTextRect.Left = qxMin(w + ARect.Left + attributes.Margin, ARect.Right);
        break;
      case TAlignment::taRightJustify:
        x = ARect.Right + p - w - attributes.Margin;
        FTextRect.Right = qxMax(ARect.Right - w - attributes.Margin, ARect.Left);
        break;
      case TAlignment::taCenter:
        x = p + (ARect.Left + ARect.Right - w) / 2;
        break;
    }
    images->Draw(c, x, top, attributes.ImageIndex);
  }
  bool defaultDrawing = true;
  // The top row of a grouped column goes to the group header handler; every other title cell goes
  // to the title handler.
  if (mapped && ARect.Top < 1 && !group.empty())
    DoDrawGroupHeaderCell(c, group, defaultDrawing, ARect);
  else
    DoDrawTitleCell(c, field, defaultDrawing, ARect);
  if (defaultDrawing && attributes.Alignment != TAlignment::taCenter) {
    const bool groupPart = !group.empty() && ARect.Top == 0;
    // While dragging, the column's own label is written even in the group part.
    WriteCellText(groupPart && !UseDragCanvas ? group : label, titleAlignment, !ChangedBrushColor);
  }
  (void)ARow;
}

// ---- Indicator cells ---------------------------------------------------------------------------------

void TqxCustomDBGrid::DrawIndicatorCell(Integer ARow, Integer DataRow, const TRect& ARect) {
  // The background reaches one pixel left, up and down past the cell, and one pixel less downwards
  // when the bottom data line is hidden.
  TCanvas* c = Canvas();
  TRect background{ARect.Left - 1, ARect.Top - 1, ARect.Right, ARect.Bottom + 1};
  if (FOptions.Contains(QO::dgHideBottomDataLine)) background.Bottom -= 1;
  if (IsThemedTitle()) {
    ThemeServices()->DrawElement(c->Handle(), ThemeServices()->GetElementDetails(TThemedHeader::thHeaderItemNormal),
                                 TRect{ARect.Left - 1, ARect.Top, ARect.Right, ARect.Bottom + 1});
  } else if (DrawCellInfo->DefaultDrawBackground) {
    FillWithFixedBitmap(background, -1, FTitleColor);
  }
  if (!FDataLink->Active()) return;
  TDataSet* ds = FDataLink->DataSet();
  const bool active = DataRow + FRowOffset == FDataLink->ActiveRecord();
  const bool multi = FOptions.Contains(QO::dgMultiSelect);
  Integer icon = -1;
  // While the data set is in edit or insert state, only the active row gets an icon. Otherwise the
  // active row shows the arrow, or the selected arrow when it is multi-selected, and other
  // multi-selected rows show the selection mark.
  if (!ds) {
    icon = kArrow;
  } else if (ds->State() == TDataSetState::dsEdit) {
    if (active) icon = kEdit;
  } else if (ds->State() == TDataSetState::dsInsert) {
    if (active) icon = kInsert;
  } else if (active) {
    icon = multi && IsRowSelected(DataRow) ? kMultiArrow : kArrow;
  } else if (multi && IsRowSelected(DataRow)) {
    icon = kMultiSelect;
  }
  // FSelRow records the grid row of the active record, counting the title rows.
  if (active) FSelRow = DataRow + FTitleOffset;
  if (icon < 0) return;
  TBitmap* glyph = IndicatorGlyph(icon);
  if (!glyph) return;
  // The glyph is centred within the default row height, not the actual row height. For example,
  // Top 20, default height 18 and a 10-pixel glyph give y 24. With Right 11 and an 8-pixel glyph,
  // x is 2.
  c->Draw((ARect.Right - glyph->Width()) / 2 + 1, (2 * ARect.Top + DefaultRowHeight() - glyph->Height()) / 2, glyph);
  (void)ARow;
}

// The indicator image in IndicatorIconColor with white transparent; kept
// until the colour changes.
TBitmap* TqxCustomDBGrid::IndicatorGlyph(Integer Index) {
  // An index outside the glyph cache, or a missing image list, gives null, and the caller then
  // draws no icon.
  TImageList* list = qxIndicatorImageList();
  if (!list || Index < 0 || Index >= static_cast<Integer>(FIndicatorGlyphs.size())) return nullptr;
  // A change of IndicatorIconColor drops every cached glyph, so each glyph is built again in the
  // new colour.
  if (FIndicatorGlyphColor != FIndicatorIconColor) {
    for (auto& g : FIndicatorGlyphs) g.reset();
    FIndicatorGlyphColor = FIndicatorIconColor;
  }
  auto& glyph = FIndicatorGlyphs[static_cast<std::size_t>(Index)];
  if (!glyph) {
    auto made = std::make_unique<TBitmap>();
    // A failed image read returns null and caches nothing, so the read is tried again on the next
    // paint.
    if (!list->GetBitmap(Index, made.get())) return nullptr;
    qxReplaceBitmapColor(made.get(), FIndicatorIconColor, clBlack);
    made->SetTransparentColor(clWhite);
    made->SetTransparent(true);
    glyph = std::move(made);
  }
  return glyph.get();
}

// ---- The text writer -------------------------------------------------------------------------------------

void TqxCustomDBGrid::WriteCellText(const String& Text, TAlignment Alignment, bool NoFill) {
  // Nothing is written while the contents are suppressed, as for a repeated grouped value. Title
  // rows are written below, and data cells after the title branch.
  if (!DrawCellInfo->DefaultDrawContents) return;
  TCanvas* c = Canvas();
  if (DrawCellInfo->DataRow < 0) {
    const Integer aCol = DrawCellInfo->DataCol + FIndicatorOffset;
    const bool pressed = !PaintingSearchCell && FTitleButtons && !UseDragCanvas && TitleClickColumn >= 0 &&
                         TitleClickColumn == aCol;
    const Integer p = pressed ? 1 : 0;
    // With TitleLines above 1, each '~' starts a new line, so "A~B" counts 2 lines; with
    // TitleLines 1 it counts as one line. dy centres the block: a rectangle 40 high with 13-pixel
    // text on 2 lines gives dy 7.
    const Integer lines = FTitleLines == 1 ? 1 : qxStrCountChar(Text, u'~') + 1;
    const Integer h = c->TextHeight(Text);
    const Integer dy = static_cast<Integer>(std::lround(FTextRect.Height() / 2.0 - h * lines * 0.5));
    const String text = qxStrReplaceChar(Text, u'~', u'\r');
    Byte flags = wtEndEllipsis | wtNoFill;
    if (OnDrawTitleCell || OnDrawGroupHeaderCell) flags |= wtCustomTitle;
    if (!FUseTFields) flags |= wtShowPrefix;
    bool clipped = false;
    const Integer scrolledLeft = TCustomGrid::CellRect(LeftCol(), 0).Left;
    // When a scrolled column's text would reach under the fixed columns, or the text rectangle
    // starts left of 0, the area up to the first scrolled column is left out of the clip. The clip
    // is reset afterwards, also when drawing throws.
    if (FTextRect.Left < 0 || (aCol >= LeftCol() && scrolledLeft > FTextRect.Left && !UseDragCanvas)) {
      ExcludeClipRect(c->Handle(), 0, 0, std::max(0, scrolledLeft), ClientHeight());
      clipped = true;
    }
    try {
      DrawTitleText(c, FTextRect, p + 2, p + dy, text, Alignment, flags);
    } catch (...) {
      if (clipped) SelectClipRgn(c->Handle(), nullptr);
      throw;
    }
    if (clipped) SelectClipRgn(c->Handle(), nullptr);
    return;
  }
  Byte flags = NoFill ? wtNoFill : 0;
  const TRect& r = DrawCellInfo->Rect;
  // With word wrap, the end ellipsis is added only when the text fits on one line, so wrapped text
  // is not cut short.
  if (FOptions.Contains(QO::dgTrailingEllipsis)) {
    if (!FOptions.Contains(QO::dgWordWrap) || qxFitsOneLine(c->Handle(), r, DT_NOPREFIX | DT_EXPANDTABS | DT_WORDBREAK))
      flags |= wtEndEllipsis;
  }
  if (FOptions.Contains(QO::dgWordWrap)) flags |= wtWordWrap;
  // The text sits 2 pixels down when any row lines are drawn and 1 pixel down otherwise.
  DrawTitleText(c, r, 2, HaveAnyRowLines() ? 2 : 1, Text, Alignment, flags);
}

// Both title and data text go through here, so a derived grid can change the drawing of both at
// once.
void TqxCustomDBGrid::DrawTitleText(TCanvas* ACanvas, const TRect& ARect, Integer DX, Integer DY, const String& Text,
                                    TAlignment Alignment, Byte Flags) {
  WriteGridText(ACanvas, ARect, DX, DY, Text, Alignment, Flags);
}

// A left-to-right canvas goes to qxDrawCellText, with the custom-title flag cleared. The
// right-to-left path below measures the text with DrawText and places it itself.
void TqxCustomDBGrid::WriteGridText(TCanvas* ACanvas, const TRect& ARect, Integer DX, Integer DY, const String& Text,
                                    TAlignment Alignment, Byte Flags) {
  if (ACanvas->CanvasOrientation() != TCanvasOrientation::coRightToLeft) {
    qxDrawCellText(ACanvas, ARect, DX, DY, Text, AlignmentCode(Alignment), Flags & ~wtCustomTitle);
    return;
  }
  // A mirrored canvas: the alignment follows the mirror, and the text is
  // placed so that it ends on the mirrored side.
  Alignment = Mirrored(Alignment);
  const Integer w = ARect.Width(), h = ARect.Height();
  // The rectangle depends on the mirrored alignment and is then moved onto the cell. For example,
  // a centred alignment with DX 2 in a cell 100 wide gives 0..100. A 30-pixel text then spans
  // 35..65 once measured below.
  TRect tr = Alignment == TAlignment::taRightJustify ? TRect{DX, DY, w - 2, h - 1}
             : Alignment == TAlignment::taLeftJustify ? TRect{DX, DY, w, h - 1}
                                                        : TRect{DX < 3 ? 0 : 2, DY, w, h - 1};
  OffsetRect(&tr, ARect.Left, ARect.Top);
  ACanvas->Refresh();
  ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  if (!(Flags & wtNoFill)) ACanvas->FillRect(ARect);
  ACanvas->TextExtent(String());
  HDC dc = ACanvas->Handle();
  SetBkMode(dc, TRANSPARENT);
  UINT format = DT_NOPREFIX | DT_EXPANDTABS |
                (Alignment == TAlignment::taRightJustify ? DT_RIGHT
                 : Alignment == TAlignment::taCenter     ? DT_CENTER
                                                         : DT_LEFT);
  RECT measure = tr;
  DrawText(dc, Text.c_str(), -1, &measure, format | DT_CALCRECT | DT_RTLREADING);
  const Integer textWidth = measure.Right - measure.Left;
  if (Alignment == TAlignment::taLeftJustify) {
    tr.Left = ARect.Left;
    tr.Right = ARect.Left + textWidth + 2;
  } else if (Alignment == TAlignment::taCenter) {
    const Integer middle = (tr.Left + tr.Right) / 2;
    tr.Left = middle - textWidth / 2;
    tr.Right = tr.Left + textWidth;
  }
  format |= DT_RTLREADING;
  if (Flags & wtShowPrefix) format &= ~DT_NOPREFIX;
  if (Flags & wtWordWrap) format |= DT_WORDBREAK;
  // Word break is dropped when the ellipsis is requested or the text fits on one line, so the
  // ellipsis can cut a single line.
  if ((format & DT_WORDBREAK) && ((Flags & wtEndEllipsis) || qxFitsOneLine(dc, tr, format))) format &= ~DT_WORDBREAK;
  if (Flags & wtEndEllipsis) format |= DT_END_ELLIPSIS;
  RECT out = tr;
  DrawText(dc, Text.c_str(), -1, &out, format);
}

// ---- Fills ------------------------------------------------------------------------------------------

void TqxCustomDBGrid::FillWithAlternatingColor(const TRect& Rect) {
  // The alternating bitmap is copied at the same rectangle, so it is laid out in grid coordinates.
  // Otherwise the brush is swapped only for the fill and put back for the drawing that follows.
  TCanvas* c = Canvas();
  if (FPaintOptions->AlternatingColorBitmap) {
    c->CopyRect(Rect, FPaintOptions->AlternatingColorBitmap->Canvas(), Rect);
    return;
  }
  const TColor saved = c->Brush()->Color();
  c->Brush()->SetColor(FPaintOptions->AlternatingRowColor());
  c->FillRect(Rect);
  c->Brush()->SetColor(saved);
}

// CurRelRow is a data row, and a negative value never alternates. Without row lines, and with the
// bottom line not hidden, the fill reaches one pixel lower so no gap is left where the line would
// be.
void TqxCustomDBGrid::FillWithBlendBitmap(const TRect& Rect, Integer CurRelRow, TColor FillColor) {
  TCanvas* c = Canvas();
  TRect r = Rect;
  auto lowerBottom = [&] {
    if (!FOptions.Contains(QO::dgRowLines) && !FOptions.Contains(QO::dgHideBottomDataLine)) r.Bottom += 1;
  };
  if (FPaintOptions->AlternatingRowColor() != clNone &&
      FPaintOptions->AlternatingRowRegions().Contains(TqxAlternatingRowRegion::arrDataColumns) && CurRelRow >= 0 &&
      IsAlternatingRow(CurRelRow)) {
    if (!FOptions.Contains(QO::dgColLinesDisableFixed)) r.Left -= 1;
    lowerBottom();
    FillWithAlternatingColor(r);
  } else if (FPaintOptions->HaveBackgroundForDataCells()) {
    lowerBottom();
    c->CopyRect(r, FPaintOptions->OrigBitmap->Canvas(), r);
  } else if (!OnBeforePaint) {
    if (FillColor != clNone) c->Brush()->SetColor(FillColor);
    c->FillRect(r);
  }
}

// The indicator passes -1 as the row, so it never takes the alternating colour.
void TqxCustomDBGrid::FillWithFixedBitmap(const TRect& Rect, Integer CurRelRow, TColor FillColor) {
  TCanvas* c = Canvas();
  if (FPaintOptions->AlternatingRowColor() != clNone &&
      FPaintOptions->AlternatingRowRegions().Contains(TqxAlternatingRowRegion::arrFixedColumns) && CurRelRow >= 0 &&
      IsAlternatingRow(CurRelRow)) {
    FillWithAlternatingColor(Rect);
  } else if (FPaintOptions->Column1Bitmap) {
    c->CopyRect(Rect, FPaintOptions->Column1Bitmap->Canvas(), Rect);
  } else {
    if (FillColor != clNone) c->Brush()->SetColor(FillColor);
    c->FillRect(Rect);
  }
}

// The fill starts one pixel left of the cell. A title bitmap is copied at the same rectangle.
void TqxCustomDBGrid::FillTitleBackground(const TRect& Rect, TColor FillColor) {
  TCanvas* c = Canvas();
  const TRect r{Rect.Left - 1, Rect.Top, Rect.Right, Rect.Bottom};
  if (FPaintOptions->Row1Bitmap) {
    c->CopyRect(r, FPaintOptions->Row1Bitmap->Canvas(), r);
    return;
  }
  if (FillColor != clNone) c->Brush()->SetColor(FillColor);
  c->FillRect(r);
}

// ---- Grouping and the end of a cell ----------------------------------------------------------------------

void TqxCustomDBGrid::CalcGroupDrawInfo(const String&, TqxCustomDrawGridCellInfo* ADrawCellInfo) {
  // Runs only for the group field's column on data rows, with the active record already on the
  // drawn row. A value equal to the next record's drops the bottom line; one equal to the prior
  // record's drops both the text and the top line. For example, A, A, B shows A once, joined over
  // the first two rows.
  TField* f = ADrawCellInfo->Field;
  if (FGroupFieldName.empty() || !f || !SameText(f->FieldName(), FGroupFieldName) || ADrawCellInfo->DataRow < 0)
    return;
  const String value = f->AsString();
  String neighbour;
  if (GetNextRecordText(f->FieldName(), neighbour) && neighbour == value)
    ADrawCellInfo->DefaultDrawHorzBottomLine = false;
  if (GetPriorRecordText(f->FieldName(), neighbour) && neighbour == value) {
    ADrawCellInfo->DefaultDrawContents = false;
    ADrawCellInfo->DefaultDrawHorzTopLine = false;
  }
}

// The group field is looked up by name, so this line is drawn across every column, not only the
// grouped one, wherever the next record's group value differs.
void TqxCustomDBGrid::AfterDrawCell(TqxCustomDrawGridCellInfo* ADrawCellInfo) {
  if (!OnAfterDrawCell && FGroupFieldName.empty()) return;
  const Integer dataRow = ADrawCellInfo->DataRow;
  TRecordScope keep(FDataLink, FDataLink->Active() ? dataRow : -1);
  TDataSet* ds = FDataLink->DataSet();
  TField* group = ds && !FGroupFieldName.empty() ? ds->FindField(FGroupFieldName) : nullptr;
  String next;
  if (group && dataRow >= 0 && GetNextRecordText(FGroupFieldName, next) && next != group->AsString()) {
    TCanvas* c = Canvas();
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(FLineColors->GroupingColor());
    const TRect& r = ADrawCellInfo->Rect;
    c->MoveTo(r.Left, r.Bottom);
    c->LineTo(r.Right, r.Bottom);
  }
  if (OnAfterDrawCell) OnAfterDrawCell(this, ADrawCellInfo);
}

// ---- Row lines of one cell ---------------------------------------------------------------------------------

void TqxCustomDBGrid::DrawCellLines(const TRect& ARect, Integer ACol, TGridDrawState AState, Integer ARow) {
  // The search cell always gets its right-hand line, and its bottom and top lines unless grouping
  // or the focused row turn them off. The top highlight line is left out on the focused row when
  // rows are highlighted.
  TCanvas* c = Canvas();
  c->Pen()->SetWidth(1);
  const bool focusedRow = ARow == Row() && (FFocused || FOptions.Contains(QO::dgAlwaysShowEditor));
  const bool rowHighlighted = FOptions.Contains(QO::dgRowSelect) || FPaintOptions->ActiveRecordColor() != clNone;
  const bool skipTop = focusedRow && rowHighlighted;
  auto line = [c](TColor Color, Integer X1, Integer Y1, Integer X2, Integer Y2) {
    c->Pen()->SetColor(Color);
    c->MoveTo(X1, Y1);
    c->LineTo(X2, Y2);
  };
  if (PaintingSearchCell) {
    if (DrawCellInfo->DefaultDrawHorzBottomLine) line(FLineColors->DataColor(), ARect.Left, ARect.Bottom, ARect.Right, ARect.Bottom);
    line(FLineColors->DataColor(), ARect.Right, ARect.Top - 1, ARect.Right, ARect.Bottom);
    if (!skipTop && DrawCellInfo->DefaultDrawHorzTopLine)
      line(FLineColors->HighlightColor(), ARect.Left, ARect.Top - 1, ARect.Right, ARect.Top - 1);
    return;
  }
  TRect r = ARect;
  r.Bottom = r.Top + RowHeights(ARow);
  if (IsThemedTitle()) line(FLineColors->DataColor(), ARect.Right, ARect.Top, ARect.Right, ARect.Bottom);
  const bool fixed = AState.Contains(gdFixed);
  // SkipLineDrawing makes a second call within the same cell return here. Fixed rows below the
  // titles return when dgRowLinesDisableFixed is set, and data cells return without dgRowLines.
  if (SkipLineDrawing || (fixed && ARow >= FTitleOffset && FOptions.Contains(QO::dgRowLinesDisableFixed)) ||
      (!fixed && !FOptions.Contains(QO::dgRowLines)))
    return;
  SkipLineDrawing = true;
  // With glsDynamic, whiteness is judged from the cell's brush, and otherwise from the grid
  // colour. A background bitmap always counts as white.
  IsWhiteBackground = IsWhite(FLineStyle == TqxGridLineStyle::glsDynamic ? c->Brush()->Color() : Color());
  if (FPaintOptions->HaveBackgroundForDataCells()) IsWhiteBackground = true;
  TqxCacheColInfoItem* item = CacheItem(ACol);
  if (ARow < FTitleOffset || ACol < FIndicatorOffset) return;
  const TColor brush = c->Brush()->Color();
  // On a white grid, a highlighted or active-record brush also counts as white, so a dynamic style
  // keeps single lines there.
  if (IsWhite(Color()) && (brush == clHighlight || (FPaintOptions->ActiveRecordColor() != clNone &&
                                                    brush == FPaintOptions->ActiveRecordColor())))
    IsWhiteBackground = true;
  // The first data row records the result in the column's cache item.
  if (item && ARow == FTitleOffset) item->IsWhiteBackground = IsWhiteBackground;
  if (!FOptions.Contains(QO::dgRowLines)) return;
  const bool single = FLineStyle == TqxGridLineStyle::glsSingle ||
                      (FLineStyle == TqxGridLineStyle::glsDynamic && IsWhiteBackground);
  if (single) {
    if (DrawCellInfo->DefaultDrawHorzBottomLine) line(FLineColors->DataColor(), r.Left, r.Bottom, r.Right, r.Bottom);
    return;
  }
  if (DrawCellInfo->DefaultDrawHorzBottomLine) line(FLineColors->ShadowColor(), r.Left, r.Bottom, r.Right, r.Bottom);
  if (!skipTop && DrawCellInfo->DefaultDrawHorzTopLine)
    line(FLineColors->HighlightColor(), r.Left, r.Top - 1, r.Right, r.Top - 1);
}

// Out-of-range columns, such as negative ones, give null.
TqxCacheColInfoItem* TqxCustomDBGrid::CacheItem(Integer ACol) {
  if (ACol < 0 || ACol >= static_cast<Integer>(FCacheColInfo.size())) return nullptr;
  return &FCacheColInfo[static_cast<std::size_t>(ACol)];
}
