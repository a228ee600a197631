// Objects in the rich edit as a container meets them: a click on a picture
// or an object selects it whole (SEL_OBJECT), the selected object's aspect
// is set through IRichEditOle::SetDvaspect(REO_IOB_SELECTION), and lines
// loaded from RTF ask the OLE callback for a storage per object, as every
// other way of reading RTF into the control does.
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/RichOle.h"
#include "tests/platform/ui_richedit/RecordingOleCallback.h"
#include "tests/platform/ui_richedit/RichEditFixture.h"

namespace {

using richedittest::TRecordingCallback;

// A 1 x 1 PNG.
constexpr const char* kPng =
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c63f8cfc0f01f0005"
    "0001ff89993d1d0000000049454e44ae426082";

// "ab", a picture of 720 x 720 twips (48 pixels), "cd", an object group of
// 1440 x 720 twips drawn as a frame, "ef": the picture is at 2, the object
// at 5.
std::string twoObjects() {
  return std::string("{\\rtf1 ab{\\pict\\pngblip\\picw1\\pich1\\picwgoal720\\pichgoal720 ") + kPng +
         "}cd{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1440\\objh720{\\*\\objdata 0102}}ef}";
}

class RichEditObjectSelectionTest : public RichEditFixtureOf<TRichEdit> {
 protected:
  TPoint topLeftOf(Integer pos) {
    POINTL p;
    edit->Perform(EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), pos);
    return {p.x, p.y};
  }
  TComPtr<IRichEditOle> ole() {
    IRichEditOle* o = nullptr;
    EXPECT_TRUE(edit->Perform(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&o)));
    return TComPtr<IRichEditOle>::Adopt(o);
  }
  CHARRANGE selection() {
    CHARRANGE cr{};
    edit->Perform(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    return cr;
  }
};

TEST_F(RichEditObjectSelectionTest, AClickOnAPictureOrAnObjectSelectsItWhole) {
  load(twoObjects());
  struct TCase {
    const char* Name;
    Integer Pos;       // the character clicked
    TPoint Offset;     // from its top-left corner
    TShiftState Shift;
    LONG SelMin, SelMax;
    WORD Type;
  } const cases[] = {
      {"the picture, near its left edge", 2, {3, 10}, {}, 2, 3, SEL_OBJECT},
      {"the picture, right of its middle", 2, {40, 10}, {}, 2, 3, SEL_OBJECT},
      {"the object's frame", 5, {70, 5}, {}, 5, 6, SEL_OBJECT},
      {"text beside them: the caret", 1, {1, 10}, {}, 1, 1, SEL_EMPTY},
      {"Shift on the picture extends from the caret", 2, {40, 10}, {ssShift}, 0, 3, SEL_TEXT | SEL_MULTICHAR | SEL_OBJECT},
  };
  for (const TCase& c : cases) {
    select(0, 0);
    const TPoint at = topLeftOf(c.Pos);
    clickAt(edit, {at.X + c.Offset.X, at.Y + c.Offset.Y}, c.Shift);
    const CHARRANGE cr = selection();
    EXPECT_EQ(cr.cpMin, c.SelMin) << c.Name;
    EXPECT_EQ(cr.cpMax, c.SelMax) << c.Name;
    EXPECT_EQ(edit->Perform(EM_SELECTIONTYPE, 0, 0), c.Type) << c.Name;
  }
  // The clicked object is the one the OLE interface answers as selected.
  const TPoint at = topLeftOf(5);
  clickAt(edit, {at.X + 10, at.Y + 5});
  REOBJECT reo;
  ASSERT_EQ(ole()->GetObject(REO_IOB_SELECTION, &reo, REO_GETOBJ_NO_INTERFACES), S_OK);
  EXPECT_EQ(reo.cp, 5);
  EXPECT_NE(reo.dwFlags & REO_SELECTED, 0u);
}

