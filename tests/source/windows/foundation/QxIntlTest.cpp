// The library's settings object: the fresh global, a connected component
// placed by a form layout, the validation-error hook, the dialog buttons,
// and the two small bases.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Layout.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/StdButtons.h"
#include "source/windows/foundation/qxDialog.h"
#include "source/windows/foundation/qxchangelink.h"

namespace {

// A form whose layout places a connected settings component and whose
// method handles validation errors.
class TIntlForm : public TForm {
  DECLARE_CLASS(TIntlForm, TForm)
 public:
  explicit TIntlForm(TComponent* AOwner) : TForm(AOwner) {}
  // qxIntl1 is published as a field, so the layout loader stores here the component it creates
  // from "object qxIntl1".
  TqxIntl* qxIntl1 = nullptr;
  std::vector<String> Errors;
  // The handler records the sender's class and the message, then prefixes the message, and the
  // caller raises the prefixed text. Errors is never empty after the push, so only a message
  // containing "quiet" turns DoDefault off.
  void IntlValidationError(TObject* Sender, TField*, String& Msg, bool& DoDefault) {
    Errors.push_back((Sender ? Sender->ClassName() : String(u"nil")) + u": " + Msg);
    Msg = u"表單訊息: " + Msg;
    DoDefault = !Errors.empty() && Msg.find(u"quiet") == String::npos;
  }
};
// Publishes the field and the method by name so the layout can bind them, including the
// OnValidationErrorUsingMask handler.
void PublishIntlForm(TClassInfo& ci) {
  TClassBuilder<TIntlForm> b(ci);
  b.Field(u"qxIntl1", &TIntlForm::qxIntl1);
  b.Method(u"IntlValidationError", &TIntlForm::IntlValidationError);
}
IMPLEMENT_CLASS_WITH(TIntlForm, TForm, PublishIntlForm)

const char kIntlLayout[] = R"(object IntlForm: TIntlForm
  Caption = 'Settings'
  object qxIntl1: TqxIntl
    Navigator.ConfirmDeleteMessage = '刪除這筆資料?'
    Navigator.Hints.FirstHint = '第一筆'
    Navigator.Hints.PriorPageHint = '往前 %d 筆'
    UserMessages.LocateNoMatches = '找不到符合的資料'
    RichEdit.MenuLabels.FileCaption = '檔案(&F)'
    RichEdit.TabDialog.HelpContext = 42
    MonthCalendar.PopupYearStart = 1990
    ValidationFeedback.ErrorBackColor = clYellow
    OKCancelBitmapped = False
    BtnOKCaption = '確定(&O)'
    BtnCancelCaption = '取消'
    CheckBoxInGridStyle = cbStyleXmark
    GridPaintStyle = gpsBitmapCanvas
    FilterMemoSize = 1024
    IniFileName = 'ferrowick'
    DefaultEpochYear = 1930
    OnValidationErrorUsingMask = IntlValidationError
    Connected = True
  end
end
)";

class QxIntl : public QxFixture {
 protected:
  void SetUp() override {
    QxFixture::SetUp();
    RegisterClass(TIntlForm::StaticClass());
    // SetUp runs for every test, but the layout data is registered only once per process; class
    // registration is repeated each time. sizeof minus one leaves out the literal's closing null.
    static bool registered = false;
    if (!registered) {
      RegisterLayoutData(kIntlLayout, sizeof(kIntlLayout) - 1, u"IntlForm.layout");
      registered = true;
    }
  }
  // Counts the beeps the headless environment has recorded so far.
  std::size_t Beeps() { return headless().Beeps().size(); }
};

// Runs f and returns the message of an EInvalidOperation it raises, or a marker text when nothing
// is raised. Other exception types pass through.
String RaisedMessage(const std::function<void()>& f) {
  try {
    f();
  } catch (const EInvalidOperation& e) {
    return e.Message;
  }
  return u"<nothing raised>";
}

}  // namespace

