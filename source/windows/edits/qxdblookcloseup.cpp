// The lookup combo's close-up: accepting or cancelling the open drop-down
// (writing the chosen record into the data set, or not), and the check of
// typed text while it is closed. Text that matches no record goes to
// OnNotInList, which may accept it or send the combo back to the previous
// text and value.
#include "platform/core/FlagScope.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/ui/Forms.h"
#include "source/windows/edits/qxdblook.h"
#include "source/windows/edits/qxdblookbinding.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxPlatform.h"

using namespace qxedits;

namespace qxedits {
TqxDBCustomLookupCombo* ReportedCloseUp = nullptr;
}  // namespace qxedits

// The open drop-down's end on every road: the mouse hook goes and the
// application's hints come back.
void TqxDBCustomLookupCombo::EndCloseUp() {
  InCloseUpEvent = false;
  RemoveLookupMouseHook();
  Application->SetShowHint(OldShowHint);
}

void TqxDBCustomLookupCombo::AcceptUnbound(bool WasInList, bool Accepted, bool DisplayIsValue) {
  if (WasInList && !Accepted) {
    if (DisplayIsValue) SetText(LookupValue());
    else if (FGrid->FDisplayFld) SetText(FGrid->FDisplayFld->AsString());
  }
  if (WasInList) {
    GridClick(this);
    return;
  }
  if (Accepted || !((FStyle == TqxDBLookupComboStyle::csDropDownList) || !DisplayIsValue)) return;
  if (FAllowClearKey) {
    SetText(String());
    FGrid->FValue.clear();
    return;
  }
  if (FStyle == TqxDBLookupComboStyle::csDropDownList && Text() != OldDisplayValue) SetText(OldDisplayValue);
  SetDisplayValue(OldDisplayValue);
  SetValue(OldLookupValue);
}

// A plain bound field takes the grid's value, and fields named like the
// second and third value fields take theirs. Answers whether it wrote.
bool TqxDBCustomLookupCombo::AcceptBound(bool WasInList, bool Accepted, bool DisplayIsValue) {
  bool modified = false;
  TField* field = Field();
  TDataSet* dataSet = field ? field->DataSet() : DataSource()->DataSet();
  if (FGrid->FHiliteRow >= 0) {
    for (TField* lookup : {FGrid->FValueFld2, FGrid->FValueFld3}) {
      TField* own = lookup ? dataSet->FindField(lookup->FieldName()) : nullptr;
      if (!own) continue;
      if (own->AsString() != lookup->AsString()) modified = true;
      own->SetAsString(lookup->AsString());
    }
  }
  if (field && field->AsString() != FGrid->Value()) modified = true;
  const bool listOnly = FStyle == TqxDBLookupComboStyle::csDropDownList && !WasInList;
  if (modified) {
    ChangingFromLink = true;
    if (listOnly && !DisplayIsValue) SetText(FGrid->DisplayValue());
    try {
      if (field) field->SetAsString(FGrid->Value());
    } catch (...) {
      if (!Focused()) {
        FGrid->FDisplayValue = OldDisplayValue;
        FGrid->FValue = OldLookupValue;
        SetText(OldDisplayValue);
      }
      Invalidate();
      throw;
    }
  } else if (listOnly) {
    FGrid->FDisplayValue = OldDisplayValue;
    if (OnNotInList.Assigned() && !Accepted) FGrid->FValue = OldLookupValue;
    SetText(OldDisplayValue);
  }
  ChangingFromLink = false;
  Invalidate();
  return modified;
}

