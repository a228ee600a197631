// Small objects the string grid keeps: integer lists with a change
// notification, the sort index, the register of controls placed in cells,
// pictures named by file, line files and the drag arrows.
//
// TIntList: items are 32-bit signed integers on the platform's pointer
// list. The item write, Add, Delete, DeleteValue and each Add of a StrValue
// write fire OnChange(Self, Col, Row) after the change; Insert, Clear and
// the clearing inside a StrValue write fire nothing. StrValue reads as
// decimals joined by ","; a write splits as comma text and converts each
// part strictly: a bad part raises EConvertError and keeps the values added
// before it.
//
// TSortIndexList: column numbers in bits 0..30, bit 31 set for descending;
// items read back raw. Its text is "u" or "d" and the column's low 16 bits,
// joined by ";"; loading skips entries shorter than two characters and those
// whose number does not convert or is negative.
//
// TControlList owns its items, never their controls: RemoveControl, the
// inherited Delete and Clear, and destruction (from the front) free items.
//
// TFilePicture: setting Filename loads the file to learn its size (the
// platform's picture error when it does not load); DrawPicture loads it
// again and stretches it into the rectangle, drawing nothing for an empty
// name or a file that no longer loads.
//
// TFileStringList: a read cursor and a pending line over the platform's
// string list; ReadLn past the end raises EStringListError.
//
// TArrowWindow: a lime popup window shaped as an arrow (its window region,
// set at every window creation), hidden at first, parented to its owner.
//
// TPopupButton: the floating header of a moved column or row. A disabled,
// bordered, topmost popup window in screen coordinates that never takes
// input (the drag loop looks through it); drawn with the mirror gradient and
// its caption, as markup when the caption holds "</".
//
// TVynGridButton: the search footer's button, a windowless push button
// with a glyph (grey and shadow versions derived from it), flat gradient
// fills for the hot, down and checked states, groups whose members stay
// down one at a time (CM_BUTTONPRESSED to the parent's controls), a
// drop-down part in its right 12 pixels, preset looks 0 to 6 (others
// change nothing) and a look that follows the XP colour scheme. The scheme
// is taken again on WM_THEMECHANGED and on CM_WININICHANGE (the
// framework's notice of a system change) while AutoThemeAdapt is on.
#pragma once

#include "platform/core/Lists.h"
#include "platform/core/StringList.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ExtCtrls.h"

class TCustomImageList;
class TPopupMenu;

// ---- TIntList ----

using TImageChangeEvent = TEvent<void(TObject* Sender, Integer Acol, Integer Arow)>;

class TIntList : public TList {
  DECLARE_CLASS(TIntList, TList)
 public:
  TIntList(Integer Col, Integer Row);

  Integer Items(Integer Index) const { return FromItem(TList::Items(Index)); }
  void SetItems(Integer Index, Integer Value);
  Integer operator[](Integer Index) const { return Items(Index); }
  Integer Add(Integer Value);
  void Insert(Integer Index, Integer Value) { TList::Insert(Index, ToItem(Value)); }
  void Delete(Integer Index);
  Integer IndexOf(Integer Value) const { return TList::IndexOf(ToItem(Value)); }
  // Compare(a, b): negative, zero or positive as a sorts before, with or
  // after b. Not stable.
  template <class Compare>
  void Sort(Compare compare);
  // Deletes the first occurrence (notifying); nothing when absent.
  void DeleteValue(Integer Value);
  bool HasValue(Integer Value) const { return IndexOf(Value) >= 0; }
  String StrValue() const;
  void SetStrValue(const String& Value);

  TImageChangeEvent OnChange() const { return FOnChange; }
  void SetOnChange(const TImageChangeEvent& Value) { FOnChange = Value; }

 protected:
  static void* ToItem(Integer V) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(V)); }
  static Integer FromItem(void* P) { return static_cast<Integer>(reinterpret_cast<std::intptr_t>(P)); }
  void Changed();

  TImageChangeEvent FOnChange;
  Integer FCol;
  Integer FRow;
};

