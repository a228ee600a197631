// The record view's small classes: the memo editor opening the memo dialog
// on F2 (caret, font, label, view-only rules, pending text written first),
// Chinese typed into it through the input method; the check-box row's
// label showing the focus; the spacing and margin objects with their
// defaults, their stream and their design-time re-layout.
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "source/windows/dialogs/Qxmemo.h"
#include "source/windows/dialogs/qxrcdvw.h"
#include "tests/source/windows/edits/QxIndexedTableSupport.h"
#include "tests/source/windows/grid/QxGridTestSupport.h"

namespace {

// Fixture on QxGridFixture whose helpers share the base's form, source and cds: memos stores the
// set in cds and binds it to source, so editorOn, memoForm and the tests all reach the data
// through those two members.
class QxRecordViewControls : public QxGridFixture {
 protected:
  // ID, NOTE (wide memo, label 備~註), BODY (memo), TITLE (string) with
  // Chinese text; Into is a fresh client data set of the test's class.
  TClientDataSet* memos(TClientDataSet* Into) {
    // The caller picks the kind of set (a TClientDataSet or a TTable), so the same four fields can
    // be tried over either.
    cds = Into;
    cds->FieldDefs()->Add(u"ID", TFieldType::ftInteger, 0);
    cds->FieldDefs()->Add(u"NOTE", TFieldType::ftWideMemo, 0);
    cds->FieldDefs()->Add(u"BODY", TFieldType::ftMemo, 0);
    cds->FieldDefs()->Add(u"TITLE", TFieldType::ftString, 40);
    cds->CreateDataSet();
    // NOTE holds a CR LF pair, so the memo tests carry multi-line text through the editor, the
    // dialog and the field.
    cds->AppendRecord({Variant(1), Variant(u"備註第一行\r\n第二行"), Variant(u"內文"), Variant(u"標題")});
    cds->First();
    // The tilde stays in the label; the F2 test expects the dialog caption to show it unchanged.
    cds->FieldByName(u"NOTE")->SetDisplayLabel(u"備~註");
    cds->FieldByName(u"BODY")->SetDisplayLabel(u"內文");
    source->SetDataSet(cds);
    return cds;
  }

  // The editor is owned and parented by the form, so it can take the focus and is freed with the
  // form unless a test frees it first.
  TqxDBEditMemo* editorOn(const String& Field) {
    auto* e = new TqxDBEditMemo(form);
    e->SetBounds(10, 10, 300, 60);
    e->SetParent(form);
    e->SetDataSource(source);
    e->SetDataField(Field);
    return e;
  }

  // The memo form now open (the application owns it while it runs).
  static TqxMemoDlg* memoForm() {
    // Returns the first TqxMemoDlg among the application's components, or nullptr; tests use
    // nullptr to prove the dialog has closed.
    for (Integer i = 0; i < Application->ComponentCount(); ++i)
      if (auto* f = DynCast<TqxMemoDlg>(Application->Components(i))) return f;
    return nullptr;
  }

  // Steps run one at a time while the memo form waits (the popup fires no
  // OnInitDialog to hand the form over, so each step finds it).
  void whileMemoOpen(std::vector<std::function<void(TqxMemoDlg*)>> Steps) {
    // Each wrapper copies its step and looks the form up only when it runs; a failed ASSERT_NE
    // leaves just that wrapper, and the failure is still recorded.
    std::vector<std::function<void()>> run;
    for (auto& s : Steps)
      run.push_back([s] {
        TqxMemoDlg* f = memoForm();
        ASSERT_NE(f, nullptr) << "no memo form is open";
        s(f);
      });
    whenIdle(run);
  }

