// The seam between the grid and its special editors. The editor controls
// live above the core (the editor factory makes them); the grid reaches each
// one only through the small interface of its family below, found with
// dynamic_cast on the control the factory made. A slot that is nil, or a
// control without its family's interface, is a kind without an editor: the
// grid enters edit mode, shows nothing and writes nothing back.
//
// What the grid does itself, on the control as a TWinControl: bounds,
// enabling, showing and hiding, the editor colour, the focus, and the start
// character posted to its window as WM_CHAR. docs/grid-editor-seam.md says
// in which order the grid calls these members and which grid handlers the
// editors must call back.
#pragma once

#include "platform/core/DateUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"

class TVynStringGrid;
class TCustomImageList;

// How the spin editor reads and steps its text.
enum class TSpinType { sptNormal, sptFloat, sptDate, sptTime };
DECLARE_ENUM_INFO(TSpinType)

// Every special editor: its window is made anew before each showing.
class IGridEditor {
 public:
  virtual ~IGridEditor() = default;
  virtual void ReCreate() = 0;
};

// Spin editor (integer, float, date and time spin kinds).
class IGridSpinEditor : public virtual IGridEditor {
 public:
  virtual Integer Value() = 0;
  virtual void SetValue(Integer V) = 0;
  virtual double FloatValue() = 0;
  virtual void SetFloatValue(double V) = 0;
  virtual TDateTime DateValue() = 0;
  virtual void SetDateValue(TDateTime V) = 0;
  virtual String Text() = 0;
  virtual void SetText(const String& V) = 0;
  virtual void SetSpinType(TSpinType V) = 0;
  virtual void SetExcelStyleDecimalSeparator(bool V) = 0;
  virtual void Increment() = 0;
  virtual void Decrement() = 0;
};

// Combo editor. Items, objects, ItemIndex, Style, DroppedDown,
// DropDownCount, ItemHeight, MaxLength, Text, the edit field's handle and
// the item-height and dropped-width messages are the platform combo box's.
class IGridComboEditor : public virtual IGridEditor {
 public:
  virtual TCustomComboBox* ComboBox() = 0;
  virtual void SetFlat(bool V) = 0;
  virtual void SetEtched(bool V) = 0;
  // The list's own width (0: as wide as the control).
  virtual Integer DropWidth() = 0;
  // Widens the list to its widest item.
  virtual void SizeDropDownWidth() = 0;
  // The combo's change signal, as if the user had chosen the item.
  virtual void Change() = 0;
};

// A text editor: edit with button, and the base of the unit edit, the
// push button and the check box (whose Text is their caption).
class IGridTextEditor : public virtual IGridEditor {
 public:
  virtual String Text() = 0;
  virtual void SetText(const String& V) = 0;
  virtual void SetMaxLength(Integer V) = 0;
};

class IGridUnitEditor : public virtual IGridTextEditor {
 public:
  virtual String UnitID() = 0;
  virtual void SetUnitID(const String& V) = 0;
};

class IGridCheckEditor : public virtual IGridTextEditor {
 public:
  virtual bool Checked() = 0;
  virtual void SetChecked(bool V) = 0;
  virtual TCheckBoxState State() = 0;
  virtual void SetState(TCheckBoxState V) = 0;
};

// Date picker (date, date up-down and time kinds).
class IGridDateEditor : public virtual IGridEditor {
 public:
  virtual TDateTime Date() = 0;
  virtual void SetDate(TDateTime V) = 0;
  virtual TDateTime Time() = 0;
  virtual void SetTime(TDateTime V) = 0;
  // Date and time of day together (what the time-change handler reports).
  virtual TDateTime DateTime() = 0;
  virtual void SetKind(TDateTimeKind V) = 0;
  virtual void SetDateMode(TDTDateMode V) = 0;
  // False when the user cleared the picker's check box.
  virtual bool Checked() = 0;
  // The picker's display format ('' for the locale's).
  virtual String Format() = 0;
  // The text the picker shows.
  virtual String PickerText() = 0;
  // The drop-down calendar's window (0 when it has none now).
  virtual HWND CalendarHandle() = 0;
  // Gives the dropped calendar its styles and size.
  virtual void PrepareCalendar() = 0;
};

// Date-time picker.
class IGridDateTimeEditor : public virtual IGridEditor {
 public:
  virtual TDateTime DateTime() = 0;
  virtual void SetDateTime(TDateTime V) = 0;
  // The date-and-time kind and no border, in one call.
  virtual void SetDateTimeKindNoBorder() = 0;
  virtual bool Checked() = 0;
};

// The eight drop-downs share this; each kind adds its own interface below.
class IGridDropDownEditor : public virtual IGridEditor {
 public:
  // The grid's drop-down header and footer, its visual style, and the
  // header and footer buttons connected to the grid's handlers.
  virtual void ApplyGridLook(TVynStringGrid* Grid) = 0;
  virtual void SetNoBorder() = 0;
  virtual String Text() = 0;
  virtual void SetText(const String& V) = 0;
  // The edit part takes typing.
  virtual void SetEditorEnabled(bool V) = 0;
  virtual void DoShowDropDown() = 0;
};

class IGridTrackBarDropDown : public virtual IGridDropDownEditor {
 public:
  virtual void SetPosition(Integer V) = 0;
};

class IGridMemoDropDown : public virtual IGridDropDownEditor {
 public:
  // The memo's lines as one text.
  virtual String MemoText() = 0;
};

class IGridDetailDropDown : public virtual IGridDropDownEditor {
 public:
  // Selects the item whose caption equals the text, when there is one.
  virtual void SelectItemByText() = 0;
};

class IGridGridDropDown : public virtual IGridDropDownEditor {
 public:
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void SetItemIndex(Integer V) = 0;
};

class IGridColorDropDown : public virtual IGridDropDownEditor {
 public:
  virtual TColor SelectedColor() = 0;
  virtual void SetSelectedColor(TColor V) = 0;
  virtual String GetSelectedColorText() = 0;
};

class IGridImageDropDown : public virtual IGridDropDownEditor {
 public:
  virtual void SetImages(TCustomImageList* V) = 0;
  virtual Integer ItemCount() = 0;
  virtual void AddImagesFromImageList() = 0;
  virtual Integer ImageIndex() = 0;
  virtual void SetImageIndex(Integer V) = 0;
  virtual String ItemCaption(Integer Index) = 0;
  // The chosen item's position in the picker's list (-1: none); the image
  // it shows is ImageIndex, which may differ.
  virtual Integer ItemIndex() = 0;
};
