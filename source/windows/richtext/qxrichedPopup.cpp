// The rich edit's pop-up menus: the default menu and its rules, the OLE
// object's items and verbs, the insert-object and object-properties
// dialogs.
#include "platform/core/OleErrors.h"
#include "platform/core/OleStorage.h"
#include "platform/core/SysRoutines.h"
#include "platform/graphics/Metafile.h"
#include "platform/ui/Menus.h"
#include "platform/ui/OleDlg.h"
#include "platform/ui/RichOle.h"
#include "source/windows/foundation/QxByName.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichedWindowInternal.h"
#include "source/windows/richtext/qxrichobjinfo.h"
#include "source/windows/richtext/qxrichole.h"

namespace {

using Labels = TqxRichEditPopupMenuLabels;
using Option = TqxRichEditPopupOption;
using E = TqxCustomRichEdit;

// Flips a check item: the style is set to the opposite of its mark.
template <void (E::*Set)(bool)>
void Toggle(E& Edit, TMenuItem* Item) {
  // Reads the mark before changing anything, so the new style is the opposite of what the menu
  // shows. DefaultPopupMenuPopup set that mark from the selection. Example: on bold text the item
  // is checked, so a click calls SetBold(false).
  const bool on = !Item->Checked();
  (Edit.*Set)(on);
  // Keeps the mark in step with the style just applied until the next popup recomputes it from the
  // selection.
  Item->SetChecked(on);
}

}  // namespace

// A row of the default menu: the item, its caption setting (none for a
// separator), the option that shows it and its action.
struct TqxCustomRichEdit::TPopupRow {
  // A member pointer, so the one static table serves every edit; CreateDefaultPopupMenu stores
  // each new item through it and the other methods read the item back the same way.
  TMenuItem* E::*Item;
  // Null marks a separator: it gets the caption "-", no click handler, and is skipped by the
  // caption refresh and by the visibility loop.
  const String& (Labels::*Caption)() const;
  // The option whose presence shows the item; for separator rows it is not read, since their
  // visibility is worked out from the options on both sides.
  Option Shown;
  // Receives the edit and the clicked item; null for separators, which therefore get no OnClick.
  void (*Action)(E& Edit, TMenuItem* Item);
};

// The table order is the menu order, because CreateDefaultPopupMenu appends one item per row in
// sequence.
const TqxCustomRichEdit::TPopupRow TqxCustomRichEdit::kPopupRows[] = {
    {&E::PopupEdit, &Labels::EditCaption, Option::rpoPopupEdit, [](E& e, TMenuItem*) { e.Execute(); }},
    {&E::PopupSep1, nullptr, Option::rpoPopupEdit, nullptr},
    {&E::PopupCut, &Labels::CutCaption, Option::rpoPopupCut, [](E& e, TMenuItem*) { e.CutToClipboard(); }},
    {&E::PopupCopy, &Labels::CopyCaption, Option::rpoPopupCopy, [](E& e, TMenuItem*) { e.CopyToClipboard(); }},
    {&E::PopupPaste, &Labels::PasteCaption, Option::rpoPopupPaste, [](E& e, TMenuItem*) { e.PasteFromClipboard(); }},
    {&E::PopupSep2, nullptr, Option::rpoPopupEdit, nullptr},
    {&E::PopupBold, &Labels::BoldCaption, Option::rpoPopupBold, &Toggle<&E::SetBold>},
    {&E::PopupItalic, &Labels::ItalicCaption, Option::rpoPopupItalic, &Toggle<&E::SetItalic>},
    {&E::PopupUnderline, &Labels::UnderlineCaption, Option::rpoPopupUnderline, &Toggle<&E::SetUnderline>},
    {&E::PopupSep3, nullptr, Option::rpoPopupEdit, nullptr},
    {&E::PopupFont, &Labels::FontCaption, Option::rpoPopupFont, [](E& e, TMenuItem*) { e.ExecuteFontDialog(); }},
    {&E::PopupBullet, &Labels::BulletStyleCaption, Option::rpoPopupBullet, &Toggle<&E::SetBullet>},
    {&E::PopupParagraph, &Labels::ParagraphCaption, Option::rpoPopupParagraph,
     [](E& e, TMenuItem*) { e.ExecuteParagraphDialog(); }},
    {&E::PopupTabs, &Labels::TabsCaption, Option::rpoPopupTabs, [](E& e, TMenuItem*) { e.ExecuteTabDialog(); }},
    {&E::PopupSep4, nullptr, Option::rpoPopupEdit, nullptr},
    {&E::PopupFind, &Labels::FindCaption, Option::rpoPopupFind, [](E& e, TMenuItem*) { e.ExecuteFindDialog(); }},
    {&E::PopupReplace, &Labels::ReplaceCaption, Option::rpoPopupReplace,
     [](E& e, TMenuItem*) { e.ExecuteReplaceDialog(); }},
    {&E::PopupSep5, nullptr, Option::rpoPopupEdit, nullptr},
    {&E::PopupInsertObject, &Labels::InsertObjectCaption, Option::rpoPopupInsertObject,
     [](E& e, TMenuItem*) { e.InsertObjectDialog(); }},
    {&E::PopupSpellCheck, &Labels::SpellCheckCaption, Option::rpoPopupMSWordSpellCheck,
     [](E& e, TMenuItem*) { e.MSWordSpellChecker(); }},
};

