// The data-aware navigator TqxDBNavigator: a bar of TqxNavButtons bound to a
// data source that moves through the records (first, prior, next, last, a
// page back and forward), edits them (insert, delete, edit, post, cancel,
// refresh), keeps a saved bookmark per data set and opens the library's
// dialogs on the data set (filter, record view, locate, search). The
// buttons are components of the navigator's owner (the form streams them)
// and the navigator's children, in child order; a layout may hold them with
// their Style, Index, LineBreak, ImageIndex, Dialog, hints and handlers.
//
// What it promises:
// - A navigator without buttons makes the 14 navigation buttons in the
//   default order on its first paint; one still 1 pixel wide then takes one
//   row's size. VisibleButtons reads the navigation styles present (shown or
//   hidden); writing it shows or hides per style (custom buttons hide too).
// - Each button enables itself from the data set (RefreshState); a handler
//   of OnUpdateState may decide instead, and its errors are swallowed.
// - Click runs the action; a data-set error stops the repeat and passes on.
//   Delete asks ConfirmDeleteMessage (OK/Cancel) under noConfirmDelete.
//   The page moves go by the absolute value of MoveBy. A failed bookmark
//   restore is swallowed and the data set's saved bookmarks forgotten.
// - A dialog button uses its Dialog, else finds a dialog of the style's
//   class ("Tqx" + style name, from the class registry) on the same data set
//   among the components of the data set (filter: shared by every navigator
//   on it) or of the navigator, else creates one there, sets its SearchTable
//   or DataSource by name and fires OnAfterCreateDialog. Nothing is made at
//   design time, and a class not registered raises EClassNotFound.
// - The six moving styles repeat while held: after RepeatInterval's
//   InitialDelay (500 ms), then every Interval (100 ms); leaving stops it,
//   coming back with the button held restarts it; the release clicks once.
// - Saved bookmarks are per data set and forgotten when the data set is
//   freed or closed, and with the navigator.
// - Only TqxNavButtons may be its children (EInvalidOperation otherwise);
//   a TqxNavButton parented elsewhere shows an error box and aborts
//   silently (EAbort).
// - Hints come from qxGlobalIntl's Navigator.Hints, found by the property
//   name (style name without "nbs" + "Hint"); the page hints take MoveBy.
//
// The shared 18 x 18 image list holds, per style but nbsCustom in style
// order, the enabled image (2s) and the disabled one (2s + 1) of the
// "QX_DBN_<STYLE>_ENABLED"/"_DISABLED" bitmaps; InitializeQxDialogs makes it
// and FinalizeQxDialogs frees it (qxNavigatorImages is nil outside).
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"
#include "platform/db/DataLinks.h"
#include "platform/db/FieldDefs.h"
#include "source/windows/dialogs/qxSpeedButton.h"
#include "source/windows/dialogs/qxclearpanel.h"
#include "source/windows/foundation/qxDialog.h"

class TCustomImageList;
class TDataSet;
class TDataSource;
class TTimer;
class TqxDBNavigator;
class TqxNavButton;
class TqxNavButtons;

enum class TqxNavButtonStyle {
  nbsFirst, nbsPrior, nbsNext, nbsLast, nbsInsert, nbsDelete, nbsEdit, nbsPost, nbsCancel, nbsRefresh,
  nbsPriorPage, nbsNextPage, nbsSaveBookmark, nbsRestoreBookmark, nbsFilterDialog, nbsRecordViewDialog,
  nbsLocateDialog, nbsSearchDialog, nbsCustom
};
DECLARE_ENUM_INFO(TqxNavButtonStyle)
// The dialog styles, nbsFilterDialog to nbsSearchDialog.
using TqxNavButtonDlgStyle = TqxNavButtonStyle;
using TqxNavButtonNavStylesEx = TSet<TqxNavButtonStyle>;
enum class TqxUpdateCause { usDataChanged, usEditingChanged, usActiveChanged, usOther };
DECLARE_ENUM_INFO(TqxUpdateCause)
enum class TqxNavOption { noConfirmDelete, noUseInternationalText };
DECLARE_ENUM_INFO(TqxNavOption)
using TqxNavOptions = TSet<TqxNavOption>;
enum class TqxNavAutoSizeStyle { asSizeNavigator, asSizeNavButtons, asNone };
DECLARE_ENUM_INFO(TqxNavAutoSizeStyle)
enum class TqxNavLayout { nlHorizontal, nlVertical };
DECLARE_ENUM_INFO(TqxNavLayout)

