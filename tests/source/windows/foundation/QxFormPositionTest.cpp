// The stored position of a dialog's form: read from a layout as a nested
// object, written to a component stream with only what differs from 0,
// registered by the foundation's start-up, and copied by Assign.
#include <gtest/gtest.h>

#include "QxTestSupport.h"
#include "platform/core/Filer.h"
#include "platform/core/Layout.h"
#include "platform/core/Streams.h"
#include "platform/core/TypInfo.h"
#include "source/windows/foundation/Qxtypes.h"
#include "source/windows/foundation/qxframe.h"

namespace {

// A dialog-like component publishing a form position, as the dialogs do.
class TPositionedDialog : public TComponent {
  DECLARE_CLASS(TPositionedDialog, TComponent)
 public:
  explicit TPositionedDialog(TComponent* AOwner) : TComponent(AOwner), position_(new TqxFormPosition()) {}
  ~TPositionedDialog() override { delete position_; }
  TqxFormPosition* FormPosition() const { return position_; }
  void SetFormPosition(TqxFormPosition* Value) { position_->Assign(Value); }

 private:
  TqxFormPosition* position_;
};

void PublishPositionedDialog(TClassInfo& ci) {
  TClassBuilder<TPositionedDialog> b(ci);
  b.Property(u"FormPosition", &TPositionedDialog::FormPosition, &TPositionedDialog::SetFormPosition);
}
IMPLEMENT_CLASS_WITH(TPositionedDialog, TComponent, PublishPositionedDialog)

class QxFormPosition : public QxFixture {};

struct Position {
  Integer Left, Top, Width, Height;
  bool operator==(const Position&) const = default;
};

Position Of(const TqxFormPosition* p) { return {p->Left(), p->Top(), p->Width(), p->Height()}; }

TEST_F(QxFormPosition, ALayoutSetsTheGivenValuesAndLeavesTheOthersAtZero) {
  EXPECT_EQ(GetClass(u"TqxFormPosition"), TqxFormPosition::StaticClass()) << "registered at start-up";
  RegisterClasses({TPositionedDialog::StaticClass()});
  TqxFormPosition fresh;
  EXPECT_EQ(Of(&fresh), (Position{0, 0, 0, 0}));

  auto* root = new TComponent(nullptr);
  ReadLayout(root, R"(object Root: TComponent
  object Dialog1: TPositionedDialog
    FormPosition.Left = 40
    FormPosition.Width = 300
    FormPosition.Height = -1
  end
end
)",
             u"Dialog1.layout");
  auto* dialog = DynCast<TPositionedDialog>(root->FindComponent(u"Dialog1"));
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(Of(dialog->FormPosition()), (Position{40, 0, 300, -1}));

  // Written back: only the values that are not 0, and they read back whole.
  TMemoryStream stream;
  WriteComponent(stream, dialog);
  const std::string bytes(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
  EXPECT_NE(bytes.find("FormPosition.Left"), std::string::npos);
  EXPECT_NE(bytes.find("FormPosition.Height"), std::string::npos);
  EXPECT_EQ(bytes.find("FormPosition.Top"), std::string::npos) << "a 0 is the default and is not written";
  TPositionedDialog copy(nullptr);
  stream.SetPosition(0);
  ReadComponent(stream, &copy);
  EXPECT_EQ(Of(copy.FormPosition()), (Position{40, 0, 300, -1}));

  // A value the property cannot hold is the layout's error.
  auto* other = new TComponent(nullptr);
  EXPECT_THROW(ReadLayout(other, R"(object Root: TComponent
  object Dialog2: TPositionedDialog
    FormPosition.Width = 'wide'
  end
end
)",
                          u"Dialog2.layout"),
               EReadError);
  other->Free();
  root->Free();
}

TEST_F(QxFormPosition, AssignCopiesAllFourFromAnotherPositionAndRefusesOtherObjects) {
  TqxFormPosition from, to;
  from.SetLeft(-5);
  from.SetTop(12);
  from.SetWidth(640);
  from.SetHeight(480);
  to.SetTop(99);
  to.Assign(&from);
  EXPECT_EQ(Of(&to), (Position{-5, 12, 640, 480}));
  // A fresh one back: every value returns to 0, the stored one included.
  TqxFormPosition zero;
  to.Assign(&zero);
  EXPECT_EQ(Of(&to), (Position{0, 0, 0, 0}));
  to.SetWidth(300);
  TqxEditFrame frame(nullptr);
  EXPECT_THROW(to.Assign(&frame), EConvertError);
  EXPECT_EQ(Of(&to), (Position{0, 0, 300, 0})) << "a refused source changes nothing";
}

}  // namespace