namespace {

// The captions in use: the global settings', else the defaults.
template <class F>
void WithLabels(F&& Use) {
  // The global labels are used only when both the global settings and their rich-edit part exist.
  if (qxGlobalIntl && qxGlobalIntl->RichEdit()) {
    Use(*qxGlobalIntl->RichEdit()->PopupMenuLabels());
    return;
  }
  // A local default set lives only for this call, so Use must not keep a reference to it.
  Labels defaults;
  Use(defaults);
}

// The options from First on (in the option order) that are in Set.
bool AnyFrom(TqxRichEditPopupOptions Set, Option First) {
  // Walks the option values numerically from First up to rpoPopupMSWordSpellCheck. Example:
  // AnyFrom(options, rpoPopupBold) is true when any option from bold onward in the enumeration is
  // set.
  for (Integer i = static_cast<Integer>(First); i <= static_cast<Integer>(Option::rpoPopupMSWordSpellCheck); ++i)
    if (Set.Contains(static_cast<Option>(i))) return true;
  return false;
}

// True when any listed option is in Set; an empty list gives false.
bool AnyOf(TqxRichEditPopupOptions Set, std::initializer_list<Option> Options) {
  for (Option o : Options)
    if (Set.Contains(o)) return true;
  return false;
}

// Raises a failed OLE call's error.
void OleCheck(HRESULT Result) {
  // Only failure codes raise; S_FALSE and other success codes pass.
  if (FAILED(Result)) OleSysError(Result);
}

// Releases interfaces at the end of a scope.
class TReleaseAll {
 public:
  // Keeps the addresses of the interface pointers, not their values, so pointers filled in later
  // through out-parameters are still released.
  explicit TReleaseAll(std::initializer_list<IUnknown**> Held) : held_(Held) {}
  // Releases in the listed order and nulls each pointer, so a pointer reached twice is released
  // once.
  ~TReleaseAll() {
    for (IUnknown** p : held_)
      if (*p) {
        (*p)->Release();
        *p = nullptr;
      }
  }
  // Copying is forbidden so that two guards never release the same pointers.
  TReleaseAll(const TReleaseAll&) = delete;
  TReleaseAll& operator=(const TReleaseAll&) = delete;

 private:
  std::vector<IUnknown**> held_;
};

// Lets typed interface pointers join a TReleaseAll list.
template <class T>
IUnknown** AsUnknown(T** p) {
  return reinterpret_cast<IUnknown**>(p);
}

}  // namespace

