// TDBNavigator: a row of flat speed buttons (first, prior, next, last,
// insert, delete, edit, post, cancel, refresh) that act on a data source's
// data set. The visible buttons share the navigator's width evenly. A
// button is enabled only while its action makes sense in the data set's
// state (see UpdateButtons); with the data source inactive or missing all
// are disabled. Delete asks "Delete record?" first when ConfirmDelete is on.
#pragma once

#include "platform/db/DataLinks.h"
#include "platform/dbctrls/DBCtrlConsts.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"

class TDBNavigator;
namespace dbctrls {
class TNavDataLink;
}

enum class TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
DECLARE_ENUM_INFO(TNavigateBtn)
using TButtonSet = TSet<TNavigateBtn>;
inline constexpr TButtonSet AllNavigateButtons = TButtonSet::FromInt(0x3FF);

// One button of a navigator.
class TNavButton : public TSpeedButton {
  DECLARE_CLASS(TNavButton, TSpeedButton)
 public:
  TNavButton(TDBNavigator* Navigator, TNavigateBtn Index);
  TNavigateBtn Index() const { return index_; }
  void Click() override;

 private:
  TDBNavigator* navigator_;
  TNavigateBtn index_;
};

class TDBNavigator : public TCustomPanel {
  DECLARE_CLASS(TDBNavigator, TCustomPanel)
  DECLARE_MESSAGE_MAP
 public:
  explicit TDBNavigator(TComponent* AOwner);
  ~TDBNavigator() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  TButtonSet VisibleButtons() const { return visibleButtons_; }
  void SetVisibleButtons(TButtonSet Value);
  bool ConfirmDelete() const { return confirmDelete_; }
  void SetConfirmDelete(bool Value) { confirmDelete_ = Value; }
  TNavButton* Buttons(TNavigateBtn Index) const { return buttons_[static_cast<std::size_t>(Index)]; }

  // Performs the button's action on the data set (Delete asks first when
  // ConfirmDelete is on).
  virtual void BtnClick(TNavigateBtn Index);

  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  // Enables each button from the data set's state:
  //   first, prior   not at the start       next, last     not at the end
  //   insert         the set can be modified
  //   delete         it can be modified and is not empty
  //   edit           the set is browsing     post, cancel   it is being edited
  void UpdateButtons();
  // Spreads the visible buttons evenly over the client area.
  void LayoutButtons();

 private:
  friend class dbctrls::TNavDataLink;
  // A new client size (the first window included) lays the buttons out.
  void WMSize(TWMSize& Message);
  dbctrls::TNavDataLink* dataLink_;
  TNavButton* buttons_[10] = {};
  TButtonSet visibleButtons_ = AllNavigateButtons;
  bool confirmDelete_ = true;
};