// The global exists before any test and is owned by Application, and a second InitializeQxIntl
// keeps the same object. After FinalizeQxIntl the global is null, while qxGetFilterMemoSize still
// answers 65536.
TEST_F(QxIntl, AFreshGlobalHoldsTheInitialValues) {
  ASSERT_NE(qxGlobalIntl, nullptr);
  EXPECT_EQ(qxGlobalIntl->Owner(), Application);
  TqxIntl* g = qxGlobalIntl;
  InitializeQxIntl();
  EXPECT_EQ(qxGlobalIntl, g);
  EXPECT_FALSE(g->Connected());
  EXPECT_EQ(g->IniFileName(), u"");
  EXPECT_EQ(g->DefaultEpochYear(), 1950);
  EXPECT_EQ(g->FilterMemoSize(), 65536);
  EXPECT_EQ(g->ValidationFeedback()->ErrorForeColor(), 0x1FFFFFFF);
  EXPECT_EQ(g->ValidationFeedback()->ErrorBackColor(), 0x1FFFFFFF);
  EXPECT_TRUE(g->OKCancelBitmapped());
  EXPECT_TRUE(g->UseLocateMethodForSearch());
  EXPECT_TRUE(g->FastSQLCancelRange());
  EXPECT_TRUE(g->ADO()->UseLocateWhenFindingValue());
  EXPECT_EQ(g->BtnOKCaption(), u"&OK");
  EXPECT_EQ(g->GridPaintStyle(), TqxGridPaintStyle::gpsDynamicDeviceContext);
  EXPECT_EQ(g->CheckBoxInGridStyle(), TqxCheckBoxInGridStyle::cbStyleAuto);
  EXPECT_EQ(g->Navigator()->Hints()->NextPageHint(), u"Move forward %d records");
  EXPECT_EQ(g->UserMessages()->MemoChangesWarning(), u"Changes have been made!  Are you sure you wish to cancel?");
  EXPECT_EQ(g->RichEdit()->PopupMenuLabels()->ObjectPropertiesCaption(), u"Object P&roperties");
  EXPECT_EQ(g->RichEdit()->ParagraphDialog()->AlignJustify(), u"Justify");
  EXPECT_EQ(g->MonthCalendar()->PopupYearStart(), 2000);
  EXPECT_EQ(qxGetFilterMemoSize(), 65536);
  FinalizeQxIntl();
  EXPECT_EQ(qxGlobalIntl, nullptr);
  EXPECT_EQ(qxGetFilterMemoSize(), 65536);  // a fresh object's value
}

// TqxIntl's own published properties come in a fixed order. Some carry a stream default and others
// NoDefault, and FastSQLCancelRange is readable but not published. The sub-object classes publish
// 18, 11 and 19 properties, and the grid paint style enumeration is stored as an unsigned byte.
TEST_F(QxIntl, PublishesItsPropertiesInOrderWithTheirStreamDefaults) {
  std::vector<String> names;
  for (PPropInfo p : GetPropList(TqxIntl::StaticClass()))
    if (p->Owner == TqxIntl::StaticClass()) names.push_back(p->Name);
  EXPECT_EQ(names, (std::vector<String>{
                       u"ADO", u"Navigator", u"SearchDialog", u"LocateDialog", u"MonthCalendar", u"FilterDialog",
                       u"ValidationFeedback", u"RichEdit", u"UserMessages", u"OKCancelBitmapped", u"BtnOKCaption",
                       u"BtnCancelCaption", u"CheckBoxInGridStyle", u"GridPaintStyle", u"FilterMemoSize",
                       u"IniFileName", u"UseLocateMethodForSearch", u"DialogFontStyle", u"DefaultEpochYear",
                       u"OnValidationErrorUsingMask", u"Connected"}));
  struct Case {
    TClass Class;
    const char16_t* Property;
    Integer Default;
  } cases[] = {
      {TqxIntl::StaticClass(), u"GridPaintStyle", 1},
      {TqxIntl::StaticClass(), u"UseLocateMethodForSearch", 1},
      {TqxIntl::StaticClass(), u"DefaultEpochYear", 1950},
      {TqxIntl::StaticClass(), u"OKCancelBitmapped", NoDefault},
      {TqxIntl::StaticClass(), u"FilterMemoSize", NoDefault},
      {TqxADOIntl::StaticClass(), u"UseLocateWhenFindingValue", 1},
      {TqxMonthCalendarIntl::StaticClass(), u"PopupYearStart", 2000},
      {TqxValidationFeedback::StaticClass(), u"ErrorBackColor", 0x1FFFFFFF},
      {TqxRichEditTabDlg::StaticClass(), u"HelpContext", 0},
  };
  for (const Case& c : cases) {
    PPropInfo p = GetPropInfo(c.Class, c.Property);
    ASSERT_NE(p, nullptr) << StringToUtf8(c.Property);
    EXPECT_EQ(p->Default, c.Default) << StringToUtf8(c.Property);
  }
  EXPECT_EQ(GetPropInfo(TqxIntl::StaticClass(), u"FastSQLCancelRange"), nullptr);
  EXPECT_EQ(GetPropList(TqxDBNavigatorIntlHints::StaticClass()).size(), 18u);
  EXPECT_EQ(GetPropList(TqxUserMessagesIntl::StaticClass()).size(), 11u);
  EXPECT_EQ(GetPropList(TqxLocateDialogIntl::StaticClass()).size(), 19u);
  EXPECT_EQ(TypeInfo<TqxGridPaintStyle>()->OrdType, TOrdType::otUByte);
}

