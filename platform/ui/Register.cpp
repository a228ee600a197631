// Type information of the window layer's classes and enumerations: the
// published properties and events layouts set, and the registration with
// the class registry.
#include "platform/core/ColorIdents.h"
#include "platform/core/Filer.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/CustomHints.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

// Each list gives an enumeration's value names, the spelling layouts use when they store and read
// that value. TBorderStyle and TFormBorderStyle both start with bsNone and bsSingle, but each
// enumeration has its own table, so the same word can stand for a value of either type.
IMPLEMENT_ENUM_INFO(TShiftStateItem, u"ssShift", u"ssAlt", u"ssCtrl", u"ssLeft", u"ssRight", u"ssMiddle", u"ssDouble")
IMPLEMENT_ENUM_INFO(TMouseButton, u"mbLeft", u"mbRight", u"mbMiddle")
IMPLEMENT_ENUM_INFO(TAlign, u"alNone", u"alTop", u"alBottom", u"alLeft", u"alRight", u"alClient", u"alCustom")
IMPLEMENT_ENUM_INFO(TAnchorKind, u"akLeft", u"akTop", u"akRight", u"akBottom")
IMPLEMENT_ENUM_INFO(TBevelCut, u"bvNone", u"bvLowered", u"bvRaised", u"bvSpace")
IMPLEMENT_ENUM_INFO(TBevelEdge, u"beLeft", u"beTop", u"beRight", u"beBottom")
IMPLEMENT_ENUM_INFO(TBevelKind, u"bkNone", u"bkTile", u"bkSoft", u"bkFlat")
IMPLEMENT_ENUM_INFO(TVerticalAlignment, u"taAlignTop", u"taAlignBottom", u"taVerticalCenter")
IMPLEMENT_ENUM_INFO(TBiDiMode, u"bdLeftToRight", u"bdRightToLeft", u"bdRightToLeftNoAlign", u"bdRightToLeftReadingOnly")
IMPLEMENT_ENUM_INFO(TBorderStyle, u"bsNone", u"bsSingle")
IMPLEMENT_ENUM_INFO(TImeMode, u"imDisable", u"imClose", u"imOpen", u"imDontCare", u"imSAlpha", u"imAlpha",
                    u"imHira", u"imSKata", u"imKata", u"imChinese", u"imSHanguel", u"imHanguel")
IMPLEMENT_ENUM_INFO(TDragMode, u"dmManual", u"dmAutomatic")
IMPLEMENT_ENUM_INFO(TDragKind, u"dkDrag", u"dkDock")
IMPLEMENT_ENUM_INFO(TControlStyleItem, u"csAcceptsControls", u"csCaptureMouse", u"csDesignInteractive",
                    u"csClickEvents", u"csFramed", u"csSetCaption", u"csOpaque", u"csDoubleClicks", u"csFixedWidth",
                    u"csFixedHeight", u"csNoDesignVisible", u"csReplicatable", u"csNoStdEvents",
                    u"csDisplayDragImage", u"csReflector", u"csActionClient", u"csMenuEvents",
                    u"csNeedsBorderPaint", u"csParentBackground", u"csPannable", u"csAlignWithMargins",
                    u"csGestures")
IMPLEMENT_ENUM_INFO(TControlStateItem, u"csLButtonDown", u"csClicked", u"csPalette", u"csReadingState",
                    u"csAlignmentNeeded", u"csFocusing", u"csCreating", u"csPaintCopy", u"csCustomPaint",
                    u"csDestroyingHandle", u"csDocking", u"csDesignerHide", u"csPanning", u"csRecreating",
                    u"csAligning", u"csGlassPaint", u"csPrintClient")
IMPLEMENT_ENUM_INFO(TScrollBarKind, u"sbHorizontal", u"sbVertical")
IMPLEMENT_ENUM_INFO(TFormBorderStyle, u"bsNone", u"bsSingle", u"bsSizeable", u"bsDialog", u"bsToolWindow",
                    u"bsSizeToolWin")
IMPLEMENT_ENUM_INFO(TBorderIcon, u"biSystemMenu", u"biMinimize", u"biMaximize", u"biHelp")
IMPLEMENT_ENUM_INFO(TFormStyle, u"fsNormal", u"fsMDIChild", u"fsMDIForm", u"fsStayOnTop")
IMPLEMENT_ENUM_INFO(TPosition, u"poDesigned", u"poDefault", u"poDefaultPosOnly", u"poDefaultSizeOnly",
                    u"poScreenCenter", u"poDesktopCenter", u"poMainFormCenter", u"poOwnerFormCenter")
