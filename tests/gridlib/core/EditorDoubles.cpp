/*
 * Test doubles for the grid's special editors, and the factory that hands them to a grid. Each
 * double reports its setter calls through Note into the factory's shared Log and keeps the value
 * in a public field, which tests read and write directly. The grid calls one Create method per
 * editor kind, and Made turns each call into a hidden control parented to the grid. Three sets of
 * names change that result: Missing makes the method return nullptr, Plain substitutes a bare
 * TPanel, and Unparented leaves the control without a parent. Of then pulls one double's entries
 * back out of Log.
 */
#include "EditorDoubles.h"

#include "gridlib/core/VynGrid.h"
#include "platform/core/DateUtils.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"

std::string LogText(const String& S) {
  std::string out;
  for (Char c : S) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else {
      char buf[12];
      snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
      out += buf;
    }
  }
  return out;
}

void TSpinDouble::SetValue(Integer V) {
  Note("SetValue " + std::to_string(V));
  IntValue = V;
  // Setting an integer also rewrites the edit's text, so IntValue and Text() agree after this
  // call. The float and date setters below change only their field.
  TEdit::SetText(IntToStr(V));
}

void TSpinDouble::SetFloatValue(double V) {
  Note("SetFloatValue " + LogText(FloatToStr(V)));
  Float = V;
}

void TSpinDouble::SetDateValue(TDateTime V) {
  Note("SetDateValue " + LogText(DateToStr(V)));
  Date = V;
}

void TSpinDouble::SetText(const String& V) {
  Note("SetText " + LogText(V));
  TEdit::SetText(V);
}

// The spin type is only logged. Nothing stores it, so a test can check the call but not a
// resulting state.
void TSpinDouble::SetSpinType(TSpinType V) { Note("SetSpinType " + std::to_string(static_cast<int>(V))); }

// Stepping changes IntValue alone and leaves the shown text as it was.
void TSpinDouble::Increment() {
  Note("Increment");
  ++IntValue;
}

void TSpinDouble::Decrement() {
  Note("Decrement");
  --IntValue;
}

void TTextDouble::SetText(const String& V) {
  Note("SetText " + LogText(V));
  TEdit::SetText(V);
}

void TTextDouble::SetMaxLength(Integer V) {
  Note("SetMaxLength " + std::to_string(V));
  TEdit::SetMaxLength(V);
}

void TUnitDouble::SetText(const String& V) {
  Note("SetText " + LogText(V));
  TEdit::SetText(V);
}

void TUnitDouble::SetMaxLength(Integer V) {
  Note("SetMaxLength " + std::to_string(V));
  TEdit::SetMaxLength(V);
}

void TUnitDouble::SetUnitID(const String& V) {
  Note("SetUnitID " + LogText(V));
  Unit = V;
}

void TButtonDouble::SetText(const String& V) {
  Note("SetText " + LogText(V));
  TButton::SetText(V);
}

void TCheckDouble::SetText(const String& V) {
  Note("SetText " + LogText(V));
  TCheckBox::SetText(V);
}

void TCheckDouble::SetChecked(bool V) {
  Note(std::string("SetChecked ") + (V ? "on" : "off"));
  TCheckBox::SetChecked(V);
}

void TCheckDouble::SetState(TCheckBoxState V) {
  Note("SetState " + std::to_string(static_cast<int>(V)));
  TCheckBox::SetState(V);
}

void TDateDouble::SetDate(TDateTime V) {
  Note("SetDate " + LogText(DateToStr(V)));
  // SetDate and SetTime write the same Value field, so whichever runs last wins.
  Value = V;
}

void TDateDouble::SetTime(TDateTime V) {
  Note("SetTime " + LogText(TimeToStr(V)));
  Value = V;
}

void TDateDouble::SetKind(TDateTimeKind V) {
  Note(V == TDateTimeKind::dtkDate ? "SetKind date" : "SetKind time");
  Kind = V;
}

void TDateDouble::SetDateMode(TDTDateMode V) {
  Note(V == TDTDateMode::dmComboBox ? "SetDateMode combo" : "SetDateMode updown");
}

// The picker's text depends on Kind: time formatting for dtkTime, date formatting for every other
// kind.
String TDateDouble::PickerText() { return Kind == TDateTimeKind::dtkTime ? TimeToStr(Value) : DateToStr(Value); }

