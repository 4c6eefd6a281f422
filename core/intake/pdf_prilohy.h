// The invoice embedded in a PDF (a hybrid invoice: a PDF that carries its XML as an attached file,
// listed in the EmbeddedFiles name tree or the catalog's /AF array), read through qpdf.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "intake/zip.h"

namespace kvadrel {

struct FakturaZPdf {
  std::string nazov;  // the embedded file's name (/UF, else /F, else its name-tree key)
  std::string bajty;  // its decoded stream data
};

// A PDF that carries no invoice, with the number of files embedded in it.
struct BezFaktury {
  std::size_t priloh = 0;
};

// Why a PDF could not be read: "sifrovany" (needs a password), "poskodeny" (qpdf's message in
// `detail`) or "velky" (an embedded file over the limits).
struct ChybaPdf {
  std::string kod;
  std::string detail;
};

// The invoice among the embedded files: the first with a hybrid-invoice name (factur-x.xml,
// zugferd-invoice.xml, xrechnung.xml, any case), else the first ".isdoc", else the first other ".xml"
// for which `jeFaktura` holds (such a file that cannot be decoded is passed over). `BezFaktury`
// when the PDF carries no invoice. Files are decoded one at a time and only when needed,
// each within `limity.naPolozku`, all within `limity.spolu`. qpdf's exceptions stay inside: errors
// are values.
std::variant<BezFaktury, FakturaZPdf, ChybaPdf> fakturaZPdf(std::string_view pdf, const LimityZip& limity,
                                                                const std::function<bool(std::string_view)>& jeFaktura);

}  // namespace kvadrel