// nbsFirst .. nbsRestoreBookmark.
inline constexpr TqxNavButtonNavStylesEx qxNavigationStyles = TqxNavButtonNavStylesEx::FromInt(0x3FFF);
// nbsFilterDialog .. nbsSearchDialog.
inline constexpr TqxNavButtonNavStylesEx qxDialogStyles = TqxNavButtonNavStylesEx::FromInt(0x3C000);
inline constexpr TqxNavButtonNavStylesEx qxRepeatingStyles{
    TqxNavButtonStyle::nbsFirst, TqxNavButtonStyle::nbsPrior,     TqxNavButtonStyle::nbsNext,
    TqxNavButtonStyle::nbsLast,  TqxNavButtonStyle::nbsPriorPage, TqxNavButtonStyle::nbsNextPage};
// The creation order of default buttons (all 19 styles).
inline constexpr TqxNavButtonStyle qxDefaultButtonOrder[] = {
    TqxNavButtonStyle::nbsFirst,           TqxNavButtonStyle::nbsPriorPage,    TqxNavButtonStyle::nbsPrior,
    TqxNavButtonStyle::nbsNext,            TqxNavButtonStyle::nbsNextPage,     TqxNavButtonStyle::nbsLast,
    TqxNavButtonStyle::nbsInsert,          TqxNavButtonStyle::nbsDelete,       TqxNavButtonStyle::nbsEdit,
    TqxNavButtonStyle::nbsPost,            TqxNavButtonStyle::nbsCancel,       TqxNavButtonStyle::nbsRefresh,
    TqxNavButtonStyle::nbsSaveBookmark,    TqxNavButtonStyle::nbsRestoreBookmark,
    TqxNavButtonStyle::nbsFilterDialog,    TqxNavButtonStyle::nbsRecordViewDialog,
    TqxNavButtonStyle::nbsLocateDialog,    TqxNavButtonStyle::nbsSearchDialog, TqxNavButtonStyle::nbsCustom};

// The style's name without "nbs" ("PriorPage").
String qxNavStyleName(TqxNavButtonStyle Style);

using TqxUpdateStateEvent = TEvent<void(TqxDBNavigator* Navigator, TqxNavButton* Button, TqxUpdateCause Cause)>;

// ---- The design-time collection editor's view ------------------------------------
// No form designer exists here; these are what one would drive.

class IqxCollection;

class IqxCollectionItem {
 public:
  virtual ~IqxCollectionItem() = default;
  virtual IqxCollection* GetCollection() = 0;
  virtual String GetDisplayName() = 0;
  virtual Integer GetItemIndex() = 0;
  virtual void SetItemIndex(Integer Value) = 0;
  virtual TPersistent* GetInstance() = 0;
  // The editor's callbacks: told of a rename, and of a selection.
  using TNameUpdate = std::function<void(IqxCollectionItem* Item)>;
  virtual void SetOnUpdateName(TNameUpdate Value) = 0;
  virtual void SetSelectionMethod(TNameUpdate Value) = 0;
};

class IqxCollection {
 public:
  virtual ~IqxCollection() = default;
  virtual Integer GetItemCount() = 0;
  virtual IqxCollectionItem* GetItem(Integer Index) = 0;
  // Adds a custom button.
  virtual IqxCollectionItem* AddItem() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void Clear() = 0;
  // Takes the editor's control, freed with the collection; a change of the
  // navigator's children calls its Changed.
  virtual void SetDesigner(TControl* Designer) = 0;
};

// ---- Repeat timing, bookmarks, data link -------------------------------------------

class TqxNavRepeatInterval : public TPersistent {
  DECLARE_CLASS(TqxNavRepeatInterval, TPersistent)
 public:
  TqxNavRepeatInterval() = default;
  void Assign(TPersistent* Source) override;
  Integer InitialDelay = 500;  // ms
  Integer Interval = 100;      // ms
};

