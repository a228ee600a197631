// The lookup combo as the tests place it: the combo with the working state
// its tests read (and ExtraHeight, which they set) in reach.
#pragma once

#include "source/windows/edits/qxdblook.h"

class TLookupProbe : public TqxDBCustomLookupCombo {
 public:
  using TqxDBCustomLookupCombo::ChangingFromLink;
  using TqxDBCustomLookupCombo::ExtraHeight;
  using TqxDBCustomLookupCombo::FItemCount;
  using TqxDBCustomLookupCombo::FLastSearchKey;
  using TqxDBCustomLookupCombo::FMouseInControl;
  using TqxDBCustomLookupCombo::InAutoDropDown;
  using TqxDBCustomLookupCombo::InCloseUpEvent;
  using TqxDBCustomLookupCombo::InCustomSearch;
  using TqxDBCustomLookupCombo::InDropDownEvent;
  using TqxDBCustomLookupCombo::InList;
  using TqxDBCustomLookupCombo::ProcessingNotInList;
  using TqxDBCustomLookupCombo::SkipDataChange;
  using TqxDBCustomLookupCombo::TqxDBCustomLookupCombo;
};
