// The segment editor: keys against the current segment of a picker's text.
#include "platform/core/DateUtils.h"
#include "source/windows/edits/qxdtsegments.h"
#include "source/windows/edits/qxdtsegwalk.h"

void TqxDTSegmentEditor::KeyDown(Word& Key, TShiftState Shift) {
  (void)Key;
  (void)Shift;
}
void TqxDTSegmentEditor::CommitDigitEdit() {}
void TqxDTSegmentEditor::SelectSegment(TDateTime Value) { (void)Value; }
void TqxDTSegmentEditor::SelectSegment() { SelectSegment(host_.GetDateTime()); }
void TqxDTSegmentEditor::ComposeDateTime(Integer, Integer, Integer, Integer, Integer, Integer, Integer) {}
void TqxDTSegmentEditor::ClickAt(Integer, TDateTime, const std::function<Integer(StringView)>&) {}
TDateTime TqxDTSegmentEditor::EffectiveMin() const { return MinDate != 0 ? MinDate : EncodeDate(1899, 12, 31); }
TDateTime TqxDTSegmentEditor::EffectiveMax() const { return MaxDate != 0 ? MaxDate : EncodeDate(9999, 12, 31); }
