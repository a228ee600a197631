// The cells of every table row of an HTML document, read by libxml2's HTML
// parser from its bytes in Encoding: per "tr", the text of each element
// child (th or td), as UTF-16. For the export's tests and its fuzz target.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/tree.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/core/System.h"

namespace qxtest {

inline void CollectHtmlRows(xmlNode* N, std::vector<std::vector<String>>& Rows) {
  for (; N; N = N->next) {
    if (N->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(N->name), "tr") == 0) {
      Rows.emplace_back();
      for (xmlNode* k = N->children; k; k = k->next)
        if (k->type == XML_ELEMENT_NODE) {
          xmlChar* t = xmlNodeGetContent(k);
          Rows.back().push_back(Utf8ToString(reinterpret_cast<const char*>(t)));
          xmlFree(t);
        }
    }
    CollectHtmlRows(N->children, Rows);
  }
}

inline std::vector<std::vector<String>> HtmlCells(const std::string& Bytes, const char* Encoding) {
  htmlDocPtr doc = htmlReadMemory(Bytes.data(), static_cast<int>(Bytes.size()), nullptr, Encoding,
                                  HTML_PARSE_NONET | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
  std::vector<std::vector<String>> rows;
  if (doc) CollectHtmlRows(xmlDocGetRootElement(doc), rows);
  xmlFreeDoc(doc);
  return rows;
}

}  // namespace qxtest
