// TDBNavigator: a row of flat speed buttons (first, prior, next, last,
// insert, delete, edit, post, cancel, refresh) that act on a data source's
// data set. The visible buttons share the navigator's width evenly. A
// button is enabled only while its action makes sense in the data set's
// state (see UpdateButtons); with the data source inactive or missing all
// are disabled. Delete asks "Delete record?" first when ConfirmDelete is on.
//
// TDBCheckBox: a check box over one field. It shows a Boolean field's value,
// or for another field whether its text is one of ValueChecked's (else one
// of ValueUnchecked's: both are ";"-separated lists, compared without case);
// a null value, or a text in neither list, shows grey. A click puts the
// data set in edit mode and writes the field at once: a Boolean field its
// value, another field the first item of the matching list; a grey state
// clears it. ReadOnly, or a field or data set that cannot be modified, keeps
// the box as it is. Esc puts back the field's value.
//
// TDBImage: a graphic field's picture (the blob's bytes read by their
// signature: bitmap, PNG, JPEG, GIF, icon), at its own size from the top
// left, centred, or stretched to the client area. Pasting a bitmap from the
// clipboard (Ctrl+V, Shift+Ins) and clearing (Delete; Ctrl+X and Shift+Del
// copy first) put the data set in edit mode and write the field at
// once: the picture as a bitmap, or null. Ctrl+C and Ctrl+Ins copy. ReadOnly,
// or a field that cannot be modified, refuses the changes. Bytes that are no
// picture show an empty image; nothing is written back unless changed. Esc
// puts back the field's picture.
#pragma once

#include "platform/db/DataLinks.h"
#include "platform/dbctrls/DBCtrlConsts.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdButtons.h"

class TDBNavigator;
namespace dbctrls {
class TNavDataLink;
class TControlFieldLink;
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

class TDBCheckBox : public TCustomCheckBox {
  DECLARE_CLASS(TDBCheckBox, TCustomCheckBox)
  DECLARE_MESSAGE_MAP
 public:
  explicit TDBCheckBox(TComponent* AOwner);
  ~TDBCheckBox() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const String& DataField() const;
  void SetDataField(const String& Value);
  TField* Field() const;
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  const String& ValueChecked() const { return valueChecked_; }
  void SetValueChecked(const String& Value);
  const String& ValueUnchecked() const { return valueUnchecked_; }
  void SetValueUnchecked(const String& Value);

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void Toggle() override;
  void KeyPress(Char& Key) override;

 private:
  // The state the field's value shows.
  TCheckBoxState FieldState() const;
  void DataChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  void CMGetDataLink(TMessage& Message);
  dbctrls::TControlFieldLink* dataLink_;
  String valueChecked_ = u"True";
  String valueUnchecked_ = u"False";
};

class TDBImage : public TCustomControl {
  DECLARE_CLASS(TDBImage, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TDBImage(TComponent* AOwner);
  ~TDBImage() override;

  TDataSource* DataSource() const;
  void SetDataSource(TDataSource* Value);
  const String& DataField() const;
  void SetDataField(const String& Value);
  TField* Field() const;
  bool ReadOnly() const;
  void SetReadOnly(bool Value);
  TPicture* Picture() const { return picture_; }
  void SetPicture(TPicture* Value) { picture_->Assign(Value); }
  bool Stretch() const { return stretch_; }
  void SetStretch(bool Value);
  bool Center() const { return center_; }
  void SetCenter(bool Value);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle Value);

  // The picture as a device-independent bitmap on the clipboard.
  void CopyToClipboard();
  // Copies, then clears the picture and the field.
  void CutToClipboard();
  // A bitmap on the clipboard becomes the picture and the field's value.
  void PasteFromClipboard();
  // Reads the field's picture again.
  void LoadPicture();

  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(Char& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  // The picture changed by the user: the field is written.
  void WritePicture();
  void DataChange(TObject* Sender);
  void UpdateData(TObject* Sender);
  void CMGetDataLink(TMessage& Message);
  dbctrls::TControlFieldLink* dataLink_;
  TPicture* picture_;
  bool stretch_ = false;
  bool center_ = true;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  bool loading_ = false;
};
