// Internal to platform/rptpreview: the hand-over from the program, read
// into what the layouts print. Failures raise Exception with the reason.
#pragma once

#include <vector>

#include "platform/core/System.h"

namespace rpt {

enum class TLayoutKind { List, Labels, EnvelopeDL, EnvelopeC5, ReturnEnvelope };

struct TCustomer {
  String Zip, Address, Name, Contact;
};

struct TCompany {
  String Title, Address, Tel, Fax, Email, IdNo;
};

struct THandOver {
  String LayoutName;  // "MutiCustPrint0" ...
  TLayoutKind Kind = TLayoutKind::List;
  std::vector<TCustomer> Customers;
  TCompany Company;
};

// The layout a template path names (its base name without the extension,
// letter case ignored); false when there is none.
bool FindLayout(const String& templatePath, String& name, TLayoutKind& kind);

// Reads rpttemp.ini in folder and the two data files it names.
THandOver ReadHandOver(const String& folder);

}  // namespace rpt
