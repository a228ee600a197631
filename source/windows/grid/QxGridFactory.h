// The seam between the data-aware grid and the libraries above it. A grid's
// constructors create objects whose classes live higher up (the title menu
// settings, the title filter form and the export options belong to the
// dialogs library, which itself reads the grid), so the grid reaches them
// through the narrow interfaces below and one creation entry per class.
//
// Each entry is installed on its own by the library that owns its class
// (InitializeQxDialogs for the three here) and removed by installing nil;
// a later library adds its entries the same way without touching the
// others. The entries are process-wide and used on the user-interface
// thread only.
//
// These objects are not optional: constructing a grid while an entry it
// needs is missing raises EqxGridSetupError, whose message names
// InitializeQxDialogs(), before anything of the grid is made. The cell
// controls' entries (the date-time picker, the hidden rich edit) are the
// exception: without them the grid does without, as their block says.
//
// Each created object belongs to the grid that asked for it: the grid frees
// it (Free through its object) in its destructor.
#pragma once

#include "platform/core/Events.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"

class TComponent;
class TField;
class TStream;
class TWinControl;
class TqxDBCustomDateTimePicker;
class TCustomGrid;
class TPopupMenu;
class TqxCustomDBGrid;
class TqxDBGrid;

DECLARE_EXCEPTION(EqxGridSetupError, Exception)

// The title menu's options, read by the grid's title drawing and its sort
// (sfoCreateIndexes) as well as by the menu.
enum class TqxSortFilterOption {
  sfoSortAscending, sfoSortDescending, sfoFilter, sfoCreateIndexes, sfoAutoTitleButtonSort, sfoClientCursor,
  sfoGrouping
};
DECLARE_ENUM_INFO(TqxSortFilterOption)
using TqxSortFilterOptions = TSet<TqxSortFilterOption>;

// The grid's title menu settings (its TitleMenuAttributes).
class IqxTitleMenuAttributes {
 public:
  // The object itself: published as the grid's TitleMenuAttributes, freed
  // with the grid.
  virtual TPersistent* Persistent() = 0;
  virtual TqxSortFilterOptions Options() const = 0;
  virtual bool MenuEnabled() const = 0;
  // MenuEnabled and a sort or filter option set.
  virtual bool SortOrFilterEnabled() = 0;

 protected:
  ~IqxTitleMenuAttributes() = default;
};

// The hidden form holding the grid's title popup menu and its filter
// dialog (the grid's FormGridFilterTypes).
class IqxFormGridFilterTypes {
 public:
  // The form itself, owned by the grid; freed first of the grid's objects.
  virtual TComponent* Component() = 0;
  virtual TCustomGrid* Grid() const = 0;
  virtual void SetGrid(TCustomGrid* Value) = 0;
  // The column (a TqxColumn) whose title was clicked.
  virtual TObject* Column() const = 0;
  virtual void SetColumn(TObject* Value) = 0;
  virtual TPopupMenu* PopupFilterMenu() const = 0;
  // The filter criterion kept for the field (names compared ignoring
  // case), or nil: non-nil means the field is filtered.
  virtual TObject* FindItem(const String& FieldName) = 0;

 protected:
  ~IqxFormGridFilterTypes() = default;
};

// The published grid's export settings (its ExportOptions).
class IqxExportOptions {
 public:
  // The object itself: published as ExportOptions.
  virtual TPersistent* Persistent() = 0;
  // The grid lets go of the object as it is destroyed: the object is freed
  // at once, or, while an export of it runs (its message processing may
  // destroy the grid), when that run has unwound. Nothing of the grid is
  // touched from then on.
  virtual void Release() = 0;

 protected:
  ~IqxExportOptions() = default;
};

// ---- The memo dialog ----
// Runs the memo form for Dialog with Form as the active form; true when
// the user confirmed with OK. The dialogs library installs its
// qxExecuteMemoDialog; without it TqxMemoDialog.Execute raises
// EqxGridSetupError.
class TCustomForm;
class TqxMemoDialog;
using TqxMemoDialogExecutor = bool (*)(TCustomForm* Form, TqxMemoDialog* Dialog, bool Editable);
void SetQxMemoDialogExecutor(TqxMemoDialogExecutor Executor);
namespace qxgrid {
bool ExecuteMemoDialog(TCustomForm* Form, TqxMemoDialog* Dialog, bool Editable);
}  // namespace qxgrid

