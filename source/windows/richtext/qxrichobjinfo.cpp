/*
 * Answers the OLE property and link dialogs' questions about one object embedded in a rich edit.
 * TqxHeldReObject copies an REOBJECT and holds one reference on its object, storage and site until
 * it is destroyed. TqxOleUIObjInfo gives names from the object's user type, a location made from
 * the edit's Title and the application title, and the icon or content view, switching the view
 * through the edit's IRichEditOle. TqxOleUILinkInfo asks for IOleLink when it is built and
 * forwards update options, the source name and update or open requests to it, with the edit itself
 * standing for the single link. Failed updates and opens go to the application's error box, while
 * the method still returns S_OK.
 */
#include "source/windows/richtext/qxrichobjinfo.h"

#include <algorithm>

#include "platform/core/OleErrors.h"
#include "platform/core/SysUtils.h"
#include "platform/ui/Forms.h"
#include "source/windows/richtext/qxriched.h"
#include "source/windows/richtext/qxrichole.h"

namespace {

const Char* const kLinkCaption = u"Link Properties";
const Char* const kInvalidSource = u"Cannot link to an invalid source.";
const Char* const kBreakLinkRefused = u"Break link operation is not supported.";

// A failure of the link, shown in the application's error box.
void ShowFailure(HRESULT Code) {
  // A success code shows nothing.
  if (SUCCEEDED(Code)) return;
  EOleSysError error(OleErrorText(Code), Code);
  if (Application) Application->ShowException(&error);
}

void LinkBox(const Char* Text) {
  if (Application) Application->MessageBox(Text, kLinkCaption, MB_OK | MB_ICONEXCLAMATION);
}

String UserType(IOleObject* Object, DWORD Form) {
  LPWSTR text = nullptr;
  // A missing object or a failed query gives an empty string.
  if (!Object || FAILED(Object->GetUserType(Form, &text))) return String();
  return qxTakeTaskString(text);
}

void GiveText(LPWSTR* Out, const String& Text) {
  // A null out-pointer is skipped, so callers can ask for any subset of the texts.
  if (Out) *Out = qxTaskString(Text);
}

// Hold and Drop pair each reference taken with its release. Drop also nulls the pointer, so a
// second Drop does nothing.
template <class T>
void Hold(T* p) {
  if (p) p->AddRef();
}
template <class T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

// The length of the file part's display name of a link source: the
// moniker itself when it is a file moniker, the first part of a composite
// when that part is one; else 0.
ULONG FileMonikerLength(IMoniker* Source) {
  DWORD kind = MKSYS_NONE;
  if (FAILED(Source->IsSystemMoniker(&kind))) return 0;
  IMoniker* file = nullptr;
  if (kind == MKSYS_FILEMONIKER) {
    file = Source;
    file->AddRef();
  } else if (kind == MKSYS_GENERICCOMPOSITE) {
    IEnumMoniker* parts = nullptr;
    // Forward enumeration of the composite, of which only the first part is examined.
    if (SUCCEEDED(Source->Enum(TRUE, &parts)) && parts) {
      IMoniker* first = nullptr;
      ULONG fetched = 0;
      if (parts->Next(1, &first, &fetched) == S_OK && fetched == 1 && first) {
        DWORD firstKind = MKSYS_NONE;
        if (SUCCEEDED(first->IsSystemMoniker(&firstKind)) && firstKind == MKSYS_FILEMONIKER)
          file = first;
        else
          first->Release();
      }
      parts->Release();
    }
  }
  if (!file) return 0;
  LPOLESTR name = nullptr;
  const ULONG length =
      SUCCEEDED(file->GetDisplayName(nullptr, nullptr, &name)) ? static_cast<ULONG>(qxTakeTaskString(name).size()) : 0;
  // Both branches leave file holding its own reference, so this one release balances either.
  file->Release();
  return length;
}

}  // namespace

// ---- TqxHeldReObject ----------------------------------------------------------------------

TqxHeldReObject::TqxHeldReObject(const REOBJECT& Source) : record_(Source) {
  // The copied record owns one reference on each non-null interface, and the destructor drops them
  // in the same order.
  Hold(record_.poleobj);
  Hold(record_.pstg);
  Hold(record_.polesite);
}

TqxHeldReObject::~TqxHeldReObject() {
  Drop(record_.poleobj);
  Drop(record_.pstg);
  Drop(record_.polesite);
}

// ---- TqxOleUIObjInfo ----------------------------------------------------------------------

TqxOleUIObjInfo::TqxOleUIObjInfo(TqxCustomRichEdit* RichEdit, const REOBJECT& ReObject)
    : FRichEdit(RichEdit), FReObject(ReObject) {}

