/*
 * Implements TVynHintInfo's owned notes and picture, its copying from another hint, and its
 * published properties, then registers the class.
 */
#include "gridlib/render/VynHintInfo.h"

#include "platform/core/TypInfo.h"

// Both members are created here and freed in the destructor; the setters copy into them.
TVynHintInfo::TVynHintInfo() : FPicture(Create<TGDIPPicture>()), FNotes(Create<TStringList>()) {}

TVynHintInfo::~TVynHintInfo() {
  FPicture->Free();
  FNotes->Free();
}

void TVynHintInfo::Assign(TPersistent* Source) {
  auto* s = DynCast<TVynHintInfo>(Source);
  // Any other source goes to the base Assign.
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  FTitle = s->FTitle;
  // Contents copied into the owned list, so the two hints share nothing.
  FNotes->Assign(s->FNotes);
  FShowHelp = s->FShowHelp;
  FPicture->Assign(s->FPicture);
  // The wide title and notes are copied even though they are not published.
  FWideTitle = s->FWideTitle;
  FWideNotes = s->FWideNotes;
}

namespace {
// Only these four properties are published; WideTitle and WideNotes are left out.
void PublishHintInfo(TClassInfo& ci) {
  TClassBuilder<TVynHintInfo> b(ci);
  b.Property(u"Title", &TVynHintInfo::Title, &TVynHintInfo::SetTitle);
  b.Property(u"Notes", &TVynHintInfo::Notes, &TVynHintInfo::SetNotes);
  b.Property(u"Picture", &TVynHintInfo::Picture, &TVynHintInfo::SetPicture);
  b.Property(u"ShowHelp", &TVynHintInfo::ShowHelp, &TVynHintInfo::SetShowHelp);
}
}  // namespace

IMPLEMENT_CLASS_WITH(TVynHintInfo, TPersistent, PublishHintInfo)

void RegisterHintInfoClasses() { RegisterClass(TVynHintInfo::StaticClass()); }
