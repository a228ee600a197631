// Pictures in the bound rich edit as the library meets them: lines loaded
// from RTF give each object a storage from the library's own callback, a
// click selects a picture as an object, and the object-properties sheet's
// View page switches the selected object to its icon and back through the
// control's OLE interface.
#include <gtest/gtest.h>

#include "platform/core/Streams.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/RichOle.h"
#include "platform/ui/StdCtrls.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/source/windows/richtext/RichEditTestControl.h"

namespace {

// A 1 x 1 PNG.
constexpr const char* kPng =
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c63f8cfc0f01f0005"
    "0001ff89993d1d0000000049454e44ae426082";

class QxRichEditObjectsTest : public QxRichTextFixture {
 protected:
  void SetUp() override {
    QxRichTextFixture::SetUp();
    edit = new richtest::TTestRichEdit(form);
    edit->SetBounds(10, 10, 400, 200);
    edit->PlaceOn(form);
    show(form);
    // 臺北, a picture of 720 x 720 twips, 客戶, an object group, 。
    const std::string rtf = std::string("{\\rtf1\\ansi \\u33274?\\u21271?{\\pict\\pngblip\\picw1\\pich1\\picwgoal720"
                                        "\\pichgoal720 ") +
                            kPng +
                            "}\\u23458?\\u25142?{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh720"
                            "{\\*\\objdata 0102}}\\u12290?}";
    TMemoryStream s;
    s.WriteBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
    s.SetPosition(0);
    edit->Lines()->LoadFromStream(&s);
  }
  REOBJECT objectAt(LONG Index, DWORD Flags = REO_GETOBJ_NO_INTERFACES) {
    REOBJECT reo;
    EXPECT_EQ(edit->RichEditOle()->GetObject(Index, &reo, Flags), S_OK) << Index;
    return reo;
  }
  // Clicks the picture (character 2) a little inside its left edge.
  void clickPicture() {
    POINTL p;
    edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), 2);
    clickAt(edit, {p.x + 5, p.y + 10});
  }
  richtest::TTestRichEdit* edit = nullptr;
};

TEST_F(QxRichEditObjectsTest, EachObjectReadIntoTheLinesGetsAStorageFromTheLibrarysCallback) {
  ASSERT_NE(edit->RichEditOle(), nullptr);
  ASSERT_EQ(edit->RichEditOle()->GetObjectCount(), 2);
  for (LONG i = 0; i < 2; ++i) {
    REOBJECT reo = objectAt(i, REO_GETOBJ_PSTG);
    ASSERT_NE(reo.pstg, nullptr) << "object " << i;
    // A storage of its own: a stream can be made in it.
    IStream* stream = nullptr;
    EXPECT_EQ(reo.pstg->CreateStream(u"CONTENTS", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream),
              S_OK);
    if (stream) stream->Release();
    reo.pstg->Release();
  }
}

TEST_F(QxRichEditObjectsTest, AClickedPictureIsSelectedAsAnObject) {
  edit->SetFocus();
  clickPicture();
  EXPECT_EQ(edit->SelStart(), 2);
  EXPECT_EQ(edit->SelLength(), 1);
  EXPECT_TRUE(edit->SelectionType() == TqxRichSelectionType{TqxRichSelection::qxstObject});
  EXPECT_EQ(objectAt(REO_IOB_SELECTION).cp, 2);
}

// The sheet's View page: the choice made there reaches the selected object
// (REO_IOB_SELECTION) and no other.
TEST_F(QxRichEditObjectsTest, ThePropertiesSheetSwitchesTheSelectedObjectToItsIconAndBack) {
  edit->SetFocus();
  clickPicture();
  struct TCase {
    const char* Name;
    const char16_t* Radio;
    DWORD Aspect;
  } const cases[] = {
      {"as an icon", u"IconRadio", DVASPECT_ICON},
      {"back to its content", u"ContentRadio", DVASPECT_CONTENT},
  };
  for (const TCase& c : cases) {
    bool scripted = false;
    whenIdle({[&] {
      TCustomForm* sheet = Screen->ActiveCustomForm();
      ASSERT_NE(sheet, nullptr);
      auto* pages = DynCast<TPageControl>(sheet->FindComponent(u"PageControl"));
      auto* view = DynCast<TTabSheet>(sheet->FindComponent(u"ViewSheet"));
      auto* radio = DynCast<TRadioButton>(sheet->FindComponent(c.Radio));
      auto* ok = DynCast<TButton>(sheet->FindComponent(u"OKButton"));
      ASSERT_TRUE(pages && view && radio && ok);
      pages->SetActivePage(view);
      click(radio);
      click(ok);
      scripted = true;
    }});
    EXPECT_TRUE(edit->ObjectPropertiesDialog()) << c.Name;
    EXPECT_TRUE(scripted) << c.Name;
    EXPECT_EQ(objectAt(REO_IOB_SELECTION).dvaspect, c.Aspect) << c.Name;
    EXPECT_EQ(objectAt(1).dvaspect, static_cast<DWORD>(DVASPECT_CONTENT)) << c.Name << ": the other object keeps its view";
  }
}

}  // namespace
