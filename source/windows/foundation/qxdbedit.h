// The two validation objects of the library's edits and of the grid's cell
// editor: TqxRegexMask (a regular expression the whole text must match) and
// TqxDBPicture (a picture mask, matched by TqxPictureValidator, with its
// auto-fill and exit rules). The edits themselves come later.
//
// TqxDBPicture is "data-set sourced" when PictureMaskFromDataSet is set, the
// related component is a TqxDBCustomEdit (by class name) whose DataSource
// has a data set, its DataField is not empty and the data set publishes a
// PictureMasks list. Then:
// - PictureMask answers the data set's entry for the field (the table's own
//   picture first, when the data set has one); AutoFill the entry's flag
//   when it gives a mask, else the plain field; AllowInvalidExit False, and
//   setting it is ignored;
// - setting PictureMask when the data set defines a picture of its own
//   shows "Picture mask already defined in Paradox table. " and changes
//   nothing; otherwise the field and the entry take the mask; setting
//   AutoFill writes the field and the entry's flag.
// Otherwise the four properties are plain fields. No class here is named
// TqxDBCustomEdit yet, so until the edits exist every picture is plain.
//
// Assign copies between objects of the same class only (other sources go
// to TPersistent, which raises EConvertError): the regular-expression mask
// copies Mask, CaseSensitive and ErrorMessage (not AllowInvalidExit); the
// picture copies PictureMask and AutoFill as their getters answer them, so
// a data-set mask arrives as a plain one.
#pragma once

#include "platform/core/Persistent.h"

class TComponent;
class TDataSet;

class TqxRegexMask : public TPersistent {
  DECLARE_CLASS(TqxRegexMask, TPersistent)
 public:
  explicit TqxRegexMask(TComponent* Owner);
  void Assign(TPersistent* Source) override;

  // ---- Published ----
  const String& Mask() const { return FMask; }
  void SetMask(const String& Value) { FMask = Value; }
  bool CaseSensitive() const { return FCaseSensitive; }
  void SetCaseSensitive(bool Value) { FCaseSensitive = Value; }
  bool AllowInvalidExit() const { return FAllowInvalidExit; }
  void SetAllowInvalidExit(bool Value) { FAllowInvalidExit = Value; }
  const String& ErrorMessage() const { return FErrorMessage; }
  void SetErrorMessage(const String& Value) { FErrorMessage = Value; }

  String FMask;
  bool FCaseSensitive = true;
  bool FAllowInvalidExit = false;
  String FErrorMessage;
  TComponent* RelatedComponent = nullptr;  // the owning edit, not owned
};

class TqxDBPicture : public TPersistent {
  DECLARE_CLASS(TqxDBPicture, TPersistent)
 public:
  explicit TqxDBPicture(TComponent* Owner);
  void Assign(TPersistent* Source) override;

  // ---- Published ----
  bool PictureMaskFromDataSet() const { return FPictureMaskFromDataSet; }
  void SetPictureMaskFromDataSet(bool Value) { FPictureMaskFromDataSet = Value; }
  String PictureMask() const;
  void SetPictureMask(const String& Value);
  bool AutoFill() const;
  void SetAutoFill(bool Value);
  bool AllowInvalidExit() const;
  void SetAllowInvalidExit(bool Value);

  bool IsDatasetMask() const;

  bool FPictureMaskFromDataSet = true;
  String FPictureMask;
  bool FAutoFill = true;
  bool FAllowInvalidExit = false;
  TComponent* RelatedComponent = nullptr;  // the owning edit, not owned

 private:
  // The data set and field of a data-set sourced picture; False otherwise.
  bool Source(TDataSet*& DataSet, String& FieldName) const;
  // Writes the field's entry with the mask and/or the auto-fill flag of
  // this object's fields; nothing when the picture is not data-set sourced.
  void StoreInDataSet(bool SetMask, bool SetAutoFill);
};
