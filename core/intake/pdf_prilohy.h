// The invoice embedded in a PDF (a hybrid invoice: a PDF that carries its XML as an attached file,
// listed in the EmbeddedFiles name tree or the catalog's /AF array), read through qpdf.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "intake/zip.h"

namespace kvadrel {

struct FakturaZPdf {
  std::string nazov;  // the embedded file's name (/UF, else /F, else its name-tree key)
  std::string bajty;  // its decoded stream data
  bool opravene = false;  // the PDF's cross-reference table was damaged and rebuilt to read it
};

// The work one PDF took: embedded streams decoded and bytes they gave (refused ones included).
struct PracaPdf {
  std::uint64_t tokov = 0, bajtov = 0;
};
// Streams decoded for one PDF at most.
constexpr std::uint64_t kMaxTokov = 64;

// Why a PDF could not be read: "sifrovany" (needs a password), "poskodeny" (qpdf's message, or the
// embedded file and why it cannot be decoded, in `detail`), "velky" (an embedded file over the
// limits) or "pricela" (more embedded files than are looked at, `detail` the number).
struct ChybaPdf {
  std::string kod;
  std::string detail;
};

// The invoice among the embedded files: the first with a hybrid-invoice name (factur-x.xml,
// zugferd-invoice.xml, xrechnung.xml, any case), else the first ".isdoc", else the first other ".xml"
// for which `jeFaktura` holds (such a file that cannot be decoded is passed over). Nothing
// (monostate) when the PDF carries no invoice. Files are decoded one at a time and only when needed,
// each stream once, each within `limity.naPolozku`, all (refused bytes too) within `limity.spolu`,
// at most kMaxTokov streams. A damaged cross-reference table is rebuilt. qpdf's exceptions stay
// inside: errors are values. `praca`, when given, receives the work done.
std::variant<std::monostate, FakturaZPdf, ChybaPdf> fakturaZPdf(std::string_view pdf, const LimityZip& limity,
                                                                const std::function<bool(std::string_view)>& jeFaktura,
                                                                PracaPdf* praca = nullptr);

}  // namespace kvadrel
