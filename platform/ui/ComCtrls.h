// Common controls: TProgressBar, TTrackBar, the tab strips (TTabControl,
// TPageControl with TTabSheet), the header (THeaderControl), the status bar
// (TStatusBar) and the tool bar (TToolBar with TToolButton), drawn by the
// layer, and the rich edit
// (TCustomRichEdit, TRichEdit) over the "RICHEDIT20W" window.
//
// The progress and track bars keep Position within their range whatever order Min, Max and
// Position are set in: a Max below Min leaves the range empty at Min (the
// position is Min until Max is raised again), and nothing raises. A track
// bar's PageSize or LineSize of 0 moves nothing. A progress bar with a
// window repaints when its Position changes, before the call returns, so a
// long loop that takes no messages still shows each position.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Collections.h"
#include "platform/graphics/ImgList.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RichEdit.h"
#include "platform/ui/StdCtrls.h"

enum class TProgressBarOrientation { pbHorizontal, pbVertical };
DECLARE_ENUM_INFO(TProgressBarOrientation)
enum class TTrackBarOrientation { trHorizontal, trVertical };
DECLARE_ENUM_INFO(TTrackBarOrientation)
enum class TTickMark { tmBottomRight, tmTopLeft, tmBoth };
DECLARE_ENUM_INFO(TTickMark)
enum class TTickStyle { tsNone, tsAuto, tsManual };
DECLARE_ENUM_INFO(TTickStyle)
// The date-time picker's kind (a date or a time) and how a date is chosen
// (a drop-down calendar or up-down buttons).
enum class TDateTimeKind { dtkDate, dtkTime };
DECLARE_ENUM_INFO(TDateTimeKind)
enum class TDTDateMode { dmComboBox, dmUpDown };
DECLARE_ENUM_INFO(TDTDateMode)
// The default display format of a date-time picker's date: the short or
// the long date format of FormatSettings().
enum class TDTDateFormat { dfShort, dfLong };
DECLARE_ENUM_INFO(TDTDateFormat)

class TProgressBar : public TCustomControl {
  DECLARE_CLASS(TProgressBar, TCustomControl)
 public:
  explicit TProgressBar(TComponent* AOwner);
  Integer Min() const { return min_; }
  void SetMin(Integer V);
  Integer Max() const { return max_; }
  void SetMax(Integer V);
  // Clamped into Min..Max.
  Integer Position() const { return position_; }
  void SetPosition(Integer V);
  Integer Step() const { return step_; }
  void SetStep(Integer V) { step_ = V; }
  // Moves by Step, wrapping to Min past Max (as the common control does).
  void StepIt();
  // Moves by Delta, clamped.
  void StepBy(Integer Delta);
  bool Smooth() const { return smooth_; }
  void SetSmooth(bool V);
  TProgressBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TProgressBarOrientation V);
  // clDefault: the highlight colour; the background clDefault: clBtnFace.
  TColor BarColor() const { return barColor_; }
  void SetBarColor(TColor V);
  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor V);

 protected:
  void Paint() override;

 private:
  Integer EffectiveMax() const { return max_ < min_ ? min_ : max_; }
  Integer min_ = 0, max_ = 100, position_ = 0, step_ = 10;
  bool smooth_ = false;
  TProgressBarOrientation orientation_ = TProgressBarOrientation::pbHorizontal;
  TColor barColor_ = clDefault;
  TColor backgroundColor_ = clDefault;
};

