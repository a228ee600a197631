// Internal to source/windows/dialogs: the record view's layout. One
// TqxRecordViewLayout fills the form's scroll box for one Execute: it reads
// the field source (the dialog's Selected lines, else every field), chooses
// and binds a control per field that gets a row (qxrcdvwChoice.cpp), places
// the rows vertically (qxrcdvwVertical.cpp) or in flowing rows
// (qxrcdvwHorizontal.cpp), and sizes the form and its scroll ranges
// (the sizing tail, qxrcdvwVertical.cpp).
//
// All widths are in pixels of the form's font: cw and ch are the width and
// height of "0" in it, and a field of display width n is cw * (n + 1) + 3
// wide. A Selected width that is not an integer raises EConvertError while
// the rows are read, before any control is made.
#pragma once

#include <vector>

#include "platform/core/System.h"

class TControl;
class TDataSet;
class TField;
class TFont;
class TLabel;
class TScrollBox;
class TWinControl;
class TComponent;
class TPanel;
class TqxDBNavigator;
class TqxRecordViewDialog;
class TqxRecordViewForm;

namespace qxdialogs {

// One line of the field source. Field is nil for a Selected line naming no
// field of the data set.
struct TqxRecordViewRow {
  TField* Field = nullptr;
  Integer DisplayWidth = 0;
  String Label;
  bool ReadOnly = false;
};

// The navigator's part (qxrcdvwNavigator.cpp): the one place that knows the
// navigator class. Place puts the dialog's own navigator (its parent kept
// for the return) or a new one on Panel and answers it; Fit makes it 10
// pixels narrower than its panel; Width is its width (0 without one);
// Return hands an external navigator back to its old parent, hidden.
TqxDBNavigator* PlaceRecordViewNavigator(TqxRecordViewDialog* Dialog, TPanel* Panel);
void FitRecordViewNavigator(TqxRecordViewForm* Form);
Integer RecordViewNavigatorWidth(TqxRecordViewForm* Form);
void ReturnRecordViewNavigator(TqxDBNavigator* Navigator, TWinControl* Parent);

// Reads the field source of Dialog over DataSet.
std::vector<TqxRecordViewRow> ReadRecordViewRows(TqxRecordViewDialog* Dialog, TDataSet* DataSet);

enum class TqxRowKind { CheckBox, Borrowed, Created };

struct TqxRecordViewLayout {
  TqxRecordViewLayout(TqxRecordViewDialog* Dialog, TqxRecordViewForm* Form);
  void Run();

  // ---- Quantities ----
  bool GetsRow(const TqxRecordViewRow& Row) const;
  Integer FieldWidth(const TqxRecordViewRow& Row) const { return cw * (Row.DisplayWidth + 1) + 3; }
  // rvoShortenEditBox: at most Room; rvoConsistentEditWidth: at least Room.
  Integer WidthRules(Integer W) const;
  Integer TextWidth(TFont* Font, const String& Text) const;
  bool IsMemoLike(TControl* Control) const;
  // A text edit keeps its own height; a memo-like control has LinesPerMemoControl lines.
  Integer ControlHeight(TControl* Control) const;
  // The form's width from the widest field (both layouts' first sizing).
  Integer InitialFormWidth(Integer MinComputed) const;

  // ---- Control choice (qxrcdvwChoice.cpp) ----
  // The field's check-box entry, with its two values.
  bool CheckBoxEntry(TField* Field, String& Checked, String& Unchecked) const;
  // The control of the dialog's owner form that the field's control-type
  // line names, when custom controls are on; nil otherwise.
  TWinControl* CustomControlFor(TField* Field) const;
  // The row's label in the scroll box, its text with "~" as blanks, once
  // DoBeforeCreateControl accepts the field (nil when it refuses); a
  // check-box row's label is a TqxLabel.
  TLabel* AcceptedRowLabel(const TqxRecordViewRow& Row, bool& CheckBox);
  // Makes (or borrows) and binds the row's control; nil when the row keeps
  // its label only. Kind tells which of the three it is.
  TControl* MakeControl(const TqxRecordViewRow& Row, TControl* Label, TqxRowKind& Kind);
  // Moves Control into the scroll box and records what it goes back to.
  void Borrow(TWinControl* Control);
  // Binds Control by name; False when it has no such properties.
  bool Bind(TControl* Control, TField* Field) const;
  void Decorate(TControl* Control, const TqxRecordViewRow& Row) const;

  // ---- Placing ----
  void Vertical();
  void Horizontal();
  void PutMenu();
  // Sizes the form, the scroll ranges and the buttons once y, the widest
  // right edge and the increments are known.
  void SizingTail(Integer Y, Integer Right, Integer HorzRange, Integer VertIncrement, bool Horizontal,
                  Integer MinFormWidth);

  TqxRecordViewDialog* D;
  TqxRecordViewForm* F;
  TScrollBox* Box;
  TDataSet* DataSet;
  std::vector<TqxRecordViewRow> Rows;
  Integer cw = 0, ch = 0;
  Integer NavW = 0, BtnH = 0;
  Integer MaxW = 0;
  Integer Room = 0;
  Integer FormWidth = 0;
};

}  // namespace qxdialogs
