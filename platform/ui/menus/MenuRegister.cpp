// Type information of the menu classes: the published properties and
// events layouts set, and their registration.
#include "platform/core/RegisterOnce.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/Menus.h"

// Publishes the menu classes' properties and events to the type system by name, and registers
// those classes once. The enum infos give the text names of the enum values that the published
// properties use. Each Publish function fills a TClassInfo through a TClassBuilder, and
// IMPLEMENT_CLASS_WITH ties that function to its class and base class. Some accessors have types
// that do not match Integer or the builder's expected form, so free adapter functions wrap them
// and cast. RegisterMenuClasses registers the four classes, names the menu event signatures and
// installs the menu hooks.
IMPLEMENT_ENUM_INFO(TMenuBreak, u"mbNone", u"mbBreak", u"mbBarBreak")
IMPLEMENT_ENUM_INFO(TMenuAutoFlag, u"maAutomatic", u"maManual")
IMPLEMENT_ENUM_INFO(TMenuItemAutoFlag, u"maAutomatic", u"maManual", u"maParent")
IMPLEMENT_ENUM_INFO(TPopupAlignment, u"paLeft", u"paRight", u"paCenter")
IMPLEMENT_ENUM_INFO(TTrackButton, u"tbRightButton", u"tbLeftButton")
IMPLEMENT_CLASS(EMenuError, Exception)


