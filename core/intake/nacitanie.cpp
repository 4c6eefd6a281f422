#include "intake/nacitanie.h"
#include "intake/zaloha.h"

#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <random>
#include <mutex>
#include <numeric>
#include <set>
#include <thread>
#include <unordered_set>

#include "checks/kontroly.h"
#include "collection/zbierka.h"
#include "intake/dekodovanie.h"
#include "intake/isdocx.h"
#include "intake/pdf_prilohy.h"
#include "intake/jadra.h"
#include "intake/zaloha.h"
#include "intake/zip.h"
#include "reader/cii.h"
#include "reader/isdoc.h"
#include "reader/nusk.h"
#include "reader/pohoda.h"
#include "reader/text.h"
#include "reader/ubl.h"
#include "reader/xml.h"

namespace kvadrel {

namespace {
constexpr std::string_view kNsUblFaktura = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
constexpr std::string_view kNsUblDobropis = "urn:oasis:names:specification:ubl:schema:xsd:CreditNote-2";
constexpr std::string_view kNsCii = "urn:un:unece:uncefact:data:standard:CrossIndustryInvoice:100";
constexpr std::string_view kNsZugferd1 = "urn:ferd:CrossIndustryDocument:invoice:1p0";
// Every ISDOC namespace (version 6 "…/namespace/2013", the older "…/namespace/invoice") shares this stem.
constexpr std::string_view kKmenIsdoc = "http://isdoc.cz/";
// Every POHODA namespace contains this stem; invoices are in the invoice namespace of schema version 2.
constexpr std::string_view kKmenPohoda = "stormware.cz/schema";
constexpr std::string_view kNsPohodaFaktura = "http://www.stormware.cz/schema/version_2/invoice.xsd";
// What POHODA writes when it exports: a response pack whose items hold lists (`listInvoice`, …).
constexpr std::string_view kNsPohodaOdpoved = "http://www.stormware.cz/schema/version_2/response.xsd";
constexpr std::string_view kNsPohodaZoznam = "http://www.stormware.cz/schema/version_2/list.xsd";

bool jeUblFaktura(const Prvok& p) { return p.lokalneMeno() == "Invoice" && p.menoPriestoru() == kNsUblFaktura; }
bool jeCii(const Prvok& p) { return p.lokalneMeno() == "CrossIndustryInvoice" && p.menoPriestoru() == kNsCii; }
bool jeZugferd1(const Prvok& p) {
  return p.lokalneMeno() == "CrossIndustryDocument" && p.menoPriestoru() == kNsZugferd1;
}
bool jeUblDobropis(const Prvok& p) {
  return p.lokalneMeno() == "CreditNote" && p.menoPriestoru() == kNsUblDobropis;
}

std::string prvyRiadok(std::string_view sprava) {
  auto r = text::orez(sprava.substr(0, sprava.find('\n')));
  const auto s = text::prvychZnakov(r, 300);
  return s.empty() ? "XML" : s;
}

// A POHODA response pack (an export): the invoices of its invoice lists, in document order, with the
// same ordinal and count rules as a data pack. A refusing response ("pohoda:odmietnuta:<state>[: note]")
// and a pack that holds no invoice ("pohoda:bezFaktur") are errors; a pack whose items hold only
// other lists (stock, address book…) is none, so it stays an unknown XML tree.
std::optional<std::string> odpovedPohody(const Prvok& koren, std::vector<Doklad>& doklady) {
  auto odmietnutie = [](const Prvok& p) -> std::optional<std::string> {
    const auto stav = p.atributAkoJe("state");
    if (!stav || *stav == "ok") return std::nullopt;
    std::string r = "pohoda:odmietnuta:" + *stav;
    if (auto pozn = p.atributAkoJe("note"); pozn && !text::orez(*pozn).empty()) r += ": " + std::string(text::orez(*pozn));
    return r;
  };
  if (auto o = odmietnutie(koren)) return o;
  std::vector<Prvok> faktury;
  bool inyZoznam = false, zoznamFaktur = false;
  std::optional<std::string> odmietnutaPolozka;
  for (const auto& polozka : koren.deti("responsePackItem")) {
    if (!odmietnutaPolozka) odmietnutaPolozka = odmietnutie(polozka);
    for (const auto& zoznam : polozka.deti()) {
      if (zoznam.lokalneMeno() != "listInvoice" || zoznam.menoPriestoru() != kNsPohodaZoznam) {
        inyZoznam = inyZoznam || zoznam.lokalneMeno().starts_with("list");
        continue;
      }
      zoznamFaktur = true;
      if (!odmietnutaPolozka) odmietnutaPolozka = odmietnutie(zoznam);
      for (const auto& f : zoznam.deti("invoice"))
        if (f.menoPriestoru() == kNsPohodaZoznam) faktury.push_back(f);
    }
  }
  for (std::size_t i = 0; i < faktury.size(); ++i) doklady.push_back(citajPohodu(faktury[i], i + 1, faktury.size()));
  if (!doklady.empty()) return std::nullopt;
  if (odmietnutaPolozka) return odmietnutaPolozka;
  if (inyZoznam && !zoznamFaktur) return std::nullopt;
  return "pohoda:bezFaktur";
}

std::uint64_t nahodneId() {
  thread_local std::mt19937_64 gen{std::random_device{}()};
  return 1'000'000'000ull + std::uniform_int_distribution<std::uint64_t>(0, 99'999'999)(gen);
}
}  // namespace

std::string_view obsahXml(std::string_view t) {
  if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
  if (t.starts_with("<?xml")) {
    const auto koniec = t.find("?>");
    if (koniec != std::string_view::npos && t.substr(0, koniec).find('>') == std::string_view::npos)
      t.remove_prefix(koniec + 2);
  }
  while (!t.empty()) {
    const auto n = text::dlzkaMedzery(t, 0);
    if (!n) break;
    t.remove_prefix(n);
  }
  return t;
}

Rozpoznanie rozpoznaj(std::string_view vstup, SadaPravidiel pravidla) {
  Rozpoznanie r;
  const auto t = obsahXml(vstup);
  if (t.empty()) {
    r.chyba = "prazdny";
    return r;
  }
  auto vysledok = parsujXml(t);
  if (auto* sprava = std::get_if<std::string>(&vysledok)) {
    r.chyba = "xml:" + prvyRiadok(*sprava);
    return r;
  }
  const auto strom = std::get<std::shared_ptr<XmlStrom>>(std::move(vysledok));
  const auto koren = strom->koren();
  try {
    if (jeUblFaktura(koren) || jeUblDobropis(koren)) {
      r.doklady.push_back(citajUbl(koren));
      r.pravidla = skontrolujPravidla(koren, pravidla);
      r.sada = sadaPreDokument(koren, pravidla);
      return r;
    }
    if (jeCii(koren)) {
      r.doklady.push_back(citajCii(koren));
      r.pravidla = skontrolujPravidla(koren, pravidla);
      r.sada = sadaPreDokument(koren, pravidla);
      return r;
    }
    if (jeZugferd1(koren)) {
      r.doklady.push_back(citajZugferd1(koren));
      return r;
    }
    if (koren.lokalneMeno() == "Invoice" && koren.menoPriestoru().starts_with(kKmenIsdoc)) {
      r.doklady.push_back(citajIsdoc(koren));
      return r;
    }
    if (koren.lokalneMeno() == "FORM" && text::zacinaBezVelkosti(koren.text("FORMHEAD/DefID").value_or(""), "nusk_")) {
      r.doklady.push_back(citajNusk(koren));
      return r;
    }
    const auto potomkovia = koren.potomkovia();
    if (koren.menoPriestoru().find(kKmenPohoda) != std::string_view::npos) {
      std::vector<Prvok> faktury;
      for (const auto& p : potomkovia)
        if (p.lokalneMeno() == "invoice" && p.menoPriestoru() == kNsPohodaFaktura) faktury.push_back(p);
      for (std::size_t i = 0; i < faktury.size(); ++i) r.doklady.push_back(citajPohodu(faktury[i], i + 1, faktury.size()));
      if (!r.doklady.empty()) return r;
      if (koren.lokalneMeno() == "responsePack" && koren.menoPriestoru() == kNsPohodaOdpoved) {
        if (auto chyba = odpovedPohody(koren, r.doklady)) {
          r.chyba = std::move(*chyba);
          return r;
        }
        if (!r.doklady.empty()) return r;
      }
    }
    // Envelope: the first UBL invoice anywhere below the root, else the first credit note, else the
    // first CII invoice.
    Prvok vnutri;
    for (const auto& p : potomkovia)
      if (jeUblFaktura(p)) { vnutri = p; break; }
    if (!vnutri)
      for (const auto& p : potomkovia)
        if (jeUblDobropis(p)) { vnutri = p; break; }
    if (!vnutri)
      for (const auto& p : potomkovia)
        if (jeCii(p) || jeZugferd1(p)) { vnutri = p; break; }
    if (jeSbdh(koren)) r.obalka = std::make_shared<const ObalkaSbdh>(citajSbdh(koren));
    if (vnutri) {
      auto d = jeCii(vnutri) ? citajCii(vnutri) : jeZugferd1(vnutri) ? citajZugferd1(vnutri) : citajUbl(vnutri);
      if (!jeZugferd1(vnutri)) {
        r.pravidla = skontrolujPravidla(vnutri, pravidla);
        r.sada = sadaPreDokument(vnutri, pravidla);
      }
      std::string obalka(koren.lokalneMeno());
      if (!koren.menoPriestoru().empty()) obalka += " (" + std::string(koren.menoPriestoru()) + ")";
      d.extra.push_back({"obalka", std::move(obalka)});
      r.doklady.push_back(std::move(d));
      return r;
    }
    if (r.obalka) {
      // A Peppol envelope around something other than an invoice or credit note (a response, an
      // order) or around nothing: an entry that says which.
      Prvok vlozeny;
      for (const auto& p : koren.deti())
        if (p.lokalneMeno() != "StandardBusinessDocumentHeader") { vlozeny = p; break; }
      r.chyba = vlozeny ? "obalka:inyDoklad:" + std::string(vlozeny.lokalneMeno()) : std::string("obalka:bezDokladu");
      return r;
    }
  } catch (const std::exception& e) {
    r.doklady.clear();
    r.chyba = std::string("parsovanie:") + e.what();
    return r;
  }
  r.neznamyKoren = std::string(koren.lokalneMeno());
  return r;
}

std::optional<Doklad> citajNazovSuboru(std::string_view nazov) {
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfc = icu::Normalizer2::getNFCInstance(e);
  if (U_FAILURE(e)) return std::nullopt;
  const auto u = nfc->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(nazov.data(),
                                                                              static_cast<int32_t>(nazov.size()))), e);
  if (U_FAILURE(e)) return std::nullopt;
  static const icu::UnicodeString vzor =
      icu::UnicodeString::fromUTF8(R"(^(.*?),\s*(\d{1,2})\.(\d{1,2})\.(\d{4})\s+(.+?)\s+(\S+)\.xml$)");
  icu::RegexMatcher m(vzor, u, UREGEX_CASE_INSENSITIVE, e);
  if (U_FAILURE(e) || !m.matches(e) || U_FAILURE(e)) return std::nullopt;
  auto skupina = [&](int i) {
    std::string s;
    m.group(i, e).toUTF8String(s);
    return s;
  };
  std::string druhSlova;
  icu::UnicodeString(m.group(1, e)).toLower(icu::Locale("sk")).toUTF8String(druhSlova);
  auto dva = [](std::string x) { return x.size() == 1 ? "0" + x : x; };

  Doklad d;
  d.format = "nazov-suboru";
  d.syntax = "názov súboru";
  if (druhSlova.find("dobropis") != std::string::npos) d.druh = "dobropis";
  else if (druhSlova.find("dodac") != std::string::npos) d.druh = "dodaci";
  else if (druhSlova.find("zaloh") != std::string::npos || druhSlova.find("záloh") != std::string::npos)
    d.druh = "zalohova";
  else d.druh = "faktura";
  d.cislo = skupina(6);
  d.datumVystavenia = skupina(4) + "-" + dva(skupina(3)) + "-" + dva(skupina(2));
  d.mena = "EUR";
  d.odberatel.nazov = std::string(text::orez(skupina(5)));
  d.neuplny = true;
  return d;
}

