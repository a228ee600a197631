// The number edits of both libraries alike: what an operator types or
// pastes into a number always reads as a number. A large value shows in
// exponent form ("1E20"), and a key or paste that would carry it (or a
// long row of digits) beyond what a double holds is refused, so that
// neither reading the value nor leaving the edit raises.
#include <gmock/gmock.h>

#include "GridWrappersFixture.h"
#include "gridlib/core/VynGrid.h"
#include "gridlib/editors/VynGridEditors.h"
#include "gridlib/editors/qyrspin.h"
#include "platform/core/Locale.h"
#include "platform/core/SysUtils.h"
#include "platform/db/DBClient.h"
#include "platform/ui/Clipbrd.h"
#include "platform/ui/StdCtrls.h"
#include "source/windows/foundation/Qxdbspin.h"
#include "source/windows/foundation/Qxintl.h"
#include "source/windows/foundation/qxdbedit.h"

namespace {

enum class TKind {
  DropDownFloat,    // the calculator's edit: etFloat, one decimal
  DropDownNumeric,  // etNumeric
  DropDownMoney,    // etMoney, two decimals
  Spin,             // the spin edit's float kind, no range
  GridFloat,        // the grid's plain float editor (edFloat)
  GridFloatButton,  // the grid's float edit with button (edFloatEditBtn)
  GridFloatSpin,    // the grid's float spin editor (edFloatSpinEdit)
  DataEdit,         // a data-aware edit on a float field
  DataSpin,         // the data-aware spin edit, unbound
};

class NumberRangeTest : public GridWrappersFixture {
 protected:
  void SetUp() override {
    GridWrappersFixture::SetUp();
    InitializeQxIntl();
  }

  // The edit of that kind holding Before, focused, the caret at Caret (-1:
  // the end); grid kinds open their editor on cell (1, 1).
  void open(TKind Kind, const String& Before, Integer Caret) {
    kind = Kind;
    using E = TDropDownEditType;
    TWinControl* e = nullptr;
    switch (Kind) {
      case TKind::DropDownFloat:
      case TKind::DropDownNumeric:
      case TKind::DropDownMoney: {
        dropDown = onForm<TProbeDropDown>();
        dropDown->SetEditType(Kind == TKind::DropDownFloat   ? E::etFloat
                              : Kind == TKind::DropDownMoney ? E::etMoney
                                                             : E::etNumeric);
        dropDown->SetPrecision(Kind == TKind::DropDownFloat ? 1 : 2);
        dropDown->SetText(Before);
        e = dropDown;
        break;
      }
      case TKind::Spin:
        spinEdit = onForm<TQyrSpinEdit>();
        spinEdit->SetSpinType(TSpinType::sptFloat);
        spinEdit->SetMaxFloatValue(0);
        spinEdit->SetText(Before);
        e = spinEdit;
        break;
      case TKind::GridFloat:
      case TKind::GridFloatButton:
      case TKind::GridFloatSpin:
        grid(Kind == TKind::GridFloat         ? TEditorType::edFloat
             : Kind == TKind::GridFloatButton ? TEditorType::edFloatEditBtn
                                              : TEditorType::edFloatSpinEdit);
        g->SetCells(1, 1, Before);
        key(VK_F2);
        ASSERT_TRUE(GridStateOf(*g).EditMode);
        break;
      case TKind::DataEdit:
      case TKind::DataSpin: {
        form = newForm(400, 300);
        auto* data = new TClientDataSet(form);
        data->FieldDefs()->Add(u"AMOUNT", TFieldType::ftFloat, 0);
        data->CreateDataSet();
        data->AppendRecord({StrToFloat(Before)});
        auto* source = new TDataSource(form);
        source->SetDataSet(data);
        amount = data->FieldByName(u"AMOUNT");
        TqxDBCustomEdit* d = nullptr;
        if (Kind == TKind::DataEdit) {
          d = new TqxDBEdit(form);
          d->SetParent(form);
          d->SetDataSource(source);
          d->SetDataField(u"AMOUNT");
        } else {
          dataSpin = new TqxDBSpinEdit(form);
          dataSpin->SetParent(form);
          dataSpin->SetValue(StrToFloat(Before));
          d = dataSpin;
        }
        d->SetBounds(10, 10, 200, 24);
        dataEdit = d;
        e = d;
        break;
      }
    }
    if (e) {
      other = new TEdit(form);
      other->SetParent(form);
      other->SetBounds(10, 60, 100, 21);
      show(form);
      e->SetFocus();
      pump();
    }
    TCustomEdit* edit = editor();
    ASSERT_NE(edit, nullptr);
    const Integer n = static_cast<Integer>(edit->Text().size());
    edit->SetSelStart(Caret < 0 ? n : Caret);
    edit->SetSelLength(0);
  }

  // The edit the keys go to.
  TCustomEdit* editor() {
    switch (kind) {
      case TKind::DropDownFloat:
      case TKind::DropDownNumeric:
      case TKind::DropDownMoney: return dropDown;
      case TKind::Spin: return spinEdit;
      case TKind::GridFloat: return g->InplaceEditor();
      case TKind::GridFloatButton: return GridWrappersFixture::editor<TGridEditBtn>();
      case TKind::GridFloatSpin: return static_cast<TGridSpin*>(g->SpinEdit());
      case TKind::DataEdit:
      case TKind::DataSpin: return dataEdit;
    }
    return nullptr;
  }

