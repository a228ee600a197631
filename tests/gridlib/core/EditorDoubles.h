// Test doubles of the special editors: platform controls (TEdit, TComboBox,
// TCheckBox, TButton) that carry the editor seam's interfaces and write every
// seam call into one shared log ("spin.SetValue 12"), and the recording
// factory that makes them for a grid. Nothing here imitates an editor's own
// behaviour beyond what the seam asks: values are kept and given back.
//
//   TEditorDoubleFactory factory;
//   SetGridEditorFactory(&factory);
//   TProbeVynGrid* g = makeGrid();
//   SetGridEditorFactory(nullptr);
//   ... factory.Log, factory.Spin->Value ...
#pragma once

#include <set>
#include <string>
#include <vector>

#include "gridlib/core/VynGridEditorSeam.h"
#include "gridlib/core/VynGridTypes.h"
#include "gridlib/render/VynStyleIF.h"
#include "platform/core/SysUtils.h"

using TEditorLog = std::vector<std::string>;

// Turns a platform String into the std::string form that the log entries are compared in; tests
// use it to build expected entries.
std::string LogText(const String& S);

// The shared part: the log and the family's name in it.
class TDoubleLog {
 public:
  // The log is only pointed to and never owned, so it must outlive every double that writes into
  // it. Several doubles may share one log and so interleave their entries in call order.
  TDoubleLog(TEditorLog* ALog, const char* AName) : Log(ALog), Name(AName) {}
  // Each entry is the family's name, a dot, then the call. For example, Note("ReCreate") on a
  // double named "spin" appends "spin.ReCreate".
  void Note(const std::string& What) const { Log->push_back(Name + "." + What); }
  TEditorLog* Log;
  std::string Name;
};

// The integer, float and date values are three independent fields. Setting one never changes what
// the other two getters answer. The getters read their field, or the edit's own text, without
// writing to the log.
class TSpinDouble : public TEdit, public IGridSpinEditor, public TDoubleLog {
 public:
  TSpinDouble(TComponent* AOwner, TEditorLog* ALog) : TEdit(AOwner), TDoubleLog(ALog, "spin") {}
  void ReCreate() override { Note("ReCreate"); }
  Integer Value() override { return IntValue; }
  void SetValue(Integer V) override;
  double FloatValue() override { return Float; }
  void SetFloatValue(double V) override;
  TDateTime DateValue() override { return Date; }
  void SetDateValue(TDateTime V) override;
  String Text() override { return TEdit::Text(); }
  void SetText(const String& V) override;
  void SetSpinType(TSpinType V) override;
  // This is logged as "spin.Excel on" or "spin.Excel off", with no state kept, so only the log can
  // show the last setting.
  void SetExcelStyleDecimalSeparator(bool V) override { Note(std::string("Excel ") + (V ? "on" : "off")); }
  void Increment() override;
  void Decrement() override;
  // These are public and start at zero, so a test can preset the value a getter answers or read
  // the value a setter stored.
  Integer IntValue = 0;
  double Float = 0;
  TDateTime Date = 0;
};

// ComboBox() returns the double itself, so the seam's combo box and the control the factory hands
// out are the same object. DropWidth answers whatever a test puts in Dropped.
class TComboDouble : public TComboBox, public IGridComboEditor, public TDoubleLog {
 public:
  TComboDouble(TComponent* AOwner, TEditorLog* ALog) : TComboBox(AOwner), TDoubleLog(ALog, "combo") {}
  void ReCreate() override { Note("ReCreate"); }
  TCustomComboBox* ComboBox() override { return this; }
  void SetFlat(bool V) override { Note(std::string("Flat ") + (V ? "on" : "off")); }
  void SetEtched(bool V) override { Note(std::string("Etched ") + (V ? "on" : "off")); }
  Integer DropWidth() override { return Dropped; }
  void SizeDropDownWidth() override { Note("SizeDropDownWidth"); }
  // The entry carries the combo box's current item index. With nothing selected it reads
  // "combo.Change -1".
  void Change() override { Note("Change " + std::to_string(ItemIndex())); }
  Integer Dropped = 0;
};

// The log name comes from the caller, so this one class can stand for several text-editor kinds
// that are told apart only by their prefix.
class TTextDouble : public TEdit, public IGridTextEditor, public TDoubleLog {
 public:
  TTextDouble(TComponent* AOwner, TEditorLog* ALog, const char* AName) : TEdit(AOwner), TDoubleLog(ALog, AName) {}
  void ReCreate() override { Note("ReCreate"); }
  String Text() override { return TEdit::Text(); }
  void SetText(const String& V) override;
  void SetMaxLength(Integer V) override;
};

