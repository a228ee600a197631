// The record view's layout: the field source, the quantities both styles
// share, and the sizing tail that fits the form to what was placed.
#include <algorithm>

#include "platform/core/SysUtils.h"
#include "platform/db/DB.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "source/windows/dialogs/qxrcdvwLayout.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/foundation/QxText.h"

namespace qxdialogs {

using RVO = TqxRecordViewOption;

// Each Selected line is tab-separated: the field name, the display width, the label, and "T" for
// read-only. A name the data set lacks still gives a row, with a nil Field. With no Selected
// lines, every field gives a row from its own display width, label and read-only flag.
std::vector<TqxRecordViewRow> ReadRecordViewRows(TqxRecordViewDialog* Dialog, TDataSet* DataSet) {
  std::vector<TqxRecordViewRow> rows;
  TStrings* selected = Dialog->Selected();
  if (selected->Count() > 0) {
    for (Integer i = 0; i < selected->Count(); ++i) {
      const auto items = qx::SplitItems(selected->Strings(i), u"\t");
      TqxRecordViewRow row;
      row.Field = DataSet->FindField(qx::Item(items, 0));
      row.DisplayWidth = StrToInt(qx::Item(items, 1));
      row.Label = qx::Item(items, 2);
      // Only an exact "T" marks a row read-only; any other text, empty included, leaves it
      // editable.
      row.ReadOnly = qx::Item(items, 3) == u"T";
      rows.push_back(row);
    }
    return rows;
  }
  for (Integer i = 0; i < DataSet->FieldCount(); ++i) {
    TField* field = DataSet->Fields()->Fields(i);
    rows.push_back({field, field->DisplayWidth(), field->DisplayLabel(), field->ReadOnly()});
  }
  return rows;
}

TqxRecordViewLayout::TqxRecordViewLayout(TqxRecordViewDialog* Dialog, TqxRecordViewForm* Form)
    : D(Dialog), F(Form), Box(Form->ScrollBox), DataSet(Dialog->GetPrimaryDataSet()) {}

// The order matters. InitialFormWidth, called by both layouts, needs MaxW and NavW, and FieldWidth
// needs cw, so all are set before Horizontal or Vertical runs.
void TqxRecordViewLayout::Run() {
  Rows = ReadRecordViewRows(D, DataSet);
  TCanvas* canvas = F->Canvas();
  // TextWidth leaves the canvas on whatever font it last measured, so the form's font is assigned
  // again before "0" is measured.
  canvas->Font()->Assign(F->Font());
  cw = canvas->TextWidth(u"0");
  ch = canvas->TextHeight(u"0");
  NavW = D->Options.Contains(RVO::rvoHideNavigator) ? 0 : RecordViewNavigatorWidth(F);
  BtnH = F->ButtonPanel ? F->ButtonPanel->Height() : 0;
  // MaxW counts only rows that get a row, so hidden read-only or calculated fields do not widen
  // the form.
  for (const auto& row : Rows)
    if (GetsRow(row)) MaxW = std::max(MaxW, FieldWidth(row));
  if (D->Style == TqxRecordViewStyle::rvsHorizontal) Horizontal();
  else Vertical();
}

bool TqxRecordViewLayout::GetsRow(const TqxRecordViewRow& Row) const {
  if (!Row.Field) return false;
  if (Row.ReadOnly && D->Options.Contains(RVO::rvoHideReadOnly)) return false;
  return !(Row.Field->Calculated() && D->Options.Contains(RVO::rvoHideCalculated));
}

// With both options the result is exactly Room. For example, with Room 500: W 300 becomes 300,
// then 500; W 700 becomes 500, then 500.
Integer TqxRecordViewLayout::WidthRules(Integer W) const {
  if (D->Options.Contains(RVO::rvoShortenEditBox)) W = std::min(W, Room);
  if (D->Options.Contains(RVO::rvoConsistentEditWidth)) W = std::max(W, Room);
  return W;
}

Integer TqxRecordViewLayout::TextWidth(TFont* Font, const String& Text) const {
  TCanvas* canvas = F->Canvas();
  // The canvas keeps Font afterwards; callers that need another font assign it again.
  canvas->Font()->Assign(Font);
  return canvas->TextWidth(Text);
}

// Anything the dialog does not count as a text edit is sized as a memo.
bool TqxRecordViewLayout::IsMemoLike(TControl* Control) const { return !D->IsTextEditControl(Control); }

Integer TqxRecordViewLayout::ControlHeight(TControl* Control) const {
  // For example, ch 13 and 4 lines give 60 pixels.
  return IsMemoLike(Control) ? ch * D->LinesPerMemoControl + 8 : Control->Height();
}

Integer TqxRecordViewLayout::InitialFormWidth(Integer MinComputed) const {
  const Integer fixed = D->FixedEditWidthConst, right = D->Margin()->RightOffset();
  // The least width leaves room for the navigator. Without a navigator, NavW is 0.
  const Integer least = fixed + NavW + right - 6;
  Integer width;
  // With no stored width, the width comes from the content: panel and box offsets, the start
  // offset, the widest field and the margins. A stored width is only raised to the least width.
  if (D->FormPosition()->Width() < 1)
    width = std::max(
        {F->RecordPanel->Left() + Box->Left() + D->EditStartOffset + MaxW + fixed + right - 6, least, MinComputed});
  else width = std::max(D->FormPosition()->Width(), least);
  TRect area;
  qxGetWorkArea(area);
  // The work-area cap is applied last, so it wins over both the least width and MinComputed.
  return std::min(width, area.Width() - fixed - right + 6);
}

void TqxRecordViewLayout::PutMenu() {
  if (D->Menu() && D->Menu()->Items()->Count() > 0) F->SetMenu(D->Menu());
}

// Steps run in order: height, vertical scroll bar, width, horizontal range, buttons. The width
// step reads the height the first step set.
void TqxRecordViewLayout::SizingTail(Integer Y, Integer Right, Integer HorzRange, Integer VertIncrement,
                                     bool Horizontal, Integer MinFormWidth) {
  const Integer fixed = D->FixedEditWidthConst, right = D->Margin()->RightOffset();
  TRect area;
  qxGetWorkArea(area);
  // The height, limited to the work area.
  Integer formHeight = GetSystemMetrics(SM_CYCAPTION) + F->RecordPanel->Top() + Y + fixed + BtnH;
  // The menu bar's height is added for any form that is not a dialog-style border and has a menu.
  if (D->Menu() && F->BorderStyle() != TFormBorderStyle::bsDialog) formHeight += GetSystemMetrics(SM_CYMENU);
  D->FormHeight = formHeight;
  // A stored height can only shrink the form below what the content needs, never enlarge it.
  Integer height = D->FormPosition()->Height() < 1 ? formHeight : std::min(D->FormPosition()->Height(), formHeight);
  bool heightLimited = false;
  // The height is kept 12 pixels inside the work area. heightLimited then shortens the horizontal
  // range by a thumb.
  if (height > area.Height() - 12) {
    height = area.Height() - 12;
    heightLimited = true;
  }
  F->SetHeight(height);
  // 3: the vertical scroll bar; the form widens by a thumb when it scrolls.
  TControlScrollBar* vert = Box->VertScrollBar();
  vert->SetMargin(6);
  vert->SetIncrement(static_cast<TScrollBarInc>(std::max(1, VertIncrement)));
  vert->SetRange(Y);
  // The form scrolls when the content is taller than the record panel less 12; the form then
  // widens by one vertical thumb.
  const bool scrolls = F->RecordPanel->Height() - 12 < Y;
  if (scrolls) F->SetWidth(F->Width() + GetSystemMetrics(SM_CXHTHUMB));
  // The width the content needs; a narrower form gets room for a
  // horizontal scroll bar.
  const Integer formWidth = F->RecordPanel->Left() + Box->Left() + D->EditStartOffset + Right + fixed + right - 6;
  D->FormWidth = formWidth;
  if (F->Width() > area.Width()) F->SetWidth(area.Width());
  // A form narrower than its content gains a thumb of height for the horizontal bar. Otherwise the
  // horizontal layout resets the width to the content, which drops the earlier thumb, so the thumb
  // is added back when the form scrolls.
  if (F->Width() < formWidth) {
    F->SetHeight(F->Height() + GetSystemMetrics(SM_CYVTHUMB));
  } else if (Horizontal) {
    F->SetWidth(std::max(formWidth, MinFormWidth));
    if (scrolls) F->SetWidth(F->Width() + GetSystemMetrics(SM_CXHTHUMB));
  }
  // 6: the horizontal scroll bar.
  TControlScrollBar* horz = Box->HorzScrollBar();
  horz->SetMargin(6);
  horz->SetRange(heightLimited ? HorzRange - GetSystemMetrics(SM_CXHTHUMB) : HorzRange);
  // 7: OK and Cancel on the right of the button panel.
  if (D->OKBtn && F->ButtonPanel) {
    const Integer width = F->ButtonPanel->Width(), ok = D->OKBtn->Width();
    // For example, panel 400 and OK 75 put OK at 214 and Cancel at 302. That leaves 13 pixels
    // between them and 23 at the right, if Cancel is as wide as OK.
    D->OKBtn->SetLeft(width - 2 * ok - 36);
    D->CancelBtn->SetLeft(width - ok - 23);
  }
}

}  // namespace qxdialogs