// Loading the layout creates the placed component. Connected = True is written last, after the
// values it copies onto the global, so the copy sees all of them. Values the layout leaves out,
// such as LastHint, keep the global's defaults, and IniFileName "ferrowick" arrives with ".ini"
// appended.
TEST_F(QxIntl, AConnectedFormLayoutFillsTheGlobalAndItsHandlerGoesWithTheForm) {
  TIntlForm* form = loadForm<TIntlForm>();
  ASSERT_NE(form->qxIntl1, nullptr);
  TqxIntl* g = qxGlobalIntl;
  EXPECT_TRUE(g->Connected());
  EXPECT_EQ(g->Navigator()->ConfirmDeleteMessage(), u"刪除這筆資料?");
  EXPECT_EQ(g->Navigator()->Hints()->FirstHint(), u"第一筆");
  EXPECT_EQ(g->Navigator()->Hints()->PriorPageHint(), u"往前 %d 筆");
  EXPECT_EQ(g->Navigator()->Hints()->LastHint(), u"Move to last record");
  EXPECT_EQ(g->UserMessages()->LocateNoMatches(), u"找不到符合的資料");
  EXPECT_EQ(g->RichEdit()->MenuLabels()->FileCaption(), u"檔案(&F)");
  EXPECT_EQ(g->RichEdit()->TabDialog()->HelpContext(), 42);
  EXPECT_EQ(g->MonthCalendar()->PopupYearStart(), 1990);
  EXPECT_EQ(g->ValidationFeedback()->ErrorBackColor(), clYellow);
  EXPECT_FALSE(g->OKCancelBitmapped());
  EXPECT_EQ(g->BtnOKCaption(), u"確定(&O)");
  EXPECT_EQ(g->BtnCancelCaption(), u"取消");
  EXPECT_EQ(g->CheckBoxInGridStyle(), TqxCheckBoxInGridStyle::cbStyleXmark);
  EXPECT_EQ(g->GridPaintStyle(), TqxGridPaintStyle::gpsBitmapCanvas);
  EXPECT_EQ(g->FilterMemoSize(), 1024);
  EXPECT_EQ(g->IniFileName(), u"ferrowick.ini");
  EXPECT_EQ(g->DefaultEpochYear(), 1930);
  // Sub-objects are filled, never replaced.
  EXPECT_NE(g->Navigator(), form->qxIntl1->Navigator());

  // The copied handler runs for the global.
  EXPECT_EQ(RaisedMessage([&] { g->ValidationErrorUsingMask(form, nullptr, u"bad"); }), u"表單訊息: bad");
  EXPECT_EQ(form->Errors, (std::vector<String>{u"TIntlForm: bad"}));
  EXPECT_EQ(Beeps(), 1u);

  // Freed with its form: the default beep and raise resume.
  form->Free();
  EXPECT_FALSE(g->OnValidationErrorUsingMask().Assigned());
  EXPECT_EQ(RaisedMessage([&] { g->ValidationErrorUsingMask(nullptr, nullptr, u""); }),
            u"Invalid input value.  Use escape key to abandon changes");
  EXPECT_EQ(Beeps(), 2u);
  EXPECT_EQ(g->BtnOKCaption(), u"確定(&O)");
}

