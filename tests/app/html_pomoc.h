// Parses HTML fragments the shell produces (libxml2's HTML parser) and queries them with XPath, so
// tests assert on elements and attributes instead of comparing strings.
#pragma once

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <memory>
#include <string>
#include <vector>

namespace test {

class HtmlDok {
 public:
  explicit HtmlDok(const std::string& html) {
    const std::string cely = "<html><head><meta charset=\"utf-8\"></head><body>" + html + "</body></html>";
    dok_.reset(htmlReadMemory(cely.data(), static_cast<int>(cely.size()), nullptr, "utf-8",
                              HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET));
  }

  // The text content of every node the XPath selects (attributes give their value).
  std::vector<std::string> vsetky(const std::string& xpath) const {
    std::vector<std::string> r;
    if (!dok_) return r;
    std::unique_ptr<xmlXPathContext, decltype(&xmlXPathFreeContext)> ctx(xmlXPathNewContext(dok_.get()), xmlXPathFreeContext);
    std::unique_ptr<xmlXPathObject, decltype(&xmlXPathFreeObject)> obj(
        xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx.get()), xmlXPathFreeObject);
    if (!obj || !obj->nodesetval) return r;
    for (int i = 0; i < obj->nodesetval->nodeNr; ++i) {
      xmlChar* t = xmlNodeGetContent(obj->nodesetval->nodeTab[i]);
      r.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
      xmlFree(t);
    }
    return r;
  }
  std::size_t pocet(const std::string& xpath) const { return vsetky(xpath).size(); }
  // The first match's text, or "" when nothing matches.
  std::string prvy(const std::string& xpath) const {
    auto v = vsetky(xpath);
    return v.empty() ? std::string() : v.front();
  }

 private:
  struct Uvolni {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
  };
  std::unique_ptr<xmlDoc, Uvolni> dok_;
};

}  // namespace test
