// TDBNavigator and its buttons.
#include "platform/dbctrls/DBCtrls.h"
#include "platform/ui/Dialogs.h"

namespace dbctrls {

// The navigator's connection: every change of the data set re-enables its
// buttons.
class TNavDataLink : public TDataLink {
 public:
  // Keeps the navigator only as a back pointer; the link never deletes it, and each notification
  // below just asks it to work out again which buttons are enabled.
  explicit TNavDataLink(TDBNavigator* Navigator) : navigator_(Navigator) {}

 protected:
  void ActiveChanged() override { navigator_->UpdateButtons(); }
  void DataSetChanged() override { navigator_->UpdateButtons(); }
  void EditingChanged() override { navigator_->UpdateButtons(); }

 private:
  TDBNavigator* navigator_;
};

}  // namespace dbctrls

namespace {
// One resource name per button, indexed by the TNavigateBtn value, so the array's order must
// follow the enumeration's; kButtons, and with it the number of buttons the constructor makes,
// comes from the array's length.
const char16_t* const kGlyphs[] = {u"DBN_FIRST", u"DBN_PRIOR",  u"DBN_NEXT", u"DBN_LAST",   u"DBN_INSERT",
                                   u"DBN_DELETE", u"DBN_EDIT", u"DBN_POST", u"DBN_CANCEL", u"DBN_REFRESH"};
constexpr std::size_t kButtons = sizeof kGlyphs / sizeof kGlyphs[0];
}  // namespace

BEGIN_MESSAGE_MAP(TDBNavigator)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
END_MESSAGE_MAP

TNavButton::TNavButton(TDBNavigator* Navigator, TNavigateBtn Index)
    : TSpeedButton(Navigator), navigator_(Navigator), index_(Index) {
  SetFlat(true);
  // Each image holds the enabled glyph and, beside it, the disabled one.
  Glyph()->LoadFromResourceName(HInstance, kGlyphs[static_cast<std::size_t>(Index)]);
  SetNumGlyphs(2);
  SetParent(Navigator);
}

// Runs the speed button's own click handling first, then has the navigator act on the data set for
// this button's index.
void TNavButton::Click() {
  TSpeedButton::Click();
  navigator_->BtnClick(index_);
}

TDBNavigator::TDBNavigator(TComponent* AOwner) : TCustomPanel(AOwner), dataLink_(new dbctrls::TNavDataLink(this)) {
  SetControlStyle(ControlStyle() - TControlStyle{TControlStyleItem::csAcceptsControls, TControlStyleItem::csSetCaption});
  SetBevelOuter(TBevelCut::bvNone);
  SetBevelInner(TBevelCut::bvNone);
  SetCaption(String());
  // Buttons are made in enumeration order; until the last one exists, LayoutButtons and
  // UpdateButtons find an empty slot and return early, so the real layout and enabling come from
  // the two calls after the loop.
  for (std::size_t i = 0; i < kButtons; ++i) buttons_[i] = new TNavButton(this, static_cast<TNavigateBtn>(i));
  // The default size of 240 x 25 gives each of the 10 buttons 24 pixels when all are visible.
  SetBounds(Left(), Top(), 240, 25);
  UpdateButtons();
}

TDBNavigator::~TDBNavigator() {
  // Emptying the slots first makes any layout or update reached during teardown return at once.
  for (TNavButton*& b : buttons_) b = nullptr;
  // The link is detached from its source before it is deleted.
  dataLink_->SetDataSource(nullptr);
  delete dataLink_;
  dataLink_ = nullptr;
}

TDataSource* TDBNavigator::DataSource() const { return dataLink_->DataSource(); }

void TDBNavigator::SetDataSource(TDataSource* Value) {
  TDataSource* old = dataLink_->DataSource();
  if (Value == old) return;
  if (old) old->RemoveFreeNotification(this);
  dataLink_->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  UpdateButtons();
}

// A removed button empties its slot, which stops later layout and updates; a removed data source
// is dropped through SetDataSource. dataLink_ is tested because it is null once the destructor's
// body has run.
void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation) {
  TCustomPanel::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  for (TNavButton*& b : buttons_)
    if (b == AComponent) b = nullptr;
  if (dataLink_ && AComponent == dataLink_->DataSource()) SetDataSource(nullptr);
}