// While connected, GridPaintStyle and CheckBoxInGridStyle set on the placed component pass
// straight to the global. Other properties, such as BtnOKCaption, reach it only when Connected is
// set true again. Setting Connected false copies nothing back, leaves the global connected, and
// stops the forwarding.
TEST_F(QxIntl, OnlyTheGridStylesAreForwardedAndFalseUndoesNothing) {
  TIntlForm* form = loadForm<TIntlForm>();
  TqxIntl* placed = form->qxIntl1;
  TqxIntl* g = qxGlobalIntl;
  placed->SetGridPaintStyle(TqxGridPaintStyle::gpsDynamicDeviceContext);
  placed->SetCheckBoxInGridStyle(TqxCheckBoxInGridStyle::cbStyleCheckmarkFlat);
  placed->SetBtnOKCaption(u"OK!");
  EXPECT_EQ(g->GridPaintStyle(), TqxGridPaintStyle::gpsDynamicDeviceContext);
  EXPECT_EQ(g->CheckBoxInGridStyle(), TqxCheckBoxInGridStyle::cbStyleCheckmarkFlat);
  EXPECT_EQ(g->BtnOKCaption(), u"確定(&O)");
  placed->SetConnected(true);  // applies again, every time True is written
  EXPECT_EQ(g->BtnOKCaption(), u"OK!");

  placed->SetConnected(false);
  placed->SetGridPaintStyle(TqxGridPaintStyle::gpsBitmapCanvas);
  EXPECT_EQ(g->GridPaintStyle(), TqxGridPaintStyle::gpsDynamicDeviceContext);
  EXPECT_TRUE(g->Connected());
  EXPECT_EQ(g->UserMessages()->LocateNoMatches(), u"找不到符合的資料");
}

// The global receives the placed name with ".ini" appended unconditionally, so "app.ini" becomes
// "app.ini.ini". An empty name, or one that is only ".ini", gives empty. Each case first sets the
// global to "previous", so an empty result shows the copy replaced it.
TEST_F(QxIntl, IniFileNameGetsIniAppendedOrEmpty) {
  struct Case {
    const char16_t* Placed;
    const char16_t* Global;
  } cases[] = {{u"app", u"app.ini"}, {u"app.ini", u"app.ini.ini"}, {u"", u""}, {u".ini", u""},
               {u"/data/客戶", u"/data/客戶.ini"}};
  auto placed = qxtest::Make<TqxIntl>(nullptr);
  for (const Case& c : cases) {
    qxGlobalIntl->SetIniFileName(u"previous");
    placed->SetIniFileName(c.Placed);
    placed->SetConnected(true);
    EXPECT_EQ(qxGlobalIntl->IniFileName(), c.Global) << StringToUtf8(c.Placed);
  }
}

// Without a global, the placed component still takes Connected and the forwarded styles, with
// nowhere to write them. Connecting the global itself copies nothing, so "self" gets no ".ini".
TEST_F(QxIntl, NothingTouchesAMissingGlobal) {
  FinalizeQxIntl();
  auto placed = qxtest::Make<TqxIntl>(nullptr);
  placed->SetConnected(true);
  placed->SetGridPaintStyle(TqxGridPaintStyle::gpsBitmapCanvas);
  EXPECT_TRUE(placed->Connected());
  EXPECT_EQ(qxGlobalIntl, nullptr);
  // The global itself, connected, copies nothing onto itself.
  InitializeQxIntl();
  qxGlobalIntl->SetIniFileName(u"self");
  qxGlobalIntl->SetConnected(true);
  EXPECT_EQ(qxGlobalIntl->IniFileName(), u"self");
}

