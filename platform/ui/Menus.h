// Menus: the framework's menu classes TMenuItem, TMenu, TMainMenu and
// TPopupMenu, with the shortcut text helpers, over the Win32 menu calls
// (MenuApi.h: menu handles, items, TrackPopupMenu with its modal menu loop,
// the menu bar).
//
// TPopupMenu::Popup(X, Y) returns when the menu has closed; the chosen
// item's OnClick then runs from a WM_COMMAND posted to the menus' own
// window, i.e. from the next message loop pass after Popup returned.
#pragma once

#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/MenuApi.h"
#include "platform/ui/StdCtrls.h"

// ---- Framework menus ------------------------------------------------------------

class TMenu;
class TMenuItem;

DECLARE_EXCEPTION(EMenuError, Exception)

enum class TMenuBreak { mbNone, mbBreak, mbBarBreak };
DECLARE_ENUM_INFO(TMenuBreak)
enum class TMenuAutoFlag { maAutomatic, maManual };
DECLARE_ENUM_INFO(TMenuAutoFlag)
enum class TMenuItemAutoFlag { maAutomatic, maManual, maParent };
DECLARE_ENUM_INFO(TMenuItemAutoFlag)
enum class TPopupAlignment { paLeft, paRight, paCenter };
DECLARE_ENUM_INFO(TPopupAlignment)
enum class TTrackButton { tbRightButton, tbLeftButton };
DECLARE_ENUM_INFO(TTrackButton)

using TMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, bool Selected)>;
using TAdvancedMenuDrawItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, TRect ARect, TOwnerDrawState State)>;
using TMenuMeasureItemEvent = TEvent<void(TObject* Sender, TCanvas* ACanvas, Integer& Width, Integer& Height)>;
using TMenuChangeEvent = TEvent<void(TObject* Sender, TMenuItem* Source, bool Rebuild)>;

// The caption of a separator.
inline constexpr const Char* cLineCaption = u"-";
// "Ctrl+Shift+F5", "Alt+X", "Del"... and back (0 for unknown text).
String ShortCutToText(TShortCut ShortCut);
TShortCut TextToShortCut(const String& Text);

class TMenuItem : public TComponent {
  DECLARE_CLASS(TMenuItem, TComponent)
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // ---- Items ----
  Integer Count() const { return static_cast<Integer>(items_.size()); }
  TMenuItem* Items(Integer Index) const;
  TMenuItem* Parent() const { return parent_; }
  void Add(TMenuItem* Item);
  void Add(const std::vector<TMenuItem*>& AItems);
  void Insert(Integer Index, TMenuItem* Item);
  // Frees the item at Index.
  void Delete(Integer Index);
  // Takes Item out (not freed).
  void Remove(TMenuItem* Item);
  // Frees every item.
  void Clear();
  Integer IndexOf(TMenuItem* Item) const;
  // The item whose caption, without hotkey marks, equals ACaption (letter
  // case ignored), or nullptr.
  TMenuItem* Find(const String& ACaption);
  Integer MenuIndex();
  void SetMenuIndex(Integer Value);
  TMenu* GetParentMenu();
  bool IsLine() const { return caption_ == cLineCaption; }
  // The image list the item draws from (its parent's SubMenuImages, else the menu's Images).
  TCustomImageList* GetImageList();

