// The OLE dialogs, driven headless: insert object (nothing to insert here)
// and the object-properties sheet against recording information objects.
#include <cstdlib>
#include <string>

#include "platform/core/Interfaced.h"
#include "platform/core/PlatformTexts.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/OleDlg.h"
#include "platform/ui/StdButtons.h"
#include "platform/ui/StdCtrls.h"
#include "tests/support_ui/OleInfoFakes.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// The records a container fills for the sheet.
struct Sheet {
  // The props record points into these fakes through get(), so a Sheet must stay alive for as long
  // as a call handed its props runs; the tests then read their calls logs.
  TComPtr<RecordingObjInfo> obj{new RecordingObjInfo};
  TComPtr<RecordingLinkInfo> link{new RecordingLinkInfo};
  // The size fields of these records are left as their types give them; PropertiesChecksItsRecords
  // spoils them one at a time to see each one refused.
  PROPSHEETHEADERW header;
  OLEUIGNRLPROPSW general;
  OLEUIVIEWPROPSW view;
  OLEUILINKPROPSW linkPage;
  OLEUIOBJECTPROPSW props;
  // By default the scale edit is hidden (VPF_DISABLESCALE) and the break-link button disabled
  // (ELF_DISABLECANCELLINK), as the view and link tests check.
  explicit Sheet(bool isLink, DWORD viewFlags = VPF_DISABLESCALE, DWORD linkFlags = ELF_DISABLECANCELLINK) {
    // The %s takes the object's type name: with the PNG fake the caption becomes "Picture (PNG)
    // Properties".
    header.pszCaption = u"%s Properties";
    view.dwFlags = viewFlags;
    linkPage.dwFlags = linkFlags;
    // Only a link gets OPF_OBJECTISLINK and link information; without them the link tab is hidden.
    props.dwFlags = OPF_DISABLECONVERT | (isLink ? OPF_OBJECTISLINK : 0);
    props.lpPS = &header;
    props.lpObjInfo = obj.get();
    props.lpLinkInfo = isLink ? link.get() : nullptr;
    props.lpGP = &general;
    props.lpVP = &view;
    props.lpLP = &linkPage;
    // Each page record points back to the one props record, so the dialog can reach the others
    // from any page.
    general.lpOP = view.lpOP = linkPage.lpOP = &props;
  }
};

