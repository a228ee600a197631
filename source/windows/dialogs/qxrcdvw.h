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
