#include "intake/pdf_prilohy.h"

#define POINTERHOLDER_TRANSITION 4  // qpdf: std::shared_ptr only
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>

#include <array>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "reader/text.h"

namespace kvadrel {

namespace {
// The names hybrid invoices give their XML, in order of preference.
constexpr std::array<std::string_view, 3> kMenaFaktur = {"factur-x.xml", "zugferd-invoice.xml", "xrechnung.xml"};

struct Prekrocene : std::runtime_error {
  Prekrocene() : std::runtime_error("embedded file over the size limit") {}
};

// Collects stream data up to a limit; past it, stops the decoding (qpdf may swallow the exception,
// so the flag is what counts).
class Obmedzeny : public Pipeline {
 public:
  Obmedzeny(std::string& ciel, std::uint64_t limit) : Pipeline("kvadrel-limit", nullptr), ciel_(ciel), limit_(limit) {}
  void write(unsigned char const* data, size_t len) override {
    if (prekrocene || ciel_.size() + len > limit_) {
      prekrocene = true;
      throw Prekrocene();
    }
    ciel_.append(reinterpret_cast<const char*>(data), len);
  }
  void finish() override {}
  bool prekrocene = false;

 private:
  std::string& ciel_;
  std::uint64_t limit_;
};

struct Kandidat {
  std::string nazov;
  QPDFObjectHandle spec;
};

std::vector<Kandidat> zoznam(QPDF& q) {
  std::vector<Kandidat> r;
  std::set<QPDFObjGen> videne;
  auto pridaj = [&](QPDFObjectHandle spec, const std::string& kluc) {
    if (!spec.isDictionary()) return;
    if (spec.isIndirect() && !videne.insert(spec.getObjGen()).second) return;
    QPDFFileSpecObjectHelper h(spec);
    auto meno = h.getFilename();
    if (meno.empty()) meno = kluc;
    // A path in /F keeps only its last segment.
    if (const auto lomka = meno.find_last_of("/\\"); lomka != std::string::npos) meno = meno.substr(lomka + 1);
    r.push_back({text::opravUtf8(meno), spec});
  };
  // The name tree walked here rather than through QPDFEmbeddedFileDocumentHelper, which wraps every
  // value, dictionary or not, and complains of the others on stderr.
  auto names = q.getRoot().getKey("/Names");
  if (auto strom = names.isDictionary() ? names.getKey("/EmbeddedFiles") : QPDFObjectHandle(); strom.isDictionary())
    for (const auto& [kluc, spec] : QPDFNameTreeObjectHelper(strom, q)) pridaj(spec, kluc);
  auto af = q.getRoot().getKey("/AF");
  if (af.isArray())
    for (int i = 0; i < af.getArrayNItems(); ++i) pridaj(af.getArrayItem(i), {});
  return r;
}
}  // namespace

std::variant<BezFaktury, FakturaZPdf, ChybaPdf> fakturaZPdf(std::string_view pdf, const LimityZip& limity,
                                                                const std::function<bool(std::string_view)>& jeFaktura,
                                                                PracaPdf* praca) {
  PracaPdf vlastna;
  if (!praca) praca = &vlastna;
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    // A damaged cross-reference table is rebuilt by scanning the file, as readers of PDFs do; the
    // result says so.
    bool opravene = false;
    // Takes qpdf's warnings collected so far: notes a reconstruction, returns the last message.
    auto varovania = [&] {
      std::string posledne;
      for (const auto& w : q.getWarnings()) {
        posledne = w.getMessageDetail();
        if (posledne.find("reconstruct") != std::string::npos) opravene = true;
      }
      return posledne;
    };
    q.processMemoryFile("vstup.pdf", pdf.data(), pdf.size());
    const auto kandidati = zoznam(q);
    varovania();

    // Work per PDF is bounded whatever the file claims: each stream is decoded at most once, every
    // decoded byte (refused ones too) counts toward `limity.spolu`, and at most kMaxTokov streams
    // are decoded.
    std::uint64_t spolu = 0;
    std::set<QPDFObjGen> dekodovane;
    std::optional<ChybaPdf> chyba;
    auto precitaj = [&](const Kandidat& k) -> std::optional<std::string> {
      auto stream = QPDFFileSpecObjectHelper(k.spec).getEmbeddedFileStream();
      if (!stream.isStream()) return std::nullopt;
      if (!dekodovane.insert(stream.getObjGen()).second) return std::nullopt;  // already decoded: its verdict stands
      if (praca->tokov >= kMaxTokov) {
        chyba = ChybaPdf{"pricela", std::to_string(kMaxTokov)};
        return std::nullopt;
      }
      const auto limit = std::min<std::uint64_t>(limity.naPolozku, limity.spolu - std::min(spolu, limity.spolu));
      if (spolu >= limity.spolu) {
        chyba = ChybaPdf{"velky", k.nazov};
        return std::nullopt;
      }
      ++praca->tokov;
      std::string data;
      Obmedzeny p(data, limit);
      bool ok = false;
      try {
        ok = stream.pipeStreamData(&p, nullptr, 0, qpdf_dl_generalized, false, false);
      } catch (const Prekrocene&) {
      }
      spolu += data.size();
      praca->bajtov += data.size();
      const auto dovod = varovania();
      if (p.prekrocene) {
        chyba = ChybaPdf{"velky", k.nazov};
        return std::nullopt;
      }
      if (!ok) {
        chyba = ChybaPdf{"poskodeny", k.nazov + (dovod.empty() ? "" : " (" + dovod + ")")};
        return std::nullopt;
      }
      return data;
    };
    auto hotova = [&](const Kandidat& k, std::string data) {
      varovania();
      return FakturaZPdf{k.nazov, std::move(data), opravene};
    };

    std::optional<std::size_t> vybrany;
    for (const auto m : kMenaFaktur) {
      for (std::size_t i = 0; i < kandidati.size() && !vybrany; ++i)
        if (text::maleAscii(kandidati[i].nazov) == m) vybrany = i;
      if (vybrany) break;
    }
    for (std::size_t i = 0; i < kandidati.size() && !vybrany; ++i)
      if (text::konciBezVelkosti(kandidati[i].nazov, ".isdoc")) vybrany = i;
    if (vybrany) {
      auto data = precitaj(kandidati[*vybrany]);
      if (!data) return chyba ? *chyba : ChybaPdf{"poskodeny", kandidati[*vybrany].nazov};
      return hotova(kandidati[*vybrany], std::move(*data));
    }
    // Other XML files are only looked at: one that cannot be decoded is passed over, not an error,
    // unless the work allowed for the PDF runs out before an invoice is found.
    for (const auto& k : kandidati) {
      if (!text::konciBezVelkosti(k.nazov, ".xml")) continue;
      chyba.reset();
      auto data = precitaj(k);
      if (data && jeFaktura(*data)) return hotova(k, std::move(*data));
      if (chyba && (chyba->kod == "pricela" || (chyba->kod == "velky" && spolu >= limity.spolu))) return *chyba;
    }
    return BezFaktury{kandidati.size()};
  } catch (const QPDFExc& e) {
    if (e.getErrorCode() == qpdf_e_password) return ChybaPdf{"sifrovany", {}};
    return ChybaPdf{"poskodeny", e.getMessageDetail()};
  } catch (const std::exception& e) {
    return ChybaPdf{"poskodeny", e.what()};
  }
}

}  // namespace kvadrel
