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
// InitializeQxDialogs(), before anything of the grid is made.
//
// Each created object belongs to the grid that asked for it: the grid frees
// it (Free through its object) in its destructor.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/Persistent.h"
#include "platform/core/Sets.h"

class TComponent;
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
  // The object itself: published as ExportOptions, freed with the grid.
  virtual TPersistent* Persistent() = 0;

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
}  // namespace qxgrid