// The open drop-down closed: false when refused text ended the close early.
bool TqxDBCustomLookupCombo::CloseOpenDropDown(bool modified) {
  const bool wasInList = InList;
  const bool displayIsValue = FGrid->FDisplayFld == FGrid->FValueFld;
  TDataSource* source = DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  const bool unbound = !dataSet;
  const bool calculated = IsDataFieldCalculated();
  bool accepted = false;

  // Text that is in no record.
  if (modified && !wasInList && (FFieldLink->Editing() || calculated || (unbound && !ReadOnly()))) {
    FGrid->SetVisible(false);
    Invalidate();
    InList = true;
    if ((FStyle == TqxDBLookupComboStyle::csDropDown && displayIsValue) || OnNotInList.Assigned()) {
      accepted = true;
      if (OnNotInList.Assigned() && !Text().empty()) {
        ProcessingNotInList = true;
        OnNotInList(this, LookupTable(), Text(), accepted);
        qxPostLButtonUp();
      }
      if (accepted) OldDisplayValue = Text();
      ProcessingNotInList = false;
      if (!accepted) {
        SetDisplayValue(OldDisplayValue);
        if (Text() != OldDisplayValue) SetText(OldDisplayValue);
        SetValue(OldLookupValue);
        EndCloseUp();
        return false;
      }
      if (displayIsValue) {
        SetValue(Text());
        SetDisplayValue(Text());
        if (Field() && Field()->AsString() != Text()) Field()->SetAsString(Text());
      } else if (!calculated) {
        if (FGrid->FValueFld) FGrid->FValue = FGrid->FValueFld->AsString();
        if (unbound) SetText(TypedInText);
      }
    } else if (FStyle == TqxDBLookupComboStyle::csDropDown && Text() != OldDisplayValue) {
      SetDisplayValue(OldDisplayValue);
      if (!calculated) FGrid->FValue = OldLookupValue;
      SetText(OldDisplayValue);
    }
  }

  if (modified) {
    if (!FFieldLink->Editing() && !calculated && (!unbound || ReadOnly())) {
      modified = false;  // a bound combo that is not editing, or a read-only one, writes nothing
    } else if (unbound) {
      AcceptUnbound(wasInList, accepted, displayIsValue);
    } else if (calculated) {
      Update();
      FGrid->SetVisible(false);
      UpdateDataSetFields(LookupTable(), modified);
      SetText(Field() ? Field()->AsString() : String());
      SelectAll();
    } else {
      modified = AcceptBound(wasInList, accepted, displayIsValue);
    }
  }

  FGrid->SetVisible(false);
  Invalidate();
  if (!IsTextEditable() && HandleAllocated()) HideCaret(Handle());

  if (modified) {
    TDataSet* table = LookupTable();
    {
      TFindRecordCount bracket(table);
      if (table && table->Active()) {
        table->UpdateCursorPos();
        table->Resync({});
      }
    }
    OldDisplayValue = Text();
    OldLookupValue = LookupValue();
  }
  SetModified(modified);
  if (OnCloseUp.Assigned()) OnCloseUp(this, LookupTable(), dataSet, modified);
  return true;
}

// Typed text checked while the drop-down is closed (from the keys, the
// focus and the post).
void TqxDBCustomLookupCombo::CheckClosedText() {
  TField* display = FGrid->FDisplayFld;
  if (!display) return;
  const auto revert = [this] {
    SetDisplayValue(OldDisplayValue);
    FGrid->FValue = OldLookupValue;
    SetText(OldDisplayValue);
    if (Focused()) SelectAll();
  };
  if (OnNotInList.Assigned() && Text() != OldDisplayValue && !ProcessingNotInList &&
      (IsDataFieldCalculated() || !display->Calculated())) {
    PrepareLookupIndex(true);
    if (!Text().empty()) IncrementalSearch();
    else InList = false;
    if (!InList) {
      TFlagScope processing(ProcessingNotInList);
      bool accepted = true;
      if (!Text().empty()) {
        OnNotInList(this, LookupTable(), Text(), accepted);
        qxPostLButtonUp();
      }
      if (!accepted) revert();
    }
    OldDisplayValue = Text();
  } else if (FStyle == TqxDBLookupComboStyle::csDropDown && display != FGrid->FValueFld && Text() != OldDisplayValue &&
             !ProcessingNotInList && !InList) {
    revert();
  }
}

void TqxDBCustomLookupCombo::CloseUp(bool modified) {
  if (InCloseUpEvent) return;
  if (!FGrid->Visible()) {
    CheckClosedText();
    return;
  }
  InCloseUpEvent = true;
  try {
    if (!CloseOpenDropDown(modified)) return;
    EndCloseUp();
  } catch (...) {
    qxedits::ReportedCloseUp = this;
    FGrid->SetVisible(false);
    ProcessingNotInList = false;
    ChangingFromLink = false;
    Invalidate();
    EndCloseUp();
    throw;
  }
}
