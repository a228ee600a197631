// The rich edit's printing tests' fixture: the rich text fixture with a
// printer of the test's own at 100 pixels per inch writing to the recording
// output, a rich edit on the form, and header and footer handlers from
// lambdas.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/SysUtils.h"
#include "platform/graphics/Printers.h"
#include "tests/source/windows/richtext/OpenRichEdit.h"
#include "tests/source/windows/richtext/QxRichTextTestSupport.h"
#include "tests/support/ScopedEnv.h"

// Paragraphs "第N段：…" of Chinese text, N from 1, each on its own line.
inline String NumberedParagraphs(int Count) {
  String s;
  for (int i = 1; i <= Count; ++i) {
    if (i > 1) s += u"\r\n";
    s += Utf8ToString("第" + std::to_string(i) + "段：客戶資料的說明文字，列印預覽。");
  }
  return s;
}

class QxRichEditPrintFixture : public QxRichTextFixture {
 protected:
  // A header or footer event from a lambda.
  using THeaderFooterFn = std::function<void(TRect, Integer, String&, String&, String&, bool&)>;
  class THeaderFooterHandler : public TObject {
   public:
    explicit THeaderFooterHandler(THeaderFooterFn F) : f_(std::move(F)) {}
    void Call(TObject*, TRect R, Integer Page, String& L, String& C, String& Ri, bool& D) { f_(R, Page, L, C, Ri, D); }

   private:
    THeaderFooterFn f_;
  };

  void SetUp() override {
    QxRichTextFixture::SetUp();
    printer = new TPrinter();
    printer->SetResolution(100, 100);
    previous.reset(SetPrinter(printer));
    SetPrinterOutput(u"recording");
  }
  void TearDown() override {
    QxRichTextFixture::TearDown();
    SetPrinterOutput(String());
    delete SetPrinter(previous.release());
  }

  // A rich edit on the shown form holding Text (an open one, its internal
  // state in reach).
  richtest::TOpenRichEdit* edit(const String& Text) {
    auto* e = new richtest::TOpenRichEdit(form);
    e->SetBounds(10, 10, 400, 200);
    e->SetParent(form);
    show(form);
    e->HandleNeeded();
    e->Lines()->SetText(Text);
    return e;
  }
  TqxRTFDrawHeaderFooter on(THeaderFooterFn F) {
    handlers.push_back(std::make_unique<THeaderFooterHandler>(std::move(F)));
    return TqxRTFDrawHeaderFooter(handlers.back().get(), &THeaderFooterHandler::Call);
  }
  const std::vector<std::vector<TGdiRecord>>& sheets() { return printer->RecordedPages(); }
  // The texts drawn on a sheet, in order.
  static std::vector<std::string> texts(const std::vector<TGdiRecord>& Sheet) {
    std::vector<std::string> out;
    for (const TGdiRecord& r : Sheet)
      if (!r.Text.empty()) out.push_back(StringToUtf8(r.Text));
    return out;
  }
  static bool shows(const std::vector<TGdiRecord>& Sheet, const std::string& Text) {
    for (const std::string& t : texts(Sheet))
      if (t.find(Text) != std::string::npos) return true;
    return false;
  }
  // The first text call drawing exactly Text (nullptr when none).
  static const TGdiRecord* textCall(const std::vector<TGdiRecord>& Sheet, const String& Text) {
    for (const TGdiRecord& r : Sheet)
      if (r.Text == Text) return &r;
    return nullptr;
  }
  Integer patch(TqxCustomRichEdit* E, Integer Index) {
    const Variant v = E->Patch.GetElement(Index);
    return v.IsEmpty() || v.IsNull() ? 0 : v.AsInteger();
  }

  TPrinter* printer = nullptr;
  std::unique_ptr<TPrinter> previous;
  std::vector<std::unique_ptr<THeaderFooterHandler>> handlers;
  testsupport::ScopedEnv ui{"FERROWICK_UI", "headless"};
};
