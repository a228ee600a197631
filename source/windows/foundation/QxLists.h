// The per-field text lists of the data-aware library and the routines that
// read and write them. Each list is a published string list of a component,
// reached by property name, so any component publishing it takes part:
//
//   selected fields ("Selected", TAB):  field, width, title, read-only, [group]
//     a "~" in the title starts a new title line; read-only "T"/"F", missing
//     or empty means "F"; the group is written only when not empty
//   control types ("ControlType", ";"): field;type;parameters
//     the parameters are the rest of the line (they may hold ";"); the
//     edit-control types "CustomEdit", "LookupCombo", "Combo" and "RichEdit"
//     name a control of the same form as their first parameter
//   picture masks ("PictureMasks", TAB): field, mask, AutoFill, UsePictureMask
//   regular expressions ("RegexMasks", TAB): field, expression, case flag, message
//
// No quoting exists: an item cannot hold its separator. A missing item reads
// as empty, and a separator at the end of a line gives a last empty item.
// Flags are "T" and "F"; only an exact "T" is true. How each routine matches
// field names is part of its contract (stored lists rely on it): ASCII upper
// case, exact, ASCII lower case or the locale's case, as said below.
//
// Errors: a short line or a non-numeric width in qxApplySelectedFields, a
// non-integer move target and a bad line index raise EStringListError or
// EConvertError with the framework's texts; nothing is ever read out of
// range, and missing lists, fields and lines give the documented defaults.
#pragma once

#include "platform/core/System.h"

class TObject;
class TComponent;
class TStrings;
class TDataSet;
class TField;
class TWinControl;

// ---- Selected fields ------------------------------------------------------------------------

// What the grid's column of a field shows. The data-aware grid implements
// this interface (its spare column answers for a field without a column);
// the list routines ask it when a field is added to the selected fields.
struct TqxSelectedColumn {
  Integer DisplayWidth = 0;
  String DisplayLabel;
  bool ReadOnly = false;
};
class IqxSelectedColumnInfo {
 public:
  virtual TqxSelectedColumn SelectedColumnInfo(const String& FieldName) = 0;

 protected:
  ~IqxSelectedColumnInfo() = default;
};

// Kinds of qxGetSelectedAttribute / qxSetGridSelectedAttribute.
constexpr Integer qxsaFieldName = 0, qxsaWidth = 1, qxsaTitle = 2, qxsaReadOnly = 3, qxsaGroup = 4,
                  qxsaMove = 5, qxsaAddRemove = 6;

// The first line whose field equals FieldName after ASCII upper-casing sets
// Index; nil list or no line: False, Index unchanged.
bool qxFindSelectedEntry(TStrings* List, const String& FieldName, Integer& Index);
// Item Kind (0 field as stored, 1 width, 2 title, 3 read-only flag, "F" when
// missing, 4 group) of the field's line; empty without a line.
String qxGetSelectedAttribute(TStrings* List, const String& FieldName, Integer Kind);
// Writes one item of a field's line (Index: the line, or -1 to look the
// field up; a field without a line is left alone). Kinds 1 to 4 replace
// their item and write the line back in its five-item form (items past the
// fifth dropped, the group only when not empty); 5 moves the line to the
// index Value gives; 6 (with a grid) adds the field from the grid's column
// for "T" and deletes its line for "F". Grid may be nil.
void qxSetGridSelectedAttribute(IqxSelectedColumnInfo* Grid, TStrings* List, const String& FieldName,
                                const String& Value, Integer Kind, Integer Index);
void qxSetSelectedAttribute(TStrings* List, const String& FieldName, const String& Value, Integer Kind,
                            Integer Index);
// One line (name, DisplayWidth, DisplayLabel) per visible field, in order.
void qxBuildSelectedFields(TDataSet* DataSet, TStrings* List);
// Hides every field, then shows each field that a line names, with the
// line's width and title and at the line's position (every line counts).
// Runs between DisableControls and EnableControls, which runs on every exit.
void qxApplySelectedFields(TDataSet* DataSet, TStrings* List);

