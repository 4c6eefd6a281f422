/*
 * Attaches an entry's XML to its PDF. prilozXml reads the PDF into qpdf and adds an embedded-file
 * stream holding the XML. It wraps that stream in a file specification marked /AFRelationship
 * /Source and registers it under its name in the embedded files and in the catalog's /AF array. It
 * then writes the document out with zapisDoPamate, and any exception gives no result. zaznamNaPdf
 * renders the entry and falls back to the plain PDF when there is no XML or attaching fails.
 */
#include "pdf/pdf_xml.h"

#define POINTERHOLDER_TRANSITION 4  // qpdf: std::shared_ptr only
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFEFStreamObjectHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>

#include "pdf/pdf.h"
#include "pdf/qpdf_zapis.h"

namespace kvadrel {

std::optional<std::string> prilozXml(const std::string& pdf, std::string_view nazov, std::string_view xml) {
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    q.processMemoryFile("kvadrel.pdf", pdf.data(), pdf.size());
    auto ef = QPDFEFStreamObjectHelper::createEFStream(q, std::string(xml));
    // Names ending in ".isdoc" get application/xml; every other name gets text/xml.
    ef.setSubtype((nazov.size() >= 6 && nazov.substr(nazov.size() - 6) == ".isdoc") ? "application/xml" : "text/xml");
    auto spec = QPDFFileSpecObjectHelper::createFileSpec(q, std::string(nazov), ef);
    spec.setDescription("Source XML of the document");
    auto specObj = spec.getObjectHandle();
    specObj.replaceKey("/AFRelationship", QPDFObjectHandle::newName("/Source"));
    QPDFEmbeddedFileDocumentHelper(q).replaceEmbeddedFile(std::string(nazov), spec);
    auto root = q.getRoot();
    auto af = root.getKey("/AF");
    // A missing /AF, or one that is not an array, is replaced by a new array; an existing array
    // keeps its items and gets this one appended.
    if (!af.isArray()) {
      af = QPDFObjectHandle::newArray();
      root.replaceKey("/AF", af);
    }
    af.appendItem(specObj);
    return zapisDoPamate(q);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

std::string zaznamNaPdf(Jazyk jazyk, const Zaznam& z) {
  auto pdf = dokladNaPdf(jazyk, *z.doklad, *z.zdroj);
  // The raw bytes are preferred when present; otherwise the entry's xml is used.
  const auto& xml = z.bajty ? z.bajty : z.xml;
  if (xml.empty()) return pdf;
  auto s = prilozXml(pdf, nazovXml(*z.zdroj), xml.text());
  return s ? std::move(*s) : pdf;
}

}  // namespace kvadrel
