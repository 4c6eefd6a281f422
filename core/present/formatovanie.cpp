#include "present/formatovanie.h"

#include <unicode/dcfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numberformatter.h>
#include <unicode/resbund.h>
#include <unicode/uchar.h>
#include <unicode/ucurr.h>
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

std::string utf8(const icu::UnicodeString& u) {
  std::string r;
  u.toUTF8String(r);
  return r;
}

// ICU's formatter with a currency unit, built per language and currency.
const nf::LocalizedNumberFormatter* formatovacMeny(Jazyk jazyk, std::string_view mena) {
  return cache().daj(std::string(kodJazyka(jazyk)) + "|" + std::string(mena), [&]() -> std::optional<nf::LocalizedNumberFormatter> {
    UErrorCode e = U_ZERO_ERROR;
    const std::u16string kod(mena.begin(), mena.end());
    icu::CurrencyUnit jednotka(kod.c_str(), e);
    if (U_FAILURE(e)) return std::nullopt;
    return nf::NumberFormatter::withLocale(lokalita(jazyk))
        .unit(jednotka)
        .precision(nf::Precision::fixedFraction(2))
        .roundingMode(UNUM_ROUND_HALFUP);
  });
}

// An amount in a currency is the two-decimal number of `cislo` (with its sign) and the currency symbol
// placed as the locale's currency pattern places it. ICU's currency formatter gives the same text, but
// its first amount builds two whole-Unicode character sets (currency spacing: whether a no-break space
// goes between a symbol ending in a letter and a digit), most of a short command's work. The layout is
// taken from the same data ICU reads; where it is anything but the plain "¤#,##0.00" / "#,##0.00 ¤"
// shapes with the plain number's separators and ICU's default spacing rule, ICU formats the amount.
struct RozlozenieMeny {
  std::string pred, po;  // around the number, the minus sign coming first
};

// The locale's pattern of a style ("currencyFormat", "decimalFormat") for Latin digits, looked up as
// ICU's number formatter looks it up.
std::optional<icu::UnicodeString> vzor(const icu::Locale& lok, const char* styl) {
  UErrorCode e = U_ZERO_ERROR;
  icu::ResourceBundle b(nullptr, lok, e);
  const auto v = b.getWithFallback("NumberElements", e).getWithFallback("latn", e).getWithFallback("patterns", e)
                     .getWithFallback(styl, e).getString(e);
  if (U_FAILURE(e)) return std::nullopt;
  return v;
}

