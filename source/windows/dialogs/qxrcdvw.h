// The record view: a dialog component that builds, at run time, a form with
// one label and one editing control per field of a data set, and the small
// classes its form is made of.
//
// The small classes:
// - TqxLabel: the label of a check-box row. While its focus control has the
//   focus it draws, after its normal painting, a one-pixel dotted grey
//   (0x808080) rectangle along its client edges.
// - TqxDBCheckBox: the data-aware check box with the label of its row
//   (LabelControl, not owned; cleared when the label goes). Entering and
//   leaving repaint that label, so its focus rectangle follows the focus.
// - TqxDBEditMemo: a multi-line data-aware edit (not auto-sized, Enter as a
//   new line, word-wrapped, no select-all on entry). F2, after the edit's
//   own key handling, opens the memo dialog for its field when the data
//   set has a field of that name: a modified text is written to the field
//   first (a refused write raises and no dialog opens, so nothing typed is
//   lost); the dialog is view-only for a read-only field, or for a data set
//   of the "TTable" kind whose ReadOnly is set; the key is consumed.
// - TqxMemoDialogPopup: the memo dialog that editor opens. Its
//   DoInitDialog puts the memo's caret at the editor's caret, gives the
//   memo the editor's font and the form the field's display label as
//   caption; OnInitDialog is not fired.
// - TqxVertEditSpacing, TqxHorzEditSpacing, TqxEditSpacing and TqxMargin:
//   the spacings and margins of the two layouts, in pixels. Setting a value
//   while the owner is being designed makes a showing windowed owner lay
//   itself out again (a size message with its current size); otherwise a
//   value is only stored. Assign copies between objects of the same class.
#pragma once

#include "platform/dbctrls/DBCtrls.h"
#include "platform/ui/StdButtons.h"
#include "source/windows/foundation/qxdbedit.h"
#include "source/windows/grid/Qxdbgrid.h"

class TqxLabel : public TLabel {
  DECLARE_CLASS(TqxLabel, TLabel)
 public:
  explicit TqxLabel(TComponent* AOwner);

 protected:
  void Paint() override;
};

class TqxDBCheckBox : public TDBCheckBox {
  DECLARE_CLASS(TqxDBCheckBox, TDBCheckBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TqxDBCheckBox(TComponent* AOwner) : TDBCheckBox(AOwner) {}

  TqxLabel* LabelControl() const { return FLabelControl; }
  void SetLabelControl(TqxLabel* Value);

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override;

 private:
  void CMEnter(TMessage& Message);
  void CMExit(TMessage& Message);
  void RepaintLabel();
  TqxLabel* FLabelControl = nullptr;
};

class TqxDBEditMemo : public TqxDBCustomEdit {
  DECLARE_CLASS(TqxDBEditMemo, TqxDBCustomEdit)
 public:
  explicit TqxDBEditMemo(TComponent* AOwner);

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;

 private:
  // Writes a modified text, then runs the memo dialog over the field.
  void OpenMemoDialog();
};

class TqxMemoDialogPopup : public TqxMemoDialog {
  DECLARE_CLASS(TqxMemoDialogPopup, TqxMemoDialog)
 public:
  explicit TqxMemoDialogPopup(TComponent* AOwner) : TqxMemoDialog(AOwner) {}

  TField* Field = nullptr;                 // the field edited
  TqxDBCustomEdit* MemoControl = nullptr;  // the editor that opened it

  void DoInitDialog() override;
};

// The base of the spacing and margin objects: the owner they re-lay out.
class TqxLayoutSpacing : public TPersistent {
  DECLARE_CLASS(TqxLayoutSpacing, TPersistent)
 public:
  explicit TqxLayoutSpacing(TComponent* AOwner) : Owner(AOwner) {}
  TComponent* Owner;

 protected:
  // Stores Value in Field; at design time a showing windowed owner gets a
  // size message with its current size.
  void SetValue(Integer& Field, Integer Value);
};

class TqxVertEditSpacing : public TqxLayoutSpacing {
  DECLARE_CLASS(TqxVertEditSpacing, TqxLayoutSpacing)
 public:
  explicit TqxVertEditSpacing(TComponent* AOwner) : TqxLayoutSpacing(AOwner) {}
  void Assign(TPersistent* Source) override;

