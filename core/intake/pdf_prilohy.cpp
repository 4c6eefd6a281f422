/*
 * Finds the invoice attached to a PDF. zoznam gathers the file specifications from the
 * EmbeddedFiles name tree and the catalog's /AF array, adding each indirect one once. fakturaZPdf
 * then picks one by name and decodes streams only through the size-limited Obmedzeny pipeline. A
 * file with a hybrid-invoice name wins, then an ".isdoc", then the first ".xml" the caller's test
 * accepts. qpdf's exceptions become ChybaPdf values.
 */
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
    // Once the limit is passed, every later write throws too, so ciel_ never holds more than
    // limit_ bytes: with a limit of 100 and 90 bytes held, a 20-byte chunk is refused and none of
    // it is appended.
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
    // A specification listed both in the name tree and in /AF is added once, under its name-tree
    // key, because that walk runs first.
    if (spec.isIndirect() && !videne.insert(spec.getObjGen()).second) return;
    QPDFFileSpecObjectHelper h(spec);
    auto meno = h.getFilename();
    // Without a file name in the specification, the name-tree key names the file; /AF items have
    // no key, so their name can stay empty.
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
                                                                const std::function<bool(std::string_view)>& jeFaktura) {
  try {
    QPDF q;
    q.setSuppressWarnings(true);
    q.setAttemptRecovery(false);
    q.processMemoryFile("vstup.pdf", pdf.data(), pdf.size());
    const auto kandidati = zoznam(q);

    std::uint64_t spolu = 0;
    std::optional<ChybaPdf> chyba;
    auto precitaj = [&](const Kandidat& k) -> std::optional<std::string> {
      auto stream = QPDFFileSpecObjectHelper(k.spec).getEmbeddedFileStream();
      if (!stream.isStream()) return std::nullopt;
      std::string data;
      // The limit for each stream is the per-file limit or what is left of the total, whichever is
      // smaller: with naPolozku 10 MB, spolu 15 MB and 12 MB already read, it is 3 MB. The inner
      // min keeps the subtraction from wrapping below zero.
      const auto limit = std::min<std::uint64_t>(limity.naPolozku, limity.spolu - std::min(spolu, limity.spolu));
      Obmedzeny p(data, limit);
      bool ok = false;
      try {
        ok = stream.pipeStreamData(&p, nullptr, 0, qpdf_dl_generalized, true, false);
      } catch (const Prekrocene&) {
      }
      // The flag is checked before ok, so an overrun is reported as "velky" even when qpdf
      // swallowed the exception.
      if (p.prekrocene) {
        chyba = ChybaPdf{"velky", k.nazov};
        return std::nullopt;
      }
      if (!ok) {
        chyba = ChybaPdf{"poskodeny", k.nazov};
        return std::nullopt;
      }
      // Only accepted bytes count toward the running total.
      spolu += data.size();
      return data;
    };

    std::optional<std::size_t> vybrany;
    // Preference goes by name first and position second: a zugferd-invoice.xml listed before a
    // factur-x.xml still loses to it.
    for (const auto m : kMenaFaktur) {
      for (std::size_t i = 0; i < kandidati.size() && !vybrany; ++i)
        if (text::maleAscii(kandidati[i].nazov) == m) vybrany = i;
      if (vybrany) break;
    }
    for (std::size_t i = 0; i < kandidati.size() && !vybrany; ++i)
      if (text::konciBezVelkosti(kandidati[i].nazov, ".isdoc")) vybrany = i;
    if (vybrany) {
      auto data = precitaj(kandidati[*vybrany]);
      // A chosen file that fails to decode ends the search with an error; there is no fallback to
      // other candidates. precitaj leaves chyba unset when the specification has no stream, hence
      // the default "poskodeny".
      if (!data) return chyba ? *chyba : ChybaPdf{"poskodeny", kandidati[*vybrany].nazov};
      return FakturaZPdf{kandidati[*vybrany].nazov, std::move(*data)};
    }
    // Other XML files are only looked at: one that cannot be decoded is passed over, not an error.
    for (const auto& k : kandidati) {
      if (!text::konciBezVelkosti(k.nazov, ".xml")) continue;
      auto data = precitaj(k);
      // Each ".xml" is decoded in turn until jeFaktura accepts one, so the bytes of rejected files
      // also use up the total limit.
      if (data && jeFaktura(*data)) return FakturaZPdf{k.nazov, std::move(*data)};
    }
    // Reports how many attached files were found, zero when the PDF has none.
    return BezFaktury{kandidati.size()};
  } catch (const QPDFExc& e) {
    // A password error is the only qpdf error code told apart; every other error is "poskodeny"
    // with qpdf's detail.
    if (e.getErrorCode() == qpdf_e_password) return ChybaPdf{"sifrovany", {}};
    return ChybaPdf{"poskodeny", e.getMessageDetail()};
  } catch (const std::exception& e) {
    return ChybaPdf{"poskodeny", e.what()};
  }
}

}  // namespace kvadrel