bool jeSuborFaktury(std::string_view nazov) {
  return !nazov.starts_with(".") && (text::konciBezVelkosti(nazov, ".xml") || text::konciBezVelkosti(nazov, ".isdoc") ||
                                     text::konciBezVelkosti(nazov, ".isdocx"));
}

bool jePdf(std::string_view nazov) { return !nazov.starts_with(".") && text::konciBezVelkosti(nazov, ".pdf"); }

std::string_view priponaPodlaObsahu(std::string_view bajty) {
  if (bajty.starts_with("PK\x03\x04")) {
    bool manifest = false, isdoc = false;
    for (const auto& meno : menaVZipe(bajty).value_or(std::vector<std::string>{})) {
      if (meno.find('/') != std::string::npos) continue;
      manifest = manifest || text::maleAscii(meno) == "manifest.xml";
      isdoc = isdoc || (!meno.starts_with(".") && text::konciBezVelkosti(meno, ".isdoc"));
    }
    return manifest && isdoc ? "isdocx" : "zip";
  }
  // Text that begins as markup is XML, even when it mentions a PDF header early on.
  auto zaciatok = bajty.substr(bajty.starts_with("\xEF\xBB\xBF") ? 3 : 0, 1024);
  const auto prvy = zaciatok.find_first_not_of(" \t\r\n");
  if (prvy != std::string_view::npos && zaciatok[prvy] == '<') return "xml";
  return zaciatok.find("%PDF-") != std::string_view::npos ? "pdf" : "xml";
}

