#include "present/formatovanie.h"

#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

#include "present/slovnik.h"

namespace kvadrel {

namespace {
namespace nf = icu::number;

const icu::Locale& lokalita(Jazyk jazyk) {
  static const icu::Locale sk("sk", "SK"), en("en", "GB");
  return jazyk == Jazyk::en ? en : sk;
}

// Formatters are built on first use per key and kept for the life of the process.
class Cache {
 public:
  const nf::LocalizedNumberFormatter* daj(const std::string& kluc,
                                          const std::function<std::optional<nf::LocalizedNumberFormatter>()>& vytvor) {
    std::lock_guard l(m_);
    auto it = f_.find(kluc);
    if (it == f_.end()) {
      auto f = vytvor();
      it = f_.emplace(kluc, f ? std::make_unique<nf::LocalizedNumberFormatter>(std::move(*f)) : nullptr).first;
    }
    return it->second.get();
  }

 private:
  std::mutex m_;
  std::map<std::string, std::unique_ptr<nf::LocalizedNumberFormatter>> f_;
};
Cache& cache() {
  static Cache c;
  return c;
}

std::string formatuj(const nf::LocalizedNumberFormatter& f, double x) {
  UErrorCode e = U_ZERO_ERROR;
  const auto u = f.formatDouble(x, e).toString(e);
  std::string r;
  if (U_SUCCESS(e)) u.toUTF8String(r);
  return r;
}

std::string cislo(Jazyk jazyk, double x, int minD, int maxD) {
  const auto* f = cache().daj(std::string(kodJazyka(jazyk)) + "|" + std::to_string(minD) + "|" + std::to_string(maxD), [&] {
    return std::optional(nf::NumberFormatter::withLocale(lokalita(jazyk))
                             .precision(nf::Precision::minMaxFraction(minD, maxD))
                             .roundingMode(UNUM_ROUND_HALFUP));
  });
  return formatuj(*f, x);
}

bool jeKodMeny(std::string_view m) {
  return m.size() == 3 && std::all_of(m.begin(), m.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
}  // namespace

std::string formatujSumu(Jazyk jazyk, const Cislo& x, std::string_view mena) {
  if (!x || !std::isfinite(*x)) return {};
  if (jeKodMeny(mena)) {
    const auto* f = cache().daj(std::string(kodJazyka(jazyk)) + "|" + std::string(mena), [&]() -> std::optional<nf::LocalizedNumberFormatter> {
      UErrorCode e = U_ZERO_ERROR;
      const std::u16string kod(mena.begin(), mena.end());
      icu::CurrencyUnit jednotka(kod.c_str(), e);
      if (U_FAILURE(e)) return std::nullopt;
      return nf::NumberFormatter::withLocale(lokalita(jazyk))
          .unit(jednotka)
          .precision(nf::Precision::fixedFraction(2))
          .roundingMode(UNUM_ROUND_HALFUP);
    });
    if (f) {
      auto r = formatuj(*f, *x);
      if (!r.empty()) return r;
    }
  }
  return cislo(jazyk, *x, 2, 2);
}

std::string formatujCislo(Jazyk jazyk, const Cislo& x, int desatinne) {
  if (!x || !std::isfinite(*x)) return {};
  return cislo(jazyk, *x, 0, desatinne);
}

std::string formatujCenu(Jazyk jazyk, const Cislo& x) {
  if (!x || !std::isfinite(*x)) return {};
  return cislo(jazyk, *x, 2, 6);
}

std::string formatujDatum(Jazyk jazyk, const Text& datum) {
  if (!datum || datum->empty()) return {};
  const auto& t = *datum;
  const auto a = t.find('-');
  const auto b = a == std::string::npos ? a : t.find('-', a + 1);
  if (b == std::string::npos || t.find('-', b + 1) != std::string::npos) return t;
  const auto rok = t.substr(0, a), mesiac = t.substr(a + 1, b - a - 1), den = t.substr(b + 1);
  if (rok.empty() || mesiac.empty() || den.empty()) return t;
  if (jazyk == Jazyk::en) return den + "/" + mesiac + "/" + rok;
  auto bezNul = [](const std::string& s) {
    const auto i = s.find_first_not_of('0');
    return i == std::string::npos ? std::string("0") : s.substr(i);
  };
  return bezNul(den) + ". " + bezNul(mesiac) + ". " + rok;
}

std::string formatujVelkost(Jazyk jazyk, std::uint64_t b) {
  if (b < 1024) return std::to_string(b) + " B";
  if (b < 1024 * 1024) return formatujCislo(jazyk, static_cast<double>(b) / 1024, 1) + " kB";
  return formatujCislo(jazyk, static_cast<double>(b) / 1024 / 1024, 1) + " MB";
}

Text nazovKrajiny(const Text& kod, std::string_view jazyk) {
  if (!kod) return std::nullopt;
  std::string k = *kod;
  for (auto& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const bool pismena = k.size() == 2 && std::all_of(k.begin(), k.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
  const bool cislice = k.size() == 3 && std::all_of(k.begin(), k.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!pismena && !cislice) return *kod;
  icu::UnicodeString meno;
  icu::Locale("", k.c_str()).getDisplayCountry(jazyk == "sk" ? icu::Locale("sk") : icu::Locale("en"), meno);
  std::string r;
  meno.toUTF8String(r);
  return r.empty() ? *kod : r;
}

std::string escapujHtml(std::string_view s) {
  std::string r;
  r.reserve(s.size() + 16);
  for (char c : s) {
    switch (c) {
      case '&': r += "&amp;"; break;
      case '<': r += "&lt;"; break;
      case '>': r += "&gt;"; break;
      case '"': r += "&quot;"; break;
      case '\'': r += "&#39;"; break;
      default: r += c;
    }
  }
  return r;
}

std::string escapujSRiadkami(std::string_view s) {
  const auto e = escapujHtml(s);
  std::string r;
  r.reserve(e.size());
  for (std::size_t i = 0; i < e.size(); ++i) {
    if (e[i] == '\r' && i + 1 < e.size() && e[i + 1] == '\n') {
      r += "<br>";
      ++i;
    } else if (e[i] == '\n') {
      r += "<br>";
    } else {
      r += e[i];
    }
  }
  return r;
}

}  // namespace kvadrel
