// Type information of the data controls: classes, published properties,
// enumerations, sets and event types.
#include "platform/core/ColorIdents.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/dbctrls/DBCtrls.h"
#include "platform/dbctrls/DBGrids.h"

// One name per enumeration value, in value order; nbFirst to nbRefresh follow the same order as
// the navigator's glyph table and buttons.
IMPLEMENT_ENUM_INFO(TDBGridOption, u"dgEditing", u"dgAlwaysShowEditor", u"dgTitles", u"dgIndicator",
                    u"dgColumnResize", u"dgColLines", u"dgRowLines", u"dgTabs", u"dgRowSelect",
                    u"dgAlwaysShowSelection", u"dgConfirmDelete", u"dgCancelOnExit")
IMPLEMENT_ENUM_INFO(TDBGridColumnsState, u"csDefault", u"csCustomized")
IMPLEMENT_ENUM_INFO(TNavigateBtn, u"nbFirst", u"nbPrior", u"nbNext", u"nbLast", u"nbInsert", u"nbDelete", u"nbEdit",
                    u"nbPost", u"nbCancel", u"nbRefresh")

namespace {

// Width is written only when IsWidthStored agrees; Visible carries true as its default.
void PublishColumn(TClassInfo& ci) {
  TClassBuilder<TColumn> b(ci);
  b.Property(u"FieldName", &TColumn::FieldName, &TColumn::SetFieldName);
  b.Property(u"Width", &TColumn::Width, &TColumn::SetWidth).Stored(&TColumn::IsWidthStored);
  b.Property(u"Visible", &TColumn::Visible, &TColumn::SetVisible).Default(true);
}

// These free-function accessors let the builder publish grid, navigator, check box and image
// properties through plain getters and setters that take the object pointer.
TDataSource* GetGridSource(TCustomDBGrid* g) { return g->DataSource(); }
void SetGridSource(TCustomDBGrid* g, TDataSource* v) { g->SetDataSource(v); }
TDBGridColumns* GetColumns(TCustomDBGrid* g) { return g->Columns(); }
void SetColumns(TCustomDBGrid* g, TDBGridColumns* v) { g->SetColumns(v); }
TColor GetFixedColor(TCustomDBGrid* g) { return g->FixedColor(); }
void SetFixedColor(TCustomDBGrid* g, TColor v) { g->SetFixedColor(v); }
TBorderStyle GetBorderStyle(TCustomDBGrid* g) { return g->BorderStyle(); }
void SetBorderStyle(TCustomDBGrid* g, TBorderStyle v) { g->SetBorderStyle(v); }

void PublishDBGrid(TClassInfo& ci) {
  TClassBuilder<TDBGrid> b(ci);
  b.Property(u"Columns", &GetColumns, &SetColumns);
  b.Property(u"DataSource", &GetGridSource, &SetGridSource);
  b.Property(u"Options", &TCustomDBGrid::Options, &TCustomDBGrid::SetOptions).Default(DefaultDBGridOptions);
  b.Property(u"ReadOnly", &TCustomDBGrid::ReadOnly, &TCustomDBGrid::SetReadOnly).Default(false);
  b.Property(u"DefaultDrawing", &TCustomDBGrid::DefaultDrawing, &TCustomDBGrid::SetDefaultDrawing).Default(true);
  b.Property(u"ScrollBars", &TCustomDBGrid::ScrollBars, &TCustomDBGrid::SetScrollBars).Default(TScrollStyle::ssBoth);
  // clBtnFace is clSystemColor | 15, that is 0xFF00000F, given as the negative Integer that bit
  // pattern makes; TypeInfoColor marks the property as a colour rather than a plain integer.
  b.Property(u"FixedColor", &GetFixedColor, &SetFixedColor).Type(TypeInfoColor()).Default(static_cast<Integer>(clBtnFace));
  b.Property(u"BorderStyle", &GetBorderStyle, &SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Event(u"OnDrawColumnCell", &TCustomDBGrid::OnDrawColumnCell);
}

TDataSource* GetNavSource(TDBNavigator* n) { return n->DataSource(); }
void SetNavSource(TDBNavigator* n, TDataSource* v) { n->SetDataSource(v); }

// The defaults are all ten buttons visible and deletion confirmed.
void PublishNavigator(TClassInfo& ci) {
  TClassBuilder<TDBNavigator> b(ci);
  b.Property(u"DataSource", &GetNavSource, &SetNavSource);
  b.Property(u"VisibleButtons", &TDBNavigator::VisibleButtons, &TDBNavigator::SetVisibleButtons)
      .Default(AllNavigateButtons);
  b.Property(u"ConfirmDelete", &TDBNavigator::ConfirmDelete, &TDBNavigator::SetConfirmDelete).Default(true);
}

TDataSource* GetCheckSource(TDBCheckBox* c) { return c->DataSource(); }
void SetCheckSource(TDBCheckBox* c, TDataSource* v) { c->SetDataSource(v); }
String GetCheckField(TDBCheckBox* c) { return c->DataField(); }
void SetCheckField(TDBCheckBox* c, String v) { c->SetDataField(v); }
String GetChecked(TDBCheckBox* c) { return c->ValueChecked(); }
void SetChecked(TDBCheckBox* c, String v) { c->SetValueChecked(v); }
String GetUnchecked(TDBCheckBox* c) { return c->ValueUnchecked(); }
void SetUnchecked(TDBCheckBox* c, String v) { c->SetValueUnchecked(v); }

// Alignment defaults to right-justified; ValueChecked and ValueUnchecked are given no default.
void PublishDBCheckBox(TClassInfo& ci) {
  TClassBuilder<TDBCheckBox> b(ci);
  b.Property(u"Alignment", &TCustomCheckBox::Alignment, &TCustomCheckBox::SetAlignment)
      .Default(TAlignment::taRightJustify);
  b.Property(u"AllowGrayed", &TCustomCheckBox::AllowGrayed, &TCustomCheckBox::SetAllowGrayed).Default(false);
  b.Property(u"DataSource", &GetCheckSource, &SetCheckSource);
  b.Property(u"DataField", &GetCheckField, &SetCheckField);
  b.Property(u"ReadOnly", &TDBCheckBox::ReadOnly, &TDBCheckBox::SetReadOnly).Default(false);
  b.Property(u"ValueChecked", &GetChecked, &SetChecked);
  b.Property(u"ValueUnchecked", &GetUnchecked, &SetUnchecked);
}

TDataSource* GetImageSource(TDBImage* c) { return c->DataSource(); }
void SetImageSource(TDBImage* c, TDataSource* v) { c->SetDataSource(v); }
String GetImageField(TDBImage* c) { return c->DataField(); }
void SetImageField(TDBImage* c, String v) { c->SetDataField(v); }

void PublishDBImage(TClassInfo& ci) {
  TClassBuilder<TDBImage> b(ci);
  b.Property(u"DataSource", &GetImageSource, &SetImageSource);
  b.Property(u"DataField", &GetImageField, &SetImageField);
  b.Property(u"ReadOnly", &TDBImage::ReadOnly, &TDBImage::SetReadOnly).Default(false);
  b.Property(u"Stretch", &TDBImage::Stretch, &TDBImage::SetStretch).Default(false);
  b.Property(u"Center", &TDBImage::Center, &TDBImage::SetCenter).Default(true);
  b.Property(u"BorderStyle", &TDBImage::BorderStyle, &TDBImage::SetBorderStyle).Default(TBorderStyle::bsSingle);
}

}  // namespace

// Each macro ties a class to its parent. The _WITH forms and the collection-item form also run a
// publish function from above, so TDBGridColumns, TCustomDBGrid and TNavButton publish nothing of
// their own here.
IMPLEMENT_COLLECTION_ITEM(TColumn, TCollectionItem, PublishColumn)
IMPLEMENT_CLASS(TDBGridColumns, TCollection)
IMPLEMENT_CLASS(TCustomDBGrid, TCustomGrid)
IMPLEMENT_CLASS_WITH(TDBGrid, TCustomDBGrid, PublishDBGrid)
IMPLEMENT_CLASS(TNavButton, TSpeedButton)
IMPLEMENT_CLASS_WITH(TDBNavigator, TCustomPanel, PublishNavigator)
IMPLEMENT_CLASS_WITH(TDBCheckBox, TCustomCheckBox, PublishDBCheckBox)
IMPLEMENT_CLASS_WITH(TDBImage, TCustomControl, PublishDBImage)

void RegisterDBControlClasses() {
  // The function-local TRegisterOnce lets only the first call through; later calls return before
  // anything is registered again.
  static TRegisterOnce once;
  if (!once.First()) return;
  // The grid base classes are registered first, before the data-aware classes built on them.
  RegisterGridClasses();
  RegisterClasses({TCustomDBGrid::StaticClass(), TDBGrid::StaticClass(), TColumn::StaticClass(),
                   TDBGridColumns::StaticClass(), TDBNavigator::StaticClass(), TDBCheckBox::StaticClass(),
                   TDBImage::StaticClass()});
  // Ties the OnDrawColumnCell handler signature to its type name for the type information.
  RegisterEventTypeName(TDrawColumnCellEvent::StaticSignature(), u"TDrawColumnCellEvent");
}