TEST_F(QxIntl, ValidationErrorHandlerPaths) {
  TIntlForm* form = loadForm<TIntlForm>();
  TqxIntl* g = qxGlobalIntl;
  // The handler clears DoDefault: no beep, no exception.
  EXPECT_EQ(RaisedMessage([&] { g->ValidationErrorUsingMask(form, nullptr, u"quiet please"); }),
            u"<nothing raised>");
  EXPECT_EQ(Beeps(), 0u);
  // Without a handler: the default message, the beep, the exception.
  g->SetOnValidationErrorUsingMask(nullptr);
  EXPECT_EQ(RaisedMessage([&] { g->ValidationErrorUsingMask(form, nullptr, u"Invalid characters. Field : CODE"); }),
            u"Invalid characters. Field : CODE");
  ASSERT_EQ(Beeps(), 1u);
  // The recorded beep is of the MB_OK kind.
  EXPECT_EQ(headless().Beeps().back(), MB_OK);
}

// Sizes scale from 77 wide at 96 pixels per inch, with a height of 27 for bitmapped buttons and 24
// for plain ones. Fractions are cut, not rounded: 27 × 120 / 96 = 33.75 gives 33, and 77 × 144 /
// 96 = 115.5 gives 115.
TEST_F(QxIntl, DialogButtonsScaleWithTheScreenDensity) {
  struct Case {
    Integer PixelsPerInch;
    bool Bitmapped;
    Integer Width, Height;
  } cases[] = {{96, true, 77, 27}, {96, false, 77, 24}, {120, true, 96, 33}, {120, false, 96, 30},
               {144, true, 115, 40}};
  for (const Case& c : cases) {
    Screen->SetPixelsPerInch(c.PixelsPerInch);
    qxGlobalIntl->SetOKCancelBitmapped(c.Bitmapped);
    TForm* form = newForm();
    TButton* ok = qxCreateDialogButton(form, TBitBtnKind::bkOK);
    EXPECT_EQ(ok->Owner(), form);
    EXPECT_EQ(ok->Parent(), form);
    // Each button is created hidden, owned and parented by the form.
    EXPECT_FALSE(ok->Visible());
    // OKCancelBitmapped chooses a glyph button over a plain one.
    EXPECT_EQ(ok->InheritsFrom(TBitBtn::StaticClass()), c.Bitmapped);
    EXPECT_EQ(ok->Width(), c.Width) << c.PixelsPerInch << (c.Bitmapped ? " bitmapped" : " plain");
    EXPECT_EQ(ok->Height(), c.Height) << c.PixelsPerInch << (c.Bitmapped ? " bitmapped" : " plain");
  }
}

