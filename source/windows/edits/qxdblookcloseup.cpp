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

namespace {

// The open drop-down's end on every road: the mouse hook goes and the
// application's hints come back.
void EndCloseUp(TqxDBCustomLookupCombo* C) {
  C->InCloseUpEvent = false;
  RemoveLookupMouseHook();
  Application->SetShowHint(C->OldShowHint);
}

void AcceptUnbound(TqxDBCustomLookupCombo* C, bool WasInList, bool Accepted, bool DisplayIsValue) {
  if (WasInList && !Accepted) {
    if (DisplayIsValue) C->SetText(C->LookupValue());
    else if (C->FGrid->FDisplayFld) C->SetText(C->FGrid->FDisplayFld->AsString());
  }
  if (WasInList) {
    C->GridClick(C);
    return;
  }
  if (Accepted || !((C->FStyle == TqxDBLookupComboStyle::csDropDownList) || !DisplayIsValue)) return;
  if (C->FAllowClearKey) {
    C->SetText(String());
    C->FGrid->FValue.clear();
    return;
  }
  if (C->FStyle == TqxDBLookupComboStyle::csDropDownList && C->Text() != C->OldDisplayValue)
    C->SetText(C->OldDisplayValue);
  C->SetDisplayValue(C->OldDisplayValue);
  C->SetValue(C->OldLookupValue);
}

// A plain bound field takes the grid's value, and fields named like the
// second and third value fields take theirs. Answers whether it wrote.
bool AcceptBound(TqxDBCustomLookupCombo* C, bool WasInList, bool Accepted, bool DisplayIsValue) {
  bool modified = false;
  TField* field = C->Field();
  TDataSet* dataSet = field ? field->DataSet() : C->DataSource()->DataSet();
  if (C->FGrid->FHiliteRow >= 0) {
    for (TField* lookup : {C->FGrid->FValueFld2, C->FGrid->FValueFld3}) {
      TField* own = lookup ? dataSet->FindField(lookup->FieldName()) : nullptr;
      if (!own) continue;
      if (own->AsString() != lookup->AsString()) modified = true;
      own->SetAsString(lookup->AsString());
    }
  }
  if (field && field->AsString() != C->FGrid->Value()) modified = true;
  const bool listOnly = C->FStyle == TqxDBLookupComboStyle::csDropDownList && !WasInList;
  if (modified) {
    C->ChangingFromLink = true;
    if (listOnly && !DisplayIsValue) C->SetText(C->FGrid->DisplayValue());
    try {
      if (field) field->SetAsString(C->FGrid->Value());
    } catch (...) {
      if (!C->Focused()) {
        C->FGrid->FDisplayValue = C->OldDisplayValue;
        C->FGrid->FValue = C->OldLookupValue;
        C->SetText(C->OldDisplayValue);
      }
      C->Invalidate();
      throw;
    }
  } else if (listOnly) {
    C->FGrid->FDisplayValue = C->OldDisplayValue;
    if (C->OnNotInList.Assigned() && !Accepted) C->FGrid->FValue = C->OldLookupValue;
    C->SetText(C->OldDisplayValue);
  }
  C->ChangingFromLink = false;
  C->Invalidate();
  return modified;
}

// The open drop-down closed: false when refused text ended the close early.
bool CloseOpenDropDown(TqxDBCustomLookupCombo* C, bool modified) {
  const bool wasInList = C->InList;
  const bool displayIsValue = C->FGrid->FDisplayFld == C->FGrid->FValueFld;
  TDataSource* source = C->DataSource();
  TDataSet* dataSet = source ? source->DataSet() : nullptr;
  const bool unbound = !dataSet;
  const bool calculated = C->IsDataFieldCalculated();
  bool accepted = false;

  // Text that is in no record.
  if (modified && !wasInList && (C->FFieldLink->Editing() || calculated || (unbound && !C->ReadOnly()))) {
    C->FGrid->SetVisible(false);
    C->Invalidate();
    C->InList = true;
    if ((C->FStyle == TqxDBLookupComboStyle::csDropDown && displayIsValue) || C->OnNotInList.Assigned()) {
      accepted = true;
      if (C->OnNotInList.Assigned() && !C->Text().empty()) {
        C->ProcessingNotInList = true;
        C->OnNotInList(C, C->LookupTable(), C->Text(), accepted);
        qxPostLButtonUp();
      }
      if (accepted) C->OldDisplayValue = C->Text();
      C->ProcessingNotInList = false;
      if (!accepted) {
        C->SetDisplayValue(C->OldDisplayValue);
        if (C->Text() != C->OldDisplayValue) C->SetText(C->OldDisplayValue);
        C->SetValue(C->OldLookupValue);
        EndCloseUp(C);
        return false;
      }
      if (displayIsValue) {
        C->SetValue(C->Text());
        C->SetDisplayValue(C->Text());
        if (C->Field() && C->Field()->AsString() != C->Text()) C->Field()->SetAsString(C->Text());
      } else if (!calculated) {
        if (C->FGrid->FValueFld) C->FGrid->FValue = C->FGrid->FValueFld->AsString();
        if (unbound) C->SetText(C->TypedInText);
      }
    } else if (C->FStyle == TqxDBLookupComboStyle::csDropDown && C->Text() != C->OldDisplayValue) {
      C->SetDisplayValue(C->OldDisplayValue);
      if (!calculated) C->FGrid->FValue = C->OldLookupValue;
      C->SetText(C->OldDisplayValue);
    }
  }

  if (modified) {
    if (!C->FFieldLink->Editing() && !calculated && (!unbound || C->ReadOnly())) {
      modified = false;  // a bound combo that is not editing, or a read-only one, writes nothing
    } else if (unbound) {
      AcceptUnbound(C, wasInList, accepted, displayIsValue);
    } else if (calculated) {
      C->Update();
      C->FGrid->SetVisible(false);
      C->UpdateDataSetFields(C->LookupTable(), modified);
      C->SetText(C->Field() ? C->Field()->AsString() : String());
      C->SelectAll();
    } else {
      modified = AcceptBound(C, wasInList, accepted, displayIsValue);
    }
  }

  C->FGrid->SetVisible(false);
  C->Invalidate();
  if (!C->IsTextEditable() && C->HandleAllocated()) HideCaret(C->Handle());

  if (modified) {
    TDataSet* table = C->LookupTable();
    {
      TFindRecordCount bracket(table);
      if (table && table->Active()) {
        table->UpdateCursorPos();
        table->Resync({});
      }
    }
    C->OldDisplayValue = C->Text();
    C->OldLookupValue = C->LookupValue();
  }
  C->SetModified(modified);
  if (C->OnCloseUp.Assigned()) C->OnCloseUp(C, C->LookupTable(), dataSet, modified);
  return true;
}

// Typed text checked while the drop-down is closed (from the keys, the
// focus and the post).
void CheckClosedText(TqxDBCustomLookupCombo* C) {
  TField* display = C->FGrid->FDisplayFld;
  if (!display) return;
  const auto revert = [C] {
    C->SetDisplayValue(C->OldDisplayValue);
    C->FGrid->FValue = C->OldLookupValue;
    C->SetText(C->OldDisplayValue);
    if (C->Focused()) C->SelectAll();
  };
  if (C->OnNotInList.Assigned() && C->Text() != C->OldDisplayValue && !C->ProcessingNotInList &&
      (C->IsDataFieldCalculated() || !display->Calculated())) {
    C->PrepareLookupIndex(true);
    if (!C->Text().empty()) C->IncrementalSearch();
    else C->InList = false;
    if (!C->InList) {
      TFlagScope processing(C->ProcessingNotInList);
      bool accepted = true;
      if (!C->Text().empty()) {
        C->OnNotInList(C, C->LookupTable(), C->Text(), accepted);
        qxPostLButtonUp();
      }
      if (!accepted) revert();
    }
    C->OldDisplayValue = C->Text();
  } else if (C->FStyle == TqxDBLookupComboStyle::csDropDown && display != C->FGrid->FValueFld &&
             C->Text() != C->OldDisplayValue && !C->ProcessingNotInList && !C->InList) {
    revert();
  }
}

}  // namespace

void TqxDBCustomLookupCombo::CloseUp(bool modified) {
  if (InCloseUpEvent) return;
  if (!FGrid->Visible()) {
    CheckClosedText(this);
    return;
  }
  InCloseUpEvent = true;
  try {
    if (!CloseOpenDropDown(this, modified)) return;
    EndCloseUp(this);
  } catch (...) {
    qxedits::ReportedCloseUp = this;
    FGrid->SetVisible(false);
    ProcessingNotInList = false;
    ChangingFromLink = false;
    Invalidate();
    EndCloseUp(this);
    throw;
  }
}
