// The OLE user-interface dialogs: insert object (nothing to insert here) and
// the object-properties sheet, as modal forms of the layer with their
// layouts beside this file.
#include <cmath>

#include "platform/core/DateUtils.h"
#include "platform/core/Layout.h"
#include "platform/core/PlatformTexts.h"
#include "platform/core/RegisterOnce.h"
#include "platform/core/SysUtils.h"
#include "platform/core/TypInfo.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/OleDlg.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "platform_uiLayouts.h"

// Modal form with no behaviour of its own. Its controls are reachable by the names published in
// PublishInsertObject, and each pointer stays null until something assigns it.
class TOleInsertObjectForm : public TForm {
  DECLARE_CLASS(TOleInsertObjectForm, TForm)
 public:
  explicit TOleInsertObjectForm(TComponent* AOwner) : TForm(AOwner) {}

  TLabel* TypeLabel = nullptr;
  TListBox* TypeList = nullptr;
  TLabel* NoTypesLabel = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;
};

// Modal form. Fill must run before ShowModal, and Apply only after OK. Every handler dereferences
// record_, so the caller's record must outlive the form's use.
class TOleObjectPropertiesForm : public TForm {
  DECLARE_CLASS(TOleObjectPropertiesForm, TForm)
 public:
  explicit TOleObjectPropertiesForm(TComponent* AOwner) : TForm(AOwner) {}
  ~TOleObjectPropertiesForm() override;

  // Reads the object's information into the pages.
  void Fill(OLEUIOBJECTPROPSW& record);
  // What OK does: hands the changed choices back.
  void Apply();

  TPageControl* PageControl = nullptr;
  TTabSheet* GeneralSheet = nullptr;
  TLabel* TypeCaption = nullptr;
  TLabel* TypeValue = nullptr;
  TLabel* SizeCaption = nullptr;
  TLabel* SizeValue = nullptr;
  TLabel* LocationCaption = nullptr;
  TLabel* LocationValue = nullptr;
  TTabSheet* ViewSheet = nullptr;
  TRadioButton* ContentRadio = nullptr;
  TRadioButton* IconRadio = nullptr;
  TImage* IconImage = nullptr;
  TLabel* ScaleLabel = nullptr;
  TEdit* ScaleEdit = nullptr;
  TTabSheet* LinkSheet = nullptr;
  TLabel* SourceCaption = nullptr;
  TEdit* SourceEdit = nullptr;
  TLabel* UpdateCaption = nullptr;
  TRadioButton* AutomaticRadio = nullptr;
  TRadioButton* ManualRadio = nullptr;
  TLabel* LastUpdateCaption = nullptr;
  TLabel* LastUpdateValue = nullptr;
  TButton* OpenSourceButton = nullptr;
  TButton* UpdateNowButton = nullptr;
  TButton* BreakLinkButton = nullptr;
  TButton* OKButton = nullptr;
  TButton* CancelButton = nullptr;

 private:
  void FillGeneral();
  void FillView();
  void FillLink();
  void OpenSourceClick(TObject* Sender);
  void UpdateNowClick(TObject* Sender);
  void BreakLinkClick(TObject* Sender);
  Integer ChosenScale() const;

  // Not owned. Set by Fill and read by every fill, click and apply step.
  OLEUIOBJECTPROPSW* record_ = nullptr;
  // Picture handle from GetViewInfo. It is passed back unchanged to SetViewInfo and freed by the
  // destructor when it is non-zero.
  HGLOBAL viewPicture_ = 0;
  // The aspect and scale as first read. Apply compares the user's choice with them and skips
  // SetViewInfo when neither changed.
  DWORD viewAspect_ = DVASPECT_CONTENT;
  int viewScale_ = 100;
  // The link source as read. Apply sends a new source only when the edit's text differs from it.
  String linkSource_;
  // Length of the file part of the source, from GetLinkSource. Apply clamps it to the length of
  // the edited text.
  ULONG linkFileLength_ = 0;
  // Update option as read. Apply writes a new one only when the radio choice differs.
  DWORD updateOptions_ = 0;
};