std::optional<RozlozenieMeny> rozlozenie(Jazyk jazyk, std::string_view mena) {
  const auto& lok = lokalita(jazyk);
  const auto mVzor = vzor(lok, "currencyFormat"), cVzor = vzor(lok, "decimalFormat");
  if (!mVzor || !cVzor) return std::nullopt;
  // One sub-pattern (the negative one is the positive one after the minus sign), no quoting, one ¤.
  for (const auto* v : {&*mVzor, &*cVzor})
    if (v->indexOf(u';') >= 0 || v->indexOf(u'\'') >= 0) return std::nullopt;
  const int32_t mena1 = mVzor->indexOf(u'¤');
  if (mena1 < 0 || mVzor->indexOf(u'¤', mena1 + 1) >= 0) return std::nullopt;
  // The number part: from the first to the last of "#0,." in each pattern; the integer parts (the
  // grouping) must agree, the fractions do not matter (the precision is set).
  auto cast = [](const icu::UnicodeString& v, int32_t& od, int32_t& po) {
    od = -1;
    po = -1;
    for (int32_t i = 0; i < v.length(); ++i)
      if (v[i] == u'#' || v[i] == u'0' || v[i] == u',' || v[i] == u'.') {
        if (od < 0) od = i;
        po = i + 1;
      }
  };
  int32_t mOd, mPo, cOd, cPo;
  cast(*mVzor, mOd, mPo);
  cast(*cVzor, cOd, cPo);
  if (mOd < 0 || cOd != 0 || cPo != cVzor->length()) return std::nullopt;
  auto celaCast = [](const icu::UnicodeString& v, int32_t od, int32_t po) {
    const int32_t bodka = v.indexOf(u'.', od);
    return v.tempSubStringBetween(od, bodka >= 0 && bodka < po ? bodka : po);
  };
  if (celaCast(*mVzor, mOd, mPo) != celaCast(*cVzor, cOd, cPo)) return std::nullopt;
  const auto pred = mVzor->tempSubStringBetween(0, mOd), po = mVzor->tempSubStringBetween(mPo);
  if (!(mena1 < mOd ? po.isEmpty() : pred.isEmpty())) return std::nullopt;
  // Besides ¤ only spaces in the affix, taken as they are.
  const auto afix = mena1 < mOd ? pred : po;
  for (int32_t i = 0; i < afix.length(); ++i)
    if (afix[i] != u'¤' && afix[i] != u' ' && afix[i] != u'\u00a0' && afix[i] != u'\u202f') return std::nullopt;

  // The symbols as ICU's formatter sets them up for the currency; a currency with a pattern and
  // separators of its own in this locale is left to ICU.
  const std::u16string kod(mena.begin(), mena.end());
  UErrorCode e = U_ZERO_ERROR;
  icu::DecimalFormatSymbols sym(lok, e);
  sym.setCurrency(kod.c_str(), e);
  if (U_FAILURE(e) || sym.getCurrencyPattern()) return std::nullopt;
  using S = icu::DecimalFormatSymbols;
  if (sym.getConstSymbol(S::kMonetarySeparatorSymbol) != sym.getConstSymbol(S::kDecimalSeparatorSymbol) ||
      sym.getConstSymbol(S::kMonetaryGroupingSeparatorSymbol) != sym.getConstSymbol(S::kGroupingSeparatorSymbol))
    return std::nullopt;
  if (sym.getConstSymbol(S::kMinusSignSymbol) != u"-") return std::nullopt;
  UBool vyber = false;
  int32_t dlzka = 0;
  const UChar* s = ucurr_getName(kod.c_str(), lok.getName(), UCURR_SYMBOL_NAME, &vyber, &dlzka, &e);
  if (U_FAILURE(e) || vyber || dlzka == 0) return std::nullopt;
  const icu::UnicodeString symbol(s, dlzka);
  icu::UnicodeString a = pred, b = po;
  a.findAndReplace(u"¤", symbol);
  b.findAndReplace(u"¤", symbol);

  // Currency spacing, where the symbol touches the number: ICU inserts its text when the symbol's
  // character at the number is neither a symbol nor a separator and the number's is a decimal digit
  // (the root rule, which the locale must not change). Amounts always begin and end with a digit here.
  const bool predCislom = mena1 < mOd && mena1 + 1 == mOd, zaCislom = mena1 >= mPo && mena1 == mPo;
  if (predCislom || zaCislom) {
    const bool poMene = zaCislom;
    if (sym.getPatternForCurrencySpacing(UNUM_CURRENCY_MATCH, poMene, e) != u"[[:^S:]&[:^Z:]]" ||
        sym.getPatternForCurrencySpacing(UNUM_CURRENCY_SURROUNDING_MATCH, poMene, e) != u"[:digit:]" || U_FAILURE(e))
      return std::nullopt;
    const UChar32 z = predCislom ? symbol.char32At(symbol.length() - 1) : symbol.char32At(0);
    const auto mask = U_GET_GC_MASK(z);
    if (!(mask & (U_GC_S_MASK | U_GC_Z_MASK))) {
      const auto vlozit = sym.getPatternForCurrencySpacing(UNUM_CURRENCY_INSERT, poMene, e);
      if (U_FAILURE(e)) return std::nullopt;
      if (predCislom) a += vlozit;
      else b.insert(0, vlozit);
    }
  }
  return RozlozenieMeny{utf8(a), utf8(b)};
}

const std::optional<RozlozenieMeny>& rozlozenieMeny(Jazyk jazyk, std::string_view mena) {
  static std::mutex m;
  static std::map<std::string, std::optional<RozlozenieMeny>> r;
  std::lock_guard l(m);
  const std::string kluc = std::string(kodJazyka(jazyk)) + "|" + std::string(mena);
  auto it = r.find(kluc);
  if (it == r.end()) it = r.emplace(kluc, rozlozenie(jazyk, mena)).first;
  return it->second;
}
}  // namespace

std::string formatujSumuIcu(Jazyk jazyk, const Cislo& x, std::string_view mena) {
  if (!x || !std::isfinite(*x)) return {};
  if (jeKodMeny(mena))
    if (const auto* f = formatovacMeny(jazyk, mena)) {
      auto r = formatuj(*f, *x);
      if (!r.empty()) return r;
    }
  return cislo(jazyk, *x, 2, 2);
}

std::string formatujSumu(Jazyk jazyk, const Cislo& x, std::string_view mena) {
  if (!x || !std::isfinite(*x)) return {};
  if (!jeKodMeny(mena)) return cislo(jazyk, *x, 2, 2);
  // A code ICU takes no currency for has no layout either: the ICU path then gives the plain number.
  const auto& r = rozlozenieMeny(jazyk, mena);
  if (!r) return formatujSumuIcu(jazyk, x, mena);
  auto c = cislo(jazyk, *x, 2, 2);
  if (c.empty()) return formatujSumuIcu(jazyk, x, mena);
  // The minus sign (ASCII in both locales) stays in front of the whole amount.
  const bool zaporne = c[0] == '-';
  return (zaporne ? "-" : "") + r->pred + c.substr(zaporne ? 1 : 0) + r->po;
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
