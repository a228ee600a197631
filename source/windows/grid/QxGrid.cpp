// Type information of the data-aware grid library: its classes, the
// published properties with their stream defaults, the enumerations and
// the event types, so that layouts place a TqxDBGrid and set its nested
// settings (PaintOptions.…, LineColors.…, DittoAttributes.…,
// IniAttributes.…, TitleMenuAttributes.…, ExportOptions.…).
#include "source/windows/grid/QxGrid.h"

#include "platform/core/ColorIdents.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/dbctrls/DBGrids.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "source/windows/grid/qxbitmap.h"
#include "source/windows/grid/qxpaintoptions.h"

// Gives the grid options their names in the type information, one name per enumerator, so a
// layout's Options set is read and written by these names. Adding or reordering a member of the
// enumeration needs the same change in this list. The same holds for each enumeration below.
IMPLEMENT_ENUM_INFO(TqxDBGridOption, u"dgEditing", u"dgAlwaysShowEditor", u"dgTitles", u"dgIndicator",
                    u"dgColumnResize", u"dgColLines", u"dgRowLines", u"dgTabs", u"dgRowSelect",
                    u"dgAlwaysShowSelection", u"dgConfirmDelete", u"dgCancelOnExit", u"dgWordWrap",
                    u"dgPerfectRowFit", u"dgMultiSelect", u"dgShowFooter", u"dgFooter3DCells", u"dgNoLimitColSize",
                    u"dgTrailingEllipsis", u"dgShowCellHint", u"dgTabExitsOnLastCol", u"dgFixedResizable",
                    u"dgFixedEditable", u"dgProportionalColResize", u"dgRowResize", u"dgRowLinesDisableFixed",
                    u"dgColLinesDisableFixed", u"dgFixedProportionalResize", u"dgHideBottomDataLine",
                    u"dgDblClickColSizing")
IMPLEMENT_ENUM_INFO(TqxDBGridKeyOption, u"dgEnterToTab", u"dgAllowDelete", u"dgAllowInsert")
IMPLEMENT_ENUM_INFO(TqxMultiSelectOption, u"msoAutoUnselect", u"msoShiftSelect")
IMPLEMENT_ENUM_INFO(TqxEditControlOption, u"ecoCheckboxSingleClick", u"ecoSearchOwnerForm",
                    u"ecoDisableCustomControls", u"ecoDisableDateTimePicker", u"ecoDisableEditorIfReadOnly")
IMPLEMENT_ENUM_INFO(TqxPadColumnStyle, u"pcsPlain", u"pcsPadHeader", u"pcsPadHeaderAndData")
IMPLEMENT_ENUM_INFO(TqxGridLineStyle, u"glsSingle", u"gls3D", u"glsDynamic")
IMPLEMENT_ENUM_INFO(TIndicatorColorType, u"icBlack", u"icYellow")
IMPLEMENT_ENUM_INFO(TqxDittoDirection, u"qxDittoPrior", u"qxDittoNext", u"qxDittoPriorOrNext")
IMPLEMENT_ENUM_INFO(TqxDittoOption, u"qxdoSkipBlobFields", u"qxdoSkipReadOnlyFields", u"qxdoSkipHiddenFields")
IMPLEMENT_ENUM_INFO(TqxMemoAttribute, u"mSizeable", u"mWordWrap", u"mGridShow", u"mViewOnly", u"mDisableDialog")
IMPLEMENT_ENUM_INFO(TqxFieldControlType, u"fctNone", u"fctField", u"fctCheckBox", u"fctCustom", u"fctBitmap",
                    u"fctLookupCombo", u"fctComboBox", u"fctRichEdit", u"fctImageIndex", u"fctURLLink")

