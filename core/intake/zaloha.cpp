/*
 * Checks a backup archive against its index.json. najdiZalohy finds and parses each index among
 * the inputs and groups the inputs by their path relative to the index's folder. overZalohu hashes
 * the listed files and gives each document a verdict keyed by its full path. priradVerdikty then
 * attaches those verdicts to entries by relative path. Paths are compared with "/" only, after
 * backslashes are turned into slashes.
 */
#include "intake/zaloha.h"

#include <nlohmann/json.hpp>
#include <cstdint>
#include <map>
#include <set>

#include "reader/text.h"
#include "zaklad/kniznice.h"

namespace kvadrel {

namespace {
std::string lomky(std::string s) {
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string cestaVstupu(const Vstup& v) { return lomky(v.relativna.value_or(v.nazov)); }

std::optional<std::string> textJson(const nlohmann::json& j, const char* kluc) {
  const auto it = j.find(kluc);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}
}  // namespace

std::string sha256Hex(std::string_view bajty) {
  // Without libcrypto no hash is known: every stated hash then differs, which the index reports.
  const auto md = sha256(bajty);
  if (!md) return {};
  const unsigned n = md->size();
  static constexpr char hex[] = "0123456789abcdef";
  std::string r;
  for (unsigned i = 0; i < n; ++i) {
    // Two lowercase hex digits per byte, high nibble first: the byte 0x3A gives "3a".
    r += hex[(*md)[i] >> 4];
    r += hex[(*md)[i] & 15];
  }
  return r;
}

std::optional<IndexZalohy> citajIndexZalohy(std::string_view b) {
  // A UTF-8 byte-order mark is dropped before parsing.
  if (b.starts_with("\xEF\xBB\xBF")) b.remove_prefix(3);
  // Parsing without exceptions: malformed JSON yields a discarded value, which rejects the index
  // like any other wrong shape.
  const auto j = nlohmann::json::parse(b.begin(), b.end(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) return std::nullopt;
  // A missing or non-string "format" gives nullopt, which never equals kFormatZalohy, so such an
  // index is rejected.
  if (textJson(j, "format") != kFormatZalohy) return std::nullopt;
  const auto doklady = j.find("doklady");
  if (doklady == j.end() || !doklady->is_array()) return std::nullopt;
  IndexZalohy idx;
  idx.firma = textJson(j, "firma");
  idx.od = textJson(j, "od");
  idx.do_ = textJson(j, "do");
  idx.vytvorene = textJson(j, "vytvorene");
  for (const auto& d : *doklady) {
    IndexZalohy::Doklad doklad;
    // A non-object item still adds an empty document, so positions in doklady match the array's.
    if (d.is_object()) {
      doklad.smer = textJson(d, "smer").value_or("");
      doklad.stav = textJson(d, "stav");
      if (const auto s = d.find("subory"); s != d.end() && s->is_array())
        for (const auto& f : *s)
          if (f.is_object())
            doklad.subory.push_back({textJson(f, "cesta").value_or(""), textJson(f, "sha256").value_or(""),
                                     textJson(f, "typ").value_or("")});
    }
    idx.doklady.push_back(std::move(doklad));
  }
  return idx;
}

std::vector<Zaloha> najdiZalohy(const std::vector<Vstup>& vsetky) {
  std::vector<Zaloha> r;
  for (const auto& v : vsetky) {
    // The index name is matched in any ASCII case, and only among inputs that have a read
    // operation.
    if (text::maleAscii(v.nazov) != "index.json" || !v.nacitaj) continue;
    const auto p = v.nacitaj();
    if (!p.ok()) continue;  // an unreadable index is ignored like one that does not parse
    std::optional<IndexZalohy> idx;
    try {
      idx = citajIndexZalohy(*p.bajty);
    } catch (const std::bad_alloc&) {
      continue;  // an index too large for memory is ignored like one that does not parse
    }
    if (!idx) continue;
    Zaloha z;
    z.index = std::move(*idx);
    const auto cesta = cestaVstupu(v);
    const auto lomka = cesta.rfind('/');
    z.koren = lomka == std::string::npos ? "" : cesta.substr(0, lomka);
    // An index at the top has an empty root, and every input is kept under its own path. Otherwise
    // only inputs under "root/" are kept, with that prefix cut: an index at "zaloha/index.json"
    // maps "zaloha/2024/a.xml" to "2024/a.xml".
    for (const auto& x : vsetky) {
      const auto c = cestaVstupu(x);
      if (z.koren.empty()) z.vsetky[c].push_back(x);
      else if (c.starts_with(z.koren + "/")) z.vsetky[c.substr(z.koren.size() + 1)].push_back(x);
    }
    r.push_back(std::move(z));
  }
  return r;
}

namespace {
// Each input's digest (nothing when it cannot be read), computed once per listed path however
// often an index lists it.
using Odtlacky = std::map<std::string, std::vector<std::optional<std::string>>>;

const std::vector<std::optional<std::string>>& odtlackyCesty(Odtlacky& cache, const std::string& cesta,
                                                             const std::vector<Vstup>& vstupy) {
  // The first lookup of a path reads and hashes all of its inputs; later lookups reuse the result.
  auto [it, nove] = cache.try_emplace(cesta);
  if (nove)
    for (const auto& v : vstupy) {
      const auto p = v.nacitaj ? v.nacitaj() : Precitane{nullptr, {}};
      it->second.push_back(p.ok() ? std::optional(sha256Hex(*p.bajty)) : std::nullopt);
    }
  return it->second;
}

// "ok" or "zmena" for the inputs of one listed path, "chyba" when its only input cannot be read.
// Several inputs under one path (an alias such as "x\\a.xml" beside "x/a.xml") are "ok" only when
// every one of them has the listed digest, so good bytes cannot vouch for a tampered file.
std::string overSubor(const std::vector<std::optional<std::string>>& odtlacky, const std::string& sha256) {
  std::size_t dobre = 0, necitatelne = 0;
  for (const auto& o : odtlacky) {
    if (!o) ++necitatelne;
    else if (*o == sha256) ++dobre;
  }
  // With two inputs under one path, one matching and one unreadable, dobre is 1 of 2 and the
  // verdict is "zmena", not "chyba".
  if (dobre == odtlacky.size()) return "ok";
  if (odtlacky.size() == 1 && necitatelne == 1) return "chyba";
  return "zmena";
}

std::string cesty(const std::vector<Vstup>& vstupy) {
  std::string r;
  for (const auto& v : vstupy) r += (r.empty() ? "" : ", ") + v.relativna.value_or(v.nazov);
  return r;
}
}  // namespace

OverenaZaloha overZalohu(const Zaloha& z) {
  OverenaZaloha r;
  auto& s = r.suhrn;
  s.firma = z.index.firma.value_or("");
  s.od = z.index.od;
  s.do_ = z.index.do_;
  s.vytvorene = z.index.vytvorene;
  s.dokladov = z.index.doklady.size();
  std::set<std::string> uvedene;
  Odtlacky odtlacky;
  auto kluc = [&](const std::string& cesta) { return z.koren.empty() ? cesta : z.koren + "/" + cesta; };
  for (const auto& d : z.index.doklady) {
    std::optional<ZalohaDokladu> xml;
    std::optional<ZalohaDokladu::Pdf> pdf;
    std::optional<std::string> prvaXml;
    for (const auto& f : d.subory) {
      ++s.suborov;
      uvedene.insert(f.cesta);
      const auto it = z.vsetky.find(f.cesta);
      // A listed path with no input is "chyba" and goes among the missing files.
      const auto verdikt =
          it == z.vsetky.end() ? std::string("chyba") : overSubor(odtlackyCesty(odtlacky, f.cesta, it->second), f.sha256);
      if (verdikt == "ok") ++s.ok;
      else if (verdikt == "zmena") s.zmenene.push_back(it->second.size() > 1 ? f.cesta + " (" + cesty(it->second) + ")" : f.cesta);
      else s.chybajuce.push_back(f.cesta);
      // Any type other than "xml" is taken as the PDF. With several files, the last one listed
      // sets the PDF and the XML verdict, while the key stays the first XML's path.
      if (f.typ == "xml") {
        xml = ZalohaDokladu{d.smer.empty() ? std::nullopt : std::optional(d.smer), d.stav, f.sha256, verdikt, {}};
        if (!prvaXml) prvaXml = f.cesta;
      } else {
        pdf = ZalohaDokladu::Pdf{f.cesta, verdikt};
      }
    }
    // A document without an XML file gives no verdict, though its files were still counted.
    if (xml) {
      xml->pdf = pdf;
      // A later document with the same first XML path replaces the earlier verdict.
      r.verdikty.insert_or_assign(kluc(*prvaXml), *xml);
    }
  }
  for (const auto& [cesta, v] : z.vsetky) {
    (void)v;
    const auto lomka = cesta.rfind('/');
    // Only unlisted inputs whose last segment passes jeSuborFaktury count as outside the index, so
    // an unlisted PDF is never "mimo".
    if (uvedene.contains(cesta) || !jeSuborFaktury(lomka == std::string::npos ? cesta : cesta.substr(lomka + 1))) continue;
    ++s.mimoIndexu;
    ZalohaDokladu m;
    m.integrita = "mimo";
    // The root is put back into the key, so it matches the whole relative path that priradVerdikty
    // looks up.
    r.verdikty.insert_or_assign(kluc(cesta), m);
  }
  return r;
}

void priradVerdikty(const std::map<std::string, ZalohaDokladu>& verdikty, std::vector<Zaznam>& zaznamy) {
  for (auto& z : zaznamy) {
    // Entries are matched by their relative path with backslashes turned into slashes, else by
    // their name.
    const auto it = verdikty.find(lomky(z.zdroj->relativna.value_or(z.zdroj->nazov)));
    if (it != verdikty.end()) z.zaloha = it->second;
  }
}

}  // namespace kvadrel
