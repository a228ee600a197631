// TDBSpeedButton: a flat tool button bound to a data source. Each button
// carries one data action (first, prior, next, last, insert, append, delete,
// edit, post, cancel, refresh, or none), performs it on the bound data set
// when clicked, and enables and disables itself from the data set's state by
// its set of disable reasons. Prior and next buttons repeat while held down
// (after 400 ms, then every 100 ms). A button can mirror itself on a menu
// item, ask before deleting, and let the form veto or follow up each action
// through its events.
#pragma once

#include <vector>

#include "dbbuttons/DBBtnCmn.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"

class TMenuItem;
class TTimer;
class TFiler;

using TGetQuestionEvent =
    TEvent<void(TObject* Sender, String& Question, TMsgDlgButtons& Buttons, Integer& HelpCtx)>;

// The question a delete button asks before deleting.
inline constexpr const char16_t* SDeleteRecordQuestion = u"Delete record?";

class TCustomDBSpeedButton : public TSpeedButton {
  DECLARE_CLASS(TCustomDBSpeedButton, TSpeedButton)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomDBSpeedButton(TComponent* AOwner);
  ~TCustomDBSpeedButton() override;

  TDataSource* DataSource() const;
  // Re-evaluates the button (unless its form is loading) and asks the data
  // source for a removal notice.
  void SetDataSource(TDataSource* Value);
  TDBButtonType DataButtonType() const { return buttonType_; }
  void SetDataButtonType(TDBButtonType Value);
  TDBBDisableReasons DisableReasons() const { return disableReasons_; }
  // Re-evaluates the button (unless its form is loading).
  void SetDisableReasons(TDBBDisableReasons Value);
  bool ConfirmDelete() const { return confirmDelete_; }
  void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
  // The row of default hints the next change of DataButtonType uses.
  TDBButtonLanguage Language() const { return language_; }
  void SetLanguage(TDBButtonLanguage Value) { language_ = Value; }
  // The item whose OnClick clicks this button and whose Enabled follows it.
  TMenuItem* MenuItem() const { return menuItem_; }
  void SetMenuItem(TMenuItem* Value);
  // The enabled state the form or the program asked for; while false the
  // data set's state does not enable the button.
  bool RuntimeEnabled() const { return runtimeEnabled_; }
  // The glyph was given by the user (it is then streamed with the button).
  bool CustomGlyph() const { return customGlyph_; }
  // The repeat timer of a held prior or next button (nullptr when idle).
  TTimer* RepeatTimer() const { return repeatTimer_; }

  TGetQuestionEvent OnGetQuestion;
  TBeforeActionEvent OnBeforeAction;
  TAfterActionEvent OnAfterAction;
  TNotifyEvent OnEnabledChanged;

  // OnClick, then the data action.
  void Click() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

  // The prefix of the default names the designer gives ("dbSBtn").
  virtual String GetNamePrefix();
  // The question asked before the action ("Delete record?" for a delete
  // button that confirms, else none), with the buttons and help context of
  // its dialog; OnGetQuestion may change all three.
  virtual void GetQuestion(String& Question, TMsgDlgButtons& Buttons, Integer& HelpCtx);
  // Asks the question, if there is one: true when it was answered OK or Yes.
  virtual bool ConfirmAction();
  // Enables or disables the button from the data set's state.
  virtual void UpdateEnabled();
  // Fires OnBeforeAction (not at design time).
  virtual void DoBeforeAction(bool& ActionIsDone);
  // Confirms, lets OnBeforeAction veto, performs the action on the data set
  // and reports to OnAfterAction; an error of the action is raised again
  // unless OnAfterAction clears it.
  virtual void DoAction();

 protected:
  void DefineProperties(TFiler* Filer) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMEnabledChanged(TMessage& Message);
  // Loads the type's default glyph (nothing for nbCustom); a missing bitmap
  // leaves the glyph as it was.
  void LoadDefaultGlyph();
  bool IsGlyphStored() const { return buttonType_ == TDBButtonType::nbCustom || customGlyph_; }

 private:
  friend struct DBSpeedButtonAccess;
  void DataLinkChanged() { UpdateEnabled(); }
  void GlyphChange(TObject* Sender);
  void MenuItemClick(TObject* Sender);
  void RepeatTimerTick(TObject* Sender);
  // Stops the repeat. Inside a tick the timer is only stopped and kept
  // for later: freeing it there would free the object that is calling us.
  void FreeRepeatTimer();
  void FreeRetiredTimers();
  void HookMenuItem();
  void UnhookMenuItem();
  bool IsLoading() const;  // its layout is being read
  bool IsDesigning() const;
  bool IsDestroying() const;
  String BaseName() const;
  bool HasDefaultName();
  void SetDefaultName(TDBButtonType Type);

  TDBBtnDataLink* dataLink_ = nullptr;
  TDBBDisableReasons disableReasons_;
  TMenuItem* menuItem_ = nullptr;
  TNotifyEvent savedMenuClick_;
  bool confirmDelete_ = true;
  TDBButtonType buttonType_ = TDBButtonType::nbCustom;
  TDBButtonLanguage language_;
  bool runtimeEnabled_ = true;
  bool customGlyph_ = false;
  TTimer* repeatTimer_ = nullptr;
  std::vector<TTimer*> retiredTimers_;
  bool inTick_ = false;
  bool menuHooked_ = false;
  bool updating_ = false;
  TNotifyEvent savedGlyphChange_;
};

class TDBSpeedButton : public TCustomDBSpeedButton {
  DECLARE_CLASS(TDBSpeedButton, TCustomDBSpeedButton)
 public:
  explicit TDBSpeedButton(TComponent* AOwner) : TCustomDBSpeedButton(AOwner) {}
};

// Registers the buttons and the search edit with the class registry so that
// layouts can make them. Calling it again does nothing.
void RegisterDBButtonClasses();