namespace {

// Maps each published name to its member, so the names must match the component names the layout
// uses.
void PublishInsertObject(TClassInfo& ci) {
  using F = TOleInsertObjectForm;
  TClassBuilder<F> b(ci);
  b.Field(u"TypeLabel", &F::TypeLabel);
  b.Field(u"TypeList", &F::TypeList);
  b.Field(u"NoTypesLabel", &F::NoTypesLabel);
  b.Field(u"OKButton", &F::OKButton);
  b.Field(u"CancelButton", &F::CancelButton);
}

// Publishes every control of the properties form by name, the same way as for the insert form.
void PublishObjectProperties(TClassInfo& ci) {
  using F = TOleObjectPropertiesForm;
  TClassBuilder<F> b(ci);
  b.Field(u"PageControl", &F::PageControl);
  b.Field(u"GeneralSheet", &F::GeneralSheet);
  b.Field(u"TypeCaption", &F::TypeCaption);
  b.Field(u"TypeValue", &F::TypeValue);
  b.Field(u"SizeCaption", &F::SizeCaption);
  b.Field(u"SizeValue", &F::SizeValue);
  b.Field(u"LocationCaption", &F::LocationCaption);
  b.Field(u"LocationValue", &F::LocationValue);
  b.Field(u"ViewSheet", &F::ViewSheet);
  b.Field(u"ContentRadio", &F::ContentRadio);
  b.Field(u"IconRadio", &F::IconRadio);
  b.Field(u"IconImage", &F::IconImage);
  b.Field(u"ScaleLabel", &F::ScaleLabel);
  b.Field(u"ScaleEdit", &F::ScaleEdit);
  b.Field(u"LinkSheet", &F::LinkSheet);
  b.Field(u"SourceCaption", &F::SourceCaption);
  b.Field(u"SourceEdit", &F::SourceEdit);
  b.Field(u"UpdateCaption", &F::UpdateCaption);
  b.Field(u"AutomaticRadio", &F::AutomaticRadio);
  b.Field(u"ManualRadio", &F::ManualRadio);
  b.Field(u"LastUpdateCaption", &F::LastUpdateCaption);
  b.Field(u"LastUpdateValue", &F::LastUpdateValue);
  b.Field(u"OpenSourceButton", &F::OpenSourceButton);
  b.Field(u"UpdateNowButton", &F::UpdateNowButton);
  b.Field(u"BreakLinkButton", &F::BreakLinkButton);
  b.Field(u"OKButton", &F::OKButton);
  b.Field(u"CancelButton", &F::CancelButton);
}

// The static guard lets only the first call register anything; later calls from either entry point
// return at once. Base UI classes, TMetafile and both forms are registered before the layouts.
void RegisterOleDialogClasses() {
  static TRegisterOnce once;
  if (!once.First()) return;
  RegisterUiClasses();
  RegisterClass(TMetafile::StaticClass());
  RegisterClass(TOleInsertObjectForm::StaticClass());
  RegisterClass(TOleObjectPropertiesForm::StaticClass());
  RegisterLayouts_platform_ui();
}

// Shorthand for the localized platform texts used for every caption.
const Char* PT(TPlatformText t) { return PlatformText(t); }

// A text an information interface returned, freed with the task allocator.
String TakeTaskString(LPOLESTR s) {
  // A null pointer yields an empty string and there is nothing to free.
  if (!s) return String();
  String out(s);
  // The text is copied into out before the task-allocated buffer is released, so out never refers
  // to freed memory.
  CoTaskMemFree(s);
  return out;
}

// Function-local static handler, empty until SetOleUIInsertObjectHandler assigns one.
// OleUIInsertObjectW calls it whenever it tests true.
TOleUIInsertObjectHandler& InsertHandler() {
  static TOleUIInsertObjectHandler h;
  return h;
}

// FILETIME (100 ns since 1601) as the framework's date and time.
String FileTimeText(const FILETIME& ft) {
  // Joins the two 32-bit halves. A zero FILETIME means no update was recorded and is shown with
  // the unknown text.
  const UInt64 ticks = (static_cast<UInt64>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
  if (!ticks) return PT(TPlatformText::OleSizeUnknown);
  // 864000000000 is 100 ns ticks per day (86400 s × 10^7), and 109205 is the day count from the
  // FILETIME epoch to the framework's day zero. So ticks of 864000000000 × 109206 give 1.0.
  const double days = static_cast<double>(ticks) / 864000000000.0 - 109205.0;
  return DateTimeToStr(days);
}

}  // namespace

IMPLEMENT_CLASS_WITH(TOleInsertObjectForm, TForm, PublishInsertObject)
IMPLEMENT_CLASS_WITH(TOleObjectPropertiesForm, TForm, PublishObjectProperties)

// ---- The object-properties sheet ----

TOleObjectPropertiesForm::~TOleObjectPropertiesForm() {
  // The picture handed over by GetViewInfo in FillView. A zero handle, or a form never filled,
  // frees nothing.
  if (viewPicture_) FreeMetafilePict(viewPicture_);
}

// Keeps the record for later calls, fills the three pages in order and opens on the General page.
// FillLink hides the Link tab for objects that are not links.
void TOleObjectPropertiesForm::Fill(OLEUIOBJECTPROPSW& record) {
  record_ = &record;
  GeneralSheet->SetCaption(PT(TPlatformText::OlePageGeneral));
  ViewSheet->SetCaption(PT(TPlatformText::OlePageView));
  LinkSheet->SetCaption(PT(TPlatformText::OlePageLink));
  OKButton->SetCaption(PT(TPlatformText::MsgDlgOK));
  CancelButton->SetCaption(PT(TPlatformText::MsgDlgCancel));
  FillGeneral();
  FillView();
  FillLink();
  PageControl->SetActivePage(GeneralSheet);
}

void TOleObjectPropertiesForm::FillGeneral() {
  TypeCaption->SetCaption(PT(TPlatformText::OleTypeLabel));
  SizeCaption->SetCaption(PT(TPlatformText::OleSizeLabel));
  LocationCaption->SetCaption(PT(TPlatformText::OleLocationLabel));
  // -1 is the sentinel: if GetObjectInfo leaves size untouched, the size label reads as unknown.
  DWORD size = static_cast<DWORD>(-1);
  LPOLESTR label = nullptr, type = nullptr, shortType = nullptr, location = nullptr;
  record_->lpObjInfo->GetObjectInfo(record_->dwObject, &size, &label, &type, &shortType, &location);
  // Label and short type are not shown, but they are still freed.
  TakeTaskString(label);
  TakeTaskString(shortType);
  const String typeName = TakeTaskString(type);
  TypeValue->SetCaption(typeName);
  LocationValue->SetCaption(TakeTaskString(location));
  SizeValue->SetCaption(size == static_cast<DWORD>(-1)
                            ? String(PT(TPlatformText::OleSizeUnknown))
                            : Format(PT(TPlatformText::OleSizeBytes), {IntToStr(static_cast<Int64>(size))}));
  // Uses the caller's caption, or the type name without one, and replaces only the first "%s" with
  // the type name. For example, "%s Properties" with type "Picture" becomes "Picture Properties".
  String caption = record_->lpPS->pszCaption ? String(record_->lpPS->pszCaption) : typeName;
  if (auto at = caption.find(u"%s"); at != String::npos) caption.replace(at, 2, typeName);
  SetCaption(caption);
}

void TOleObjectPropertiesForm::FillView() {
  ContentRadio->SetCaption(PT(TPlatformText::OleDisplayContent));
  IconRadio->SetCaption(PT(TPlatformText::OleDisplayIcon));
  ScaleLabel->SetCaption(PT(TPlatformText::OleScaleLabel));
  // Defaults used when GetViewInfo does not write its outputs.
  int scale = 100;
  DWORD aspect = DVASPECT_CONTENT;
  HGLOBAL picture = 0;
  record_->lpObjInfo->GetViewInfo(record_->dwObject, &picture, &aspect, &scale);
  viewPicture_ = picture;
  viewAspect_ = aspect;
  // A scale of zero or less is treated as 100.
  viewScale_ = scale > 0 ? scale : 100;
  (aspect == DVASPECT_ICON ? IconRadio : ContentRadio)->SetCheckedProp(true);
  ScaleEdit->SetText(IntToStr(viewScale_));
  // With VPF_DISABLESCALE the scale controls are hidden, and ChosenScale ignores the edit.
  const bool scaleShown = !(record_->lpVP->dwFlags & VPF_DISABLESCALE);
  ScaleLabel->SetVisible(scaleShown);
  ScaleEdit->SetVisible(scaleShown);
  // The icon picture, drawn through an enhanced metafile of its size.
  auto* pict = picture ? static_cast<METAFILEPICT*>(GlobalLock(picture)) : nullptr;
  // No picture, or a failed lock, leaves the icon image empty.
  if (!pict) return;
  HDC screen = GetDC(0);
  const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(0, screen);
  // Extents are in hundredths of a millimetre, 2540 per inch. So xExt 2540 at 96 dpi draws 96
  // pixels wide.
  const Integer w = static_cast<Integer>(std::lround(pict->xExt * dpiX / 2540.0));
  const Integer h = static_cast<Integer>(std::lround(pict->yExt * dpiY / 2540.0));
  TFreePtr<TMetafile> metafile(new TMetafile);
  metafile->SetMMWidth(pict->xExt);
  metafile->SetMMHeight(pict->yExt);
  {
    // The canvas lives in its own block so it is destroyed, finishing the recording, before the
    // metafile is given to the image.
    TMetafileCanvas canvas(metafile.get(), nullptr);
    DrawMetafilePict(canvas.Handle(), *pict, RECT{0, 0, w, h});
  }
  // Unlocked only after drawing, since pict points into the locked memory.
  GlobalUnlock(picture);
  IconImage->Picture()->SetGraphic(metafile.get());
}

void TOleObjectPropertiesForm::FillLink() {
  // For non-links the method returns before any link call. The link members keep their defaults
  // and the three buttons stay unhooked.
  const bool isLink = (record_->dwFlags & OPF_OBJECTISLINK) != 0;
  LinkSheet->SetTabVisible(isLink);
  if (!isLink) return;
  SourceCaption->SetCaption(PT(TPlatformText::OleLinkSourceLabel));
  UpdateCaption->SetCaption(PT(TPlatformText::OleUpdateLabel));
  AutomaticRadio->SetCaption(PT(TPlatformText::OleUpdateAutomatic));
  ManualRadio->SetCaption(PT(TPlatformText::OleUpdateManual));
  LastUpdateCaption->SetCaption(PT(TPlatformText::OleLastUpdateLabel));
  OpenSourceButton->SetCaption(PT(TPlatformText::OleOpenSource));
  UpdateNowButton->SetCaption(PT(TPlatformText::OleUpdateNow));
  BreakLinkButton->SetCaption(PT(TPlatformText::OleBreakLink));
  IOleUILinkInfo* info = record_->lpLinkInfo;
  const DWORD link = record_->dwLink;
  LPOLESTR name = nullptr, full = nullptr, shortType = nullptr;
  BOOL available = TRUE, selected = TRUE;
  // Availability and selection are read but not used.
  info->GetLinkSource(link, &name, &linkFileLength_, &full, &shortType, &available, &selected);
  TakeTaskString(full);
  TakeTaskString(shortType);
  linkSource_ = TakeTaskString(name);
  SourceEdit->SetText(linkSource_);
  // Preset so that a call which writes nothing means automatic. Only OLEUPDATE_ONCALL selects
  // Manual; any other value selects Automatic.
  updateOptions_ = OLEUPDATE_ALWAYS;
  info->GetLinkUpdateOptions(link, &updateOptions_);
  (updateOptions_ == OLEUPDATE_ONCALL ? ManualRadio : AutomaticRadio)->SetCheckedProp(true);
  // Zero-initialized, so a failed GetLastUpdate shows the unknown text.
  FILETIME last{};
  info->GetLastUpdate(link, &last);
  LastUpdateValue->SetCaption(FileTimeText(last));
  // The link page flags make the source read-only and disable each button separately.
  const DWORD flags = record_->lpLP->dwFlags;
  SourceEdit->SetReadOnly((flags & ELF_DISABLECHANGESOURCE) != 0);
  OpenSourceButton->SetEnabled(!(flags & ELF_DISABLEOPENSOURCE));
  UpdateNowButton->SetEnabled(!(flags & ELF_DISABLEUPDATENOW));
  BreakLinkButton->SetEnabled(!(flags & ELF_DISABLECANCELLINK));
  // Handlers are hooked only for links, because each one uses lpLinkInfo and dwLink.
  OpenSourceButton->OnClick = TNotifyEvent(this, &TOleObjectPropertiesForm::OpenSourceClick);
  UpdateNowButton->OnClick = TNotifyEvent(this, &TOleObjectPropertiesForm::UpdateNowClick);
  BreakLinkButton->OnClick = TNotifyEvent(this, &TOleObjectPropertiesForm::BreakLinkClick);
}

// These act at once, not on OK, and Cancel does not undo them.
void TOleObjectPropertiesForm::OpenSourceClick(TObject*) { record_->lpLinkInfo->OpenLinkSource(record_->dwLink); }
void TOleObjectPropertiesForm::UpdateNowClick(TObject*) {
  record_->lpLinkInfo->UpdateLink(record_->dwLink, TRUE, FALSE);
}
void TOleObjectPropertiesForm::BreakLinkClick(TObject*) { record_->lpLinkInfo->CancelLink(record_->dwLink); }

// Returns the stored scale when scaling is disabled. Otherwise it parses the edit and falls back
// on bad or non-positive input: "150" gives 150, while "abc" or "-5" give viewScale_.
Integer TOleObjectPropertiesForm::ChosenScale() const {
  if (record_->lpVP->dwFlags & VPF_DISABLESCALE) return viewScale_;
  const Integer v = StrToIntDef(ScaleEdit->Text(), viewScale_);
  return v > 0 ? v : viewScale_;
}

void TOleObjectPropertiesForm::Apply() {
  // Sends the view only when the aspect or scale changed, always with the original picture handle.
  const DWORD aspect = IconRadio->Checked() ? DVASPECT_ICON : DVASPECT_CONTENT;
  const Integer scale = ChosenScale();
  if (aspect != viewAspect_ || scale != viewScale_)
    record_->lpObjInfo->SetViewInfo(record_->dwObject, viewPicture_, aspect, scale,
                                    (record_->lpVP->dwFlags & VPF_SELECTRELATIVE) != 0);
  // Non-links stop after the view settings.
  if (!(record_->dwFlags & OPF_OBJECTISLINK)) return;
  IOleUILinkInfo* info = record_->lpLinkInfo;
  String source = SourceEdit->Text();
  if (source != linkSource_) {
    ULONG eaten = 0;
    // The file part cannot exceed the new text. A source read with file length 8 and edited to "x"
    // is sent with length 1.
    const ULONG fileLength = std::min<ULONG>(linkFileLength_, static_cast<ULONG>(source.size()));
    info->SetLinkSource(record_->dwLink, source.data(), fileLength, &eaten, TRUE);
  }
  // Writes the option only when it differs from what FillLink read.
  const DWORD options = ManualRadio->Checked() ? OLEUPDATE_ONCALL : OLEUPDATE_ALWAYS;
  if (options != updateOptions_) info->SetLinkUpdateOptions(record_->dwLink, options);
}

// ---- Entry points ----

UINT OleUIInsertObjectW(OLEUIINSERTOBJECTW* record) {
  // Null and size checks come first, so a custom handler only ever sees a well-formed record.
  if (!record) return OLEUI_ERR_STRUCTURENULL;
  if (record->cbStruct != sizeof(OLEUIINSERTOBJECTW)) return OLEUI_ERR_CBSTRUCT;
  // A handler that tests true replaces the built-in form entirely, and its return value is the
  // result.
  if (InsertHandler()) return InsertHandler()(*record);
  // Cleared so the caller never receives a picture for the built-in path.
  record->hMetaPict = 0;
  RegisterOleDialogClasses();
  // TFreePtr frees the form on every return path.
  TFreePtr<TOleInsertObjectForm> form(Create<TOleInsertObjectForm>(Application));
  form->SetCaption(record->lpszCaption && *record->lpszCaption ? String(record->lpszCaption)
                                                               : String(PT(TPlatformText::OleInsertObjectCaption)));
  form->TypeLabel->SetCaption(PT(TPlatformText::OleObjectTypeLabel));
  form->NoTypesLabel->SetCaption(PT(TPlatformText::OleNoObjectTypes));
  form->OKButton->SetCaption(PT(TPlatformText::MsgDlgOK));
  form->CancelButton->SetCaption(PT(TPlatformText::MsgDlgCancel));
  // No object server exists here, so the list stays empty and OK disabled:
  // however the window closes, nothing was inserted.
  form->ShowModal();
  // The built-in path always reports cancel.
  return OLEUI_CANCEL;
}

UINT OleUIObjectPropertiesW(OLEUIOBJECTPROPSW* record) {
  if (!record) return OLEUI_ERR_STRUCTURENULL;
  if (record->cbStruct != sizeof(OLEUIOBJECTPROPSW)) return OLEUI_ERR_CBSTRUCT;
  // Checks run in a fixed order, each with its own error code: property sheet header, then
  // sub-records, then their sizes, then link info.
  if (!record->lpPS) return OLEUI_OPERR_PROPSHEETNULL;
  if (record->lpPS->dwSize != sizeof(PROPSHEETHEADERW)) return OLEUI_OPERR_PROPSHEETINVALID;
  const bool isLink = (record->dwFlags & OPF_OBJECTISLINK) != 0;
  if (!record->lpObjInfo || !record->lpGP || !record->lpVP || (isLink && !record->lpLP))
    return OLEUI_OPERR_SUBPROPNULL;
  // lpLP's size is checked whenever it is present, even for an object that is not a link.
  if (record->lpGP->cbStruct != sizeof(OLEUIGNRLPROPSW) || record->lpVP->cbStruct != sizeof(OLEUIVIEWPROPSW) ||
      (record->lpLP && record->lpLP->cbStruct != sizeof(OLEUILINKPROPSW)))
    return OLEUI_OPERR_SUBPROPINVALID;
  // A link needs lpLinkInfo, since FillLink and the button handlers call it.
  if (isLink && !record->lpLinkInfo) return OLEUI_OPERR_PROPSINVALID;
  RegisterOleDialogClasses();
  TFreePtr<TOleObjectPropertiesForm> form(Create<TOleObjectPropertiesForm>(Application));
  form->Fill(*record);
  // Changes are written back only when the form closes with OK.
  if (form->ShowModal() != mrOk) return OLEUI_CANCEL;
  form->Apply();
  return OLEUI_OK;
}

// Replaces any earlier handler. Assigning one that tests false brings back the built-in form.
void SetOleUIInsertObjectHandler(TOleUIInsertObjectHandler handler) { InsertHandler() = std::move(handler); }
