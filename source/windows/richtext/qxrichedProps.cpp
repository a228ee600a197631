// The rich edits' types, published properties, construction and
// destruction, message tables and property writers.
#include "platform/core/ColorIdents.h"
#include "platform/core/Exceptions.h"
#include "platform/db/DB.h"
#include "platform/db/DataLinks.h"
#include "platform/graphics/Gdi.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "source/windows/foundation/QxPlatform.h"
#include "source/windows/grid/Qxdbgrid.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedInternal.h"

// Gives the rich-edit enumerations their value names, publishes the streamed properties of the
// print margins, header/footer, custom rich edit and database rich edit through class builders,
// and binds each class to its base, its publisher and its message table. The constructors build
// the helper objects each control owns, and the destructors free them. The database edit also
// wires its field data link to DataChange, EditingChange and UpdateData. Notification drops
// references to speed buttons or a data source being removed. Writers that change the window
// recreate it, or recompute its edit rectangle, only once a handle exists; without one, the value
// waits for window creation. The companion functions let the qxrichtext code read and set private
// fields of the edit.
IMPLEMENT_ENUM_INFO(TqxRichEditWidth, u"rewWindowSize", u"rewPrinterSize")
IMPLEMENT_ENUM_INFO(TqxMeasurementUnits, u"muInches", u"muCentimeters")
IMPLEMENT_ENUM_INFO(TqxRichEditParaOption, u"rpoAlignment", u"rpoBullet", u"rpoLeftIndent", u"rpoRightIndent",
                    u"rpoFirstLineIndent", u"rpoTabs", u"rpoSpaceBefore", u"rpoSpaceAfter", u"rpoLineSpacing")
IMPLEMENT_ENUM_INFO(TqxRichEditOleOption, u"reoAdjustPopupMenu", u"reoDisableOLE")
IMPLEMENT_ENUM_INFO(TqxRichEditCopyMethod, u"recmByMemory", u"recmByTempFile")
IMPLEMENT_ENUM_INFO(TqxRichEditNumberingLetter, u"renNone", u"renBullet", u"renArabic", u"renLowercaseLetter",
                    u"renUppercaseLetter", u"renLowercaseRoman", u"renUppercaseRoman", u"renCharacterSequence")
IMPLEMENT_ENUM_INFO(TqxRichEditPopupOption, u"rpoPopupEdit", u"rpoPopupCut", u"rpoPopupCopy", u"rpoPopupPaste",
                    u"rpoPopupBold", u"rpoPopupItalic", u"rpoPopupUnderline", u"rpoPopupFont", u"rpoPopupBullet",
                    u"rpoPopupParagraph", u"rpoPopupTabs", u"rpoPopupFind", u"rpoPopupReplace",
                    u"rpoPopupInsertObject", u"rpoPopupMSWordSpellCheck")
IMPLEMENT_ENUM_INFO(TqxRichEditOption, u"reoShowLoad", u"reoShowSaveAs", u"reoShowSaveExit", u"reoShowPrint",
                    u"reoShowPrintPreview", u"reoShowPageSetup", u"reoShowFormatBar", u"reoShowToolBar",
                    u"reoShowStatusBar", u"reoShowHints", u"reoShowRuler", u"reoShowInsertObject",
                    u"reoCloseOnEscape", u"reoFlatButtons", u"reoShowSpellCheck", u"reoShowMainMenuIcons",
                    u"reoShowJustifyButton", u"reoUseBackColor", u"reoNoConfirmation")
IMPLEMENT_ENUM_INFO(TqxRichSelection, u"qxstText", u"qxstObject", u"qxstMultiChar", u"qxstMultiObject")
IMPLEMENT_ENUM_INFO(TSearchType, u"stWholeWord", u"stMatchCase")

