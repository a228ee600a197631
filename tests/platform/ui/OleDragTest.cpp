// OLE drag and drop on the headless back end: the drop-target registry,
// finding the target under the pointer, the modal drag loop (drops,
// cancels, refusals, polls, raising callbacks, dying windows, default
// cursors) and drags of other programs with the formats a toolkit's drop
// becomes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/OleDrag.h"
#include "tests/support_ui/DragSource.h"
#include "tests/support_ui/ForeignData.h"
#include "tests/support_ui/UiFixture.h"

namespace {

// A data object with Unicode text only, and no enumerator.
TComPtr<testsupport::TForeignData> TextData(const String& Text) {
  // The target has to ask for CF_UNICODETEXT directly, because the data cannot list its formats.
  TComPtr<testsupport::TForeignData> d = testsupport::Offering({{CF_UNICODETEXT, testsupport::Utf16Bytes(Text)}});
  d->NoEnumerator = true;
  return d;
}

// A target that logs its calls and answers with a chosen effect.
class LogTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> {
 public:
  // Every call in order, repeats included, so each poll's DragOver shows.
  std::vector<std::string> Calls;
  // Written back as the effect on enter, over and drop.
  DWORD Answer = DROPEFFECT_COPY;
  // Returned from Drop, so a failing drop can be simulated.
  HRESULT DropResult = S_OK;
  // Throws from DragOver after logging it, to see how the loop handles a raising callback.
  bool RaiseOnOver = false;
  std::string LastText;
  TPoint LastPoint{};
  // The effects offered at DragEnter; DropAllowed holds the ones offered at Drop.
  DWORD LastAllowed = 0;
  DWORD DropAllowed = 0;

  HRESULT DragEnter(IDataObject* d, DWORD, POINTL pt, DWORD* e) override {
    Calls.push_back("enter");
    LastText = FormatBytes(d, CF_UNICODETEXT);
    LastPoint = {pt.x, pt.y};
    LastAllowed = *e;
    *e = Answer;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL pt, DWORD* e) override {
    Calls.push_back("over");
    LastPoint = {pt.x, pt.y};
    if (RaiseOnOver) throw Exception(u"the target failed");
    *e = Answer;
    return S_OK;
  }
  HRESULT DragLeave() override {
    Calls.push_back("leave");
    return S_OK;
  }
  HRESULT Drop(IDataObject* d, DWORD, POINTL pt, DWORD* e) override {
    Calls.push_back("drop");
    DropAllowed = *e;
    LastText = FormatBytes(d, CF_UNICODETEXT);
    LastPoint = {pt.x, pt.y};
    *e = Answer;
    return DropResult;
  }
};

using Source = testsupport::TButtonSource;

LRESULT PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// A plain popup window of the test's own class.
HWND Popup(DWORD Style, TPoint At, Integer W, Integer H, HWND Owner = 0) {
  // The window class is registered once, on the first call; the result is kept only to make this
  // run once.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &PlainProc;
    wc.lpszClassName = u"OleDragTestPopup";
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  return CreateWindowExW(0, u"OleDragTestPopup", u"", Style, At.X, At.Y, W, H, Owner, 0, 0, nullptr);
}

class OleDrag : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    a = newForm(200, 150);
    a->SetBounds(0, 0, 220, 180);
    b = newForm(200, 150);
    b->SetBounds(400, 0, 220, 180);
    show(a);
    show(b);
  }
  // Turns a client point of a form into a screen point, by default (50, 50).
  TPoint In(TForm* f, Integer x = 50, Integer y = 50) { return f->ClientToScreen({x, y}); }
  // Presses on A and drags through the steps while DoDragDrop runs.
  HRESULT Drag(TComPtr<LogTarget>& Target, std::vector<std::function<void()>> Steps, DWORD Allowed, DWORD& Effect,
               IDataObject* Data = nullptr) {
    TComPtr<testsupport::TForeignData> text = TextData(u"拖放文字");
    screenMove(In(a));
    screenDown(In(a));
    whenIdle(std::move(Steps));
    TComPtr<Source> source(new Source);
    // When Data is null, the drag carries the Unicode text made above.
    const HRESULT hr = DoDragDrop(Data ? Data : text.get(), source.get(), Allowed, &Effect);
    (void)Target;
    return hr;
  }
  TForm* a = nullptr;
  TForm* b = nullptr;
};