template <class Compare>
void TIntList::Sort(Compare compare) {
  if (Count() < 2) return;
  void** a = List();
  fw::QuickSortIndexed(
      0, Count() - 1, [&](Integer i, Integer j) { return compare(FromItem(a[i]), FromItem(a[j])); },
      [&](Integer i, Integer j) { std::swap(a[i], a[j]); });
}

// ---- TSortIndexList ----

class TSortIndexList : public TIntList {
  DECLARE_CLASS(TSortIndexList, TIntList)
 public:
  using TIntList::TIntList;
  void AddIndex(Integer ColumnIndex, bool Ascending);
  // The first item of that column, or -1.
  Integer FindIndex(Integer ColumnIndex) const;
  Integer GetSortColumn(Integer Index) const { return Items(Index) & 0x7FFFFFFF; }
  // Flips the direction of the column's item (one notification); nothing
  // when the column is absent.
  void ToggleIndex(Integer ColumnIndex);
  String SaveToString() const;
  void LoadFromString(const String& S);
};

// ---- TControlList ----

class TControlItem : public TObject {
  DECLARE_CLASS(TControlItem, TObject)
 public:
  TControlItem(Integer AX, Integer AY, TControl* AControl) : X(AX), Y(AY), Control(AControl) {}
  Integer X;  // column
  Integer Y;  // row
  TControl* Control;  // not owned
};

class TControlList : public TList {
  DECLARE_CLASS(TControlList, TList)
 public:
  TControlList() = default;
  ~TControlList() override;
  void AddControl(Integer X, Integer Y, TControl* AObject);
  // The first item at that column and row, or -1.
  Integer ControlIndex(Integer X, Integer Y) const;
  TControlItem* GetItem(Integer Index) const { return static_cast<TControlItem*>(Items(Index)); }
  // Among controls that already have a window (none is created); never
  // finds handle 0.
  bool HasHandle(HWND Handle) const;
  void RemoveControl(Integer Index) { Delete(Index); }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;
};

// ---- TFilePicture ----

class TFilePicture : public TPersistent {
  DECLARE_CLASS(TFilePicture, TPersistent)
 public:
  TFilePicture() = default;
  void Assign(TPersistent* Source) override;
  void DrawPicture(TCanvas* Canvas, const TRect& R);

  String Filename() const { return FFilename; }
  void SetFilename(const String& Value);
  Integer Width() const { return FWidth; }
  Integer Height() const { return FHeight; }

 private:
  String FFilename;
  Integer FWidth = 0;
  Integer FHeight = 0;
};

// ---- TFileStringList ----

class TFileStringList : public TStringList {
  DECLARE_CLASS(TFileStringList, TStringList)
 public:
  TFileStringList() = default;
  // Read position 0, pending line empty.
  void Reset();
  bool Eof() const { return fp >= Count(); }
  String ReadLn();
  void Write(const String& S) { cache += S; }
  // Adds the pending line followed by S as a line.
  void WriteLn(const String& S);

 private:
  Integer fp = 0;   // the next line to read
  String cache;     // the line being written
};

// ---- TArrowWindow ----

enum class TArrowDirection { arrUp, arrDown, arrLeft, arrRight };

class TArrowWindow : public TPanel {
  DECLARE_CLASS(TArrowWindow, TPanel)
 public:
  // Colour 0x0000FF00, parent the owner (a windowed control), hidden.
  TArrowWindow(TComponent* AOwner, TArrowDirection Direction);
  TArrowDirection Dir() const { return FDir; }
  // The outline, seven points in window pixels.
  const POINT* Arrow() const { return FArrow; }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;

 private:
  TArrowDirection FDir;
  POINT FArrow[7];
};

// ---- TPopupButton ----

