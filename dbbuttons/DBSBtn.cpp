#include "dbbuttons/DBSBtn.h"

#include <memory>

#include "dbbuttons/DBSearch.h"
#include "dbbuttons/DRefresh.h"
#include "platform/core/Filer.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/SysRoutines.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"

namespace {

constexpr Cardinal kRepeatFirstDelay = 400;
constexpr Cardinal kRepeatInterval = 100;
// Default names count up to here and no further.
constexpr Integer kLastNameNumber = 64;

using CS = TComponentStateItem;

// The digits that end Name, as a number (0 when there are none).
Integer TrailingNumber(const String& Name, String* Stem = nullptr) {
  std::size_t i = Name.size();
  while (i > 0 && Name[i - 1] >= u'0' && Name[i - 1] <= u'9') --i;
  if (Stem) *Stem = Name.substr(0, i);
  if (i == Name.size() || Name.size() - i > 9) return 0;
  return StrToIntDef(StringView(Name).substr(i), 0);
}

}  // namespace

BEGIN_MESSAGE_MAP(TCustomDBSpeedButton)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

TCustomDBSpeedButton::TCustomDBSpeedButton(TComponent* AOwner) : TSpeedButton(AOwner) {
  // The caption does not follow the component's name.
  controlStyle_ -= TControlStyleItem::csSetCaption;
  dataLink_ = new TDBBtnDataLink;
  const TDBBtnEvent changed(this, &TCustomDBSpeedButton::DataLinkChanged);
  dataLink_->OnEditingChanged = changed;
  dataLink_->OnDataSetChanged = changed;
  dataLink_->OnActiveChanged = changed;
  language_ = DBButtonDefaultLanguage;
  savedGlyphChange_ = Glyph()->OnChange;
  Glyph()->OnChange = TNotifyEvent(this, &TCustomDBSpeedButton::GlyphChange);
}

TCustomDBSpeedButton::~TCustomDBSpeedButton() {
  delete repeatTimer_;
  repeatTimer_ = nullptr;
  for (TTimer* t : retiredTimers_) delete t;
  retiredTimers_.clear();
  UnhookMenuItem();
  menuItem_ = nullptr;
  dataLink_->OnEditingChanged = nullptr;
  dataLink_->OnDataSetChanged = nullptr;
  dataLink_->OnActiveChanged = nullptr;
  delete dataLink_;
  dataLink_ = nullptr;
  if (TBitmap* g = Glyph()) g->OnChange = savedGlyphChange_;
}

bool TCustomDBSpeedButton::IsLoading() const {
  return ComponentState().Contains(CS::csLoading) || ComponentState().Contains(CS::csReading);
}
bool TCustomDBSpeedButton::IsDesigning() const { return ComponentState().Contains(CS::csDesigning); }
bool TCustomDBSpeedButton::IsDestroying() const { return ComponentState().Contains(CS::csDestroying); }

// ---- Properties ----------------------------------------------------------------

TDataSource* TCustomDBSpeedButton::DataSource() const { return dataLink_->DataSource(); }

void TCustomDBSpeedButton::SetDataSource(TDataSource* Value) {
  if (TDataSource* old = dataLink_->DataSource(); old && old != Value) old->RemoveFreeNotification(this);
  dataLink_->SetDataSource(Value);
  if (Value) Value->FreeNotification(this);
  if (!IsLoading()) UpdateEnabled();
}

void TCustomDBSpeedButton::SetDisableReasons(TDBBDisableReasons Value) {
  if (Value == disableReasons_) return;
  disableReasons_ = Value;
  if (!IsLoading()) UpdateEnabled();
}

