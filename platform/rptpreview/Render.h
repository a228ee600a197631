// Internal to platform/rptpreview: the built-in layouts, rendered as a PDF
// with Cairo and Pango in the faces of the project's font configuration
// (a configuration and a font map of the previewer's own, freed before it
// returns). Failures raise Exception with the reason.
#pragma once

#include <string>

#include "platform/rptpreview/HandOver.h"

namespace rpt {

void RenderPdf(const THandOver& h, const std::string& path);

}  // namespace rpt
