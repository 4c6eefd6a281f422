/*
 * Makes an untrusted relative path into safe components, builds the k-th fallback name for a path
 * that is taken, and plans an archive from items in order. naplanujArchiv runs each item through
 * bezpecnaRelativna and spojRelativnu, then tries volneMeno with k = 1, 2, … against the paths
 * already claimed in the same call. Its only state is a map from claimed paths to the bytes stored
 * there, and it lives for one call.
 */
#include "export/archiv.h"

#include <unordered_map>

namespace kvadrel {

namespace {
bool biely(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Trims both ends by the six ASCII white-space characters and leaves inner spaces alone.
std::string_view orez(std::string_view s) {
  while (!s.empty() && biely(s.front())) s.remove_prefix(1);
  while (!s.empty() && biely(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

std::variant<std::vector<std::string>, std::string> bezpecnaRelativna(std::string_view vstup) {
  const auto t = orez(vstup);
  if (t.empty()) return std::string("prázdna cesta");
  // A leading slash or backslash counts as absolute, and so does a drive letter followed by a
  // colon, such as "C:x".
  if (t.front() == '/' || t.front() == '\\' ||
      (t.size() >= 2 && t[1] == ':' && ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'))))
    return "absolútna cesta nie je povolená: " + std::string(vstup);
  std::vector<std::string> casti;
  std::size_t i = 0;
  // The loop runs while i <= size so that the last component is read too, whether it follows the
  // final separator or the path has no separator at all. After that i passes t.size() and the loop
  // ends.
  while (i <= t.size()) {
    auto j = t.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = t.size();
    const auto kus = orez(t.substr(i, j - i));
    i = j + 1;
    if (kus.empty() || kus == ".") continue;
    if (kus == "..") return "cesta nesmie obsahovať „..“: " + std::string(vstup);
    std::string c;
    for (char ch : kus)
      c += (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F || std::string_view("\"*:<>?|").find(ch) != std::string_view::npos) ? '_' : ch;
    while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
    if (c.empty()) c = "_";
    // The stem is the part before the first dot, upper-cased, so "con.txt" and "Com3.log" are
    // recognised as device names and become "_con.txt" and "_Com3.log".
    std::string kmen = c.substr(0, c.find('.'));
    for (auto& ch : kmen)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    bool rezervovane = kmen == "CON" || kmen == "PRN" || kmen == "AUX" || kmen == "NUL";
    if (kmen.size() == 4 && (kmen.starts_with("COM") || kmen.starts_with("LPT")) && kmen[3] >= '1' && kmen[3] <= '9')
      rezervovane = true;
    if (rezervovane) c = "_" + c;
    casti.push_back(std::move(c));
  }
  if (casti.empty()) return "neplatná cesta: " + std::string(vstup);
  return casti;
}

std::string volneMeno(const std::string& cesta, unsigned k) {
  if (k <= 1) return cesta;
  const auto lomka = cesta.find_last_of('/');
  const std::string priecinok = lomka == std::string::npos ? "" : cesta.substr(0, lomka + 1);
  const std::string meno = lomka == std::string::npos ? cesta : cesta.substr(lomka + 1);
  const auto bodka = meno.rfind('.');
  // A leading dot marks a hidden name rather than an extension: ".bashrc" with k = 2 gives
  // ".bashrc (2)", while "a.tar.gz" gives "a.tar (2).gz".
  const bool bezPripony = bodka == std::string::npos || bodka == 0 || meno == "..";
  const std::string kmen = bezPripony ? meno : meno.substr(0, bodka);
  const std::string pripona = bezPripony ? "" : meno.substr(bodka);
  return priecinok + kmen + " (" + std::to_string(k) + ")" + pripona;
}

PlanArchivu naplanujArchiv(const std::vector<PolozkaArchivu>& polozky) {
  PlanArchivu r;
  std::unordered_map<std::string, std::string_view> obsadene;  // path -> bytes stored there
  for (const auto& po : polozky) {
    // Every item gets an entry, refused ones included, so cesty stays aligned with polozky by
    // index.
    auto& cesta = r.cesty.emplace_back();
    const auto p = bezpecnaRelativna(po.relativna);
    if (const auto* chyba = std::get_if<std::string>(&p)) {
      r.chyby.push_back(*chyba);
      continue;
    }
    const auto zaklad = spojRelativnu(std::get<0>(p));
    bool hotovo = false;
    // k = 1 tries the path itself, and the first free name claims it. A taken name that holds the
    // same bytes counts the item as skipped and leaves its entry empty. After 9999 tries the item
    // is refused.
    for (unsigned k = 1; k <= 9999 && !hotovo; ++k) {
      auto c = volneMeno(zaklad, k);
      const auto [it, nove] = obsadene.try_emplace(c, po.data);
      if (nove) {
        cesta = std::move(c);
        ++r.zapisane;
        hotovo = true;
      } else if (it->second == po.data) {
        ++r.preskocene;
        hotovo = true;
      }
    }
    if (!hotovo) r.chyby.push_back(zaklad + ": príliš veľa súborov s rovnakým menom");
  }
  return r;
}

std::string spojRelativnu(const std::vector<std::string>& casti) {
  std::string r;
  for (const auto& c : casti) r += (r.empty() ? "" : "/") + c;
  return r;
}

}  // namespace kvadrel