  // ---- Properties ----
  const String& Caption() const { return caption_; }
  void SetCaption(const String& V);
  bool Checked() const { return checked_; }
  void SetChecked(bool V);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool V);
  bool Default() const { return default_; }
  void SetDefault(bool V);
  bool Visible() const { return visible_; }
  void SetVisible(bool V);
  TMenuBreak Break() const { return break_; }
  void SetBreak(TMenuBreak V);
  TShortCut ShortCut() const { return shortCut_; }
  void SetShortCut(TShortCut V);
  TImageIndex ImageIndex() const { return imageIndex_; }
  void SetImageIndex(TImageIndex V);
  TMenuItemAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuItemAutoFlag V) { autoHotkeys_ = V; }
  TMenuItemAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuItemAutoFlag V) { autoLineReduction_ = V; }
  bool RadioItem() const { return radioItem_; }
  void SetRadioItem(bool V);
  bool AutoCheck() const { return autoCheck_; }
  void SetAutoCheck(bool V) { autoCheck_ = V; }
  Byte GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(Byte V);
  const String& Hint() const { return hint_; }
  void SetHint(const String& V) { hint_ = V; }
  THelpContext HelpContext() const { return helpContext_; }
  void SetHelpContext(THelpContext V) { helpContext_ = V; }
  TCustomImageList* SubMenuImages() const { return subMenuImages_; }
  void SetSubMenuImages(TCustomImageList* V);
  // The WM_COMMAND id of the item (unique among the live items).
  Word Command() const { return command_; }
  // The item's popup menu handle (items with children), made on demand.
  HMENU Handle();
  // Whether the effective AutoHotkeys / AutoLineReduction is automatic.
  bool IsAutoHotkeys();
  bool IsAutoLineReduction();
  // Gives the visible items without a hotkey one of their own letters (not
  // used by a sibling); true when a caption changed. Walks the submenus.
  bool RethinkHotkeys();
  // Hides the separators that would start or end the menu or follow
  // another separator (while automatic line reduction is on); true when
  // something changed.
  bool RethinkLines();

  TNotifyEvent OnClick;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;
  TMenuMeasureItemEvent OnMeasureItem;

  // Runs OnClick (checking an AutoCheck item first).
  virtual void Click();
  // Owner drawing (the menu is owner-drawn or has images): the size the
  // item needs, and the drawing; the default draws the standard look.
  virtual void MeasureItem(TCanvas* ACanvas, Integer& Width, Integer& Height);
  virtual void DrawItem(TCanvas* ACanvas, TRect ARect, bool Selected);
  virtual void AdvancedDrawItem(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel);
  // The standard drawing of a menu item (what the default owner drawing
  // does), in one of three looks: themed when themes are on, the system is
  // 6.0 or later and the "menu" theme opens; otherwise mirrored for a menu
  // whose BiDiMode reads right to left; otherwise classic. TopLevel: an
  // item of a menu bar (themed, it draws as a bar item without a check
  // column).
  void DrawStandard(TCanvas* ACanvas, TRect ARect, TOwnerDrawState State, bool TopLevel = false);

  bool HasParent() const override { return true; }
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* Value) override;
  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Something that changes the menu's handles: the menu is rebuilt before it is next shown.
  void MenuChanged(bool Rebuild);
  // The two fills of the themed look a descendant may draw its own way:
  // the background of a top-level item (the theme's bar item), and the
  // square behind a checked item's check mark or, with ImageShown, its
  // image (the theme's check background).
  virtual void DrawThemedTopLevelBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State);
  virtual void DrawThemedCheckBackground(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State,
                                         bool ImageShown);

 private:
  friend class TMenu;
  void DrawThemed(TCanvas* ACanvas, const TRect& ARect, TOwnerDrawState State, bool TopLevel);
  void BuildInto(HMENU Menu);
  void FreeHandle();
  void TurnSiblingsOff();
  std::vector<TMenuItem*> items_;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item of a menu
  String caption_;
  String hint_;
  bool checked_ = false;
  bool enabled_ = true;
  bool default_ = false;
  bool visible_ = true;
  bool radioItem_ = false;
  bool autoCheck_ = false;
  bool lineHidden_ = false;  // hidden by line reduction
  TMenuBreak break_ = TMenuBreak::mbNone;
  TShortCut shortCut_ = 0;
  TImageIndex imageIndex_ = -1;
  TMenuItemAutoFlag autoHotkeys_ = TMenuItemAutoFlag::maParent;
  TMenuItemAutoFlag autoLineReduction_ = TMenuItemAutoFlag::maParent;
  Byte groupIndex_ = 0;
  THelpContext helpContext_ = 0;
  TCustomImageList* subMenuImages_ = nullptr;
  Word command_ = 0;
  HMENU handle_ = 0;
};

