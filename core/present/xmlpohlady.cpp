#include "present/xmlpohlady.h"

#include <algorithm>
#include <span>

#include "present/formatovanie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {
bool base64Znak(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
}

std::string meno(const Prvok& p) {
  std::string r = "<span class=\"x-p\">";
  if (!p.prefix().empty()) r += escapujHtml(p.prefix()) + ":";
  r += "</span><span class=\"x-n\">" + escapujHtml(p.lokalneMeno()) + "</span>";
  for (const auto& [n, v] : p.atributy()) {
    if (n.starts_with("xmlns")) continue;
    r += " <span class=\"x-a\">" + escapujHtml(n) + "</span>=<span class=\"x-v\">&quot;" + escapujHtml(v) + "&quot;</span>";
  }
  return r;
}

void prvok(Jazyk jazyk, const Prvok& p, int uroven, int otvorena, std::string& r) {
  const auto deti = p.deti();
  if (!deti.empty()) {
    r += uroven < otvorena ? "<details open><summary>" : "<details><summary>";
    r += meno(p) + " <span class=\"muted mala\">(" + std::to_string(deti.size()) + ")</span></summary><div class=\"x-deti\">";
    for (const auto& d : deti) prvok(jazyk, d, uroven + 1, otvorena, r);
    r += "</div></details>";
    return;
  }
  r += "<div class=\"x-list\">" + meno(p);
  const auto t = text::orez(p.surovyText());
  if (!t.empty()) r += " <span class=\"x-t\">" + textUzla(jazyk, t) + "</span>";
  r += "</div>";
}

bool znakMena(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}
}  // namespace

std::string textUzla(Jazyk jazyk, std::string_view vstup) {
  const auto t = text::orez(vstup);
  const auto znakov = text::pocetZnakov(t);
  if (znakov > 400) {
    bool b64 = true;
    for (std::size_t i = 0; i < t.size() && b64; ++i)
      b64 = base64Znak(t[i]) || t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' || t[i] == '\f' || t[i] == '\v';
    if (b64) return "<span class=\"muted\">[base64, " + escapujHtml(formatujCislo(jazyk, static_cast<double>(znakov), 0)) + " znakov]</span>";
  }
  if (znakov > 1200) return escapujHtml(text::prvychZnakov(t, 1200)) + "…";
  return escapujHtml(t);
}

std::string xmlStrom(Jazyk jazyk, Prvok koren, int otvorenaHlbka) {
  std::string r = "<div class=\"strom\">";
  // Depth is bounded by the parser's nesting limit, so the recursion is too.
  if (koren) prvok(jazyk, koren, 0, otvorenaHlbka, r);
  return r + "</div>";
}

std::string xmlSurove(std::string_view xml) {
  // 1. Base64 runs between ">" and "<" of 2000 characters or more, replaced before escaping.
  std::string skratene;
  skratene.reserve(xml.size());
  for (std::size_t i = 0; i < xml.size();) {
    if (xml[i] == '>') {
      std::size_t j = i + 1;
      while (j < xml.size() && (base64Znak(xml[j]) || xml[j] == '\r' || xml[j] == '\n')) ++j;
      if (j < xml.size() && xml[j] == '<' && j - i - 1 >= 2000) {
        skratene += ">[base64, " + std::to_string(j - i - 1) + " znakov]";
        i = j;
        continue;
      }
      skratene += '>';
      skratene.append(xml.substr(i + 1, j - i - 1));
      i = j;
      continue;
    }
    skratene += xml[i++];
  }
  const std::string e = escapujHtml(skratene);
  // 2. Tag names and attributes coloured, lexically.
  std::string r = "<pre class=\"surove\">";
  r.reserve(e.size() * 5 / 4);
  for (std::size_t i = 0; i < e.size();) {
    if (e.compare(i, 4, "&lt;") == 0) {
      std::size_t j = i + 4;
      const bool zatvaraci = j < e.size() && e[j] == '/';
      if (zatvaraci) ++j;
      std::size_t a = j;
      while (a < e.size() && znakMena(e[a])) ++a;
      if (a > j) {
        std::string prefix, nazov;
        if (a < e.size() && e[a] == ':') {
          std::size_t b = a + 1;
          while (b < e.size() && znakMena(e[b])) ++b;
          if (b > a + 1) {
            prefix = e.substr(j, a - j + 1);
            nazov = e.substr(a + 1, b - a - 1);
            a = b;
          } else {
            nazov = e.substr(j, a - j);
          }
        } else {
          nazov = e.substr(j, a - j);
        }
        r += zatvaraci ? "&lt;/" : "&lt;";
        r += "<span class=\"x-p\">" + prefix + "</span><span class=\"x-n\">" + nazov + "</span>";
        i = a;
        continue;
      }
      r += e.substr(i, j - i);
      i = j;
      continue;
    }
    if (znakMena(e[i]) || e[i] == ':') {
      std::size_t a = i;
      while (a < e.size() && (znakMena(e[a]) || e[a] == ':')) ++a;
      if (e.compare(a, 7, "=&quot;") == 0) {
        const auto koniec = e.find("&quot;", a + 7);
        if (koniec != std::string::npos && e.substr(a + 7, koniec - a - 7).find('&') == std::string::npos) {
          r += "<span class=\"x-a\">" + e.substr(i, a - i) + "</span>=<span class=\"x-v\">" +
               e.substr(a + 1, koniec + 6 - a - 1) + "</span>";
          i = koniec + 6;
          continue;
        }
      }
      r += e.substr(i, a - i);
      i = a;
      continue;
    }
    r += e[i++];
  }
  return r + "</pre>";
}

