// Type information of the multi-column and the detail pickers: their
// enumerations, items, columns and published properties, and their
// registration for layouts.
#include "gridlib/editors/DropDownParts.h"
#include "gridlib/editors/DropDownPublishing.h"
#include "gridlib/editors/VynDetailDropDown.h"
#include "gridlib/editors/VynMultiColumnDropDown.h"
#include "platform/core/ColorIdents.h"
#include "platform/core/TypInfo.h"
#include "platform/graphics/ImgList.h"

// Gives TColumnType's two values their published names, in declaration order.
IMPLEMENT_ENUM_INFO(TColumnType, u"ctText", u"ctImage")

namespace {

// The framework's properties and events a picker shows in layouts, with the
// editor switch and the selection colours these two pickers add.
template <class C>
void PublishFramework(TClassBuilder<C>& b) {
  // The common framework set comes first; the properties are loaded in the order they are
  // published here.
  PublishDropDownFramework(b);
  b.Property(u"EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
  // The defaults are only what a stored value is compared against; the constructor decides what a
  // new picker starts with.
  PublishColorProperty(b, u"SelectionColor", &C::SelectionColor, &C::SetSelectionColor, 0xD7FFFD);
  PublishColorProperty(b, u"SelectionColorTo", &C::SelectionColorTo, &C::SetSelectionColorTo, 0x58D4FC);
}

// A column's look, copied into the grid's own column copy at each opening by LoadFromDropDown.
void PublishColumn(TClassInfo& ci) {
  using C = TDropDownColumn;
  TClassBuilder<C> b(ci);
  b.Property(u"Width", &C::Width, &C::SetWidth).Default(80);
  // Typed as a colour so that it is read and written as one.
  b.Property(u"Color", &C::Color, &C::SetColor).Type(TypeInfoColor()).Default(0xFFFFFF);
  b.Property(u"Alignment", &C::Alignment, &C::SetAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"Ellipsis", &C::Ellipsis, &C::SetEllipsis).Default(false);
  b.Property(u"Wordwrap", &C::Wordwrap, &C::SetWordwrap).Default(false);
  b.Property(u"AutoSize", &C::AutoSize, &C::SetAutoSize).Default(false);
  b.Property(u"Font", &C::Font, &C::SetFont);
  // Only a ctImage column draws the item's ImageIndex; a ctText column ignores it.
  b.Property(u"ColumnType", &C::ColumnType, &C::SetColumnType).Default(TColumnType::ctText);
  b.Property(u"Header", &C::Header, &C::SetHeader);
}

void PublishItem(TClassInfo& ci) {
  using C = TDropDownItem;
  TClassBuilder<C> b(ci);
  // -1 draws no image; DrawCell draws only an index of 0 or more.
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  // One string per column: string c is the text of column c, and a missing string reads as empty.
  b.Property(u"Text", &C::Text, &C::SetText);
}

// The grid's own published properties; LoadFromDropDown overwrites its columns, header and line
// colours, header height and font, and images from the picker at every opening.
void PublishColGrid(TClassInfo& ci) {
  using C = TVynColGrid;
  TClassBuilder<C> b(ci);
  b.Property(u"Columns", &C::Columns, &C::SetColumns);
  b.Property(u"HeaderColor", &C::HeaderColor, &C::SetHeaderColor).Type(TypeInfoColor()).Default(0xFFFFFF);
  b.Property(u"HeaderColorTo", &C::HeaderColorTo, &C::SetHeaderColorTo).Type(TypeInfoColor()).Default(0x808080);
  b.Property(u"LineColor", &C::LineColor, &C::SetLineColor).Type(TypeInfoColor()).Default(0x808080);
  b.Property(u"FixedLineColor", &C::FixedLineColor, &C::SetFixedLineColor).Type(TypeInfoColor());
  b.Property(u"HeaderHeight", &C::HeaderHeight, &C::SetHeaderHeight).Default(25);
  b.Property(u"HeaderFont", &C::HeaderFont, &C::SetHeaderFont);
  b.Property(u"GridLineWidth", &C::GridLineWidth, &C::SetGridLineWidth).Default(1);
  b.Property(u"Images", &C::Images, &C::SetImages);
  // Fired by the grid on Enter and on a mouse-up over an item row.
  b.Event(u"OnSelect", &C::OnSelect);
}

void PublishMultiColumn(TClassInfo& ci) {
  using C = TVynMultiColumnDropDown;
  TClassBuilder<C> b(ci);
  PublishFramework(b);
  b.Property(u"DropDownColor", &C::DropDownColor, &C::SetDropDownColor).Type(TypeInfoColor()).Default(0xFFFFFF);
  // Matches the constructor's SetDropDownHeight(200), so a new picker leaves it unstored.
  b.Property(u"DropDownHeight", &C::DropDownHeight, &C::SetDropDownHeight).Default(200);
  b.Property(u"Columns", &C::Columns, &C::SetColumns);
  // Published before ItemIndex: SetItemIndex ignores an index at or past the item count, so the
  // items must be loaded first.
  b.Property(u"Items", &C::Items, &C::SetItems);
  b.Property(u"ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
  // A negative column turns off the lookup: SetItemIndex then writes an empty text and typing does
  // no matching.
  b.Property(u"LookupColumn", &C::LookupColumn, &C::SetLookupColumn).Default(0);
  b.Property(u"HeaderColor", &C::HeaderColor, &C::SetHeaderColor).Type(TypeInfoColor()).Default(0xFFFFFF);
  b.Property(u"HeaderColorTo", &C::HeaderColorTo, &C::SetHeaderColorTo).Type(TypeInfoColor()).Default(0x808080);
  b.Property(u"HeaderHeight", &C::HeaderHeight, &C::SetHeaderHeight).Default(25);
  b.Property(u"HeaderFont", &C::HeaderFont, &C::SetHeaderFont);
  // Declared against 0x808080 although a new picker starts with 0xF1EDEB:
  // stored forms rely on that default.
  b.Property(u"LineColor", &C::LineColor, &C::SetLineColor).Type(TypeInfoColor()).Default(0x808080);
  b.Property(u"FixedLineColor", &C::FixedLineColor, &C::SetFixedLineColor).Type(TypeInfoColor());
  // SetComponentStyle also overwrites this from its style row.
  b.Property(u"SelectionTextColor", &C::SelectionTextColor, &C::SetSelectionTextColor).Type(TypeInfoColor()).Default(0);
  b.Property(u"ColumnSizing", &C::ColumnSizing, &C::SetColumnSizing).Default(false);
  b.Property(u"ColumnSizeWithDropDown", &C::ColumnSizeWithDropDown, &C::SetColumnSizeWithDropDown).Default(true);
  b.Property(u"DropDownAutoWidth", &C::DropDownAutoWidth, &C::SetDropDownAutoWidth).Default(true);
  // Becomes the grid's default row height at each opening; rows may grow when a column wraps.
  b.Property(u"DropDownRowHeight", &C::DropDownRowHeight, &C::SetDropDownRowHeight).Default(22);
  b.Event(u"OnSelect", &C::OnSelect);
  // Runs for every cell before drawing, the header included, but the header's text is replaced by
  // the column header afterwards.
  b.Event(u"OnDropDownGetItemText", &C::OnDropDownGetItemText);
  // When assigned it draws the whole cell, header and lines included, and nothing else is painted.
  b.Event(u"OnDropDownDrawItem", &C::OnDropDownDrawItem);
}

void PublishDetailItem(TClassInfo& ci) {
  using C = TDetailItem;
  TClassBuilder<C> b(ci);
  b.Property(u"Caption", &C::Caption, &C::SetCaption);
  b.Property(u"Notes", &C::Notes, &C::SetNotes);
  b.Property(u"ImageIndex", &C::ImageIndex, &C::SetImageIndex).Default(-1);
  b.Property(u"Image", &C::Image, &C::SetImage);
}

void PublishDetail(TClassInfo& ci) {
  using C = TVynDetailDropDown;
  TClassBuilder<C> b(ci);
  PublishFramework(b);
  b.Property(u"DropDownColor", &C::DropDownColor, &C::SetDropDownColor).Type(TypeInfoColor()).Default(0xFFFFFF);
  // 0 here, unlike the multi-column picker's 200.
  b.Property(u"DropDownHeight", &C::DropDownHeight, &C::SetDropDownHeight).Default(0);
  b.Property(u"Items", &C::Items, &C::SetItems);
  b.Property(u"ItemIndex", &C::ItemIndex, &C::SetItemIndex).Default(-1);
  b.Property(u"ItemHeight", &C::ItemHeight, &C::SetItemHeight).Default(22);
  // Default matches the initial value declared for the image picker's layout field.
  b.Property(u"Layout", &C::Layout, &C::SetLayout).Default(TItemLayout::ilCaptionRight);
  b.Property(u"ItemAppearance", &C::ItemAppearance, &C::SetItemAppearance);
  b.Property(u"CaptionFont", &C::CaptionFont, &C::SetCaptionFont);
  b.Property(u"NotesFont", &C::NotesFont, &C::SetNotesFont);
  b.Event(u"OnSelect", &C::OnSelect);
  b.Event(u"OnDrawSelectedImage", &C::OnDrawSelectedImage);
}

}  // namespace

// Binds each class to its parent class and to the publishing function above it.
IMPLEMENT_COLLECTION_ITEM(TDropDownColumn, TCollectionItem, PublishColumn)
IMPLEMENT_COLLECTION_ITEM(TDropDownItem, TCollectionItem, PublishItem)
IMPLEMENT_CLASS_WITH(TVynColGrid, TStringGrid, PublishColGrid)
IMPLEMENT_CLASS_WITH(TVynMultiColumnDropDown, TVynCustomDropDown, PublishMultiColumn)
IMPLEMENT_COLLECTION_ITEM(TDetailItem, TCollectionItem, PublishDetailItem)
IMPLEMENT_CLASS_WITH(TVynDetailDropDown, TVynCustomDropDown, PublishDetail)

namespace grideditors {

// Makes the list-picker classes, their collections included, known by name so layouts can create
// them.
void RegisterListPickerClasses() {
  RegisterClasses({TDropDownColumn::StaticClass(), TDropDownColumns::StaticClass(), TDropDownItem::StaticClass(),
                   TDropDownItems::StaticClass(), TVynColGrid::StaticClass(), TVynMultiColumnDropDown::StaticClass(),
                   TDetailItem::StaticClass(), TDetailItems::StaticClass(), TVynDetailDropDown::StaticClass()});
}

}  // namespace grideditors
