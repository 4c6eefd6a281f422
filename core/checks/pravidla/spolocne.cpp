#include "checks/pravidla/spolocne.h"

#include <algorithm>
#include <unordered_map>

#include "checks/pravidla/data.h"
#include "zaklad/cisla.h"

namespace kvadrel::pravidla {

namespace {
void pridajUzly(std::vector<Uzol>& u, Prvok p, int rodic) {
  const int ja = static_cast<int>(u.size());
  u.push_back(Uzol{p, rodic, p.lokalneMeno()});
  for (const auto& d : p.deti()) pridajUzly(u, d, ja);
}
bool medzera(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
}  // namespace

Dokument::Dokument(Prvok k) : koren(k) {
  if (k) pridajUzly(uzly, k, -1);
  for (int i = 0; i < static_cast<int>(uzly.size()); ++i) {
    menom[uzly[i].meno].push_back(i);
    for (const auto& [meno, hodnota] : uzly[i].p.atributy()) atributy.insert(meno);
  }
}

const std::vector<int>& Dokument::sMenom(std::string_view meno) const {
  static const std::vector<int> kZiadne;
  const auto it = menom.find(meno);
  return it == menom.end() ? kZiadne : it->second;
}

std::vector<int> Dokument::podlaMena(std::string_view meno, std::string_view rodic) const {
  std::vector<int> r;
  for (int i : sMenom(meno))
    if (rodic.empty() || menoRodica(i) == rodic) r.push_back(i);
  return r;
}

void Porusenia::pridaj(std::string_view id) {
  if (std::find(ids_.begin(), ids_.end(), id) == ids_.end()) ids_.emplace_back(id);
}

std::string nsp(std::string_view s) {
  std::string r;
  bool medzi = false;
  for (char c : s) {
    if (medzera(c)) {
      medzi = !r.empty();
      continue;
    }
    if (medzi) r += ' ';
    medzi = false;
    r += c;
  }
  return r;
}

std::string t(Prvok p, std::string_view cesta) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  return e ? nsp(e.surovyText()) : std::string();
}

std::string velke(std::string s) {
  for (auto& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::optional<double> decTextu(std::string_view s) {
  while (!s.empty() && medzera(s.front())) s.remove_prefix(1);
  while (!s.empty() && medzera(s.back())) s.remove_suffix(1);
  if (s.empty()) return std::nullopt;
  std::string_view x = s;
  if (x.front() == '+' || x.front() == '-') x.remove_prefix(1);
  bool cifra = false, bodka = false;
  for (char c : x) {
    if (c >= '0' && c <= '9') cifra = true;
    else if (c == '.' && !bodka) bodka = true;
    else return std::nullopt;
  }
  if (!cifra) return std::nullopt;
  std::string kopia(s.front() == '+' ? s.substr(1) : s);
  return cisla::zTextu(kopia);
}

std::optional<double> dec(Prvok p, std::string_view cesta) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  if (!e) return std::nullopt;
  return decTextu(e.surovyText());
}

std::size_t desatinne(Prvok p, std::string_view cesta) {
  const auto e = cesta.empty() ? p : p.prvy(cesta);
  if (!e) return 0;
  const auto s = e.surovyText();
  const auto b = s.find('.');
  return b == std::string_view::npos ? 0 : s.size() - b - 1;
}

bool vZozname(std::string_view zoznam, std::string_view kod) {
  if (kod.empty() || kod.find(' ') != std::string_view::npos) return false;
  std::size_t i = 0;
  while (i <= zoznam.size()) {
    auto j = zoznam.find(' ', i);
    if (j == std::string_view::npos) j = zoznam.size();
    if (zoznam.substr(i, j - i) == kod) return true;
    i = j + 1;
  }
  return false;
}

std::string_view kodyPravidla(std::string_view id) {
  static const auto mapa = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const auto& z : zoznamyKodov()) m.emplace(z.id, z.kody);
    return m;
  }();
  const auto it = mapa.find(id);
  return it == mapa.end() ? std::string_view() : it->second;
}

std::optional<bool> indikator(Prvok ac) {
  const auto s = t(ac, "ChargeIndicator");
  if (s == "true" || s == "1") return true;
  if (s == "false" || s == "0") return false;
  return std::nullopt;
}

bool jeVat(Prvok k) {
  for (const auto& s : k.vsetky("TaxScheme/ID"))
    if (velke(t(s)) == "VAT") return true;
  return false;
}

}  // namespace kvadrel::pravidla