// A saved bookmark of one data set.
class TqxNavBookmark : public TObject {
  DECLARE_CLASS(TqxNavBookmark, TObject)
 public:
  TqxNavBookmark(TDataSet* ADataSet, const TBookmark& ABookmark) : Bookmark(ABookmark), DataSet(ADataSet) {}
  ~TqxNavBookmark() override;
  TBookmark Bookmark;
  TDataSet* DataSet;
};

class TqxNavDataLink : public TDataLink {
  DECLARE_CLASS(TqxNavDataLink, TDataLink)
 public:
  explicit TqxNavDataLink(TqxDBNavigator* ANavigator) : navigator_(ANavigator) {}

 protected:
  void EditingChanged() override;
  void DataSetChanged() override;
  void ActiveChanged() override;

 private:
  TqxDBNavigator* navigator_;
};

// ---- TqxNavButton -----------------------------------------------------------------

class TqxNavButton : public TqxSpeedButton, public IqxCollectionItem {
  DECLARE_CLASS(TqxNavButton, TqxSpeedButton)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxNavButton(TComponent* AOwner);
  ~TqxNavButton() override;

  TqxNavButtonStyle Style() const { return FStyle; }
  TqxCustomDialog* Dialog() const { return FDialog; }
  // Raises EInvalidOperation "Button parameter of RetrieveIndex not in
  // Buttons list" when the button is not among its collection's.
  Integer Index() { return GetIndex(); }
  bool LineBreak() const { return FLineBreak; }
  TqxDBNavigator* Navigator() { return GetNavigator(); }
  // The repeat timer while a held button repeats, else nil.
  TTimer* RepeatTimer() const { return FRepeatTimer; }

  TqxUpdateStateEvent OnUpdateState;
  TNotifyEvent OnRowChanged;
  TqxCustomDialogEvent OnAfterCreateDialog;

  void Click() override;
  void SetParent(TWinControl* AParent) override;
  void SetName(const String& NewName) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  Integer GetImageIndex() override;
  void SetImageIndex(Integer Value) override;

  virtual Integer GetIndex();
  virtual TqxNavButtons* GetNavButtons();
  virtual TqxDBNavigator* GetNavigator();
  virtual void SetDialog(TqxCustomDialog* Value);
  virtual void SetIndex(Integer Value);
  virtual void SetLineBreak(bool Value);
  virtual void SetStyle(TqxNavButtonStyle Value);
  virtual String GetDefaultHint();
  virtual void StopRepeatTimer();
  virtual void StartRepeatTimer(Integer Delay);
  virtual void RepeatTimerTick(TObject* Sender);
  virtual void SetDefaultName();
  virtual void SetDefaultImage();
  virtual void RefreshState(TqxUpdateCause Cause);
  // Wholly inside the navigator.
  virtual bool IsVisible();
  virtual void PaintTransparentBackground();

  // IqxCollectionItem.
  IqxCollection* GetCollection() override;
  String GetDisplayName() override { return Name(); }
  Integer GetItemIndex() override { return GetIndex(); }
  void SetItemIndex(Integer Value) override { SetIndex(Value); }
  TPersistent* GetInstance() override { return this; }
  void SetOnUpdateName(TNameUpdate Value) override { FOnUpdateName = Value; }
  void SetSelectionMethod(TNameUpdate Value) override { FOnSelect = Value; }

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);

 private:
  friend class TqxNavButtons;
  // The international hint of Style, page hints with MoveBy.
  String GetDefaultHintOf(TqxNavButtonStyle Style);
  // The dialog of a dialog button: Dialog, else one found or made.
  TqxCustomDialog* FindOrCreateDialog();
  // At design time a press goes to the navigator, unless the space bar is
  // held.
  bool PassesToNavigator();
  // A dragged button dropped at a point of the navigator.
  void DropAt(Integer X, Integer Y);

  TNameUpdate FOnUpdateName;
  TNameUpdate FOnSelect;
  TqxNavButtons* FCollection = nullptr;
  TTimer* FRepeatTimer = nullptr;
  std::vector<TTimer*> FRetiredTimers;
  bool FLineBreak = false;
  TqxCustomDialog* FDialog = nullptr;
  TqxNavButtonStyle FStyle = TqxNavButtonStyle::nbsFirst;
  bool FInTick = false;
  bool FDesignDrag = false;
  // The button's own image list or index (ImageIndex not -1).
  bool FOwnImage = false;
};

