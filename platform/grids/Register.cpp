// Type information of the grids: classes, published properties, the
// enumerations and sets layouts name, and the event types.
#include "platform/core/ColorIdents.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/grids/Grids.h"

// The enumerator names are listed by position, in the order the enumerators are declared.
IMPLEMENT_ENUM_INFO(TGridOption, u"goFixedVertLine", u"goFixedHorzLine", u"goVertLine", u"goHorzLine",
                    u"goRangeSelect", u"goDrawFocusSelected", u"goRowSizing", u"goColSizing", u"goRowMoving",
                    u"goColMoving", u"goEditing", u"goTabs", u"goRowSelect", u"goAlwaysShowEditor",
                    u"goThumbTracking")
IMPLEMENT_ENUM_INFO(TGridDrawStateItem, u"gdSelected", u"gdFocused", u"gdFixed")
IMPLEMENT_ENUM_INFO(TGridState, u"gsNormal", u"gsSelecting", u"gsRowSizing", u"gsColSizing", u"gsRowMoving",
                    u"gsColMoving")
IMPLEMENT_ENUM_INFO(TGridScrollDirectionItem, u"sdLeft", u"sdRight", u"sdUp", u"sdDown")

namespace {

// Publishes TDrawGrid's streamable properties through TCustomGrid's getters and setters, each with
// the value recorded as its default, plus TDrawGrid's own events.
void PublishDrawGrid(TClassInfo& ci) {
  TClassBuilder<TDrawGrid> b(ci);
  b.Property(u"ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5);
  b.Property(u"RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5);
  b.Property(u"FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1);
  b.Property(u"FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1);
  b.Property(u"DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth).Default(64);
  b.Property(u"DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24);
  b.Property(u"DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing).Default(true);
  // Typed as a color, so the value can be named by a color identifier. clBtnFace is cast because
  // the default is held as an Integer.
  b.Property(u"FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor)
      .Type(TypeInfoColor())
      .Default(static_cast<Integer>(clBtnFace));
  b.Property(u"GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth).Default(1);
  // Options is a set, so its default is the whole set DefaultGridOptions.
  b.Property(u"Options", &TCustomGrid::Options, &TCustomGrid::SetOptions).Default(DefaultGridOptions);
  b.Property(u"ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars).Default(TScrollStyle::ssBoth);
  b.Property(u"BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle)
      .Default(TBorderStyle::bsSingle);
  // These events are members of TDrawGrid, not TCustomGrid, so only this builder can name them.
  b.Event(u"OnDrawCell", &TDrawGrid::OnDrawCell);
  b.Event(u"OnSelectCell", &TDrawGrid::OnSelectCell);
  b.Event(u"OnGetEditMask", &TDrawGrid::OnGetEditMask);
  b.Event(u"OnColumnMoved", &TDrawGrid::OnColumnMoved);
  b.Event(u"OnRowMoved", &TDrawGrid::OnRowMoved);
}

}  // namespace

// Each macro pairs a class with its parent for runtime type information. Only TDrawGrid gets the
// publishing function above.
IMPLEMENT_CLASS(EInvalidGridOperation, Exception)
IMPLEMENT_CLASS(TInplaceEdit, TCustomMaskEdit)
IMPLEMENT_CLASS(TCustomGrid, TCustomControl)
IMPLEMENT_CLASS_WITH(TDrawGrid, TCustomGrid, PublishDrawGrid)
IMPLEMENT_CLASS(TStringGrid, TDrawGrid)

void RegisterGridClasses() {
  // Only the first call continues past here, so the function can be called any number of times.
  static TRegisterOnce once;
  if (!once.First()) return;
  // The UI classes are registered first because the grid classes derive from TCustomControl,
  // TCustomMaskEdit and Exception.
  RegisterUiClasses();
  RegisterClasses({TCustomGrid::StaticClass(), TInplaceEdit::StaticClass(), TDrawGrid::StaticClass(),
                   TStringGrid::StaticClass()});
  // Gives each event signature a type name, so the events published above can be shown by name.
  RegisterEventTypeName(TGridDrawCellEvent::StaticSignature(), u"TGridDrawCellEvent");
  RegisterEventTypeName(TSelectCellEvent::StaticSignature(), u"TSelectCellEvent");
  RegisterEventTypeName(TGetEditEvent::StaticSignature(), u"TGetEditEvent");
  RegisterEventTypeName(TMovedEvent::StaticSignature(), u"TMovedEvent");
}
