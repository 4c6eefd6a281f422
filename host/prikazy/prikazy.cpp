/*
 * Dispatches the bridge's named commands. vykonajPrikaz looks a name up in the fixed table
 * kPrikazy, parses the JSON arguments and runs the handler. Handlers read their fields through
 * helpers that throw ChybaArgumentov on a missing or mistyped field, and vykonajPrikaz turns that
 * into an error text. A result is a variant whose first alternative is JSON text and whose second
 * is an error text. vlaknoPrikazu reads the same table so the caller can choose the thread before
 * running a command.
 */
#include "prikazy/prikazy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "zaklad/base64.h"
#include "subory/subory.h"
#include "subory/zapis.h"

namespace kvadrel::hostitel {

namespace {
using json = nlohmann::json;

// Unusable arguments: the bridge's error, raised while reading them.
struct ChybaArgumentov {
  std::string popis;
};

// A missing key throws with the key's name; text, logicka and zoznam add a type check on top of
// this.
const json& pole(const json& a, const char* meno) {
  if (!a.contains(meno)) throw ChybaArgumentov{std::string("chýba „") + meno + "“"};
  return a.at(meno);
}
std::string text(const json& a, const char* meno) {
  const auto& v = pole(a, meno);
  if (!v.is_string()) throw ChybaArgumentov{std::string("„") + meno + "“ musí byť text"};
  return v.get<std::string>();
}
bool logicka(const json& a, const char* meno) {
  const auto& v = pole(a, meno);
  if (!v.is_boolean()) throw ChybaArgumentov{std::string("„") + meno + "“ musí byť true alebo false"};
  return v.get<bool>();
}
const json& zoznam(const json& a, const char* meno) {
  const auto& v = pole(a, meno);
  if (!v.is_array()) throw ChybaArgumentov{std::string("„") + meno + "“ musí byť pole"};
  return v;
}
// A single non-string element rejects the whole list.
std::vector<std::string> texty(const json& a, const char* meno) {
  std::vector<std::string> r;
  for (const auto& v : zoznam(a, meno)) {
    if (!v.is_string()) throw ChybaArgumentov{std::string("„") + meno + "“ musí byť pole textov"};
    r.push_back(v.get<std::string>());
  }
  return r;
}
const json& zaznam(const json& v, const char* meno) {
  if (!v.is_object()) throw ChybaArgumentov{std::string("položky „") + meno + "“ musia byť objekty"};
  return v;
}

// The output is compact, and the replace handler turns bytes that are not UTF-8 into U+FFFD
// instead of letting dump throw.
std::string vypis(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }
json cestaAleboNull(const std::optional<std::string>& c) { return c ? json(*c) : json(nullptr); }

VysledokPrikazu ok(const json& j) { return VysledokPrikazu(std::in_place_index<0>, vypis(j)); }
VysledokPrikazu chyba(std::string t) { return VysledokPrikazu(std::in_place_index<1>, std::move(t)); }

VysledokPrikazu vyberSubory(const Kontext& k, const json&) {
  // Both cases of each extension are listed because each one becomes its own pattern in the
  // platform's filter.
  return ok(k.platforma.vyberSubory("Otvoriť eFaktúry", {"XML faktúry a zálohy", {"xml", "XML", "isdoc", "ISDOC", "zip", "ZIP"}}));
}

VysledokPrikazu vyberPriecinok(const Kontext& k, const json&) {
  return ok(cestaAleboNull(k.platforma.vyberPriecinok("Vybrať priečinok s eFaktúrami")));
}

VysledokPrikazu zoznamCiest(const Kontext&, const json& a) {
  const auto cesty = texty(a, "cesty");
  const auto rekurzivne = logicka(a, "rekurzivne");
  json r = json::array();
  for (const auto& z : subory::zoznamCiest(cesty, rekurzivne))
    r.push_back({{"cesta", z.cesta}, {"nazov", z.nazov}, {"relativna", z.relativna}, {"velkost", z.velkost},
                 {"zmenene_ms", z.zmenene_ms}});
  return ok(r);
}

VysledokPrikazu nacitajSubory(const Kontext&, const json& a) {
  json r = json::array();
  for (const auto& s : subory::nacitajSubory(texty(a, "cesty")))
    r.push_back({{"cesta", s.cesta}, {"nazov", s.nazov}, {"velkost", s.velkost}, {"data_b64", kodujBase64(s.data)},
                 {"chyba", s.chyba ? json(*s.chyba) : json(nullptr)}});
  return ok(r);
}

VysledokPrikazu uloz(const Kontext& k, const json& a) {
  const auto navrh = text(a, "navrhNazvu");
  // Bad Base64 is refused before any dialog opens.
  const auto data = dekodujBase64(text(a, "dataB64"));
  if (data.index() == 1) return chyba("neplatné dáta (base64): " + std::get<1>(data));
  const auto casti = subory::bezpecnaRelativna(navrh);
  // When bezpecnaRelativna accepts the suggestion, its last part is used; otherwise the name is
  // "subor". filterUlozenia then derives the filter from that name.
  const std::string meno = casti.index() == 0 ? std::get<0>(casti).back() : "subor";
  const auto cesta = k.platforma.ulozit("Uložiť", meno, filterUlozenia(meno));
  // A cancelled dialog is a success with null, not an error.
  if (!cesta) return ok(nullptr);
  if (auto e = ulozSubor(*cesta, std::get<0>(data))) return chyba(std::move(*e));
  return ok(*cesta);
}

VysledokPrikazu zapisSubory(const Kontext&, const json& a) {
  const auto ciel = text(a, "ciel");
  std::vector<subory::SuborNaZapis> subory;
  std::vector<std::string> chybyDat;  // per-file Base64 faults, by position
  std::vector<std::size_t> poradie;
  const auto& zoz = zoznam(a, "subory");
  for (const auto& v : zoz) {
    const auto& s = zaznam(v, "subory");
    const auto relativna = text(s, "relativna");
    // Either spelling of the data key is accepted, with "data_b64" checked first.
    const auto b64 = text(s, s.contains("data_b64") ? "data_b64" : "dataB64");
    auto data = dekodujBase64(b64);
    if (data.index() == 1) {
      chybyDat.push_back(relativna + ": neplatné dáta (base64): " + std::get<1>(data));
      // A file with bad data still gets a slot, so subory and chybyDat keep the same positions; an
      // empty entry in chybyDat means the data decoded.
      subory.push_back({relativna, {}});
    } else {
      chybyDat.emplace_back();
      subory.push_back({relativna, std::move(std::get<0>(data))});
    }
  }
  // Files with bad data are reported in their place; the others are written in one batch each run.
  subory::VysledokZapisu spolu;
  const auto cielOk = subory::overCiel(ciel);
  if (cielOk.index() == 1) {
    // An unusable target reports only its own error, and nothing is written.
    spolu.chyby.push_back(std::get<1>(cielOk));
  } else {
    for (std::size_t i = 0; i < subory.size(); ++i) {
      if (!chybyDat[i].empty()) {
        spolu.chyby.push_back(chybyDat[i]);
        continue;
      }
      auto r = subory::zapisSubory(ciel, {std::move(subory[i])});
      spolu.zapisane += r.zapisane;
      // The counts and errors of the single-file writes are summed into one result.
      for (auto& c : r.chyby) spolu.chyby.push_back(std::move(c));
    }
  }
  return ok({{"zapisane", spolu.zapisane}, {"chyby", spolu.chyby}});
}

VysledokPrikazu kopirujSubory(const Kontext&, const json& a) {
  const auto ciel = text(a, "ciel");
  std::vector<subory::PolozkaKopie> polozky;
  for (const auto& v : zoznam(a, "polozky")) {
    // Every item is checked before any copy starts, so one malformed item fails the whole command.
    const auto& p = zaznam(v, "polozky");
    polozky.push_back({text(p, "zdroj"), text(p, "relativna")});
  }
  const auto r = subory::kopirujSubory(ciel, polozky);
  return ok({{"skopirovane", r.skopirovane}, {"preskocene", r.preskocene}, {"chyby", r.chyby}});
}

VysledokPrikazu ukazVSysteme(const Kontext& k, const json& a) {
  const auto cesta = text(a, "cesta");
  struct stat st;
  // stat follows symbolic links, so a link to a folder opens that folder; a path that cannot be
  // stat'ed is reported as missing.
  if (stat(cesta.c_str(), &st) != 0) return chyba(cesta + ": neexistuje");
  const auto e = S_ISDIR(st.st_mode) ? k.platforma.otvorPriecinok(cesta) : k.platforma.ukazSubor(cesta);
  return e ? chyba(*e) : ok(nullptr);
}

VysledokPrikazu otvorWeb(const Kontext& k, const json& a) {
  const auto jazyk = text(a, "jazyk");
  // Only "en" selects the English address; any other value gives the Slovak one.
  const auto e = k.platforma.otvorAdresu(jazyk == "en" ? k.nastavenia.webEn : k.nastavenia.webSk);
  return e ? chyba(*e) : ok(nullptr);
}

VysledokPrikazu tlacit(const Kontext& k, const json&) {
  const auto e = k.platforma.tlac();
  return e ? chyba(*e) : ok(nullptr);
}

VysledokPrikazu cakajuceSubory(const Kontext& k, const json&) { return ok(k.stav.vezmiCakajuce()); }

struct Prikaz {
  std::string_view meno;
  Vlakno vlakno;
  VysledokPrikazu (*vykonaj)(const Kontext&, const json&);
};

// Commands that wait on the user or the disk run on a worker; the rest are marked for the main
// thread.
constexpr Prikaz kPrikazy[] = {
    {"vyber_subory", Vlakno::pracovnik, vyberSubory},
    {"vyber_priecinok", Vlakno::pracovnik, vyberPriecinok},
    {"zoznam_ciest", Vlakno::pracovnik, zoznamCiest},
    {"nacitaj_subory", Vlakno::pracovnik, nacitajSubory},
    {"uloz_subor", Vlakno::pracovnik, uloz},
    {"zapis_subory", Vlakno::pracovnik, zapisSubory},
    {"kopiruj_subory", Vlakno::pracovnik, kopirujSubory},
    {"ukaz_v_systeme", Vlakno::hlavne, ukazVSysteme},
    {"otvor_web", Vlakno::hlavne, otvorWeb},
    {"tlacit", Vlakno::hlavne, tlacit},
    {"cakajuce_subory", Vlakno::hlavne, cakajuceSubory},
};

// A linear search over the eleven entries; an unknown name gives nullptr.
const Prikaz* najdi(std::string_view meno) {
  for (const auto& p : kPrikazy)
    if (p.meno == meno) return &p;
  return nullptr;
}
}  // namespace

std::optional<Vlakno> vlaknoPrikazu(std::string_view prikaz) {
  const auto* p = najdi(prikaz);
  return p ? std::optional(p->vlakno) : std::nullopt;
}

VysledokPrikazu vykonajPrikaz(const Kontext& k, std::string_view prikaz, std::string_view argumentyJson) {
  const auto* p = najdi(prikaz);
  if (!p) return chyba("neznámy príkaz: " + std::string(prikaz));
  // Parsing without exceptions yields a discarded value on bad JSON. Empty arguments read as "{}"
  // and a JSON null as an empty object, so a command without arguments accepts either.
  const auto a = json::parse(argumentyJson.empty() ? std::string_view("{}") : argumentyJson, nullptr, false);
  const auto chybaArg = [&](const std::string& popis) {
    return chyba("neplatné argumenty príkazu " + std::string(prikaz) + ": " + popis);
  };
  if (a.is_discarded()) return chybaArg("nie sú platný JSON");
  if (!a.is_object() && !a.is_null()) return chybaArg("musia byť objekt");
  // Only argument errors are caught here; anything else a handler throws passes to the caller.
  try {
    return p->vykonaj(k, a.is_null() ? json::object() : a);
  } catch (const ChybaArgumentov& e) {
    return chybaArg(e.popis);
  }
}

std::optional<FilterSuborov> filterUlozenia(const std::string& meno) {
  const auto bodka = meno.rfind('.');
  // No dot, or a dot as the last character, gives no filter, so "f" and "f." both give nullopt.
  if (bodka == std::string::npos || bodka + 1 >= meno.size()) return std::nullopt;
  const auto pripona = meno.substr(bodka + 1);
  std::string nazov;
  // Example: "a.tar.xml" gives the name "XML" with the extension "xml". ICU's root locale also
  // upper-cases extensions that are not ASCII.
  icu::UnicodeString::fromUTF8(pripona).toUpper(icu::Locale::getRoot()).toUTF8String(nazov);
  return FilterSuborov{nazov, {pripona}};
}

std::optional<std::string> ulozSubor(const std::string& cesta, std::string_view data) {
  // Writes through subory::zapisAtomicky and returns its result, which uloz reads as an error text
  // when present.
  return subory::zapisAtomicky(cesta, data);
}

}  // namespace kvadrel::hostitel