namespace {

// Serves both as the published OleOptions default and as the value the database constructor
// assigns, so a fresh control and its default agree.
constexpr TqxRichEditOleOptions kDBOleOptions{TqxRichEditOleOption::reoAdjustPopupMenu};

// ScrollBars is stored when not ssNone, or always under a TqxRichEditBar.
bool IsScrollBarsStored(TqxCustomRichEdit* E) {
  // Any value other than ssNone is always stored, whatever the parent chain.
  if (E->ScrollBars() != TScrollStyle::ssNone) return true;
  TWinControl* p = E->Parent();
  TWinControl* gp = p ? p->Parent() : nullptr;
  // The grandparent is matched by class name through InheritsFrom, so descendants of
  // TqxRichEditBar count too. A missing parent or grandparent leaves ssNone unstored.
  return gp && gp->ClassType()->InheritsFrom(StringView(u"TqxRichEditBar"));
}
// These take the edit as their first argument, so ScrollBars can be published through free
// functions together with the IsScrollBarsStored predicate.
TScrollStyle GetScrollBarsProp(TqxCustomRichEdit* E) { return E->ScrollBars(); }
void SetScrollBarsProp(TqxCustomRichEdit* E, TScrollStyle V) { E->SetScrollBars(V); }
// The text travels in "Data" (a defined property), not as a string list
// or a plain text, which would load it twice and lose its formats.
TStrings* GetLinesProp(TqxCustomRichEdit* E) { return E->Lines(); }
void SetLinesProp(TqxCustomRichEdit* E, TStrings* V) { E->SetLines(V); }
// Calls TCustomRichEdit::Text explicitly, so any override in the derived class is skipped. Caption
// and Text both read through here.
String GetTextProp(TqxCustomRichEdit* E) { return E->TCustomRichEdit::Text(); }
void SetTextProp(TqxCustomRichEdit* E, String V) { E->SetText(V); }
double GetPrintMarginTop(TqxPrintMargins* M) { return M->Top(); }

// Each margin is read and written through the class's own accessors. The ruler treats the values
// as centimetres when the owning edit measures in centimetres, and as inches otherwise.
void PublishPrintMargins(TClassInfo& ci) {
  using M = TqxPrintMargins;
  TClassBuilder<M> b(ci);
  b.Property(u"Top", &M::Top, &M::SetTop);
  b.Property(u"Bottom", &M::Bottom, &M::SetBottom);
  b.Property(u"Left", &M::Left, &M::SetLeft);
  b.Property(u"Right", &M::Right, &M::SetRight);
  (void)&GetPrintMarginTop;
}

// LineSeparator is the only property here that declares a default (false).
void PublishHeaderFooter(TClassInfo& ci) {
  using H = TqxRTFHeaderFooter;
  TClassBuilder<H> b(ci);
  b.Property(u"VertMargin", &H::VertMargin, &H::SetVertMargin);
  b.Property(u"LeftText", &H::LeftText, &H::SetLeftText);
  b.Property(u"CenterText", &H::CenterText, &H::SetCenterText);
  b.Property(u"RightText", &H::RightText, &H::SetRightText);
  b.Property(u"Font", &H::Font, &H::SetFont);
  b.Property(u"LineSeparator", &H::LineSeparator, &H::SetLineSeparator).Default(false);
}

// Caption and Text share one getter and setter, so both names reach the same text, and neither is
// streamed.
void PublishCustomRichEdit(TClassInfo& ci) {
  TClassBuilder<TqxCustomRichEdit> b(ci);
  b.Property(u"Lines", &GetLinesProp, &SetLinesProp).Stored(false);
  b.Property(u"Caption", &GetTextProp, &SetTextProp).Stored(false);
  b.Property(u"Text", &GetTextProp, &SetTextProp).Stored(false);
}

// The Default values mirror what the constructors assign (GutterWidth 3, MSVersion 3, WordWrap
// true, HideSelection true, PrintPageSize 1, AutoDisplay true). If one side changes without the
// other, a freshly built control no longer matches what streaming treats as default.
void PublishDBRichEdit(TClassInfo& ci) {
  using C = TqxCustomRichEdit;
  using D = TqxDBRichEdit;
  TClassBuilder<D> b(ci);
  b.Property(u"AutoDisplay", &D::AutoDisplay, &D::SetAutoDisplay).Default(true);
  // Goes straight to TCustomEdit's accessors; the custom constructor turns AutoSelect off, which
  // matches the false default.
  b.Property(u"AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect).Default(false);
  b.Property(u"AutoURLDetect", &C::AutoURLDetect, &C::SetAutoURLDetect).Default(false);
  b.Property(u"BulletIndent", &C::BulletIndent, &C::SetBulletIndent).Default(0);
  b.Property(u"ClickTime", &C::ClickTime, &C::SetClickTime).Default(0);
  b.Property(u"Controller", &D::Controller, &D::SetController);
  b.Property(u"DataField", &D::DataField, &D::SetDataField);
  b.Property(u"DataSource", &D::DataSource, &D::SetDataSource);
  b.Property(u"EditorCaption", &C::EditorCaption, &C::SetEditorCaption);
  b.Property(u"EditorOptions", &C::EditorOptions, &C::SetEditorOptions).Default(qxDefaultRichEditorOptions);
  b.Property(u"EditorPosition", &C::EditorPosition, &C::SetEditorPosition);
  b.Property(u"EditWidth", &C::EditWidth, &C::SetEditWidth).Default(TqxRichEditWidth::rewWindowSize);
  b.Property(u"Frame", &C::Frame, &C::SetFrame);
  b.Property(u"GutterWidth", &C::GutterWidth, &C::SetGutterWidth).Default(3);
  b.Property(u"HideSelection", &C::HideSelection, &C::SetHideSelection).Default(true);
  // Gives the property colour type information, so it streams and edits as a TColor rather than a
  // plain integer.
  b.Property(u"HighlightColor", &C::HighlightColor, &C::SetHighlightColor).Type(TypeInfoColor()).Default(clYellow);
  b.Property(u"MeasurementUnits", &C::MeasurementUnits, &C::SetMeasurementUnits)
      .Default(TqxMeasurementUnits::muInches);
  b.Property(u"MSVersion", &C::MSVersion, &C::SetMSVersion).Default(3);
  b.Property(u"OleOptions", &C::OleOptions, &C::SetOleOptions).Default(kDBOleOptions);
  b.Property(u"PopupOptions", &C::PopupOptions, &C::SetPopupOptions).Default(qxDefaultRichPopupOptions);
  b.Property(u"PrintFooter", &C::PrintFooter, &C::SetPrintFooter);
  b.Property(u"PrintHeader", &C::PrintHeader, &C::SetPrintHeader);
  b.Property(u"PrintJobName", &C::PrintJobName, &C::SetPrintJobName);
  b.Property(u"PrintMargins", &C::PrintMargins, &C::SetPrintMargins);
  b.Property(u"PrintPageSize", &C::PrintPageSize, &C::SetPrintPageSize).Default(1);
  b.Property(u"PrintPreviewCaption", &C::PrintPreviewCaption, &C::SetPrintPreviewCaption);
  b.Property(u"ReadOnly", &D::ReadOnly, &D::SetReadOnly).Default(false);
  b.Property(u"RichEditCopyMethod", &C::RichEditCopyMethod, &C::SetRichEditCopyMethod)
      .Default(TqxRichEditCopyMethod::recmByMemory);
  // Published through the free functions so that IsScrollBarsStored decides whether the value is
  // written.
  b.Property(u"ScrollBars", &GetScrollBarsProp, &SetScrollBarsProp).Stored(&IsScrollBarsStored);
  b.Property(u"Title", &C::Title, &C::SetTitle);
  b.Property(u"UserSpeedButton1", &C::UserSpeedButton1, &C::SetUserSpeedButton1);
  b.Property(u"UserSpeedButton2", &C::UserSpeedButton2, &C::SetUserSpeedButton2);
  b.Property(u"WantNavigationKeys", &C::WantNavigationKeys, &C::SetWantNavigationKeys).Default(false);
  b.Property(u"WordWrap", &C::WordWrap, &C::SetWordWrap).Default(true);
  // The events are bound to TqxCustomRichEdit's members, although the DB class publishes them.
  b.Event(u"OnCloseDialog", &C::OnCloseDialog);
  b.Event(u"OnCreateDialog", &C::OnCreateDialog);
  b.Event(u"OnInitDialog", &C::OnInitDialog);
  b.Event(u"OnMenuLoadClick", &C::OnMenuLoadClick);
  b.Event(u"OnMenuPrintClick", &C::OnMenuPrintClick);
  b.Event(u"OnMenuSaveAndExitClick", &C::OnMenuSaveAndExitClick);
  b.Event(u"OnMenuSaveAsClick", &C::OnMenuSaveAsClick);
  b.Event(u"OnPrintFooter", &C::OnPrintFooter);
  b.Event(u"OnPrintHeader", &C::OnPrintHeader);
  b.Event(u"OnSpellCheck", &C::OnSpellCheck);
  b.Event(u"OnURLOpen", &C::OnURLOpen);
}

}  // namespace

// TqxRichMemoryStream and TqxRichEditStrings get no publisher, so nothing of theirs is published
// here.
IMPLEMENT_CLASS(TqxRichMemoryStream, TMemoryStream)
IMPLEMENT_CLASS_WITH(TqxPrintMargins, TPersistent, PublishPrintMargins)
IMPLEMENT_CLASS_WITH(TqxRTFHeaderFooter, TPersistent, PublishHeaderFooter)
IMPLEMENT_CLASS(TqxRichEditStrings, TStrings)
IMPLEMENT_CLASS_WITH(TqxCustomRichEdit, TCustomRichEdit, PublishCustomRichEdit)
IMPLEMENT_CLASS_WITH(TqxDBRichEdit, TqxCustomRichEdit, PublishDBRichEdit)

BEGIN_MESSAGE_MAP(TqxCustomRichEdit)
  MESSAGE_HANDLER(WM_NCDESTROY, WMNCDestroy)
  MESSAGE_HANDLER(WM_RBUTTONUP, WMRButtonUp)
  MESSAGE_HANDLER(WM_VSCROLL, WMVScroll)
  MESSAGE_HANDLER(WM_SIZE, WMSize)
  MESSAGE_HANDLER(WM_CHAR, WMChar)
  MESSAGE_HANDLER(CN_KEYDOWN, CNKeyDown)
  MESSAGE_HANDLER(CM_FONTCHANGED, CMFontChanged)
  MESSAGE_HANDLER(CM_SHOWINGCHANGED, CMShowingChanged)
END_MESSAGE_MAP

BEGIN_MESSAGE_MAP(TqxDBRichEdit)
  MESSAGE_HANDLER(CM_GETDATALINK, CMGetDataLink)
  MESSAGE_HANDLER(CM_ENTER, CMEnter)
  MESSAGE_HANDLER(CM_EXIT, CMExit)
  MESSAGE_HANDLER(WM_CUT, WMCut)
  MESSAGE_HANDLER(WM_PASTE, WMPaste)
  MESSAGE_HANDLER(WM_LBUTTONDBLCLK, WMLButtonDblClk)
  MESSAGE_HANDLER(WM_PAINT, WMPaint)
  MESSAGE_HANDLER(WM_ERASEBKGND, WMEraseBkgnd)
END_MESSAGE_MAP

void RegisterQxRichEditClasses() {
  // Registers five classes, including the ruler panel, so they can be found by name when forms are
  // read. The memory stream and strings classes are not registered.
  RegisterClasses({TqxPrintMargins::StaticClass(), TqxRTFHeaderFooter::StaticClass(), TqxCustomRichEdit::StaticClass(),
                   TqxDBRichEdit::StaticClass(), TqxRulerPanel::StaticClass()});
}

// The new edit has the grid as its component owner, and it is handed back through its
// IqxGridRichEdit interface.
IqxGridRichEdit* MakeGridRichEdit(TqxDBGrid* Grid) { return new TqxDBRichEdit(Grid); }

// ---- Construction ---------------------------------------------------------------------------

TqxCustomRichEdit::TqxCustomRichEdit(TComponent* AOwner) : TCustomRichEdit(AOwner) {
  LastColor = qxRichNoColor;
  FEditWidth = TqxRichEditWidth::rewWindowSize;
  // These three helpers are owned by the edit and freed with FreeAndNil in the destructor.
  FPrintMargins = new TqxPrintMargins;
  FPrintHeader = new TqxRTFHeaderFooter;
  FPrintFooter = new TqxRTFHeaderFooter;
  // Goes through the setter rather than the field, so whatever the writer does also applies at
  // construction.
  SetPrintPageSize(1);
  SetAutoSelect(false);  // entering a rich edit keeps the caret where it was
  FPopupOptions = qxDefaultRichPopupOptions;
  FEditorOptions = qxDefaultRichEditorOptions;
  FEditorCaption = u"Edit Rich Text";
  SetWordWrap(true);
  FMeasurementUnits = TqxMeasurementUnits::muInches;
  CreateDialogs();
  // Reads the screen's vertical logical pixels per inch once. The ruler converts pixels and twips
  // with this value, falling back to 96 if it is zero or negative.
  HDC dc = GetDC(0);
  ScreenPixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(0, dc);
  // The callback keeps a pointer to this edit; the destructor releases it last, after the window
  // handle is destroyed.
  FRichEditOleCallback = qxrichtext::CreateOleCallback(this);
  FRichEditVersion = 2;
  FEditorPosition = new TqxFormPosition;
  // Without an Application object, the print job name starts empty.
  FPrintJobName = Application ? Application->Title() : String();
  FLines = new TqxRichEditStrings(this);
  FHighlightColor = clYellow;
  FFrame = new TqxEditFrame(this);
}

TqxCustomRichEdit::~TqxCustomRichEdit() {
  // Marked first, so a window still open keeps no copy of its text for a
  // next window that will never come (DestroyWnd asks).
  Destroying();
  // FreeAndNil leaves each pointer null, so later code that tests these fields sees them as gone.
  FreeAndNil(FCanvas);
  FreeAndNil(FFrame);
  FreeAndNil(DefaultPopupMenu);
  FreeAndNil(FPrintMargins);
  FreeAndNil(FPrintHeader);
  FreeAndNil(FPrintFooter);
  FreeAndNil(ReloadStream);
  FreeAndNil(FEditorPosition);
  FreeAndNil(FLines);
  // The window goes before the OLE callback and selected object are released, so the window no
  // longer exists when its callback is let go.
  if (HandleAllocated()) DestroyHandle();
  qxrichtext::ReleaseOleCallback(FOleSelObject, FRichEditOleCallback);
}

TqxDBRichEdit::TqxDBRichEdit(TComponent* AOwner) : TqxCustomRichEdit(AOwner) {
  // Matches the published MSVersion default of 3.
  SetMSVersion(3);
  // The style set is fetched, changed and written back as a whole, because it is handled as a
  // value.
  TControlStyle style = ControlStyle();
  style.Include(TControlStyleItem::csReplicatable);
  SetControlStyle(style);
  FNumberingStyle = 0x0200;
  // Owned by this component, which also frees the menu itself; the destructor only clears its
  // items.
  FVerbMenu = new TPopupMenu(this);
  FAutoDisplay = true;
  FDataLink = new TFieldDataLink;
  // Ties the link to this control before the three handlers are attached.
  FDataLink->SetControl(this);
  FDataLink->OnDataChange = TNotifyEvent(this, &TqxDBRichEdit::DataChange);
  FDataLink->OnEditingChange = TNotifyEvent(this, &TqxDBRichEdit::EditingChange);
  FDataLink->OnUpdateData = TNotifyEvent(this, &TqxDBRichEdit::UpdateData);
  SetRichEditCopyMethod(TqxRichEditCopyMethod::recmByMemory);
  OleMenuItemList = new TList;
  FOleOptions = kDBOleOptions;
  FGutterWidth = 3;
  SetHideSelection(true);
  FObjectVerbs = new TStringList;
  Patch = VarArrayOf({false, false, false, false, false, 0, false, false, 0, 0, false, 3});
}

TqxDBRichEdit::~TqxDBRichEdit() {
  // Freed first, so Notification, which tests FDataLink, stops touching the data source while the
  // rest is torn down.
  FreeAndNil(FDataLink);
  if (OleMenuItemList) {
    // The list holds raw pointers and does not free them, so each menu item is freed here before
    // the list itself.
    for (Integer i = 0; i < OleMenuItemList->Count(); ++i) static_cast<TMenuItem*>(OleMenuItemList->Items(i))->Free();
    OleMenuItemList->Clear();
    FreeAndNil(OleMenuItemList);
  }
  if (FVerbMenu) FVerbMenu->Items()->Clear();
  FreeAndNil(FObjectVerbs);
  FreeAndNil(FPaintControl);
}

void TqxCustomRichEdit::Notification(TComponent* AComponent, TOperation Operation) {
  // The base runs first, and only removals are handled after it.
  TCustomRichEdit::Notification(AComponent, Operation);
  if (Operation != TOperation::opRemove) return;
  // A speed button being destroyed is forgotten here, so the edit keeps no pointer to it.
  if (FUserSpeedButton1 && static_cast<TComponent*>(FUserSpeedButton1) == AComponent) FUserSpeedButton1 = nullptr;
  if (FUserSpeedButton2 && static_cast<TComponent*>(FUserSpeedButton2) == AComponent) FUserSpeedButton2 = nullptr;
}

void TqxDBRichEdit::Notification(TComponent* AComponent, TOperation Operation) {
  TqxCustomRichEdit::Notification(AComponent, Operation);
  // Detaches through SetDataSource when the linked data source is removed. The FDataLink test
  // covers calls that arrive after the destructor has freed the link.
  if (Operation == TOperation::opRemove && FDataLink && DataSource() && static_cast<TComponent*>(DataSource()) == AComponent)
    SetDataSource(nullptr);
}

// ---- Property writers ------------------------------------------------------------------------

void TqxCustomRichEdit::SetRichEditVersion(Integer Value) {
  // Setting an equal value does nothing; a new one recreates the window only if it already exists.
  if (Value == FRichEditVersion) return;
  FRichEditVersion = Value;
  if (HandleAllocated()) RecreateWnd();
}

void TqxCustomRichEdit::SetOleOptions(TqxRichEditOleOptions Value) {
  if (Value == FOleOptions) return;
  FOleOptions = Value;
  if (HandleAllocated()) RecreateWnd();
}

// Forwards straight to TCustomMemo, skipping any override in between.
void TqxCustomRichEdit::SetWordWrap(bool Value) { TCustomMemo::SetWordWrap(Value); }

void TqxCustomRichEdit::SetGutterWidth(Integer Value) {
  if (Value == FGutterWidth) return;
  FGutterWidth = Value;
  // The edit rectangle is recomputed only with a live window; otherwise the new gutter applies
  // when the window is made.
  if (HandleAllocated()) SetEditRect();
}

bool TqxCustomRichEdit::isTransparentEffective() {
  // Transparency applies only when a frame exists, is transparent and is effective, and never at
  // design time.
  return FFrame && FFrame->Transparent() && FFrame->IsFrameEffective() && !qxIsDesigning(this);
}

// Asks the window for its event mask and tests the ENM_CHANGE bit.
bool TqxCustomRichEdit::ChangeNotified() { return (Perform(EM_GETEVENTMASK, 0, 0) & ENM_CHANGE) != 0; }

void TqxCustomRichEdit::Change() {
  // While the window's event mask lacks ENM_CHANGE, Change does not reach the inherited handler,
  // so OnChange is not raised.
  if (ChangeNotified()) TCustomRichEdit::Change();
}

bool TqxCustomRichEdit::GetReadOnly() { return TCustomEdit::ReadOnly(); }

// Each Do method calls its event only if one is assigned, passing the dialog form.
void TqxCustomRichEdit::DoInitDialog(TForm* Form) {
  if (OnInitDialog) OnInitDialog(Form);
}

void TqxCustomRichEdit::DoCloseDialog(TForm* Form) {
  if (OnCloseDialog) OnCloseDialog(Form);
}

void TqxCustomRichEdit::DoCreateDialog(TForm* Form) {
  if (OnCreateDialog) OnCreateDialog(Form);
}

// ---- What the companions use ----

namespace qxrichtext {

// These accessors give the qxrichtext code access to private fields of the edit.
void TRichEditCompanions::SetSkipPaint(TqxCustomRichEdit& Edit, bool Value) { Edit.SkipPaint = Value; }

void TRichEditCompanions::SetTotalPages(TqxCustomRichEdit& Edit, Integer Value) { Edit.TotalPages = Value; }

Integer TRichEditCompanions::ScreenPixelsPerInch(const TqxCustomRichEdit& Edit) { return Edit.ScreenPixelsPerInch; }

// BeforePopup is read here and reset by ClearBeforePopup below.
bool TRichEditCompanions::BeforePopup(const TqxCustomRichEdit& Edit) { return Edit.BeforePopup; }

void TRichEditCompanions::ClearBeforePopup(TqxCustomRichEdit& Edit) { Edit.BeforePopup = false; }

}  // namespace qxrichtext
