// Internal to source/windows/richtext: what the editor window's source
// files share.
#pragma once

class TqxDBRichEditIntl;

namespace qxrichtext {

// The editor's language settings: the library's, else the built-in texts.
const TqxDBRichEditIntl* RichEditTexts();

}  // namespace qxrichtext
