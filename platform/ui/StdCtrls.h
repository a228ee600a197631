// The framework's text-entry standard controls: edits (TCustomEdit, TEdit),
// memos (TCustomMemo, TMemo), combo boxes (TCustomComboBox, TComboBox) and
// list boxes (TCustomListBox, TListBox), over the standard windows "EDIT",
// "COMBOBOX" and "LISTBOX" (the controls' own behaviour, reached through
// DefaultHandler), plus GetComboBoxInfo.
//
// Notes on behaviour:
//  - OnChange of an edit fires for typed text (EN_CHANGE) and for text set
//    from code (single-line edits through EN_CHANGE, multi-line ones and
//    edits without a window through CM_TEXTCHANGED).
//  - A memo's Lines are the text's lines as separated by line breaks (not
//    the lines word wrap shows); adding lines costs the line added, so a
//    hidden memo filled with many lines stays linear.
//  - List and combo items live in the window when it exists and in the
//    control otherwise (before the window is made and while it is
//    re-created), so items can be filled before the control is shown.
#pragma once

#include "platform/core/StringList.h"
#include "platform/ui/Controls.h"

// ---- Enumerations and events ---------------------------------------------

enum class TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
DECLARE_ENUM_INFO(TEditCharCase)
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
DECLARE_ENUM_INFO(TScrollStyle)
enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
DECLARE_ENUM_INFO(TComboBoxStyle)
enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable, lbVirtual, lbVirtualOwnerDraw };
DECLARE_ENUM_INFO(TListBoxStyle)
enum class TOwnerDrawStateItem {
  odSelected, odGrayed, odDisabled, odChecked, odFocused, odDefault, odHotLight, odInactive, odNoAccel,
  odNoFocusRect, odReserved1, odReserved2, odComboBoxEdit
};
DECLARE_ENUM_INFO(TOwnerDrawStateItem)
using TOwnerDrawState = TSet<TOwnerDrawStateItem>;

using TDrawItemEvent = TEvent<void(TWinControl* Control, Integer Index, TRect Rect, TOwnerDrawState State)>;
using TMeasureItemEvent = TEvent<void(TWinControl* Control, Integer Index, Integer& Height)>;

// The owner-draw state of an item's ODS_ flags.
TOwnerDrawState OwnerDrawStateOf(UINT ItemState);

// GetComboBoxInfo (cbSize 52): the combo's item and button rectangles and
// its edit and list windows.
BOOL GetComboBoxInfo(HWND Combo, COMBOBOXINFO* Info);

// ---- TCustomEdit -------------------------------------------------------------

class TCustomEdit : public TWinControl {
  DECLARE_CLASS(TCustomEdit, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomEdit(TComponent* AOwner);

  void Clear();
  void ClearSelection();             // WM_CLEAR
  void CopyToClipboard();            // WM_COPY
  void CutToClipboard();             // WM_CUT
  void PasteFromClipboard();         // WM_PASTE
  void Undo();                       // WM_UNDO
  void ClearUndo();                  // EM_EMPTYUNDOBUFFER
  virtual void SelectAll();          // EM_SETSEL 0, -1
  Integer GetSelTextBuf(Char* Buffer, Integer BufSize);
  void SetSelTextBuf(const Char* Buffer);  // EM_REPLACESEL
  bool CanUndo();

  bool Modified();
  void SetModified(bool V);
  virtual Integer SelStart();
  virtual void SetSelStart(Integer V);
  virtual Integer SelLength();
  virtual void SetSelLength(Integer V);
  String SelText();
  void SetSelText(const String& V);

  bool AutoSelect() const { return autoSelect_; }
  void SetAutoSelect(bool V) { autoSelect_ = V; }
  void SetAutoSize(bool V) override;
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle V);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase V);
  bool HideSelection() const { return hideSelection_; }
  void SetHideSelection(bool V);
  Integer MaxLength() const { return maxLength_; }
  void SetMaxLength(Integer V);
  bool OEMConvert() const { return oemConvert_; }
  void SetOEMConvert(bool V);
  Char PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(Char V);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool V);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment V);
  bool NumbersOnly() const { return numbersOnly_; }
  void SetNumbersOnly(bool V);

  TNotifyEvent OnChange;

 protected:
  virtual void Change();
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void DoSetMaxLength(Integer Value);
  // The height for AutoSize from the font and border.
  void AdjustHeight();
  void UpdateHeight();
  bool Creating() const { return creating_; }

  void CMEnter(TCMEnter& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMCtl3DChanged(TMessage& Message);
  void CNCommand(TWMCommand& Message);
  void WMSetFont(TMessage& Message);

  Integer maxLength_ = 0;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  Char passwordChar_ = 0;
  bool readOnly_ = false;
  bool autoSelect_ = true;
  bool hideSelection_ = true;
  bool oemConvert_ = false;
  bool numbersOnly_ = false;
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  bool creating_ = false;
  bool modified_ = false;  // kept while there is no window
  bool adjusting_ = false;
};