bool jeVstupPriecinka(std::string_view nazov) {
  if (nazov.size() == kMenoIndexu.size() && text::konciBezVelkosti(nazov, kMenoIndexu)) return true;
  const auto bodka = nazov.rfind('.');
  if (bodka == std::string_view::npos) return false;
  const auto pripona = nazov.substr(bodka);
  return std::any_of(kPriponyVstupov.begin(), kPriponyVstupov.end(), [&](std::string_view p) {
    return pripona.size() == p.size() + 1 && text::konciBezVelkosti(pripona, p);
  });
}

ZozbieraneVstupy zozbierajVstupy(std::vector<Vstup> vstupy) {
  ZozbieraneVstupy r;
  std::vector<Vstup> vsetky;
  std::uint64_t rozbalene = 0;  // decompressed bytes of this load, across containers
  for (auto& v : vstupy) {
    if (text::konciBezVelkosti(v.nazov, ".zip") && v.nacitaj) {
      try {
        const auto p = v.nacitaj();
        if (p.ok()) {
          if (auto polozky = rozbalZip(v.nazov, *p.bajty, {}, rozbalene)) {
            for (auto& x : *polozky) {
              if (!x.relativna) {  // the container itself was refused
                x.relativna = v.relativna;
                x.cesta = v.cesta;
                x.velkost = v.velkost;
              }
              vsetky.push_back(std::move(x));
            }
            continue;
          }
        }
      } catch (const std::bad_alloc&) {
        auto chyba = Vstup::zChyby(v.nazov, "nedostatok pamäte pri rozbaľovaní ZIP");
        chyba.relativna = v.relativna;
        chyba.cesta = v.cesta;
        chyba.velkost = v.velkost;
        vsetky.push_back(std::move(chyba));
        continue;
      }
    }
    vsetky.push_back(std::move(v));
  }
  r.zalohy = najdiZalohy(vsetky);
  r.suborov = vsetky.size();
  // A PDF that a backup index lists is that backup's copy, verified by its digest and never read.
  std::set<std::string> kopie;
  for (const auto& z : r.zalohy)
    for (const auto& d : z.index.doklady)
      for (const auto& f : d.subory) kopie.insert(z.koren.empty() ? f.cesta : z.koren + "/" + f.cesta);
  auto cesta = [](const Vstup& v) {
    auto c = v.relativna.value_or(v.nazov);
    std::replace(c.begin(), c.end(), '\\', '/');
    return c;
  };
  // Refused inputs are read whatever their name, so that their entries say why. The others are let
  // go here: a load of many files does not hold each one's input twice.
  for (auto& v : vsetky)
    if (jeSuborFaktury(v.nazov) || v.odmietnuty || (jePdf(v.nazov) && !kopie.contains(cesta(v)))) r.faktury.push_back(std::move(v));
  return r;
}

