// The small controls the grid keeps hidden beside its cell editors, each a
// child window of the grid that talks back to it:
//
// TControlEdit edits the EDIT, PASSWORD and MASK form controls of markup
// cells (the grid's StartControlEdit shows it over the control). It wants
// Tab but not Enter; Enter and Tab close it through the grid's
// ControlEditExit, Enter then focuses the grid, Tab advances to the next
// cell with Navigation.AdvanceAuto and otherwise to the cell's next form
// control. The factory's combo control follows the same rules through the
// grid's ControlEditorWantsKey and ControlEditorKeyPress.
//
// TGridTransEdit edits a fixed cell in place. StopEdit offers the text to
// OnCellValidate; a valid text fires OnEditingDone, is stored in the cell
// and the edit hides (True); a refused one moves the current cell to the
// edited one and keeps the edit focused (False). Leaving it stops it; Enter
// types nothing.
//
// TDropList is the list of the column filter drop-down. Enter and a mouse
// release hide it and fire OnSelect with the item index; a mouse press
// outside it (CM_CANCELMODE) hides it without OnSelect and sets the grid's
// filter column to -1.
#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"

class TVynStringGrid;

// The form-control events (row first).
using TControlComboListEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, String CtrlID, String CtrlType, String CtrlVal,
                TStrings* Values, bool& Edit, Integer& DropCount)>;
using TControlComboSelectEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, Integer ItemIndex, String CtrlID, String CtrlValue)>;
using TControlEditDoneEvent =
    TEvent<void(TObject* Sender, Integer ARow, Integer ACol, String CtrlID, String CtrlType, String CtrlVal)>;

class TControlEdit : public TMaskEdit {
  DECLARE_CLASS(TControlEdit, TMaskEdit)
  DECLARE_MESSAGE_MAP
 public:
  // Hidden, with the owner (a TVynStringGrid, or nothing) as parent.
  explicit TControlEdit(TComponent* AOwner);

 protected:
  void KeyPress(Char& Key) override;

 private:
  void CMWantSpecialKey(TMessage& Message);
  TVynStringGrid* FGrid;
};

class TGridTransEdit : public TCustomEdit {
  DECLARE_CLASS(TGridTransEdit, TCustomEdit)
 public:
  // Hidden and borderless; the owner is its grid when it is one.
  explicit TGridTransEdit(TComponent* AOwner);
  bool StopEdit();
  Integer Col() const { return FCol; }
  void SetCol(Integer V) { FCol = V; }
  Integer Row() const { return FRow; }
  void SetRow(Integer V) { FRow = V; }

 protected:
  void DoExit() override;
  void KeyPress(Char& Key) override;

 private:
  TVynStringGrid* FGrid;
  Integer FCol = 0, FRow = 0;
  // Hiding the focused edit makes it lose the focus: that exit does not
  // offer the same text a second time.
  bool FStopping = false;
};

using TDropSelectEvent = TEvent<void(TObject* Sender, Integer ItemIndex)>;

class TDropList : public TListBox {
  DECLARE_CLASS(TDropList, TListBox)
 public:
  explicit TDropList(TComponent* AOwner);
  TDropSelectEvent OnSelect;

 protected:
  void WndProc(TMessage& Message) override;
  void KeyPress(Char& Key) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  void HideAndSelect();
  TVynStringGrid* FGrid;
};