void TqxCustomRichEdit::RefreshPopupCaptions() {
  // Before the default menu exists there are no items to caption.
  if (!DefaultPopupMenu) return;
  WithLabels([this](const Labels& labels) {
    for (const TPopupRow& row : kPopupRows) {
      // Null items and separators are skipped; every other item takes its caption from the labels
      // now in use.
      TMenuItem* item = this->*row.Item;
      if (item && row.Caption) item->SetCaption((labels.*row.Caption)());
    }
  });
}

// ---- The default menu ----------------------------------------------------------------------

void TqxCustomRichEdit::CreateDefaultPopupMenu() {
  DefaultPopupMenu = new TPopupMenu(this);
  // Runs on every opening, which is where visibility, enabling and check marks are set; creation
  // sets only captions.
  DefaultPopupMenu->OnPopup = TNotifyEvent(this, &TqxCustomRichEdit::DefaultPopupMenuPopup);
  for (const TPopupRow& row : kPopupRows) {
    // Each row gets a new item; only rows with an action get the shared click handler, and the
    // item is stored in the edit's field for that row.
    auto* item = new TMenuItem(DefaultPopupMenu);
    if (!row.Caption) item->SetCaption(u"-");
    if (row.Action) item->OnClick = TNotifyEvent(this, &TqxCustomRichEdit::PopupItemClick);
    DefaultPopupMenu->Items()->Add(item);
    this->*row.Item = item;
  }
  // Captions are set only after every item exists and has been stored.
  RefreshPopupCaptions();
}

// One handler serves every item: it finds the row whose stored item is the sender and runs that
// row's action. A sender matching no row does nothing.
void TqxCustomRichEdit::PopupItemClick(TObject* Sender) {
  for (const TPopupRow& row : kPopupRows)
    if (row.Action && this->*row.Item == Sender) {
      row.Action(*this, this->*row.Item);
      return;
    }
}

