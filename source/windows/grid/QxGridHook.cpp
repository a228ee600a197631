// The keyboard hook all data-aware grids share while one has the focus,
// and the ditto keys. The hook hands navigation keys typed in a control
// inside a grid (the cell editor, an embedded control) back to the grid by
// posting WM_KEYDOWN to it, and swallows them where they were typed:
// - Enter and Tab (no Ctrl or Alt) typed in the focused control: Tab, and
//   Enter with dgEnterToTab, go to the grid; their releases are dropped.
//   An open lookup combo keeps both: it accepts and moves the grid on.
// - A ditto shortcut runs once per press and the press is swallowed; its
//   release goes on.
// - Ctrl with PgUp, PgDn, End, Home, an arrow or Delete goes to the grid,
//   except from an open drop-down, for word moves (End, Home, Left, Right)
//   in an edit, and from the grid itself; the release of a key taken over
//   is swallowed too.
// - PgUp, PgDn, Home, Left, Up, Right, Down and Insert (no Ctrl or Alt) go
//   to the grid when the caret of an edit stands where the key would leave
//   the text (End never does: it stays in the text; PgUp, PgDn and Insert
//   always go).
// Every key goes on untouched while the input method composes, when no
// control is active, and when the control lies in no data-aware grid.
#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/grid/Qxdbigrd.h"

namespace {

using QO = TqxDBGridOption;
using QK = TqxDBGridKeyOption;

constexpr StringView kGridClass = u"TqxCustomDBGrid";
constexpr StringView kLookupComboClass = u"TqxDBCustomLookupCombo";

bool Down(int VirtualKey) { return GetKeyState(VirtualKey) < 0; }

bool IsArrow(Word Key) { return Key == VK_LEFT || Key == VK_UP || Key == VK_RIGHT || Key == VK_DOWN; }

LRESULT TakeOver(TqxCustomDBGrid* Grid, Word Key, bool Release) {
  if (!Release && Grid->HandleAllocated()) PostMessage(Grid->Handle(), WM_KEYDOWN, Key, 0);
  return 1;
}

// The caret rule of an edit: does the key leave the text from where the
// selection stands?
bool CaretLetsGo(TCustomEdit* Edit, Word Key, bool AlwaysShowEditor) {
  DWORD s = 0, e = 0;
  SendMessage(Edit->Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
  const DWORD len = static_cast<DWORD>(GetWindowTextLength(Edit->Handle()));
  auto* masked = DynCast<TCustomMaskEdit>(Edit);
  const bool maskedLibraryEdit = masked && masked->IsMasked() && qxIsKindOfNamed(Edit, u"TqxDBCustomEdit");
  switch (Key) {
    case VK_HOME:
    case VK_LEFT:
      return (s == 0 && (e == len || (e == 0 && AlwaysShowEditor))) || (maskedLibraryEdit && e == 1);
    case VK_UP:
    case VK_DOWN:
      return s == 0 && e == len;
    case VK_RIGHT:
      return (s == 0 && e == len) || (s == len && e == len && AlwaysShowEditor);
    default:
      return true;
  }
}

LRESULT CtrlNavigation(TWinControl* Active, Word Key, bool Release, LRESULT Next) {
  if (qxHasChildOutsideClient(Active)) return Next;
  const bool wordMove = Key == VK_END || Key == VK_HOME || Key == VK_LEFT || Key == VK_RIGHT;
  if (wordMove && DynCast<TCustomEdit>(Active) && qxParentIsGrid(Active)) return Next;
  TqxCustomDBGrid* grid = qxGridOfActiveControl(Active);
  if (!grid || grid == Active) return Next;
  return TakeOver(grid, Key, Release);
}

LRESULT PlainNavigation(TWinControl* Active, Word Key, bool Release, LRESULT Next) {
  if (qxHasChildOutsideClient(Active)) return Next;
  if (Release) return 0;
  TqxCustomDBGrid* grid = qxGridOfActiveControl(Active);
  if (!grid || !grid->HandleAllocated()) return Next;
  const HWND focus = GetFocus();
  if (focus != grid->Handle() && !IsChild(grid->Handle(), focus)) return Next;
  if (IsArrow(Key) && Active != grid && Active->Parent() != grid) return Next;
  if (auto* edit = DynCast<TCustomEdit>(Active))
    if (!CaretLetsGo(edit, Key, grid->Options().Contains(QO::dgAlwaysShowEditor))) return Next;
  if (Active == grid) return Next;
  return TakeOver(grid, Key, false);
}

}  // namespace

TqxCustomDBGrid* qxGridOfActiveControl(TWinControl* Control) {
  for (TWinControl* c = Control; c; c = c->Parent())
    if (DynCast<TCustomGrid>(c)) return qxIsKindOfNamed(c, kGridClass) ? DynCast<TqxCustomDBGrid>(c) : nullptr;
  return nullptr;
}

TqxCustomDBGrid* qxFindActiveGrid(TWinControl* Control) {
  for (TWinControl* c = Control; c; c = c->Parent())
    if (qxIsKindOfNamed(c, kGridClass)) return DynCast<TqxCustomDBGrid>(c);
  return nullptr;
}

LRESULT qxGridKeyboardHookProc(int Code, WPARAM WParam, LPARAM LParam) {
  TWinControl* active = Screen ? Screen->ActiveControl() : nullptr;
  if (auto* grid = DynCast<TCustomGrid>(active)) {
    TInplaceEdit* editor = grid->InplaceEditor();
    if (editor && editor->HandleAllocated() && GetFocus() == editor->Handle()) active = editor;
  }
  const LRESULT next = CallNextHookEx(qxGridKeyboardHook(), Code, WParam, LParam);
  if (Code < 0 || !active || !active->HandleAllocated()) return next;
  const HWND wnd = active->Handle();
  const HIMC context = ImmGetContext(wnd);
  const bool composing = ImmGetOpenStatus(context);
  ImmReleaseContext(wnd, context);
  if (composing) return next;

  const Word key = static_cast<Word>(WParam);
  const bool release = (static_cast<std::uint32_t>(LParam) >> 31) != 0;
  const bool ctrl = Down(VK_CONTROL), alt = Down(VK_MENU);

  if ((key == VK_RETURN || key == VK_TAB) && !ctrl && !alt && GetFocus() == wnd) {
    // An open lookup combo accepts its row (searching a name typed just
    // before) and hands the key on to its grid itself.
    if (qxHasChildOutsideClient(active) && qxIsKindOfNamed(active, kLookupComboClass)) return next;
    if (release) return 0;
    TqxCustomDBGrid* grid = qxGridOfActiveControl(active);
    if (grid && (key == VK_TAB || grid->KeyOptions().Contains(QK::dgEnterToTab))) return TakeOver(grid, key, false);
    return next;
  }
  if (TqxCustomDBGrid* grid = qxFindActiveGrid(active)) {
    TMessage message(WM_KEYDOWN, WParam, LParam);
    if (release ? grid->IsDittoShortcut(message) : grid->HandleDittoShortcut(message)) return release ? next : 1;
  }
  switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_END: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
    case VK_DELETE:
      if (ctrl) return CtrlNavigation(active, key, release, next);
      break;
    default: break;
  }
  switch (key) {
    case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN: case VK_INSERT:
      if (!ctrl && !alt) return PlainNavigation(active, key, release, next);
      break;
    default: break;
  }
  return next;
}