TEST_F(RichEditObjectSelectionTest, TheSelectedObjectsAspectIsSetThroughTheSelectionIndex) {
  load(twoObjects());
  TComPtr<IRichEditOle> o = ole();
  struct TCase {
    const char* Name;
    Integer SelMin, SelMax;
    HRESULT Result;
    LONG ChangedIndex;  // the object whose aspect became the icon, -1 none
  } const cases[] = {
      {"the picture selected", 2, 3, S_OK, 0},
      {"the object selected", 5, 6, S_OK, 1},
      {"nothing selected", 3, 3, E_INVALIDARG, -1},
      {"text selected", 0, 1, E_INVALIDARG, -1},
      {"the object with text around it", 4, 7, E_INVALIDARG, -1},
  };
  for (const TCase& c : cases) {
    for (LONG i = 0; i < 2; ++i) ASSERT_EQ(o->SetDvaspect(i, DVASPECT_CONTENT), S_OK);
    select(c.SelMin, c.SelMax);
    EXPECT_EQ(o->SetDvaspect(REO_IOB_SELECTION, DVASPECT_ICON), c.Result) << c.Name;
    for (LONG i = 0; i < 2; ++i) {
      REOBJECT reo;
      ASSERT_EQ(o->GetObject(i, &reo, REO_GETOBJ_NO_INTERFACES), S_OK);
      EXPECT_EQ(reo.dvaspect, i == c.ChangedIndex ? DVASPECT_ICON : DVASPECT_CONTENT) << c.Name << ", object " << i;
    }
  }
  EXPECT_EQ(o->SetDvaspect(REO_IOB_USE_CP, DVASPECT_ICON), E_INVALIDARG) << "no position to use";
  EXPECT_EQ(o->SetDvaspect(2, DVASPECT_ICON), E_INVALIDARG) << "past the objects";
}

TEST_F(RichEditObjectSelectionTest, LinesReadFromRtfAskTheCallbackForAStoragePerObject) {
  struct TCase {
    const char* Name;
    bool Windowed;
    bool AsText;  // Lines.Text instead of LoadFromStream
  } const cases[] = {
      {"LoadFromStream with a window", true, false},
      {"LoadFromStream without a window", false, false},
      {"Lines.Text holding RTF", true, true},
  };
  for (const TCase& c : cases) {
    auto* e = new TRichEdit(form);
    if (c.Windowed) {
      e->SetParent(form);
      e->SetBounds(10, 10, 300, 100);
      e->HandleNeeded();
    }
    TComPtr<TRecordingCallback> cb(new TRecordingCallback);
    EXPECT_TRUE(e->Perform(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(static_cast<IRichEditOleCallback*>(cb.get()))));
    const std::string rtf = twoObjects();
    if (c.AsText) {
      e->Lines()->SetText(Utf8ToString(rtf));
    } else {
      TMemoryStream s;
      s.WriteBuffer(rtf.data(), static_cast<Integer>(rtf.size()));
      s.SetPosition(0);
      e->Lines()->LoadFromStream(&s);
    }
    EXPECT_EQ(cb->Calls, (std::vector<std::string>{"GetNewStorage", "GetNewStorage"})) << c.Name;
    // The storage each object got is the one the container finds.
    IRichEditOle* o = nullptr;
    ASSERT_TRUE(e->Perform(EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&o)));
    TComPtr<IRichEditOle> held = TComPtr<IRichEditOle>::Adopt(o);
    for (LONG i = 0; i < 2; ++i) {
      REOBJECT reo;
      ASSERT_EQ(o->GetObject(i, &reo, REO_GETOBJ_PSTG), S_OK);
      EXPECT_NE(reo.pstg, nullptr) << c.Name << ", object " << i;
      if (reo.pstg) reo.pstg->Release();
    }
    // Plain text brings no objects and asks nothing.
    cb->Calls.clear();
    e->Lines()->SetText(u"plain");
    EXPECT_TRUE(cb->Calls.empty()) << c.Name;
    delete e;
  }
}

}  // namespace
