// Type information of the base grid: enumerations, the cell record, the
// undo component and TBaseGrid's published properties.
#include "gridlib/core/BaseGrid.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"

// Each list gives the published names of the enumeration's values, in the order they are listed; a
// name added or moved here without the same change to the enumeration would pair stored names with
// the wrong values.
IMPLEMENT_ENUM_INFO(TVAlignment, u"vtaTop", u"vtaCenter", u"vtaBottom")
IMPLEMENT_ENUM_INFO(TGridSelectionStyle, u"ssDefault", u"ssVista", u"ssWin7", u"ssOffice2007")
IMPLEMENT_ENUM_INFO(TColumnCalcType, u"acNONE", u"acSUM", u"acAVG", u"acCOUNT", u"acMIN", u"acMAX", u"acSPREAD",
                    u"acCUSTOM")
IMPLEMENT_ENUM_INFO(TCellGradientDirection, u"GradientVertical", u"GradientHorizontal")
IMPLEMENT_ENUM_INFO(TEditorType, u"edNormal", u"edSpinEdit", u"edComboEdit", u"edComboList", u"edEditBtn",
                    u"edCheckBox", u"edDateEdit", u"edDateEditUpDown", u"edTimeEdit", u"edButton",
                    u"edDataCheckBox", u"edNumeric", u"edPositiveNumeric", u"edFloat", u"edCapital",
                    u"edMixedCase", u"edPassword", u"edUnitEditBtn", u"edLowerCase", u"edUpperCase",
                    u"edFloatSpinEdit", u"edTimeSpinEdit", u"edDateSpinEdit", u"edNumericEditBtn",
                    u"edFloatEditBtn", u"edCustom", u"edRichEdit", u"edNone", u"edUniEdit", u"edUniComboEdit",
                    u"edUniComboList", u"edUniEditBtn", u"edUniMemo", u"edDateTimeEdit", u"edValidChars",
                    u"edTrackbarDropDown", u"edMemoDropDown", u"edCalculatorDropDown", u"edTimePickerDropDown",
                    u"edDetailDropDown", u"edGridDropDown", u"edColorPickerDropDown", u"edImagePickerDropDown")