class TEdit : public TCustomEdit {
  DECLARE_CLASS(TEdit, TCustomEdit)
 public:
  explicit TEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}
};

// ---- TCustomMemo ---------------------------------------------------------------

class TCustomMemo : public TCustomEdit {
  DECLARE_CLASS(TCustomMemo, TCustomEdit)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomMemo(TComponent* AOwner);
  ~TCustomMemo() override;

  // A rich edit has lines of its own (TCustomRichEdit).
  virtual TStrings* Lines() const { return lines_; }
  void SetLines(TStrings* V);
  TScrollStyle ScrollBars() const { return scrollBars_; }
  void SetScrollBars(TScrollStyle V);
  bool WantReturns() const { return wantReturns_; }
  void SetWantReturns(bool V) { wantReturns_ = V; }
  bool WantTabs() const { return wantTabs_; }
  void SetWantTabs(bool V) { wantTabs_ = V; }
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool V);
  // The caret as (column, line) of the lines shown.
  TPoint CaretPos();
  void SetCaretPos(TPoint V);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void KeyPress(Char& Key) override;
  void WMGetDlgCode(TWMGetDlgCode& Message);

 private:
  TStrings* lines_ = nullptr;
  TScrollStyle scrollBars_ = TScrollStyle::ssNone;
  bool wantReturns_ = true;
  bool wantTabs_ = false;
  bool wordWrap_ = true;
};

class TMemo : public TCustomMemo {
  DECLARE_CLASS(TMemo, TCustomMemo)
 public:
  explicit TMemo(TComponent* AOwner) : TCustomMemo(AOwner) {}
};

// ---- TCustomListBox --------------------------------------------------------------

class TCustomListBox : public TWinControl {
  DECLARE_CLASS(TCustomListBox, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TStrings* Items() const { return items_; }
  void SetItems(TStrings* V);
  Integer Count() { return items_->Count(); }
  Integer ItemIndex();
  void SetItemIndex(Integer V);
  bool Selected(Integer Index);
  void SetSelected(Integer Index, bool V);
  Integer SelCount();
  Integer TopIndex();
  void SetTopIndex(Integer V);
  // The standard style's rows are as high as a line of Latin and Chinese
  // text in the list's font; the owner-drawn styles' are ItemHeight.
  Integer ItemHeight();
  void SetItemHeight(Integer V);
  TListBoxStyle Style() const { return style_; }
  void SetStyle(TListBoxStyle V);
  bool MultiSelect() const { return multiSelect_; }
  void SetMultiSelect(bool V);
  bool ExtendedSelect() const { return extendedSelect_; }
  void SetExtendedSelect(bool V);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool V);
  // On, the list keeps to whole rows: a height that would show part of a
  // row is cut to the rows that fit (rows of their own height aside).
  bool IntegralHeight() const { return integralHeight_; }
  void SetIntegralHeight(bool V);
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle V);
  Integer Columns() const { return columns_; }
  void SetColumns(Integer V);
  // The canvas OnDrawItem draws on: while an item is drawn, on the item's
  // DC with the control's font and the item's colours.
  TCanvas* Canvas() const { return canvas_; }
  // The DC of the item being drawn (valid inside DrawItem and OnDrawItem).
  HDC DrawDC() const { return drawDC_; }

  void Clear();
  void ClearSelection();
  void DeleteSelected();
  void SelectAll();
  void AddItem(const String& Item, TObject* AObject);
  // The item at a client point; with Existing, -1 past the last item,
  // otherwise the last item's index (or Count when below it).
  Integer ItemAtPos(TPoint Pos, bool Existing);
  TRect ItemRect(Integer Index);

  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);
  void CNCommand(TWMCommand& Message);
  void CNDrawItem(TMessage& Message);
  void CNMeasureItem(TMessage& Message);
  // Readies the DC for DrawItem (font, colours) and runs it.
  void DrawItemOn(const DRAWITEMSTRUCT& Item);

  TStrings* items_ = nullptr;  // with what it keeps while there is no window
  Integer savedTop_ = 0;
  TListBoxStyle style_ = TListBoxStyle::lbStandard;
  bool multiSelect_ = false;
  bool extendedSelect_ = true;
  bool sorted_ = false;
  bool integralHeight_ = false;
  TBorderStyle borderStyle_ = TBorderStyle::bsSingle;
  Integer columns_ = 0;
  Integer itemHeight_ = 16;
  TControlCanvas* canvas_ = nullptr;
  HDC drawDC_ = nullptr;
};

