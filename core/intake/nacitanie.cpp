#include "intake/nacitanie.h"
#include "intake/zaloha.h"

#include <unicode/normalizer2.h>
#include <unicode/regex.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <random>
#include <thread>

#include "checks/kontroly.h"
#include "collection/zbierka.h"
#include "intake/dekodovanie.h"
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
// Every ISDOC namespace (version 6 "…/namespace/2013", the older "…/namespace/invoice") shares this stem.
constexpr std::string_view kKmenIsdoc = "http://isdoc.cz/";
// Every POHODA namespace contains this stem; invoices are in the invoice namespace of schema version 2.
constexpr std::string_view kKmenPohoda = "stormware.cz/schema";
constexpr std::string_view kNsPohodaFaktura = "http://www.stormware.cz/schema/version_2/invoice.xsd";

bool jeUblFaktura(const Prvok& p) { return p.lokalneMeno() == "Invoice" && p.menoPriestoru() == kNsUblFaktura; }
bool jeCii(const Prvok& p) { return p.lokalneMeno() == "CrossIndustryInvoice" && p.menoPriestoru() == kNsCii; }
bool jeUblDobropis(const Prvok& p) {
  return p.lokalneMeno() == "CreditNote" && p.menoPriestoru() == kNsUblDobropis;
}

// The text after a leading byte-order mark, XML declaration and white space.
std::string_view obsah(std::string_view t) {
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

std::string prvyRiadok(std::string_view sprava) {
  auto r = text::orez(sprava.substr(0, sprava.find('\n')));
  const auto s = text::prvychZnakov(r, 300);
  return s.empty() ? "XML" : s;
}

std::uint64_t nahodneId() {
  thread_local std::mt19937_64 gen{std::random_device{}()};
  return 1'000'000'000ull + std::uniform_int_distribution<std::uint64_t>(0, 99'999'999)(gen);
}
}  // namespace