namespace {

// The builder takes getter and setter pairs over Integer here, so these adapters convert to and
// from the narrower stored types. The setters narrow with static_cast, so an out-of-range Integer
// is truncated rather than rejected.
Integer GetShortCutProp(TMenuItem* i) { return i->ShortCut(); }
void SetShortCutProp(TMenuItem* i, Integer v) { i->SetShortCut(static_cast<TShortCut>(v)); }
Integer GetGroupIndexProp(TMenuItem* i) { return i->GroupIndex(); }
void SetGroupIndexProp(TMenuItem* i, Integer v) { i->SetGroupIndex(static_cast<Byte>(v)); }
Integer GetHelpContextProp(TMenuItem* i) { return i->HelpContext(); }
void SetHelpContextProp(TMenuItem* i, Integer v) { i->SetHelpContext(v); }
// Image list accessors are wrapped in free functions as well, so the builder gets plain function
// pointers instead of member pointers.
TCustomImageList* GetSubMenuImages(TMenuItem* i) { return i->SubMenuImages(); }
void SetSubMenuImages(TMenuItem* i, TCustomImageList* v) { i->SetSubMenuImages(v); }
TCustomImageList* GetImages(TMenu* m) { return m->Images(); }
void SetImages(TMenu* m, TCustomImageList* v) { m->SetImages(v); }

// Caption, Hint and SubMenuImages are published without a Default, unlike the flag, index and enum
// properties.
void PublishMenuItem(TClassInfo& ci) {
  TClassBuilder<TMenuItem> b(ci);
  b.Property(u"AutoCheck", &TMenuItem::AutoCheck, &TMenuItem::SetAutoCheck).Default(false);
  // maParent makes an item defer to its ancestors and finally to the menu, as IsAutoHotkeys and
  // IsAutoLineReduction in Menus.cpp walk upward.
  b.Property(u"AutoHotkeys", &TMenuItem::AutoHotkeys, &TMenuItem::SetAutoHotkeys).Default(TMenuItemAutoFlag::maParent);
  b.Property(u"AutoLineReduction", &TMenuItem::AutoLineReduction, &TMenuItem::SetAutoLineReduction)
      .Default(TMenuItemAutoFlag::maParent);
  b.Property(u"Break", &TMenuItem::Break, &TMenuItem::SetBreak).Default(TMenuBreak::mbNone);
  b.Property(u"Caption", &TMenuItem::Caption, &TMenuItem::SetCaption);
  b.Property(u"Checked", &TMenuItem::Checked, &TMenuItem::SetChecked).Default(false);
  b.Property(u"Default", &TMenuItem::Default, &TMenuItem::SetDefault).Default(false);
  b.Property(u"Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled).Default(true);
  b.Property(u"GroupIndex", &GetGroupIndexProp, &SetGroupIndexProp).Default(0);
  b.Property(u"HelpContext", &GetHelpContextProp, &SetHelpContextProp).Default(0);
  b.Property(u"Hint", &TMenuItem::Hint, &TMenuItem::SetHint);
  b.Property(u"ImageIndex", &TMenuItem::ImageIndex, &TMenuItem::SetImageIndex).Default(-1);
  b.Property(u"RadioItem", &TMenuItem::RadioItem, &TMenuItem::SetRadioItem).Default(false);
  // The named integer type makes ShortCut described as TShortCut rather than as a plain Integer,
  // even though its accessors pass an Integer.
  b.Property(u"ShortCut", &GetShortCutProp, &SetShortCutProp).Type(NamedIntegerTypeInfo(u"TShortCut")).Default(0);
  b.Property(u"SubMenuImages", &GetSubMenuImages, &SetSubMenuImages);
  b.Property(u"Visible", &TMenuItem::Visible, &TMenuItem::SetVisible).Default(true);
  b.Event(u"OnClick", &TMenuItem::OnClick);
  b.Event(u"OnDrawItem", &TMenuItem::OnDrawItem);
  b.Event(u"OnAdvancedDrawItem", &TMenuItem::OnAdvancedDrawItem);
  b.Event(u"OnMeasureItem", &TMenuItem::OnMeasureItem);
}

void PublishMenu(TClassInfo& ci) {
  TClassBuilder<TMenu> b(ci);
  b.Property(u"AutoHotkeys", &TMenu::AutoHotkeys, &TMenu::SetAutoHotkeys).Default(TMenuAutoFlag::maAutomatic);
  b.Property(u"AutoLineReduction", &TMenu::AutoLineReduction, &TMenu::SetAutoLineReduction)
      .Default(TMenuAutoFlag::maAutomatic);
  b.Property(u"BiDiMode", &TMenu::BiDiMode, &TMenu::SetBiDiMode);
  b.Property(u"Images", &GetImages, &SetImages);
  b.Property(u"OwnerDraw", &TMenu::OwnerDraw, &TMenu::SetOwnerDraw).Default(false);
  b.Property(u"ParentBiDiMode", &TMenu::ParentBiDiMode, &TMenu::SetParentBiDiMode).Default(true);
  b.Event(u"OnChange", &TMenu::OnChange);
}

void PublishMainMenu(TClassInfo& ci) {
  TClassBuilder<TMainMenu> b(ci);
  b.Property(u"AutoMerge", &TMainMenu::AutoMerge, &TMainMenu::SetAutoMerge).Default(false);
}

// TPopupMenu has its own HelpContext accessors, so it needs separate adapters from the TMenuItem
// ones.
Integer GetPopupHelpContext(TPopupMenu* m) { return static_cast<Integer>(m->HelpContext()); }
void SetPopupHelpContext(TPopupMenu* m, Integer v) { m->SetHelpContext(v); }

void PublishPopupMenu(TClassInfo& ci) {
  TClassBuilder<TPopupMenu> b(ci);
  b.Property(u"Alignment", &TPopupMenu::Alignment, &TPopupMenu::SetAlignment).Default(TPopupAlignment::paLeft);
  b.Property(u"AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup).Default(true);
  b.Property(u"HelpContext", &GetPopupHelpContext, &SetPopupHelpContext).Default(0);
  b.Property(u"TrackButton", &TPopupMenu::TrackButton, &TPopupMenu::SetTrackButton)
      .Default(TTrackButton::tbRightButton);
  b.Event(u"OnPopup", &TPopupMenu::OnPopup);
  b.Event(u"OnClose", &TPopupMenu::OnClose);
}

}  // namespace

// Each class is paired with its base class and its publish function. TMainMenu and TPopupMenu
// derive from TMenu, which derives from TComponent.
IMPLEMENT_CLASS_WITH(TMenuItem, TComponent, PublishMenuItem)
IMPLEMENT_CLASS_WITH(TMenu, TComponent, PublishMenu)
IMPLEMENT_CLASS_WITH(TMainMenu, TMenu, PublishMainMenu)
IMPLEMENT_CLASS_WITH(TPopupMenu, TMenu, PublishPopupMenu)

void InstallMenuHooks();

// The static TRegisterOnce makes every call after the first return at once, so classes and event
// names are registered a single time.
void RegisterMenuClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterClasses({TMenuItem::StaticClass(), TMenu::StaticClass(), TMainMenu::StaticClass(),
                   TPopupMenu::StaticClass()});
  // Names the draw, advanced draw, measure and change event signatures so the type system reports
  // them under these names.
  RegisterEventTypeName(TMenuDrawItemEvent::StaticSignature(), u"TMenuDrawItemEvent");
  RegisterEventTypeName(TAdvancedMenuDrawItemEvent::StaticSignature(), u"TAdvancedMenuDrawItemEvent");
  RegisterEventTypeName(TMenuMeasureItemEvent::StaticSignature(), u"TMenuMeasureItemEvent");
  RegisterEventTypeName(TMenuChangeEvent::StaticSignature(), u"TMenuChangeEvent");
  // TMenu's constructor also calls InstallMenuHooks, so the hooks are in place even when menus
  // exist before this registration runs.
  InstallMenuHooks();
}