// ---- Control types ------------------------------------------------------------------------------

// The last line of Component's list for exactly FieldName: its type and its
// parameters (at most 255 characters). Both empty without one.
void qxGetControlInfo(TObject* Component, const String& FieldName, String& ControlType, String& Parameters);
// Replaces the field's line (field matched in ASCII lower case) or deletes
// it for the type "Field" or an empty type; without a line appends one with
// the type as passed, whatever it is.
void qxSetControlType(TObject* Component, const String& FieldName, const String& ControlType,
                      const String& Parameters);
// "CustomEdit", "LookupCombo", "Combo" or "RichEdit", in the locale's case.
bool qxIsEditControlType(const String& ControlType);
// The windowed control of Owner named by the first edit-control line of
// Field (locale case). A line without a control name gives False.
bool qxFindFieldControl(TObject* SettingsComponent, TComponent* Owner, TField* Field, TWinControl*& Control);
// Unbinds (DataSource nil, DataField empty) every control that an
// edit-control line names on the grid's form, then empties the list.
void qxClearControlTypes(TComponent* Grid);
// Deletes from A (and the same line from B) every line naming no field of
// the data set, then such lines from C. Nil A or C is skipped.
void qxRemoveStaleFieldEntries(TDataSet* DataSet, TStrings* A, TStrings* B, TStrings* C);

// ---- Picture masks ---------------------------------------------------------------------------------

// Mask empty and both flags True without a line; a line without flags gives
// False for both. With UseTable, a "TqxTable" kind's own picture wins.
void qxGetPictureMask(TObject* Component, const String& FieldName, bool UseTable, String& Mask, bool& AutoFill,
                      bool& UsePictureMask);
// Changes the field's line with the values whose Set flag is True (others
// kept from the line), deleting it when the mask ends empty; with no line
// and a non-empty mask, appends one with the values as passed.
void qxSetPictureMask(TObject* Component, const String& FieldName, const String& Mask, bool AutoFill,
                      bool UsePictureMask, bool SetMask, bool SetAutoFill, bool SetUsePictureMask);
// A "TqxTable" kind's own picture of a field it has; empty otherwise.
String qxGetDBPicture(TObject* DataSet, const String& FieldName);
// No form designer exists here: does nothing.
void qxNotifyDesignerModified(TComponent* Component);

// ---- Regular expressions ------------------------------------------------------------------------------

// Expression and message empty and CaseSensitive True without a line.
void qxGetRegexMask(TObject* Grid, const String& FieldName, String& Expression, bool& CaseSensitive,
                    String& ErrorMessage);
// Replaces the field's line, deletes it for an empty expression, or appends
// one for a non-empty expression.
void qxSetRegexMask(TObject* Grid, const String& FieldName, const String& Expression, bool CaseSensitive,
                    const String& ErrorMessage);

// ---- Where the lists live ---------------------------------------------------------------------------

// The data set (DataSet, else the one of Component's DataSource) when
// Component's PictureMaskFromDataSet (ControlInfoInDataSet) is True or absent
// and the data set publishes a non-nil PictureMasks (ControlType); else
// Component.
TObject* qxPictureMaskSource(TObject* Component, TDataSet* DataSet);
TObject* qxControlInfoSource(TObject* Component, TDataSet* DataSet);

// ---- Field names --------------------------------------------------------------------------------------

// A TDataSet with a field of that name (ASCII upper case).
bool qxHasFieldNamed(TObject* DataSet, const String& Name);
// The first field whose DisplayLabel equals Text, "~" reading as a blank on
// both sides, in the locale's case; empty when none.
String qxFieldNameByDisplayLabel(TDataSet* DataSet, const String& Text);
// The first line equal to Text in the locale's case; -1 when none.
Integer qxIndexOfTextCI(TStrings* List, const String& Text);