  // The keys of Keys ("\x7f" presses Delete), then Paste, if any, pasted.
  void press(const String& Keys, const String& Paste) {
    for (Char c : Keys) {
      if (c == 0x7f) key(VK_DELETE);
      else type(String(1, c));
    }
    if (!Paste.empty()) {
      Clipboard()->SetAsText(Paste);
      key('V', {ssCtrl});
    }
  }

  // The value read as the edit's callers read it, after the edit is left
  // (a grid's editor with Enter, which stores the cell).
  double leaveAndRead() {
    const bool inGrid = kind == TKind::GridFloat || kind == TKind::GridFloatButton || kind == TKind::GridFloatSpin;
    if (inGrid) {
      key(VK_RETURN);
    } else {
      other->SetFocus();
      pump();
    }
    switch (kind) {
      case TKind::DropDownFloat:
      case TKind::DropDownNumeric:
      case TKind::DropDownMoney: return dropDown->GetFloatValue();
      case TKind::Spin: return spinEdit->FloatValue();
      case TKind::GridFloat:
      case TKind::GridFloatButton:
      case TKind::GridFloatSpin: return g->GetCellFloat(1, 1);
      case TKind::DataEdit: return amount->AsFloat();
      case TKind::DataSpin: return dataSpin->Value();
    }
    return 0;
  }

  TKind kind = TKind::DropDownFloat;
  TProbeDropDown* dropDown = nullptr;
  TQyrSpinEdit* spinEdit = nullptr;
  TqxDBCustomEdit* dataEdit = nullptr;
  TqxDBSpinEdit* dataSpin = nullptr;
  TField* amount = nullptr;
  TEdit* other = nullptr;
};

TEST_F(NumberRangeTest, NoKeyOrPasteLeavesANumberTheEditCannotRead) {
  const std::string zeros308(308, '0');
  const std::string digits309 = "1" + zeros308;  // 1E308, a double's size
  struct Row {
    const char* Name;
    TKind Kind;
    bool Comma;  // "," decimal and "." thousands
    std::string Before;
    Integer Caret;  // -1: the end
    std::string Keys;
    std::string Paste;
    double Reads;  // the value read after leaving the edit
  };
  using K = TKind;
  const Row rows[] = {
      {"drop-down float: zeros typed into the exponent", K::DropDownFloat, false, "1E20", -1, "00", "", 1e200},
      {"drop-down float, comma locale", K::DropDownFloat, true, "1E20", -1, "00", "", 1e200},
      {"drop-down float: a separator after the exponent", K::DropDownFloat, false, "1E20", -1, ".", "", 1e20},
      {"drop-down float: backspace into the exponent", K::DropDownFloat, false, "1E20", -1, "\b\b", "", 1e2},
      {"drop-down float: delete into the exponent", K::DropDownFloat, false, "1E20", 2, "\x7f\x7f", "", 1e0},
      {"drop-down float: a zero pasted into the exponent", K::DropDownFloat, false, "1E200", -1, "", "0", 1e200},
      {"drop-down numeric: zeros typed into the exponent", K::DropDownNumeric, false, "1E20", -1, "00", "", 1e200},
      {"drop-down money: a digit past the double's size", K::DropDownMoney, false, "1E308", 0, "9", "", 1e308},
      {"spin edit: zeros typed into the exponent", K::Spin, false, "1E20", -1, "00", "", 1e200},
      {"spin edit, comma locale", K::Spin, true, "1E20", -1, "00", "", 1e200},
      {"grid float editor: zeros typed into the exponent", K::GridFloat, false, "1E20", -1, "00", "", 1e200},
      {"grid float editor: a zero typed into a small exponent", K::GridFloat, false, "1E-40", -1, "0", "", 1e-40},
      {"grid float editor: a digit typed into a tiny exponent", K::GridFloat, false, "1E-30", -1, "9", "", 1e-309},
      {"grid float editor: digits pasted past the double's size", K::GridFloat, false, "1", -1, "", zeros308 + "0", 1},
      {"grid float edit with button: zeros typed", K::GridFloatButton, false, "1E20", -1, "00", "", 1e200},
      {"grid float edit with button: digits pasted", K::GridFloatButton, false, "1", -1, "", zeros308 + "0", 1},
      // The spin cell editor holds what it reads to its range, 0 to 100.
      {"grid float spin: digits typed past the double's size", K::GridFloatSpin, false, "", -1, digits309 + "0", "",
       100},
      {"data-aware edit: zeros typed into the exponent", K::DataEdit, false, "1E20", -1, "00", "", 1e200},
      {"data-aware spin: zeros typed into the exponent", K::DataSpin, false, "1E20", -1, "00", "", 1e200},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    TLocaleGuard guard;
    if (r.Comma) {
      FormatSettings().DecimalSeparator = u',';
      FormatSettings().ThousandSeparator = u'.';
    }
    open(r.Kind, Str(r.Before), r.Caret);
    if (HasFatalFailure()) return;
    const std::size_t dialogs = dialogLog().size();
    double read = 0;
    EXPECT_NO_THROW({
      press(Str(r.Keys), Str(r.Paste));
      read = leaveAndRead();
    });
    EXPECT_EQ(read, r.Reads);
    EXPECT_EQ(dialogLog().size(), dialogs) << "reported: " << Text(dialogLog().back().Text);
    form->Free();
    form = nullptr;
  }
}

}  // namespace