class TMenu : public TComponent {
  DECLARE_CLASS(TMenu, TComponent)
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  // The root item: the menu's items are its children.
  TMenuItem* Items() const { return items_; }
  HMENU Handle();
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* V);
  bool OwnerDraw() const { return ownerDraw_; }
  void SetOwnerDraw(bool V);
  TMenuAutoFlag AutoHotkeys() const { return autoHotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag V) { autoHotkeys_ = V; }
  TMenuAutoFlag AutoLineReduction() const { return autoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag V) { autoLineReduction_ = V; }
  TBiDiMode BiDiMode() const { return biDiMode_; }
  void SetBiDiMode(TBiDiMode V) { biDiMode_ = V; }
  bool ParentBiDiMode() const { return parentBiDiMode_; }
  void SetParentBiDiMode(bool V) { parentBiDiMode_ = V; }
  // True when the items are drawn by TMenuItem (owner drawing or images).
  bool IsOwnerDraw() const { return ownerDraw_ || images_ != nullptr; }

  // The enabled item whose shortcut matches the key (with the modifiers
  // held) runs its Click; true when one did.
  virtual bool IsShortCut(TWMKey& Message);
  // The live item with that command id, or nullptr.
  TMenuItem* FindItem(UINT Value, bool ByCommand = true);
  // Runs the OnClick of the item with that command; true when found.
  bool DispatchCommand(Word ACommand);
  bool DispatchPopup(HMENU AHandle);
  // Rebuilds the handles before the menu is shown next.
  void Changed();

  TMenuChangeEvent OnChange;

  void GetChildren(TGetChildProc Proc, TComponent* Root) override;
  TComponent* GetChildParent() override { return items_; }
  void SetChildOrder(TComponent* Child, Integer Order) override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 protected:
  virtual bool IsPopup() const { return false; }
  // Called after anything about the items changed.
  virtual void ItemsChanged() {}
  void ImageListChange(TObject* Sender);

 private:
  friend class TMenuItem;
  TMenuItem* items_ = nullptr;
  TCustomImageList* images_ = nullptr;
  TChangeLink* imageChangeLink_ = nullptr;
  bool ownerDraw_ = false;
  bool parentBiDiMode_ = true;
  TBiDiMode biDiMode_ = TBiDiMode::bdLeftToRight;
  TMenuAutoFlag autoHotkeys_ = TMenuAutoFlag::maAutomatic;
  TMenuAutoFlag autoLineReduction_ = TMenuAutoFlag::maAutomatic;
  bool dirty_ = true;
};

// A form's menu: shown as the form's menu bar; its items' shortcuts work
// while the form has the focus.
class TMainMenu : public TMenu {
  DECLARE_CLASS(TMainMenu, TMenu)
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  ~TMainMenu() override;
  bool AutoMerge() const { return autoMerge_; }
  void SetAutoMerge(bool V) { autoMerge_ = V; }
  // The window whose menu bar shows the menu (0: none). Changes to the
  // items update the bar (after the menu loop when one is open).
  HWND WindowHandle() const { return windowHandle_; }
  void SetWindowHandle(HWND V);
  // Puts the menu's current items on the bar again.
  void UpdateBar();
  void Loaded() override;

 protected:
  void ItemsChanged() override;

 private:
  bool autoMerge_ = false;
  bool updating_ = false;
  HWND windowHandle_ = 0;
};

class TPopupMenu : public TMenu {
  DECLARE_CLASS(TPopupMenu, TMenu)
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;
  // Shows the menu at the screen point and returns when it closes (the
  // chosen item's OnClick runs afterwards, from a posted WM_COMMAND).
  virtual void Popup(Integer X, Integer Y);
  // The control whose context menu it was (set when shown for a control).
  TComponent* PopupComponent() const { return popupComponent_; }
  void SetPopupComponent(TComponent* V);
  TPoint PopupPoint() const { return popupPoint_; }
  TPopupAlignment Alignment() const { return alignment_; }
  void SetAlignment(TPopupAlignment V) { alignment_ = V; }
  bool AutoPopup() const { return autoPopup_; }
  void SetAutoPopup(bool V) { autoPopup_ = V; }
  TTrackButton TrackButton() const { return trackButton_; }
  void SetTrackButton(TTrackButton V) { trackButton_ = V; }
  NativeInt HelpContext() const { return helpContext_; }
  void SetHelpContext(NativeInt V) { helpContext_ = V; }

  TNotifyEvent OnPopup;
  TNotifyEvent OnClose;

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  bool IsPopup() const override { return true; }
  virtual void DoPopup(TObject* Sender);
  virtual void DoClose();

 private:
  TComponent* popupComponent_ = nullptr;
  TPoint popupPoint_{};
  TPopupAlignment alignment_ = TPopupAlignment::paLeft;
  TTrackButton trackButton_ = TTrackButton::tbRightButton;
  bool autoPopup_ = true;
  NativeInt helpContext_ = 0;
};

// The hidden window that owns the framework menus while they are shown: it
// receives their WM_COMMAND, WM_INITMENUPOPUP and owner-draw messages.
HWND PopupListWindow();
// The menu item with that command id (any live menu), or nullptr.
TMenuItem* FindMenuItemByCommand(Word Command);
// A new menu item with those values (the framework's NewItem / NewLine).
TMenuItem* NewItem(const String& ACaption, TShortCut AShortCut, bool AChecked, bool AEnabled, TNotifyEvent AOnClick,
                   THelpContext HelpContext, const String& AName);
TMenuItem* NewLine();

// Registers the menu classes with the class registry (layouts make them).
void RegisterMenuClasses();
