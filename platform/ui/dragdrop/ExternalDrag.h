// Internal to platform/ui (the layer and its back ends): drags of other
// programs over the program's windows, and what the program's own drags
// offer other programs. No toolkit type here.
//
// A back end turns the toolkit's drag events into TInputEvent records of
// kind ExternalDrag carrying a TExternalDragStep; the layer plays each step
// when a message loop takes it: the formats are wrapped in a data object
// (content aspect, TYMED_HGLOBAL, a fresh block per GetData; text formats
// end with a NUL), the registered target under the point gets DragEnter,
// DragOver, DragLeave or Drop as in DoDragDrop, and Answer receives the
// effect (masked with the allowed effects; none for Leave, and none when no
// target takes the point). The back end answers the other program then.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/OleDrag.h"
#include "platform/ui/clipboard/ClipboardBackend.h"
#include "platform/ui/winsys/Backend.h"

namespace ui {

struct TExternalDragStep {
  enum class Kind { Enter, Move, Leave, Drop };
  Kind What = Kind::Move;
  TPoint Pos{};                 // screen
  DWORD Allowed = DROPEFFECT_COPY;
  DWORD KeyState = 0;           // MK_ values
  TExternalClipboard Data;      // Enter and Drop (an empty Drop keeps the Enter's)
  std::function<void(DWORD Effect)> Answer;
};

// Plays a step now (what the layer does when it takes the event).
DWORD PlayExternalDrag(const TExternalDragStep& Step);
// Hands a step to the layer as input (what a back end calls).
void EnqueueExternalDrag(TExternalDragStep Step);

// The formats a drop from a toolkit becomes, from the targets another
// program offers with their bytes (MIME types and X atoms as named):
// - "text/uri-list" naming only local files (file: URIs without a host or
//   with "localhost") becomes CF_HDROP (wide names, percent-decoded from
//   UTF-8) and nothing else, so a dropped file is loaded, not pasted too.
// - Other URIs become "UniformResourceLocator" (the first URI in the ANSI
//   code page, NUL-terminated) and Unicode text (the offered plain text,
//   else that URI).
// - UTF-8 plain text ("text/plain;charset=utf-8", "UTF8_STRING",
//   "text/plain") becomes CF_UNICODETEXT by the clipboard's text rule.
// - "text/rtf" and "text/richtext" become "Rich Text Format".
// Anything else is left out. Never raises; bad bytes give what they can.
TExternalClipboard ExternalDropFormats(const std::vector<std::pair<std::string, std::string>>& Offered);
// The targets the conversion reads, in the order of preference.
const std::vector<std::string>& ExternalDropTargets();
// Whether the formats are files (a toolkit reports such a drop as a copy,
// whatever the target chose, so no program deletes its file).
bool ExternalDropIsFiles(const TExternalClipboard& Data);

// What a drag of the program's own offers other programs, from its data
// object (content aspect, global memory):
// - Unicode text (else ANSI text in the ANSI code page), when not empty, as
//   "text/plain;charset=utf-8", "UTF8_STRING" and "text/plain", all three
//   UTF-8 by the system clipboard's text rule (SystemClipboardText);
// - a file list (CF_HDROP) as "text/uri-list": one file: URI a line, each
//   ended by CR LF, the path's bytes outside letters, digits, "-._~/"
//   percent-encoded; names that are not absolute paths are left out.
// Every other format (rich text, the program's registered formats) stays in
// the program. A block is read up to its end at most, whatever the data
// object answers (what its calls raise goes on); empty when nothing is
// offered.
TOutgoingOffers OutgoingDragOffers(IDataObject* Data);

}  // namespace ui