// OK and Cancel take their captions from the global. The Help button's caption does not come from
// the two settings changed here, and it stays "Help". The font style comes from DialogFontStyle.
// Without a global, a fresh object's caption "&OK" is used.
TEST_F(QxIntl, DialogButtonsTakeTheirCaptionsAndResultsByKind) {
  qxGlobalIntl->SetBtnOKCaption(u"確定");
  qxGlobalIntl->SetBtnCancelCaption(u"取消");
  qxGlobalIntl->SetDialogFontStyle(TFontStyles{TFontStyle::fsBold});
  TForm* form = newForm();
  auto* ok = As<TBitBtn>(qxCreateDialogButton(form, TBitBtnKind::bkOK));
  auto* cancel = As<TBitBtn>(qxCreateDialogButton(form, TBitBtnKind::bkCancel));
  auto* help = As<TBitBtn>(qxCreateDialogButton(form, TBitBtnKind::bkHelp));
  EXPECT_EQ(ok->Caption(), u"確定");
  EXPECT_EQ(ok->ModalResult(), mrOk);
  EXPECT_EQ(cancel->Caption(), u"取消");
  EXPECT_EQ(cancel->ModalResult(), mrCancel);
  EXPECT_TRUE(cancel->Cancel());
  EXPECT_EQ(help->Caption(), u"Help");
  EXPECT_EQ(ok->Margin(), 2);
  EXPECT_EQ(ok->Spacing(), -1);
  EXPECT_EQ(ok->NumGlyphs(), 2);
  EXPECT_EQ(ok->Layout(), TButtonLayout::blGlyphLeft);
  EXPECT_EQ(ok->Font()->Name(), u"MS Sans Serif");
  EXPECT_EQ(ok->Font()->Height(), -11);
  EXPECT_EQ(ok->Font()->Style(), TFontStyles{TFontStyle::fsBold});
  // Without a global the fresh values are used.
  FinalizeQxIntl();
  auto* plain = qxCreateDialogButton(form, TBitBtnKind::bkOK);
  EXPECT_EQ(plain->Caption(), u"&OK");
}

namespace {
class TLocateLike : public TqxCustomDialog {
  DECLARE_CLASS(TLocateLike, TqxCustomDialog)
 public:
  explicit TLocateLike(TComponent* AOwner) : TqxCustomDialog(AOwner) {}
  // Only Execute is overridden, so GetPrimaryDataSet still raises the abstract error.
  bool Execute() override { return true; }
};
IMPLEMENT_CLASS(TLocateLike, TqxCustomDialog)

class ChangeLog : public TObject {
 public:
  // Each event is logged with its sender's class name, or "nil" for none, so both the order and
  // the sender of the calls can be checked.
  std::vector<std::string> Seen;
  void Changed(TObject* s) { Seen.push_back("change " + StringToUtf8(s ? s->ClassName() : u"nil")); }
  void Changing(TObject* s) { Seen.push_back("changing " + StringToUtf8(s ? s->ClassName() : u"nil")); }
  void Loaded(TObject* s) { Seen.push_back("loaded " + StringToUtf8(s ? s->ClassName() : u"nil")); }
};
}  // namespace

// The base dialog's methods that are not overridden raise EAbstractError with the text "Abstract
// Error". A default-constructed dialog event is unassigned.
TEST(QxBases, TheDialogBaseRaisesTheAbstractErrorForWhatIsNotOverridden) {
  auto base = qxtest::Make<TqxCustomDialog>(nullptr);
  try {
    base->Execute();
    FAIL() << "Execute did not raise";
  } catch (const EAbstractError& e) {
    EXPECT_EQ(e.Message, u"Abstract Error");
  }
  EXPECT_THROW(base->GetPrimaryDataSet(), EAbstractError);
  auto locate = qxtest::Make<TLocateLike>(nullptr);
  EXPECT_TRUE(locate->Execute());
  EXPECT_THROW(locate->GetPrimaryDataSet(), EAbstractError);
  TqxCustomDialogEvent handler;
  EXPECT_FALSE(handler.Assigned());
}

// Changing, Change and Loaded each call their own handler with the link's Sender at the moment of
// the call. Sender is cleared before Loaded, so that call passes null, which is logged as "nil".
TEST(QxBases, AChangeLinkFiresEachEventWithItsSender) {
  auto link = qxtest::Make<TqxChangeLink>();
  link->Change();  // nothing assigned: nothing happens
  ChangeLog log;
  link->OnChange = TNotifyEvent(&log, &ChangeLog::Changed);
  link->OnChanging = TNotifyEvent(&log, &ChangeLog::Changing);
  link->OnLoaded = TNotifyEvent(&log, &ChangeLog::Loaded);
  link->Sender = link.get();
  link->Changing();
  link->Change();
  link->Sender = nullptr;
  link->Loaded();
  EXPECT_EQ(log.Seen, (std::vector<std::string>{"changing TqxChangeLink", "change TqxChangeLink", "loaded nil"}));
}