void TqxCustomRichEdit::DefaultPopupMenuPopup(TObject*) {
  // The click that opened the menu is spent; a version forced for the
  // release goes back.
  BeforePopup = false;
  // Zero means nothing to restore; clearing it makes the restore happen only once.
  if (OrigWin32MajorVersion) {
    SystemProfile().MajorVersion = static_cast<DWORD>(OrigWin32MajorVersion);
    OrigWin32MajorVersion = 0;
  }
  // Spelling needs a checker.
  TqxRichEditPopupOptions options = FPopupOptions;
  // Works on a copy, so the edit's configured options stay unchanged. The spelling item stays only
  // for an edit of the named kind or one with an OnSpellCheck handler.
  if (!qxIsKindOfNamed(this, u"TqxDBRichEditMSWord") && !OnSpellCheck) options.Exclude(Option::rpoPopupMSWordSpellCheck);
  // Read-only: viewing, the clipboard and find only.
  const bool readOnly = GetReadOnly();
  // The intersection keeps only those of the five already chosen. Example: {Bold, Copy, Find}
  // becomes {Copy, Find}.
  if (readOnly)
    options *= TqxRichEditPopupOptions{Option::rpoPopupEdit, Option::rpoPopupCut, Option::rpoPopupCopy,
                                       Option::rpoPopupPaste, Option::rpoPopupFind};
  WithLabels([&](const Labels& labels) {
    // One item serves both modes; only its caption changes with read-only.
    if (PopupEdit) PopupEdit->SetCaption(readOnly ? labels.ViewCaption() : labels.EditCaption());
  });
  // Items by option; separators where something stands on both sides.
  const bool ole = !FOleOptions.Contains(TqxRichEditOleOption::reoDisableOLE);
  for (const TPopupRow& row : kPopupRows)
    if (row.Caption && this->*row.Item) (this->*row.Item)->SetVisible(options.Contains(row.Shown));
  const bool insertObject = options.Contains(Option::rpoPopupInsertObject) && ole;
  // Overrides the loop's result, so inserting needs both its option and OLE not disabled.
  if (PopupInsertObject) PopupInsertObject->SetVisible(insertObject);
  const bool findOrReplace = AnyOf(options, {Option::rpoPopupFind, Option::rpoPopupReplace});
  const bool spelling = options.Contains(Option::rpoPopupMSWordSpellCheck);
  // The first separator follows the edit item only when that item is visible and some later item
  // is chosen.
  if (PopupSep1) PopupSep1->SetVisible(PopupEdit && PopupEdit->Visible() && AnyFrom(options, Option::rpoPopupCut));
  if (PopupSep2)
    PopupSep2->SetVisible(AnyOf(options, {Option::rpoPopupCut, Option::rpoPopupCopy, Option::rpoPopupPaste}) &&
                          AnyFrom(options, Option::rpoPopupBold));
  if (PopupSep3)
    PopupSep3->SetVisible(AnyOf(options, {Option::rpoPopupBold, Option::rpoPopupItalic, Option::rpoPopupUnderline}) &&
                          AnyFrom(options, Option::rpoPopupFont));
  if (PopupSep4)
    PopupSep4->SetVisible(AnyOf(options, {Option::rpoPopupFont, Option::rpoPopupBullet, Option::rpoPopupParagraph,
                                          Option::rpoPopupTabs}) &&
                          (findOrReplace || insertObject || spelling));
  // This separator stands between find/replace and insert-object, so it needs both.
  if (PopupSep5) PopupSep5->SetVisible(insertObject && findOrReplace);
  // What can be done now.
  const bool canCut = CanCut();
  // CanCut also gates copying, so copy stays enabled while read-only, but cut and paste do not.
  if (PopupCut) PopupCut->SetEnabled(canCut && !readOnly);
  if (PopupCopy) PopupCopy->SetEnabled(canCut);
  if (PopupPaste) PopupPaste->SetEnabled(CanPaste() && !readOnly);
  // Marks from the selection.
  if (PopupBullet) PopupBullet->SetChecked(Numbering() == TqxRichEditNumberingLetter::renBullet);
  // Marks come from the selection's style; Toggle inverts exactly these when clicked.
  const TFontStyles style = SelAttributes()->Style();
  if (PopupBold) PopupBold->SetChecked(style.Contains(TFontStyle::fsBold));
  if (PopupItalic) PopupItalic->SetChecked(style.Contains(TFontStyle::fsItalic));
  if (PopupUnderline) PopupUnderline->SetChecked(style.Contains(TFontStyle::fsUnderline));
}

// ---- The object's items and verbs --------------------------------------------------------------