namespace qxgrid {
namespace {

// Stands in for a stream default: the Delimiter is written to a layout only when it differs from
// ";;". A layout without a Delimiter entry leaves the object's own value as it is.
bool IsDelimiterStored(TqxIniAttributes* a) { return a->Delimiter() != u";;"; }
// Free read accessors take the object as their first argument. The builder accepts them in place
// of a member getter, as the FileName, SectionName, Delimiter and GroupFieldName properties below
// show.
String GetIniFileName(TqxIniAttributes* a) { return a->FileName(); }
String GetIniSectionName(TqxIniAttributes* a) { return a->SectionName(); }
String GetDelimiter(TqxIniAttributes* a) { return a->Delimiter(); }
String GetGroupFieldName(TqxCustomDBGrid* g) { return g->GroupFieldName(); }
// BorderStyle is published through this pair of free functions on the derived grid, not through
// member pointers.
TBorderStyle GetBorderStyle(TqxDBGrid* g) { return g->BorderStyle(); }
void SetBorderStyle(TqxDBGrid* g, TBorderStyle v) { g->SetBorderStyle(v); }

// Each colour is typed with the colour type information, so it is read and written like any TColor
// property. Its default is given as the colour's integer value, and a colour equal to its default
// is left out of the stream.
void PublishLineColors(TClassInfo& ci) {
  TClassBuilder<TqxGridLineColors> b(ci);
  // DrawCellLines uses this colour for the bottom line in the single line style and for the lines
  // of the search cell.
  b.Property(u"DataColor", &TqxGridLineColors::DataColor, &TqxGridLineColors::SetDataColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clSilver));
  // Used for the top line of a row in the 3D line style and of the search cell; DrawCellLines
  // leaves it out on a focused, highlighted row.
  b.Property(u"HighlightColor", &TqxGridLineColors::HighlightColor, &TqxGridLineColors::SetHighlightColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBtnHighlight));
  // Used for the bottom line of a row in the 3D line style.
  b.Property(u"ShadowColor", &TqxGridLineColors::ShadowColor, &TqxGridLineColors::SetShadowColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBtnShadow));
  b.Property(u"FixedColor", &TqxGridLineColors::FixedColor, &TqxGridLineColors::SetFixedColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBlack));
  // AfterDrawCell draws a line in this colour under the last record of each group, where the next
  // record's group value differs.
  b.Property(u"GroupingColor", &TqxGridLineColors::GroupingColor, &TqxGridLineColors::SetGroupingColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBlack));
}

// Publishes the ditto settings that the grid exposes as its nested DittoAttributes property.
void PublishDitto(TClassInfo& ci) {
  TClassBuilder<TqxDittoAttributes> b(ci);
  b.Property(u"DittoDirection", &TqxDittoAttributes::DittoDirection, &TqxDittoAttributes::SetDittoDirection)
      .Default(TqxDittoDirection::qxDittoPrior);
  // Typed as the named integer TShortCut so the value streams as a shortcut. A value of 0 equals
  // the default and is not written.
  b.Property(u"ShortCutDittoField", &TqxDittoAttributes::ShortCutDittoField,
             &TqxDittoAttributes::SetShortCutDittoField)
      .Type(NamedIntegerTypeInfo(u"TShortCut"))
      .Default(0);
  b.Property(u"ShortCutDittoRecord", &TqxDittoAttributes::ShortCutDittoRecord,
             &TqxDittoAttributes::SetShortCutDittoRecord)
      .Type(NamedIntegerTypeInfo(u"TShortCut"))
      .Default(0);
  // An empty option set is the default, so a layout stores Options only when at least one option
  // is set.
  b.Property(u"Options", &TqxDittoAttributes::Options, &TqxDittoAttributes::SetOptions).Default(TqxDittoOptions{});
}

// FileName and SectionName carry no default. Delimiter uses the stored test above instead of a
// default value.
void PublishIni(TClassInfo& ci) {
  TClassBuilder<TqxIniAttributes> b(ci);
  b.Property(u"FileName", &GetIniFileName, &TqxIniAttributes::SetFileName);
  b.Property(u"SectionName", &GetIniSectionName, &TqxIniAttributes::SetSectionName);
  b.Property(u"Delimiter", &GetDelimiter, &TqxIniAttributes::SetDelimiter).Stored(&IsDelimiterStored);
  b.Property(u"Enabled", &TqxIniAttributes::Enabled, &TqxIniAttributes::SetEnabled).Default(false);
  b.Property(u"SaveToRegistry", &TqxIniAttributes::SaveToRegistry, &TqxIniAttributes::SetSaveToRegistry)
      .Default(false);
  b.Property(u"CheckNewFields", &TqxIniAttributes::CheckNewFields, &TqxIniAttributes::SetCheckNewFields)
      .Default(false);
}

