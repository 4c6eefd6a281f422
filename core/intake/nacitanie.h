// The loading pipeline: from input files to collection entries. Every file handed in yields at
// least one entry; empty, broken, unknown and unreadable files yield entries that say why.
#pragma once

#include <array>     // the input endings
#include <atomic>    // the identifier counter
#include <cstdint>   // identifiers, sizes
#include <memory>    // shared text
#include <optional>  // optional fields
#include <string>    // texts
#include <string_view>  // parts of the keys
#include <vector>    // lists

#include "checks/pravidla.h"
#include "checks/upozornenie.h"
#include "zaklad/na_halde.h"
#include "intake/vstup.h"
#include "reader/doklad.h"
#include "reader/obalka.h"
#include "zaklad/ulozeny_text.h"

namespace kvadrel {

// A file's verdict from a backup archive's index (see intake/zaloha.h).
struct ZalohaDokladu {
  struct Pdf {
    std::string cesta, integrita;  // integrita: "ok", "zmena", "chyba"
  };
  std::optional<std::string> smer, stav, sha256;  // smer: "odoslane" / "prijate"
  std::string integrita;                          // "ok", "zmena", "chyba", "mimo"
  std::optional<Pdf> pdf;
};

struct Zdroj {
  std::string nazov;
  std::optional<std::string> relativna, cesta;
  std::uint64_t velkost = 0;
  std::optional<std::string> kodovanie;
  // The file read inside the input when the input is a container (a PDF's embedded invoice, an
  // ISDOCX's ".isdoc"); `nazov` and `relativna` then read "faktura.pdf › factur-x.xml".
  std::optional<std::string> vlozeny;
};

// The name of the XML the entry was read from: the embedded file's, else the input's.
inline const std::string& nazovXml(const Zdroj& z) { return z.vlozeny ? *z.vlozeny : z.nazov; }

// The normalised search text and the collation keys of the entry's sortable text columns
// (collection/zbierka.h builds them). The loading threads build them once per entry; they are never
// written afterwards, so any thread may read them.
struct KluceZaznamu {
  // All in one buffer, so a search scans one allocation per entry: the search text, then the
  // collation keys of the document number, the normalised customer and supplier names and the
  // relative path (else the file name).
  std::string data;
  std::uint32_t koniecTextu = 0, koniecCisla = 0, koniecOdberatela = 0, koniecDodavatela = 0;

  std::string_view hladanie() const { return std::string_view(data).substr(0, koniecTextu); }
  std::string_view cislo() const { return cast(koniecTextu, koniecCisla); }
  std::string_view odberatel() const { return cast(koniecCisla, koniecOdberatela); }
  std::string_view dodavatel() const { return cast(koniecOdberatela, koniecDodavatela); }
  std::string_view subor() const { return std::string_view(data).substr(koniecDodavatela); }

 private:
  std::string_view cast(std::uint32_t od, std::uint32_t po) const { return std::string_view(data).substr(od, po - od); }
};

struct Zaznam {
  std::uint64_t id = 0;
  std::shared_ptr<const Zdroj> zdroj;
  UlozenyText xml;  // decoded text, shared by the entries of one file
  // The bytes the text was decoded from (a container's embedded XML for PDF and ISDOCX inputs): what
  // "save XML" writes and our PDFs embed; the same buffer as `xml` when decoding left them as they were.
  UlozenyText bajty;
  NaHalde<Doklad> doklad;  // on the heap: an entry without a document stays small
  std::optional<std::string> chyba;  // "prazdny", "xml:…", "parsovanie:…", "neznamy:…"
  std::vector<Upozornenie> upozornenia;
  // The rule set the second level judged the document by (its findings are among `upozornenia`);
  // none when the level was off or the document is not of a syntax the rules are bound to.
  SadaPravidiel pravidla = SadaPravidiel::ziadna;
  NaHalde<ZalohaDokladu> zaloha;
  // The container's files beside the document, shown and saved as attachments: the PDF around a
  // hybrid invoice, the other files of an ISDOCX.
  std::vector<Priloha> prilohy;
  // The Peppol envelope's header the document was delivered in, shared by the entries of one file.
  std::shared_ptr<const ObalkaSbdh> obalka;