struct Nacitavac::Hotove {
  std::vector<Zaznam> zaznamy;
  bool necitatelny = false;
  bool zPdf = false;  // the entries of a hybrid PDF: left out when the batch holds the same XML
};

bool vybranyVstup(const Vstup& v) {
  return !v.relativna || v.relativna->find_first_of("/\\") == std::string::npos;
}

namespace {
std::shared_ptr<Zdroj> zdrojZo(const Vstup& v, std::uint64_t precitanych) {
  auto z = std::make_shared<Zdroj>();
  z->nazov = v.nazov;
  z->relativna = v.relativna;
  z->cesta = v.cesta;
  z->velkost = v.velkost.value_or(precitanych);
  return z;
}

// The kept form of a document's text. A text made mostly of embedded Base64 is held as it stands
// (the buffer it lies in, when the caller has one): the fast compression level cannot shrink
// Base64, so compressing it would only cost time and a second allocation. The choice depends on
// the text alone, so equal texts are kept in equal forms.
UlozenyText ulozenyText(std::string_view text, const std::shared_ptr<const std::string>& vlastnik,
                        const Rozpoznanie& r) {
  std::size_t base64 = 0;
  for (const auto& d : r.doklady)
    for (const auto& a : d.prilohy) base64 += a.data.dlzkaMiesta();
  if (base64 < text.size() / 8 * 7) return UlozenyText(text);
  if (vlastnik && text.data() >= vlastnik->data() && text.data() + text.size() <= vlastnik->data() + vlastnik->size())
    return UlozenyText(vlastnik, text);
  auto kopia = std::make_shared<const std::string>(text);
  const std::string_view v = *kopia;
  return UlozenyText(std::move(kopia), v);
}

// `vlastnik`, when set, is the buffer `text` lies in.
std::vector<Zaznam> zText(std::string_view text, std::shared_ptr<const Zdroj> zdroj, const Posudok& posudok,
                          const std::shared_ptr<const std::string>& vlastnik = nullptr) {
  auto r = rozpoznaj(text, posudok.pravidla);
  // Attachments keep their place in the kept text instead of a second copy of their Base64.
  const auto posun = static_cast<std::size_t>(obsahXml(text).data() - text.data());
  for (auto& d : r.doklady)
    for (auto& a : d.prilohy) a.data.posunMiesto(posun);
  const UlozenyText xml = ulozenyText(text, vlastnik, r);
  for (auto& d : r.doklady)
    for (auto& a : d.prilohy) a.data.presunDoZdroja(xml, text);
  std::vector<Zaznam> vysledok;
  if (!r.doklady.empty()) {
    for (auto& d : r.doklady) {
      Zaznam z;
      z.zdroj = zdroj;
      z.xml = xml;
      z.bajty = xml;
      z.upozornenia = skontrolujDoklad(d, posudok.dnes);
      z.upozornenia.insert(z.upozornenia.end(), r.pravidla.begin(), r.pravidla.end());
      z.pravidla = r.sada;
      z.obalka = r.obalka;
      z.doklad = std::move(d);
      vysledok.push_back(std::move(z));
    }
    return vysledok;
  }
  Zaznam z;
  z.zdroj = zdroj;
  z.xml = xml;
  z.bajty = xml;
  if (r.chyba && *r.chyba != "prazdny") {
    if (auto d = citajNazovSuboru(zdroj->nazov)) {
      z.upozornenia = skontrolujDoklad(*d, posudok.dnes);
      z.doklad = std::move(d);
    }
  }
  z.chyba = r.chyba ? *r.chyba : "neznamy:" + r.neznamyKoren.value_or("");
  z.obalka = r.obalka;
  vysledok.push_back(std::move(z));
  return vysledok;
}

std::vector<Zaznam> zBajtov(const std::shared_ptr<const std::string>& data, std::shared_ptr<Zdroj> zdroj,
                            const Posudok& posudok) {
  const std::string_view bajty = *data;
  if (bajty.empty()) {
    Zaznam z;
    z.zdroj = zdroj;
    z.xml = UlozenyText(std::string_view());
    if (auto d = citajNazovSuboru(nazovXml(*zdroj))) {
      z.upozornenia = skontrolujDoklad(*d, posudok.dnes);
      z.doklad = std::move(d);
    } else {
      z.chyba = "prazdny";
    }
    return {std::move(z)};
  }
  // Well-formed UTF-8 is its own text: share the bytes instead of copying them.
  if (dekodovanieBezZmeny(bajty)) {
    zdroj->kodovanie = "UTF-8";
    return zText(bajty, std::move(zdroj), posudok, data);
  }
  auto dek = dekoduj(bajty);
  zdroj->kodovanie = std::move(dek.kodovanie);
  const auto text = std::make_shared<const std::string>(std::move(dek.text));
  auto zaznamy = zText(*text, std::move(zdroj), posudok, text);
  const UlozenyText povodne(bajty);
  for (auto& z : zaznamy) z.bajty = povodne;
  return zaznamy;
}

// The entry of a container that cannot be read: "pdf:…" or "isdocx:…".
Zaznam chybaKontajnera(const Vstup& v, std::uint64_t velkost, std::string chyba) {
  Zaznam z;
  z.zdroj = zdrojZo(v, velkost);
  z.xml = UlozenyText(std::string_view());
  z.chyba = std::move(chyba);
  return z;
}

// The entries of the document inside a container, with the container's files beside it.
std::vector<Zaznam> zVlozeneho(const Vstup& kontajner, std::string vlozeny, std::shared_ptr<const std::string> data,
                               std::vector<Priloha> prilohy, const Posudok& posudok) {
  auto zdroj = zdrojZo(kontajner, data->size());
  zdroj->velkost = data->size();
  zdroj->nazov += " › " + vlozeny;
  if (zdroj->relativna) *zdroj->relativna += " › " + vlozeny;
  zdroj->vlozeny = std::move(vlozeny);
  auto zaznamy = zBajtov(data, std::move(zdroj), posudok);
  for (auto& z : zaznamy) z.prilohy = prilohy;
  return zaznamy;
}

Priloha prilohaZ(std::string nazov, std::string mime, std::shared_ptr<const std::string> bajty) {
  Priloha p;
  p.nazovSuboru = std::move(nazov);
  if (!mime.empty()) p.mime = std::move(mime);
  p.bajty = std::move(bajty);
  return p;
}

// Does the text hold a document a reader understands (an embedded ".xml" of no telling name)?
bool jeDoklad(std::string_view bajty) {
  if (dekodovanieBezZmeny(bajty)) return !rozpoznaj(bajty).doklady.empty();
  return !rozpoznaj(dekoduj(bajty).text).doklady.empty();
}

std::vector<Zaznam> zPdf(const std::shared_ptr<const std::string>& data, const Vstup& vstup, const Posudok& posudok) {
  auto v = fakturaZPdf(*data, LimityZip{}, jeDoklad);
  if (auto* ch = std::get_if<ChybaPdf>(&v))
    return {chybaKontajnera(vstup, data->size(), "pdf:" + ch->kod + (ch->detail.empty() ? "" : ":" + ch->detail))};
  if (auto* b = std::get_if<BezFaktury>(&v)) {
    // A PDF found while walking a folder is most often a plain PDF: it adds nothing (the load
    // counts it). One the user named says why it gave nothing.
    if (!vybranyVstup(vstup)) return {};
    return {chybaKontajnera(vstup, data->size(),
                            b->priloh == 0   ? std::string("pdf:bezPriloh")
                            : b->priloh == 1 ? std::string("pdf:bezFakturyJedna")
                                             : "pdf:bezFaktury:" + std::to_string(b->priloh))};
  }
  auto* f = std::get_if<FakturaZPdf>(&v);
  auto zaznamy = zVlozeneho(vstup, f->nazov, std::make_shared<const std::string>(std::move(f->bajty)),
                            {prilohaZ(vstup.nazov, "application/pdf", data)}, posudok);
  if (f->opravene)
    for (auto& z : zaznamy) z.upozornenia.push_back({Uroven::varovanie, "pdfOpravene", {}, {}, {}});
  return zaznamy;
}

std::vector<Zaznam> zIsdocx(const std::shared_ptr<const std::string>& data, const Vstup& vstup, const Posudok& posudok) {
  auto v = rozbalIsdocx(vstup.nazov, *data);
  if (auto* kod = std::get_if<std::string>(&v)) return {chybaKontajnera(vstup, data->size(), "isdocx:" + *kod)};
  auto& obsah = std::get<ObsahIsdocx>(v);
  // The document itself refused by the ZIP limits (checksum, shared data, size): the container's
  // entry says which file and why.
  if (obsah.doklad.odmietnuty)
    return {chybaKontajnera(vstup, data->size(), "isdocx:odmietnuty:" + obsah.doklad.nazov + " (" + *obsah.doklad.odmietnuty + ")")};
  std::vector<Priloha> prilohy;
  std::vector<Upozornenie> odmietnute;  // attachments refused by the same limits are left out, each with a finding
  for (const auto& p : obsah.prilohy) {
    if (p.odmietnuty)
      odmietnute.push_back({Uroven::varovanie, "prilohaOdmietnuta", {}, {{"subor", p.nazov}, {"dovod", *p.odmietnuty}}, {}});
    else
      prilohy.push_back(prilohaZ(p.nazov, {}, p.nacitaj().bajty));
  }
  auto zaznamy = zVlozeneho(vstup, obsah.doklad.nazov, obsah.doklad.nacitaj().bajty, std::move(prilohy), posudok);
  for (auto& z : zaznamy) z.upozornenia.insert(z.upozornenia.end(), odmietnute.begin(), odmietnute.end());
  return zaznamy;
}

// One input's bytes as entries, by what the input is.
std::vector<Zaznam> zVstupu(const std::shared_ptr<const std::string>& data, const Vstup& vstup, const Posudok& posudok) {
  if (jePdf(vstup.nazov)) return zPdf(data, vstup, posudok);
  if (!vstup.nazov.starts_with(".") && text::konciBezVelkosti(vstup.nazov, ".isdocx")) return zIsdocx(data, vstup, posudok);
  return zBajtov(data, zdrojZo(vstup, data->size()), posudok);
}

// Search texts and sort keys are built here, on the loading threads, not on the first search or sort.
std::vector<Zaznam> sKlucmi(std::vector<Zaznam> zaznamy) {
  for (auto& z : zaznamy) z.kluce = std::make_shared<const KluceZaznamu>(kluceZaznamu(z));
  return zaznamy;
}
}  // namespace

