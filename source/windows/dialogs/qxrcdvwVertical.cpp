// The record view's vertical layout: one field a row, the labels right-
// aligned in a column to the left of the controls.
#include <algorithm>

#include "platform/db/DB.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdButtons.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/dialogs/qxrcdvwLayout.h"
#include "source/windows/edits/qxdbdatetimepicker.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/QxText.h"

namespace qxdialogs {

using RVO = TqxRecordViewOption;

void TqxRecordViewLayout::Vertical() {
  TqxVertEditSpacing* spacing = D->EditSpacing()->VerticalView();
  TqxMargin* margin = D->Margin();
  // The label column and the widest field.
  Integer labelW = 0;
  // The label column is as wide as the widest label, in the label font with "~" as blanks, so
  // every control starts at one x.
  for (const auto& row : Rows)
    if (GetsRow(row)) labelW = std::max(labelW, TextWidth(D->LabelFont(), qxStrReplaceChar(row.Label, u'~', u' ')));
  D->EditStartOffset = margin->LeftOffset() + labelW + spacing->BetweenLabelEdit();
  // The form's width and the room it leaves a control.
  F->SetWidth(InitialFormWidth(0));
  const Integer fixed = D->FixedEditWidthConst, start = D->EditStartOffset;
  // Unlike the horizontal layout, Box->Left is not subtracted here.
  Room = F->Width() - fixed - margin->RightOffset() - start;
  // lastH starts at 8, so the scroll step stays nonzero when no row is placed.
  Integer y = margin->TopOffset(), right = 0, lastH = 8;
  // 5: the rows.
  for (const auto& row : Rows) {
    if (!GetsRow(row)) continue;
    bool checkBox = false;
    TLabel* label = AcceptedRowLabel(row, checkBox);
    if (!label) continue;
    // The label sits 4 pixels lower, or 1 beside a check box, to line up with the control's text.
    label->SetBounds(margin->LeftOffset(), y + (checkBox ? 1 : 4), labelW, label->Height());
    label->SetAlignment(TAlignment::taRightJustify);
    D->SetControlEffects(F, row.Field, label);
    TqxRowKind kind = TqxRowKind::Created;
    TControl* control = MakeControl(row, label, kind);
    // A row whose label has no control advances neither y nor right.
    if (!control) continue;
    Integer w = 0;
    if (kind == TqxRowKind::CheckBox) {
      control->SetLeft(start);
      control->SetTop(y);
      D->SetControlEffects(F, row.Field, control);
      w = control->Width();
    } else if (kind == TqxRowKind::Borrowed) {
      if (qxIsKindOfNamed(control, u"TqxCustomRichEdit")) {
        // A borrowed rich edit runs to the right margin; the rules below may still trim or widen
        // it.
        w = F->Width() - start - fixed - margin->RightOffset();
      } else {
        w = FieldWidth(row);
        // This label is measured in the form's font, not the label font used for the column.
        const Integer labelText = TextWidth(F->Font(), label->Caption());
        if (w < labelText && D->Options.Contains(RVO::rvoSetControlMinWidth)) w = labelText + 1;
      }
      control->SetBounds(start, y, WidthRules(w), control->Height());
      D->SetControlEffects(F, row.Field, control);
      // The width after the effects passes the rules again, so the effects cannot break
      // rvoShortenEditBox or rvoConsistentEditWidth.
      w = WidthRules(control->Width());
      control->SetWidth(w);
    } else {
      w = FieldWidth(row);
      if (IsMemoLike(control) && D->Options.Contains(RVO::rvoMaximizeMemoWidth))
        w = F->Width() - start - margin->RightOffset() - fixed;
      if (auto* picker = DynCast<TqxDBDateTimePicker>(control)) w += picker->GetButtonWidth();
      w = WidthRules(w);
      control->SetBounds(start, y, w, ControlHeight(control));
      D->SetControlEffects(F, row.Field, control);
      if (control->Width() != w) w = control->Width();
      w = WidthRules(w);
      control->SetWidth(w);
    }
    // right holds the widest control width, not an edge; SizingTail adds the start offset itself.
    right = std::max(right, w);
    y += control->Height() + spacing->BetweenRow();
    lastH = control->Height();
  }
  // The menu, then the form sized round the rows.
  PutMenu();
  // The gap after the last row is taken back and the bottom margin added.
  y += margin->BottomOffset() - spacing->BetweenRow();
  // Under rvoConsistentEditWidth the range is the control width alone; otherwise it is the start
  // offset, the width and the margin.
  const Integer horzRange =
      D->Options.Contains(RVO::rvoConsistentEditWidth) ? right : start + right + margin->RightOffset();
  // False keeps SizingTail from resetting the width to the content; 0 sets no minimum.
  SizingTail(y, right, horzRange, spacing->BetweenRow() + lastH, false, 0);
}

}  // namespace qxdialogs