class OleDialogTest : public UiFixture {
 protected:
  // The dialog on screen (the active form of the modal loop).
  static TForm* dialog() { return Screen->ActiveForm(); }
  // A missing or mistyped part fails the test without stopping it and returns null, so the step
  // that asked for it crashes on its next use.
  template <class T>
  static T* part(const char16_t* name) {
    auto* c = dynamic_cast<T*>(dialog()->FindComponent(name));
    EXPECT_NE(c, nullptr) << StringToUtf8(name);
    return c;
  }
  // Shows a page as the user does, by clicking its tab.
  void showPage(const char16_t* sheet) {
    // The page changes through a click on the centre of its tab, taking the same mouse path a
    // user's click takes.
    auto* pages = part<TPageControl>(u"PageControl");
    auto* s = part<TTabSheet>(sheet);
    const TRect tab = pages->TabRect(s->TabIndex());
    clickAt(pages, TPoint{(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2});
  }
  // With FERROWICK_SHOT_DIR set, the dialog as a PNG there.
  void shoot(const std::string& name) {
    // With the variable unset, no file is written and nothing is checked.
    if (const char* dir = std::getenv("FERROWICK_SHOT_DIR")) {
      EXPECT_TRUE(screenshot(dialog(), Utf8ToString(std::string(dir) + "/" + name + ".png")));
    }
  }
  // SheetSpeaksTheProgramsLanguage and the scripted insert test change global state; both are
  // undone here so later tests start in English with the real dialog.
  void TearDown() override {
    SelectPlatformLanguage(TPlatformLanguage::English);
    SetOleUIInsertObjectHandler(nullptr);
    UiFixture::TearDown();
  }
};

TEST_F(OleDialogTest, InsertObjectListsNothingAndAnswersCancelHoweverItCloses) {
  struct Case {
    const char* how;
    std::function<void(OleDialogTest&)> close;
  } cases[] = {
      {"Cancel", [](OleDialogTest& t) { t.click(part<TButton>(u"CancelButton")); }},
      {"Escape", [](OleDialogTest& t) { t.key(VK_ESCAPE); }},
      {"the window's close", [](OleDialogTest&) { dialog()->Close(); }},
  };
  // Each case runs a whole modal call: the first step checks the empty dialog and presses Enter,
  // the second closes it the case's way.
  for (const Case& c : cases) {
    OLEUIINSERTOBJECTW record;
    record.dwFlags = IOF_SELECTCREATENEW | IOF_CREATENEWOBJECT | IOF_VERIFYSERVERSEXIST;
    bool seen = false;
    whenIdle({[&] {
                seen = true;
                EXPECT_EQ(dialog()->Caption(), u"Insert Object");
                EXPECT_EQ(part<TListBox>(u"TypeList")->Items()->Count(), 0);
                EXPECT_FALSE(part<TButton>(u"OKButton")->Enabled());
                EXPECT_EQ(part<TLabel>(u"NoTypesLabel")->Caption(), u"No object types can be inserted on this system.");
                // Enter must not close it: the default button is disabled with nothing in the
                // list.
                key(VK_RETURN);  // OK is the default button, but disabled
              },
              [&] {
                // The dialog's class still being the insert form proves Enter left it open.
                EXPECT_EQ(dialog()->ClassName(), u"TOleInsertObjectForm") << c.how << ": Enter closed nothing";
                c.close(*this);
              }});
    // Every way of closing answers OLEUI_CANCEL.
    EXPECT_EQ(OleUIInsertObjectW(&record), OLEUI_CANCEL) << c.how;
    // Without this, a call that returned before showing anything would pass unnoticed.
    EXPECT_TRUE(seen) << c.how;
  }
}

TEST_F(OleDialogTest, InsertObjectChecksItsRecordAndCanBeScripted) {
  // A null record is refused before its size is looked at; a size of 4 is then refused as too
  // small.
  EXPECT_EQ(OleUIInsertObject(nullptr), OLEUI_ERR_STRUCTURENULL);
  OLEUIINSERTOBJECTW record;
  record.cbStruct = 4;
  EXPECT_EQ(OleUIInsertObject(&record), OLEUI_ERR_CBSTRUCT);
  record.cbStruct = sizeof record;
  IOleObject* made = nullptr;
  record.ppvObj = reinterpret_cast<void**>(&made);
  // With a handler installed no window opens: the handler's answer is returned, and the object it
  // makes reaches the caller through ppvObj.
  SetOleUIInsertObjectHandler([](OLEUIINSERTOBJECTW& r) {
    TStaticObjectData d;
    d.Kind = TStaticObjectKind::Png;
    *r.ppvObj = CreateStaticOleObject(d);
    r.dwFlags |= IOF_SELECTCREATENEW;
    return OLEUI_OK;
  });
  EXPECT_EQ(OleUIInsertObject(&record), OLEUI_OK) << "no window: the handler answered";
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(record.dwFlags & IOF_SELECTCREATENEW);
  // The caller owns the object the handler made.
  made->Release();
}

TEST_F(OleDialogTest, PropertiesChecksItsRecords) {
  struct Case {
    const char* what;
    std::function<void(Sheet&)> spoil;
    UINT result;
  } cases[] = {
      {"record size", [](Sheet& s) { s.props.cbStruct = 8; }, OLEUI_ERR_CBSTRUCT},
      {"no sheet header", [](Sheet& s) { s.props.lpPS = nullptr; }, OLEUI_OPERR_PROPSHEETNULL},
      {"sheet header size", [](Sheet& s) { s.header.dwSize = 52; }, OLEUI_OPERR_PROPSHEETINVALID},
      {"no general page", [](Sheet& s) { s.props.lpGP = nullptr; }, OLEUI_OPERR_SUBPROPNULL},
      {"no object information", [](Sheet& s) { s.props.lpObjInfo = nullptr; }, OLEUI_OPERR_SUBPROPNULL},
      {"view page size", [](Sheet& s) { s.view.cbStruct = 48; }, OLEUI_OPERR_SUBPROPINVALID},
      {"a link without its page", [](Sheet& s) { s.props.lpLP = nullptr; }, OLEUI_OPERR_SUBPROPNULL},
      {"a link without link information", [](Sheet& s) { s.props.lpLinkInfo = nullptr; }, OLEUI_OPERR_PROPSINVALID},
  };
  EXPECT_EQ(OleUIObjectProperties(nullptr), OLEUI_ERR_STRUCTURENULL);
  // A fresh link sheet per case, with only one record spoiled each time; the empty call log shows
  // every record is checked before the object is asked anything.
  for (const Case& c : cases) {
    Sheet s(true);
    c.spoil(s);
    EXPECT_EQ(OleUIObjectProperties(&s.props), c.result) << c.what;
    EXPECT_TRUE(s.obj->calls.empty()) << c.what << ": nothing asked";
  }
}

TEST_F(OleDialogTest, PropertiesShowTheObjectAndApplyTheViewChosenOnOK) {
  Sheet s(false);
  // The steps follow the modal loop: check the general page and move to the view page, switch to
  // the icon, then press OK.
  whenIdle({[&] {
    EXPECT_EQ(dialog()->Caption(), u"Picture (PNG) Properties");
    auto* pages = part<TPageControl>(u"PageControl");
    EXPECT_EQ(pages->ActivePage(), part<TTabSheet>(u"GeneralSheet"));
    EXPECT_EQ(part<TTabSheet>(u"GeneralSheet")->Caption(), u"General");
    EXPECT_EQ(part<TTabSheet>(u"ViewSheet")->Caption(), u"View");
    EXPECT_FALSE(part<TTabSheet>(u"LinkSheet")->TabVisible()) << "not a link";
    EXPECT_EQ(part<TLabel>(u"TypeValue")->Caption(), u"Picture (PNG)");
    EXPECT_EQ(part<TLabel>(u"SizeValue")->Caption(), u"Unknown");
    EXPECT_EQ(part<TLabel>(u"LocationValue")->Caption(), u"Notes - Ferrowick");
    shoot("ole-properties-general");
    showPage(u"ViewSheet");
  },
            [&] {
              EXPECT_EQ(part<TPageControl>(u"PageControl")->ActivePage(), part<TTabSheet>(u"ViewSheet"));
              EXPECT_TRUE(part<TRadioButton>(u"ContentRadio")->Checked());
              EXPECT_FALSE(part<TEdit>(u"ScaleEdit")->Visible()) << "VPF_DISABLESCALE";
              EXPECT_FALSE(part<TImage>(u"IconImage")->Picture()->Graphic()->Empty()) << "the icon shown";
              click(part<TRadioButton>(u"IconRadio"));
              shoot("ole-properties-view");
            },
            [&] { click(part<TButton>(u"OKButton")); }});
  EXPECT_EQ(OleUIObjectProperties(&s.props), OLEUI_OK);
  // Only OK writes the view: SetViewInfo comes last, with 4 being DVASPECT_ICON, the aspect
  // picked.
  EXPECT_EQ(s.obj->calls,
            (std::vector<std::string>{"GetObjectInfo", "GetViewInfo", "SetViewInfo 4 100 picture"}));
}

TEST_F(OleDialogTest, PropertiesChangeNothingOnCancelOrWithoutAChange) {
  struct Case {
    const char* what;
    const char16_t* button;
    bool switchToIcon;
    UINT result;
  } cases[] = {
      {"cancelled after a change", u"CancelButton", true, OLEUI_CANCEL},
      {"OK without a change", u"OKButton", false, OLEUI_OK},
  };
  for (const Case& c : cases) {
    // View flags of 0 let the scale edit show, and the object starts shown as an icon.
    Sheet s(false, 0);
    s.obj->aspect = DVASPECT_ICON;
    whenIdle({[&] {
      showPage(u"ViewSheet");
      EXPECT_TRUE(part<TRadioButton>(u"IconRadio")->Checked()) << c.what;
      EXPECT_TRUE(part<TEdit>(u"ScaleEdit")->Visible()) << c.what << ": scale offered";
      // In the cancelled case the choice moves to content, which Cancel must then drop.
      if (c.switchToIcon) click(part<TRadioButton>(u"ContentRadio"));
      click(part<TButton>(c.button));
    }});
    EXPECT_EQ(OleUIObjectProperties(&s.props), c.result) << c.what;
    // No SetViewInfo either way: Cancel throws the change away, and OK with nothing changed writes
    // nothing.
    EXPECT_EQ(s.obj->calls, (std::vector<std::string>{"GetObjectInfo", "GetViewInfo"})) << c.what;
  }
}

TEST_F(OleDialogTest, LinkPageIsDrivenByTheLinkInformation) {
  Sheet s(true);
  // A known size is shown in bytes, where the other tests' sheets show it as unknown.
  s.obj->size = 2048;
  whenIdle({[&] {
    EXPECT_EQ(part<TLabel>(u"SizeValue")->Caption(), u"2048 bytes");
    auto* linkSheet = part<TTabSheet>(u"LinkSheet");
    EXPECT_TRUE(linkSheet->TabVisible());
    showPage(u"LinkSheet");
  },
            [&] {
              EXPECT_EQ(part<TEdit>(u"SourceEdit")->Text(), u"/data/budget.ods!Sheet1");
              EXPECT_TRUE(part<TRadioButton>(u"AutomaticRadio")->Checked());
              EXPECT_EQ(part<TLabel>(u"LastUpdateValue")->Caption(), u"Unknown");
              EXPECT_FALSE(part<TButton>(u"BreakLinkButton")->Enabled()) << "ELF_DISABLECANCELLINK";
              click(part<TButton>(u"UpdateNowButton"));
              click(part<TButton>(u"OpenSourceButton"));
              click(part<TRadioButton>(u"ManualRadio"));
              part<TEdit>(u"SourceEdit")->SetText(u"/data/budget2.ods!Sheet1");
              shoot("ole-properties-link");
            },
            [&] { click(part<TButton>(u"OKButton")); }});
  EXPECT_EQ(OleUIObjectProperties(&s.props), OLEUI_OK);
  // The two buttons act at once, in the order they were clicked; the new source and the update
  // option are written only on OK, 3 being OLEUPDATE_ONCALL for the manual choice.
  EXPECT_EQ(s.link->calls, (std::vector<std::string>{"UpdateLink", "OpenLinkSource",
                                                      "SetLinkSource /data/budget2.ods!Sheet1 validated",
                                                      "SetLinkUpdateOptions 3"}));
  // The link page alone changed, so the object's view is read but never written.
  EXPECT_EQ(s.obj->calls, (std::vector<std::string>{"GetObjectInfo", "GetViewInfo"})) << "the view unchanged";
}

TEST_F(OleDialogTest, BreakLinkIsOfferedUnlessDisabledAndAsksTheLink) {
  // Link flags of 0 leave the break-link button enabled.
  Sheet s(true, VPF_DISABLESCALE, 0);
  whenIdle({[&] { showPage(u"LinkSheet"); },
            [&] {
              ASSERT_TRUE(part<TButton>(u"BreakLinkButton")->Enabled());
              click(part<TButton>(u"BreakLinkButton"));
            },
            [&] { click(part<TButton>(u"CancelButton")); }});
  EXPECT_EQ(OleUIObjectProperties(&s.props), OLEUI_CANCEL);
  // Breaking the link goes to the link information at the click, and the later Cancel does not
  // take it back.
  EXPECT_EQ(s.link->calls, (std::vector<std::string>{"CancelLink"}));
}

TEST_F(OleDialogTest, SheetSpeaksTheProgramsLanguage) {
  // TearDown puts English back for the tests after this one.
  SelectPlatformLanguage(TPlatformLanguage::TraditionalChinese);
  Sheet s(true);
  whenIdle({[&] {
    EXPECT_EQ(part<TTabSheet>(u"GeneralSheet")->Caption(), u"\u4E00\u822C");
    EXPECT_EQ(part<TTabSheet>(u"ViewSheet")->Caption(), u"\u6AA2\u8996");
    EXPECT_EQ(part<TTabSheet>(u"LinkSheet")->Caption(), u"\u9023\u7D50");
    EXPECT_EQ(part<TButton>(u"OKButton")->Caption(), u"\u78BA\u5B9A");
    EXPECT_EQ(part<TLabel>(u"SizeValue")->Caption(), u"\u672A\u77E5");
    shoot("ole-properties-zh");
    click(part<TButton>(u"CancelButton"));
  }});
  // Cancel in the translated sheet answers as it does in English.
  EXPECT_EQ(OleUIObjectProperties(&s.props), OLEUI_CANCEL);
}

}  // namespace