  Integer BetweenLabelEdit() const { return FBetweenLabelEdit; }
  void SetBetweenLabelEdit(Integer Value) { SetValue(FBetweenLabelEdit, Value); }
  Integer BetweenRow() const { return FBetweenRow; }
  void SetBetweenRow(Integer Value) { SetValue(FBetweenRow, Value); }

 private:
  Integer FBetweenLabelEdit = 5;
  Integer FBetweenRow = 2;
};

class TqxHorzEditSpacing : public TqxLayoutSpacing {
  DECLARE_CLASS(TqxHorzEditSpacing, TqxLayoutSpacing)
 public:
  explicit TqxHorzEditSpacing(TComponent* AOwner) : TqxLayoutSpacing(AOwner) {}
  void Assign(TPersistent* Source) override;

  Integer BetweenLabelEdit() const { return FBetweenLabelEdit; }
  void SetBetweenLabelEdit(Integer Value) { SetValue(FBetweenLabelEdit, Value); }
  Integer BetweenEditsInRow() const { return FBetweenEditsInRow; }
  void SetBetweenEditsInRow(Integer Value) { SetValue(FBetweenEditsInRow, Value); }
  Integer BetweenRow() const { return FBetweenRow; }
  void SetBetweenRow(Integer Value) { SetValue(FBetweenRow, Value); }
  Integer LabelIndent() const { return FLabelIndent; }
  void SetLabelIndent(Integer Value) { SetValue(FLabelIndent, Value); }

 private:
  Integer FBetweenLabelEdit = 1;
  Integer FBetweenEditsInRow = 5;
  Integer FBetweenRow = 2;
  Integer FLabelIndent = 1;
};

// Owns both views and frees them with itself.
class TqxEditSpacing : public TPersistent {
  DECLARE_CLASS(TqxEditSpacing, TPersistent)
 public:
  explicit TqxEditSpacing(TComponent* AOwner);
  ~TqxEditSpacing() override;
  void Assign(TPersistent* Source) override;

  TqxHorzEditSpacing* HorizontalView() const { return FHorizontalView; }
  void SetHorizontalView(TqxHorzEditSpacing* Value) { FHorizontalView->Assign(Value); }
  TqxVertEditSpacing* VerticalView() const { return FVerticalView; }
  void SetVerticalView(TqxVertEditSpacing* Value) { FVerticalView->Assign(Value); }

 private:
  TqxHorzEditSpacing* FHorizontalView;
  TqxVertEditSpacing* FVerticalView;
};

class TqxMargin : public TqxLayoutSpacing {
  DECLARE_CLASS(TqxMargin, TqxLayoutSpacing)
 public:
  explicit TqxMargin(TComponent* AOwner) : TqxLayoutSpacing(AOwner) {}
  void Assign(TPersistent* Source) override;

  Integer LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(Integer Value) { SetValue(FLeftOffset, Value); }
  Integer RightOffset() const { return FRightOffset; }
  void SetRightOffset(Integer Value) { SetValue(FRightOffset, Value); }
  Integer TopOffset() const { return FTopOffset; }
  void SetTopOffset(Integer Value) { SetValue(FTopOffset, Value); }
  Integer BottomOffset() const { return FBottomOffset; }
  void SetBottomOffset(Integer Value) { SetValue(FBottomOffset, Value); }