// ---- TqxNavButtons ----------------------------------------------------------------

class TqxNavButtons : public TPersistent, public IqxCollection {
  DECLARE_CLASS(TqxNavButtons, TPersistent)
 public:
  explicit TqxNavButtons(TqxDBNavigator* ANavigator) : FNavigator(ANavigator) {}
  ~TqxNavButtons() override;

  Integer Count() { return GetCount(); }
  // Raise EInvalidOperation "Index of Buttons[] out of range" /
  // "Index of VisibleButtons[] out of range".
  TqxNavButton* Buttons(Integer Index) { return GetButton(Index); }
  TqxNavButton* VisibleButtons(Integer Index) { return GetVisibleButton(Index); }
  Integer VisibleCount() { return GetVisibleCount(); }
  TqxDBNavigator* Navigator() { return GetNavigator(); }
  Integer UpdateLock() const { return FUpdateLock; }
  TControl* Designer() const { return FDesigner; }

  virtual void ButtonInserted(TqxNavButton* Button) { (void)Button; }
  virtual void ButtonRemoved(TqxNavButton* Button) { (void)Button; }
  void BeginUpdate() override;
  void EndUpdate() override;
  virtual TqxNavButton* GetBottomButton();
  virtual TqxNavButton* ButtonAtPos(TqxNavButton* Exclude, Integer X, Integer Y);
  virtual bool IsButtonHidden(TqxNavButton* Button);
  virtual TqxNavButton* GetRightmostButton();
  virtual void ShowButtonsOfStyle(TqxNavButtonStyle Style);
  virtual void HideButtonsOfStyle(TqxNavButtonStyle Style);
  virtual Integer GetCount();
  virtual TqxNavButton* GetButton(Integer Index);
  virtual TqxDBNavigator* GetNavigator() { return FNavigator; }
  virtual TqxNavButton* GetVisibleButton(Integer Index);
  virtual Integer GetVisibleCount();
  virtual TqxNavButton* Add(TqxNavButtonStyle Style, TComponent* Component = nullptr);
  virtual void AddOrvandelDialogs();
  void Clear() override;
  virtual void CreateDefaultButtons();
  virtual void UpdateButtonsRect();
  virtual void UpdateButtonsPos();
  virtual void UpdateButtonsState(TqxUpdateCause Cause);

  // IqxCollection.
  Integer GetItemCount() override { return GetCount(); }
  IqxCollectionItem* GetItem(Integer Index) override { return GetButton(Index); }
  IqxCollectionItem* AddItem() override { return Add(TqxNavButtonStyle::nbsCustom); }
  void SetDesigner(TControl* Designer) override;

 private:
  TControl* FDesigner = nullptr;
  TqxDBNavigator* FNavigator;
  Integer FUpdateLock = 0;
};

// ---- TqxDBNavigator ---------------------------------------------------------------

class TqxDBNavigator : public TqxCustomTransparentPanel {
  DECLARE_CLASS(TqxDBNavigator, TqxCustomTransparentPanel)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBNavigator(TComponent* AOwner);
  ~TqxDBNavigator() override;