HRESULT TqxOleUIObjInfo::GetObjectInfo(DWORD, DWORD* lpdwObjSize, LPWSTR* lplpszLabel, LPWSTR* lplpszType,
                                       LPWSTR* lplpszShortType, LPWSTR* lplpszLocation) {
  // The size is always reported as (DWORD)-1.
  if (lpdwObjSize) *lpdwObjSize = static_cast<DWORD>(-1);
  IOleObject* object = FReObject->poleobj;
  if (lplpszLabel || lplpszType) {
    // The full user type is fetched once and serves as both the label and the type.
    const String full = UserType(object, USERCLASSTYPE_FULL);
    GiveText(lplpszLabel, full);
    GiveText(lplpszType, full);
  }
  if (lplpszShortType) GiveText(lplpszShortType, UserType(object, USERCLASSTYPE_SHORT));
  if (lplpszLocation) {
    const String app = Application ? Application->Title() : String();
    const String title = FRichEdit ? FRichEdit->Title() : String();
    // A title of "Letter" in an application titled "Editor" gives "Letter - Editor"; a blank or
    // all-space title gives just "Editor".
    GiveText(lplpszLocation, Trim(title).empty() ? app : Format(u"%s - %s", {title, app}));
  }
  return S_OK;
}

HRESULT TqxOleUIObjInfo::GetConvertInfo(DWORD, CLSID* lpClassID, WORD*, CLSID*, CLSID**, UINT*) {
  // Only the class ID is filled in; the other conversion outputs are left as they are.
  if (lpClassID && FReObject->poleobj) FReObject->poleobj->GetUserClassID(lpClassID);
  return S_OK;
}

HRESULT TqxOleUIObjInfo::ConvertObject(DWORD, const CLSID&) { return E_NOTIMPL; }

HRESULT TqxOleUIObjInfo::GetViewInfo(DWORD, HGLOBAL* phMetaPict, DWORD* pdvAspect, int* pnCurrentScale) {
  IOleObject* object = FReObject->poleobj;
  if (phMetaPict) {
    *phMetaPict = 0;
    // An object shown as an icon is first asked for its own icon metafile.
    if (object && FReObject->dvaspect == DVASPECT_ICON) {
      IDataObject* data = nullptr;
      if (SUCCEEDED(object->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data))) && data) {
        FORMATETC format{CF_METAFILEPICT, nullptr, DVASPECT_ICON, -1, TYMED_MFPICT};
        STGMEDIUM medium{};
        if (data->GetData(&format, &medium) == S_OK) *phMetaPict = medium.hMetaFilePict;
        data->Release();
      }
    }
    // With no metafile yet, the class's default icon is used, including for content-view objects.
    if (!*phMetaPict && object) {
      CLSID clsid{};
      object->GetUserClassID(&clsid);
      *phMetaPict = OleGetIconOfClass(clsid, nullptr, TRUE);
    }
  }
  if (pdvAspect) *pdvAspect = FReObject->dvaspect;
  if (pnCurrentScale) *pnCurrentScale = 0;
  return S_OK;
}

HRESULT TqxOleUIObjInfo::SetViewInfo(DWORD, HGLOBAL hMetaPict, DWORD dvAspect, int, BOOL) {
  IRichEditOle* ole = FRichEdit ? FRichEdit->RichEditOle() : nullptr;
  if (!ole) return E_NOTIMPL;
  // The target is the icon when the icon is asked for, or when the request is neither icon nor
  // content and the object is an icon now. For example, DVASPECT_THUMBNAIL on an iconic object
  // stays an icon.
  const bool toIcon =
      dvAspect == DVASPECT_ICON || (dvAspect != DVASPECT_CONTENT && FReObject->dvaspect == DVASPECT_ICON);
  // Any in-place activation is ended before the aspect changes.
  ole->InPlaceDeactivate();
  const HRESULT result = qxOleSetDisplayAspect(FReObject->poleobj, toIcon, hMetaPict, FReObject->dvaspect);
  // On success, the edit's selected object is given the record's aspect.
  if (SUCCEEDED(result)) ole->SetDvaspect(REO_IOB_SELECTION, FReObject->dvaspect);
  return result;
}

// ---- TqxOleUILinkInfo ---------------------------------------------------------------------

