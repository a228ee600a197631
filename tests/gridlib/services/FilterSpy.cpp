/*
 * Implements the spy's handlers. Attach points eight grid events at this object, replacing
 * whatever handlers the grid had. Each handler appends a line to Log or a figure to Progress, or
 * answers from the public fields.
 */
#include "FilterSpy.h"

#include "gridlib/core/VynGrid.h"
#include "platform/core/SysUtils.h"

IMPLEMENT_CLASS(TFilterSpy, TObject)

void TFilterSpy::Attach(TVynStringGrid* Grid) {
  Grid->OnCustomFilter = TCustomFilterEvent(this, &TFilterSpy::DoCustomFilter);
  Grid->OnFilterProgress = TFilterProgressEvent(this, &TFilterSpy::DoProgress);
  Grid->OnFilterSelect = TFilterSelectEvent(this, &TFilterSpy::DoSelect);
  Grid->OnFilterDone = TNotifyEvent(this, &TFilterSpy::DoDone);
  Grid->OnGetColumnFilter = TGetColumnFilterEvent(this, &TFilterSpy::DoColumnFilter);
  Grid->OnSearchEditChange = TSearchEditChangeEvent(this, &TFilterSpy::DoEditChange);
  Grid->OnSearchFooterAction = TSearchFooterActionEvent(this, &TFilterSpy::DoAction);
  Grid->OnSearchFooterClose = TNotifyEvent(this, &TFilterSpy::DoClose);
}

void TFilterSpy::DoCustomFilter(TObject*, Integer ARow, bool& AcceptRow) {
  // With no CustomFilter set, AcceptRow is left as the grid passed it.
  if (CustomFilter) CustomFilter(ARow, AcceptRow);
}

void TFilterSpy::DoProgress(TObject*, Integer P) { Progress.push_back(P); }

void TFilterSpy::DoSelect(TObject*, Integer Column, Integer ItemIndex, const String& FriendlyName, String& Condition) {
  Log.push_back(std::to_string(Column) + " " + std::to_string(ItemIndex) + " " + StringToUtf8(FriendlyName) + " [" +
                StringToUtf8(Condition) + "]");
}

void TFilterSpy::DoDone(TObject*) { Log.push_back("done"); }

void TFilterSpy::DoColumnFilter(TObject*, Integer, TStrings* Filter) {
  // The entries are appended in order to the list the grid passes.
  for (const String& s : ColumnFilter) Filter->Add(s);
}

void TFilterSpy::DoEditChange(TObject*, const String& Value, bool& Default) {
  Log.push_back("edit " + StringToUtf8(Value));
  // The grid receives DefaultSearch as the answer, so a test can turn the default search off.
  Default = DefaultSearch;
}

void TFilterSpy::DoAction(TObject*, const String& Value, Integer ACol, Integer ARow, TSearchAction Action) {
  // Indexed by Action's integer value, so this order must follow TSearchAction's enumerators:
  // first, previous, next.
  static const char* names[] = {"first", "previous", "next"};
  Log.push_back(std::string("find ") + names[static_cast<int>(Action)] + " " + StringToUtf8(Value) + " " +
                std::to_string(ACol) + " " + std::to_string(ARow));
}

void TFilterSpy::DoClose(TObject*) { Log.push_back("close"); }
