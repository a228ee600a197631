// Records the filtering and search footer events of a grid; a handler set
// here decides where the event lets it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gridlib/core/VynGridTypes.h"

class TFilterSpy : public TObject {
  DECLARE_CLASS(TFilterSpy, TObject)
 public:
  // Filter select: "column index friendly [condition]"; "done"; footer
  // actions: "find first|previous|next text col row"; "close".
  std::vector<std::string> Log;
  std::vector<Integer> Progress;
  std::function<void(Integer ARow, bool& Accept)> CustomFilter;
  // Extra entries of the column filter list.
  std::vector<String> ColumnFilter;
  // OnSearchEditChange's answer.
  bool DefaultSearch = true;

  void Attach(TVynStringGrid* Grid);

 private:
  void DoCustomFilter(TObject* Sender, Integer ARow, bool& AcceptRow);
  void DoProgress(TObject* Sender, Integer Progress);
  void DoSelect(TObject* Sender, Integer Column, Integer ItemIndex, const String& FriendlyName, String& Condition);
  void DoDone(TObject* Sender);
  void DoColumnFilter(TObject* Sender, Integer Column, TStrings* Filter);
  void DoEditChange(TObject* Sender, const String& Value, bool& Default);
  void DoAction(TObject* Sender, const String& Value, Integer ACol, Integer ARow, TSearchAction Action);
  void DoClose(TObject* Sender);
};