TPopupMenu* TqxCustomRichEdit::GetPopupMenu() {
  TPopupMenu* menu = TCustomRichEdit::GetPopupMenu();
  if (menu) menu->SetPopupComponent(this);
  // The menu comes back unchanged when there is none, the adjust option is off, or there is no OLE
  // interface.
  if (!menu || !FOleOptions.Contains(TqxRichEditOleOption::reoAdjustPopupMenu) || !FRichEditOle) return menu;
  // Frees the items the previous call added and recorded here, so repeated openings do not pile
  // them up.
  if (OleMenuItemList) {
    for (Integer i = 0; i < OleMenuItemList->Count(); ++i) static_cast<TMenuItem*>(OleMenuItemList->Items(i))->Free();
    OleMenuItemList->Clear();
  }
  REOBJECT record;
  // The previously held object is released before the newly returned reference is kept in
  // FOleSelObject until the next call.
  const HRESULT asked = FRichEditOle->GetObject(REO_IOB_SELECTION, &record, REO_GETOBJ_POLEOBJ);
  if (FOleSelObject) FOleSelObject->Release();
  FOleSelObject = SUCCEEDED(asked) ? record.poleobj : nullptr;
  // With no object selected, the verb lists are emptied and the menu gets no object items.
  if (!FOleSelObject) {
    if (FVerbMenu) FVerbMenu->Items()->Clear();
    if (FObjectVerbs) FObjectVerbs->Clear();
    return menu;
  }
  // Every added item is recorded so the next call can remove it.
  auto append = [&](TMenuItem* item) {
    menu->Items()->Add(item);
    if (OleMenuItemList) OleMenuItemList->Add(item);
  };
  auto* separator = new TMenuItem(menu);
  separator->SetCaption(u"-");
  append(separator);
  auto* properties = new TMenuItem(menu);
  WithLabels([&](const Labels& labels) { properties->SetCaption(labels.ObjectPropertiesCaption()); });
  properties->OnClick = TNotifyEvent(this, &TqxCustomRichEdit::ObjectPropertiesItemClick);
  append(properties);
  LPOLESTR typeName = nullptr;
  // The result is not checked: on failure typeName stays null and only the " &Object" suffix
  // remains.
  FOleSelObject->GetUserType(USERCLASSTYPE_FULL, &typeName);
  auto* object = new TMenuItem(menu);
  object->SetCaption(qxTakeTaskString(typeName) + u" &Object");
  append(object);
  // Read-only: the object item is shown disabled and no verbs are loaded.
  if (GetReadOnly()) {
    object->SetEnabled(false);
    return menu;
  }
  LoadVerbList();
  if (!FObjectVerbs) return menu;
  for (Integer i = 0; i < FObjectVerbs->Count(); ++i) {
    auto* verb = new TMenuItem(object);
    verb->SetCaption(FObjectVerbs->Strings(i));
    // The tag is the list index, not the verb number; DoVerb maps it back.
    verb->SetTag(i);
    const auto value = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(FObjectVerbs->Objects(i)));
    // The low 16 bits hold the verb number; verb 0 becomes the default item. Example: 0x00080000
    // gives 0, so it is the default.
    verb->SetDefault(static_cast<SHORT>(value & 0xFFFF) == 0);
    verb->OnClick = TNotifyEvent(this, &TqxCustomRichEdit::VerbItemClick);
    object->Add(verb);
  }
  return menu;
}

// Always empties the verb menu and the list first, then stops if there is no list or no selected
// object.
void TqxCustomRichEdit::LoadVerbList() {
  if (FVerbMenu) FVerbMenu->Items()->Clear();
  if (!FObjectVerbs) return;
  FObjectVerbs->Clear();
  if (!FOleSelObject) return;
  IEnumOLEVERB* verbs = nullptr;
  if (FAILED(FOleSelObject->EnumVerbs(&verbs)) || !verbs) return;
  OLEVERB verb;
  ULONG fetched = 0;
  // Fetches one verb at a time. The list ends at the first verb with a negative number or without
  // the container-menu attribute.
  while (verbs->Next(1, &verb, &fetched) == S_OK && fetched == 1) {
    const String name = qxTakeTaskString(verb.lpszVerbName);
    if (verb.lVerb < 0 || !(verb.grfAttribs & OLEVERBATTRIB_ONCONTAINERMENU)) break;
    // Packs the verb number into the low 16 bits and its menu flags into the high 16 bits.
    // Example: verb 1 with flags 0x0008 gives 0x00080001.
    const DWORD value = (static_cast<DWORD>(verb.lVerb) & 0xFFFF) | (static_cast<DWORD>(verb.fuFlags) << 16);
    FObjectVerbs->AddObject(name, reinterpret_cast<TObject*>(static_cast<UINT_PTR>(value)));
    // Clears the record before the next fetch.
    verb = OLEVERB{};
  }
  verbs->Release();
}

void TqxCustomRichEdit::VerbItemClick(TObject* Sender) {
  // Only menu items are acted on; other senders are ignored.
  if (auto* item = DynCast<TMenuItem>(Sender)) DoVerb(static_cast<Integer>(item->Tag()));
}

void TqxCustomRichEdit::ObjectPropertiesItemClick(TObject*) { ObjectPropertiesDialog(); }