TEST_F(OleDrag, RegistrationHoldsTheTargetUntilRevokedOrTheWindowGoes) {
  TComPtr<LogTarget> t(new LogTarget);
  EXPECT_EQ(t->RefCount(), 1);
  EXPECT_EQ(RegisterDragDrop(b->Handle(), t.get()), S_OK);
  // Registration holds one reference, which revoking gives back.
  EXPECT_EQ(t->RefCount(), 2);
  // A second registration on the same window is refused, and it takes no reference.
  EXPECT_EQ(RegisterDragDrop(b->Handle(), t.get()), DRAGDROP_E_ALREADYREGISTERED);
  EXPECT_EQ(RegisterDragDrop(0, t.get()), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RevokeDragDrop(a->Handle()), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(RevokeDragDrop(b->Handle()), S_OK);
  EXPECT_EQ(t->RefCount(), 1);
  EXPECT_EQ(RevokeDragDrop(b->Handle()), DRAGDROP_E_NOTREGISTERED);

  auto* panel = new TPanel(b);
  panel->SetParent(b);
  EXPECT_EQ(RegisterDragDrop(panel->Handle(), t.get()), S_OK);
  EXPECT_EQ(t->RefCount(), 2);
  // Deleting the panel destroys its window, and the target's reference drops back to 1 without a
  // revoke.
  delete panel;  // its window goes, and the registration with it
  EXPECT_EQ(t->RefCount(), 1);
}

TEST_F(OleDrag, TheTargetIsFoundThroughChildrenParentsOwnersHiddenAndDisabledWindows) {
  TComPtr<LogTarget> onB(new LogTarget), onPanel(new LogTarget);
  auto* panel = new TPanel(b);
  panel->SetParent(b);
  // The panel covers B's client x 100 to 200, so the inner child at (0, 0, 50, 50) covers B's
  // client (100..150, 0..50).
  panel->SetBounds(100, 0, 100, 150);
  auto* inner = new TPanel(panel);  // a child of the panel, registered through its parent
  inner->SetParent(panel);
  inner->SetBounds(0, 0, 50, 50);
  auto* disabled = new TPanel(b);  // looked through to the form
  disabled->SetParent(b);
  disabled->SetBounds(0, 100, 50, 50);
  disabled->SetEnabled(false);
  // Pending messages are handled before the windows are registered and hit-tested.
  pump();
  RegisterDragDrop(b->Handle(), onB.get());
  RegisterDragDrop(panel->Handle(), onPanel.get());

  // A disabled popup over B (the way a moving header floats) is looked
  // through; a hidden window is not there at all.
  HWND popup = Popup(WS_POPUP | WS_DISABLED | WS_VISIBLE, In(b, 10, 10), 60, 60);
  // Not visible, so the point (150, 100) falls through to the panel beneath it.
  HWND hidden = Popup(WS_POPUP, In(b, 150, 100), 40, 40);
  // An enabled popup owned by B (no target of its own): its owner's target.
  HWND owned = Popup(WS_POPUP | WS_VISIBLE, In(b, 10, 120), 30, 20, b->Handle());
  ASSERT_TRUE(popup && hidden && owned);
  struct Case {
    TPoint at;
    LogTarget* expected;
  };
  const Case cases[] = {{In(b, 20, 20), onB.get()},       // under the disabled popup
                        {In(b, 120, 20), onPanel.get()},  // the inner child's registered parent
                        {In(b, 150, 100), onPanel.get()}, // the hidden popup is not there
                        {In(b, 20, 110), onB.get()},      // the disabled child
                        {In(b, 15, 125), onB.get()},      // the owned popup's owner
                        {In(a), nullptr}};
  for (const Case& c : cases) {
    onB->Calls.clear();
    onPanel->Calls.clear();
    // Drag ignores its target argument, so an empty pointer will do.
    TComPtr<LogTarget> none;
    DWORD effect = 0;
    const HRESULT hr = Drag(none, {[&] { screenMove(c.at); }, [&] { screenUp(c.at); }}, DROPEFFECT_COPY, effect);
    EXPECT_EQ(hr, DRAGDROP_S_DROP);
    // The target that logged any call is the one the drag found; nullptr when neither did.
    LogTarget* got = !onB->Calls.empty() ? onB.get() : !onPanel->Calls.empty() ? onPanel.get() : nullptr;
    EXPECT_EQ(got, c.expected) << c.at.X << "," << c.at.Y;
    // Both targets answer copy by default, so copy results only where one was found.
    EXPECT_EQ(effect, c.expected ? DROPEFFECT_COPY : DROPEFFECT_NONE);
  }
  DestroyWindow(popup);
  DestroyWindow(hidden);
  DestroyWindow(owned);
}

TEST_F(OleDrag, ADropGivesItsEffectAndTheTargetTheDataAtScreenPoints) {
  TComPtr<LogTarget> t(new LogTarget);
  // The target offers move or copy, but the source allows only move, so the result is move.
  t->Answer = DROPEFFECT_MOVE | DROPEFFECT_COPY;
  RegisterDragDrop(b->Handle(), t.get());
  DWORD effect = 0;
  const HRESULT hr = Drag(t,
                          {[&] { screenMove(In(b, 40, 40)); }, [&] { advance(50); }, [&] { advance(50); },
                           [&] { screenMove(In(b, 60, 60)); }, [&] { screenUp(In(b, 60, 60)); }},
                          DROPEFFECT_MOVE, effect);
  EXPECT_EQ(hr, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_MOVE);  // masked with what the source allows
  // Each poll repeats DragOver while the pointer rests.
  EXPECT_EQ(t->Calls, (std::vector<std::string>{"enter", "over", "over", "over", "drop"}));
  // Ten bytes: four UTF-16 units and the closing zero unit.
  EXPECT_EQ(t->LastText, std::string(reinterpret_cast<const char*>(u"拖放文字"), 10));
  EXPECT_EQ(t->LastPoint, In(b, 60, 60));
  // The target is told the effects DoDragDrop allowed, not its own answer.
  EXPECT_EQ(t->LastAllowed, DROPEFFECT_MOVE);
  EXPECT_EQ(GetCapture(), 0u);
}

TEST_F(OleDrag, DropIsGivenTheAllowedEffectsNotTheLastAnswer) {
  // A target that decides on drop (by the keys, say) needs what the
  // source allows, as DragEnter and DragOver have it.
  TComPtr<LogTarget> t(new LogTarget);
  t->Answer = DROPEFFECT_COPY;
  RegisterDragDrop(b->Handle(), t.get());
  DWORD effect = 0;
  const HRESULT hr = Drag(t, {[&] { screenMove(In(b, 40, 40)); }, [&] { screenUp(In(b, 40, 40)); }},
                          DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
  EXPECT_EQ(hr, DRAGDROP_S_DROP);
  EXPECT_EQ(t->DropAllowed, DROPEFFECT_COPY | DROPEFFECT_MOVE);
  // The drop's result is still the target's answer, copy.
  EXPECT_EQ(effect, DROPEFFECT_COPY);
}

TEST_F(OleDrag, EscapeRefusalsAndFailingDropsEndWithoutAnEffect) {
  struct Case {
    const char* name;
    DWORD answer;
    HRESULT dropResult;
    bool escape;
    HRESULT hr;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"escape", DROPEFFECT_COPY, S_OK, true, DRAGDROP_S_CANCEL, {"enter", "over", "leave"}},
      {"refused", DROPEFFECT_NONE, S_OK, false, DRAGDROP_S_DROP, {"enter", "over", "leave"}},
      {"failing drop", DROPEFFECT_COPY, E_FAIL, false, E_FAIL, {"enter", "over", "drop"}},
  };
  for (const Case& c : cases) {
    TComPtr<LogTarget> t(new LogTarget);
    t->Answer = c.answer;
    t->DropResult = c.dropResult;
    RegisterDragDrop(b->Handle(), t.get());
    DWORD effect = 0xFF;
    const TPoint p = In(b, 40, 40);
    const HRESULT hr =
        Drag(t, {[&] { screenMove(p); }, [&] { screenMove(p); }, [&] { c.escape ? key(VK_ESCAPE) : screenUp(p); }},
             DROPEFFECT_COPY, effect);
    EXPECT_EQ(hr, c.hr) << c.name;
    EXPECT_EQ(effect, DROPEFFECT_NONE) << c.name;
    EXPECT_EQ(t->Calls, c.calls) << c.name;
    // Each case registers a fresh target, which would be refused while the last one stays
    // registered.
    RevokeDragDrop(b->Handle());
    if (c.escape) screenUp(p);
  }
}

TEST_F(OleDrag, ARaisingCallbackShowsTheErrorAndCancels) {
  TComPtr<LogTarget> t(new LogTarget);
  t->RaiseOnOver = true;
  RegisterDragDrop(b->Handle(), t.get());
  DWORD effect = 0xFF;
  const TPoint p = In(b, 40, 40);
  const HRESULT hr =
      Drag(t, {[&] { screenMove(p); }, [&] { screenMove(p); }, [&] { screenUp(p); }}, DROPEFFECT_COPY, effect);
  EXPECT_EQ(hr, DRAGDROP_S_CANCEL);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  ASSERT_FALSE(dialogLog().empty());
  // The exception's message is shown in a dialog, ending with a full stop, and the drag ends as
  // cancelled.
  EXPECT_EQ(dialogLog().back().Text, u"the target failed.");
}

TEST_F(OleDrag, ATargetWhoseWindowDiesHearsLeaveAndNothingMore) {
  TComPtr<LogTarget> t(new LogTarget);
  auto* panel = new TPanel(b);
  panel->SetParent(b);
  // The panel fills B's client area, so the point at (40, 40) is over it until it is deleted.
  panel->SetBounds(0, 0, 200, 150);
  pump();
  RegisterDragDrop(panel->Handle(), t.get());
  DWORD effect = 0xFF;
  const TPoint p = In(b, 40, 40);
  const HRESULT hr = Drag(t, {[&] { screenMove(p); }, [&] { delete panel; }, [&] { screenMove(p); },
                              [&] { screenUp(p); }},
                          DROPEFFECT_COPY, effect);
  EXPECT_EQ(hr, DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DROPEFFECT_NONE);
  // After its window goes, the target hears leave once; the later move and release find B, which
  // has no target, so the drop has no effect.
  EXPECT_EQ(t->Calls, (std::vector<std::string>{"enter", "leave"}));
  // The registration went with the window, so only the test's own reference is left.
  EXPECT_EQ(t->RefCount(), 1);
}

TEST_F(OleDrag, ANestedDragIsRefusedAndTheCursorsFollowTheEffect) {
  TComPtr<LogTarget> t(new LogTarget);
  RegisterDragDrop(b->Handle(), t.get());
  HRESULT nested = S_OK;
  std::vector<String> cursors;
  DWORD effect = 0;
  const TPoint p = In(b, 40, 40);
  Drag(t,
       {[&] {
          // Still over A, where nothing is registered, so the cursor shows no drop.
          cursors.push_back(CursorName(headless().Cursor()));  // over A: no target
          TComPtr<testsupport::TForeignData> d = TextData(u"x");
          TComPtr<Source> s(new Source);
          DWORD e = 0;
          // A drag started while one is running is refused with E_UNEXPECTED.
          nested = DoDragDrop(d.get(), s.get(), DROPEFFECT_COPY, &e);
          screenMove(p);
        },
        [&] {
          cursors.push_back(CursorName(headless().Cursor()));  // copy over B
          // The next move over B reports move, and the cursor changes from copy to plain drag.
          t->Answer = DROPEFFECT_MOVE;
          screenMove(p);
        },
        [&] {
          cursors.push_back(CursorName(headless().Cursor()));  // move
          screenUp(p);
        }},
       DROPEFFECT_COPY | DROPEFFECT_MOVE, effect);
  EXPECT_EQ(nested, E_UNEXPECTED);
  EXPECT_EQ(cursors, (std::vector<String>{u"crNoDrop", u"crDragCopy", u"crDrag"}));
}

TEST_F(OleDrag, OtherProgramsDropsReachTheTargetUnderThePoint) {
  TComPtr<LogTarget> t(new LogTarget);
  t->Answer = DROPEFFECT_COPY | DROPEFFECT_MOVE;
  RegisterDragDrop(b->Handle(), t.get());
  ui::TExternalClipboard data;
  data.AddUtf8Text("外部\n文字");
  using K = ui::TExternalDragStep::Kind;
  // Entering over A, where nothing is registered, gives no effect and no call.
  EXPECT_EQ(externalDrag(K::Enter, In(a), data), DROPEFFECT_NONE);  // nothing registered there
  // The first move over B is the target's DragEnter.
  EXPECT_EQ(externalDrag(K::Move, In(b), data, DROPEFFECT_MOVE), DROPEFFECT_MOVE);
  EXPECT_EQ(t->Calls, (std::vector<std::string>{"enter"}));
  EXPECT_EQ(externalDrag(K::Move, In(b, 70, 70), data, DROPEFFECT_MOVE), DROPEFFECT_MOVE);
  // The drop passes empty data, yet the target reads the text the drag brought; it also hears one
  // more DragOver before Drop.
  EXPECT_EQ(externalDrag(K::Drop, In(b, 70, 70), {}, DROPEFFECT_COPY), DROPEFFECT_COPY);
  EXPECT_EQ(t->Calls, (std::vector<std::string>{"enter", "over", "over", "drop"}));
  // The LF has become CR LF: six UTF-16 units, twelve bytes, followed by two zero bytes.
  EXPECT_EQ(t->LastText, std::string(reinterpret_cast<const char*>(u"外部\r\n文字"), 12) + std::string(2, '\0'));
  // A drag that leaves tells the target.
  externalDrag(K::Enter, In(b), data);
  EXPECT_EQ(externalDrag(K::Leave, In(b), {}), DROPEFFECT_NONE);
  EXPECT_EQ(t->Calls.back(), "leave");
}

// ---- The formats a toolkit's drop becomes ----

std::u16string DropNames(const std::string& block) {
  // Names the failure instead of parsing: "<short>" when the block is smaller than the header, and
  // "<narrow>" for names that are not UTF-16.
  if (block.size() < sizeof(DROPFILES)) return u"<short>";
  DROPFILES h;
  std::memcpy(&h, block.data(), sizeof h);
  if (!h.fWide) return u"<narrow>";
  // Reads every UTF-16 unit from pFiles to the end, and shows each zero as '|', so two names and
  // the list's end read "a|b||".
  std::u16string names((block.size() - h.pFiles) / 2, u'\0');
  std::memcpy(names.data(), block.data() + h.pFiles, names.size() * 2);
  for (auto& c : names)
    if (c == 0) c = u'|';
  return names;
}

TEST(ExternalDropFormats, OfferedTargetsBecomeFormats) {
  using Offer = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    const char* name;
    Offer offered;
    // Expected items as "format name or number=content".
    std::vector<std::string> items;
    std::u16string files;
  };
  const Case cases[] = {
      {"local files only",
       {{"text/uri-list", "file:///tmp/a%20b.txt\r\nfile://localhost/home/%E4%B8%AD%E6%96%87.csv\r\n"},
        {"text/plain", "/tmp/a b.txt"}},
       {"15"},
       u"/tmp/a b.txt|/home/中文.csv||"},
      {"a link", {{"text/uri-list", "# comment\r\nhttps://example.com/x?y=1\r\n"}},
       {"UniformResourceLocator=https://example.com/x?y=1", "13=https://example.com/x?y=1"},
       u""},
      {"a link with its text", {{"text/uri-list", "https://e.org/\n"}, {"text/plain;charset=utf-8", "E 網站"}},
       {"UniformResourceLocator=https://e.org/", "13=E 網站"},
       u""},
      {"a remote file is a link", {{"text/uri-list", "file://server/share/a.txt\n"}},
       {"UniformResourceLocator=file://server/share/a.txt", "13=file://server/share/a.txt"},
       u""},
      {"files mixed with a link", {{"text/uri-list", "file:///tmp/a\nhttp://b/\n"}},
       {"UniformResourceLocator=file:///tmp/a", "13=file:///tmp/a"},
       u""},
      {"text", {{"UTF8_STRING", "中文\nline"}}, {"13=中文\r\nline"}, u""},
      {"rich text and text", {{"text/rtf", "{\\rtf1 x}"}, {"text/plain", "x"}},
       {"Rich Text Format={\\rtf1 x}", "13=x"},
       u""},
      {"nothing we read", {{"image/png", "\x89PNG"}}, {}, u""},
  };
  for (const Case& c : cases) {
    const ui::TExternalClipboard got = ui::ExternalDropFormats(c.offered);
    std::vector<std::string> items;
    for (const auto& item : got.Items) {
      std::string content;
      if (item.Format == CF_UNICODETEXT) {
        std::u16string u(item.Bytes.size() / 2, u'\0');
        std::memcpy(u.data(), item.Bytes.data(), u.size() * 2);
        content = "=" + StringToUtf8(u);
      } else if (item.Format == CF_HDROP) {
        // A file block is checked by its names, and its content is left empty, so the item reads
        // just "15".
        EXPECT_EQ(DropNames(item.Bytes), c.files) << c.name;
      } else {
        std::string b = item.Bytes;
        // A trailing zero byte is dropped so that the content reads as written in the case.
        if (!b.empty() && b.back() == '\0') b.pop_back();
        content = "=" + b;
      }
      // Registered formats have no number here and are shown by name; standard ones by their
      // number.
      items.push_back((item.Format ? std::to_string(item.Format) : StringToUtf8(item.Name)) + content);
    }
    EXPECT_EQ(items, c.items) << c.name;
    // The result counts as files exactly when a file list is expected.
    EXPECT_EQ(ui::ExternalDropIsFiles(got), !c.files.empty()) << c.name;
  }
}

}  // namespace