void TCustomDBSpeedButton::SetDataButtonType(TDBButtonType Value) {
  if (Value == buttonType_) return;
  if (IsDesigning() && HasDefaultName()) SetDefaultName(Value);
  if (IsLoading()) {
    buttonType_ = Value;
  } else {
    SetEnabled(true);
    if (Value == TDBButtonType::nbCustom) {
      customGlyph_ = true;
    } else if (Hint().empty() || IsDBButtonDefaultHint(language_, Hint())) {
      SetHint(DBButtonDefaultHint(language_, Value));
    }
    // Off and on again: the button is evaluated anew and an earlier
    // Enabled := false of the program no longer holds.
    SetEnabled(false);
    SetEnabled(true);
    buttonType_ = Value;
    LoadDefaultGlyph();
  }
  if (Value != TDBButtonType::nbCustom) disableReasons_ = DBButtonDefaultDisableReasons(Value);
  // The evaluation above saw the old type; the new one decides now.
  if (!IsLoading()) UpdateEnabled();
}

void TCustomDBSpeedButton::SetMenuItem(TMenuItem* Value) {
  if (Value == menuItem_) return;
  UnhookMenuItem();
  if (menuItem_) menuItem_->RemoveFreeNotification(this);
  menuItem_ = Value;
  if (!Value) return;
  Value->FreeNotification(this);
  // A layout resolves the item before it has necessarily set the item's own
  // OnClick; such a button hooks the item once everything is read.
  if (IsDesigning() || IsLoading()) return;
  HookMenuItem();
  Value->SetEnabled(Enabled());
}

void TCustomDBSpeedButton::HookMenuItem() {
  if (!menuItem_ || menuHooked_) return;
  savedMenuClick_ = menuItem_->OnClick;
  menuItem_->OnClick = TNotifyEvent(this, &TCustomDBSpeedButton::MenuItemClick);
  menuHooked_ = true;
}

void TCustomDBSpeedButton::UnhookMenuItem() {
  if (!menuItem_ || !menuHooked_) return;
  menuHooked_ = false;
  // An item that is being freed keeps what it has; it needs nothing back.
  if (!menuItem_->ComponentState().Contains(CS::csDestroying)) menuItem_->OnClick = savedMenuClick_;
  savedMenuClick_ = nullptr;
}

void TCustomDBSpeedButton::MenuItemClick(TObject* Sender) {
  // The saved handler is taken first: the button's click may let go of the item.
  const TNotifyEvent saved = savedMenuClick_;
  Click();
  if (saved) saved(Sender);
}

void TCustomDBSpeedButton::Notification(TComponent* AComponent, TOperation Operation) {
  TSpeedButton::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove || !AComponent) return;
  if (dataLink_ && AComponent == dataLink_->DataSource()) {
    dataLink_->SetDataSource(nullptr);
    if (!IsLoading() && !IsDestroying()) UpdateEnabled();
  }
  if (AComponent == menuItem_) {
    menuHooked_ = false;
    savedMenuClick_ = nullptr;
    menuItem_ = nullptr;
  }
}

// ---- Glyph ---------------------------------------------------------------------

void TCustomDBSpeedButton::GlyphChange(TObject* Sender) {
  customGlyph_ = true;
  if (savedGlyphChange_) savedGlyphChange_(Sender);
}

void TCustomDBSpeedButton::LoadDefaultGlyph() {
  if (buttonType_ == TDBButtonType::nbCustom) return;
  // The glyphs are the program's own bitmaps (there is no designer package
  // here that could bring other ones).
  try {
    std::unique_ptr<TBitmap> bitmap(new TBitmap);
    bitmap->LoadFromResourceName(HInstance, DBButtonGlyphName(buttonType_));
    SetGlyph(bitmap.get());
    SetNumGlyphs(2);
    customGlyph_ = false;
  } catch (const Exception&) {
    // A missing or unreadable bitmap leaves the glyph as it was.
  }
}

// ---- Enabling ------------------------------------------------------------------

