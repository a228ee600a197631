// Drops from another program on a real X server: tools/dnd-source runs as a
// child offering a file, text or a link, the X server's test extension
// drags from its window to a form of ours, and the form's registered drop
// target receives the formats the toolkit's data becomes. The other program
// learns the effect: a copy for a file whatever the target chose (it keeps
// its file), the target's own effect for text and links.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/Clipbrd.h"
#include "platform/ui/OleDrag.h"
#include "tests/support_gtk/FakeInput.h"
#include "tests/support_gtk/GtkFixture.h"
#include "tests/support_ui/UiFixture.h"
#include "tests/support/ChildProgram.h"
#include "tests/support/TempFolder.h"

namespace {

// UTF-16 text up to its first NUL.
String Wide(const std::string& b) {
  String s(b.size() / 2, u'\0');
  std::memcpy(s.data(), b.data(), s.size() * 2);
  return s.substr(0, s.find(u'\0'));
}

// The names of a CF_HDROP block (wide names, as the layer makes them).
std::vector<String> FileNames(const std::string& b) {
  std::vector<String> names;
  if (b.size() < sizeof(DROPFILES)) return names;
  DROPFILES h;
  std::memcpy(&h, b.data(), sizeof h);
  for (std::size_t at = h.pFiles; at < b.size();) {
    String name = Wide(b.substr(at));
    if (name.empty()) break;
    at += (name.size() + 1) * 2;
    names.push_back(std::move(name));
  }
  return names;
}

// Records what a drop carries and answers with a chosen effect.
class RecordingTarget : public TInterfacedImpl<IDropTarget, &IID_IDropTarget> {
 public:
  DWORD Answer = DROPEFFECT_COPY;
  bool Entered = false;
  bool Dropped = false;
  DWORD DropAllowed = 0;
  std::vector<String> Files;
  String Text;     // CF_UNICODETEXT
  std::string Url; // "UniformResourceLocator" without its NUL

  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* e) override {
    Entered = true;
    *e = Answer;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* e) override {
    *e = Answer;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* d, DWORD, POINTL, DWORD* e) override {
    Dropped = true;
    DropAllowed = *e;
    Files = FileNames(FormatBytes(d, CF_HDROP));
    const std::string t = FormatBytes(d, CF_UNICODETEXT);
    if (t != "<none>") Text = Wide(t);
    const std::string u = FormatBytes(d, RegisterClipboardFormatW(u"UniformResourceLocator"));
    if (u != "<none>") Url = u.substr(0, u.find('\0'));
    *e = Answer;
    return S_OK;
  }
};

class GtkDropTest : public GtkFixture {
 protected:
  // Moves the pointer through the X server's test extension, as a user's
  // hand would, and lets both programs see it.
  void pointerTo(int x, int y) {
    gtktest::FakePointerMove(x, y);
    settle();
  }
  void button(bool press) {
    gtktest::FakeLeftButton(press);
    settle();
  }
  // A few rounds of our loop with the other program given time to answer.
  void settle() {
    for (int i = 0; i < 3; ++i) {
      Application->ProcessMessages();
      ui::Backend().WaitForEvents(10, 0);
    }
    Application->ProcessMessages();
  }

  // Drags from the middle of the source window (at From) to To in steps.
  void dragFromTo(TPoint From, TPoint To) {
    pointerTo(From.X, From.Y);
    button(true);
    const int steps = 24;
    for (int i = 1; i <= steps; ++i)
      pointerTo(From.X + (To.X - From.X) * i / steps, From.Y + (To.Y - From.Y) * i / steps);
    // The target reads the offered data before it takes part: the drop
    // waits until it has.
    pumpUntil([&] { return target->Entered; });
    pointerTo(To.X + 3, To.Y + 3);
    button(false);
  }

  TForm* showForm() { return showPlainForm(320, 220, u"drop here"); }

  // Waits for a line of the child's output.
  bool outputHas(testsupport::ChildProgram& p, const std::string& line) {
    return pumpWithin([&] { return p.Out().find(line) != std::string::npos || !p.Running(); }, 20000) &&
           p.Out().find(line) != std::string::npos;
  }

  TComPtr<RecordingTarget> target{new RecordingTarget};
  testsupport::TempFolder folder{"ferrowick-gtk-drop"};
};

TEST_F(GtkDropTest, FileTextAndLinkDraggedFromAnotherProgramArriveAndItsFileIsKept) {
  const std::string file = folder.Write("客戶 資料.txt", "kept");
  struct Case {
    const char* Name;
    std::string Offer;
    DWORD Answer;
    std::vector<String> Files;
    String Text;
    std::string Url;
    const char* SourceEnd;  // what the other program learns
    bool SourceDeletes;
  };
  const std::vector<Case> cases = {
      {"a file answered with move arrives as a file only and is reported as a copy", "file=" + file,
       DROPEFFECT_MOVE, {Utf8ToString(file)}, u"", "", "end copy ok", false},
      {"Chinese text keeps the target's move", "text=客戶 編號 12", DROPEFFECT_MOVE, {}, u"客戶 編號 12", "",
       "end move ok", true},
      {"a link arrives as an address and its text and keeps the target's link", "link=http://example.com/list?id=1",
       DROPEFFECT_LINK, {}, u"http://example.com/list?id=1", "http://example.com/list?id=1", "end link ok", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* form = showForm();
    target = TComPtr<RecordingTarget>(new RecordingTarget);
    target->Answer = c.Answer;
    ASSERT_EQ(RegisterDragDrop(form->Handle(), target.get()), S_OK);
    testsupport::ChildProgram source({FERROWICK_DND_SOURCE, "600", "100", c.Offer}, {}, folder.Path(), 60);
    ASSERT_TRUE(outputHas(source, "ready")) << source.Err();
    settle();

    dragFromTo({680, 150}, {260, 210});
    ASSERT_TRUE(pumpUntil([&] { return target->Dropped; })) << source.Out() << source.Err();
    EXPECT_TRUE(outputHas(source, c.SourceEnd)) << source.Out();
    EXPECT_EQ(source.Out().find("delete") != std::string::npos, c.SourceDeletes) << source.Out();
    EXPECT_EQ(target->Files, c.Files);
    EXPECT_EQ(StringToUtf8(target->Text), StringToUtf8(c.Text));
    EXPECT_EQ(target->Url, c.Url);
    EXPECT_NE(target->DropAllowed & DROPEFFECT_COPY, 0u);
    EXPECT_TRUE(std::filesystem::exists(file));

    RevokeDragDrop(form->Handle());
    form->Free();
    settle();
  }
}

}  // namespace