Parametre parametreSpravy(Jazyk jazyk, const std::map<std::string, HodnotaParametra>& param) {
  Parametre r;
  for (const auto& [k, v] : param) {
    if (k == "datum" && std::holds_alternative<std::string>(v)) r.emplace_back(k, formatujDatum(jazyk, std::get<std::string>(v)));
    else if ((k == "ocak" || k == "je") && std::holds_alternative<double>(v)) r.emplace_back(k, formatujSumu(jazyk, std::get<double>(v)));
    else r.emplace_back(k, v);
  }
  return r;
}

std::string textUpozornenia(Jazyk jazyk, const Upozornenie& u) { return preklad(jazyk, "k." + u.kluc, parametreSpravy(jazyk, u.param)); }

std::string zoznamKontrol(Jazyk jazyk, const std::vector<Upozornenie>& vsetky, std::size_t najviac) {
  // The side panel's short form lists (and counts) the first findings and links to the whole list.
  const std::span<const Upozornenie> f(vsetky.data(), std::min(vsetky.size(), najviac));
  std::size_t chyb = 0, varovani = 0, info = 0;
  for (const auto& u : f) {
    chyb += u.uroven == Uroven::chyba;
    varovani += u.uroven == Uroven::varovanie;
    info += u.uroven == Uroven::info;
  }
  std::string r;
  if (!f.empty()) {
    r += "<div class=\"stav-riadok\">";
    auto stitok = [&](std::size_t n, const char* trieda, const char* kluc) {
      if (n) r += "<span class=\"stitok " + std::string(trieda) + "\">" + escapujHtml(preklad(jazyk, kluc, {{"n", static_cast<double>(n)}})) + "</span>";
    };
    stitok(chyb, "chyba", "stavChyby");
    stitok(varovani, "varovanie", "stavVarovania");
    stitok(info, "info", "stavInfo");
    r += "</div>";
  } else {
    r += "<div class=\"stav ok\">✓ " + escapujHtml(preklad(jazyk, "stavOk")) + "</div>";
  }
  r += "<ul class=\"kontroly\">";
  for (const auto& u : f) {
    const char* ikona = u.uroven == Uroven::chyba ? "!" : u.uroven == Uroven::varovanie ? "?" : "i";
    r += "<li class=\"" + std::string(nazovUrovne(u.uroven)) + "\"><span class=\"ikona\" aria-hidden=\"true\">" + ikona + "</span><span>" +
         escapujHtml(textUpozornenia(jazyk, u));
    if (!u.kod.empty()) r += " <span class=\"kod\">" + escapujHtml(u.kod) + "</span>";
    r += "</span></li>";
  }
  r += "</ul>";
  if (vsetky.size() > f.size())
    r += "<button class=\"tl maly\" data-akcia=\"detail-tab\" data-t=\"kontrola\">… " + std::to_string(vsetky.size()) + "</button>";
  return r + "<p class=\"muted mala\">" + escapujHtml(preklad(jazyk, "kontrolaPopis")) + "</p>";
}

}  // namespace kvadrel