Rozpoznanie rozpoznaj(std::string_view vstup) {
  Rozpoznanie r;
  const auto t = obsah(vstup);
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
      return r;
    }
    if (jeCii(koren)) {
      r.doklady.push_back(citajCii(koren));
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
        if (jeCii(p)) { vnutri = p; break; }
    if (vnutri) {
      auto d = jeCii(vnutri) ? citajCii(vnutri) : citajUbl(vnutri);
      std::string obalka(koren.lokalneMeno());
      if (!koren.menoPriestoru().empty()) obalka += " (" + std::string(koren.menoPriestoru()) + ")";
      d.extra.push_back({"obalka", std::move(obalka)});
      r.doklady.push_back(std::move(d));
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
  return !nazov.starts_with(".") && (text::konciBezVelkosti(nazov, ".xml") || text::konciBezVelkosti(nazov, ".isdoc"));
}

ZozbieraneVstupy zozbierajVstupy(std::vector<Vstup> vstupy) {
  ZozbieraneVstupy r;
  for (auto& v : vstupy) {
    if (text::konciBezVelkosti(v.nazov, ".zip") && v.nacitaj) {
      const auto p = v.nacitaj();
      if (p.ok()) {
        if (auto polozky = rozbalZip(v.nazov, *p.bajty)) {
          for (auto& x : *polozky) r.vsetky.push_back(std::move(x));
          continue;
        }
      }
    }
    r.vsetky.push_back(std::move(v));
  }
  r.zalohy = najdiZalohy(r.vsetky);
  for (const auto& v : r.vsetky)
    if (jeSuborFaktury(v.nazov)) r.faktury.push_back(v);
  return r;
}

struct Nacitavac::Hotove {
  std::vector<Zaznam> zaznamy;
  bool necitatelny = false;
};

namespace {
std::shared_ptr<Zdroj> zdrojZo(const Vstup& v, std::uint64_t precitanych) {
  auto z = std::make_shared<Zdroj>();
  z->nazov = v.nazov;
  z->relativna = v.relativna;
  z->cesta = v.cesta;
  z->velkost = v.velkost.value_or(precitanych);
  return z;
}

std::vector<Zaznam> zText(std::shared_ptr<const std::string> xml, std::shared_ptr<const Zdroj> zdroj,
                          const std::string& dnes) {
  auto r = rozpoznaj(*xml);
  std::vector<Zaznam> vysledok;
  if (!r.doklady.empty()) {
    for (auto& d : r.doklady) {
      Zaznam z;
      z.zdroj = zdroj;
      z.xml = xml;
      z.upozornenia = skontrolujDoklad(d, dnes);
      z.doklad = std::move(d);
      vysledok.push_back(std::move(z));
    }
    return vysledok;
  }
  Zaznam z;
  z.zdroj = zdroj;
  z.xml = xml;
  if (r.chyba && *r.chyba != "prazdny") {
    if (auto d = citajNazovSuboru(zdroj->nazov)) {
      z.upozornenia = skontrolujDoklad(*d, dnes);
      z.doklad = std::move(d);
    }
  }
  z.chyba = r.chyba ? *r.chyba : "neznamy:" + r.neznamyKoren.value_or("");
  vysledok.push_back(std::move(z));
  return vysledok;
}

std::vector<Zaznam> zBajtov(const std::shared_ptr<const std::string>& data, const Vstup& vstup, const std::string& dnes) {
  const std::string_view bajty = *data;
  auto zdroj = zdrojZo(vstup, bajty.size());
  if (bajty.empty()) {
    Zaznam z;
    z.zdroj = zdroj;
    z.xml = std::make_shared<const std::string>();
    if (auto d = citajNazovSuboru(vstup.nazov)) {
      z.upozornenia = skontrolujDoklad(*d, dnes);
      z.doklad = std::move(d);
    } else {
      z.chyba = "prazdny";
    }
    return {std::move(z)};
  }
  // Well-formed UTF-8 is its own text: share the bytes instead of copying them.
  if (dekodovanieBezZmeny(bajty)) {
    zdroj->kodovanie = "UTF-8";
    return zText(data, std::move(zdroj), dnes);
  }
  auto dek = dekoduj(bajty);
  zdroj->kodovanie = std::move(dek.kodovanie);
  return zText(std::make_shared<const std::string>(std::move(dek.text)), std::move(zdroj), dnes);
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
  return ocisluj(Hotove{sKlucmi(zBajtov(std::make_shared<const std::string>(bajty), vstup, dnes())), false});
}

std::vector<Zaznam> Nacitavac::citajText(std::string text, std::shared_ptr<const Zdroj> zdroj) {
  return ocisluj(
      Hotove{sKlucmi(zText(std::make_shared<const std::string>(std::move(text)), std::move(zdroj), dnes())), false});
}

namespace {
Zaznam necitatelny(const Vstup& v, std::string sprava) {
  Zaznam z;
  auto zdroj = zdrojZo(v, 0);
  z.zdroj = std::move(zdroj);
  z.xml = std::make_shared<const std::string>();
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

std::string Nacitavac::dnes() const { return dnes_.empty() ? dnesUtc() : dnes_; }

Nacitavac::Hotove Nacitavac::spracuj(const Vstup& vstup, const std::string& dnes) const {
  Precitane p = vstup.nacitaj ? vstup.nacitaj() : Precitane{nullptr, "nečitateľný súbor"};
  if (!p.ok()) return Hotove{sKlucmi({necitatelny(vstup, p.chyba.empty() ? "nečitateľný súbor" : p.chyba)}), true};
  return Hotove{sKlucmi(zBajtov(p.bajty, vstup, dnes)), false};
}

std::vector<Zaznam> Nacitavac::citajVsetky(const std::vector<Vstup>& vstupy, unsigned vlakna) {
  if (!vlakna) vlakna = pocetJadier();
  vlakna = std::min<unsigned>(vlakna, static_cast<unsigned>(std::max<std::size_t>(vstupy.size(), 1)));
  std::vector<Hotove> hotove(vstupy.size());
  std::atomic<std::size_t> dalsi{0};
  const auto den = dnes();
  auto pracuj = [&] {
    for (auto i = dalsi++; i < vstupy.size(); i = dalsi++) hotove[i] = spracuj(vstupy[i], den);
  };
  std::vector<std::jthread> pool;
  for (unsigned k = 1; k < vlakna; ++k) pool.emplace_back(pracuj);
  pracuj();
  pool.clear();
  std::size_t pocet = 0;
  for (const auto& h : hotove) pocet += h.zaznamy.size();
  std::vector<Zaznam> vysledok;
  vysledok.reserve(pocet);
  for (auto& h : hotove)
    for (auto& z : ocisluj(std::move(h))) vysledok.push_back(std::move(z));
  return vysledok;
}

}  // namespace kvadrel
