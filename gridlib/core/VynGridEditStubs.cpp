// Least forms of the editing members, each replaced where its behaviour
// is built (this file goes once the last one is).
#include "gridlib/core/VynGrid.h"

// ---- The editor of the current cell ----

// ---- The plain editor ----

TInplaceEdit* TVynStringGrid::CreateEditor() { return TBaseGrid::CreateEditor(); }

// ---- Lifecycle ----

// ---- Advance and Tab ----

void TVynStringGrid::AdvanceEdit(Integer, Integer, bool, bool, bool, bool, bool) {}

void TVynStringGrid::AdvanceOnTab(bool) {}

void TVynStringGrid::FocusNextCellControl(Integer, Integer, const String&) { SetFocus(); }

// ---- Custom link and form controls ----

void TVynStringGrid::StartControlEdit(const String&, const String&, const String&, const String&, TRect, Integer,
                                      Integer, Integer) {}

void TVynStringGrid::SetEditLink(TEditLink* Value) { FEditLink = Value; }

void TVynStringGrid::ShowLinkEditor(Integer, Integer) {}

void TVynStringGrid::HideLinkEditor(Integer, Integer) {}
