/*
 * Renders parsed XML and check findings as HTML fragments for the detail view. xmlStrom walks the
 * element tree recursively through prvok, which nests details blocks for elements with children
 * and writes leaves with their trimmed text through textUzla; meno renders each element's name and
 * attributes. xmlSurove works on the raw source instead: a first pass shortens long Base64 runs,
 * and a second scans the result lexically, wrapping tag names and simple attributes in coloured
 * spans and escaping everything else. zoznamKontrol formats findings through textUpozornenia,
 * whose parameters parametreSpravy prepares for display.
 */
#include "present/xmlpohlady.h"

#include <algorithm>
#include <span>

#include "present/formatovanie.h"
#include "reader/text.h"

namespace kvadrel {

namespace {
// Accepts the Base64 alphabet including the padding character; each caller decides separately
// which white space it also allows.
bool base64Znak(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/' || c == '=';
}

// The prefix span is always written, and is empty when there is no prefix. Attributes whose names
// start with xmlns are skipped, so namespace declarations are not shown.
Html meno(const Prvok& p) {
  Html r("<span class=\"x-p\">");
  if (!p.prefix().empty()) r += Html::escapuj(p.prefix()) + ":";
  r += "</span><span class=\"x-n\">" + Html::escapuj(p.lokalneMeno()) + "</span>";
  for (const auto& [n, v] : p.atributy()) {
    if (n.starts_with("xmlns")) continue;
    r += " <span class=\"x-a\">" + Html::escapuj(n) + "</span>=<span class=\"x-v\">&quot;" + Html::escapuj(v) + "&quot;</span>";
  }
  return r;
}

// uroven is the element's depth from the root, which is 0, and elements shallower than otvorena
// start expanded; with the default 3, depths 0 to 2 are open. A parent shows its child count, and
// only childless elements show text, so text lying directly in a parent is not shown.
void prvok(Jazyk jazyk, const Prvok& p, int uroven, int otvorena, Html& r) {
  const auto deti = p.deti();
  if (!deti.empty()) {
    r += uroven < otvorena ? Html("<details open><summary>") : Html("<details><summary>");
    r += meno(p) + " <span class=\"muted mala\">(" + Html::cislo(static_cast<std::int64_t>(deti.size())) +
         ")</span></summary><div class=\"x-deti\">";
    for (const auto& d : deti) prvok(jazyk, d, uroven + 1, otvorena, r);
    r += "</div></details>";
    return;
  }
  r += "<div class=\"x-list\">" + meno(p);
  const auto t = text::orez(p.surovyText());
  if (!t.empty()) r += " <span class=\"x-t\">" + textUzla(jazyk, t) + "</span>";
  r += "</div>";
}

// Characters accepted in a name by the raw view's lexer; the colon is handled separately by
// callers so that a prefix can be split off.
bool znakMena(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
}

// A value is coloured only if it holds none of these characters; otherwise the name and value stay
// on the plain escaped path.
bool bezZnakovHtml(std::string_view t) { return t.find_first_of("&<>\"'") == std::string_view::npos; }
}  // namespace

// Text over 400 characters, as counted by text::pocetZnakov, that is made only of Base64
// characters and white space is replaced by a label giving its length. Otherwise, text over 1200
// characters is cut to the first 1200 with an ellipsis. For example, 500 Base64 characters become
// the label, while 500 characters of prose are shown whole.
Html textUzla(Jazyk jazyk, std::string_view vstup) {
  const auto t = text::orez(vstup);
  const auto znakov = text::pocetZnakov(t);
  if (znakov > 400) {
    bool b64 = true;
    for (std::size_t i = 0; i < t.size() && b64; ++i)
      b64 = base64Znak(t[i]) || t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r' || t[i] == '\f' || t[i] == '\v';
    if (b64) return "<span class=\"muted\">[base64, " + Html::escapuj(formatujCislo(jazyk, static_cast<double>(znakov), 0)) + " znakov]</span>";
  }
  if (znakov > 1200) return Html::escapuj(text::prvychZnakov(t, 1200)) + "…";
  return Html::escapuj(t);
}

// An empty root gives only the wrapper div.
Html xmlStrom(Jazyk jazyk, Prvok koren, int otvorenaHlbka) {
  Html r("<div class=\"strom\">");
  // Depth is bounded by the parser's nesting limit, so the recursion is too.
  if (koren) prvok(jazyk, koren, 0, otvorenaHlbka, r);
  return r + "</div>";
}

Html xmlSurove(std::string_view xml) {
  // 1. Base64 runs between ">" and "<" of 2000 characters or more, replaced.
  std::string skratene;
  skratene.reserve(xml.size());
  // After each '>' the loop scans Base64 characters and line breaks, which are counted too. The
  // run is replaced only when it ends at '<' and is at least 2000 long: '>' followed by 2500 such
  // characters and then '<' becomes '>[base64, 2500 znakov]'. Otherwise the run is copied
  // unchanged and scanning resumes at j, so no run is scanned twice.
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
  // 2. Escaped, with tag names and attributes coloured, lexically.
  const std::string_view t = skratene;
  Html r("<pre class=\"surove\">");
  r.rezervuj(t.size() * 5 / 4);
  std::size_t obycajny = 0;  // start of the plain text not yet written
  // Writes the pending plain text up to po as escaped text and moves obycajny there. It is called
  // before every coloured span, which keeps the output in source order.
  auto dopis = [&](std::size_t po) {
    r.pridajText(t.substr(obycajny, po - obycajny));
    obycajny = po;
  };
  // At '<' the lexer looks for an optional '/' and a name with an optional prefix. At a name
  // character it looks for name="value". Anything else stays in the pending plain text.
  for (std::size_t i = 0; i < t.size();) {
    if (t[i] == '<') {
      std::size_t j = i + 1;
      const bool zatvaraci = j < t.size() && t[j] == '/';
      if (zatvaraci) ++j;
      std::size_t a = j;
      while (a < t.size() && znakMena(t[a])) ++a;
      if (a > j) {
        std::string_view prefix, nazov = t.substr(j, a - j);
        // A prefix is split off only when a name follows the colon, and the prefix keeps its
        // colon: '<cbc:ID' gives prefix 'cbc:' and name 'ID'.
        if (a < t.size() && t[a] == ':') {
          std::size_t b = a + 1;
          while (b < t.size() && znakMena(t[b])) ++b;
          if (b > a + 1) {
            prefix = t.substr(j, a - j + 1);
            nazov = t.substr(a + 1, b - a - 1);
            a = b;
          }
        }
        dopis(i);
        // The '<' is written here as an entity because dopis stopped just before it. The rest of
        // the tag after the name, including its attributes and '>', is handled by later
        // iterations.
        r += zatvaraci ? Html("&lt;/") : Html("&lt;");
        r += "<span class=\"x-p\">" + Html::escapuj(prefix) + "</span><span class=\"x-n\">" + Html::escapuj(nazov) + "</span>";
        i = obycajny = a;
        continue;
      }
      // A '<' with no name after it, as in comments or declarations, stays plain text; scanning
      // continues past the '<' and any '/'.
      i = j;
      continue;
    }
    // Colons count as name characters here, so prefixed attribute names are coloured whole. Words
    // in text content are scanned the same way, but they are coloured only when followed directly
    // by =".
    if (znakMena(t[i]) || t[i] == ':') {
      std::size_t a = i;
      while (a < t.size() && (znakMena(t[a]) || t[a] == ':')) ++a;
      if (t.substr(a, 2) == "=\"") {
        const auto koniec = t.find('"', a + 2);
        if (koniec != std::string_view::npos && bezZnakovHtml(t.substr(a + 2, koniec - a - 2))) {
          dopis(i);
          // The value span covers both quotes, because the substring runs from a + 1 through
          // koniec.
          r += "<span class=\"x-a\">" + Html::escapuj(t.substr(i, a - i)) + "</span>=<span class=\"x-v\">" +
               Html::escapuj(t.substr(a + 1, koniec - a)) + "</span>";
          i = obycajny = koniec + 1;
          continue;
        }
      }
      // Without a usable value the whole word is skipped and left in the plain text.
      i = a;
      continue;
    }
    ++i;
  }
  dopis(t.size());
  return r + "</pre>";
}

// The datum key holding a string is formatted as a date, and ocak or je holding a number are
// formatted as amounts. Every other parameter passes through unchanged, and the order is kept.
Parametre parametreSpravy(Jazyk jazyk, const ParametreUpozornenia& param) {
  Parametre r;
  for (const auto& [k, v] : param) {
    if (k == "datum" && std::holds_alternative<std::string>(v)) r.emplace_back(k, formatujDatum(jazyk, std::get<std::string>(v)));
    else if ((k == "ocak" || k == "je") && std::holds_alternative<double>(v)) r.emplace_back(k, formatujSumu(jazyk, std::get<double>(v)));
    else r.emplace_back(k, v);
  }
  return r;
}

// The message key is the finding's key prefixed with "k.".
std::string textUpozornenia(Jazyk jazyk, const Upozornenie& u) { return preklad(jazyk, "k." + u.kluc, parametreSpravy(jazyk, u.param)); }

Html zoznamKontrol(Jazyk jazyk, const std::vector<Upozornenie>& vsetky, std::size_t najviac) {
  // The side panel's short form lists the first findings and links to the whole list; its badges
  // count all of them.
  const std::span<const Upozornenie> f(vsetky.data(), std::min(vsetky.size(), najviac));
  std::size_t chyb = 0, varovani = 0, info = 0;
  for (const auto& u : vsetky) {
    chyb += u.uroven == Uroven::chyba;
    varovani += u.uroven == Uroven::varovanie;
    info += u.uroven == Uroven::info;
  }
  Html r;
  // Badges appear only when f is non-empty, and each badge is written only for a non-zero count.
  if (!f.empty()) {
    r += "<div class=\"stav-riadok\">";
    auto stitok = [&](std::size_t n, std::string_view trieda, const char* kluc) {
      if (n)
        r += "<span" + Html::atribut("class", "stitok " + std::string(trieda)) + ">" +
             Html::escapuj(preklad(jazyk, kluc, {{"n", static_cast<double>(n)}})) + "</span>";
    };
    stitok(chyb, "chyba", "stavChyby");
    stitok(varovani, "varovanie", "stavVarovania");
    stitok(info, "info", "stavInfo");
    r += "</div>";
  } else {
    r += "<div class=\"stav ok\">✓ " + Html::escapuj(preklad(jazyk, "stavOk")) + "</div>";
  }
  r += "<ul class=\"kontroly\">";
  for (const auto& u : f) {
    // Any level other than chyba or varovanie gets the "i" icon.
    const Html ikona = u.uroven == Uroven::chyba ? Html("!") : u.uroven == Uroven::varovanie ? Html("?") : Html("i");
    r += "<li" + Html::atribut("class", nazovUrovne(u.uroven)) + "><span class=\"ikona\" aria-hidden=\"true\">" + ikona +
         "</span><span>" + Html::escapuj(textUpozornenia(jazyk, u));
    if (!u.kod.empty()) r += " <span class=\"kod\">" + Html::escapuj(u.kod) + "</span>";
    r += "</span></li>";
  }
  r += "</ul>";
  // The button appears only when the list was cut, shows the total count, and its data attributes
  // name the detail tab kontrola.
  if (vsetky.size() > f.size())
    r += "<button type=\"button\" class=\"tl maly\" data-akcia=\"detail-tab\" data-hodnota=\"kontrola\">… " +
         Html::cislo(static_cast<std::int64_t>(vsetky.size())) + "</button>";
  return r + "<p class=\"muted mala\">" + Html::escapuj(preklad(jazyk, "kontrolaPopis")) + "</p>";
}

}  // namespace kvadrel