 private:
  Integer FLeftOffset = 5;
  Integer FRightOffset = 5;
  Integer FTopOffset = 5;
  Integer FBottomOffset = 5;
};

namespace qxdialogs {
// Registers the record view's small classes for layouts and look-up by name.
void RegisterRecordViewControlClasses();
}  // namespace qxdialogs

// ==== The record view dialog and its form ====================================
// (TqxRecordViewDialog, TqxRecordViewForm: declared below this line.)

#include <vector>

#include "platform/graphics/Colors.h"
#include "platform/ui/Forms.h"
#include "source/windows/dialogs/qxDBNavigator.h"
#include "source/windows/foundation/Qxtypes.h"
#include "source/windows/foundation/qxDialog.h"
//
// TqxRecordViewDialog builds a TqxRecordViewForm (owner the application) with
// a navigator panel on top (unless rvoHideNavigator), the client-aligned
// "RecordPanel" holding a scroll box with one label and one control per
// field, and the "UserPanel" with OK and Cancel (rvokShowOKCancel). Execute
// answers False after a warning box without a data source or data set
// ("DataSource or DataSource.DataSet not defined.") or with an inactive
// data set ("DataSet must be active."), and False when an earlier
// non-modal form still exists (that form is brought forward instead). A
// modal run answers whether the form closed with OK and frees the form; a
// non-modal run answers True and the form frees itself when closed.
//
// Which control a field gets (rvoUseCustomControls first):
// - a control-type line "field;CheckBox;checked;unchecked": a TqxDBCheckBox
//   with a TqxLabel;
// - an edit-control line naming a windowed control of the dialog's owner
//   form: that control is borrowed (moved into the scroll box and bound);
//   it goes back to its old parent, position, size, visibility and button
//   effects whenever the form goes: closed, freed with the dialog, or freed
//   by the application;
// - else a date-time field with rvoUseDateTimePicker a TqxDBDateTimePicker,
//   a rich-text field the class registered as "TqxDBRichEdit" (when no such
//   class is registered the row keeps its label only), a memo field a
//   TqxDBEditMemo, a graphic field a TDBImage, any other field
//   CreateEditControl (a TqxDBEdit).
// A control that cannot be bound by name keeps its row's label only.
//
// The layouts place rows from the Selected lines (field TAB width TAB label
// TAB read-only) or from every field. A Selected width that is not an
// integer raises EConvertError before anything is shown; a line naming no
// field gets no row (in the horizontal style it ends the row).
//
// The form's keys: Ctrl+Enter is OK (modal, without rvoEnterToTab); Esc goes
// to the active control first and then, unless that control is modified,
// closes with Cancel; Enter under rvoEnterToTab and Tab move the focus
// (Shift backwards) unless the control wants them. Closing asks
// RecordViewExitWarning (Yes posts, No cancels, Cancel stays) when a control
// or the record is modified under rvoConfirmCancel; a post the data set
// refuses shows its error and keeps the form open with the edit.

class TButton;
class TDataLink;
class TDataSet;
class TDataSource;
class TField;
class TFont;
class TMainMenu;
class TStrings;
namespace qxdialogs {
struct TqxRecordViewLayout;
}
class TScrollBox;
class TPanel;
class TqxRecordViewDialog;

enum class TqxRecordViewStyle : Byte { rvsVertical, rvsHorizontal };
DECLARE_ENUM_INFO(TqxRecordViewStyle)
// In stored order (the default set is the bit value 0x2E38).
enum class TqxRecordViewOption : Byte {
  rvoHideReadOnly, rvoHideCalculated, rvoHideNavigator, rvoUseCustomControls, rvoShortenEditBox, rvoModalForm,
  rvoStayOnTopForm, rvoEnterToTab, rvoConsistentEditWidth, rvoConfirmCancel, rvoCloseIsCancel,
  rvoMaximizeMemoWidth, rvoSetControlMinWidth, rvoUseDateTimePicker, rvoLabelsBeneathControl
};
DECLARE_ENUM_INFO(TqxRecordViewOption)
using TqxRecordViewOptions = TSet<TqxRecordViewOption>;
enum class TqxRecordViewControlOption : Byte { rvcTransparentLabels, rvcTransparentButtons, rvcFlatButtons };
DECLARE_ENUM_INFO(TqxRecordViewControlOption)
using TqxRecordViewControlOptions = TSet<TqxRecordViewControlOption>;
enum class TqxRecordViewOKCancelOption : Byte { rvokShowOKCancel, rvokAutoPostRec, rvokAutoCancelRec };
DECLARE_ENUM_INFO(TqxRecordViewOKCancelOption)
using TqxRecordViewOKCancelOptions = TSet<TqxRecordViewOKCancelOption>;
enum class TqxCloseAction : Byte { rvcOK, rvcCancel, rvcControlMenuClose };
DECLARE_ENUM_INFO(TqxCloseAction)

using TqxOnBeforeCreateControlEvent = TEvent<void(TForm* Form, TField* curField, bool& Accept)>;
using TqxOnAfterCreateControlEvent = TEvent<void(TForm* Form, TField* curField, TControl* Control)>;
using TqxOnSetControlEffectsEvent = TEvent<void(TForm* Form, TField* curField, TControl* Control, TqxEditFrame* Frame,
                                                TqxButtonEffects* ButtonEffects)>;
using TqxOnInitFormEvent = TEvent<void(TForm* Form)>;
using TqxCancelEvent = TEvent<void(TForm* Form, bool& CanClose)>;

// One borrowed control, with what it goes back to.
struct TqxCustomControlItem {
  TWinControl* Control = nullptr;
  Integer Left = 0, Top = 0, Width = 0, Height = 0;
  TWinControl* OldParent = nullptr;
  bool OldVisible = false;
  bool Flat = false, Transparent = false;
};

class TqxRecordViewForm : public TForm {
  DECLARE_CLASS(TqxRecordViewForm, TForm)
 public:
  explicit TqxRecordViewForm(TComponent* AOwner);
  ~TqxRecordViewForm() override;
  void BeforeDestruction() override;