  // F2 in the editor, which has the focus.
  void pressF2(TqxDBEditMemo* Editor) {
    // Focus first, so the key reaches this editor and not whatever held the focus before.
    Editor->SetFocus();
    key(VK_F2);
  }
};

// Checks the editor's defaults, then binds it through RTTI property setters by name, the way the
// record view does.
TEST_F(QxRecordViewControls, TheMemoEditorIsAWrappingMultiLineEditThatKeepsItsSizeAndSelection) {
  auto* e = new TqxDBEditMemo(form);
  EXPECT_FALSE(e->AutoSize());
  EXPECT_TRUE(e->WantReturns());
  EXPECT_TRUE(e->WordWrap());
  EXPECT_FALSE(e->AutoSelect());
  // The record view binds it by property name.
  memos(new TClientDataSet(form));
  SetObjectProp(e, u"DataSource", source);
  SetStrProp(e, u"DataField", u"NOTE");
  EXPECT_EQ(e->Field(), cds->FieldByName(u"NOTE"));
}

TEST_F(QxRecordViewControls, F2OpensTheMemoDialogAtTheEditorsCaretWithItsFontAndTheFieldsLabel) {
  memos(new TClientDataSet(form));
  show(form);
  TqxDBEditMemo* e = editorOn(u"NOTE");
  e->Font()->SetName(u"新細明體");
  e->Font()->SetSize(12);
  e->SetFocus();
  e->SetSelStart(3);
  e->SetSelLength(0);
  // Each captured value starts away from its expected one (caret -1, readOnly true, no dialogs),
  // so a step that never runs fails the checks.
  Integer caret = -1, dialogs = 0;
  String caption, fontName, memoText;
  Integer fontSize = 0;
  bool cancelShown = false, readOnly = true;
  whileMemoOpen({[&](TqxMemoDlg* f) {
    ++dialogs;
    caret = f->Memo->SelStart();
    caption = f->Caption();
    fontName = f->Memo->Font()->Name();
    fontSize = f->Memo->Font()->Size();
    cancelShown = f->CancelBtn->Visible();
    readOnly = f->Memo->ReadOnly();
    memoText = f->Memo->Text();
    // Escape closes the dialog, which is what lets key(VK_F2) below return to this test.
    key(VK_ESCAPE);
  }});
  // F2 comes back only once the queued step has closed the dialog, so every value checked below
  // was captured while it was open.
  key(VK_F2);
  EXPECT_EQ(dialogs, 1);
  EXPECT_EQ(caret, 3);
  EXPECT_EQ(caption, u"備~註") << "the display label as it stands";
  EXPECT_EQ(fontName, u"新細明體");
  EXPECT_EQ(fontSize, 12);
  EXPECT_TRUE(cancelShown);
  EXPECT_FALSE(readOnly);
  EXPECT_EQ(memoText, cds->FieldByName(u"NOTE")->AsString());
  EXPECT_EQ(memoForm(), nullptr) << "the popup and its form are gone";
  // None of the editor's components may still be a TqxMemoDialogPopup once the dialog has closed.
  for (Integer i = 0; i < e->ComponentCount(); ++i)
    EXPECT_FALSE(DynCast<TqxMemoDialogPopup>(e->Components(i))) << "the popup is freed";
}

// View-only follows from a read-only field, or from a set of the TTable kind whose ReadOnly is on;
// a client data set with ReadOnly on but no TTable still opens an editable dialog.
TEST_F(QxRecordViewControls, F2OnAFieldThatCannotBeChangedOpensAViewOnlyDialog) {
  struct Case {
    const char* name;
    bool table;          // a data set of the "TTable" kind
    bool tableReadOnly;  // its ReadOnly property
    bool fieldReadOnly;
    bool viewOnly;
  };
  const Case cases[] = {
      {"an ordinary field", false, false, false, false},
      {"a read-only field", false, false, true, true},
      {"a read-only table", true, true, false, true},
      {"a table that can be changed", true, false, false, false},
      {"a read-only client data set that is no table", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A TTable goes into a TClientDataSet pointer here, so memos and the rest of the case treat
    // both kinds alike.
    TClientDataSet* set = c.table ? new TTable(form) : new TClientDataSet(form);
    memos(set);
    show(form);
    TqxDBEditMemo* e = editorOn(u"BODY");
    cds->FieldByName(u"BODY")->SetReadOnly(c.fieldReadOnly);
    // ReadOnly is set through RTTI as the ordinal 1, that is, true.
    if (c.tableReadOnly) SetOrdProp(cds, u"ReadOnly", 1);
    // memoReadOnly starts opposite its expected value, so a case whose step never ran fails.
    bool cancelShown = !c.viewOnly, memoReadOnly = !c.viewOnly;
    whileMemoOpen({[&](TqxMemoDlg* f) {
      cancelShown = f->CancelBtn->Visible();
      memoReadOnly = f->Memo->ReadOnly();
      key(VK_ESCAPE);
    }});
    pressF2(e);
    EXPECT_EQ(cancelShown, !c.viewOnly);
    EXPECT_EQ(memoReadOnly, c.viewOnly);
    // Detach the source before freeing the set, so the next case's memos binds a fresh set and
    // leaves no stale one behind.
    e->Free();
    source->SetDataSet(nullptr);
    set->Free();
  }
}

TEST_F(QxRecordViewControls, TextTypedInTheEditorReachesTheFieldBeforeTheDialogAndTheDialogsChangeComesBack) {
  memos(new TClientDataSet(form));
  show(form);
  TqxDBEditMemo* e = editorOn(u"NOTE");
  e->SetFocus();
  // Ctrl+End puts the caret after the last line, so the committed text is appended to NOTE's
  // second line.
  key(VK_END, {ssCtrl});
  imeCommit(u"補充");
  ASSERT_TRUE(e->Modified());
  String shown, fieldWhenShown;
  // The first step records the dialog's text and the field's value at that moment, then appends
  // more; the second step confirms with OK.
  whileMemoOpen({[&](TqxMemoDlg* f) {
                   shown = f->Memo->Text();
                   fieldWhenShown = cds->FieldByName(u"NOTE")->AsString();
                   f->Memo->SetFocus();
                   key(VK_END, {ssCtrl});
                   imeCommit(u"再改");
                 },
                 [&](TqxMemoDlg* f) { click(f->OKBtn); }});
  key(VK_F2);
  EXPECT_EQ(fieldWhenShown, u"備註第一行\r\n第二行補充") << "the pending text was written first";
  EXPECT_EQ(shown, u"備註第一行\r\n第二行補充");
  // After OK the field holds both additions, the editor's, then the dialog's.
  EXPECT_EQ(cds->FieldByName(u"NOTE")->AsString(), u"備註第一行\r\n第二行補充再改");
  EXPECT_EQ(e->Text(), u"備註第一行\r\n第二行補充再改") << "the editor shows the field again";
  // Post keeps the value the dialog wrote.
  cds->Post();
  EXPECT_EQ(cds->FieldByName(u"NOTE")->AsString(), u"備註第一行\r\n第二行補充再改");
}

// Refuses every text that holds "禁".
struct Refuser : TObject {
  // Throws when the text holds the refused character, which makes the field reject the value it
  // was about to take.
  void Validate(TField* Sender) {
    if (Sender->AsString().find(u"禁") != String::npos) throw Exception(u"不可使用此字");
  }
};

TEST_F(QxRecordViewControls, AFieldRefusingThePendingTextOpensNoDialogAndTheTextStaysInTheEditor) {
  memos(new TClientDataSet(form));
  Refuser refuser;
  cds->FieldByName(u"TITLE")->OnValidate = TFieldNotifyEvent(&refuser, &Refuser::Validate);
  show(form);
  TqxDBEditMemo* e = editorOn(u"TITLE");
  e->SetFocus();
  key(VK_END);
  imeCommit(u"禁");
  // Counted before F2, so exactly one new error box can be checked for.
  const Integer boxes = errorBoxes();
  key(VK_F2);
  EXPECT_EQ(memoForm(), nullptr);
  EXPECT_EQ(errorBoxes(), boxes + 1);
  // The box shows the exception text with a period after it, which the thrown text lacks.
  EXPECT_EQ(dialogLog().back().Text, u"不可使用此字.");
  EXPECT_EQ(e->Text(), u"標題禁") << "nothing typed is lost";
  EXPECT_TRUE(e->Modified());
  // The field keeps its stored value, while the editor keeps the refused text and stays modified.
  EXPECT_EQ(cds->FieldByName(u"TITLE")->AsString(), u"標題");
}

TEST_F(QxRecordViewControls, F2DoesNothingWithoutAFieldAndOtherKeysStayTheEditors) {
  memos(new TClientDataSet(form));
  show(form);
  // Unbound: no dialog (a step would be left over and fail the test's
  // next wait), and the key goes on.
  auto* unbound = new TqxDBEditMemo(form);
  unbound->SetBounds(10, 100, 200, 40);
  unbound->SetParent(form);
  // No step is queued here, since no dialog should open to use it.
  pressF2(unbound);
  EXPECT_EQ(memoForm(), nullptr);
  // Enter is a new line in the editor.
  TqxDBEditMemo* e = editorOn(u"BODY");
  e->SetFocus();
  key(VK_END, {ssCtrl});
  // WantReturns is on, so Return adds a CR LF line break in the editor.
  key(VK_RETURN);
  imeCommit(u"第二行");
  EXPECT_EQ(e->Text(), u"內文\r\n第二行");
}

// ---- The check-box row's label --------------------------------------------------------------

TEST_F(QxRecordViewControls, TheRowsLabelDrawsADottedFrameWhileItsCheckBoxHasTheFocus) {
  cds = new TClientDataSet(form);
  cds->FieldDefs()->Add(u"ACTIVE", TFieldType::ftString, 1);
  cds->CreateDataSet();
  cds->AppendRecord({Variant(u"Y")});
  source->SetDataSet(cds);
  auto* label = new TqxLabel(form);
  label->SetAutoSize(false);
  label->SetBounds(10, 10, 80, 17);
  label->SetCaption(u"啟用");
  label->SetParent(form);
  auto* box = new TqxDBCheckBox(form);
  box->SetBounds(100, 10, 17, 17);
  box->SetParent(form);
  box->SetValueChecked(u"Y");
  box->SetValueUnchecked(u"N");
  box->SetDataSource(source);
  box->SetDataField(u"ACTIVE");
  // Box and label are linked both ways: the box knows its label to paint, and the label knows the
  // control it focuses.
  box->SetLabelControl(label);
  label->SetFocusControl(box);
  auto* other = new TqxDBEditMemo(form);
  other->SetBounds(10, 60, 200, 40);
  other->SetParent(form);
  show(form);
  EXPECT_EQ(box->State(), TCheckBoxState::cbChecked);
  const COLORREF grey = 0x808080;
  // Counts grey pixels along the label's four edges; with 80 by 17 pixels a full frame would give
  // 2*(80+17) = 194 samples, so a dotted frame falls between 40 and 194.
  auto framePixels = [&] {
    Integer n = 0;
    for (Integer x = 0; x < 80; ++x) n += (pixel(label, x, 0) == grey) + (pixel(label, x, 16) == grey);
    for (Integer y = 0; y < 17; ++y) n += (pixel(label, 0, y) == grey) + (pixel(label, 79, y) == grey);
    return n;
  };
  other->SetFocus();
  // pump lets the repaint happen before pixels are read.
  pump();
  EXPECT_EQ(framePixels(), 0);
  box->SetFocus();
  pump();
  const Integer dotted = framePixels();
  EXPECT_GT(dotted, 40) << "a frame along the four edges";
  EXPECT_LT(dotted, 2 * (80 + 17)) << "dotted, not solid";
  other->SetFocus();
  pump();
  EXPECT_EQ(framePixels(), 0) << "leaving repaints the label";
  // The label freed first: the box forgets it.
  label->Free();
  EXPECT_EQ(box->LabelControl(), nullptr);
  box->SetFocus();
  pump();
}

// ---- Spacing and margins -------------------------------------------------------------------

TEST_F(QxRecordViewControls, SpacingAndMarginsStartAtTheirDefaultsAndCopyTheirOwnKind) {
  TqxEditSpacing spacing(form);
  TqxMargin margin(form);
  struct Case {
    const char* name;
    Integer value, expected;
  };
  const Case cases[] = {
      {"vertical BetweenLabelEdit", spacing.VerticalView()->BetweenLabelEdit(), 5},
      {"vertical BetweenRow", spacing.VerticalView()->BetweenRow(), 2},
      {"horizontal BetweenLabelEdit", spacing.HorizontalView()->BetweenLabelEdit(), 1},
      {"horizontal BetweenEditsInRow", spacing.HorizontalView()->BetweenEditsInRow(), 5},
      {"horizontal BetweenRow", spacing.HorizontalView()->BetweenRow(), 2},
      {"horizontal LabelIndent", spacing.HorizontalView()->LabelIndent(), 1},
      {"LeftOffset", margin.LeftOffset(), 5},
      {"RightOffset", margin.RightOffset(), 5},
      {"TopOffset", margin.TopOffset(), 5},
      {"BottomOffset", margin.BottomOffset(), 5},
  };
  // Both objects start at these values when first created.
  for (const Case& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;

  TqxEditSpacing other(form);
  other.VerticalView()->SetBetweenRow(9);
  other.HorizontalView()->SetLabelIndent(4);
  other.HorizontalView()->SetBetweenEditsInRow(7);
  // Assign copies from an object of the same kind; values never set in the source come along too.
  spacing.Assign(&other);
  EXPECT_EQ(spacing.VerticalView()->BetweenRow(), 9);
  EXPECT_EQ(spacing.HorizontalView()->LabelIndent(), 4);
  EXPECT_EQ(spacing.HorizontalView()->BetweenEditsInRow(), 7);
  TqxMargin wide(form);
  wide.SetLeftOffset(11);
  // Zero is copied like any other value, while TopOffset keeps its default 5.
  wide.SetBottomOffset(0);
  margin.Assign(&wide);
  EXPECT_EQ(margin.LeftOffset(), 11);
  EXPECT_EQ(margin.BottomOffset(), 0);
  EXPECT_EQ(margin.TopOffset(), 5);
  // A margin refuses a vertical spacing object, throwing EConvertError.
  EXPECT_THROW(margin.Assign(spacing.VerticalView()), EConvertError);
}

// A dialog-like component that keeps the two objects as published
// properties, as the record view does.
class TSpacedHolder : public TComponent {
  DECLARE_CLASS(TSpacedHolder, TComponent)
 public:
  // The holder creates both objects and owns them for its whole life.
  explicit TSpacedHolder(TComponent* AOwner)
      : TComponent(AOwner), spacing_(new TqxEditSpacing(this)), margin_(new TqxMargin(this)) {}
  ~TSpacedHolder() override {
    delete spacing_;
    delete margin_;
  }
  TqxEditSpacing* EditSpacing() const { return spacing_; }
  // The setter copies the values instead of replacing the pointer, so streaming writes into the
  // holder's own objects.
  void SetEditSpacing(TqxEditSpacing* Value) { spacing_->Assign(Value); }
  TqxMargin* Margin() const { return margin_; }
  void SetMargin(TqxMargin* Value) { margin_->Assign(Value); }

 private:
  TqxEditSpacing* spacing_;
  TqxMargin* margin_;
};

// Publishes both objects with getter and setter, so a layout can address their nested properties
// by dotted path.
void PublishSpacedHolder(TClassInfo& ci) {
  TClassBuilder<TSpacedHolder> b(ci);
  b.Property(u"EditSpacing", &TSpacedHolder::EditSpacing, &TSpacedHolder::SetEditSpacing);
  b.Property(u"Margin", &TSpacedHolder::Margin, &TSpacedHolder::SetMargin);
}
IMPLEMENT_CLASS_WITH(TSpacedHolder, TComponent, PublishSpacedHolder)

TEST_F(QxRecordViewControls, ALayoutSetsTheSpacingsAndAStreamKeepsOnlyWhatDiffersFromTheDefaults) {
  // Registered so ReadLayout can build TSpacedHolder by its class name.
  RegisterClasses({TSpacedHolder::StaticClass()});
  auto* root = new TComponent(nullptr);
  // Only three nested values are set; the checks below show the rest keep their defaults.
  ReadLayout(root, R"(object Root: TComponent
  object Holder: TSpacedHolder
    EditSpacing.VerticalView.BetweenRow = 8
    EditSpacing.HorizontalView.LabelIndent = 3
    Margin.LeftOffset = 12
  end
end
)",
             u"Holder.layout");
  auto* holder = DynCast<TSpacedHolder>(root->FindComponent(u"Holder"));
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->EditSpacing()->VerticalView()->BetweenRow(), 8);
  EXPECT_EQ(holder->EditSpacing()->VerticalView()->BetweenLabelEdit(), 5);
  EXPECT_EQ(holder->EditSpacing()->HorizontalView()->LabelIndent(), 3);
  EXPECT_EQ(holder->Margin()->LeftOffset(), 12);
  EXPECT_EQ(holder->Margin()->RightOffset(), 5);

  TMemoryStream stream;
  WriteComponent(stream, holder);
  // The stream bytes are copied into a string to search them for property names.
  const std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  EXPECT_NE(bytes.find("EditSpacing.VerticalView.BetweenRow"), std::string::npos);
  EXPECT_EQ(bytes.find("BetweenLabelEdit"), std::string::npos) << "defaults are not written";
  EXPECT_EQ(bytes.find("RightOffset"), std::string::npos);
  // The copy has no owner and is read from the start of the same stream.
  TSpacedHolder copy(nullptr);
  stream.SetPosition(0);
  ReadComponent(stream, &copy);
  EXPECT_EQ(copy.EditSpacing()->VerticalView()->BetweenRow(), 8);
  EXPECT_EQ(copy.EditSpacing()->HorizontalView()->LabelIndent(), 3);
  EXPECT_EQ(copy.Margin()->LeftOffset(), 12);
  // root owns the holder, so freeing root frees it too.
  root->Free();
}

TEST_F(QxRecordViewControls, AChangedSpacingMakesAShowingOwnerLayItselfOutOnlyWhileDesigning) {
  auto* panel = new TPanel(form);
  panel->SetBounds(0, 0, 200, 120);
  panel->SetParent(form);
  TqxMargin margin(panel);
  TqxVertEditSpacing vertical(panel);
  show(form);
  // The spy records the panel's messages; a re-layout shows up as a WM_SIZE carrying the panel's
  // current 200 by 120 size.
  MessageSpy spy(panel);
  struct Case {
    const char* name;
    bool designing;
    bool visible;
    std::function<void()> change;
    Integer layouts;
  };
  // Cases run in order: "the same value" expects no layout because the case before it already set
  // BetweenRow to 4.
  const Case cases[] = {
      {"running", false, true, [&] { margin.SetLeftOffset(9); }, 0},
      {"designing, a new margin", true, true, [&] { margin.SetTopOffset(9); }, 1},
      {"designing, a new row spacing", true, true, [&] { vertical.SetBetweenRow(4); }, 1},
      {"designing, the same value", true, true, [&] { vertical.SetBetweenRow(4); }, 0},
      {"designing, hidden owner", true, false, [&] { margin.SetRightOffset(1); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    panel->SetDesigning(c.designing);
    panel->SetVisible(c.visible);
    pump();
    // Pumped and cleared after the mode change, so only messages caused by the change itself are
    // counted.
    spy.Clear();
    c.change();
    pump();
    Integer sizes = 0;
    for (const SpiedMessage& m : spy.Messages) {
      if (m.Msg != WM_SIZE) continue;
      ++sizes;
      EXPECT_EQ(m.LParam, MAKELPARAM(200, 120)) << "with its current size";
    }
    EXPECT_EQ(sizes, c.layouts);
  }
  // Turns design mode off again before the panel goes away with the form.
  panel->SetDesigning(false);
}

}  // namespace