void TqxCustomRichEdit::DoVerb(Integer Verb) {
  if (!FRichEditOle || !FOleSelObject) return;
  // Zero and negative values are taken as verb numbers as they stand; -65536 is mapped to the
  // primary verb.
  LONG number = Verb;
  if (Verb > 0) {
    // An empty list is loaded first so the index can be mapped.
    if (FObjectVerbs && FObjectVerbs->Count() == 0) LoadVerbList();
    // An index past the list raises EOleError.
    if (!FObjectVerbs || Verb >= FObjectVerbs->Count()) throw EOleError(u"Invalid Verb");
    const auto value = static_cast<DWORD>(reinterpret_cast<UINT_PTR>(FObjectVerbs->Objects(Verb)));
    // The SHORT cast sign-extends the low 16 bits. Example: a stored value of 0x00080003 gives
    // verb 3.
    number = static_cast<SHORT>(value & 0xFFFF);
  } else if (Verb == -65536) {
    number = OLEIVERB_PRIMARY;
  }
  IOleClientSite* site = nullptr;
  OleCheck(FRichEditOle->GetClientSite(&site));
  // The site is released at scope end even when DoVerb raises.
  TReleaseAll release{AsUnknown(&site)};
  RECT client{};
  // The edit's client rectangle becomes the object's position rectangle; without a window handle,
  // the rectangle is empty and the window is 0.
  if (HandleAllocated()) GetClientRect(Handle(), &client);
  OleCheck(FOleSelObject->DoVerb(number, nullptr, site, 0, HandleAllocated() ? Handle() : 0, &client));
}

// ---- The OLE dialogs ---------------------------------------------------------------------------

bool TqxCustomRichEdit::InsertObjectDialog() {
  if (!FRichEditOle) return false;
  OLEUIINSERTOBJECTW data;
  Char fileName[256] = {};
  REOBJECT record;
  IOleClientSite* site = nullptr;
  ILockBytes* bytes = nullptr;
  IStorage* storage = nullptr;
  IOleObject* object = nullptr;
  // All four interfaces are released at scope end on every path, including failures after the
  // dialog.
  TReleaseAll release{AsUnknown(&object), AsUnknown(&storage), AsUnknown(&bytes), AsUnknown(&site)};
  // Frees any icon metafile the dialog returned. It is declared after the release guard, so it is
  // destroyed first.
  struct TIconFree {
    HGLOBAL& Icon;
    ~TIconFree() {
      if (Icon) FreeMetafilePict(Icon);
      Icon = 0;
    }
  } iconFree{data.hMetaPict};
  FRichEditOle->GetClientSite(&site);
  // An in-memory compound file: lock bytes on a global block that is freed on release, with a
  // docfile on top that the new object is created into.
  OleCheck(CreateILockBytesOnHGlobal(0, true, &bytes));
  OleCheck(StgCreateDocfileOnILockBytes(bytes, STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_READWRITE, 0, &storage));
  data.dwFlags = IOF_SELECTCREATENEW | IOF_CREATENEWOBJECT | IOF_CREATEFILEOBJECT | IOF_CREATELINKOBJECT |
                 IOF_VERIFYSERVERSEXIST;
  data.hWndOwner = HandleAllocated() ? Handle() : 0;
  data.lpszFile = fileName;
  // Matches fileName's 256 characters.
  data.cchFile = 256;
  data.iid = IID_IOleObject;
  data.oleRender = OLERENDER_DRAW;
  data.lpIOleClientSite = site;
  data.lpIStorage = storage;
  // The dialog creates the object and writes its pointer into object.
  data.ppvObj = reinterpret_cast<void**>(&object);
  const bool accepted = OleUIInsertObject(&data) == OLEUI_OK;
  if (!accepted) return false;
  if (GetTextLen() == 0) BeginEditing();
  record.cp = REO_CP_SELECTION;
  record.clsid = data.clsid;
  record.poleobj = object;
  record.pstg = storage;
  record.polesite = site;
  record.dvaspect = DVASPECT_CONTENT;
  record.dwFlags = REO_RESIZABLE;
  // After the dialog, the flags hold the user's choice; a newly created object is also marked
  // blank.
  if (data.dwFlags & IOF_SELECTCREATENEW) record.dwFlags |= REO_BLANK;
  OleCheck(qxOleSetDisplayAspect(object, (data.dwFlags & IOF_CHECKDISPLAYASICON) != 0, data.hMetaPict,
                                 record.dvaspect));
  CHARRANGE selection{};
  // Reads the selection before inserting, because the object goes in at its start.
  Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
  OleCheck(FRichEditOle->InsertObject(&record));
  // Selects the one position the object now takes. Example: a selection of 10..15 becomes 10..11.
  CHARRANGE inserted{selection.cpMin, selection.cpMin + 1};
  Perform(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&inserted));
  Perform(EM_SCROLLCARET, 0, 0);
  // Applies the aspect to the object just selected, which is the new one.
  FRichEditOle->SetDvaspect(REO_IOB_SELECTION, record.dvaspect);
  // Only a newly created object is opened for editing; file and link objects are not.
  if (data.dwFlags & IOF_SELECTCREATENEW) {
    RECT client{};
    if (HandleAllocated()) GetClientRect(Handle(), &client);
    object->DoVerb(OLEIVERB_SHOW, nullptr, site, 0, HandleAllocated() ? Handle() : 0, &client);
  }
  return true;
}

