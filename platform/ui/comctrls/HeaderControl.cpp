// The header: sections as a collection, laid out left to right and drawn
// as raised faces or the theme's header items.
#include <algorithm>

#include "platform/core/TypInfo.h"
#include "platform/graphics/Themes.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/common/ControlText.h"

namespace {

// The caption's distance from the section's left and right edges.
constexpr Integer kTextPad = 6;

// The brush is made for each fill and deleted at once, so no GDI object outlives the call.
void FillFace(HDC dc, const TRect& r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  RECT rr = r;
  FillRect(dc, &rr, b);
  DeleteObject(b);
}

}  // namespace

// ---- THeaderSection ----------------------------------------------------------------------

THeaderSection::THeaderSection(TCollection* Collection) : TCollectionItem(Collection) {}

// Only the text and the width are copied from another section. Any other source goes to the
// inherited Assign.
void THeaderSection::Assign(TPersistent* Source) {
  if (auto* s = DynCast<THeaderSection>(Source)) {
    text_ = s->text_;
    width_ = s->width_;
    Changed(false);
    return;
  }
  TCollectionItem::Assign(Source);
}

void THeaderSection::SetText(const String& V) {
  if (V == text_) return;
  text_ = V;
  Changed(false);
}

void THeaderSection::SetWidth(Integer V) {
  // Negative widths clamp to zero; for example -5 is stored as 0. Changed(true) is used because a
  // width moves every later section.
  V = std::max<Integer>(V, 0);
  if (V == width_) return;
  width_ = V;
  Changed(true);
}

// A section's left edge is the sum of the widths before it. For widths 50 and 80, the third
// section's Left is 130. Without a collection it is 0.
Integer THeaderSection::Left() {
  Integer x = 0;
  if (TCollection* c = Collection())
    for (Integer i = 0, n = Index(); i < n; ++i) x += static_cast<THeaderSection*>(c->Items(i))->Width();
  return x;
}

String THeaderSection::GetDisplayName() { return text_.empty() ? TCollectionItem::GetDisplayName() : text_; }

// ---- THeaderSections ---------------------------------------------------------------------

THeaderSections::THeaderSections(THeaderControl* HeaderControl)
    : TCollection(THeaderSection::StaticClass()), header_(HeaderControl) {}

TPersistent* THeaderSections::GetOwner() { return header_; }

// Any section's change repaints the whole header, because the layout is recomputed on each paint.
void THeaderSections::Update(TCollectionItem*) {
  if (header_) header_->Invalidate();
}

// ---- THeaderControl ----------------------------------------------------------------------

BEGIN_MESSAGE_MAP(THeaderControl)
  MESSAGE_HANDLER(CM_ENABLEDCHANGED, CMEnabledChanged)
END_MESSAGE_MAP

THeaderControl::THeaderControl(TComponent* AOwner) : TCustomControl(AOwner) {
  // The header owns its sections and deletes them in the destructor.
  sections_ = new THeaderSections(this);
  SetBounds(Left(), Top(), 185, 17);
  SetAlign(TAlign::alTop);
}

THeaderControl::~THeaderControl() {
  delete sections_;
  sections_ = nullptr;
}

// Captions are drawn according to enabled_, so a change of enabled state needs a repaint.
void THeaderControl::CMEnabledChanged(TMessage& Message) {
  InheritedMessage(Message);
  Invalidate();
}

void THeaderControl::PaintItem(HDC dc, THandle theme, const TRect& r, const String& text) {
  // A section with no width draws nothing, not even its face.
  if (r.Right <= r.Left) return;
  RECT rr = r;
  if (theme) {
    DrawThemeBackground(theme, dc, HP_HEADERITEM, HIS_NORMAL, &rr, nullptr);
  } else {
    FillFace(dc, r, ColorToRGB(color_));
    DrawEdge(dc, &rr, EDGE_RAISED, BF_RECT | BF_SOFT);
  }
  if (text.empty()) return;
  // The caption is inset by kTextPad on both sides, so a section 12 or fewer pixels wide shows
  // only its face. For example, a width of 10 leaves a text rectangle of -2.
  const TRect t{r.Left + kTextPad, r.Top, r.Right - kTextPad, r.Bottom};
  if (t.Right <= t.Left) return;
  ui::DrawStateText(dc, text, t, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS | DT_NOPREFIX, enabled_,
                    ColorToRGB(font_->Color()));
}

void THeaderControl::Paint() {
  HDC dc = PaintDC();
  if (!dc) return;
  // Without theme data, for instance when themes are off, each item is drawn as a raised edge on
  // the control's colour.
  HTHEME theme = OpenThemeData(Handle(), u"header");
  HGDIOBJ old = SelectObject(dc, ui::ControlFont(this));
  SetBkMode(dc, TRANSPARENT);
  Integer x = 0;
  // Painting stops once x reaches the header's width. For width 185 and sections of 100 and 100,
  // the second is clipped to 100..185.
  for (Integer i = 0, n = sections_->Count(); i < n && x < width_; ++i) {
    THeaderSection* s = sections_->Items(i);
    const Integer right = std::min(x + s->Width(), width_);
    PaintItem(dc, theme, TRect{x, 0, right, height_}, s->Text());
    // x advances by the full width, not the clipped one, which ends the loop once the edge is
    // passed.
    x += s->Width();
  }
  // The room after the last section is one empty item.
  if (x < width_) PaintItem(dc, theme, TRect{x, 0, width_, height_}, String());
  // The previous font is selected back, and the theme handle, when one was opened, is closed.
  SelectObject(dc, old);
  if (theme) CloseThemeData(theme);
}

// ---- Registration ----------------------------------------------------------------------

namespace {

void PublishHeaderSection(TClassInfo& ci) {
  TClassBuilder<THeaderSection> b(ci);
  b.Property(u"Text", &THeaderSection::Text, &THeaderSection::SetText);
  // Sections default to 50 pixels wide.
  b.Property(u"Width", &THeaderSection::Width, &THeaderSection::SetWidth).Default(50);
}

THeaderSections* GetSections(THeaderControl* h) { return h->Sections(); }
void SetSections(THeaderControl* h, THeaderSections* v) { h->SetSections(v); }

void PublishHeaderControl(TClassInfo& ci) {
  TClassBuilder<THeaderControl> b(ci);
  b.Property(u"Sections", &GetSections, &SetSections);
}

}  // namespace

IMPLEMENT_COLLECTION_ITEM(THeaderSection, TCollectionItem, PublishHeaderSection)
IMPLEMENT_CLASS(THeaderSections, TCollection)
IMPLEMENT_CLASS_WITH(THeaderControl, TCustomControl, PublishHeaderControl)