// Properties declared on the custom grid (G) and on the published grid (P) are all registered on
// TqxDBGrid's class information. The custom grid is registered without a publisher, so a layout
// sees these only as properties of TqxDBGrid.
void PublishDBGrid(TClassInfo& ci) {
  using G = TqxCustomDBGrid;
  using P = TqxDBGrid;
  TClassBuilder<TqxDBGrid> b(ci);
  b.Property(u"DataSource", &G::DataSource, &G::SetDataSource);
  b.Property(u"Options", &G::Options, &G::SetOptions).Default(DefaultQxDBGridOptions);
  b.Property(u"KeyOptions", &G::KeyOptions, &G::SetKeyOptions).Default(DefaultQxDBGridKeyOptions);
  b.Property(u"MultiSelectOptions", &G::MultiSelectOptions, &G::SetMultiSelectOptions)
      .Default(TqxMultiSelectOptions{});
  // The default set holds only ecoSearchOwnerForm, so a grid with exactly that option writes
  // nothing for this property.
  b.Property(u"EditControlOptions", &G::EditControlOptions, &G::SetEditControlOptions)
      .Default(TqxEditControlOptions{TqxEditControlOption::ecoSearchOwnerForm});
  // With UseTFields false, DrawTitleCell reads a column's field name from its Selected line before
  // the first tab, and its title from the third tab-separated token.
  b.Property(u"Selected", &G::Selected, &G::SetSelected);
  // When this is true, a title cell whose column has no field gets only a background in
  // DrawTitleCell.
  b.Property(u"UseTFields", &G::UseTFields, &G::SetUseTFields).Default(true);
  b.Property(u"ControlType", &G::ControlType, &G::SetControlType);
  b.Property(u"PictureMasks", &G::PictureMasks, &G::SetPictureMasks);
  b.Property(u"RegexMasks", &G::RegexMasks, &G::SetRegexMasks);
  b.Property(u"ControlInfoInDataset", &G::ControlInfoInDataset, &G::SetControlInfoInDataset).Default(true);
  b.Property(u"PictureMaskFromDataSet", &G::PictureMaskFromDataSet, &G::SetPictureMaskFromDataSet).Default(true);
  b.Property(u"EditCalculated", &G::EditCalculated, &G::SetEditCalculated).Default(false);
  b.Property(u"TitleAlignment", &G::TitleAlignment, &G::SetTitleAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"TitleLines", &G::TitleLines, &G::SetTitleLines).Default(1);
  b.Property(u"TitleButtons", &G::TitleButtons, &G::SetTitleButtons).Default(false);
  b.Property(u"RowHeightPercent", &G::RowHeightPercent, &G::SetRowHeightPercent).Default(100);
  b.Property(u"ShowVertScrollBar", &G::ShowVertScrollBar, &G::SetShowVertScrollBar).Default(true);
  b.Property(u"ShowHorzScrollBar", &G::ShowHorzScrollBar, &G::SetShowHorzScrollBar).Default(true);
  b.Property(u"IndicatorColor", &G::IndicatorColor, &G::SetIndicatorColor).Default(TIndicatorColorType::icBlack);
  // IndicatorGlyph recolours the indicator images with this value and rebuilds its cached glyphs
  // whenever the value changes.
  b.Property(u"IndicatorIconColor", &G::IndicatorIconColor, &G::SetIndicatorIconColor)
      .Type(TypeInfoColor())
      .Default(0);
  b.Property(u"IndicatorButton", &G::IndicatorButton, &G::SetIndicatorButton);
  b.Property(u"ImageList", &G::ImageList, &G::SetImageList);
  b.Property(u"TitleImageList", &G::TitleImageList, &G::SetTitleImageList);
  b.Property(u"LineColors", &G::LineColors, &G::SetLineColors);
  // With glsDynamic, DrawCellLines draws single lines on a white background and 3D lines on any
  // other background.
  b.Property(u"LineStyle", &G::LineStyle, &G::SetLineStyle).Default(TqxGridLineStyle::glsDynamic);
  b.Property(u"HideAllLines", &G::HideAllLines, &G::SetHideAllLines).Default(false);
  b.Property(u"PadColumnStyle", &G::PadColumnStyle, &G::SetPadColumnStyle)
      .Default(TqxPadColumnStyle::pcsPadHeaderAndData);
  // An object property: its own fields stream as the nested PaintOptions settings rather than as
  // one value.
  b.Property(u"PaintOptions", &G::PaintOptions, &G::SetPaintOptions);
  b.Property(u"DragVertOffset", &G::DragVertOffset, &G::SetDragVertOffset).Default(15);
  b.Property(u"GroupFieldName", &GetGroupFieldName, &G::SetGroupFieldName);
  b.Property(u"DittoAttributes", &G::DittoAttributes, &G::SetDittoAttributes);
  // Published under the name TitleMenuAttributes through the object accessors, so its settings
  // stream as a nested object.
  b.Property(u"TitleMenuAttributes", &G::TitleMenuAttributesObject, &G::SetTitleMenuAttributesObject);
  b.Property(u"DisableThemesInTitle", &G::DisableThemesInTitle, &G::SetDisableThemesInTitle).Default(false);
  b.Property(u"FixedCols", &P::FixedCols, &P::SetFixedCols).Default(0);
  // DrawCell uses this as the brush colour of every fixed cell, and DrawIndicatorCell fills the
  // indicator with it.
  b.Property(u"TitleColor", &G::TitleColor, &G::SetTitleColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBtnFace));
  b.Property(u"TitleFont", &G::TitleFont, &G::SetTitleFont);
  b.Property(u"FooterColor", &G::FooterColor, &G::SetFooterColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBtnFace));
  b.Property(u"FooterCellColor", &G::FooterCellColor, &G::SetFooterCellColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBtnFace));
  // The default height of 0 is not written to a layout.
  b.Property(u"FooterHeight", &G::FooterHeight, &G::SetFooterHeight).Default(0);
  b.Property(u"ReadOnly", &G::ReadOnly, &G::SetReadOnly).Default(false);
  b.Property(u"DefaultDrawing", &G::DefaultDrawing, &G::SetDefaultDrawing).Default(true);
  // A default set of memo attributes is given, so a grid with exactly these attributes stores
  // nothing for MemoAttributes.
  b.Property(u"MemoAttributes", &P::MemoAttributes, &P::SetMemoAttributes).Default(DefaultQxMemoAttributes);
  b.Property(u"IniAttributes", &P::IniAttributes, &P::SetIniAttributes);
  b.Property(u"ExportOptions", &P::ExportOptions, &P::SetExportOptions);
  b.Property(u"LoadAllRTF", &P::LoadAllRTF, &P::SetLoadAllRTF).Default(false);
  b.Property(u"DisableThemes", &P::DisableThemes, &P::SetDisableThemes).Default(false);
  b.Property(u"BorderStyle", &GetBorderStyle, &SetBorderStyle).Default(TBorderStyle::bsSingle);
  // The control's own Color is republished here with the colour type and the clWindow default.
  // DrawCell uses it as the brush for data cells, and DrawCellLines tests it for white.
  b.Property(u"Color", &TControl::Color, &TControl::SetColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clWindow));
  // Each event is published by name. The type name of its signature is registered in
  // RegisterQxGridClasses, so a layout can name the event type.
  b.Event(u"OnDitto", &G::OnDitto);
  b.Event(u"OnBeforePaint", &G::OnBeforePaint);
  b.Event(u"OnColEnter", &G::OnColEnter);
  b.Event(u"OnColExit", &G::OnColExit);
  b.Event(u"OnDrawDataCell", &G::OnDrawDataCell);
  b.Event(u"OnCalcCellColors", &G::OnCalcCellColors);
  b.Event(u"OnCalcTitleAttributes", &G::OnCalcTitleAttributes);
  b.Event(u"OnDrawTitleCell", &G::OnDrawTitleCell);
  b.Event(u"OnDrawGroupHeaderCell", &G::OnDrawGroupHeaderCell);
  b.Event(u"OnCalcTitleImage", &G::OnCalcTitleImage);
  b.Event(u"OnTitleButtonClick", &G::OnTitleButtonClick);
  b.Event(u"OnCheckValue", &G::OnCheckValue);
  b.Event(u"OnTopRowChanged", &G::OnTopRowChanged);
  b.Event(u"OnRowChanged", &G::OnRowChanged);
  b.Event(u"OnCellChanged", &G::OnCellChanged);
  b.Event(u"OnLeftColChanged", &G::OnLeftColChanged);
  b.Event(u"OnColumnMoved", &G::OnColumnMoved);
  b.Event(u"OnColWidthChanged", &G::OnColWidthChanged);
  b.Event(u"OnAllowColResize", &G::OnAllowColResize);
  b.Event(u"OnDrawFooterCell", &G::OnDrawFooterCell);
  b.Event(u"OnFieldChanged", &G::OnFieldChanged);
  b.Event(u"OnUpdateFooter", &G::OnUpdateFooter);
  b.Event(u"OnCreateHintWindow", &G::OnCreateHintWindow);
  b.Event(u"OnURLOpen", &G::OnURLOpen);
  b.Event(u"OnBeforeDrawCell", &G::OnBeforeDrawCell);
  b.Event(u"OnAfterDrawCell", &G::OnAfterDrawCell);
  b.Event(u"OnBeforeSort", &G::OnBeforeSort);
  b.Event(u"OnAfterSort", &G::OnAfterSort);
  b.Event(u"OnCanSort", &G::OnCanSort);
  b.Event(u"OnCanFilter", &G::OnCanFilter);
  b.Event(u"OnCanGroup", &G::OnCanGroup);
  b.Event(u"OnCanShowTitleDropDown", &G::OnCanShowTitleDropDown);
  b.Event(u"OnQuerySortField", &G::OnQuerySortField);
  b.Event(u"OnPopupTitleDropDown", &G::OnPopupTitleDropDown);
  b.Event(u"OnBeforeGroup", &G::OnBeforeGroup);
  // The multi-selection code calls this handler before each single record is selected or
  // unselected. Clearing its accept flag leaves the record as it was.
  b.Event(u"OnMultiSelectRecord", &P::OnMultiSelectRecord);
  // The multi-selection code calls this handler once before SelectAll or UnselectAll; clearing its
  // accept flag cancels the whole operation.
  b.Event(u"OnMultiSelectAllRecords", &P::OnMultiSelectAllRecords);
  b.Event(u"OnMemoOpen", &P::OnMemoOpen);
  b.Event(u"OnMemoClose", &P::OnMemoClose);
  b.Event(u"OnExportField", &P::OnExportField);
  b.Event(u"OnExportSYLKFormat", &P::OnExportSYLKFormat);
  b.Event(u"OnCreateDateTimePicker", &P::OnCreateDateTimePicker);
}

}  // namespace
}  // namespace qxgrid