  TqxNavButtons* Buttons() const { return FButtons; }
  TDataSource* DataSource() const { return FDataSource; }
  bool Flat() const { return FFlat; }
  TCustomImageList* ImageList() const { return FImageList; }
  TqxNavLayout Layout() const { return FLayout; }
  TqxNavAutoSizeStyle AutosizeStyle() const { return FAutosizeStyle; }
  Integer MoveBy() const { return FMoveBy; }
  TqxNavOptions Options() const { return FOptions; }
  bool ShowHint() { return GetShowHint(); }
  TqxNavRepeatInterval* RepeatInterval() const { return FRepeatInterval; }
  void SetRepeatInterval(TqxNavRepeatInterval* Value) { FRepeatInterval->Assign(Value); }
  TqxNavButtonNavStylesEx VisibleButtons() { return GetVisibleButtons(); }
  bool TransparentClearsBackground = false;
  bool DisableThemes = false;
  // The saved bookmark of DataSet that it accepts, else nil.
  TqxNavBookmark* FindBookmark(TDataSet* DataSet);
  // Saves the current record of DataSet as its bookmark.
  void SaveBookmark(TDataSet* DataSet);
  // Frees every saved bookmark of DataSet.
  void ForgetBookmarks(TDataSet* DataSet);
  Integer BookmarkCount() const { return static_cast<Integer>(FBookmarks.size()); }

  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;
  void SetName(const String& NewName) override;
  void SetEnabled(bool Value) override;
  // Moves a button to position Order among the buttons.
  void SetChildOrder(TComponent* Child, Integer Order) override;

  virtual void InsertRemoveButton(TControl* Control, bool Inserting);
  virtual void DataChanged();
  virtual void LinkEditingChanged();
  virtual void LinkActiveChanged();
  virtual bool GetShowHint();
  virtual TqxNavButtonNavStylesEx GetVisibleButtons();
  virtual void SetLayout(TqxNavLayout Value);
  virtual void SetAutosizeStyle(TqxNavAutoSizeStyle Value);
  virtual void SetDataSource(TDataSource* Value);
  virtual void SetFlat(bool Value);
  virtual void SetImageList(TCustomImageList* Value);
  virtual void SetMoveBy(Integer Value);
  virtual void SetOptions(TqxNavOptions Value);
  virtual void SetShowHint(bool Value);
  virtual void SetVisibleButtons(TqxNavButtonNavStylesEx Value);
  virtual Integer GetBevelCount();
  // The summed width of the buttons that are not hidden.
  virtual Integer GetButtonsWidth();
  // Required: raises EInvalidOperation without a data source ("Error,
  // DataSource not assigned") or without its data set (the platform's
  // missing-data-set text, its placeholder left as it is).
  virtual TDataSet* GetDataSet(bool Required);
  virtual void AutoSizeNavigator();
  // The component's "DataSource" property, when it has one (or AllowNil).
  virtual void SetDataSourceFromComponent(TComponent* Component, bool AllowNil);

 protected:
  void Paint() override;
  void CreateWnd() override;
  void CMControlListChange(TMessage& Message);
  void CMControlChange(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);

 private:
  friend class TqxNavButtons;
  friend class TqxNavButton;
  // The designer's names for every unnamed button.
  void NameButtons();
  TqxNavButtons* FButtons;
  TqxNavDataLink* FDataLink;
  std::vector<TqxNavBookmark*> FBookmarks;
  TqxNavAutoSizeStyle FAutosizeStyle = TqxNavAutoSizeStyle::asSizeNavigator;
  TDataSource* FDataSource = nullptr;
  bool FFlat = true;
  TCustomImageList* FImageList = nullptr;
  TqxNavLayout FLayout = TqxNavLayout::nlHorizontal;
  Integer FMoveBy = 10;
  TqxNavOptions FOptions{TqxNavOption::noConfirmDelete};
  TqxNavRepeatInterval* FRepeatInterval;
  bool FInPaint = false;
  bool FShowHint = false;
};

// The program's navigator image list, between InitializeQxDialogs and
// FinalizeQxDialogs; nil outside.
TCustomImageList* qxNavigatorImages();

namespace qxdialogs {
// The start-up's and shut-down's share: the registrations and the image list.
void StartNavigatorUnit();
void StopNavigatorUnit();
// Adds the 36 button images to List, in their order (the bitmap resources
// must be registered): what the start-up fills the shared list with.
void AddNavigatorImages(TCustomImageList* List);
// The style's hint from qxGlobalIntl's Navigator.Hints (a fresh default
// set without it), found by property name; empty for nbsCustom.
String NavDefaultHintText(TqxNavButtonStyle Style);
// Hint with its first "%d" replaced by Value (a hint without one stays).
String FormatPageHint(const String& Hint, Integer Value);
}  // namespace qxdialogs