// The unit is kept in Unit, separately from the edit's text. UnitID() answers it without logging.
class TUnitDouble : public TEdit, public IGridUnitEditor, public TDoubleLog {
 public:
  TUnitDouble(TComponent* AOwner, TEditorLog* ALog) : TEdit(AOwner), TDoubleLog(ALog, "unit") {}
  void ReCreate() override { Note("ReCreate"); }
  String Text() override { return TEdit::Text(); }
  void SetText(const String& V) override;
  void SetMaxLength(Integer V) override;
  String UnitID() override { return Unit; }
  void SetUnitID(const String& V) override;
  String Unit;
};

// The button's text is its Caption. SetMaxLength is accepted and ignored, and leaves no log entry.
class TButtonDouble : public TButton, public IGridTextEditor, public TDoubleLog {
 public:
  TButtonDouble(TComponent* AOwner, TEditorLog* ALog) : TButton(AOwner), TDoubleLog(ALog, "button") {}
  void ReCreate() override { Note("ReCreate"); }
  String Text() override { return Caption(); }
  void SetText(const String& V) override;
  void SetMaxLength(Integer) override {}
};

// Text is the caption. Checked and State are answered by the underlying check box, so they reflect
// whatever the check box holds.
class TCheckDouble : public TCheckBox, public IGridCheckEditor, public TDoubleLog {
 public:
  TCheckDouble(TComponent* AOwner, TEditorLog* ALog) : TCheckBox(AOwner), TDoubleLog(ALog, "check") {}
  void ReCreate() override { Note("ReCreate"); }
  String Text() override { return Caption(); }
  void SetText(const String& V) override;
  void SetMaxLength(Integer) override {}
  bool Checked() override { return TCheckBox::Checked(); }
  void SetChecked(bool V) override;
  TCheckBoxState State() override { return TCheckBox::State(); }
  void SetState(TCheckBoxState V) override;
};

// The date picker: its text is the value in the locale's short date format
// (time kind: the long time format, read when asked).
class TDateDouble : public TEdit, public IGridDateEditor, public TDoubleLog {
 public:
  // Date(), Time() and DateTime() all answer the single Value, whatever Kind is set, so a test
  // sets one field to answer all three.
  TDateDouble(TComponent* AOwner, TEditorLog* ALog) : TEdit(AOwner), TDoubleLog(ALog, "date") {}
  void ReCreate() override { Note("ReCreate"); }
  TDateTime Date() override { return Value; }
  void SetDate(TDateTime V) override;
  TDateTime Time() override { return Value; }
  void SetTime(TDateTime V) override;
  TDateTime DateTime() override { return Value; }
  void SetKind(TDateTimeKind V) override;
  void SetDateMode(TDTDateMode V) override;
  bool Checked() override { return IsChecked; }
  String Format() override { return DisplayFormat; }
  String PickerText() override;
  // A test hangs a control on Calendar to give the seam a window handle. Without one, the answer
  // is a null HWND.
  HWND CalendarHandle() override { return Calendar ? Calendar->Handle() : HWND(0); }
  void PrepareCalendar() override { Note("PrepareCalendar"); }
  TDateTime Value = 0;
  TDateTimeKind Kind = TDateTimeKind::dtkDate;
  // This starts checked. A test clears IsChecked to stand for an unchecked picker.
  bool IsChecked = true;
  String DisplayFormat;
  TWinControl* Calendar = nullptr;
};

// This has one Value for both reading and writing. Its border call is only logged.
class TDateTimeDouble : public TEdit, public IGridDateTimeEditor, public TDoubleLog {
 public:
  TDateTimeDouble(TComponent* AOwner, TEditorLog* ALog) : TEdit(AOwner), TDoubleLog(ALog, "datetime") {}
  void ReCreate() override { Note("ReCreate"); }
  // This answers from the field without logging. Only SetDateTime can change Value through the
  // seam.
  TDateTime DateTime() override { return Value; }
  void SetDateTime(TDateTime V) override;
  void SetDateTimeKindNoBorder() override { Note("SetDateTimeKindNoBorder"); }
  bool Checked() override { return IsChecked; }
  TDateTime Value = 0;
  bool IsChecked = true;
};