void TDBNavigator::SetVisibleButtons(TButtonSet Value) {
  visibleButtons_ = Value;
  LayoutButtons();
}

void TDBNavigator::SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  TCustomPanel::SetBounds(ALeft, ATop, AWidth, AHeight);
  LayoutButtons();
}

void TDBNavigator::WMSize(TWMSize& Message) {
  InheritedMessage(Message);
  LayoutButtons();
}

void TDBNavigator::Loaded() {
  TCustomPanel::Loaded();
  LayoutButtons();
  UpdateButtons();
}

// Splits the client width among the visible buttons: each gets width / n, and the first width % n
// of them get one pixel more. For 240 pixels and 7 buttons, each is 34 and extra is 2, so the
// widths run 35, 35, 34, 34, 34, 34, 34 and total 240. With no button visible, every button is
// hidden and none is sized.
void TDBNavigator::LayoutButtons() {
  for (TNavButton* b : buttons_)
    if (!b) return;  // still being made, or going
  Integer n = visibleButtons_.Count();
  const TRect client = ClientRect();
  const Integer each = n ? client.Width() / n : 0, extra = n ? client.Width() - each * n : 0;
  Integer x = client.Left, k = 0;
  for (std::size_t i = 0; i < kButtons; ++i) {
    TNavButton* b = buttons_[i];
    const bool shown = visibleButtons_.Contains(static_cast<TNavigateBtn>(i));
    b->SetVisible(shown);
    if (!shown) continue;
    const Integer w = each + (k++ < extra ? 1 : 0);
    b->SetBounds(x, client.Top, w, client.Height());
    x += w;
  }
}

// With no active data set, every button is disabled. Otherwise First and Prior follow Bof, Next
// and Last follow Eof, Insert needs a modifiable set and a writable link, Delete also needs a
// record, Edit needs the browse state, Post and Cancel need an edit in progress, and Refresh stays
// on.
void TDBNavigator::UpdateButtons() {
  if (!dataLink_) return;
  for (TNavButton* b : buttons_)
    if (!b) return;  // still being made, or going
  TDataSet* ds = dataLink_->Active() ? dataLink_->DataSet() : nullptr;
  auto set = [this](TNavigateBtn b, bool on) { buttons_[static_cast<std::size_t>(b)]->SetEnabled(on); };
  if (!ds) {
    for (std::size_t i = 0; i < kButtons; ++i) buttons_[i]->SetEnabled(false);
    return;
  }
  using B = TNavigateBtn;
  const bool canModify = ds->CanModify() && !dataLink_->ReadOnly();
  set(B::nbFirst, !ds->Bof());
  set(B::nbPrior, !ds->Bof());
  set(B::nbNext, !ds->Eof());
  set(B::nbLast, !ds->Eof());
  set(B::nbInsert, canModify);
  set(B::nbDelete, canModify && !ds->IsEmpty());
  set(B::nbEdit, ds->State() == TDataSetState::dsBrowse);
  set(B::nbPost, dataLink_->Editing());
  set(B::nbCancel, dataLink_->Editing());
  set(B::nbRefresh, true);
}

// Does nothing without an active data set. Delete asks first when confirmDelete_ is set, and goes
// ahead on any answer but Cancel.
void TDBNavigator::BtnClick(TNavigateBtn Index) {
  TDataSet* ds = dataLink_->Active() ? dataLink_->DataSet() : nullptr;
  if (!ds) return;
  using B = TNavigateBtn;
  switch (Index) {
    case B::nbFirst: ds->First(); break;
    case B::nbPrior: ds->Prior(); break;
    case B::nbNext: ds->Next(); break;
    case B::nbLast: ds->Last(); break;
    case B::nbInsert: ds->Insert(); break;
    case B::nbDelete:
      if (!confirmDelete_ ||
          MessageDlg(DBCtrlConsts::SDeleteRecordQuestion, mtConfirmation, mbOKCancel, 0) != mrCancel)
        ds->Delete();
      break;
    case B::nbEdit: ds->Edit(); break;
    case B::nbPost: ds->Post(); break;
    case B::nbCancel: ds->Cancel(); break;
    case B::nbRefresh: ds->Refresh(); break;
  }
}