class TPopupButton : public TCustomControl {
  DECLARE_CLASS(TPopupButton, TCustomControl)
 public:
  explicit TPopupButton(TComponent* AOwner);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& Value);
  TCustomImageList* Images() const { return FImages; }
  void SetImages(TCustomImageList* Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TColor GradFrom() const { return FGradFrom; }
  void SetGradFrom(TColor Value);
  TColor GradTo() const { return FGradTo; }
  void SetGradTo(TColor Value);
  TColor GradMirrorFrom() const { return FGradMirrorFrom; }
  void SetGradMirrorFrom(TColor Value);
  TColor GradMirrorTo() const { return FGradMirrorTo; }
  void SetGradMirrorTo(TColor Value);
  void Notification(TComponent* AComponent, TOperation Operation) override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;

 private:
  String FCaption;
  TCustomImageList* FImages = nullptr;
  bool FFlat = false;
  TColor FGradTo = clNone;
  TColor FGradFrom = clNone;
  TColor FGradMirrorTo = clNone;
  TColor FGradMirrorFrom = clNone;
};

// ---- TVynGridButton ----

enum class TVynGridButtonStyle { tasButton, tasCheck };
DECLARE_ENUM_INFO(TVynGridButtonStyle)

class TVynGridButton : public TGraphicControl {
  DECLARE_CLASS(TVynGridButton, TGraphicControl)
  DECLARE_MESSAGE_MAP
 public:
  explicit TVynGridButton(TComponent* AOwner);
  ~TVynGridButton() override;
  void Loaded() override;
  void Notification(TComponent* AComponent, TOperation Operation) override;
  void Click() override;