void TDateTimeDouble::SetDateTime(TDateTime V) {
  Note("SetDateTime " + LogText(DateTimeToStr(V)));
  Value = V;
}

void TDropDownDouble::SetText(const String& V) {
  Note("SetText " + LogText(V));
  TEdit::SetText(V);
}

void TDropDownDouble::SetSelectedColor(TColor V) {
  // The colour is logged as six hex digits of its integer value.
  Note("SetSelectedColor " + LogText(IntToHex(static_cast<Integer>(V), 6)));
  Color = V;
}

void TDropDownDouble::AddImagesFromImageList() {
  Note("AddImagesFromImageList");
  // The captions are three fixed names, whatever image list the grid holds.
  Captions = {u"zero", u"one", u"two"};
}

void TDropDownDouble::SetImageIndex(Integer V) {
  Note("SetImageIndex " + std::to_string(V));
  Index = V;
}

// ---- The factory -------------------------------------------------------------------------------------

template <class T, class Make>
TWinControl* TEditorDoubleFactory::Made(TVynStringGrid* G, const char* Name, T*& Slot, Make M) {
  // Missing is checked first, so a name that is both missing and plain yields nullptr.
  if (Missing.count(Name)) return nullptr;
  TWinControl* c;
  if (Plain.count(Name)) {
    c = new TPanel(G);
  } else {
    Slot = M();
    c = Slot;
  }
  // Every control made here starts hidden, so any shown editor was shown by the grid.
  c->SetVisible(false);
  if (!Unparented.count(Name)) c->SetParent(G);
  return c;
}

// Each generated method ignores the editor settings and passes its name, slot and construction to
// Made. Each new grid overwrites the slot, so a slot points at the newest grid's control.
#define DOUBLE(Op, Name, Slot, Expr) \
  TWinControl* TEditorDoubleFactory::Op(TVynStringGrid* G, const TGridEditorSettings&) { \
    return Made(G, Name, Slot, [&] { return Expr; });                                    \
  }
// The last entry, combocontrol, is a plain TComboBox with no log behind it.
DOUBLE(CreateEditCombo, "combo", Combo, new TComboDouble(G, &Log))
DOUBLE(CreateEditTrackBar, "trackbar", TrackBar, new TDropDownDouble(G, &Log, "trackbar"))
DOUBLE(CreateEditMemo, "memo", Memo, new TDropDownDouble(G, &Log, "memo"))
DOUBLE(CreateEditCalculator, "calculator", Calculator, new TDropDownDouble(G, &Log, "calculator"))
DOUBLE(CreateEditTimePicker, "timepicker", TimePicker, new TDropDownDouble(G, &Log, "timepicker"))
DOUBLE(CreateEditDetailPicker, "detail", DetailPicker, new TDropDownDouble(G, &Log, "detail"))
DOUBLE(CreateEditGridPicker, "gridpicker", GridPicker, new TDropDownDouble(G, &Log, "gridpicker"))
DOUBLE(CreateEditColorPicker, "colour", ColorPicker, new TDropDownDouble(G, &Log, "colour"))
DOUBLE(CreateEditImagePicker, "image", ImagePicker, new TDropDownDouble(G, &Log, "image"))
DOUBLE(CreateEditSpin, "spin", Spin, new TSpinDouble(G, &Log))
DOUBLE(CreateEditDate, "date", Date, new TDateDouble(G, &Log))
DOUBLE(CreateEditDateTime, "datetime", DateTime, new TDateTimeDouble(G, &Log))
DOUBLE(CreateEditCheck, "check", Check, new TCheckDouble(G, &Log))
DOUBLE(CreateEditBtn, "editbtn", EditBtn, new TTextDouble(G, &Log, "editbtn"))
DOUBLE(CreateUnitEditBtn, "unit", Unit, new TUnitDouble(G, &Log))
DOUBLE(CreateGridButton, "button", Button, new TButtonDouble(G, &Log))
DOUBLE(CreateComboControl, "combocontrol", ComboControl, new TComboBox(G))
#undef DOUBLE

std::vector<std::string> TEditorDoubleFactory::Of(const std::string& Name) const {
  // The rfind at position 0 is a starts-with test. Only entries beginning with the name and a dot
  // are kept, with that prefix removed.
  std::vector<std::string> out;
  const std::string prefix = Name + ".";
  for (const std::string& s : Log)
    if (s.rfind(prefix, 0) == 0) out.push_back(s.substr(prefix.size()));
  return out;
}
