// The system's own PDF of a document: an A4 layout of the document page's content with embedded
// Liberation Sans subsets, page numbers and the PAY by square code (cairo + FreeType draw, qpdf joins).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "intake/nacitanie.h"
#include "present/jazyk.h"

namespace kvadrel {

std::string dokladNaPdf(Jazyk jazyk, const Doklad& doklad, const Zdroj& zdroj);
// All pages of the given PDFs, in order, in one PDF; nothing when one of them cannot be read.
std::optional<std::string> spojPdf(const std::vector<std::string>& pdfka);

}  // namespace kvadrel
