// What the workbook readers and the writer may raise: TWorkbookError for
// a fault of the workbook, TPackageError for one of its zip package or XML.
// Fault runs a step and gives the reason either carried, or nothing when
// the step ran through; anything else escapes.
#pragma once

#include <optional>
#include <string>

#include "platform/automation/package/PackageError.h"
#include "platform/automation/workbook/Model.h"

template <class F>
std::optional<std::string> Fault(F&& Step) {
  try {
    Step();
  } catch (const fw::xl::TWorkbookError& e) {
    return e.Reason;
  } catch (const fw::package::TPackageError& e) {
    return e.Reason;
  }
  return std::nullopt;
}
