// Internal to platform/rptpreview: the built-in layouts, rendered as a PDF
// with Cairo and Pango in the faces of the project's font configuration
// (a configuration and a font map of the previewer's own, freed before it
// returns). The PDF is written into Out, which the caller commits.
// Failures raise Exception with the reason (a failed write: the system's).
#pragma once

#include "platform/core/AtomicFile.h"
#include "platform/rptpreview/HandOver.h"

namespace rpt {

void RenderPdf(const THandOver& h, TAtomicFile& Out);

}  // namespace rpt