class TTrackBar : public TCustomControl {
  DECLARE_CLASS(TTrackBar, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TTrackBar(TComponent* AOwner);
  Integer Min() const { return min_; }
  void SetMin(Integer V);
  Integer Max() const { return max_; }
  void SetMax(Integer V);
  // Clamped into Min..Max; OnChange fires when it changes.
  Integer Position() const { return position_; }
  void SetPosition(Integer V);
  Integer Frequency() const { return frequency_; }
  void SetFrequency(Integer V);
  Integer LineSize() const { return lineSize_; }
  void SetLineSize(Integer V) { lineSize_ = V; }
  Integer PageSize() const { return pageSize_; }
  void SetPageSize(Integer V) { pageSize_ = V; }
  TTrackBarOrientation Orientation() const { return orientation_; }
  void SetOrientation(TTrackBarOrientation V);
  TTickMark TickMarks() const { return tickMarks_; }
  void SetTickMarks(TTickMark V);
  TTickStyle TickStyle() const { return tickStyle_; }
  void SetTickStyle(TTickStyle V);
  Integer ThumbLength() const { return thumbLength_; }
  void SetThumbLength(Integer V);
  bool SliderVisible() const { return sliderVisible_; }
  void SetSliderVisible(bool V);
  Integer SelStart() const { return selStart_; }
  void SetSelStart(Integer V);
  Integer SelEnd() const { return selEnd_; }
  void SetSelEnd(Integer V);
  // The thumb's rectangle and the channel's (client coordinates).
  TRect ThumbRect();
  TRect ChannelRect();
  TNotifyEvent OnChange;

 protected:
  // A change of Position: OnChange. It takes the place of the control's own
  // Changed, as the framework's track bar does: no CM_CHANGED is sent (a
  // container of the track bar learns of it through OnChange only).
  void Changed() override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMGetDlgCode(TMessage& Message);

 private:
  Integer EffectiveMax() const { return max_ < min_ ? min_ : max_; }
  Integer PositionAt(Integer Pixel);  // the position whose thumb centre is nearest
  Integer min_ = 0, max_ = 10, position_ = 0, frequency_ = 1, lineSize_ = 1, pageSize_ = 2;
  Integer thumbLength_ = 20, selStart_ = 0, selEnd_ = 0;
  bool sliderVisible_ = true;
  TTrackBarOrientation orientation_ = TTrackBarOrientation::trHorizontal;
  TTickMark tickMarks_ = TTickMark::tmBottomRight;
  TTickStyle tickStyle_ = TTickStyle::tsAuto;
  bool dragging_ = false;
  Integer dragOffset_ = 0;
};

// ---- Tab strips -----------------------------------------------------------------------
//
// TTabControl is a strip of tabs over (or under) one display area; Tabs
// holds the captions and TabIndex the selected one (-1: none). TPageControl
// shows one TTabSheet at a time in that area, each sheet giving its tab its
// Caption; a sheet whose TabVisible is false has no tab and cannot be
// chosen by the user.
//
// The user changes the tab with a click on it, with Left and Right while the
// strip has the focus, with Ctrl+Tab and Ctrl+Shift+Tab while the focus is
// on the control or inside it (wrapping at the ends), and with a caption's
// "&" accelerator (Alt+letter, or the letter alone where the focused control
// takes no characters). Each such change asks OnChanging first (setting
// AllowChange to false vetoes it: nothing changes and OnChange does not
// fire), then makes the change and fires OnChange. A program setting
// TabIndex, ActivePage or ActivePageIndex asks nobody and fires nothing.
// The first tab added (the first sheet with a tab) is selected until
// another is; a layout's ActivePage or TabIndex holds once it is read.
//
// The strip is drawn by the layer: raised tabs with a 3D frame, or the
// theme's "tab" parts while themes are on. Tabs sit at the top or the bottom
// (TabPosition); the display area is what the strip and the frame leave.
enum class TTabPosition { tpTop, tpBottom };
DECLARE_ENUM_INFO(TTabPosition)
using TTabChangingEvent = TEvent<void(TObject* Sender, bool& AllowChange)>;

class TCustomTabControl : public TCustomControl {
  DECLARE_CLASS(TCustomTabControl, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomTabControl(TComponent* AOwner);
  TTabPosition TabPosition() const { return tabPosition_; }
  void SetTabPosition(TTabPosition V);
  // The rectangle of the tab of a shown tab index (empty when out of range).
  TRect TabRect(Integer Index);
  // The shown tab at a client point, -1 when none.
  Integer IndexOfTabAt(Integer X, Integer Y);
  // The area left for the content (client coordinates).
  TRect DisplayRect();
  TNotifyEvent OnChange;
  TTabChangingEvent OnChanging;

 protected:
  // The tabs shown, in order, and which of them is selected (-1: none).
  virtual Integer ShownTabCount() = 0;
  virtual String ShownTabCaption(Integer Index) = 0;
  virtual Integer ShownTabIndex() = 0;
  // Makes a shown tab the selected one (no events).
  virtual void SelectShownTab(Integer Index) = 0;
  // The user's change to a shown tab: OnChanging, then the change and
  // OnChange; false when vetoed or nothing changed.
  bool UserSelect(Integer Index);
  virtual bool CanChange();
  virtual void Change();
  Integer TabStripHeight();
  void AdjustClientRect(TRect& Rect) override;
  void Paint() override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMDialogKey(TCMDialogKey& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFontChanged(TMessage& Message);
  void WMGetDlgCode(TMessage& Message);
  // The strip's layout changed: repaint and lay the content out again.
  void TabsChanged();

 private:
  void PaintTab(HDC dc, THandle theme, Integer Index, bool Selected);
  TTabPosition tabPosition_ = TTabPosition::tpTop;
};

class TTabControl : public TCustomTabControl {
  DECLARE_CLASS(TTabControl, TCustomTabControl)
 public:
  explicit TTabControl(TComponent* AOwner);
  ~TTabControl() override;
  TStrings* Tabs() const { return tabs_; }
  void SetTabs(TStrings* V) { tabs_->Assign(V); }
  Integer TabIndex() const { return tabIndex_; }
  // -1 or a tab's index; other values are refused (nothing changes).
  void SetTabIndex(Integer V);
  void Loaded() override;

 protected:
  Integer ShownTabCount() override { return tabs_->Count(); }
  String ShownTabCaption(Integer Index) override { return tabs_->Strings(Index); }
  Integer ShownTabIndex() override { return tabIndex_; }
  void SelectShownTab(Integer Index) override { SetTabIndex(Index); }

 private:
  void TabsChange(TObject* Sender);
  TStringList* tabs_ = nullptr;
  Integer tabIndex_ = -1;
  Integer loadedTabIndex_ = -1;
};

class TPageControl;

class TTabSheet : public TCustomControl {
  DECLARE_CLASS(TTabSheet, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;
  TPageControl* PageControl() const { return pageControl_; }
  // Moves the sheet to that page control (nullptr: to none), as its last page.
  void SetPageControl(TPageControl* V);
  // The sheet's place among its page control's pages (-1 without one).
  Integer PageIndex();
  void SetPageIndex(Integer V);
  // The sheet's place among the shown tabs (-1 when it has no tab).
  Integer TabIndex();
  bool TabVisible() const { return tabVisible_; }
  void SetTabVisible(bool V);
  // A layout places a sheet by giving it the page control as its parent.
  void SetParentComponent(TComponent* Value) override;

 protected:
  void Paint() override;
  void CMTextChanged(TMessage& Message);

 private:
  friend class TPageControl;
  TPageControl* pageControl_ = nullptr;
  bool tabVisible_ = true;
};

class TPageControl : public TCustomTabControl {
  DECLARE_CLASS(TPageControl, TCustomTabControl)
 public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;
  Integer PageCount() const { return static_cast<Integer>(pages_.size()); }
  TTabSheet* Pages(Integer Index) const { return pages_.at(static_cast<std::size_t>(Index)); }
  TTabSheet* ActivePage() const { return activePage_; }
  // Shows that sheet (one of this control's, or nullptr: none) and hides the
  // others. A sheet without a tab can be shown this way.
  void SetActivePage(TTabSheet* V);
  Integer ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }
  // Out of range: no page.
  void SetActivePageIndex(Integer V);
  // The next (or previous) sheet with a tab from Current, wrapping; nullptr
  // when there is none.
  TTabSheet* FindNextPage(TTabSheet* Current, bool GoForward, bool CheckTabVisible);
  // Shows the next sheet with a tab as the user would (OnChanging, OnChange).
  void SelectNextPage(bool GoForward);
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Loaded() override;

 protected:
  Integer ShownTabCount() override;
  String ShownTabCaption(Integer Index) override;
  Integer ShownTabIndex() override;
  void SelectShownTab(Integer Index) override;
  void ShowControl(TControl* AControl) override;

 private:
  friend class TTabSheet;
  TTabSheet* ShownTab(Integer Index);
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  std::vector<TTabSheet*> pages_;
  TTabSheet* activePage_ = nullptr;
};

// ---- Header ----------------------------------------------------------------------------
//
// THeaderControl is a row of sections, each a caption (Text) over a width
// in pixels (Width, 50 when made; a negative width counts as 0). The
// sections run from the left edge one after another; the room right of the
// last one is drawn as an empty item, and a section reaching past the right
// edge is cut there. A caption that does not fit its section is cut with an
// ellipsis; "&" is drawn as it stands. The control's Hint is the header's
// tool tip. Changing a section (its text, its width, adding, removing or
// moving one) repaints the header.
//
// Classic look: each section a raised button face in the button colours;
// with themes on, the theme's header items (the "header" class). A disabled
// header draws its captions embossed. Made aligned to the top, 17 pixels
// high, as the common control is.
class THeaderControl;

class THeaderSection : public TCollectionItem {
  DECLARE_CLASS(THeaderSection, TCollectionItem)
 public:
  explicit THeaderSection(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  const String& Text() const { return text_; }
  void SetText(const String& V);
  Integer Width() const { return width_; }
  void SetWidth(Integer V);
  // The section's left and right edges in the header's client area.
  Integer Left();
  Integer Right() { return Left() + width_; }

 protected:
  String GetDisplayName() override;

 private:
  String text_;
  Integer width_ = 50;
};

class THeaderSections : public TCollection {
  DECLARE_CLASS(THeaderSections, TCollection)
 public:
  explicit THeaderSections(THeaderControl* HeaderControl);
  THeaderSection* Add() { return static_cast<THeaderSection*>(TCollection::Add()); }
  THeaderSection* Items(Integer Index) const { return static_cast<THeaderSection*>(TCollection::Items(Index)); }
  TPersistent* GetOwner() override;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  THeaderControl* header_;
};

class THeaderControl : public TCustomControl {
  DECLARE_CLASS(THeaderControl, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit THeaderControl(TComponent* AOwner);
  ~THeaderControl() override;
  THeaderSections* Sections() const { return sections_; }
  // Copies the sections of V.
  void SetSections(THeaderSections* V) { sections_->Assign(V); }

 protected:
  void Paint() override;
  // Enabled and disabled captions differ: repaint.
  void CMEnabledChanged(TMessage& Message);

 private:
  void PaintItem(HDC dc, THandle theme, const TRect& r, const String& text);
  THeaderSections* sections_ = nullptr;
};

// ---- Rich edit ----------------------------------------------------------------------
//
// TCustomRichEdit keeps its text, as a rich text document
// (platform/graphics/RichText.h), in the control, not in its window: it
// works without a window (the same messages answer from the control), and
// re-creating the window (RecreateWnd, a WordWrap switch) keeps text,
// formats and selection. What it offers (docs/platform-richedit.md):
//  - Lines: the paragraphs (an empty last one not counted). Loading them
//    from a stream or setting their text reads rich text when it begins,
//    after blanks, with "{\rtf", else plain text (a stream in its
//    encoding: a byte-order mark, else UTF-8 when valid, else ANSI); with
//    PlainText set, always plain text. Saving them (SaveToStream) writes
//    RTF in ASCII (the writer of RichText.h, whatever the encoding asked
//    for), or with PlainText the plain text in the encoding asked for.
//  - Text and WM_GETTEXT: paragraphs separated by CR LF; WM_SETTEXT and
//    Clear load like Lines' text.
//  - SelStart and SelLength over EM_EXGETSEL and EM_EXSETSEL: positions
//    count a paragraph break as one character; SelLength -1 (or more than
//    is there) runs to the end.
//  - SelAttributes and DefAttributes: the selection's and the default
//    character format (Name, Size, Height, Style, Color, Charset, Pitch,
//    Protected, ConsistentAttributes) over EM_GETCHARFORMAT and
//    EM_SETCHARFORMAT; an empty selection reports what typing there would
//    get (at position 0 the first character's format), and setting it
//    keeps that format for typing there. DefAttributes follows the font.
//  - Paragraph: the selected paragraphs' format (alignment, indents,
//    bullets, tabs) over EM_GETPARAFORMAT and EM_SETPARAFORMAT.
//  - Lines and positions (EM_GETLINE, EM_LINEINDEX, EM_CHARFROMPOS...):
//    display lines with word wrap, else paragraphs; MaxLength limits what
//    typing and replacing add (EM_EXLIMITTEXT; none when 0).
//  - The text scrolls inside the window: ScrollBars, and HideScrollBars
//    (off: bars with nothing to scroll show disabled, ES_DISABLENOSCROLL);
//    the caret is kept in view. Color is the background (EM_SETBKGNDCOLOR),
//    none under WS_EX_TRANSPARENT.
//  - PageRect (printer pixels, empty by default) and Print(Caption): the
//    text printed on Printer() in PageRect or the whole page.
//  - WordWrap (TCustomMemo's): without it lines break only at breaks.
//  - EM_REQUESTRESIZE: with ENM_REQUESTRESIZE in the event mask
//    (EM_SETEVENTMASK), EN_REQUESTRESIZE goes to the parent in WM_NOTIFY,
//    which reflects it to the control as CN_NOTIFY: RequestSize, then
//    OnResizeRequest with the rectangle (the client origin; the client
//    width with word wrap, else the widest line; the text's height).
//    Without a window the control gets CN_NOTIFY straight away.
//  - EM_FORMATRANGE and WM_PAINT draw the text (see RichEdit.h).
//  - Editing in the window: typing and input-method commits at the caret,
//    the caret and the selection by keys (arrows, Home, End, with Ctrl and
//    Shift) and the mouse (a double click selects a word), Backspace and
//    Delete, Ctrl+A, C, X, V, Z; copy, cut and paste of Unicode text;
//    one step of undo (a run of typing is one step; undoing again redoes).
//  - SelText (EM_GETSELTEXT, EM_REPLACESEL), SelectAll, HideSelection
//    (the selection shows only while focused unless it is off),
//    BorderStyle; EM_STREAMIN and EM_STREAMOUT, EM_SETRECT and EM_GETRECT
//    (lines wrap in the rectangle set), with or without a window.
//  - OnChange for typed and loaded text; OnSelectionChange (EN_SELCHANGE)
//    whenever the selection moves. The event mask starts with
//    ENM_CHANGE and ENM_SELCHANGE; a window made adds ENM_REQUESTRESIZE
//    and ENM_PROTECTED.
//  - OnProtectChange (EN_PROTECTED) before a change of protected text,
//    refused without a handler; OnSaveClipboard (EN_SAVECLIPBOARD).
//  - Undo and redo of many steps, find, links, the RTF clipboard format
//    and drags, OLE objects: RichEdit.h and docs/platform-richedit.md.

namespace ui {
struct TRichEditState;
}
class TCustomRichEdit;

// Which properties agree over the whole selection.
enum class TConsistentAttribute { caBold, caColor, caFace, caItalic, caSize, caStrikeOut, caUnderline, caProtected };
using TConsistentAttributes = TSet<TConsistentAttribute>;
DECLARE_ENUM_INFO(TConsistentAttribute)

// What a TTextAttributes stands for: the selection's format (EM_GET/
// SETCHARFORMAT with SCF_SELECTION) or the default format (SCF_DEFAULT).
enum class TAttributeType { atSelected, atDefaultText };

// A character format of a rich edit: its selection's (SelAttributes) or
// the default one (DefAttributes).
class TTextAttributes : public TPersistent {
  DECLARE_CLASS(TTextAttributes, TPersistent)
 public:
  explicit TTextAttributes(TCustomRichEdit* AOwner, TAttributeType AType = TAttributeType::atSelected)
      : richEdit_(AOwner), type_(AType) {}
  // Takes a font's or another attributes' face, character set, size,
  // style, colour and pitch.
  void Assign(TPersistent* Source) override;
  String Name();
  void SetName(const String& V);
  // Points.
  Integer Size();
  void SetSize(Integer V);
  // Pixels at the screen's resolution (Screen->PixelsPerInch).
  Integer Height();
  void SetHeight(Integer V);
  TFontStyles Style();
  void SetStyle(TFontStyles V);
  // clWindowText for the automatic colour (and setting it chooses that).
  TColor Color();
  void SetColor(TColor V);
  TFontCharset Charset();
  void SetCharset(TFontCharset V);
  TFontPitch Pitch();
  void SetPitch(TFontPitch V);
  // Protected text asks the owner (EN_PROTECTED) before it changes.
  bool Protected();
  void SetProtected(bool V);
  TConsistentAttributes ConsistentAttributes();

 protected:
  void AssignTo(TPersistent* Dest) override;

 private:
  CHARFORMAT2W Get();
  void Set(CHARFORMAT2W& Format);
  TCustomRichEdit* richEdit_;
  TAttributeType type_;
};

enum class TNumberingStyle { nsNone, nsBullet };

// The paragraph format of a rich edit's selection (the first selected
// paragraph's when read; every selected paragraph's when set), over
// EM_GETPARAFORMAT and EM_SETPARAFORMAT. Indents are points: FirstIndent
// the first line's from the left edge, LeftIndent the other lines' from
// the first line's, RightIndent from the right edge.
class TParaAttributes : public TPersistent {
  DECLARE_CLASS(TParaAttributes, TPersistent)
 public:
  explicit TParaAttributes(TCustomRichEdit* AOwner) : richEdit_(AOwner) {}
  void Assign(TPersistent* Source) override;
  TAlignment Alignment();
  void SetAlignment(TAlignment V);
  Integer FirstIndent();
  void SetFirstIndent(Integer V);
  Integer LeftIndent();
  void SetLeftIndent(Integer V);
  Integer RightIndent();
  void SetRightIndent(Integer V);
  TNumberingStyle Numbering();
  void SetNumbering(TNumberingStyle V);
  // Tab stops in points; at most MAX_TAB_STOPS (more are cut, fewer than 0
  // is none).
  Integer TabCount();
  void SetTabCount(Integer V);
  Integer Tab(Integer Index);
  void SetTab(Integer Index, Integer V);

 private:
  PARAFORMAT2 Get();
  void Set(PARAFORMAT2& Format);
  TCustomRichEdit* richEdit_;
};

using TRichEditResizeEvent = TEvent<void(TObject* Sender, TRect Rect)>;
// A change of protected text between StartPos and EndPos: AllowChange
// (false on entry) lets it go ahead.
using TRichEditProtectChange =
    TEvent<void(TObject* Sender, Integer StartPos, Integer EndPos, bool& AllowChange)>;
// The window that filled the clipboard goes: SaveClipboard (true on
// entry) false takes the data away with it.
using TRichEditSaveClipboard =
    TEvent<void(TObject* Sender, Integer NumObjects, Integer NumChars, bool& SaveClipboard)>;

// How Lines moves bytes between a stream and the control: the default
// converter passes them through unchanged; a program may set another
// class as TCustomRichEdit::DefaultConverter.
class TConversion : public TObject {
  DECLARE_CLASS(TConversion, TObject)
 public:
  // Up to BufSize bytes of Stream into Buffer: the count read, 0 at its end.
  virtual Integer ConvertReadStream(TStream* Stream, Byte* Buffer, Integer BufSize);
  // BufSize bytes of Buffer onto Stream: the count written.
  virtual Integer ConvertWriteStream(TStream* Stream, const Byte* Buffer, Integer BufSize);
};
using TConversionClass = TClass;

class TCustomRichEdit : public TCustomMemo {
  DECLARE_CLASS(TCustomRichEdit, TCustomMemo)
  DECLARE_MESSAGE_MAP
 public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  TStrings* Lines() const override { return richLines_; }
  Integer SelStart() override;
  void SetSelStart(Integer V) override;
  Integer SelLength() override;
  void SetSelLength(Integer V) override;
  TTextAttributes* SelAttributes() const { return selAttributes_; }
  void SetSelAttributes(TTextAttributes* V) { selAttributes_->Assign(V); }
  // The default format: the control's font, followed on CM_FONTCHANGED.
  TTextAttributes* DefAttributes() const { return defAttributes_; }
  void SetDefAttributes(TTextAttributes* V) { defAttributes_->Assign(V); }
  TParaAttributes* Paragraph() const { return paragraph_; }
  // With it off, the window's scroll bars show disabled when there is
  // nothing to scroll (ES_DISABLENOSCROLL) instead of going away.
  bool HideScrollBars() const { return hideScrollBars_; }
  void SetHideScrollBars(bool V);
  // The page printed on, in printer pixels; empty (the default) for the
  // printer's page.
  TRect PageRect() const { return pageRect_; }
  void SetPageRect(const TRect& V) { pageRect_ = V; }
  // Prints the text on Printer() as a job titled Caption: every page
  // formatted in PageRect (or the printer's page), a printer page for each.
  virtual void Print(const String& Caption);
  String SelText();
  void SetSelText(const String& V);
  void SelectAll() override;
  bool PlainText() const;
  void SetPlainText(bool V);
  // Edited (typed, pasted, undone, formatted) since the text was last
  // loaded; with or without a window.
  bool Modified();
  void SetModified(bool V);

  TRichEditResizeEvent OnResizeRequest;
  TNotifyEvent OnSelectionChange;
  // EN_PROTECTED: without a handler, protected text is not changed.
  TRichEditProtectChange OnProtectChange;
  // EN_SAVECLIPBOARD.
  TRichEditSaveClipboard OnSaveClipboard;
  // The class Lines converts through when loading and saving (nullptr:
  // TConversion).
  static TConversionClass DefaultConverter;

  void DefaultHandler(TMessage& Message) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWindowHandle(const TCreateParams& Params) override;
  // A size request of the text (EN_REQUESTRESIZE): OnResizeRequest.
  virtual void RequestSize(const TRect& Rect);
  // The selection moved (EN_SELCHANGE): OnSelectionChange.
  virtual void SelectionChange();
  // A change of protected text (EN_PROTECTED): true lets it go ahead.
  virtual bool ProtectChange(Integer StartPos, Integer EndPos);
  // The window that filled the clipboard goes (EN_SAVECLIPBOARD): false
  // takes the data away with it.
  virtual bool SaveClipboard(Integer NumObjects, Integer NumChars);
  void CNNotify(TWMNotify& Message);
  void CMFontChanged(TMessage& Message);
  void CMColorChanged(TMessage& Message);
  // The window fills its own background (none when transparent).
  void WMEraseBkgnd(TMessage& Message);
  void CreateWnd() override;
  void DoSetMaxLength(Integer Value) override;

 private:
  friend class TRichEditStrings;
  // The bytes of a stream through the default converter, and back.
  std::string ReadConverted(TStream* Stream);
  void WriteConverted(TStream* Stream, std::string_view Bytes);
  // After Lines changed the text (Replaced: all of it).
  void TextChanged(bool Replaced = false);
  void SyncBackground();
  std::shared_ptr<ui::TRichEditState> state_;
  TStrings* richLines_ = nullptr;
  TTextAttributes* selAttributes_ = nullptr;
  TTextAttributes* defAttributes_ = nullptr;
  TParaAttributes* paragraph_ = nullptr;
  bool hideScrollBars_ = true;
  TRect pageRect_{};
};

class TRichEdit : public TCustomRichEdit {
  DECLARE_CLASS(TRichEdit, TCustomRichEdit)
 public:
  explicit TRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {}
};

// ---- Tool tips ("tooltips_class32") ---------------------------------------------
//
// A tool-tip window shows a text for each of its tools (a window, or a
// rectangle of one) when the pointer rests on it: after the initial delay
// it asks the tool's window for the text when the tool's text is
// LPSTR_TEXTCALLBACK (WM_NOTIFY TTN_GETDISPINFO), tells it TTN_SHOW, shows
// the tip (a balloon with TTS_BALLOON: title and icon of TTM_SETTITLE)
// near the pointer, never activated, and hides it after the auto-pop delay,
// on a click, on TTM_POP, or when the pointer leaves the tool (TTN_POP).
// TTM_POP removes only a tip on the screen: one still waiting for its
// initial delay keeps waiting.
// Tools with TTF_SUBCLASS have their window's mouse messages watched;
// others are fed with TTM_RELAYEVENT. Messages: TTM_ACTIVATE,
// TTM_ADDTOOL, TTM_DELTOOL, TTM_NEWTOOLRECT, TTM_GETTOOLCOUNT,
// TTM_UPDATETIPTEXT, TTM_SETTITLE, TTM_SETDELAYTIME, TTM_GETDELAYTIME,
// TTM_POP, TTM_POPUP, TTM_UPDATE, TTM_SETMAXTIPWIDTH, TTM_SETTIPBKCOLOR,
// TTM_SETTIPTEXTCOLOR, TTM_TRACKACTIVATE, TTM_TRACKPOSITION,
// TTM_RELAYEVENT. Default delays: initial 500 ms, reshow 100, auto-pop 5000.

inline LPWSTR const LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<std::intptr_t>(-1));
inline LPWSTR const LPSTR_TEXTCALLBACK = LPSTR_TEXTCALLBACKW;
struct NMTTDISPINFOW {
  NMHDR hdr;
  LPWSTR lpszText = nullptr;
  Char szText[80] = {};
  HINSTANCE hinst = 0;
  UINT uFlags = 0;
  LPARAM lParam = 0;
};
using NMTTDISPINFO = NMTTDISPINFOW;
using TToolTipText = NMTTDISPINFOW;
constexpr int TTI_INFO_LARGE = 4, TTI_WARNING_LARGE = 5, TTI_ERROR_LARGE = 6;

// ---- Month calendar ("SysMonthCal32") ---------------------------------------------
//
// A window of whole months, drawn by the layer in its font (WM_SETFONT), a
// bold face of it for bold days, and six colours. It keeps days only:
// every date it answers has its time fields 0 and wDayOfWeek filled, and
// it never shows or reports a day outside years 1 to 9999. A control uses
// it by subclassing (CreateSubClass with MONTHCAL_CLASS); the rules and
// the decisions are written in docs/platform-monthcal.md.
//  - Layout: as many whole months as the client area holds (1 to 12, in
//    rows and columns, centred), each with its title, a row of day names
//    from the first day of the week, six week rows and, with
//    MCS_WEEKNUMBERS, a week-number column; the trailing days of the
//    neighbouring months fill the first and the last month unless
//    MCS_NOTRAILINGDATES; one today line below unless MCS_NOTODAY. A style
//    set with SetWindowLong(GWL_STYLE) takes effect at once.
//  - Messages that set a value send no notification. MCM_GETCURSEL and
//    MCM_SETCURSEL fail with MCS_MULTISELECT; MCM_GETSELRANGE,
//    MCM_SETSELRANGE and the maximum selection count (7 by default) work
//    only with it. A record with an impossible date, a year outside 1 to
//    9999, a null pointer, a minimum after the maximum, a selection longer
//    than the maximum count or outside the range makes a setting message
//    fail (0) and change nothing. Setting the selection scrolls it into
//    view; a new range moves a selection outside it to the nearer bound.
//  - MCM_HITTEST takes an MCHITTESTINFO of cbSize 32 or more (a smaller
//    one answers 0 and is not written); the title's month and year are
//    each exactly their text's extent.
//  - The user's actions notify the parent (the owner of a pop-up; for a
//    window taken out of its form, its control's parent) with WM_NOTIFY,
//    the id from GetDlgCtrlID: MCN_SELCHANGE when the selection changes (a press on a
//    day, a key, a scroll the selection follows, the today link),
//    MCN_SELECT when the user chooses (a release over the day pressed, the
//    today link, Enter), MCN_GETDAYSTATE with MCS_DAYSTATE when the window
//    is made, when the months it covers change and when the style is
//    switched on: never more than 14 months, none outside the calendar.
//  - The mouse capture is taken at a press on a day or a button and given
//    up at the release, the next press, WM_CANCELMODE, WM_CAPTURECHANGED
//    and a move without the left button.
//  - WM_PAINT with a DC in wParam paints the whole client look into it and
//    validates nothing. WM_SETFOCUS and WM_KILLFOCUS switch the focused
//    look (the cursor day framed) whoever holds the focus.
inline constexpr const Char* MONTHCAL_CLASS = u"SysMonthCal32";
constexpr DWORD ICC_DATE_CLASSES = 0x100;

constexpr DWORD MCS_DAYSTATE = 0x0001, MCS_MULTISELECT = 0x0002, MCS_WEEKNUMBERS = 0x0004, MCS_NOTODAYCIRCLE = 0x0008,
                MCS_NOTODAY = 0x0010, MCS_NOTRAILINGDATES = 0x0040, MCS_SHORTDAYSOFWEEK = 0x0080,
                MCS_NOSELCHANGEONNAV = 0x0100;

constexpr UINT MCM_FIRST = 0x1000;
constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1, MCM_SETCURSEL = MCM_FIRST + 2, MCM_GETMAXSELCOUNT = MCM_FIRST + 3,
               MCM_SETMAXSELCOUNT = MCM_FIRST + 4, MCM_GETSELRANGE = MCM_FIRST + 5, MCM_SETSELRANGE = MCM_FIRST + 6,
               MCM_GETMONTHRANGE = MCM_FIRST + 7, MCM_GETMINREQRECT = MCM_FIRST + 9, MCM_SETCOLOR = MCM_FIRST + 10,
               MCM_GETCOLOR = MCM_FIRST + 11, MCM_HITTEST = MCM_FIRST + 14, MCM_SETFIRSTDAYOFWEEK = MCM_FIRST + 15,
               MCM_GETFIRSTDAYOFWEEK = MCM_FIRST + 16, MCM_GETRANGE = MCM_FIRST + 17, MCM_SETRANGE = MCM_FIRST + 18,
               MCM_GETCURRENTVIEW = MCM_FIRST + 22;

// MCM_SETCOLOR and MCM_GETCOLOR: the areas.
constexpr int MCSC_BACKGROUND = 0, MCSC_TEXT = 1, MCSC_TITLEBK = 2, MCSC_TITLETEXT = 3, MCSC_MONTHBK = 4,
              MCSC_TRAILINGTEXT = 5;
// MCM_SETRANGE and MCM_GETRANGE: which limits are set.
constexpr DWORD GDTR_MIN = 0x0001, GDTR_MAX = 0x0002;
// MCM_GETMONTHRANGE: the whole months shown, or with the partly shown ones.
constexpr DWORD GMR_VISIBLE = 0, GMR_DAYSTATE = 1;
// MCM_GETCURRENTVIEW (the window has the month view only).
constexpr DWORD MCMV_MONTH = 0, MCMV_YEAR = 1, MCMV_DECADE = 2, MCMV_CENTURY = 3;

// MCM_HITTEST: where a point is.
constexpr UINT MCHT_TITLE = 0x00010000, MCHT_CALENDAR = 0x00020000, MCHT_TODAYLINK = 0x00030000, MCHT_NEXT = 0x01000000,
               MCHT_PREV = 0x02000000, MCHT_NOWHERE = 0x00000000, MCHT_TITLEBK = MCHT_TITLE,
               MCHT_TITLEMONTH = MCHT_TITLE | 0x0001, MCHT_TITLEYEAR = MCHT_TITLE | 0x0002,
               MCHT_TITLEBTNNEXT = MCHT_TITLE | MCHT_NEXT | 0x0003, MCHT_TITLEBTNPREV = MCHT_TITLE | MCHT_PREV | 0x0003,
               MCHT_CALENDARBK = MCHT_CALENDAR, MCHT_CALENDARDATE = MCHT_CALENDAR | 0x0001,
               MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT,
               MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV, MCHT_CALENDARDAY = MCHT_CALENDAR | 0x0002,
               MCHT_CALENDARWEEKNUM = MCHT_CALENDAR | 0x0003;

constexpr int MCN_FIRST = -750;
constexpr int MCN_SELCHANGE = MCN_FIRST + 1, MCN_GETDAYSTATE = MCN_FIRST + 3, MCN_SELECT = MCN_FIRST + 4;

struct MCHITTESTINFO {
  UINT cbSize = sizeof(MCHITTESTINFO);
  POINT pt{};
  UINT uHit = 0;
  SYSTEMTIME st;
};
static_assert(sizeof(MCHITTESTINFO) == 32, "MCHITTESTINFO keeps its 32-byte layout");

// MCN_SELCHANGE and MCN_SELECT: the selection, start first.
struct NMSELCHANGE {
  NMHDR nmhdr;
  SYSTEMTIME stSelStart;
  SYSTEMTIME stSelEnd;
};
using NMSELECT = NMSELCHANGE;

// MCN_GETDAYSTATE: a mask per month from the first of stStart's month, bit
// d - 1 for a bold day d. The owner points prgDayState at cDayState masks
// (at most 14), which the window copies at once; nil leaves them plain.
using MONTHDAYSTATE = DWORD;
using LPMONTHDAYSTATE = MONTHDAYSTATE*;
struct NMDAYSTATE {
  NMHDR nmhdr;
  SYSTEMTIME stStart;
  int cDayState = 0;
  LPMONTHDAYSTATE prgDayState = nullptr;
};

// ---- Date-time picker ("SysDateTimePick32") -----------------------------------------
//
// One line showing a date or a time in fields, edited by keys, with a
// drop-down calendar (the "SysMonthCal32" window above, made as a popup for
// each opening) or up-down arrows. A control uses it by subclassing
// (CreateSubClass with DATETIMEPICK_CLASS); the rules and the format
// language are written in docs/platform-datetimepicker.md.
//  - The format is FormatDateTime's: d, dd, ddd, dddd (the day name, shown
//    only); m, mm, mmm, mmmm (a minute right after an hour); yy, yyyy; h,
//    hh, n, nn, s, ss; AMPM, am/pm, a/p (which make the hours 12-hour);
//    quoted literals; "/" and ":" the locale's separators. Unknown letters
//    are literals, an unbalanced quote runs to the end. An empty format
//    (DTM_SETFORMAT with nil or "") is the locale's short or long date, or
//    the long time format with DTS_TIMEFORMAT.
//  - The value is always a valid date and time in years 1 to 9999.
//    DTM_SETSYSTEMTIME with GDT_VALID and a valid record sets it (and
//    checks the check box); with GDT_NONE it unchecks the box (only with
//    DTS_SHOWNONE); a record out of range, a null one or another flag
//    answers FALSE and changes nothing. DTM_GETSYSTEMTIME answers GDT_VALID
//    or, unchecked, GDT_NONE (the record is filled either way), GDT_ERROR
//    for a null record.
//  - DTN_DATETIMECHANGE (NMDATETIMECHANGE) goes to the parent after every
//    change the user makes, never for a message; DTN_DROPDOWN once the
//    calendar exists and before it is shown (a handler may restyle and
//    resize it), DTN_CLOSEUP once it is closed. DTM_GETMONTHCAL answers the
//    calendar while it is open, else 0.
//  - WM_GETTEXT answers the text shown.
inline constexpr const Char* DATETIMEPICK_CLASS = u"SysDateTimePick32";

constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000, DTS_UPDOWN = 0x0001, DTS_SHOWNONE = 0x0002, DTS_LONGDATEFORMAT = 0x0004,
                DTS_TIMEFORMAT = 0x0009;

constexpr UINT DTM_FIRST = 0x1000;
constexpr UINT DTM_GETSYSTEMTIME = DTM_FIRST + 1, DTM_SETSYSTEMTIME = DTM_FIRST + 2, DTM_GETMONTHCAL = DTM_FIRST + 8,
               DTM_SETFORMATW = DTM_FIRST + 50, DTM_SETFORMAT = DTM_SETFORMATW;

constexpr int DTN_DROPDOWN = DTN_FIRST + 6, DTN_CLOSEUP = DTN_FIRST + 7;
constexpr DWORD GDT_NONE = 1;
constexpr LRESULT GDT_ERROR = -1;

// The framework's date-time picker over "SysDateTimePick32". It keeps its
// value and its check box itself, so both survive RecreateWnd and can be
// read and set without a window. OnChange follows the user's changes only
// (DTN_DATETIMECHANGE); setting Date, Time or DateTime does not fire it.
// The time kind always shows up-down arrows; an empty Format shows the
// locale's format for Kind and DateFormat.
class TDateTimePicker : public TWinControl {
  DECLARE_CLASS(TDateTimePicker, TWinControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TDateTimePicker(TComponent* AOwner);

  TDateTimeKind Kind() const { return kind_; }
  void SetKind(TDateTimeKind V);
  TDTDateMode DateMode() const { return dateMode_; }
  void SetDateMode(TDTDateMode V);
  TDTDateFormat DateFormat() const { return dateFormat_; }
  void SetDateFormat(TDTDateFormat V);
  // The whole value; Date keeps the time of day, Time the day. A value
  // outside years 1 to 9999 raises EConvertError and changes nothing.
  TDateTime DateTime();
  void SetDateTime(TDateTime V);
  TDateTime Date();
  void SetDate(TDateTime V);
  TDateTime Time();
  void SetTime(TDateTime V);
  const String& Format() const { return format_; }
  void SetFormat(const String& V);
  bool Checked();
  void SetChecked(bool V);
  bool ShowCheckbox() const { return showCheckbox_; }
  void SetShowCheckbox(bool V);
  // The calendar window while the drop-down is open, else 0.
  HWND CalendarHandle();
  // Whether the drop-down calendar is open.
  bool DroppedDown() { return CalendarHandle() != 0; }

  TNotifyEvent OnChange;
  TNotifyEvent OnCloseUp;
  TNotifyEvent OnDropDown;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void DestroyWnd() override;
  // A change made by the user: OnChange.
  virtual void Change();
  void CNNotify(TWMNotify& Message);

 private:
  void ReadWindow();
  TDateTimeKind kind_ = TDateTimeKind::dtkDate;
  TDTDateMode dateMode_ = TDTDateMode::dmComboBox;
  TDTDateFormat dateFormat_ = TDTDateFormat::dfShort;
  TDateTime value_ = 0;
  String format_;
  bool checked_ = true;
  bool showCheckbox_ = false;
};

// ---- Status bar ------------------------------------------------------------------------
//
// TStatusBar is a strip along the bottom of its parent (aligned to the
// bottom, 19 pixels high when made) showing a row of panels, each a text
// over a width in pixels (Width, 50 when made; a negative width counts as 0).
// The panels run from the left edge one after another, each framed within
// its Width less 2 pixels (the gap to the next one) and below a 2-pixel
// margin at the top; the last one reaches to the right edge whatever its
// Width, and a panel reaching past the right edge is cut there. Each panel
// draws its Bevel
// (pbLowered when made, pbRaised, or pbNone: no frame) and its text aligned
// by Alignment, cut with an ellipsis when it does not fit; "&" is drawn as
// it stands.
//
// With SimplePanel the panels are not shown: the whole bar is one panel
// without a bevel showing SimpleText. With SizeGrip (on when made) the
// bottom-right corner shows the sizing grip (its diagonal ridges) over the
// last panel while the bar's parent is a form with a sizeable border: the
// pointer over it shows the diagonal sizing cursor, and a drag from it
// sizes the form as a drag of its frame's bottom-right corner does. Changing
// a panel (its text, width, bevel or alignment; adding,
// removing or moving one) repaints the bar.
enum class TStatusPanelBevel { pbNone, pbLowered, pbRaised };
DECLARE_ENUM_INFO(TStatusPanelBevel)

class TStatusBar;

class TStatusPanel : public TCollectionItem {
  DECLARE_CLASS(TStatusPanel, TCollectionItem)
 public:
  explicit TStatusPanel(TCollection* Collection);
  void Assign(TPersistent* Source) override;
  const String& Text() const { return text_; }
  void SetText(const String& V);
  Integer Width() const { return width_; }
  void SetWidth(Integer V);
  TStatusPanelBevel Bevel() const { return bevel_; }
  void SetBevel(TStatusPanelBevel V);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment V);

 protected:
  String GetDisplayName() override;

 private:
  String text_;
  Integer width_ = 50;
  TStatusPanelBevel bevel_ = TStatusPanelBevel::pbLowered;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

class TStatusPanels : public TCollection {
  DECLARE_CLASS(TStatusPanels, TCollection)
 public:
  explicit TStatusPanels(TStatusBar* StatusBar);
  TStatusPanel* Add() { return static_cast<TStatusPanel*>(TCollection::Add()); }
  TStatusPanel* Items(Integer Index) const { return static_cast<TStatusPanel*>(TCollection::Items(Index)); }
  TPersistent* GetOwner() override;

 protected:
  void Update(TCollectionItem* Item) override;

 private:
  TStatusBar* statusBar_;
};

class TStatusBar : public TCustomControl {
  DECLARE_CLASS(TStatusBar, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TStatusBar(TComponent* AOwner);
  ~TStatusBar() override;
  TStatusPanels* Panels() const { return panels_; }
  // Copies the panels of V.
  void SetPanels(TStatusPanels* V) { panels_->Assign(V); }
  bool SimplePanel() const { return simplePanel_; }
  void SetSimplePanel(bool V);
  const String& SimpleText() const { return simpleText_; }
  void SetSimpleText(const String& V);
  bool SizeGrip() const { return sizeGrip_; }
  void SetSizeGrip(bool V);
  // Where a shown panel lies in the client area (empty out of range, or
  // with SimplePanel).
  TRect PanelRect(Integer Index);
  // The sizing grip's square in the client area (empty when not shown).
  TRect SizeGripRect();

 protected:
  void Paint() override;
  void CMEnabledChanged(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  // A press on the grip: the form's bottom-right corner is dragged.
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void WMSetCursor(TWMSetCursor& Message);

 private:
  void PaintPanel(HDC dc, const TRect& r, const String& text, TStatusPanelBevel bevel, TAlignment alignment);
  bool GripShown();
  TStatusPanels* panels_ = nullptr;
  String simpleText_;
  bool simplePanel_ = false;
  bool sizeGrip_ = true;
};

// ---- Tool bar --------------------------------------------------------------------------
//
// TToolBar is a strip along the top of its parent (aligned to the top when
// made) holding TToolButtons and any other controls in one row, in the
// order they were put on the bar, from the left edge: a button takes the
// bar's button size, a separator or divider its own Width (8 when made)
// and the bar's button height, any other control keeps its size. Positions
// are the bar's: a Left or Top set on a child is laid out again.
//
// The button size is ButtonWidth x ButtonHeight (23 x 22 when made), grown
// to fit what the buttons show: the image list's image (Images) and, with
// ShowCaptions, the widest caption, below the image or (List) right of it.
// With List and AllowTextButtons, a tbsTextButton shows its caption alone
// and is as wide as its caption needs. Without ShowCaptions the buttons
// show images only.
//
// Drawing: DrawingStyle dsNormal fills the bar in its Color, dsGradient
// with a vertical gradient from the window colour at the top to the button
// face at the bottom; a Transparent bar lets its parent show through
// instead. Buttons are drawn through the theme's "toolbar" part while
// themes are on; otherwise a Flat bar's buttons show a face only while hot
// (the pointer over them), pressed or down, and a bar that is not flat
// raises every button. A disabled button draws its image faded and its
// caption embossed.
//
// Buttons: a click (press and release inside) or the caption's "&"
// accelerator (Alt+letter, or the letter alone where the focused control
// takes no characters; only while captions are shown) fires OnClick. A
// tbsCheck button toggles Down first; Grouped check buttons side by side
// are one group where at most one is down (AllowAllUp lets the last come
// up). Down on any other style only draws the button pressed. A disabled
// or hidden button takes no click and no accelerator. Hint is the button's
// tool tip (its short part), as for any control.
enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider, tbsTextButton };
DECLARE_ENUM_INFO(TToolButtonStyle)
enum class TTBDrawingStyle { dsNormal, dsGradient };
DECLARE_ENUM_INFO(TTBDrawingStyle)

class TToolBar;

class TToolButton : public TGraphicControl {
  DECLARE_CLASS(TToolButton, TGraphicControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TToolButton(TComponent* AOwner);
  // The tool bar the button is on (nullptr when its parent is not one).
  TToolBar* ToolBar() const;
  Integer ImageIndex() const { return imageIndex_; }
  void SetImageIndex(Integer V);
  TToolButtonStyle Style() const { return style_; }
  void SetStyle(TToolButtonStyle V);
  bool Down() const { return down_; }
  void SetDown(bool V);
  bool Grouped() const { return grouped_; }
  void SetGrouped(bool V) { grouped_ = V; }
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool V) { allowAllUp_ = V; }
  // The pointer is over the button / the left button was pressed on it
  // and is still held with the pointer inside.
  bool Hot() const { return hot_; }
  bool Pressed() const { return pressed_; }
  void Click() override;
  // The button's place in the bar's row (-1 without a bar).
  Integer Index() const;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void CMDialogChar(TCMDialogChar& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMVisibleChanged(TMessage& Message);

 private:
  // The other Grouped check buttons next to this one come up.
  void ReleaseGroup();
  friend class TToolBar;
  Integer imageIndex_ = -1;
  Integer ownWidth_ = 23;
  TToolButtonStyle style_ = TToolButtonStyle::tbsButton;
  bool down_ = false;
  bool grouped_ = false;
  bool allowAllUp_ = false;
  bool hot_ = false;
  bool pressed_ = false;
  bool tracking_ = false;
};

class TToolBar : public TCustomControl {
  DECLARE_CLASS(TToolBar, TCustomControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TToolBar(TComponent* AOwner);
  ~TToolBar() override;
  TCustomImageList* Images() const { return images_; }
  void SetImages(TCustomImageList* V);
  bool ShowCaptions() const { return showCaptions_; }
  void SetShowCaptions(bool V);
  bool List() const { return list_; }
  void SetList(bool V);
  bool AllowTextButtons() const { return allowTextButtons_; }
  void SetAllowTextButtons(bool V);
  TTBDrawingStyle DrawingStyle() const { return drawingStyle_; }
  void SetDrawingStyle(TTBDrawingStyle V);
  bool Flat() const { return flat_; }
  void SetFlat(bool V);
  Integer ButtonWidth() const { return buttonWidth_; }
  void SetButtonWidth(Integer V);
  Integer ButtonHeight() const { return buttonHeight_; }
  void SetButtonHeight(Integer V);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool V);
  // The controls of the row, in order.
  Integer ButtonCount() const { return static_cast<Integer>(row_.size()); }
  TControl* RowControls(Integer Index) const { return row_.at(static_cast<std::size_t>(Index)); }
  // The size every button of the row takes (tbsTextButton's width aside).
  TSize ButtonSize();
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  friend class TToolButton;
  void Paint() override;
  void AlignControls(TControl* AControl, TRect& Rect) override;
  // The width a button takes in the row.
  Integer ButtonExtent(TToolButton* Button);
  void CMControlChange(TMessage& Message);
  void CMFontChanged(TMessage& Message);
  void ImageListChange(TObject* Sender);
  // The buttons' look or size changed: lay out and repaint.
  void ButtonsChanged();
  // Places the row's controls (with or without a window).
  void ArrangeRow();
  // What the parent shows behind the bar, for a transparent bar.
  void PaintParentBehind(HDC dc);

 private:
  std::vector<TControl*> row_;
  TCustomImageList* images_ = nullptr;
  TChangeLink* imageChangeLink_ = nullptr;
  bool showCaptions_ = false;
  bool list_ = false;
  bool allowTextButtons_ = false;
  TTBDrawingStyle drawingStyle_ = TTBDrawingStyle::dsNormal;
  bool flat_ = true;
  Integer buttonWidth_ = 23;
  Integer buttonHeight_ = 22;
  bool transparent_ = false;
  bool layingOut_ = false;
};

struct INITCOMMONCONTROLSEX {
  DWORD dwSize = sizeof(INITCOMMONCONTROLSEX);
  DWORD dwICC = 0;
};
constexpr DWORD ICC_WIN95_CLASSES = 0xFF, ICC_BAR_CLASSES = 0x4, ICC_PROGRESS_CLASS = 0x20;
// Registers the window classes of the common controls: the tool tips, and
// with ICC_DATE_CLASSES the month calendar and the date-time picker. Each
// class is registered once; later calls do nothing more.
void InitCommonControls();
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* Init);

// The unit's framework classes, and the common controls' window classes
// (the month calendar's among them).
void RegisterComCtrlClasses();