std::vector<Zaznam> Nacitavac::ocisluj(Hotove h) {
  for (auto& z : h.zaznamy) z.id = h.necitatelny ? nahodneId() : dalsieId_++;
  return std::move(h.zaznamy);
}

std::vector<Zaznam> Nacitavac::citajSubor(std::string_view bajty, const Vstup& vstup) {
  return ocisluj(Hotove{sKlucmi(zVstupu(std::make_shared<const std::string>(bajty), vstup, posudok())), false});
}

std::vector<Zaznam> Nacitavac::citajText(std::string text, std::shared_ptr<const Zdroj> zdroj) {
  return ocisluj(
      Hotove{sKlucmi(zText(text, std::move(zdroj), posudok())), false});
}

namespace {
Zaznam necitatelny(const Vstup& v, std::string sprava) {
  Zaznam z;
  auto zdroj = zdrojZo(v, 0);
  z.zdroj = std::move(zdroj);
  z.xml = UlozenyText(std::string_view());
  z.chyba = "xml:" + sprava;
  return z;
}
}  // namespace

Zaznam Nacitavac::necitatelnyVstup(const Vstup& vstup, std::string sprava) {
  auto z = necitatelny(vstup, std::move(sprava));
  z.kluce = std::make_shared<const KluceZaznamu>(kluceZaznamu(z));
  z.id = nahodneId();
  return z;
}

