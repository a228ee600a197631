// The data-aware library's settings: texts and global options that every
// control, grid and dialog of the library reads from one global object,
// qxGlobalIntl. A TqxIntl placed on a form and Connected copies its values
// into the global one; the same unit holds the validation-error hook of
// the masked edits and the grid, and the factory of the dialogs' OK,
// Cancel and Help buttons.
//
// Life: InitializeQxIntl (at program start, after Application->Initialize,
// and in test fixtures after each new Application) registers the library's
// glyphs (resources/dataaware: the grid's indicator and drop markers, the
// spin and drop-down glyphs) with the named resources, registers TqxIntl for
// layouts and creates qxGlobalIntl owned by Application when there is none;
// FinalizeQxIntl frees it. Whichever of the application's destruction and
// the shut-down comes first, the other finds nothing left: destroying the
// global instance clears qxGlobalIntl.
//
// Connected: writing True (every time, also while a layout is read) copies
// this component into the global one at once, and Loaded does so when it is
// set: the nine sub-objects value by value (never replaced), the flat
// options, the handler, and IniFileName + ".ini" (an empty name or ".ini"
// alone gives an empty name; a name already ending in ".ini" gets a second
// one). The global's Connected becomes True. Writing False only clears the
// flag: nothing copied is undone. CheckBoxInGridStyle and GridPaintStyle of
// a connected component other than the global are forwarded at once.
//
// A copied OnValidationErrorUsingMask handler whose object is a component is
// dropped when that component is freed (the default beep and raise resume),
// so a freed form's handler is never called. Nothing here touches a missing
// global: copying and forwarding leave it alone, and qxGetFilterMemoSize and
// qxCreateDialogButton then use a fresh TqxIntl's values.
#pragma once

#include "platform/core/Components.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/Buttons.h"
#include "source/windows/foundation/qxframe.h"

class TField;
class TForm;
class TButton;
class TControl;
class TList;

// ---- The sub-objects (generated from QxIntlTable.def) ------------------------------
// Each value is a private field behind its getter and setter, through which
// it is also published.