void TCustomDBSpeedButton::UpdateEnabled() {
  if (IsDesigning() || IsDestroying() || !runtimeEnabled_ || !dataLink_) return;
  const bool was = Enabled();
  struct Guard {
    bool& flag;
    explicit Guard(bool& f) : flag(f) { flag = true; }
    ~Guard() { flag = false; }
  } guard(updating_);
  if (!dataLink_->Active()) {
    SetEnabled(false);
  } else {
    using R = TDBBDisableReason;
    TDataSet* ds = dataLink_->DataSet();
    TDBBDisableReasons present;
    if (ds->Bof()) present.Include(R::drBOF);
    if (ds->Eof()) present.Include(R::drEOF);
    if (!ds->CanModify()) present.Include(R::drReadonly);
    if (ds->Bof() && ds->Eof()) present.Include(R::drEmpty);
    present.Include(dataLink_->Editing() ? R::drEditing : R::drNotEditing);
    SetEnabled((present * disableReasons_).Empty());
  }
  if (menuItem_) menuItem_->SetEnabled(Enabled());
  if (Enabled() != was && OnEnabledChanged) OnEnabledChanged(this);
}

void TCustomDBSpeedButton::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  // A disabled button is no longer held: a next button that reached the
  // end stops repeating.
  if (!Enabled()) FreeRepeatTimer();
  if (updating_ || IsLoading() || IsDestroying()) return;
  // The form or the program decided: the data set enables the button again
  // only once it is enabled again.
  runtimeEnabled_ = Enabled();
  UpdateEnabled();
  // A button the program disabled is not evaluated, but its menu item must
  // not stay clickable.
  if (menuItem_) menuItem_->SetEnabled(Enabled());
}

// ---- Actions -------------------------------------------------------------------

String TCustomDBSpeedButton::GetNamePrefix() { return u"dbSBtn"; }

void TCustomDBSpeedButton::GetQuestion(String& Question, TMsgDlgButtons& Buttons, Integer& HelpCtx) {
  if (buttonType_ == TDBButtonType::nbDelete && confirmDelete_) Question = SDeleteRecordQuestion;
  else Question.clear();
  Buttons = TMsgDlgButtons{mbOK, mbCancel};
  HelpCtx = 0;
  if (OnGetQuestion) OnGetQuestion(this, Question, Buttons, HelpCtx);
}

bool TCustomDBSpeedButton::ConfirmAction() {
  String question;
  TMsgDlgButtons buttons;
  Integer helpCtx = 0;
  GetQuestion(question, buttons, helpCtx);
  if (question.empty()) return true;
  const Integer answer = MessageDlg(question, mtConfirmation, buttons, helpCtx);
  return answer == mrOk || answer == mrYes;
}

void TCustomDBSpeedButton::DoBeforeAction(bool& ActionIsDone) {
  if (!IsDesigning() && OnBeforeAction) OnBeforeAction(this, ActionIsDone);
}

void TCustomDBSpeedButton::DoAction() {
  if (!ConfirmAction()) return;
  try {
    bool done = buttonType_ == TDBButtonType::nbCustom;
    DoBeforeAction(done);
    // Read the source only now: the question or the handler may have
    // closed the data set or let go of the source meanwhile.
    TDataSource* source = DataSource();
    TDataSet* ds = source ? source->DataSet() : nullptr;
    if (!done && ds && source->State() != TDataSetState::dsInactive) {
      switch (buttonType_) {
        case TDBButtonType::nbFirst: ds->First(); break;
        case TDBButtonType::nbPrior: ds->Prior(); break;
        case TDBButtonType::nbNext: ds->Next(); break;
        case TDBButtonType::nbLast: ds->Last(); break;
        case TDBButtonType::nbInsert: ds->Insert(); break;
        case TDBButtonType::nbAppend: ds->Append(); break;
        case TDBButtonType::nbDelete: ds->Delete(); break;
        case TDBButtonType::nbEdit: ds->Edit(); break;
        case TDBButtonType::nbPost: ds->Post(); break;
        case TDBButtonType::nbCancel: ds->Cancel(); break;
        case TDBButtonType::nbRefresh: RefreshDataSet(ds); break;
        case TDBButtonType::nbCustom: break;
      }
    }
  } catch (...) {
    bool error = true;
    if (OnAfterAction) OnAfterAction(this, error);
    // A handler that cleared Error has taken the reporting over.
    if (error) throw;
    return;
  }
  if (OnAfterAction) {
    bool error = false;
    OnAfterAction(this, error);
  }
}