  void FormActivate(TObject* Sender);
  void FormDeactivate(TObject* Sender);

  bool Deactivated = false;
  TqxRecordViewDialog* DlgComponent = nullptr;
  TPanel* RecordPanel = nullptr;
  TPanel* NavigatorPanel = nullptr;
  TPanel* ButtonPanel = nullptr;
  TqxDBNavigator* Navigator = nullptr;
  TScrollBox* ScrollBox = nullptr;

 protected:
  void KeyDown(Word& Key, TShiftState Shift) override;
};

class TqxRecordViewDialog : public TqxCustomDialog {
  DECLARE_CLASS(TqxRecordViewDialog, TqxCustomDialog)
 public:
  explicit TqxRecordViewDialog(TComponent* AOwner);
  ~TqxRecordViewDialog() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  bool Execute() override;
  TDataSet* GetPrimaryDataSet() override;

  // ---- Introduced virtual operations, in slot order ----
  // A TqxDBEdit or a TqxDBDateTimePicker: a control that keeps its height.
  virtual bool IsTextEditControl(TControl* Control);
  virtual void DoBeforeCreateControl(TForm* Form, TField* Field, bool& Accept);
  virtual void SetControlEffects(TForm* Form, TField* Field, TControl* Control);
  virtual void DoSetControlEffects(TForm* Form, TField* Field, TControl* Control, TqxEditFrame* Frame,
                                   TqxButtonEffects* ButtonEffects);
  virtual void DoInitDialog(TForm* Form);
  virtual void DoCloseDialog(TForm* Form);
  virtual void DoCancelWarning(bool& CanClose);
  virtual void OKBtnClick(TObject* Sender);
  virtual void CancelBtnClick(TObject* Sender);
  virtual TControl* CreateEditControl(TComponent* AOwner);