#define QX_CLASS(C)                      \
  class C : public TPersistent {         \
    DECLARE_CLASS(C, TPersistent)        \
   public:                               \
    C();                                 \
    ~C() override;                       \
    /* Takes over every value of Source, sub-objects included. */ \
    void CopyValuesFrom(const C& Source);
// One value: its getter and setter (Arg the type they pass) and its field.
#define QX_VALUE(Type, Arg, N, D)          \
 public:                                   \
  Arg N() const { return F##N; }           \
  void Set##N(Arg Value) { F##N = Value; } \
                                           \
 private:                                  \
  Type F##N = D;
#define QX_STR(N, D) QX_VALUE(String, const String&, N, D)
#define QX_BOOL(N, D) QX_VALUE(bool, bool, N, D)
#define QX_INT(N, D) QX_VALUE(Integer, Integer, N, D)
#define QX_COLOR(N, D) QX_VALUE(TColor, TColor, N, D)
/* The writer takes over the values of the object given; never adopts it. */
#define QX_SUB(N, SC)                        \
 public:                                     \
  SC* N() const { return F##N; }             \
  void Set##N(SC* Value) {                   \
    if (Value) F##N->CopyValuesFrom(*Value); \
  }                                          \
                                             \
 private:                                    \
  SC* F##N = nullptr;
#define QX_END(C) \
  }               \
  ;
#include "source/windows/foundation/QxIntlTable.def"
#include "source/windows/foundation/QxIntlTableUndef.h"
#undef QX_VALUE

// ---- The settings component -----------------------------------------------------------

// TqxIntl's sub-objects in their publication order: X(property, class).
#define QX_INTL_SUBOBJECTS(X)                                                                      \
  X(ADO, TqxADOIntl) X(Navigator, TqxDBNavigatorIntl) X(SearchDialog, TqxSearchDialogIntl)          \
  X(LocateDialog, TqxLocateDialogIntl) X(MonthCalendar, TqxMonthCalendarIntl)                        \
  X(FilterDialog, TqxFilterDialogIntl) X(ValidationFeedback, TqxValidationFeedback)                  \
  X(RichEdit, TqxDBRichEditIntl) X(UserMessages, TqxUserMessagesIntl)

enum class TqxCheckBoxInGridStyle : Byte { cbStyleAuto, cbStyleCheckmark, cbStyleXmark, cbStyleCheckmarkFlat };
DECLARE_ENUM_INFO(TqxCheckBoxInGridStyle)
enum class TqxGridPaintStyle : Byte { gpsBitmapCanvas, gpsDynamicDeviceContext };
DECLARE_ENUM_INFO(TqxGridPaintStyle)

using TqxPictureValidationError = TEvent<void(TObject* Sender, TField* Field, String& Msg, bool& DoDefault)>;

class TqxIntl : public TComponent {
  DECLARE_CLASS(TqxIntl, TComponent)
 public:
  explicit TqxIntl(TComponent* AOwner);
  ~TqxIntl() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The nine owned sub-objects: read-only access, and writers that take over
  // the values of the object given (never adopting it).
#define QX_INTL_SUBOBJECT(N, C)                  \
  C* N() const { return F##N; }                  \
  void Set##N(C* Value) {                        \
    if (Value) F##N->CopyValuesFrom(*Value);     \
  }
  QX_INTL_SUBOBJECTS(QX_INTL_SUBOBJECT)
#undef QX_INTL_SUBOBJECT

  bool OKCancelBitmapped() const { return FOKCancelBitmapped; }
  void SetOKCancelBitmapped(bool Value) { FOKCancelBitmapped = Value; }
  const String& BtnOKCaption() const { return FBtnOKCaption; }
  void SetBtnOKCaption(const String& Value) { FBtnOKCaption = Value; }
  const String& BtnCancelCaption() const { return FBtnCancelCaption; }
  void SetBtnCancelCaption(const String& Value) { FBtnCancelCaption = Value; }
  TqxCheckBoxInGridStyle CheckBoxInGridStyle() const { return FCheckBoxInGridStyle; }
  void SetCheckBoxInGridStyle(TqxCheckBoxInGridStyle Value);
  TqxGridPaintStyle GridPaintStyle() const { return FGridPaintStyle; }
  void SetGridPaintStyle(TqxGridPaintStyle Value);
  Integer FilterMemoSize() const { return FFilterMemoSize; }
  void SetFilterMemoSize(Integer Value) { FFilterMemoSize = Value; }
  const String& IniFileName() const { return FIniFileName; }
  void SetIniFileName(const String& Value) { FIniFileName = Value; }
  bool UseLocateMethodForSearch() const { return FUseLocateMethodForSearch; }
  void SetUseLocateMethodForSearch(bool Value) { FUseLocateMethodForSearch = Value; }
  TFontStyles DialogFontStyle() const { return FDialogFontStyle; }
  void SetDialogFontStyle(TFontStyles Value) { FDialogFontStyle = Value; }
  Integer DefaultEpochYear() const { return FDefaultEpochYear; }
  void SetDefaultEpochYear(Integer Value) { FDefaultEpochYear = Value; }
  const TqxPictureValidationError& OnValidationErrorUsingMask() const { return FOnValidationErrorUsingMask; }
  void SetOnValidationErrorUsingMask(const TqxPictureValidationError& Value);
  bool Connected() const { return FConnected; }
  void SetConnected(bool Value);
  // Copied with the rest; nothing reads it.
  bool FastSQLCancelRange() const { return FFastSQLCancelRange; }
  void SetFastSQLCancelRange(bool Value) { FFastSQLCancelRange = Value; }

  // A failed mask validation: an empty Message becomes "Invalid input
  // value.  Use escape key to abandon changes"; the handler may change the
  // message or clear DoDefault; unless it did, a default beep (MB_OK) and
  // EInvalidOperation with the message. Never shows a box.
  virtual void ValidationErrorUsingMask(TComponent* Component, TField* Field, const String& Message);

 private:
  void ApplyToGlobal();

  TqxADOIntl* FADO = nullptr;
  TqxDBNavigatorIntl* FNavigator = nullptr;
  TqxSearchDialogIntl* FSearchDialog = nullptr;
  TqxLocateDialogIntl* FLocateDialog = nullptr;
  TqxMonthCalendarIntl* FMonthCalendar = nullptr;
  bool FOKCancelBitmapped = true;
  TFontStyles FDialogFontStyle;
  String FBtnOKCaption = u"&OK";
  String FBtnCancelCaption = u"Cancel";
  bool FConnected = false;
  TqxUserMessagesIntl* FUserMessages = nullptr;
  TqxFilterDialogIntl* FFilterDialog = nullptr;
  TqxValidationFeedback* FValidationFeedback = nullptr;
  TqxDBRichEditIntl* FRichEdit = nullptr;
  String FIniFileName;
  bool FFastSQLCancelRange = true;
  TqxCheckBoxInGridStyle FCheckBoxInGridStyle = TqxCheckBoxInGridStyle::cbStyleAuto;
  TqxGridPaintStyle FGridPaintStyle = TqxGridPaintStyle::gpsDynamicDeviceContext;
  bool FUseLocateMethodForSearch = true;
  Integer FDefaultEpochYear = 1950;
  Integer FFilterMemoSize = 65536;
  TqxPictureValidationError FOnValidationErrorUsingMask;
};

// The one global settings object; nil before InitializeQxIntl and after
// FinalizeQxIntl.
extern TqxIntl* qxGlobalIntl;

// Hands one frame and one set of button effects to every control registered
// with it. ApplyFrame copies them into each control's own objects (found by
// property name; a control without one is skipped for that object) and
// re-creates the windows that exist, so they are rebuilt with the new frame.
// A control may stand in the list more than once; when it is freed every
// occurrence goes, so ApplyFrame never reaches a freed control. A control
// moved to another controller stays in this list until removed or freed.
// Freeing the controller leaves the controls' frames as they are.
class TqxController : public TComponent {
  DECLARE_CLASS(TqxController, TComponent)
 public:
  explicit TqxController(TComponent* AOwner);
  ~TqxController() override;

  void AddControl(TControl* Control);
  // The first occurrence; an absent control is no error.
  void RemoveControl(TControl* Control);
  void ApplyFrame();

  // ---- Published ----
  TqxEditFrame* Frame() const { return FFrame; }
  void SetFrame(TqxEditFrame* Value);
  TqxButtonEffects* ButtonEffects() const { return FButtonEffects; }
  void SetButtonEffects(TqxButtonEffects* Value);
  TList* ControlList() const { return FControlList; }

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  TqxEditFrame* FFrame;
  TqxButtonEffects* FButtonEffects;
  TList* FControlList;
};

// The Controller setter of the library's edits, pickers and dialogs: takes
// a free notification from a new controller, then (on a change) stores it
// and joins its list (reached by the property name "ControlList"); setting
// nil leaves the previous controller's list and clears the field.
void qxSetController(TqxController*& Field, TqxController* Value, TComponent* Control);

// Registers the library's glyphs, TqxIntl (and its sub-object classes) and
// creates qxGlobalIntl, owned by Application, when there is none. Calling it
// again does nothing more.
void InitializeQxIntl();
// Frees qxGlobalIntl when it still exists and the regular-expression
// library when it is loaded.
void FinalizeQxIntl();

// qxGlobalIntl.FilterMemoSize.
Integer qxGetFilterMemoSize();
// A new hidden button on Form (owner and parent): a TBitBtn when
// OKCancelBitmapped, else a TButton, PixelsPerInch * 77 div 96 wide and
// * 24 div 96 high (* 27 div 96 for the bitmap button, which also takes
// margin 2, the kind, glyph left, two glyphs, spacing -1 and the font "MS
// Sans Serif", height -11, clWindowText, DialogFontStyle). bkOK: caption
// BtnOKCaption, mrOk; bkCancel: BtnCancelCaption, mrCancel, Cancel; bkHelp:
// "Help". The caller places it and shows it.
TButton* qxCreateDialogButton(TForm* Form, TBitBtnKind Kind);