// Every drop-down kind in one double (each kind's interface answers). The
// visual styles it is given are kept apart from the log, in Styles.
class TDropDownDouble : public TEdit,
                        public TZUVStyleSupport,
                        public IGridTrackBarDropDown,
                        public IGridMemoDropDown,
                        public IGridDetailDropDown,
                        public IGridGridDropDown,
                        public IGridColorDropDown,
                        public IGridImageDropDown,
                        public TDoubleLog {
 public:
  // The caller names the instance ("trackbar", "memo" and so on), so each drop-down slot of the
  // factory logs under its own prefix even though all share this class.
  TDropDownDouble(TComponent* AOwner, TEditorLog* ALog, const char* AName) : TEdit(AOwner), TDoubleLog(ALog, AName) {}
  void ReCreate() override { Note("ReCreate"); }
  void ApplyGridLook(TVynStringGrid*) override { Note("ApplyGridLook"); }
  void SetNoBorder() override { Note("SetNoBorder"); }
  String Text() override { return TEdit::Text(); }
  void SetText(const String& V) override;
  void SetEditorEnabled(bool V) override { Note(std::string("EditorEnabled ") + (V ? "on" : "off")); }
  void DoShowDropDown() override { Note("DoShowDropDown"); }
  void SetPosition(Integer V) override { Note("SetPosition " + std::to_string(V)); }
  // The "memo:" prefix lets a test tell the memo answer apart from the plain text, which it is
  // otherwise built from.
  String MemoText() override { return u"memo:" + TEdit::Text(); }
  void SelectItemByText() override { Note("SelectItemByText"); }
  void BeginUpdate() override { Note("BeginUpdate"); }
  void EndUpdate() override { Note("EndUpdate"); }
  void SetItemIndex(Integer V) override { Note("SetItemIndex " + std::to_string(V)); }
  TColor SelectedColor() override { return Color; }
  void SetSelectedColor(TColor V) override;
  // The colour is written as six hex digits. For example, Color 0x00C0FFC0 gives "colour C0FFC0".
  String GetSelectedColorText() override { return u"colour " + IntToHex(static_cast<Integer>(Color), 6); }
  void SetImages(TCustomImageList*) override { Note("SetImages"); }
  // The item count follows Captions. ItemCaption uses at(), so an index outside Captions throws
  // std::out_of_range instead of answering.
  Integer ItemCount() override { return static_cast<Integer>(Captions.size()); }
  void AddImagesFromImageList() override;
  Integer ImageIndex() override { return Index; }
  void SetImageIndex(Integer V) override;
  String ItemCaption(Integer I) override { return Captions.at(static_cast<size_t>(I)); }
  Integer ItemIndex() override { return Item; }
  // Styles are stored in arrival order and never logged, so style tests read Styles while the log
  // stays free of them.
  void SetComponentStyle(TZUVStyle AStyle) override { Styles.push_back(AStyle); }
  // clNone and -1 stand for "nothing chosen yet" until a setter or a test changes them.
  TColor Color = clNone;
  Integer Index = -1;
  Integer Item = -1;
  std::vector<TZUVStyle> Styles;
  std::vector<String> Captions;
};

// Makes the doubles, parented to the grid and hidden, logging into Log.
// Kinds named in Missing get nil; those in Plain a TPanel without any
// interface; those in Unparented no parent.
class TEditorDoubleFactory : public TGridEditorFactory {
 public:
  // This is the one log that every double made by this factory writes into. It lives as long as
  // the factory.
  TEditorLog Log;
  // These sets are keyed by a kind's log name, for example "spin". A name in Missing makes the
  // create call answer nil, a name in Plain makes it answer a bare panel, and a name in Unparented
  // leaves the control without a parent.
  std::set<std::string> Missing, Plain, Unparented;
  // These slots give tests direct access to the doubles. Each one stays nullptr until that kind
  // has been made through Made, which receives its slot by reference.
  TComboDouble* Combo = nullptr;
  TSpinDouble* Spin = nullptr;
  TTextDouble* EditBtn = nullptr;
  TUnitDouble* Unit = nullptr;
  TButtonDouble* Button = nullptr;
  TCheckDouble* Check = nullptr;
  TDateDouble* Date = nullptr;
  TDateTimeDouble* DateTime = nullptr;
  TDropDownDouble *TrackBar = nullptr, *Memo = nullptr, *Calculator = nullptr, *TimePicker = nullptr,
                  *DetailPicker = nullptr, *GridPicker = nullptr, *ColorPicker = nullptr, *ImagePicker = nullptr;
  // This is the plain combo box handed out for the grid's combo control, kept apart from the
  // editor-seam combo double.
  TComboBox* ComboControl = nullptr;

  // Each create call goes through Made with its kind's name, so the Missing, Plain and Unparented
  // sets apply to every kind alike.
  TWinControl* CreateEditCombo(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditTrackBar(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditMemo(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditCalculator(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditTimePicker(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditDetailPicker(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditGridPicker(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditColorPicker(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditImagePicker(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditSpin(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditDate(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditDateTime(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditCheck(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateEditBtn(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateUnitEditBtn(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateGridButton(TVynStringGrid* G, const TGridEditorSettings&) override;
  TWinControl* CreateComboControl(TVynStringGrid* G, const TGridEditorSettings&) override;

  // The log's entries of one double ("spin"), without the name.
  std::vector<std::string> Of(const std::string& Name) const;

 private:
  // Nil, a plain panel or the double, by the kind's name.
  template <class T, class Make>
  TWinControl* Made(TVynStringGrid* G, const char* Name, T*& Slot, Make M);
};
