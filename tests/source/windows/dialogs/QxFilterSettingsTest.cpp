// The filter dialog's settings with behaviour of their own: the operator
// words, the filter method and the form's height.
#include <gtest/gtest.h>

#include <functional>

#include "platform/db/MemCursor.h"
#include "platform/db/SqlExpr.h"
#include "source/windows/dialogs/qxfltdlg.h"
#include "tests/source/windows/edits/QxEditsTestSupport.h"

namespace {

// A data set known to the dialog only by its class name.
class TQuery : public TMemDataSet {
  DECLARE_CLASS(TQuery, TMemDataSet)
 public:
  explicit TQuery(TComponent* AOwner) : TMemDataSet(AOwner) {}
};
IMPLEMENT_CLASS(TQuery, TMemDataSet)

const char16_t kNotUnique[] = u"Operators do not have a unique value.";
const char16_t kInvalidMethod[] =
    u"Invalid FilterMethod for Dataset. \rOnly fdByFilter is supported for this type of Dataset";

class QxFilterSettings : public QxEditsFixture {
 protected:
  // The texts of the message dialogs shown so far.
  std::vector<String> messages() {
    std::vector<String> v;
    for (const auto& r : dialogLog())
      if (r.Kind == u"MessageDlg") v.push_back(r.Text);
    return v;
  }
};

// Words are trimmed of blanks and tabs before they are stored. A word equal to another one,
// ignoring case (" OR " against "or", " AND" against "and"), still takes effect, but shows
// kNotUnique every time it is set.
TEST_F(QxFilterSettings, OperatorWordsAreTrimmedAndEqualWordsWarnAtEverySetting) {
  auto* d = new TqxFilterDialog(form);
  TqxFieldOperators* w = d->FieldOperators();
  struct Step {
    std::function<void()> set;
    const char16_t *orWord, *andWord, *nullWord;
    bool warns;
  } steps[] = {
      {[&] { w->SetAndChar(u" OR "); }, u"or", u"OR", u"null", true},
      {[&] { w->SetAndChar(u"OR"); }, u"or", u"OR", u"null", true},  // the same value warns again
      {[&] { w->SetAndChar(u"and"); }, u"or", u"and", u"null", false},
      {[&] { w->SetOrChar(u"\t或 \t"); }, u"或", u"and", u"null", false},
      {[&] { w->SetNullChar(u" AND"); }, u"或", u"and", u"AND", true},
      {[&] { w->SetNullChar(u"空"); }, u"或", u"and", u"空", false},
      {[&] { w->SetOrChar(u"|"); }, u"|", u"and", u"空", false},
  };
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    // Counting before each step ties any warning to the setting that caused it.
    const std::size_t before = messages().size();
    steps[i].set();
    EXPECT_EQ(w->OrChar(), steps[i].orWord) << i;
    EXPECT_EQ(w->AndChar(), steps[i].andWord) << i;
    EXPECT_EQ(w->NullChar(), steps[i].nullWord) << i;
    const auto after = messages();
    // An ASSERT, so back() is read only when exactly the expected number of messages was added.
    ASSERT_EQ(after.size(), before + (steps[i].warns ? 1 : 0)) << i;
    if (steps[i].warns) {
      EXPECT_EQ(after.back(), kNotUnique);
    }
  }
  // The settings after the last warning show no dialog of any other kind.
  ASSERT_FALSE(dialogLog().empty());
  EXPECT_EQ(dialogLog().back().Kind, u"MessageDlg");
}

// fdByQueryModify is kept only where the dialog finds the data set's statement. TSQLQuery, a class
// named TQuery and a client data set need no help; TSQLDataSet and TMemDataSet need a named
// property their class has. "Statement" is not a property of a client data set, so that case is
// refused.
TEST_F(QxFilterSettings, TheQueryMethodNeedsADataSetThatCarriesItsStatement) {
  struct Case {
    const char* name;
    std::function<TDataSet*(TComponent*)> make;  // nil: no data set on the source
    const char16_t* sqlProperty;
    bool kept;
  } cases[] = {
      {"no data set", nullptr, u"", true},
      {"client data set", [](TComponent* o) { return new TClientDataSet(o); }, u"", true},
      {"SQL query", [](TComponent* o) { return new TSQLQuery(o); }, u"", true},
      // its statement is its CommandText, which only a program names
      {"SQL data set", [](TComponent* o) { return new TSQLDataSet(o); }, u"", false},
      {"SQL data set, named property", [](TComponent* o) { return new TSQLDataSet(o); }, u"CommandText", true},
      {"a class named TQuery", [](TComponent* o) { return new TQuery(o); }, u"", true},
      {"memory data set", [](TComponent* o) { return new TMemDataSet(o); }, u"", false},
      {"memory data set, named property", [](TComponent* o) { return new TMemDataSet(o); }, u"Filter", true},
      {"client data set, missing property", [](TComponent* o) { return new TClientDataSet(o); }, u"Statement", false},
  };
  for (const auto& c : cases) {
    auto* src = new TDataSource(form);
    if (c.make) src->SetDataSet(c.make(form));
    auto* d = new TqxFilterDialog(form);
    // The property name is set before the source, and the method after both.
    d->SQLPropertyName = c.sqlProperty;
    d->SetDataSource(src);
    const std::size_t before = messages().size();
    d->SetFilterMethod(TqxFilterMethod::fdByQueryModify);
    // A refused method falls back to fdByFilter, with one kInvalidMethod message.
    EXPECT_EQ(d->FilterMethod(), c.kept ? TqxFilterMethod::fdByQueryModify : TqxFilterMethod::fdByFilter) << c.name;
    const auto after = messages();
    ASSERT_EQ(after.size(), before + (c.kept ? 0 : 1)) << c.name;
    if (!c.kept) {
      EXPECT_EQ(after.back(), kInvalidMethod) << c.name;
    }
    // Back to the local method is always allowed, silently.
    d->SetFilterMethod(TqxFilterMethod::fdByFilter);
    EXPECT_EQ(d->FilterMethod(), TqxFilterMethod::fdByFilter) << c.name;
    EXPECT_EQ(messages().size(), after.size()) << c.name;
  }
  // The value the published subrange lacks is out of range, on any data set.
  auto* d = new TqxFilterDialog(form);
  EXPECT_THROW(d->SetFilterMethod(TqxFilterMethod::fdByQueryParams), ERangeError);
  // The failed set leaves the method at fdByFilter.
  EXPECT_EQ(d->FilterMethod(), TqxFilterMethod::fdByFilter);
}

// 267 is both the starting value and the floor. 200, 267, 0 and -5 leave it there, 268 is taken,
// and 100 afterwards keeps 268 rather than going back to 267.
TEST_F(QxFilterSettings, TheFormHeightKeepsOnlyValuesAboveTheDefault) {
  auto* d = new TqxFilterDialog(form);
  for (Integer v : {200, 267, 0, -5}) {
    d->SetDlgHeight(v);
    EXPECT_EQ(d->DlgHeight(), 267) << v;
  }
  d->SetDlgHeight(268);
  EXPECT_EQ(d->DlgHeight(), 268);
  d->SetDlgHeight(100);
  EXPECT_EQ(d->DlgHeight(), 268);
}

}  // namespace
