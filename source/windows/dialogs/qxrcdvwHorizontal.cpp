// The record view's horizontal layout: fields flow left to right in rows,
// each label above its control; a Selected line naming no field ends the
// row, and a field that would pass the room starts the next one.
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

namespace {

bool IsBlobField(TField* Field) { return DynCast<TBlobField>(Field) != nullptr; }

}  // namespace

void TqxRecordViewLayout::Horizontal() {
  TqxHorzEditSpacing* spacing = D->EditSpacing()->HorizontalView();
  TqxMargin* margin = D->Margin();
  const bool maximizeMemo = D->Options.Contains(RVO::rvoMaximizeMemoWidth);
  const bool minWidth = D->Options.Contains(RVO::rvoSetControlMinWidth);
  // The start offset, the form's first width and the room it leaves.
  D->EditStartOffset = margin->LeftOffset();
  // With no stored form width, the first sizing is at least 400 pixels. A stored width gives 0, so
  // InitialFormWidth takes the stored width. The same value later floors SizingTail's width.
  const Integer minFormWidth = D->FormPosition()->Width() < 1 ? 400 : 0;
  F->SetWidth(InitialFormWidth(minFormWidth));
  const Integer fixed = D->FixedEditWidthConst, start = D->EditStartOffset;
  // Room is the width a control may take in the scroll box. For example, form 600, box left 8,
  // fixed 20, right margin 10 and start 12 give 550.
  Room = F->Width() - Box->Left() - fixed - margin->RightOffset() - start;
  Integer x = 0, y = margin->TopOffset(), rowH = 0, labelH = 0, right = 0;
  // Moves y past the last label, the tallest control of the row and both gaps. Only rowH is reset;
  // labelH keeps the last label's height, so even an empty row still adds the gaps and that
  // height.
  auto newRow = [&] {
    x = 0;
    y += spacing->BetweenLabelEdit() + spacing->BetweenRow() + rowH + labelH;
    rowH = 0;
  };
  // The controls in rows, a new row where one does not fit.
  for (const auto& row : Rows) {
    // A row with no field is a forced line break. GetsRow would drop it, so it is tested first.
    // Two breaks in a row each add their spacing.
    if (!row.Field) {
      newRow();
      continue;
    }
    if (!GetsRow(row)) continue;
    const String text = qxStrReplaceChar(row.Label, u'~', u' ');
    const Integer labelTW = TextWidth(D->LabelFont(), text);
    TWinControl* custom = CustomControlFor(row.Field);
    const bool richBorrowed = custom && qxIsKindOfNamed(custom, u"TqxCustomRichEdit");
    // This estimate only decides the fit test below. A blob field, or a borrowed rich edit under
    // rvoMaximizeMemoWidth, counts as the whole Room.
    Integer w = maximizeMemo && (IsBlobField(row.Field) || richBorrowed) ? Room : FieldWidth(row);
    // The fit test applies only when x > 0, so the first field of a row is placed even when it is
    // wider than Room. With Room 500, x 300 and a gap of 8: w 180 gives 488 and fits; w 200 gives
    // 508 and starts a new row.
    if (x > 0 && Room < std::max(w, spacing->LabelIndent() + labelTW) + spacing->BetweenEditsInRow() + x) newRow();
    bool checkBox = false;
    TLabel* label = AcceptedRowLabel(row, checkBox);
    // A refused field places nothing, and x does not advance.
    if (!label) continue;
    label->SetBounds(margin->LeftOffset() + x + spacing->LabelIndent(), y, labelTW, label->Height());
    label->SetAlignment(TAlignment::taLeftJustify);
    labelH = label->Height();
    // The label's width plus its indent, so that a label longer than its control still pushes the
    // next field right.
    const Integer labelSpan = label->Width() + spacing->LabelIndent();
    D->SetControlEffects(F, row.Field, label);
    TqxRowKind kind = TqxRowKind::Created;
    TControl* control = MakeControl(row, label, kind);
    if (control) {
      const Integer left = start + x, top = y + labelH + spacing->BetweenLabelEdit();
      if (kind == TqxRowKind::CheckBox) {
        rowH = std::max(rowH, control->Height());
        // A check box is 17 pixels wide and as tall as the row so far. Its own width then becomes
        // w.
        control->SetBounds(left, top, 17, rowH);
        D->SetControlEffects(F, row.Field, control);
        w = control->Width();
      } else if (kind == TqxRowKind::Borrowed) {
        // A borrowed rich edit under rvoMaximizeMemoWidth is at least Room wide. Any other
        // borrowed control takes its display width, widened past the label when
        // rvoSetControlMinWidth is set.
        w = richBorrowed && maximizeMemo ? std::max(MaxW, Room) : FieldWidth(row);
        if (!(richBorrowed && maximizeMemo) && w < label->Width() && minWidth) w = label->Width() + 1;
        if (D->Options.Contains(RVO::rvoShortenEditBox)) w = std::min(w, Room);
        control->SetBounds(left, top, w, control->Height());
        D->SetControlEffects(F, row.Field, control);
        rowH = std::max(rowH, control->Height());
        w = control->Width();
      } else {
        w = FieldWidth(row);
        Integer controlLeft = left;
        if (IsMemoLike(control) && maximizeMemo) {
          w = std::max(MaxW, Room);
          // A maximized memo-like control starts at the left edge, start, whatever x is.
          controlLeft = start;
        }
        if (auto* picker = DynCast<TqxDBDateTimePicker>(control)) w += picker->GetButtonWidth();
        if (row.ReadOnly || row.Field->ReadOnly() || row.Field->Calculated()) control->SetEnabled(false);
        w = WidthRules(w);
        control->SetBounds(controlLeft, top, w, ControlHeight(control));
        D->SetControlEffects(F, row.Field, control);
        // If SetBounds or the effects changed the width, that width replaces w, and the rules and
        // the label minimum are applied again before it is set.
        if (control->Width() != w) w = control->Width();
        w = WidthRules(w);
        if (w < label->Width() && minWidth) w = label->Width() + 1;
        control->SetWidth(w);
        rowH = std::max(rowH, control->Height());
      }
      // With rvoLabelsBeneathControl, the control takes the label's top and the label moves below
      // it, the gap less one pixel.
      if (D->Options.Contains(RVO::rvoLabelsBeneathControl)) {
        control->SetTop(label->Top());
        label->SetTop(control->Top() + control->Height() + spacing->BetweenLabelEdit() - 1);
      }
    }
    // x advances by the wider of the control and its label span, plus the gap.
    x += std::max(w, labelSpan) + spacing->BetweenEditsInRow();
    // right is the widest row's right edge, without the trailing gap.
    right = std::max(right, x - spacing->BetweenEditsInRow());
  }
  // The menu, then the form sized round the rows.
  PutMenu();
  // Closes the last row the way newRow does, then adds the bottom margin instead of a row gap.
  y += spacing->BetweenLabelEdit() + rowH + labelH + margin->BottomOffset();
  // The horizontal range is the content's right edge plus the margin. The scroll step is a row gap
  // plus the last row's height. True lets SizingTail widen the form to the content.
  SizingTail(y, right, start + right + margin->RightOffset(), spacing->BetweenRow() + rowH, true, minFormWidth);
}

}  // namespace qxdialogs