// ---- Ditto ------------------------------------------------------------------------------------------

TShortCut TqxCustomDBGrid::DittoShortcutOf(const TWMKey& Message) const {
  TShiftState shift;
  if (Down(VK_SHIFT)) shift += ssShift;
  if (Down(VK_CONTROL)) shift += ssCtrl;
  if (Message.LParam & 0x20000000) shift += ssAlt;
  return ShortCut(static_cast<Word>(Message.WParam), shift);
}

bool TqxCustomDBGrid::IsDittoShortcut(const TWMKey& Message) const {
  const TShortCut key = DittoShortcutOf(Message);
  return key != 0 &&
         (key == FDittoAttributes->ShortCutDittoRecord() || key == FDittoAttributes->ShortCutDittoField());
}

bool TqxCustomDBGrid::HandleDittoShortcut(TWMKey& Message) {
  const TShortCut key = DittoShortcutOf(Message);
  if (key == 0) return false;
  if (key == FDittoAttributes->ShortCutDittoRecord()) {
    const TqxDittoDirection direction = FDittoAttributes->DittoDirection();
    if (FDittoAttributes->Options().Contains(TqxDittoOption::qxdoSkipHiddenFields)) {
      for (Integer i = 0; i < FieldCount(); ++i) DittoField(Fields(i), direction);
    } else if (TDataSet* ds = FDataLink->DataSet()) {
      for (Integer i = 0; i < ds->FieldCount(); ++i) DittoField(ds->Fields()->Fields(i), direction);
    }
    return true;
  }
  if (key == FDittoAttributes->ShortCutDittoField())
    return DittoField(SelectedField(), FDittoAttributes->DittoDirection());
  return false;
}