bool TqxCustomRichEdit::ObjectPropertiesDialog() {
  // Only a selection that is exactly one object opens the dialog.
  if (!FRichEditOle || SelectionType() != TqxRichSelectionType{TqxRichSelection::qxstObject}) return false;
  REOBJECT record;
  const HRESULT asked = FRichEditOle->GetObject(REO_IOB_SELECTION, &record, REO_GETOBJ_POLEOBJ | REO_GETOBJ_POLESITE);
  // The guard is set before the checks, so returned pointers are released on the early return too.
  TReleaseAll release{AsUnknown(&record.poleobj), AsUnknown(&record.polesite), AsUnknown(&record.pstg)};
  // An object active in place gets no dialog.
  if (FAILED(asked) || !record.poleobj || (record.dwFlags & REO_INPLACEACTIVE)) return false;
  const bool link = (record.dwFlags & REO_LINK) != 0;
  OLEUIOBJECTPROPSW props;
  // Conversion is always disabled; a link also gets the link page.
  props.dwFlags = OPF_DISABLECONVERT | (link ? OPF_OBJECTISLINK : 0);
  PROPSHEETHEADERW sheet;
  sheet.hwndParent = HandleAllocated() ? Handle() : 0;
  sheet.pszCaption = u"%s Properties";
  // The dialog calls back into these objects; the smart pointers keep them alive until the call
  // returns.
  TComPtr<TqxOleUIObjInfo> objectInfo(new TqxOleUIObjInfo(this, record));
  TComPtr<TqxOleUILinkInfo> linkInfo;
  if (link) linkInfo = TComPtr<TqxOleUILinkInfo>(new TqxOleUILinkInfo(this, record));
  OLEUIGNRLPROPSW general;
  OLEUIVIEWPROPSW view;
  // The view page's scaling controls are disabled.
  view.dwFlags = VPF_DISABLESCALE;
  OLEUILINKPROPSW linkPage;
  // The link page's cancel-link control is disabled.
  linkPage.dwFlags = ELF_DISABLECANCELLINK;
  props.lpPS = &sheet;
  props.lpObjInfo = objectInfo.get();
  props.lpLinkInfo = linkInfo.get();
  // The first link's handle comes from GetNextLink(0); it is 0 when the object is not a link.
  props.dwLink = linkInfo ? linkInfo->GetNextLink(0) : 0;
  props.lpGP = &general;
  props.lpVP = &view;
  props.lpLP = &linkPage;
  // Each page points back to the shared properties record.
  general.lpOP = view.lpOP = linkPage.lpOP = &props;
  // True only when the user confirms with OK.
  return OleUIObjectProperties(&props) == OLEUI_OK;
}