// ---- The cell controls made above the grid ----
//
// The date-time picker. A TqxDBGrid edits date and time cells (a
// TDateTimeField, or a field of type date, time, date-time or time stamp)
// with a picker it makes on first need, owned by the grid and freed with
// it as its component. The date/time controls install the creator; while
// none is installed the grid edits those cells in its in-place editor, as
// under ecoDisableDateTimePicker: HasCellControl is False for them,
// UpdateCellControl leaves them alone and DateTimePicker answers nil.
// Everything else the grid does with the picker goes through TWinControl
// and published properties by name: Parent, Visible, the window, WM_SIZE,
// DataSource, DataField, and Ctl3D and BorderStyle when it has them.
class IqxGridDateTimePicker {
 public:
  // The picker itself, made with the grid as its owner: its window ...
  virtual TWinControl* Control() = 0;
  // ... and the same object as the picker's class (nil for a stand-in that
  // is no picker; the grid then hands nil on as the typed picker).
  virtual TqxDBCustomDateTimePicker* Picker() = 0;
  // Makes the picker's data link and its edit read-only or writable together.
  virtual void SetReadOnly(bool Value) = 0;

 protected:
  ~IqxGridDateTimePicker() = default;
};

// What a rich edit calls before protected text changes; AllowChange starts
// False.
using TqxRichProtectChangeEvent = TEvent<void(TObject* Sender, Integer StartPos, Integer EndPos, bool& AllowChange)>;

// The hidden rich edit (the grid's TempRichEdit) that turns rich-text
// blobs into the plain text a cell shows. The rich-text controls install
// the creator; while none is installed a blob without rich text shows its
// text as the rich edit would (a wide memo's string, another blob's lines
// joined by line breaks) and a blob holding rich text shows "(Memo)".
// Made on the first rich-text cell with the grid as owner; the grid hides
// it, parents it to itself and takes its border away.
class IqxGridRichEdit {
 public:
  virtual TWinControl* Control() = 0;
  // Starts loading a blob field's rich text (the grid passes Mode 2).
  virtual void LoadBlobStart(TField* Field, Integer Mode) = 0;
  // Loads a blob field's rich text at once.
  virtual void CopyRichEditFromBlob(TField* Field) = 0;
  // Its lines read from a stream (rich text or plain), or assigned from a
  // field.
  virtual void LoadLinesFromStream(TStream* Stream) = 0;
  virtual void AssignLinesFromField(TField* Field) = 0;
  // The plain text of its content.
  virtual String Text() = 0;
  // Attaches (an empty handler detaches) the protected-change handler.
  virtual void SetOnProtectChange(const TqxRichProtectChangeEvent& Handler) = 0;

 protected:
  ~IqxGridRichEdit() = default;
};

using TqxGridDateTimePickerCreator = IqxGridDateTimePicker* (*)(TqxDBGrid* Grid);
using TqxGridRichEditCreator = IqxGridRichEdit* (*)(TqxDBGrid* Grid);
void SetQxGridDateTimePickerCreator(TqxGridDateTimePickerCreator Creator);
void SetQxGridRichEditCreator(TqxGridRichEditCreator Creator);

using TqxTitleMenuAttributesCreator = IqxTitleMenuAttributes* (*)(TqxCustomDBGrid* Grid);
using TqxFormGridFilterTypesCreator = IqxFormGridFilterTypes* (*)(TqxCustomDBGrid* Grid);
using TqxExportOptionsCreator = IqxExportOptions* (*)(TqxDBGrid* Grid);

// Install (nil removes) each entry.
void SetQxTitleMenuAttributesCreator(TqxTitleMenuAttributesCreator Creator);
void SetQxFormGridFilterTypesCreator(TqxFormGridFilterTypesCreator Creator);
void SetQxExportOptionsCreator(TqxExportOptionsCreator Creator);

namespace qxgrid {
// What the grids' constructors call: the installed entries, raising
// EqxGridSetupError when one is missing.
void CheckCustomGridCreators();
void CheckExportOptionsCreator();
IqxTitleMenuAttributes* CreateTitleMenuAttributes(TqxCustomDBGrid* Grid);
IqxFormGridFilterTypes* CreateFormGridFilterTypes(TqxCustomDBGrid* Grid);
IqxExportOptions* CreateExportOptions(TqxDBGrid* Grid);
// The installed picker and rich-edit entries: nil when none is installed.
IqxGridDateTimePicker* CreateDateTimePicker(TqxDBGrid* Grid);
bool HasDateTimePickerCreator();
IqxGridRichEdit* CreateRichEdit(TqxDBGrid* Grid);
}  // namespace qxgrid
