// Type information of the text-entry controls: the published properties and
// events layouts set, and their registration.
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/edits/EditWindow.h"

// Each list gives the names in the order of the enumerators. An enumerator added without its name
// at the same place would shift every name after it.
IMPLEMENT_ENUM_INFO(TEditCharCase, u"ecNormal", u"ecUpperCase", u"ecLowerCase")
IMPLEMENT_ENUM_INFO(TScrollStyle, u"ssNone", u"ssHorizontal", u"ssVertical", u"ssBoth")
IMPLEMENT_ENUM_INFO(TComboBoxStyle, u"csDropDown", u"csSimple", u"csDropDownList", u"csOwnerDrawFixed",
                    u"csOwnerDrawVariable")
IMPLEMENT_ENUM_INFO(TListBoxStyle, u"lbStandard", u"lbOwnerDrawFixed", u"lbOwnerDrawVariable", u"lbVirtual",
                    u"lbVirtualOwnerDraw")
IMPLEMENT_ENUM_INFO(TOwnerDrawStateItem, u"odSelected", u"odGrayed", u"odDisabled", u"odChecked", u"odFocused",
                    u"odDefault", u"odHotLight", u"odInactive", u"odNoAccel", u"odNoFocusRect", u"odReserved1",
                    u"odReserved2", u"odComboBoxEdit")