// Each class is tied to its parent class and, where it has one, to the function that publishes its
// properties. TqxCustomDBGrid has no publishing function.
IMPLEMENT_CLASS_WITH(TqxGridLineColors, TPersistent, qxgrid::PublishLineColors)
IMPLEMENT_CLASS_WITH(TqxDittoAttributes, TPersistent, qxgrid::PublishDitto)
IMPLEMENT_CLASS_WITH(TqxIniAttributes, TPersistent, qxgrid::PublishIni)
IMPLEMENT_CLASS(TqxCustomDBGrid, TCustomGrid)
IMPLEMENT_CLASS_WITH(TqxDBGrid, TqxCustomDBGrid, qxgrid::PublishDBGrid)

void RegisterQxGridClasses() {
  // A function-local static, so it is constructed only once. Its First() call lets only the first
  // call go on to register, and later calls return at once.
  static TRegisterOnce once;
  if (!once.First()) return;
  // The platform's data-control classes are registered before the grid's own classes.
  RegisterDBControlClasses();
  // Registering a class makes it findable by its name, which a layout needs in order to create the
  // object.
  RegisterClasses({TqxBitmap::StaticClass(), TqxGridPaintOptions::StaticClass(), TqxCustomDBGrid::StaticClass(),
                   TqxDBGrid::StaticClass(), TqxGridDataLink::StaticClass(), TqxColumn::StaticClass(),
                   TqxBookmarkList::StaticClass(), TqxGridLineColors::StaticClass(), TqxIButton::StaticClass(),
                   TqxDittoAttributes::StaticClass(), TqxGridHintWindow::StaticClass(),
                   TqxCustomDrawGridCellInfo::StaticClass(), TqxIniAttributes::StaticClass(),
                   TqxInplaceEdit::StaticClass()});
  // The memo dialog is registered on its own, outside the list above.
  RegisterClass(TqxMemoDialog::StaticClass());
  // Each event signature is mapped to the type name that layouts and type information use for it.
  // A signature that is not registered here has no name there.
  RegisterEventTypeName(TqxOnInitMemoDlgEvent::StaticSignature(), u"TqxOnInitMemoDlgEvent");
  RegisterEventTypeName(TqxMemoUserButtonEvent::StaticSignature(), u"TqxMemoUserButtonEvent");
  RegisterEventTypeName(TCalcCellColorsEvent::StaticSignature(), u"TCalcCellColorsEvent");
  RegisterEventTypeName(TqxDrawDataCellEvent::StaticSignature(), u"TqxDrawDataCellEvent");
  RegisterEventTypeName(TCalcTitleAttributesEvent::StaticSignature(), u"TCalcTitleAttributesEvent");
  RegisterEventTypeName(TqxDrawTitleCellEvent::StaticSignature(), u"TqxDrawTitleCellEvent");
  RegisterEventTypeName(TqxDrawGroupHeaderCellEvent::StaticSignature(), u"TqxDrawGroupHeaderCellEvent");
  RegisterEventTypeName(TqxCalcTitleImageEvent::StaticSignature(), u"TqxCalcTitleImageEvent");
  RegisterEventTypeName(TTitleButtonClickEvent::StaticSignature(), u"TTitleButtonClickEvent");
  RegisterEventTypeName(TqxValidateEvent::StaticSignature(), u"TqxValidateEvent");
  RegisterEventTypeName(TqxLeftColChangedEvent::StaticSignature(), u"TqxLeftColChangedEvent");
  RegisterEventTypeName(TAllowColResizeEvent::StaticSignature(), u"TAllowColResizeEvent");
  RegisterEventTypeName(TDrawFooterCellEvent::StaticSignature(), u"TDrawFooterCellEvent");
  RegisterEventTypeName(TqxFieldChangedEvent::StaticSignature(), u"TqxFieldChangedEvent");
  RegisterEventTypeName(TqxCreateGridHintWindowEvent::StaticSignature(), u"TqxCreateGridHintWindowEvent");
  RegisterEventTypeName(TqxGridURLOpenEvent::StaticSignature(), u"TqxGridURLOpenEvent");
  RegisterEventTypeName(TqxCustomDrawCellEvent::StaticSignature(), u"TqxCustomDrawCellEvent");
  RegisterEventTypeName(TqxDittoEvent::StaticSignature(), u"TqxDittoEvent");
  RegisterEventTypeName(TqxBeforeSortEvent::StaticSignature(), u"TqxBeforeSortEvent");
  RegisterEventTypeName(TqxSortEvent::StaticSignature(), u"TqxSortEvent");
  RegisterEventTypeName(TqxCanFilterEvent::StaticSignature(), u"TqxCanFilterEvent");
  RegisterEventTypeName(TqxQuerySortFieldEvent::StaticSignature(), u"TqxQuerySortFieldEvent");
  RegisterEventTypeName(TqxPopupTitleDropDownEvent::StaticSignature(), u"TqxPopupTitleDropDownEvent");
  RegisterEventTypeName(TqxSelectRecordEvent::StaticSignature(), u"TqxSelectRecordEvent");
  RegisterEventTypeName(TqxMemoOpenEvent::StaticSignature(), u"TqxMemoOpenEvent");
  RegisterEventTypeName(TqxMemoCloseEvent::StaticSignature(), u"TqxMemoCloseEvent");
  RegisterEventTypeName(TqxExportFieldEvent::StaticSignature(), u"TqxExportFieldEvent");
  RegisterEventTypeName(TqxExportSYLKFormatEvent::StaticSignature(), u"TqxExportSYLKFormatEvent");
  RegisterEventTypeName(TqxCreateDTPEvent::StaticSignature(), u"TqxCreateDTPEvent");
}