  Integer GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(Integer Value);
  TBitmap* Glyph() const { return FGlyph; }
  void SetGlyph(TBitmap* Value);
  bool Down() const { return FDown; }
  void SetDown(bool Value);
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool Value);
  TButtonLayout Layout() const { return FLayout; }
  void SetLayout(TButtonLayout Value);
  Integer Spacing() const { return FSpacing; }
  void SetSpacing(Integer Value);
  Integer Margin() const { return FMargin; }
  void SetMargin(Integer Value);  // below -1 is ignored
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  TColor ColorTo() const { return FColorTo; }
  void SetColorTo(TColor Value);
  TColor ColorHot() const { return FColorHot; }
  void SetColorHot(TColor Value) { FColorHot = Value; }
  TColor ColorHotTo() const { return FColorHotTo; }
  void SetColorHotTo(TColor Value) { FColorHotTo = Value; }
  TColor ColorDown() const { return FColorDown; }
  void SetColorDown(TColor Value) { FColorDown = Value; }
  TColor ColorDownTo() const { return FColorDownTo; }
  void SetColorDownTo(TColor Value) { FColorDownTo = Value; }
  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor BorderDownColor() const { return FBorderDownColor; }
  void SetBorderDownColor(TColor Value) { FBorderDownColor = Value; }
  TColor BorderHotColor() const { return FBorderHotColor; }
  void SetBorderHotColor(TColor Value) { FBorderHotColor = Value; }
  TBitmap* GlyphDisabled() const { return FGlyphDisabled; }
  void SetGlyphDisabled(TBitmap* Value) { FGlyphDisabled->Assign(Value); }
  TBitmap* GlyphHot() const { return FGlyphHot; }
  void SetGlyphHot(TBitmap* Value) { FGlyphHot->Assign(Value); }
  TBitmap* GlyphDown() const { return FGlyphDown; }
  void SetGlyphDown(TBitmap* Value) { FGlyphDown->Assign(Value); }
  // The shadow drawn under a hot glyph (derived; owned).
  TBitmap* GlyphShade() const { return FGlyphShade; }
  bool Shaded() const { return FShaded; }
  void SetShaded(bool Value);
  TColor ColorChecked() const { return FColorChecked; }
  void SetColorChecked(TColor Value);
  TColor ColorCheckedTo() const { return FColorCheckedTo; }
  void SetColorCheckedTo(TColor Value);
  TVynGridButtonStyle Style() const { return FStyle; }
  void SetStyle(TVynGridButtonStyle Value);
  Integer Look() const { return FLook; }
  void SetLook(Integer Value);
  bool Rounded() const { return FRounded; }
  void SetRounded(bool Value);
  bool DropDownButton() const { return FDropDownButton; }
  void SetDropDownButton(bool Value);
  bool AutoThemeAdapt() const { return FAutoThemeAdapt; }
  void SetAutoThemeAdapt(bool Value);
  bool AutoXPStyle() const { return FAutoXPStyle; }
  void SetAutoXPStyle(bool Value) { FAutoXPStyle = Value; }
  TPopupMenu* DropDownMenu() const { return FDropDownMenu; }
  void SetDropDownMenu(TPopupMenu* Value);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool Value);
  TButtonState State() const { return FState; }
  bool MouseInControl() const { return FMouseInControl; }
  bool IsComCtl6() const { return FIsComCtl6; }

  // OnMouseEnter and OnMouseLeave are the control's own events.
  TNotifyEvent OnDropDown;

  // The glyph's and caption's places for the current size (client
  // coordinates, before the content offset); exposed for the layout table.
  void LayoutContent(const TRect& R, TPoint& GlyphPos, TRect& TextBounds);

 protected:
  void WndProc(TMessage& Message) override;
  void Paint() override;
  TClass GetActionLinkClass() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 private:
  friend class TVynGridButtonActionLink;
  void GlyphChanged(TObject* Sender);
  void BuildShade();
  void ThemeAdapt();
  void UpdateExclusive();
  void UpdateTracking();
  void MouseEnter();
  void MouseLeave();
  void FillGradient(TColor From, TColor To, TColor Frame, const TRect& R);
  void WMLButtonDblClk(TWMMouse& Message);
  void CMEnabledChanged(TMessage& Message);
  void CMButtonPressed(TMessage& Message);
  void CMDialogChar(TCMDialogChar& Message);
  void CMFontChanged(TMessage& Message);
  void CMTextChanged(TMessage& Message);
  void CMSysColorChange(TMessage& Message);
  void CMMouseEnter(TMessage& Message);
  void CMMouseLeave(TMessage& Message);

  bool FIsComCtl6 = false;
  Integer FGroupIndex = 0;
  TBitmap* FGlyph;
  bool FDown = false;
  bool FDragging = false;
  bool FAllowAllUp = false;
  TButtonLayout FLayout = TButtonLayout::blGlyphLeft;
  Integer FSpacing = 4;
  bool FTransparent = true;
  Integer FMargin = -1;
  bool FFlat = true;
  bool FMouseInControl = false;
  TColor FColorTo = clNone;
  TColor FColorHot = 0x00CAC7C7;
  TColor FColorHotTo = clNone;
  TColor FColorDown = 0x00D8D3D2;
  TColor FColorDownTo = clNone;
  TColor FBorderColor = clNone;
  TColor FBorderDownColor = clNone;
  TColor FBorderHotColor = clNone;
  TBitmap* FGlyphDisabled;
  TBitmap* FGlyphHot;
  TBitmap* FGlyphDown;
  TBitmap* FGlyphShade;
  bool FShaded = true;
  TColor FColorChecked = 0x00808080;
  TColor FColorCheckedTo = clNone;
  TVynGridButtonStyle FStyle = TVynGridButtonStyle::tasButton;
  Integer FLook = 0;
  bool FRounded = false;
  bool FDropDownButton = false;
  bool FAutoThemeAdapt = false;
  bool FAutoXPStyle = false;
  TPopupMenu* FDropDownMenu = nullptr;
  bool FShowCaption = true;
  TButtonState FState = TButtonState::bsUp;
};

class TVynGridButtonActionLink : public TControlActionLink {
  DECLARE_CLASS(TVynGridButtonActionLink, TControlActionLink)
 public:
  explicit TVynGridButtonActionLink(TObject* AClient);
  bool IsCaptionLinked() override;
  bool IsCheckedLinked() override;
  bool IsGroupIndexLinked() override;
  void SetCaption(const String& Value) override;
  void SetChecked(bool Value) override;
  void SetGroupIndex(Integer Value) override;

 protected:
  void AssignClient(TObject* AClient) override;
  TVynGridButton* FClient = nullptr;
};

// Registers the unit's streamed classes (the library's start-up).
void RegisterObjClasses();
