// The rich edit's container callback and the object-properties dialog's
// information classes, against objects written for the test.
#include <gtest/gtest.h>

#include "platform/core/OleErrors.h"
#include "platform/core/OleStorage.h"
#include "platform/core/SysRoutines.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/Menus.h"
#include "source/windows/richtext/qxricholecallback.h"
#include "source/windows/richtext/qxrichobjinfo.h"
#include "source/windows/richtext/qxrichole.h"
#include "tests/source/windows/richtext/FakeOleObject.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/source/windows/richtext/RichEditTestControl.h"

namespace {

using richtest::FakeMoniker;
using richtest::FakeOleObject;

class QxRichOleCallbackTest : public QxRichTextFixture {
 protected:
  // The application title set here is the "Ferrowick" that the location test expects after the
  // document title.
  void SetUp() override {
    QxRichTextFixture::SetUp();
    Application->SetTitle(u"Ferrowick");
    edit = new richtest::TTestRichEdit(form);
    edit->PlaceOn(form);
    object = new FakeOleObject;
    // The fixture holds its own reference, dropped in TearDown, so the object outlives any info or
    // callback object released during a test.
    object->AddRef();
  }
  void TearDown() override {
    object->Release();
    QxRichTextFixture::TearDown();
  }
  // Only the object, the content aspect and the flags are filled in; the link tests pass REO_LINK
  // here.
  REOBJECT recordOf(FakeOleObject* o, DWORD flags = 0) {
    REOBJECT r;
    r.poleobj = o;
    r.dvaspect = DVASPECT_CONTENT;
    r.dwFlags = flags;
    return r;
  }
  // The message boxes shown since the test began, as "caption|text".
  std::vector<std::string> boxes() {
    std::vector<std::string> seen;
    // Each dialog logged becomes one string, for example "Link Properties|Cannot link to an
    // invalid source.".
    for (const ui::TDialogRecord& d : dialogLog()) seen.push_back(StringToUtf8(d.Caption + u"|" + d.Text));
    return seen;
  }
  richtest::TTestRichEdit* edit = nullptr;
  FakeOleObject* object = nullptr;
};

// The rules checked are these. A drag start keeps what is offered. Otherwise no key or Shift
// moves, Control copies, and Control with Shift links. A choice the source does not offer falls
// back to copy when copy is offered, and nothing offered stays nothing.
TEST_F(QxRichOleCallbackTest, ADropTakesTheEffectTheKeysAskForOnlyWhenTheSourceOffersIt) {
  struct TCase {
    const char* Name;
    BOOL Drag;
    DWORD Keys;
    DWORD Offered;
    DWORD Expected;
  } const cases[] = {
      {"a drag start is left alone", TRUE, MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE,
       DROPEFFECT_COPY | DROPEFFECT_MOVE},
      {"no key moves", FALSE, 0, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {"Shift alone moves", FALSE, MK_SHIFT, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {"Control copies", FALSE, MK_CONTROL, DROPEFFECT_COPY | DROPEFFECT_MOVE, DROPEFFECT_COPY},
      {"Control and Shift link", FALSE, MK_CONTROL | MK_SHIFT,
       DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, DROPEFFECT_LINK},
      {"a link not offered leaves the copy", FALSE, MK_CONTROL | MK_SHIFT, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"a move not offered leaves the copy", FALSE, 0, DROPEFFECT_COPY, DROPEFFECT_COPY},
      {"nothing offered stays nothing", FALSE, MK_CONTROL, DROPEFFECT_NONE, DROPEFFECT_NONE},
  };
  TComPtr<TRichEditOleCallback> callback(new TRichEditOleCallback(edit));
  for (const TCase& c : cases) {
    DWORD effect = c.Offered;
    // MK_LBUTTON is added in every case, so a held mouse button never changes the choice.
    EXPECT_EQ(callback->GetDragDropEffect(c.Drag, c.Keys | MK_LBUTTON, &effect), S_OK) << c.Name;
    EXPECT_EQ(effect, c.Expected) << c.Name;
  }
  // A null effect pointer is rejected before anything is read.
  EXPECT_EQ(callback->GetDragDropEffect(FALSE, 0, nullptr), E_POINTER);
}

TEST_F(QxRichOleCallbackTest, TheCallbackAcceptsEveryObjectAndFormatAndLeavesInPlaceWorkAndClipboardDataAlone) {
  TComPtr<TRichEditOleCallback> callback(new TRichEditOleCallback(edit));
  CLSID clsid{};
  CLIPFORMAT format = CF_TEXT;
  // The query and delete methods always accept, whatever class, object or format is given.
  EXPECT_EQ(callback->QueryInsertObject(&clsid, nullptr, 0), S_OK);
  EXPECT_EQ(callback->DeleteObject(object), S_OK);
  EXPECT_EQ(callback->QueryAcceptData(nullptr, &format, RECO_PASTE, TRUE, 0), S_OK);
  EXPECT_EQ(callback->ShowContainerUI(TRUE), E_NOTIMPL);
  EXPECT_EQ(callback->ContextSensitiveHelp(TRUE), E_NOTIMPL);
  // Out values are cleared, so a caller never releases garbage.
  auto* junkFrame = reinterpret_cast<IOleInPlaceFrame*>(0x10);
  auto* junkDoc = reinterpret_cast<IOleInPlaceUIWindow*>(0x10);
  EXPECT_EQ(callback->GetInPlaceContext(&junkFrame, &junkDoc, nullptr), E_NOTIMPL);
  EXPECT_EQ(junkFrame, nullptr);
  EXPECT_EQ(junkDoc, nullptr);
  auto* junkData = reinterpret_cast<IDataObject*>(0x10);
  CHARRANGE range{0, 1};
  EXPECT_EQ(callback->GetClipboardData(&range, RECO_COPY, &junkData), E_NOTIMPL);
  EXPECT_EQ(junkData, nullptr);
}

TEST_F(QxRichOleCallbackTest, EachNewObjectGetsAStorageOfItsOwnInMemory) {
  TComPtr<TRichEditOleCallback> callback(new TRichEditOleCallback(edit));
  // first starts non-null so that its overwrite is visible, while second starts null.
  IStorage* first = reinterpret_cast<IStorage*>(0x10);
  IStorage* second = nullptr;
  ASSERT_EQ(callback->GetNewStorage(&first), S_OK);
  ASSERT_EQ(callback->GetNewStorage(&second), S_OK);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  IStream* stream = nullptr;
  // A stream written into first must not be found in second, which shows the two storages are
  // separate.
  ASSERT_EQ(first->CreateStream(u"CONTENTS", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream), S_OK);
  stream->Write("abc", 3, nullptr);
  stream->Release();
  IStream* missing = nullptr;
  EXPECT_NE(second->OpenStream(u"CONTENTS", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &missing), S_OK);
  EXPECT_EQ(missing, nullptr);
  first->Release();
  second->Release();
  // A null out pointer gets E_POINTER instead of a storage.
  EXPECT_EQ(callback->GetNewStorage(nullptr), E_POINTER);
}

// The location names the document and the program, or the program alone
// when the document has no title.
TEST_F(QxRichOleCallbackTest, TheObjectsLocationIsTheTitleAndTheProgramOrTheProgramAlone) {
  struct TCase {
    const char16_t* Title;
    const char* Location;
  } const cases[] = {
      {u"Quarterly report", "Quarterly report - Ferrowick"},
      {u"客戶備註", "客戶備註 - Ferrowick"},
      {u"", "Ferrowick"},
      {u"   ", "Ferrowick"},
  };
  // The "   " case shows a title of only spaces counts as no title.
  for (const TCase& c : cases) {
    edit->SetTitle(c.Title);
    TComPtr<TqxOleUIObjInfo> info(new TqxOleUIObjInfo(edit, recordOf(object)));
    DWORD size = 0;
    LPOLESTR label = nullptr, type = nullptr, shortType = nullptr, location = nullptr;
    // Object id 7 still yields the object the info was made for; the size comes back as (DWORD)-1.
    ASSERT_EQ(info->GetObjectInfo(7, &size, &label, &type, &shortType, &location), S_OK);
    EXPECT_EQ(size, static_cast<DWORD>(-1));
    EXPECT_EQ(qxTakeTaskString(label), u"Fake Drawing");
    EXPECT_EQ(qxTakeTaskString(type), u"Fake Drawing");
    EXPECT_EQ(qxTakeTaskString(shortType), u"Drawing");
    EXPECT_EQ(StringToUtf8(qxTakeTaskString(location)), c.Location) << StringToUtf8(c.Title);
  }
  // Outputs the dialog does not ask for are not written.
  TComPtr<TqxOleUIObjInfo> info(new TqxOleUIObjInfo(edit, recordOf(object)));
  // With every out pointer null the call still succeeds, writing nothing.
  EXPECT_EQ(info->GetObjectInfo(0, nullptr, nullptr, nullptr, nullptr, nullptr), S_OK);
  CLSID clsid{};
  EXPECT_EQ(info->GetConvertInfo(0, &clsid, nullptr, nullptr, nullptr, nullptr), S_OK);
  // GetConvertInfo reports the object's own class id, and converting is not supported.
  EXPECT_TRUE(clsid == object->Clsid);
  EXPECT_EQ(info->ConvertObject(0, clsid), E_NOTIMPL);
}

// Showing an object as its icon caches the icon picture and drops the
// content's presentation; back to content caches and primes the content,
// drops the icon's and brings the object up to date.
TEST_F(QxRichOleCallbackTest, SwitchingAnObjectToItsIconAndBackReplacesTheCachedPresentation) {
  DWORD connection = 0;
  FORMATETC content{0, nullptr, DVASPECT_CONTENT, -1, TYMED_NULL};
  object->Cache(&content, ADVF_PRIMEFIRST, &connection);
  object->Log.clear();
  DWORD aspect = DVASPECT_CONTENT;
  // aspect is passed by reference and comes back as the newly shown aspect.
  ASSERT_EQ(qxOleSetDisplayAspect(object, true, 0, aspect), S_OK);
  EXPECT_EQ(aspect, DVASPECT_ICON);
  // The new presentation is cached before the old one is dropped, in both directions.
  EXPECT_EQ(object->Log, (std::vector<std::string>{"Cache 4 1", "SetData 4", "Uncache 1"}));
  EXPECT_EQ(object->CachedAspects(), std::vector<DWORD>{DVASPECT_ICON});
  EXPECT_TRUE(object->IconStored);
  object->Log.clear();
  ASSERT_EQ(qxOleSetDisplayAspect(object, false, 0, aspect), S_OK);
  EXPECT_EQ(aspect, DVASPECT_CONTENT);
  EXPECT_EQ(object->Log, (std::vector<std::string>{"Cache 1 2", "Uncache 2", "Update"}));
  EXPECT_EQ(object->CachedAspects(), std::vector<DWORD>{DVASPECT_CONTENT});
  // An object without a cache cannot change its presentation.
  object->HasCache = false;
  // E_NOINTERFACE is returned once HasCache is false.
  EXPECT_EQ(qxOleSetDisplayAspect(object, true, 0, aspect), E_NOINTERFACE);
  // Without the control's OLE interface the view cannot be set.
  TComPtr<TqxOleUIObjInfo> info(new TqxOleUIObjInfo(new TqxDBRichEdit(form), recordOf(object)));
  EXPECT_EQ(info->SetViewInfo(0, 0, DVASPECT_ICON, 100, FALSE), E_NOTIMPL);
}

TEST_F(QxRichOleCallbackTest, LinkInformationNeedsALinkedObject) {
  try {
    // The object's IsLink is false by default here, so the constructor itself must throw an
    // EOleSysError carrying E_NOINTERFACE.
    TComPtr<TqxOleUILinkInfo> info(new TqxOleUILinkInfo(edit, recordOf(object)));
    ADD_FAILURE() << "an object without IOleLink was taken";
  } catch (const EOleSysError& e) {
    EXPECT_EQ(e.ErrorCode, E_NOINTERFACE);
  }
}

// The length of the source's file part: a file moniker's whole name, a
// composite's first part when that is a file, else nothing.
TEST_F(QxRichOleCallbackTest, ALinksSourceNamesItsFilePartByTheFileMonikersLength) {
  // "C:\\Docs\\Budget.xls" has 18 characters and "C:\\a.xls" has 8, which are the expected
  // lengths.
  auto file = [](const char16_t* name) { return new FakeMoniker(MKSYS_FILEMONIKER, name); };
  auto item = [](const char16_t* name) { return new FakeMoniker(MKSYS_ITEMMONIKER, name); };
  auto composite = [](std::vector<IMoniker*> parts) {
    auto* m = new FakeMoniker(MKSYS_GENERICCOMPOSITE, u"");
    for (IMoniker* p : parts) {
      p->AddRef();
      m->Parts.push_back(p);
    }
    return m;
  };
  struct TCase {
    const char* Name;
    IMoniker* Source;
    ULONG Length;
  } const cases[] = {
      {"no moniker", nullptr, 0},
      {"a file", file(u"C:\\Docs\\Budget.xls"), 18},
      {"a file then an item", composite({file(u"C:\\a.xls"), item(u"Sheet1")}), 8},
      {"an item then a file", composite({item(u"Sheet1"), file(u"C:\\a.xls")}), 0},
      {"an item", item(u"Sheet1"), 0},
  };
  for (const TCase& c : cases)
    if (c.Source) c.Source->AddRef();  // the test's own hold, dropped at the end
  object->IsLink = true;
  for (const TCase& c : cases) {
    // Drop the previous case's source before taking the next one, giving the object its own hold.
    if (object->Source) object->Source->Release();
    object->Source = c.Source;
    if (c.Source) c.Source->AddRef();
    TComPtr<TqxOleUILinkInfo> info(new TqxOleUILinkInfo(edit, recordOf(object, REO_LINK)));
    LPOLESTR name = nullptr, full = nullptr, shortType = nullptr;
    // length is preset to 99 so that its overwrite is visible; available and selected are preset
    // to 7 and 8, which must survive.
    ULONG length = 99;
    BOOL available = 7, selected = 8;
    ASSERT_EQ(info->GetLinkSource(0, &name, &length, &full, &shortType, &available, &selected), S_OK) << c.Name;
    EXPECT_EQ(length, c.Length) << c.Name;
    EXPECT_EQ(qxTakeTaskString(name), object->SourceName) << c.Name;
    EXPECT_EQ(qxTakeTaskString(full), u"Fake Drawing");
    EXPECT_EQ(qxTakeTaskString(shortType), u"Drawing");
    EXPECT_EQ(available, 7);  // the dialog's own values stay
    EXPECT_EQ(selected, 8);
  }
  // Releases the holds taken at the start of the test.
  for (const TCase& c : cases)
    if (c.Source) c.Source->Release();
}

TEST_F(QxRichOleCallbackTest, ALinksSourceIsSetOnlyValidatedCutAt255CharactersAndThenUpdated) {
  object->IsLink = true;
  TComPtr<TqxOleUILinkInfo> info(new TqxOleUILinkInfo(edit, recordOf(object, REO_LINK)));
  String name(300, u'x');
  ULONG eaten = 0;
  // Without validation the call fails before touching the object and shows one box.
  EXPECT_EQ(info->SetLinkSource(0, name.data(), 10, &eaten, FALSE), E_FAIL);
  EXPECT_TRUE(object->Log.empty());
  EXPECT_EQ(boxes(), std::vector<std::string>{"Link Properties|Cannot link to an invalid source."});
  EXPECT_EQ(info->SetLinkSource(0, name.data(), 10, &eaten, TRUE), S_OK);
  // 300 characters are cut to 255, and eaten reports 255.
  EXPECT_EQ(eaten, 255u);
  EXPECT_EQ(object->SourceName, String(255, u'x'));
  EXPECT_EQ(object->Log.back(), "Update");
  // A source the link refuses fails without an update.
  object->Log.clear();
  object->SetSourceResult = E_INVALIDARG;
  EXPECT_EQ(info->SetLinkSource(0, name.data(), 10, &eaten, TRUE), E_FAIL);
  // One entry, so no Update follows a source the link refused.
  EXPECT_EQ(object->Log.size(), 1u);
}

// Failures of the link's own operations go to the error box and the dialog
// hears of success; breaking the link is refused with a box of its own.
TEST_F(QxRichOleCallbackTest, LinkFailuresAreShownAndReportedAsSuccessButBreakingTheLinkIsRefused) {
  object->IsLink = true;
  TComPtr<TqxOleUILinkInfo> info(new TqxOleUILinkInfo(edit, recordOf(object, REO_LINK)));
  // The first id is non-zero and there is no next one, so the info exposes exactly one link.
  const DWORD link = info->GetNextLink(0);
  EXPECT_NE(link, 0u);
  EXPECT_EQ(info->GetNextLink(link), 0u);
  object->UpdateResult = E_FAIL;
  object->DoVerbResult = OLE_E_CANT_BINDTOSOURCE;
  // Both operations fail on the object but report S_OK; each failure adds one box, making the two
  // checked next.
  EXPECT_EQ(info->UpdateLink(link, TRUE, FALSE), S_OK);
  EXPECT_EQ(info->OpenLinkSource(link), S_OK);
  EXPECT_EQ(object->Log, (std::vector<std::string>{"Update", "DoVerb -1"}));
  ASSERT_EQ(dialogLog().size(), 2u);
  EXPECT_EQ(info->CancelLink(link), E_NOTIMPL);
  ASSERT_EQ(dialogLog().size(), 3u);
  EXPECT_EQ(boxes().back(), "Link Properties|Break link operation is not supported.");
  // A null time pointer is accepted.
  EXPECT_EQ(info->GetLastUpdate(link, nullptr), S_OK);
  // Update options: a change the link takes marks the document changed.
  edit->SetModified(false);
  object->SetUpdateOptionsResult = E_ACCESSDENIED;
  // A refused option change passes its HRESULT back and leaves the document unmodified.
  EXPECT_EQ(info->SetLinkUpdateOptions(link, OLEUPDATE_ONCALL), E_ACCESSDENIED);
  EXPECT_FALSE(edit->Modified());
  object->SetUpdateOptionsResult = S_OK;
  EXPECT_EQ(info->SetLinkUpdateOptions(link, OLEUPDATE_ONCALL), S_OK);
  EXPECT_TRUE(edit->Modified());
  DWORD options = 0;
  EXPECT_EQ(info->GetLinkUpdateOptions(link, &options), S_OK);
  EXPECT_EQ(options, OLEUPDATE_ONCALL);
}

}  // namespace