IMPLEMENT_ENUM_INFO(TWindowState, u"wsNormal", u"wsMinimized", u"wsMaximized")
IMPLEMENT_ENUM_INFO(TCloseAction, u"caNone", u"caHide", u"caFree", u"caMinimize")
IMPLEMENT_ENUM_INFO(TDefaultMonitor, u"dmDesktop", u"dmPrimary", u"dmMainForm", u"dmActiveForm")

namespace {

// Accessors for properties whose C++ shape differs from the published one.
TComponent* GetPopupMenuComp(TControl* c) { return reinterpret_cast<TComponent*>(c->PopupMenu()); }
// Nil and any component that does not inherit TPopupMenu by class name both clear the control's
// popup menu instead of raising, so a layout naming a component of another class loads with no
// popup menu. The reinterpret_cast is reached only after the InheritsFrom check has passed.
void SetPopupMenuComp(TControl* c, TComponent* v) {
  c->SetPopupMenu(v && v->InheritsFrom(u"TPopupMenu") ? reinterpret_cast<TPopupMenu*>(v) : nullptr);
}
TBasicAction* GetActionProp(TControl* c) { return c->Action(); }
void SetActionProp(TControl* c, TBasicAction* v) { c->SetAction(v); }
// Cursor and DragCursor are published as Integer; their setters cast the number back to TCursor on
// the way in, and their getters widen it on the way out.
Integer GetCursorProp(TControl* c) { return c->Cursor(); }
void SetCursorProp(TControl* c, Integer v) { c->SetCursor(static_cast<TCursor>(v)); }
Integer GetDragCursorProp(TControl* c) { return c->DragCursor(); }
void SetDragCursorProp(TControl* c, Integer v) { c->SetDragCursor(static_cast<TCursor>(v)); }
TSizeConstraints* GetConstraints(TControl* c) { return c->Constraints(); }
void SetConstraints(TControl* c, TSizeConstraints* v) { c->SetConstraints(v); }
// One getter and setter pair serves both the published Caption and the published Text below.
String GetCaption(TControl* c) { return c->Caption(); }
void SetCaption(TControl* c, String v) { c->SetCaption(v); }
String GetHint(TControl* c) { return c->Hint(); }
// CustomHint is not a member of TControl. It is read and written through ControlCustomHint and
// SetControlCustomHint, and the setter narrows the incoming component with DynCast<TCustomHint>
// before handing it on.
TComponent* GetCustomHintProp(TControl* c) { return ControlCustomHint(c); }
void SetCustomHintProp(TControl* c, TComponent* v) { SetControlCustomHint(c, DynCast<TCustomHint>(v)); }
void SetHint(TControl* c, String v) { c->SetHint(v); }

// TSizeConstraints gets these four limits through IMPLEMENT_CLASS_WITH below, each with a declared
// default of 0. A control reaches them through its Constraints property.
void PublishConstraints(TClassInfo& ci) {
  TClassBuilder<TSizeConstraints> b(ci);
  b.Property(u"MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
  b.Property(u"MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
  b.Property(u"MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
  b.Property(u"MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void PublishControl(TClassInfo& ci) {
  TClassBuilder<TControl> b(ci);
  b.Property(u"Left", &TControl::Left, &TControl::SetLeft);
  b.Property(u"Top", &TControl::Top, &TControl::SetTop);
  b.Property(u"Width", &TControl::Width, &TControl::SetWidth);
  b.Property(u"Height", &TControl::Height, &TControl::SetHeight);
  b.Property(u"Align", &TControl::Align, &TControl::SetAlign).Default(TAlign::alNone);
  // The declared default of Anchors is the two-member set {akLeft, akTop}, not the empty set.
  b.Property(u"Anchors", &TControl::Anchors, &TControl::SetAnchors)
      .Default(TAnchors{TAnchorKind::akLeft, TAnchorKind::akTop});
  b.Property(u"AutoSize", &TControl::AutoSize, &TControl::SetAutoSize).Default(false);
  b.Property(u"BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode);
  // Caption and Text share one getter and setter, so a layout may use either name for the same
  // text. When both appear, the one read later is the one the control keeps.
  b.Property(u"Caption", &GetCaption, &SetCaption);
  b.Property(u"Text", &GetCaption, &SetCaption);
  // Color takes its type information from TypeInfoColor rather than from the plain return type of
  // TControl::Color.
  b.Property(u"Color", &TControl::Color, &TControl::SetColor).Type(TypeInfoColor());
  b.Property(u"Constraints", &GetConstraints, &SetConstraints);
  // Cursor and DragCursor both use the named integer type "TCursor". RegisterUiClasses fills its
  // identifier table from the cursor names table. Only Cursor declares a default.
  b.Property(u"Cursor", &GetCursorProp, &SetCursorProp).Type(NamedIntegerTypeInfo(u"TCursor")).Default(0);
  b.Property(u"DragCursor", &GetDragCursorProp, &SetDragCursorProp).Type(NamedIntegerTypeInfo(u"TCursor"));
  b.Property(u"DragKind", &TControl::DragKind, &TControl::SetDragKind).Default(TDragKind::dkDrag);
  b.Property(u"DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(TDragMode::dmManual);
  b.Property(u"Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
  b.Property(u"HelpContext", &TControl::HelpContext, &TControl::SetHelpContext).Default(0);
  b.Property(u"Hint", &GetHint, &SetHint);
  b.Property(u"CustomHint", &GetCustomHintProp, &SetCustomHintProp);
  b.Property(u"ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
  b.Property(u"ParentColor", &TControl::ParentColor, &TControl::SetParentColor);
  // Font declares no default. Whether it is written is decided by TControl::IsFontStoredProp.
  b.Property(u"Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStoredProp);
  b.Property(u"ParentFont", &TControl::ParentFont, &TControl::SetParentFont);
  b.Property(u"ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
  // PopupMenu is published as a plain component reference. Its setter above keeps only TPopupMenu
  // descendants.
  b.Property(u"PopupMenu", &GetPopupMenuComp, &SetPopupMenuComp);
  b.Property(u"ShowHint", &TControl::ShowHint, &TControl::SetShowHint);
  b.Property(u"Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
  b.Property(u"Action", &GetActionProp, &SetActionProp);
  // The control's events are bound straight to member event fields. The timer's OnTimer further
  // down uses a getter and setter pair instead.
  b.Event(u"OnClick", &TControl::OnClick);
  b.Event(u"OnDblClick", &TControl::OnDblClick);
  b.Event(u"OnMouseDown", &TControl::OnMouseDown);
  b.Event(u"OnMouseMove", &TControl::OnMouseMove);
  b.Event(u"OnMouseUp", &TControl::OnMouseUp);
  b.Event(u"OnMouseWheel", &TControl::OnMouseWheel);
  b.Event(u"OnMouseWheelDown", &TControl::OnMouseWheelDown);
  b.Event(u"OnMouseWheelUp", &TControl::OnMouseWheelUp);
  b.Event(u"OnMouseEnter", &TControl::OnMouseEnter);
  b.Event(u"OnMouseLeave", &TControl::OnMouseLeave);
  b.Event(u"OnResize", &TControl::OnResize);
  b.Event(u"OnCanResize", &TControl::OnCanResize);
  b.Event(u"OnConstrainedResize", &TControl::OnConstrainedResize);
  b.Event(u"OnContextPopup", &TControl::OnContextPopup);
  b.Event(u"OnDragDrop", &TControl::OnDragDrop);
  b.Event(u"OnDragOver", &TControl::OnDragOver);
  b.Event(u"OnStartDrag", &TControl::OnStartDrag);
  b.Event(u"OnEndDrag", &TControl::OnEndDrag);
}

Integer GetTabOrder(TWinControl* c) { return c->TabOrder(); }
void SetTabOrder(TWinControl* c, Integer v) { c->SetTabOrder(v); }

void PublishWinControl(TClassInfo& ci) {
  TClassBuilder<TWinControl> b(ci);
  // TabOrder declares -1 as its default. The two functions above only wrap TWinControl's TabOrder
  // and SetTabOrder.
  b.Property(u"TabOrder", &GetTabOrder, &SetTabOrder).Default(-1);
  b.Property(u"TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop);
  b.Property(u"Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D);
  b.Property(u"ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
  b.Property(u"DoubleBuffered", &TWinControl::DoubleBuffered, &TWinControl::SetDoubleBuffered).Default(false);
  b.Property(u"BorderWidth", &TWinControl::BorderWidth, &TWinControl::SetBorderWidth).Default(0);
  b.Property(u"ParentBackground", &TWinControl::ParentBackground, &TWinControl::SetParentBackground);
  b.Property(u"ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(TImeMode::imDontCare);
  b.Property(u"ImeName", &TWinControl::ImeName, &TWinControl::SetImeName);
  b.Event(u"OnEnter", &TWinControl::OnEnter);
  b.Event(u"OnExit", &TWinControl::OnExit);
  b.Event(u"OnKeyDown", &TWinControl::OnKeyDown);
  b.Event(u"OnKeyPress", &TWinControl::OnKeyPress);
  b.Event(u"OnKeyUp", &TWinControl::OnKeyUp);
}

// The scroll-bar object's own fields are listed here. A scrolling control reaches them through its
// HorzScrollBar and VertScrollBar properties.
void PublishScrollBar(TClassInfo& ci) {
  TClassBuilder<TControlScrollBar> b(ci);
  b.Property(u"ButtonSize", &TControlScrollBar::ButtonSize, &TControlScrollBar::SetButtonSize).Default(0);
  b.Property(u"Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
  b.Property(u"Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
  b.Property(u"Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
  b.Property(u"Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange).Default(0);
  b.Property(u"Size", &TControlScrollBar::Size, &TControlScrollBar::SetSize).Default(0);
  b.Property(u"Smooth", &TControlScrollBar::Smooth, &TControlScrollBar::SetSmooth).Default(false);
  b.Property(u"Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
  b.Property(u"Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

TControlScrollBar* GetHorz(TScrollingWinControl* c) { return c->HorzScrollBar(); }
void SetHorz(TScrollingWinControl* c, TControlScrollBar* v) { c->SetHorzScrollBar(v); }
TControlScrollBar* GetVert(TScrollingWinControl* c) { return c->VertScrollBar(); }
void SetVert(TScrollingWinControl* c, TControlScrollBar* v) { c->SetVertScrollBar(v); }

void PublishScrolling(TClassInfo& ci) {
  TClassBuilder<TScrollingWinControl> b(ci);
  b.Property(u"AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll);
  // Both scroll bars are object-valued properties of type TControlScrollBar, read and written
  // through the GetHorz/SetHorz and GetVert/SetVert wrappers above.
  b.Property(u"HorzScrollBar", &GetHorz, &SetHorz);
  b.Property(u"VertScrollBar", &GetVert, &SetVert);
}

void PublishScrollBox(TClassInfo& ci) {
  TClassBuilder<TScrollBox> b(ci);
  b.Property(u"BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(TBorderStyle::bsSingle);
}

TWinControl* GetActiveControlProp(TCustomForm* f) { return f->ActiveControl(); }
void SetActiveControlProp(TCustomForm* f, TWinControl* c) { f->SetActiveControl(c); }
bool GetFormVisible(TCustomForm* f) { return f->Visible(); }
// Menu is read through DynCast<TComponent> and written as a TComponent. The published type is
// therefore a component reference, whatever type Menu() itself returns.
TComponent* GetMenuProp(TCustomForm* f) { return DynCast<TComponent>(f->Menu()); }
void SetMenuProp(TCustomForm* f, TComponent* m) { f->SetMenu(m); }
Integer GetClientWidthProp(TCustomForm* f) { return f->GetClientWidthProp(); }
void SetClientWidthProp(TCustomForm* f, Integer v) { f->SetClientWidthProp(v); }
Integer GetClientHeightProp(TCustomForm* f) { return f->GetClientHeightProp(); }
void SetClientHeightProp(TCustomForm* f, Integer v) { f->SetClientHeightProp(v); }

}  // namespace

// A form's Visible read from its layout takes effect once the form is made.
void SetFormVisibleProp(TCustomForm* f, bool v);

namespace {
// Each form property declares the default its TCustomForm member starts from, such as bsSizeable
// for BorderStyle, poDesigned for Position and 255 for AlphaBlendValue.
void PublishForm(TClassInfo& ci) {
  TClassBuilder<TCustomForm> b(ci);
  b.Property(u"ActiveControl", &GetActiveControlProp, &SetActiveControlProp);
  b.Property(u"AlphaBlend", &TCustomForm::AlphaBlend, &TCustomForm::SetAlphaBlend).Default(false);
  b.Property(u"AlphaBlendValue", &TCustomForm::AlphaBlendValue, &TCustomForm::SetAlphaBlendValue).Default(255);
  // BorderIcons declares the three-member set of system menu, minimize and maximize as its
  // default; biHelp is left out of it.
  b.Property(u"BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
      .Default(TBorderIcons{TBorderIcon::biSystemMenu, TBorderIcon::biMinimize, TBorderIcon::biMaximize});
  b.Property(u"BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle)
      .Default(TFormBorderStyle::bsSizeable);
  b.Property(u"ClientWidth", &GetClientWidthProp, &SetClientWidthProp);
  b.Property(u"ClientHeight", &GetClientHeightProp, &SetClientHeightProp);
  b.Property(u"DefaultMonitor", &TCustomForm::DefaultMonitor, &TCustomForm::SetDefaultMonitor)
      .Default(TDefaultMonitor::dmActiveForm);
  b.Property(u"FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(TFormStyle::fsNormal);
  b.Property(u"KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
  b.Property(u"Menu", &GetMenuProp, &SetMenuProp);
  // OldCreateOrder can be read from a layout, but Stored(false) means it is never written back.
  b.Property(u"OldCreateOrder", &TCustomForm::OldCreateOrder, &TCustomForm::SetOldCreateOrder).Stored(false);
  b.Property(u"PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
  b.Property(u"Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(TPosition::poDesigned);
  b.Property(u"Scaled", &TCustomForm::Scaled, &TCustomForm::SetScaled).Default(true);
  // Visible pairs the form's live Visible getter with SetFormVisibleProp, which holds the value
  // back while the form is being made from its layout. Its declared default is false.
  b.Property(u"Visible", &GetFormVisible, &SetFormVisibleProp).Default(false);
  b.Property(u"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState)
      .Default(TWindowState::wsNormal);
  b.Event(u"OnActivate", &TCustomForm::OnActivate);
  b.Event(u"OnClose", &TCustomForm::OnClose);
  b.Event(u"OnCloseQuery", &TCustomForm::OnCloseQuery);
  b.Event(u"OnCreate", &TCustomForm::OnCreate);
  b.Event(u"OnDeactivate", &TCustomForm::OnDeactivate);
  b.Event(u"OnDestroy", &TCustomForm::OnDestroy);
  b.Event(u"OnHide", &TCustomForm::OnHide);
  b.Event(u"OnPaint", &TCustomForm::OnPaint);
  b.Event(u"OnShortCut", &TCustomForm::OnShortCut);
  b.Event(u"OnShow", &TCustomForm::OnShow);
}

TNotifyEvent GetOnTimer(TTimer* t) { return t->OnTimer(); }
void SetOnTimer(TTimer* t, TNotifyEvent e) { t->SetOnTimer(e); }

void PublishTimer(TClassInfo& ci) {
  TClassBuilder<TTimer> b(ci);
  // A timer declares Enabled true and Interval 1000 as defaults.
  b.Property(u"Enabled", &TTimer::Enabled, &TTimer::SetEnabled).Default(true);
  b.Property(u"Interval", &TTimer::Interval, &TTimer::SetInterval).Default(1000);
  // OnTimer is published through a TNotifyEvent getter and setter pair rather than a member event
  // field.
  b.Event(u"OnTimer", &GetOnTimer, &SetOnTimer);
}

String GetCategory(TContainedAction* a) { return a->Category(); }
void SetCategory(TContainedAction* a, String v) { a->SetCategory(v); }
String GetActionCaption(TCustomAction* a) { return a->Caption(); }
void SetActionCaption(TCustomAction* a, String v) { a->SetCaption(v); }
String GetActionHint(TCustomAction* a) { return a->Hint(); }
void SetActionHint(TCustomAction* a, String v) { a->SetHint(v); }

// Category is published on TContainedAction. Caption and Hint are published on TCustomAction, each
// through the wrappers above that call the action's own accessors.
void PublishContainedAction(TClassInfo& ci) {
  TClassBuilder<TContainedAction> b(ci);
  b.Property(u"Category", &GetCategory, &SetCategory);
}

void PublishCustomAction(TClassInfo& ci) {
  TClassBuilder<TCustomAction> b(ci);
  b.Property(u"AutoCheck", &TCustomAction::AutoCheck, &TCustomAction::SetAutoCheck).Default(false);
  b.Property(u"Caption", &GetActionCaption, &SetActionCaption);
  b.Property(u"Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false);
  // DisableIfNoHandler defaults to true and ImageIndex to -1. The action's other flags and numbers
  // default to false or 0.
  b.Property(u"DisableIfNoHandler", &TCustomAction::DisableIfNoHandler, &TCustomAction::SetDisableIfNoHandler)
      .Default(true);
  b.Property(u"Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
  b.Property(u"GroupIndex", &TCustomAction::GroupIndex, &TCustomAction::SetGroupIndex).Default(0);
  b.Property(u"HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).Default(0);
  b.Property(u"Hint", &GetActionHint, &SetActionHint);
  b.Property(u"ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1);
  b.Property(u"ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).Default(0);
  b.Property(u"Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
  b.Event(u"OnHint", &TCustomAction::OnHint);
}

void PublishActionList(TClassInfo& ci) {
  TClassBuilder<TCustomActionList> b(ci);
  // The action list's State is published as a bool with default true, alongside its three events.
  b.Property(u"State", &TCustomActionList::State, &TCustomActionList::SetState).Default(true);
  b.Event(u"OnChange", &TCustomActionList::OnChange);
  b.Event(u"OnExecute", &TCustomActionList::OnExecute);
  b.Event(u"OnUpdate", &TCustomActionList::OnUpdate);
}

}  // namespace

// The value is deferred only when both conditions hold: the component is loading and the form is
// still being created. In that case SetLayoutVisible keeps it until the form is made. For example,
// Visible=True read during construction is kept rather than showing a half-made form. Any other
// call, including a later load, sets Visible at once.
void SetFormVisibleProp(TCustomForm* f, bool v) {
  if (f->ComponentState().Contains(TComponentStateItem::csLoading) &&
      f->FormState().Contains(TFormStateItem::fsCreating)) {
    f->SetLayoutVisible(v);
    return;
  }
  f->SetVisible(v);
}

// In each line the second argument names the parent class. The third, when present, is the
// function above that publishes the class's own properties and events. Classes given with
// IMPLEMENT_CLASS get type information with nothing published of their own.
IMPLEMENT_CLASS_WITH(TSizeConstraints, TPersistent, PublishConstraints)
IMPLEMENT_CLASS_WITH(TControl, TComponent, PublishControl)
IMPLEMENT_CLASS_WITH(TWinControl, TControl, PublishWinControl)
IMPLEMENT_CLASS(TControlCanvas, TCanvas)
IMPLEMENT_CLASS(TCustomControl, TWinControl)
IMPLEMENT_CLASS(TGraphicControl, TControl)
IMPLEMENT_CLASS_WITH(TControlScrollBar, TPersistent, PublishScrollBar)
IMPLEMENT_CLASS_WITH(TScrollingWinControl, TWinControl, PublishScrolling)
IMPLEMENT_CLASS_WITH(TScrollBox, TScrollingWinControl, PublishScrollBox)
IMPLEMENT_CLASS(TCustomFrame, TScrollingWinControl)
IMPLEMENT_CLASS(TFrame, TCustomFrame)
IMPLEMENT_CLASS_WITH(TCustomForm, TScrollingWinControl, PublishForm)
IMPLEMENT_CLASS(TForm, TCustomForm)
IMPLEMENT_CLASS(TMonitor, TObject)
IMPLEMENT_CLASS(TScreen, TComponent)
IMPLEMENT_CLASS(THintWindow, TCustomControl)
IMPLEMENT_CLASS(TApplication, TComponent)
IMPLEMENT_CLASS_WITH(TTimer, TComponent, PublishTimer)
IMPLEMENT_CLASS_WITH(TContainedAction, TBasicAction, PublishContainedAction)
IMPLEMENT_CLASS_WITH(TCustomAction, TContainedAction, PublishCustomAction)
IMPLEMENT_CLASS(TAction, TCustomAction)
IMPLEMENT_CLASS_WITH(TCustomActionList, TComponent, PublishActionList)
IMPLEMENT_CLASS(TActionList, TCustomActionList)
IMPLEMENT_CLASS(TActionLink, TBasicActionLink)
IMPLEMENT_CLASS(TControlActionLink, TActionLink)
IMPLEMENT_CLASS(TWinControlActionLink, TControlActionLink)

namespace {
// This pairs each cursor constant with its name. It is registered under "TCursor", so the Cursor
// and DragCursor properties can be written and read by name.
const TIdentMapEntry kCursorNames[] = {
    {crDefault, u"crDefault"},     {crNone, u"crNone"},         {crArrow, u"crArrow"},
    {crCross, u"crCross"},         {crIBeam, u"crIBeam"},       {crSizeNESW, u"crSizeNESW"},
    {crSizeNS, u"crSizeNS"},       {crSizeNWSE, u"crSizeNWSE"}, {crSizeWE, u"crSizeWE"},
    {crUpArrow, u"crUpArrow"},     {crHourGlass, u"crHourGlass"}, {crDrag, u"crDrag"},
    {crNoDrop, u"crNoDrop"},       {crHSplit, u"crHSplit"},     {crVSplit, u"crVSplit"},
    {crMultiDrag, u"crMultiDrag"}, {crSQLWait, u"crSQLWait"},   {crNo, u"crNo"},
    {crAppStart, u"crAppStart"},   {crHelp, u"crHelp"},         {crHandPoint, u"crHandPoint"},
    {crSizeAll, u"crSizeAll"}};
}  // namespace

// TRegisterOnce::First is true only on the first call, so every later call returns at once. The
// cursor names are registered before anything else. Core classes come next, before the classes
// here that derive from them.
void RegisterUiClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterIntegerConsts(NamedIntegerTypeInfo(u"TCursor"), kCursorNames);
  RegisterCoreClasses();
  // Only these classes go into the class registry here. TMonitor, TScreen, TApplication,
  // TControlCanvas and the action links have type information above but are not in this list.
  RegisterClasses({TControl::StaticClass(), TWinControl::StaticClass(), TCustomControl::StaticClass(),
                   TGraphicControl::StaticClass(), TScrollingWinControl::StaticClass(), TScrollBox::StaticClass(),
                   TCustomFrame::StaticClass(), TFrame::StaticClass(),
                   TCustomForm::StaticClass(), TForm::StaticClass(), THintWindow::StaticClass(),
                   TTimer::StaticClass(), TBasicAction::StaticClass(), TContainedAction::StaticClass(),
                   TCustomAction::StaticClass(), TAction::StaticClass(), TCustomActionList::StaticClass(),
                   TActionList::StaticClass(), TSizeConstraints::StaticClass(), TControlScrollBar::StaticClass()});
  // These names go to the event signatures of the events published above, under the names layouts
  // and type information use for them.
  RegisterEventTypeName(TMouseEvent::StaticSignature(), u"TMouseEvent");
  RegisterEventTypeName(TMouseMoveEvent::StaticSignature(), u"TMouseMoveEvent");
  RegisterEventTypeName(TKeyEvent::StaticSignature(), u"TKeyEvent");
  RegisterEventTypeName(TKeyPressEvent::StaticSignature(), u"TKeyPressEvent");
  RegisterEventTypeName(TMouseWheelEvent::StaticSignature(), u"TMouseWheelEvent");
  RegisterEventTypeName(TMouseWheelUpDownEvent::StaticSignature(), u"TMouseWheelUpDownEvent");
  RegisterEventTypeName(TCloseEvent::StaticSignature(), u"TCloseEvent");
  RegisterEventTypeName(TCloseQueryEvent::StaticSignature(), u"TCloseQueryEvent");
  RegisterEventTypeName(TContextPopupEvent::StaticSignature(), u"TContextPopupEvent");
  RegisterEventTypeName(TCanResizeEvent::StaticSignature(), u"TCanResizeEvent");
  // The button, edit, menu, dialog, common-dialog and common-control classes are registered last,
  // each through its own unit's call, once this unit's classes are in place.
  RegisterStdButtonClasses();
  RegisterStdEditClasses();
  RegisterMenuClasses();
  RegisterDialogClasses();
  RegisterCommonDialogClasses();
  RegisterComCtrlClasses();
}