class TListBox : public TCustomListBox {
  DECLARE_CLASS(TListBox, TCustomListBox)
 public:
  explicit TListBox(TComponent* AOwner) : TCustomListBox(AOwner) {}
};

// ---- TCustomComboBox -----------------------------------------------------------

class TCustomComboBox : public TWinControl {
  DECLARE_CLASS(TCustomComboBox, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TStrings* Items() const { return items_; }
  void SetItems(TStrings* V);
  Integer ItemIndex();
  void SetItemIndex(Integer V);
  TComboBoxStyle Style() const { return style_; }
  void SetStyle(TComboBoxStyle V);
  Integer DropDownCount() const { return dropDownCount_; }
  void SetDropDownCount(Integer V);
  bool DroppedDown();
  void SetDroppedDown(bool V);
  bool Sorted() const { return sorted_; }
  void SetSorted(bool V);
  Integer MaxLength() const { return maxLength_; }
  void SetMaxLength(Integer V);
  TEditCharCase CharCase() const { return charCase_; }
  void SetCharCase(TEditCharCase V);
  Integer ItemHeight();
  void SetItemHeight(Integer V);
  Integer SelStart();
  void SetSelStart(Integer V);
  Integer SelLength();
  void SetSelLength(Integer V);
  String SelText();
  void SetSelText(const String& V);
  TCanvas* Canvas() const { return canvas_; }
  HDC DrawDC() const { return drawDC_; }
  // The edit window of the edit styles and the list window (0 before the
  // window is made, and the edit 0 for the list styles).
  HWND EditHandle() const { return editHandle_; }
  HWND ListHandle() const { return listHandle_; }

  void Clear();
  void SelectAll();
  void AddItem(const String& Item, TObject* AObject);
  // True while the focus is in the combo box or its edit.
  bool Focused();
  // The styles with a drop-down list keep the height of their field.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  TDrawItemEvent OnDrawItem;
  TMeasureItemEvent OnMeasureItem;

 protected:
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  virtual void DrawItem(Integer Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(Integer Index, Integer& Height);
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // The window's own height for the styles with a drop-down list.
  Integer FixedHeight();
  void CNCommand(TWMCommand& Message);
  void CNDrawItem(TMessage& Message);
  void CNMeasureItem(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  // Escape while the list is open closes the list, its selection put back,
  // and goes no further: not to OnKeyDown, the form's key preview or its
  // dialog keys (a second Escape does).
  void WMKeyDown(TWMKey& Message);

  friend LRESULT ComboEditHook(HWND, UINT, WPARAM, LPARAM);
  TStrings* items_ = nullptr;  // with what it keeps while there is no window
  String savedText_;
  TComboBoxStyle style_ = TComboBoxStyle::csDropDown;
  Integer dropDownCount_ = 8;
  bool sorted_ = false;
  Integer maxLength_ = 0;
  TEditCharCase charCase_ = TEditCharCase::ecNormal;
  Integer itemHeight_ = 0;  // 0: from the font
  HWND editHandle_ = 0;
  HWND listHandle_ = 0;
  WNDPROC editProc_ = nullptr;
  TControlCanvas* canvas_ = nullptr;
  HDC drawDC_ = nullptr;
  bool adjusting_ = false;
};

class TComboBox : public TCustomComboBox {
  DECLARE_CLASS(TComboBox, TCustomComboBox)
 public:
  explicit TComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

// Registers these classes (and TCustomMaskEdit, TMaskEdit) with the class
// registry. Calling it again does nothing.
void RegisterStdEditClasses();
