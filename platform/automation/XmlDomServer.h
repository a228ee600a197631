// Internal to platform/automation: the "Microsoft.XMLDOM" server, an XML
// document over libxml2 (docs/automation.md).
#pragma once

#include "platform/automation/Automation.h"

namespace fw::automation {

TOleServer XmlDomServer();

// parseError.errorCode values of the server's own; libxml2's error numbers
// (positive) are the others.
constexpr Integer kXmlFileUnreadable = -1;    // missing, unreadable or over 2 GiB
constexpr Integer kXmlEntityDeclared = -2;    // the document type declares an entity
constexpr Integer kXmlEntityReferenced = -3;  // a reference to an entity beyond XML's five

}  // namespace fw::automation