  // Absent for entries made outside the loader; the collection then builds them on demand.
  std::shared_ptr<const KluceZaznamu> kluce;
};

struct Rozpoznanie {
  std::vector<Doklad> doklady;
  std::vector<Upozornenie> pravidla;  // the second level's findings on a UBL or CII document, when asked for
  SadaPravidiel sada = SadaPravidiel::ziadna;  // the set that judged it
  std::optional<std::string> chyba;
  std::optional<std::string> neznamyKoren;
  std::shared_ptr<const ObalkaSbdh> obalka;  // the Peppol envelope's header, when the text is one
};

// The text after a leading byte-order mark, XML declaration and white space: what the XML parser reads
// (a view into `text`).
std::string_view obsahXml(std::string_view text);

// Recognises the format of decoded text and reads its documents; judges a UBL or CII document by the rule
// set when one is named.
Rozpoznanie rozpoznaj(std::string_view text, SadaPravidiel pravidla = SadaPravidiel::ziadna);

// How entries are judged: the reference date of the checks and the rule set of the second level.
struct Posudok {
  std::string dnes;
  SadaPravidiel pravidla = SadaPravidiel::ziadna;
};

// A document from a file name such as "Faktúra, 15.10.2026 Odberateľ s.r.o. 2026045.xml".
std::optional<Doklad> citajNazovSuboru(std::string_view nazov);

// ".xml", ".isdoc" and ".isdocx" files (any case, not starting with ".").
bool jeSuborFaktury(std::string_view nazov);
// ".pdf" files (any case, not starting with "."): read when they carry an invoice.
bool jePdf(std::string_view nazov);
// An input the user named (a file on the command line, a file chosen or dropped) rather than one found
// while walking a folder or a container, whose relative path has a folder part. A named PDF without an
// invoice is an entry that says so ("pdf:bezPriloh", "pdf:bezFakturyJedna", "pdf:bezFaktury:<n>").
bool vybranyVstup(const Vstup& v);

// The endings of the files a folder gives (without the dot, any case), and the one other name it
// gives, a backup's index. The folder listing, the open panel and the page's filter of a picked or
// dropped folder all follow this one list.
inline constexpr std::array<std::string_view, 5> kPriponyVstupov{"xml", "isdoc", "isdocx", "pdf", "zip"};
inline constexpr std::string_view kMenoIndexu = "index.json";
// A name with one of those endings, or the index (any case; hidden names are the caller's rule).
bool jeVstupPriecinka(std::string_view nazov);

// The ending bytes without a name (standard input) are read under, from what they begin with:
// "isdocx" (a ZIP with "manifest.xml" and an ".isdoc" at its top), "zip" (another ZIP), "pdf" (the PDF
// header within the first 1024 bytes of something that does not begin as markup), else "xml".
std::string_view priponaPodlaObsahu(std::string_view bajty);

// Creates entries with identifiers from one counter that is never reset.
class Nacitavac {
 public:
  // `dnes`: the reference date of the checks ("YYYY-MM-DD"); empty means today in UTC at each call.
  // `pravidla`: the rule set of the second level of checks (none by default).
  explicit Nacitavac(std::string dnes = {}, SadaPravidiel pravidla = SadaPravidiel::ziadna)
      : dnes_(std::move(dnes)), pravidla_(pravidla) {}

  // Bytes of one file and its source fields: one or more entries.
  std::vector<Zaznam> citajSubor(std::string_view bajty, const Vstup& vstup);
  // Decoded text and its source: one or more entries.
  std::vector<Zaznam> citajText(std::string text, std::shared_ptr<const Zdroj> zdroj);
  // The entry of an input whose bytes could not be read.
  Zaznam necitatelnyVstup(const Vstup& vstup, std::string sprava);

  // Reads and processes every input on a pool of threads (one per core); the entries are those of
  // processing the inputs one by one, in input order, with consecutive identifiers per file.
  // `priebeh`, when set, is called after each file with the files done and the total, from one thread
  // at a time (any of the pool's).
  // `pdfBezFaktury`, when set, is increased by the PDFs that carried no invoice and added nothing.
  using Priebeh = std::function<void(std::size_t hotove, std::size_t spolu)>;
  std::vector<Zaznam> citajVsetky(const std::vector<Vstup>& vstupy, unsigned vlakna = 0, const Priebeh& priebeh = {},
                                  std::size_t* pdfBezFaktury = nullptr);

 private:
  struct Hotove;  // entries of one file before identifiers are given
  Hotove spracuj(const Vstup& vstup, const Posudok& posudok) const;
  std::vector<Zaznam> ocisluj(Hotove h);
  Posudok posudok() const;
  std::string dnes_;
  SadaPravidiel pravidla_ = SadaPravidiel::ziadna;
  std::atomic<std::uint64_t> dalsieId_{1};
};

}  // namespace kvadrel
