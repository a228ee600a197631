// A menu item that has children may hold a shortcut: the visible, enabled
// item holding the key takes it before its children, so the key fires
// once, on the parent, and a child with the same shortcut only shows it.
#include "MenuTestSupport.h"
#include "platform/core/SysUtils.h"

namespace {

struct TShortCutClicks : TObject {
  std::vector<std::string> log;
  void Click(TObject* s) { log.push_back(StringToUtf8(static_cast<TMenuItem*>(s)->Name())); }
};

class ParentShortCutTest : public FormFixture {
 protected:
  TShortCutClicks clicks;  // outlives the menus, which the form frees
  TMenuItem* add(TMenuItem* parent, const String& name, TShortCut sc) {
    auto* i = new TMenuItem(form);
    i->SetName(name);
    i->SetCaption(name);
    i->SetShortCut(sc);
    i->OnClick = TNotifyEvent(&clicks, &TShortCutClicks::Click);
    parent->Add(i);
    return i;
  }
};

constexpr TShortCut kCtrlZ = scCtrl | 'Z', kCtrlC = scCtrl | 'C';

TEST_F(ParentShortCutTest, TheParentTakesItsKeyBeforeItsChildren) {
  struct TCase {
    const char* what;
    bool menuBar;  // the form's main menu, else a popup menu of the form
    bool parentVisible, parentEnabled;
    TShortCut pressed;
    std::vector<std::string> clicked;
    bool reachesControl;
  };
  const TCase cases[] = {
      {"a parent holding the key", true, true, true, kCtrlZ, {"Edit1"}, false},
      {"the same in a popup menu", false, true, true, kCtrlZ, {"Edit1"}, false},
      {"a child whose parent holds no key", true, true, true, kCtrlC, {"Copy1"}, false},
      {"a disabled parent: neither it nor its children", true, true, false, kCtrlZ, {}, true},
      {"a hidden parent: neither it nor its children", true, false, true, kCtrlZ, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    TMenu* menu = c.menuBar ? static_cast<TMenu*>(new TMainMenu(form)) : static_cast<TMenu*>(new TPopupMenu(form));
    TMenuItem* edit = add(menu->Items(), u"Edit1", kCtrlZ);
    add(edit, u"Undo1", kCtrlZ);
    TMenuItem* other = add(menu->Items(), u"Other1", 0);
    add(other, u"Copy1", kCtrlC);
    edit->SetVisible(c.parentVisible);
    edit->SetEnabled(c.parentEnabled);
    if (c.menuBar) form->SetMenu(menu);
    else probe->SetPopupMenu(static_cast<TPopupMenu*>(menu));
    pump();
    clicks.log.clear();
    probe->Log.clear();
    key(static_cast<Word>(c.pressed & 0xFF), {ssCtrl});
    pump();
    EXPECT_EQ(clicks.log, c.clicked);
    const std::string keyDown = "KeyDown " + std::to_string(c.pressed & 0xFF);
    EXPECT_EQ(std::find(probe->Log.begin(), probe->Log.end(), keyDown) != probe->Log.end(), c.reachesControl);
    form->SetMenu(nullptr);
    probe->SetPopupMenu(nullptr);
    menu->Free();
  }
}

}  // namespace
