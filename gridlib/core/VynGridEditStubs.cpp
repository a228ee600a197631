// Least forms of the editing members, each replaced where its behaviour
// is built (this file goes once the last one is).
#include "gridlib/core/VynGrid.h"

// ---- The editor of the current cell ----

bool TVynStringGrid::CanShowEditor() { return TBaseGrid::CanShowEditor(); }

bool TVynStringGrid::IsEditable(Integer, Integer) { return Options().Contains(goEditing); }

void TVynStringGrid::ShowEditControl(Integer, Integer) {}

void TVynStringGrid::HideEditControl(Integer, Integer) {}

void TVynStringGrid::StoreEditorText(Integer ACol, Integer ARow, const String& Value) { SetCell(ACol, ARow, Value); }

void TVynStringGrid::RestoreCellText() {}

void TVynStringGrid::GetEditorProp(Integer, Integer, TEditLink*) {}

bool TVynStringGrid::EditorHandlesTab() { return Options().Contains(goTabs); }

// ---- The plain editor ----


// ---- Lifecycle ----

// ---- Advance and Tab ----

// ---- Custom link and form controls ----