namespace {

// Fills the class information of TCustomEdit, and is handed to the class macro below. Each
// property binds a getter and a setter to a published name, and Default records the value the
// class information holds as that property's default.
void PublishEdit(TClassInfo& ci) {
  TClassBuilder<TCustomEdit> b(ci);
  b.Property(u"Alignment", &TCustomEdit::Alignment, &TCustomEdit::SetAlignment).Default(TAlignment::taLeftJustify);
  b.Property(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(true);
  b.Property(u"BorderStyle", &TCustomEdit::BorderStyle, &TCustomEdit::SetBorderStyle).Default(TBorderStyle::bsSingle);
  b.Property(u"CharCase", &TCustomEdit::CharCase, &TCustomEdit::SetCharCase).Default(TEditCharCase::ecNormal);
  b.Property(u"HideSelection", &TCustomEdit::HideSelection, &TCustomEdit::SetHideSelection).Default(true);
  // MaxLength and PasswordChar both take 0 as their default, like the other numeric defaults here.
  b.Property(u"MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength).Default(0);
  b.Property(u"NumbersOnly", &TCustomEdit::NumbersOnly, &TCustomEdit::SetNumbersOnly).Default(false);
  b.Property(u"OEMConvert", &TCustomEdit::OEMConvert, &TCustomEdit::SetOEMConvert).Default(false);
  b.Property(u"PasswordChar", &TCustomEdit::PasswordChar, &TCustomEdit::SetPasswordChar).Default(0);
  b.Property(u"ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly).Default(false);
  // OnChange is the only event published for edits. Memos and mask edits publish no events of
  // their own.
  b.Event(u"OnChange", &TCustomEdit::OnChange);
}

// These free functions take the control as their first argument. The builder accepts them where a
// member pointer pair is not used, as it does for Lines, EditMask, Items, ItemIndex and
// ItemHeight.
TStrings* GetLines(TCustomMemo* m) { return m->Lines(); }
void SetLines(TCustomMemo* m, TStrings* v) { m->SetLines(v); }

void PublishMemo(TClassInfo& ci) {
  TClassBuilder<TCustomMemo> b(ci);
  // Lines has no Default, unlike the other memo properties.
  b.Property(u"Lines", &GetLines, &SetLines);
  b.Property(u"ScrollBars", &TCustomMemo::ScrollBars, &TCustomMemo::SetScrollBars).Default(TScrollStyle::ssNone);
  b.Property(u"WantReturns", &TCustomMemo::WantReturns, &TCustomMemo::SetWantReturns).Default(true);
  b.Property(u"WantTabs", &TCustomMemo::WantTabs, &TCustomMemo::SetWantTabs).Default(false);
  b.Property(u"WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap).Default(true);
}

String GetEditMaskProp(TCustomMaskEdit* e) { return e->EditMask(); }
void SetEditMaskProp(TCustomMaskEdit* e, String v) { e->SetEditMask(v); }

// The mask edit publishes EditMask only. Its class macro below names TCustomEdit as its parent.
void PublishMaskEdit(TClassInfo& ci) {
  TClassBuilder<TCustomMaskEdit> b(ci);
  b.Property(u"EditMask", &GetEditMaskProp, &SetEditMaskProp);
}

TStrings* GetListItems(TCustomListBox* l) { return l->Items(); }
void SetListItems(TCustomListBox* l, TStrings* v) { l->SetItems(v); }
Integer GetListIndex(TCustomListBox* l) { return l->ItemIndex(); }
void SetListIndex(TCustomListBox* l, Integer v) { l->SetItemIndex(v); }
Integer GetListItemHeight(TCustomListBox* l) { return l->ItemHeight(); }
void SetListItemHeight(TCustomListBox* l, Integer v) { l->SetItemHeight(v); }

// Fills the class information of TCustomListBox. OnDrawItem and OnMeasureItem use the event types
// whose names are registered at the end of this file.
void PublishListBox(TClassInfo& ci) {
  TClassBuilder<TCustomListBox> b(ci);
  b.Property(u"BorderStyle", &TCustomListBox::BorderStyle, &TCustomListBox::SetBorderStyle)
      .Default(TBorderStyle::bsSingle);
  b.Property(u"Columns", &TCustomListBox::Columns, &TCustomListBox::SetColumns).Default(0);
  b.Property(u"ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect).Default(true);
  b.Property(u"IntegralHeight", &TCustomListBox::IntegralHeight, &TCustomListBox::SetIntegralHeight).Default(false);
  // ItemHeight has no Default, while ItemIndex declares -1 as its default.
  b.Property(u"ItemHeight", &GetListItemHeight, &SetListItemHeight);
  b.Property(u"Items", &GetListItems, &SetListItems);
  b.Property(u"ItemIndex", &GetListIndex, &SetListIndex).Default(-1);
  b.Property(u"MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect).Default(false);
  b.Property(u"Sorted", &TCustomListBox::Sorted, &TCustomListBox::SetSorted).Default(false);
  b.Property(u"Style", &TCustomListBox::Style, &TCustomListBox::SetStyle).Default(TListBoxStyle::lbStandard);
  b.Event(u"OnDrawItem", &TCustomListBox::OnDrawItem);
  b.Event(u"OnMeasureItem", &TCustomListBox::OnMeasureItem);
}

TStrings* GetComboItems(TCustomComboBox* c) { return c->Items(); }
void SetComboItems(TCustomComboBox* c, TStrings* v) { c->SetItems(v); }
Integer GetComboIndex(TCustomComboBox* c) { return c->ItemIndex(); }
void SetComboIndex(TCustomComboBox* c, Integer v) { c->SetItemIndex(v); }
Integer GetComboItemHeight(TCustomComboBox* c) { return c->ItemHeight(); }
void SetComboItemHeight(TCustomComboBox* c, Integer v) { c->SetItemHeight(v); }

// Fills the class information of TCustomComboBox. It repeats CharCase and MaxLength with the same
// defaults as the edit, because this class has TWinControl as its parent, not TCustomEdit.
// DropDownCount defaults to 8.
void PublishComboBox(TClassInfo& ci) {
  TClassBuilder<TCustomComboBox> b(ci);
  b.Property(u"CharCase", &TCustomComboBox::CharCase, &TCustomComboBox::SetCharCase).Default(TEditCharCase::ecNormal);
  b.Property(u"DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
  b.Property(u"ItemHeight", &GetComboItemHeight, &SetComboItemHeight);
  b.Property(u"Items", &GetComboItems, &SetComboItems);
  b.Property(u"ItemIndex", &GetComboIndex, &SetComboIndex).Default(-1);
  b.Property(u"MaxLength", &TCustomComboBox::MaxLength, &TCustomComboBox::SetMaxLength).Default(0);
  b.Property(u"Sorted", &TCustomComboBox::Sorted, &TCustomComboBox::SetSorted).Default(false);
  b.Property(u"Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle).Default(TComboBoxStyle::csDropDown);
  b.Event(u"OnChange", &TCustomComboBox::OnChange);
  b.Event(u"OnCloseUp", &TCustomComboBox::OnCloseUp);
  b.Event(u"OnDrawItem", &TCustomComboBox::OnDrawItem);
  b.Event(u"OnDropDown", &TCustomComboBox::OnDropDown);
  b.Event(u"OnMeasureItem", &TCustomComboBox::OnMeasureItem);
  b.Event(u"OnSelect", &TCustomComboBox::OnSelect);
}

}  // namespace

// Each control is registered as a custom class with its parent and its publish function, then as a
// plain class that adds nothing to its custom parent.
IMPLEMENT_CLASS_WITH(TCustomEdit, TWinControl, PublishEdit)
IMPLEMENT_CLASS(TEdit, TCustomEdit)
IMPLEMENT_CLASS_WITH(TCustomMemo, TCustomEdit, PublishMemo)
IMPLEMENT_CLASS(TMemo, TCustomMemo)
IMPLEMENT_CLASS_WITH(TCustomMaskEdit, TCustomEdit, PublishMaskEdit)
IMPLEMENT_CLASS(TMaskEdit, TCustomMaskEdit)
IMPLEMENT_CLASS_WITH(TCustomListBox, TWinControl, PublishListBox)
IMPLEMENT_CLASS(TListBox, TCustomListBox)
IMPLEMENT_CLASS_WITH(TCustomComboBox, TWinControl, PublishComboBox)
IMPLEMENT_CLASS(TComboBox, TCustomComboBox)

void RegisterStdEditClasses() {
  // The function-local TRegisterOnce makes the first call do the work; every later call returns at
  // the next line.
  static TRegisterOnce once;
  if (!once.First()) return;
  ui::RegisterEditClass();
  ui::RegisterListBoxClass();
  ui::RegisterComboBoxClass();
  // The ten classes go to RegisterClasses in a single call, after the three ui registrations.
  RegisterClasses({TCustomEdit::StaticClass(), TEdit::StaticClass(), TCustomMemo::StaticClass(),
                   TMemo::StaticClass(), TCustomMaskEdit::StaticClass(), TMaskEdit::StaticClass(),
                   TCustomListBox::StaticClass(), TListBox::StaticClass(), TCustomComboBox::StaticClass(),
                   TComboBox::StaticClass()});
  // The draw and measure event signatures get their type names, the ones used by OnDrawItem and
  // OnMeasureItem.
  RegisterEventTypeName(TDrawItemEvent::StaticSignature(), u"TDrawItemEvent");
  RegisterEventTypeName(TMeasureItemEvent::StaticSignature(), u"TMeasureItemEvent");
}