namespace {

// Publishes TCellProperties through a builder bound to its class info; each entry pairs a
// published name with its getter and setter.
void PublishCellProperties(TClassInfo& ci) {
  using P = TCellProperties;
  TClassBuilder<P> b(ci);
  b.Property(u"IsBaseCell", &P::IsBaseCell, &P::SetIsBaseCell);
  b.Property(u"CellSpanX", &P::CellSpanX, &P::SetCellSpanX);
  b.Property(u"CellSpanY", &P::CellSpanY, &P::SetCellSpanY);
  // OwnerCol and OwnerRow are marked not stored, so they are not written out when the record is
  // streamed.
  b.Property(u"OwnerCol", &P::OwnerCol, &P::SetOwnerCol).Stored(false);
  b.Property(u"OwnerRow", &P::OwnerRow, &P::SetOwnerRow).Stored(false);
  b.Property(u"Alignment", &P::Alignment, &P::SetAlignment);
  // The colour type info makes BorderColor a colour property rather than a plain integer, as for
  // the other colour entries below.
  b.Property(u"BorderColor", &P::BorderColor, &P::SetBorderColor).Type(TypeInfoColor());
  b.Property(u"BorderWidth", &P::BorderWidth, &P::SetBorderWidth);
  b.Property(u"BrushColor", &P::BrushColor, &P::SetBrushColor).Type(TypeInfoColor());
  b.Property(u"BrushColorTo", &P::BrushColorTo, &P::SetBrushColorTo).Type(TypeInfoColor());
  b.Property(u"BrushStyle", &P::BrushStyle, &P::SetBrushStyle);
  // CellObject is marked not stored, like the owner fields.
  b.Property(u"CellObject", &P::CellObject, &P::SetCellObject).Stored(false);
  b.Property(u"FontColor", &P::FontColor, &P::SetFontColor).Type(TypeInfoColor());
  b.Property(u"FontName", &P::FontName, &P::SetFontName);
  b.Property(u"FontSize", &P::FontSize, &P::SetFontSize);
  b.Property(u"FontStyle", &P::FontStyle, &P::SetFontStyle);
  b.Property(u"Editor", &P::Editor, &P::SetEditor);
  b.Property(u"GradientDirection", &P::GradientDirection, &P::SetGradientDirection);
  b.Property(u"ReadOnly", &P::ReadOnly, &P::SetReadOnly);
  b.Property(u"VAlignment", &P::VAlignment, &P::SetVAlignment);
  b.Property(u"WordWrap", &P::WordWrap, &P::SetWordWrap);
  b.Property(u"NodeLevel", &P::NodeLevel, &P::SetNodeLevel);
  b.Property(u"Control", &P::Control, &P::SetControl);
}

// Each undo item property is registered with a single member, unlike the getter and setter pairs
// used for the cell record.
void PublishUndoRedoItem(TClassInfo& ci) {
  using I = TUndoRedoItem;
  TClassBuilder<I> b(ci);
  b.Property(u"Row", &I::Row);
  b.Property(u"Col", &I::Col);
  b.Property(u"Value", &I::Value);
  b.Property(u"OrigValue", &I::OrigValue);
  b.Property(u"SequenceStart", &I::SequenceStart);
  b.Property(u"SequenceStop", &I::SequenceStop);
}

void PublishUndoRedo(TClassInfo& ci) {
  using U = TVynGridUndoRedo;
  TClassBuilder<U> b(ci);
  // MaxLevel declares 0 as its default value.
  b.Property(u"MaxLevel", &U::MaxLevel, &U::SetMaxLevel).Default(0);
  b.Event(u"OnUndo", &U::OnUndo);
  b.Event(u"OnRedo", &U::OnRedo);
}

void PublishBaseGrid(TClassInfo& ci) {
  using G = TBaseGrid;
  TClassBuilder<G> b(ci);
  // Colour defaults are passed as Integer, so each TColor constant is cast before Default.
  b.Property(u"ActiveRowShow", &G::ActiveRowShow, &G::SetActiveRowShow).Default(false);
  b.Property(u"ActiveRowColor", &G::ActiveRowColor, &G::SetActiveRowColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clInfoBk));
  b.Property(u"DefaultDrawing", &G::DefaultDrawing, &G::SetDefaultDrawing).Default(false);
  // The default width of 1 is what DrawCell expects for plain grid lines: there the half-width h
  // becomes (1 + 1) / 2 = 1, and the content rectangle is inset by 1 on every side.
  b.Property(u"GridLineWidth", &G::GridLineWidth, &G::SetGridLineWidth).Default(1);
  b.Property(u"GridLineColor", &G::GridLineColor, &G::SetGridLineColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clSilver));
  b.Property(u"GridFixedLineColor", &G::GridFixedLineColor, &G::SetGridFixedLineColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clGray));
  // These entries register event slots, not value properties.
  b.Event(u"OnGetDisplText", &G::OnGetDisplText);
  b.Event(u"OnGetDisplWideText", &G::OnGetDisplWideText);
  b.Property(u"UndoRedo", &G::UndoRedo, &G::SetUndoRedo);
}

}  // namespace

// Each class is registered with its parent, and where a publish function is given, with that
// function, which fills in the class's published members.
IMPLEMENT_CLASS_WITH(TCellProperties, TPersistent, PublishCellProperties)
IMPLEMENT_COLLECTION_ITEM(TUndoRedoItem, TCollectionItem, PublishUndoRedoItem)
IMPLEMENT_CLASS(TUndoRedoCollection, TCollection)
IMPLEMENT_CLASS_WITH(TVynGridUndoRedo, TComponent, PublishUndoRedo)
IMPLEMENT_CLASS_WITH(TBaseGrid, TStringGrid, PublishBaseGrid)

void RegisterBaseGridClasses() {
  // The function-local static is created once, and First() returns false on every later call. The
  // body therefore runs once, however often the function is called.
  static TRegisterOnce once;
  if (!once.First()) return;
  // The grid classes are registered before the classes that depend on them.
  RegisterGridClasses();
  RegisterClasses({TBaseGrid::StaticClass(), TCellProperties::StaticClass(), TVynGridUndoRedo::StaticClass(),
                   TUndoRedoItem::StaticClass()});
  // Each event signature is given the type name it is known by.
  RegisterEventTypeName(TGetDisplTextEvent::StaticSignature(), u"TGetDisplTextEvent");
  RegisterEventTypeName(TGetDisplWideTextEvent::StaticSignature(), u"TGetDisplWideTextEvent");
  RegisterEventTypeName(TVynGridUndoRedoEvent::StaticSignature(), u"TVynGridUndoRedoEvent");
}
