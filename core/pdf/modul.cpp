// The PDF functions of the native build: each loads the PDF module once and calls its function.
#include "pdf/modul.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "pdf/modul_rozhranie.h"
#include "pdf/pdf.h"
#include "pdf/pdf_xml.h"

namespace kvadrel {

namespace fs = std::filesystem;

namespace {
constexpr const char* kMeno = "kvadrel-pdf.so";

// Where the module is: beside this executable (the window, the server), at the install layout's place
// relative to it (from bin/), where this build installs it, and in this build's tree (the tests).
std::vector<fs::path> kandidati() {
  std::vector<fs::path> v;
  std::error_code e;
  const auto ja = fs::read_symlink("/proc/self/exe", e);
  if (!e) {
    v.push_back(ja.parent_path() / kMeno);
    v.push_back(ja.parent_path() / KVADREL_PDF_Z_BIN / kMeno);
  }
  v.push_back(fs::path(KVADREL_PDF_INSTALACIA) / kMeno);
  v.push_back(fs::path(KVADREL_PDF_ZOSTAVA));
  return v;
}

struct Modul {
  const FunkciePdf* funkcie = nullptr;
  std::string chyba;
};

const Modul& modul() {
  static const Modul m = [] {
    Modul r;
    for (const auto& k : kandidati()) {
      std::error_code e;
      if (!fs::is_regular_file(k, e)) continue;
      // Never unloaded: its functions are called until the process ends.
      void* h = dlopen(k.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!h) {
        r.chyba = dlerror();
        continue;
      }
      auto vstup = reinterpret_cast<const FunkciePdf* (*)()>(dlsym(h, KVADREL_PDF_VSTUP));
      const FunkciePdf* f = vstup ? vstup() : nullptr;
      if (f && std::strcmp(f->znamka, KVADREL_PDF_ZNAMKA) == 0) {
        r.funkcie = f;
        r.chyba.clear();
        return r;
      }
      r.chyba = k.lexically_normal().string() + ": another build's module";
    }
    if (r.chyba.empty()) r.chyba = std::string(kMeno) + " not found";
    return r;
  }();
  return m;
}
}  // namespace

std::optional<std::string> chybaModuluPdf() {
  const auto& m = modul();
  if (m.funkcie) return std::nullopt;
  return m.chyba;
}

// Without the module (an installation missing a file) these give what a failure gives: no PDF, and
// a PDF read as not readable with the reason.
std::string dokladNaPdf(Jazyk jazyk, const Doklad& doklad, const Zdroj& zdroj) {
  const auto* f = modul().funkcie;
  return f ? f->dokladNaPdf(jazyk, doklad, zdroj) : std::string();
}

std::optional<std::string> spojPdf(const std::vector<std::string>& pdfka) {
  const auto* f = modul().funkcie;
  return f ? f->spojPdf(pdfka) : std::nullopt;
}

std::string zaznamNaPdf(Jazyk jazyk, const Zaznam& z) {
  const auto* f = modul().funkcie;
  return f ? f->zaznamNaPdf(jazyk, z) : std::string();
}

std::optional<std::string> prilozXml(const std::string& pdf, std::string_view nazov, std::string_view xml) {
  const auto* f = modul().funkcie;
  return f ? f->prilozXml(pdf, nazov, xml) : std::nullopt;
}

std::variant<BezFaktury, FakturaZPdf, ChybaPdf> fakturaZPdf(std::string_view pdf, const LimityZip& limity,
                                                                const std::function<bool(std::string_view)>& jeFaktura,
                                                                PracaPdf* praca) {
  const auto& m = modul();
  if (!m.funkcie) return ChybaPdf{"modul", m.chyba};
  return m.funkcie->fakturaZPdf(pdf, limity, jeFaktura, praca);
}

}  // namespace kvadrel