void TCustomDBSpeedButton::Click() {
  TSpeedButton::Click();
  DoAction();
}

// ---- Auto-repeat -----------------------------------------------------------------

void TCustomDBSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TSpeedButton::MouseDown(Button, Shift, X, Y);
  if (!inTick_) FreeRetiredTimers();
  if (Button != TMouseButton::mbLeft || repeatTimer_) return;
  if (buttonType_ != TDBButtonType::nbPrior && buttonType_ != TDBButtonType::nbNext) return;
  if (!Enabled() || IsDesigning()) return;
  repeatTimer_ = new TTimer(this);
  repeatTimer_->SetInterval(kRepeatFirstDelay);
  repeatTimer_->SetOnTimer(TNotifyEvent(this, &TCustomDBSpeedButton::RepeatTimerTick));
  repeatTimer_->SetEnabled(true);
}

void TCustomDBSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  // The repeat ends before the ordinary click of the release.
  FreeRepeatTimer();
  TSpeedButton::MouseUp(Button, Shift, X, Y);
}

void TCustomDBSpeedButton::RepeatTimerTick(TObject*) {
  if (!repeatTimer_) return;
  repeatTimer_->SetInterval(kRepeatInterval);
  inTick_ = true;
  try {
    Click();
  } catch (...) {
    // Stopped before the error goes on to the error box; the timer object
    // itself is still running this tick, so it is freed later.
    FreeRepeatTimer();
    inTick_ = false;
    throw;
  }
  inTick_ = false;
}

void TCustomDBSpeedButton::FreeRepeatTimer() {
  TTimer* t = repeatTimer_;
  repeatTimer_ = nullptr;
  if (!t) return;
  t->SetEnabled(false);
  // The timer whose tick is running (a release handled by a modal loop of
  // the click, or a failed click on its way to the error box) must outlive
  // that tick.
  if (inTick_) retiredTimers_.push_back(t);
  else delete t;
}

void TCustomDBSpeedButton::FreeRetiredTimers() {
  std::vector<TTimer*> timers;
  timers.swap(retiredTimers_);
  for (TTimer* t : timers) delete t;
}

void TCustomDBSpeedButton::Paint() {
  TSpeedButton::Paint();
  // The repeat runs only while the button shows pressed: the pointer
  // leaving the held button pauses it, coming back resumes it.
  if (repeatTimer_) repeatTimer_->SetEnabled(State() == TButtonState::bsDown);
}

// ---- Streaming -------------------------------------------------------------------

void TCustomDBSpeedButton::DefineProperties(TFiler* Filer) {
  TSpeedButton::DefineProperties(Filer);
  Filer->DefineProperty(
      u"RuntimeEnabled", [this](TReader* Reader) { runtimeEnabled_ = Reader->ReadBoolean(); },
      [this](TWriter* Writer) { Writer->WriteBoolean(runtimeEnabled_); }, true);
}

void TCustomDBSpeedButton::Loaded() {
  TSpeedButton::Loaded();
  if (Glyph()->Empty()) LoadDefaultGlyph();
  if (!IsDesigning()) HookMenuItem();
  const bool wanted = runtimeEnabled_;
  updating_ = true;
  SetEnabled(wanted);
  updating_ = false;
  runtimeEnabled_ = wanted;
  UpdateEnabled();
  if (menuItem_) menuItem_->SetEnabled(Enabled());
}

// ---- Design-time names -------------------------------------------------------------

String TCustomDBSpeedButton::BaseName() const {
  String base = ClassName();
  if (!base.empty() && (base[0] == u'T' || base[0] == u't')) base.erase(0, 1);
  return base;
}