Posudok Nacitavac::posudok() const { return Posudok{dnes_.empty() ? dnesUtc() : dnes_, pravidla_}; }

Nacitavac::Hotove Nacitavac::spracuj(const Vstup& vstup, const Posudok& posudok) const {
  try {
    Precitane p = vstup.nacitaj ? vstup.nacitaj() : Precitane{nullptr, "nečitateľný súbor"};
    if (!p.ok()) return Hotove{sKlucmi({necitatelny(vstup, p.chyba.empty() ? "nečitateľný súbor" : p.chyba)}), true};
    return Hotove{sKlucmi(zVstupu(p.bajty, vstup, posudok)), false, jePdf(vstup.nazov)};
  } catch (const std::bad_alloc&) {
    // Memory ran out on this file: it becomes an entry that says so, the load goes on.
    return Hotove{sKlucmi({necitatelny(vstup, "nedostatok pamäte pri čítaní súboru")}), true};
  }
}

std::vector<Zaznam> Nacitavac::citajVsetky(const std::vector<Vstup>& vstupy, unsigned vlakna, const Priebeh& priebeh,
                                           std::size_t* pdfBezFaktury) {
  if (!vlakna) vlakna = pocetJadier();
  vlakna = std::min<unsigned>(vlakna, static_cast<unsigned>(std::max<std::size_t>(vstupy.size(), 1)));
  std::vector<Hotove> hotove(vstupy.size());
  std::atomic<std::size_t> dalsi{0};
  std::size_t hotovych = 0;
  std::mutex zamokPriebehu;
  const auto den = posudok();
  // Several threads take the largest files first, so that no large file is left to one thread at
  // the end while the others idle; results keep the inputs' order whatever the order of work.
  std::vector<std::uint32_t> poradie;
  if (vlakna > 1) {
    poradie.resize(vstupy.size());
    std::iota(poradie.begin(), poradie.end(), 0u);
    std::stable_sort(poradie.begin(), poradie.end(), [&](std::uint32_t a, std::uint32_t b) {
      return vstupy[a].velkost.value_or(0) > vstupy[b].velkost.value_or(0);
    });
  }
  auto pracuj = [&] {
    for (auto j = dalsi++; j < vstupy.size(); j = dalsi++) {
      const std::size_t i = poradie.empty() ? j : poradie[j];
      hotove[i] = spracuj(vstupy[i], den);
      if (priebeh) {
        const std::lock_guard zamok(zamokPriebehu);
        priebeh(++hotovych, vstupy.size());
      }
    }
  };
  {
    struct Vlakna {
      std::vector<std::thread> v;
      ~Vlakna() {
        for (auto& t : v) t.join();
      }
    } pool;
    for (unsigned k = 1; k < vlakna; ++k) pool.v.emplace_back(pracuj);
    pracuj();
  }
  // A folder often holds an invoice's XML beside its hybrid PDF: the PDF adds no second entry.
  // Equal texts are stored as equal bytes, so the stored forms stand for the texts.
  std::unordered_set<std::string_view> texty;
  if (std::any_of(hotove.begin(), hotove.end(), [](const Hotove& h) { return h.zPdf; }))
    for (const auto& h : hotove)
      if (!h.zPdf)
        for (const auto& z : h.zaznamy)
          if (!z.xml.empty()) texty.insert(z.xml.ulozene());
  std::size_t spolu = 0;
  for (std::size_t i = 0; i < hotove.size(); ++i) {
    spolu += hotove[i].zaznamy.size();
    if (pdfBezFaktury && hotove[i].zPdf && hotove[i].zaznamy.empty()) ++*pdfBezFaktury;
  }
  std::vector<Zaznam> vysledok;
  vysledok.reserve(spolu);
  for (auto& h : hotove) {
    if (h.zPdf && !h.zaznamy.empty() && !h.zaznamy[0].xml.empty() && texty.contains(h.zaznamy[0].xml.ulozene()))
      continue;
    for (auto& z : ocisluj(std::move(h))) vysledok.push_back(std::move(z));
    h = {};  // each file's entries are held once, not twice, while the result is built
  }
  return vysledok;
}

}  // namespace kvadrel
