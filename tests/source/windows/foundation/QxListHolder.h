// Components that publish what the data-aware library reaches by name: a
// holder of the per-field lists (as the grid and the edits publish them),
// and an edit bound through DataSource and DataField. Header only, so that
// the tests and the fuzz targets share them.
#pragma once

#include "platform/core/StringList.h"
#include "platform/core/TypInfo.h"
#include "platform/db/DB.h"
#include "platform/ui/StdCtrls.h"

class TListHolder : public TComponent {
  DECLARE_CLASS(TListHolder, TComponent)
 public:
  explicit TListHolder(TComponent* AOwner) : TComponent(AOwner) {
    ControlType = Create<TStringList>();
    PictureMasks = Create<TStringList>();
    RegexMasks = Create<TStringList>();
  }
  ~TListHolder() override {
    ControlType->Free();
    PictureMasks->Free();
    RegexMasks->Free();
  }
  TStringList* ControlType;
  TStringList* PictureMasks;
  TStringList* RegexMasks;
  TDataSource* DataSource = nullptr;
  bool ControlInfoInDataSet = false;
  bool PictureMaskFromDataSet = false;
};
inline void PublishListHolder(TClassInfo& ci) {
  TClassBuilder<TListHolder> b(ci);
  b.Property(u"ControlType", &TListHolder::ControlType);
  b.Property(u"PictureMasks", &TListHolder::PictureMasks);
  b.Property(u"RegexMasks", &TListHolder::RegexMasks);
  b.Property(u"DataSource", &TListHolder::DataSource);
  b.Property(u"ControlInfoInDataSet", &TListHolder::ControlInfoInDataSet);
  b.Property(u"PictureMaskFromDataSet", &TListHolder::PictureMaskFromDataSet);
}
inline IMPLEMENT_CLASS_WITH(TListHolder, TComponent, PublishListHolder)

class TBoundEdit : public TEdit {
  DECLARE_CLASS(TBoundEdit, TEdit)
 public:
  explicit TBoundEdit(TComponent* AOwner) : TEdit(AOwner) {}
  TDataSource* DataSource = nullptr;
  String DataField;
};
inline void PublishBoundEdit(TClassInfo& ci) {
  TClassBuilder<TBoundEdit> b(ci);
  b.Property(u"DataSource", &TBoundEdit::DataSource);
  b.Property(u"DataField", &TBoundEdit::DataField);
}
inline IMPLEMENT_CLASS_WITH(TBoundEdit, TEdit, PublishBoundEdit)