  // ---- Published ----
  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TStrings* Selected() const { return FSelected; }
  void SetSelected(TStrings* Value);
  TqxRecordViewStyle Style = TqxRecordViewStyle::rvsVertical;
  TqxRecordViewOptions Options{TqxRecordViewOption::rvoUseCustomControls, TqxRecordViewOption::rvoShortenEditBox,
                               TqxRecordViewOption::rvoModalForm,         TqxRecordViewOption::rvoConfirmCancel,
                               TqxRecordViewOption::rvoCloseIsCancel,     TqxRecordViewOption::rvoMaximizeMemoWidth,
                               TqxRecordViewOption::rvoUseDateTimePicker};
  TqxRecordViewControlOptions ControlOptions;
  TqxRecordViewOKCancelOptions OKCancelOptions{TqxRecordViewOKCancelOption::rvokShowOKCancel,
                                               TqxRecordViewOKCancelOption::rvokAutoPostRec,
                                               TqxRecordViewOKCancelOption::rvokAutoCancelRec};
  String Caption = u"Record View";
  TFont* Font() const { return FFont; }
  void SetFont(TFont* Value);
  TFont* LabelFont() const { return FLabelFont; }
  void SetLabelFont(TFont* Value);
  TColor ReadOnlyColor = clInactiveCaptionText;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSizeable;
  TqxFormPosition* FormPosition() const { return FFormPosition; }
  void SetFormPosition(TqxFormPosition* Value);
  TqxMargin* Margin() const { return FMargin; }
  void SetMargin(TqxMargin* Value);
  TqxEditSpacing* EditSpacing() const { return FEditSpacing; }
  void SetEditSpacing(TqxEditSpacing* Value);
  TqxEditFrame* EditFrame() const { return FEditFrame; }
  void SetEditFrame(TqxEditFrame* Value);
  TqxController* Controller() const { return FController; }
  void SetController(TqxController* Value);
  TStrings* ControlType() const { return FControlType; }
  void SetControlType(TStrings* Value);
  bool ControlInfoInDataset = true;
  TStrings* PictureMasks() const { return FPictureMasks; }
  void SetPictureMasks(TStrings* Value);
  bool PictureMaskFromDataSet = true;
  Integer LinesPerMemoControl = 2;
  TqxDBNavigator* Navigator() const { return FNavigator; }
  void SetNavigator(TqxDBNavigator* Value);
  // The created navigator's buttons, one bit a navigation style (all 14).
  TqxNavButtonNavStylesEx NavigatorButtons = qxNavigationStyles;
  // Accepted for older layouts and ignored.
  TqxNavButtonNavStylesEx NavigatorVisibleButtons() const { return {}; }
  void SetNavigatorVisibleButtons(TqxNavButtonNavStylesEx) {}
  bool NavigatorFlat = true;
  TMainMenu* Menu() const { return FMenu; }
  void SetMenu(TMainMenu* Value);
  TqxOnBeforeCreateControlEvent OnBeforeCreateControl;
  TqxOnAfterCreateControlEvent OnAfterCreateControl;
  TqxOnSetControlEffectsEvent OnSetControlEffects;
  TqxOnInitFormEvent OnInitDialog;
  TqxOnInitFormEvent OnCloseDialog;
  TqxOnInitFormEvent OnResizeDialog;
  TqxCancelEvent OnCancelWarning;

  // ---- Public state ----
  // The form while it exists (a modal run's until Execute returns).
  TqxRecordViewForm* Form() const { return FForm; }
  // Parallel lists: the label of control i is label i.
  const std::vector<TControl*>& Controls() const { return FControls; }
  const std::vector<TControl*>& Labels() const { return FLabels; }
  const std::vector<TqxCustomControlItem>& BorrowedControls() const { return FCustomControls; }
  Integer EditStartOffset = 0;
  Integer FormWidth = 0;
  Integer FormHeight = 0;
  Integer FixedEditWidthConst = 20;
  TqxCloseAction CloseAction = TqxCloseAction::rvcControlMenuClose;
  TButton* OKBtn = nullptr;
  TButton* CancelBtn = nullptr;

 private:
  friend class TqxRecordViewForm;
  friend struct qxdialogs::TqxRecordViewLayout;
  // Form events bound by Execute.
  void FormShow(TObject* Sender);
  void FormCloseQuery(TObject* Sender, bool& CanClose);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormResize(TObject* Sender);
  // Parts of Execute.
  void BuildForm();
  void MakeNavigatorPanel();
  void MakeButtonPanel();
  void MarkUnmodified();
  void PlaceForm();
  // Gives every borrowed control back and empties the list.
  void ReturnBorrowedControls();
  // Gives an external navigator back to its parent, hidden.
  void ReturnNavigator();
  // Called by the form while it is being freed, however that happens.
  void FormGone(TqxRecordViewForm* Form);
  bool AnyControlModified();

  TDataLink* FDataLink;
  TStrings* FSelected;
  TFont* FFont;
  TFont* FLabelFont;
  TqxFormPosition* FFormPosition;
  TqxMargin* FMargin;
  TqxEditSpacing* FEditSpacing;
  TqxEditFrame* FEditFrame;
  TqxController* FController = nullptr;
  TStrings* FControlType;
  TStrings* FPictureMasks;
  TqxDBNavigator* FNavigator = nullptr;
  TWinControl* FNavigatorParent = nullptr;
  TMainMenu* FMenu = nullptr;
  TqxRecordViewForm* FForm = nullptr;
  std::vector<TControl*> FControls;
  std::vector<TControl*> FLabels;
  TControl* FCurrentLabel = nullptr;
  std::vector<TqxCustomControlItem> FCustomControls;
};

namespace qxdialogs {
// Registers the dialog and its form for layouts and look-up by name.
void RegisterRecordViewDialogClasses();
}  // namespace qxdialogs
