// Internal to platform/automation: a legacy workbook as libfreexl hands it
// over in the reader's child process, and the bytes that carry it to the
// parent. This is all our own code on the library's output; the library
// itself stays behind XlsReader.cpp.
//
// TXlsBuilder takes the sheets and cells one by one and checks them: at
// least one sheet and at most the sheet limit, dimensions within a
// spreadsheet, cells within their sheet's dimensions and in row-major order,
// numbers finite (saved, a workbook holding another would not open again),
// dates in the text form libfreexl gives ("2024-01-31", "2024-01-31
// 12:30:00", "12:30:00") on the calendar, at most the cell limit per sheet.
// Anything else raises TWorkbookError with the reason.
//
// SerializeXls writes a built workbook as bytes, SerializeXlsFailure a
// failure's reason; DeserializeXls reads either back in the parent,
// raising the failure's reason as TWorkbookError. The parent trusts nothing
// it reads: any bytes give a workbook that could have been built (rows and
// columns within a sheet, each row's cells sorted by column and unique,
// numbers, dates and texts only, every text in the pool, the counts and
// limits kept) or raise TWorkbookError "libfreexl's reader sent a damaged
// workbook".
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/automation/workbook/Model.h"

namespace fw::xl {

// The kinds of cell value libfreexl hands over (others are skipped).
enum class TXlsValueKind : std::uint8_t { Int, Double, Text, Date, DateTime, Time };

struct TXlsValue {
  TXlsValueKind Kind = TXlsValueKind::Int;
  std::int64_t Int = 0;
  double Double = 0;
  const char* Text = nullptr;  // UTF-8: Text, and Date, DateTime and Time as libfreexl writes them; null as empty
};

class TXlsBuilder {
 public:
  TXlsBuilder(bool Date1904, std::uint64_t SheetCount);
  // Rows and Cols: the sheet's dimensions as libfreexl gives them.
  void BeginSheet(const char* Name, std::uint64_t Rows, std::uint64_t Cols);
  // Row and Col count from 0, as libfreexl counts them.
  void Cell(std::uint64_t Row, std::uint64_t Col, const TXlsValue& Value);
  // The workbook, once every announced sheet has begun.
  std::shared_ptr<TWorkbook> Finish();

 private:
  std::shared_ptr<TWorkbook> book_;
  std::uint64_t sheets_ = 0;
  std::uint64_t rows_ = 0, cols_ = 0;
  std::uint64_t next_ = 0;  // the least row-major position the next cell may take
};

std::string SerializeXls(const TWorkbook& Book);
std::string SerializeXlsFailure(const std::string& Reason);
std::shared_ptr<TWorkbook> DeserializeXls(const std::string& Bytes);

}  // namespace fw::xl
