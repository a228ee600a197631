// TVynHintInfo: what a rich hint shows (the grid publishes one as
// OfficeHint): a title, notes and a picture, and whether help is offered.
// It owns its notes and picture; Assign and the Notes and Picture setters
// copy contents, never references.
#pragma once

#include "gridlib/render/GDIPicture.h"
#include "platform/core/StringList.h"

class TVynHintInfo : public TPersistent {
  DECLARE_CLASS(TVynHintInfo, TPersistent)
 public:
  TVynHintInfo();
  ~TVynHintInfo() override;
  void Assign(TPersistent* Source) override;

  const String& Title() const { return FTitle; }
  void SetTitle(const String& Value) { FTitle = Value; }
  TStringList* Notes() const { return FNotes; }
  void SetNotes(TStringList* Value) { FNotes->Assign(Value); }
  TGDIPPicture* Picture() const { return FPicture; }
  void SetPicture(TGDIPPicture* Value) { FPicture->Assign(Value); }
  bool ShowHelp() const { return FShowHelp; }
  void SetShowHelp(bool Value) { FShowHelp = Value; }
  const WideString& WideTitle() const { return FWideTitle; }
  void SetWideTitle(const WideString& Value) { FWideTitle = Value; }
  const WideString& WideNotes() const { return FWideNotes; }
  void SetWideNotes(const WideString& Value) { FWideNotes = Value; }

 private:
  TGDIPPicture* FPicture;
  bool FShowHelp = false;
  TStringList* FNotes;
  String FTitle;
  WideString FWideTitle;
  WideString FWideNotes;
};

void RegisterHintInfoClasses();
