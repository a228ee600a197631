// Internal to platform/ui: what the rich edit keeps for links, OLE and
// drags beside its text (a part of TRichEditState).
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Interfaced.h"
#include "platform/graphics/RichText.h"
#include "platform/ui/RichOle.h"

namespace ui {

struct TRichEditOps {
  // EM_AUTOURLDETECT, and the links found in the text of LinksVersion:
  // for each paragraph, its links as ranges from its start. A link ends
  // where its paragraph does, so a paragraph's links follow from its own
  // text, and a change looks again only at the paragraphs it changed.
  bool AutoUrl = false;
  Integer LinksVersion = -1;
  gdi::rich::TGapSequence<std::vector<std::pair<Integer, Integer>>> Links;
  // EM_SETOLECALLBACK's callback (may be empty).
  TComPtr<IRichEditOleCallback> Callback;
  // What the container has seen of each object: the object, the storage
  // the callback gave it and its aspect, by the object's group bytes.
  struct TObject {
    TComPtr<IOleObject> Object;
    TComPtr<IStorage> Storage;
    DWORD Aspect = DVASPECT_CONTENT;
  };
  std::map<std::string, TObject> Objects;
  Integer NextObjectId = 1;
  // A press inside the selection that may become a drag (client point).
  bool DragPending = false;
  TPoint DragFrom{};
  // While the control's own drag runs: the range it drags, and where a
  // drop onto the control itself went (-1: elsewhere or nowhere).
  bool Dragging = false;
  Integer DragMin = 0, DragMax = 0;
  bool DroppedOnSelf = false;
  // The drop target registered for the window (released with it).
  TComPtr<IDropTarget> DropTarget;
};

}  // namespace ui