TqxOleUILinkInfo::TqxOleUILinkInfo(TqxCustomRichEdit* RichEdit, const REOBJECT& ReObject)
    : FReObject(ReObject), FRichEdit(RichEdit) {
  IOleObject* object = FReObject->poleobj;
  const HRESULT asked =
      object ? object->QueryInterface(IID_IOleLink, reinterpret_cast<void**>(&FOleLink)) : E_NOINTERFACE;
  if (FAILED(asked) || !FOleLink) {
    FOleLink = nullptr;
    // OleSysError receives the failing code, or E_NOINTERFACE when the query succeeded but left no
    // pointer.
    OleSysError(FAILED(asked) ? asked : E_NOINTERFACE);
  }
}

TqxOleUILinkInfo::~TqxOleUILinkInfo() { Drop(FOleLink); }

DWORD TqxOleUILinkInfo::GetNextLink(DWORD dwLink) {
  // The rich edit stands for its one link.
  return dwLink == 0 ? static_cast<DWORD>(reinterpret_cast<UINT_PTR>(FRichEdit)) : 0;
}

HRESULT TqxOleUILinkInfo::SetLinkUpdateOptions(DWORD, DWORD dwUpdateOpt) {
  const HRESULT result = FOleLink->SetUpdateOptions(dwUpdateOpt);
  // A changed update option marks the edit as modified.
  if (SUCCEEDED(result) && FRichEdit) FRichEdit->SetModified(true);
  return result;
}

HRESULT TqxOleUILinkInfo::GetLinkUpdateOptions(DWORD, DWORD* lpdwUpdateOpt) {
  return FOleLink->GetUpdateOptions(lpdwUpdateOpt);
}

HRESULT TqxOleUILinkInfo::SetLinkSource(DWORD, LPWSTR lpszDisplayName, ULONG, ULONG* pchEaten,
                                        BOOL fValidateSource) {
  // A source that is not to be validated is refused with a message box.
  if (!fValidateSource) {
    LinkBox(kInvalidSource);
    return E_FAIL;
  }
  String name = lpszDisplayName ? String(lpszDisplayName) : String();
  // Names are cut to 255 characters, and pchEaten reports the kept length.
  if (name.size() > 255) name.resize(255);
  if (FAILED(FOleLink->SetSourceDisplayName(name.c_str()))) return E_FAIL;
  if (pchEaten) *pchEaten = static_cast<ULONG>(name.size());
  // The result of the update is shown, not returned, so the new source counts as set even if the
  // update fails.
  if (FReObject->poleobj) ShowFailure(FReObject->poleobj->Update());
  return S_OK;
}

HRESULT TqxOleUILinkInfo::GetLinkSource(DWORD, LPWSTR* lplpszDisplayName, ULONG* lplenFileName,
                                        LPWSTR* lplpszFullLinkType, LPWSTR* lplpszShortLinkType, BOOL*, BOOL*) {
  if (lplpszDisplayName) {
    LPWSTR name = nullptr;
    *lplpszDisplayName = SUCCEEDED(FOleLink->GetSourceDisplayName(&name)) ? name : nullptr;
  }
  if (lplenFileName) {
    *lplenFileName = 0;
    IMoniker* source = nullptr;
    if (SUCCEEDED(FOleLink->GetSourceMoniker(&source)) && source) {
      *lplenFileName = FileMonikerLength(source);
      source->Release();
    }
  }
  if (lplpszFullLinkType) GiveText(lplpszFullLinkType, UserType(FReObject->poleobj, USERCLASSTYPE_FULL));
  if (lplpszShortLinkType) GiveText(lplpszShortLinkType, UserType(FReObject->poleobj, USERCLASSTYPE_SHORT));
  return S_OK;
}

HRESULT TqxOleUILinkInfo::OpenLinkSource(DWORD) {
  if (!FReObject->poleobj) return S_OK;
  HWND window = FRichEdit && FRichEdit->HandleAllocated() ? FRichEdit->Handle() : 0;
  RECT client{};
  if (window) GetClientRect(window, &client);
  // The show verb gets the edit's window and client rectangle, or 0 and an empty rectangle when no
  // window exists.
  ShowFailure(FReObject->poleobj->DoVerb(OLEIVERB_SHOW, nullptr, FReObject->polesite, 0, window, &client));
  return S_OK;
}

HRESULT TqxOleUILinkInfo::UpdateLink(DWORD, BOOL, BOOL) {
  if (FReObject->poleobj) ShowFailure(FReObject->poleobj->Update());
  return S_OK;
}

HRESULT TqxOleUILinkInfo::CancelLink(DWORD) {
  // Breaking a link is always refused, with a message box.
  LinkBox(kBreakLinkRefused);
  return E_NOTIMPL;
}

// No update time is filled in.
HRESULT TqxOleUILinkInfo::GetLastUpdate(DWORD, FILETIME*) { return S_OK; }