bool TCustomDBSpeedButton::HasDefaultName() {
  const String& name = Name();
  String stem;
  const Integer number = TrailingNumber(name, &stem);
  const String typeName = GetNamePrefix() + DBButtonNameWord(buttonType_);
  for (const String& candidate : {BaseName(), typeName}) {
    if (SameText(name, candidate)) return true;
    if (number > 0 && SameText(stem, candidate)) return true;
  }
  return false;
}

void TCustomDBSpeedButton::SetDefaultName(TDBButtonType Type) {
  try {
    const String stem =
        Type == TDBButtonType::nbCustom ? BaseName() + u"1" : GetNamePrefix() + DBButtonNameWord(Type);
    auto taken = [this](const String& n) {
      TComponent* other = Owner() ? Owner()->FindComponent(n) : nullptr;
      return other && other != this;
    };
    String result = stem;
    if (taken(result)) {
      Integer number = TrailingNumber(Name());
      if (number <= 0) number = 1;
      while (number <= kLastNameNumber && taken(stem + IntToStr(number))) ++number;
      if (number > kLastNameNumber) return;
      result = stem + IntToStr(number);
    }
    if (result != Name()) SetName(result);
  } catch (const Exception&) {
    // The name stays as it was.
  }
}

// ---- Class registration --------------------------------------------------------------

struct DBSpeedButtonAccess {
  static TDataSource* GetDataSource(TCustomDBSpeedButton* b) { return b->DataSource(); }
  static void SetDataSource(TCustomDBSpeedButton* b, TDataSource* v) { b->SetDataSource(v); }
  static TMenuItem* GetMenuItem(TCustomDBSpeedButton* b) { return b->MenuItem(); }
  static void SetMenuItem(TCustomDBSpeedButton* b, TMenuItem* v) { b->SetMenuItem(v); }
  static TBitmap* GetGlyph(TCustomDBSpeedButton* b) { return b->Glyph(); }
  static void SetGlyph(TCustomDBSpeedButton* b, TBitmap* v) { b->SetGlyph(v); }
  static bool IsGlyphStored(TCustomDBSpeedButton* b) { return b->IsGlyphStored() && !b->Glyph()->Empty(); }
};

namespace {

void PublishDBSpeedButton(TClassInfo& ci) {
  using B = TCustomDBSpeedButton;
  using A = DBSpeedButtonAccess;
  TClassBuilder<B> b(ci);
  b.Property(u"ConfirmDelete", &B::ConfirmDelete, &B::SetConfirmDelete).Default(true);
  b.Property(u"DataButtonType", &B::DataButtonType, &B::SetDataButtonType).Default(TDBButtonType::nbCustom);
  b.Property(u"Language", &B::Language, &B::SetLanguage);
  b.Property(u"DataSource", &A::GetDataSource, &A::SetDataSource);
  b.Property(u"MenuItem", &A::GetMenuItem, &A::SetMenuItem);
  b.Property(u"DisableReasons", &B::DisableReasons, &B::SetDisableReasons);
  b.Property(u"Glyph", &A::GetGlyph, &A::SetGlyph).Stored(&A::IsGlyphStored);
  b.Event(u"OnGetQuestion", &B::OnGetQuestion);
  b.Event(u"OnBeforeAction", &B::OnBeforeAction);
  b.Event(u"OnAfterAction", &B::OnAfterAction);
  b.Event(u"OnEnabledChanged", &B::OnEnabledChanged);
}

}  // namespace

IMPLEMENT_CLASS(TCustomDBSpeedButton, TSpeedButton)
IMPLEMENT_CLASS_WITH(TDBSpeedButton, TCustomDBSpeedButton, PublishDBSpeedButton)

void RegisterDBButtonClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterDBClasses();
  RegisterClasses({TDBSpeedButton::StaticClass(), TSearchEdit::StaticClass()});
  RegisterEventTypeName(TGetQuestionEvent::StaticSignature(), u"TGetQuestionEvent");
  RegisterEventTypeName(TBeforeActionEvent::StaticSignature(), u"TBeforeActionEvent");
  RegisterEventTypeName(TAfterActionEvent::StaticSignature(), u"TAfterActionEvent");
}
