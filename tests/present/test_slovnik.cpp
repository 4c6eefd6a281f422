/*
 * Tests the text dictionary and the language-aware formatters from the outside. The first test
 * requires that every dictionary key has a non-empty Slovak and English text and that both texts
 * use the same {name} placeholders. The next test requires that preklad fills those placeholders
 * with the arguments it is given. The formatter tests cover amounts, plain numbers, prices, dates,
 * sizes and country names for each language. SumyAkoIcu holds formatujSumu to formatujSumuIcu over
 * a grid of languages, currencies and amounts. The last test checks lookups in the code lists,
 * which give back the code itself, nothing or an empty string for an unknown code, depending on
 * the list.
 */
#include <gtest/gtest.h>

#include "pomocky.h"

#include <regex>
#include <set>

#include "present/formatovanie.h"
#include "present/slovnik.h"
#include "reader/ciselniky.h"

using namespace kvadrel;

// The language of the texts a test expects, unless the test names another.
constexpr auto jazyk = Jazyk::sk;

namespace {
// A multiset, so a placeholder used twice in one language must also occur twice in the other. Only
// ASCII letters between braces count: "{}" or "{a1}" is not collected.
std::multiset<std::string> zastupky(std::string_view t) {
  std::multiset<std::string> r;
  // Static, so the pattern is compiled once and shared by every call.
  static const std::regex re(R"(\{[a-zA-Z]+\})");
  // The regex iterator walks std::string iterators, so the view is copied first.
  const std::string s(t);
  for (auto it = std::sregex_iterator(s.begin(), s.end(), re); it != std::sregex_iterator(); ++it) r.insert(it->str());
  return r;
}

}  // namespace

TEST(Slovnik, RovnakeKlucaAZastupky) {
  const auto kluce = klucSlovnika();
  // Together with the next check this means 396 keys and no key listed twice; adding or removing a
  // dictionary entry means changing both numbers.
  EXPECT_EQ(kluce.size(), 396u);
  EXPECT_EQ(std::set<std::string_view>(kluce.begin(), kluce.end()).size(), 396u);
  for (const auto k : kluce) {
    const char* sk = textSlovnika(k, Jazyk::sk);
    const char* en = textSlovnika(k, Jazyk::en);
    // The assertion stops the loop before zastupky or string_view could be handed a null pointer.
    ASSERT_TRUE(sk && en) << k;
    // If the placeholder sets differed, an argument would show in one language and stay as a
    // literal {name} in the other.
    EXPECT_EQ(zastupky(sk), zastupky(en)) << k;
    EXPECT_FALSE(std::string_view(sk).empty() || std::string_view(en).empty()) << k;
  }
}

TEST(Slovnik, Preklad) {
  // An unknown key comes back unchanged, and a placeholder with no matching argument stays in the
  // text as written.
  EXPECT_EQ(preklad(jazyk, "druh.neexistuje"), "druh.neexistuje");
  EXPECT_EQ(preklad(jazyk, "k.riadokBezMnozstva", {{"r", std::string("3")}}), "Riadok 3: chýba množstvo.");
  EXPECT_EQ(preklad(jazyk, "k.riadokBezMnozstva"), "Riadok {r}: chýba množstvo.");
  EXPECT_EQ(preklad(jazyk, "k.chybaEndpoint", {{"kto", std::string("dod")}}),
            "Chýba elektronická adresa (dodávateľ) — v Peppol sieti je povinná.");
  EXPECT_EQ(preklad(Jazyk::en, "k.chybaEndpoint", {{"kto", std::string("dod")}}),
            "Electronic address (seller) is missing — mandatory in Peppol.");
  // Values are inserted literally and never scanned again.
  EXPECT_EQ(preklad(jazyk, "k.ibanNeplatny", {{"iban", std::string("$1 {iban} {r}")}, {"r", std::string("x")}}),
            "IBAN $1 {iban} {r} nemá platnú kontrolnú číslicu.");
  // Slovak text here has no plural choice, and 1.0 is printed without a decimal part.
  EXPECT_EQ(preklad(jazyk, "dokladov", {{"n", 1.0}}), "1 dokladov");
  // Double arguments are printed as najkratsieCislo prints them: 5.5, 0.1 and 2.0 become "5.5",
  // "0.1" and "2".
  EXPECT_EQ(preklad(Jazyk::en, "k.nesediDanSadzby", {{"sadzba", 5.5}, {"kat", std::string("S")}, {"ocak", 0.1}, {"je", 2.0}}),
            "VAT for rate 5.5 % (S) does not match: base × rate = 0.1, document 2.");
  // Numbers stay in plain decimal notation however large or small.
  const std::vector<std::pair<double, const char*>> cisla{
      {100000, "100000"}, {200000, "200000"}, {1e21, "1000000000000000000000"}, {-0.0, "0"},
      {0.0000001, "0.0000001"}, {12.5, "12.5"}, {-3, "-3"}};
  for (const auto& [x, text] : cisla) EXPECT_EQ(najkratsieCislo(x), text) << text;
  // The largest finite double has 309 digits before the point, and all of them are written out.
  EXPECT_EQ(najkratsieCislo(1.7976931348623157e308).size(), 309u);
  // The English plural is chosen, and the number in the argument has no thousands separators.
  EXPECT_EQ(preklad(Jazyk::en, "dokladov", {{"n", 1e5}}), "100000 documents");
  // Shadows the file-level language for the rest of this test.
  const auto jazyk = Jazyk::en;
  EXPECT_EQ(preklad(jazyk, "druh.dobropis"), "Credit note");
}

TEST(Formatovanie, Sumy) {
  const std::string nbsp = "\xC2\xA0";
  // Slovak layout: no-break space between thousands groups, a decimal comma, and the sign after
  // the amount, set off by a no-break space.
  EXPECT_EQ(formatujSumu(jazyk, 1234567.891, "EUR"), "1" + nbsp + "234" + nbsp + "567,89" + nbsp + "€");
  EXPECT_EQ(formatujSumu(jazyk, 0.0), "0,00");
  // With no currency argument only the number is shown, and an absent amount gives an empty
  // string.
  EXPECT_EQ(formatujSumu(jazyk, std::nullopt), "");
  // Only the upper-case code is recognised: "eur" and the sign "€" itself add no currency mark at
  // all.
  EXPECT_EQ(formatujSumu(jazyk, 1234.5, "eur"), "1" + nbsp + "234,50");
  EXPECT_EQ(formatujSumu(jazyk, 1234.5, "€"), "1" + nbsp + "234,50");
  // The double nearest to 1.005 lies just below it, yet the expected result is rounded up to 1,01.
  EXPECT_EQ(formatujSumu(jazyk, 1.005, "EUR"), "1,01" + nbsp + "€");
  // formatujCislo drops trailing zeros and keeps up to four decimals, so 1234.56789 becomes "1
  // 234,5679". formatujCenu keeps at least two decimals and up to six.
  EXPECT_EQ(formatujCislo(jazyk, 12.5), "12,5");
  EXPECT_EQ(formatujCislo(jazyk, 3.0), "3");
  EXPECT_EQ(formatujCislo(jazyk, 1234.56789), "1" + nbsp + "234,5679");
  EXPECT_EQ(formatujCenu(jazyk, 10.0), "10,00");
  EXPECT_EQ(formatujCenu(jazyk, 0.123456), "0,123456");
  EXPECT_EQ(formatujSumu(jazyk, 1234.5, "EUR"), "1" + nbsp + "234,50" + nbsp + "€");
  const auto jazyk = Jazyk::en;
  // English puts the euro sign before the amount with no space.
  EXPECT_EQ(formatujSumu(jazyk, 1234567.891, "EUR"), "€1,234,567.89");
  EXPECT_EQ(formatujSumu(jazyk, 1234.5, "EUR"), "€1,234.50");
  EXPECT_EQ(formatujSumu(jazyk, 0.0), "0.00");
  // A currency shown by its letter code is also placed first, but set off by a no-break space.
  EXPECT_EQ(formatujSumu(jazyk, 5.0, "CZK"), "CZK" + nbsp + "5.00");
  EXPECT_EQ(formatujCislo(jazyk, 12.5), "12.5");
  EXPECT_EQ(formatujCenu(jazyk, 0.123456), "0.123456");
}

// Amounts in a currency are laid out from the locale's pattern without ICU's currency formatter (whose
// first use is costly); ICU's own result is the witness, byte for byte, over signs, rounding, zero,
// grouping, huge values and currencies whose symbol is a sign, letters next to the number (currency
// spacing), a symbol of another locale, one without a symbol and one with no data at all.
TEST(Formatovanie, SumyAkoIcu) {
  // 22 amounts: halfway cases such as 0.005, 2.675 and 999.995, both signs of zero, and magnitudes
  // from 1e15 up.
  const double sumy[] = {0.0, -0.0, 0.001, -0.001, 0.004, -0.004, 0.005, -0.005, 1.0, -1.0, 1.005, 2.675, 999.995,
                         -999.995, 1234.5, -1234.5, 12345.678, 1234567.891, -1234567.891, 1e15, -9.87654321e17, 1e21};
  // 18 codes; together with the two languages and the amounts above, that gives 792 comparisons.
  const char* meny[] = {"EUR", "CZK", "USD", "GBP", "HUF", "PLN", "CHF", "JPY", "SEK", "INR", "BGN", "RON",
                        "XAF", "XXX", "ZZZ", "PTE", "CVE", "ESP"};
  for (auto j : {Jazyk::sk, Jazyk::en})
    for (const char* m : meny)
      for (double x : sumy)
        EXPECT_EQ(formatujSumu(j, x, m), formatujSumuIcu(j, x, m)) << kodJazyka(j) << " " << m << " " << x;
}

TEST(Formatovanie, DatumyVelkostiKrajiny) {
  // Month and day lose their leading zeros in Slovak, whether or not the input has them.
  EXPECT_EQ(formatujDatum(jazyk, "2025-03-05"), "5. 3. 2025");
  EXPECT_EQ(formatujDatum(jazyk, "2025-3-5"), "5. 3. 2025");
  // A value that is not a full date is returned as given.
  EXPECT_EQ(formatujDatum(jazyk, "2025-03"), "2025-03");
  EXPECT_EQ(formatujDatum(jazyk, std::nullopt), "");
  // Sizes go up in steps of 1024. 1536 is 1.5 × 1024 and shows one decimal, while a whole step
  // such as 1024 or 1048576 shows none.
  EXPECT_EQ(formatujVelkost(jazyk, 0), "0 B");
  EXPECT_EQ(formatujVelkost(jazyk, 1023), "1023 B");
  EXPECT_EQ(formatujVelkost(jazyk, 1024), "1 kB");
  EXPECT_EQ(formatujVelkost(jazyk, 1536), "1,5 kB");
  EXPECT_EQ(formatujVelkost(jazyk, 1048576), "1 MB");
  // The language is passed as a code string. Country codes are matched in either case, an unknown
  // code is returned unchanged, and an absent one stays absent.
  EXPECT_EQ(nazovKrajiny("SK", "sk"), "Slovensko");
  EXPECT_EQ(nazovKrajiny("sk", "en"), "Slovakia");
  EXPECT_EQ(nazovKrajiny("DE", "sk"), "Nemecko");
  EXPECT_EQ(nazovKrajiny("XX1", "sk"), "XX1");
  EXPECT_EQ(nazovKrajiny(std::nullopt, "sk"), std::nullopt);
  {
    const auto jazyk = Jazyk::en;
    // English keeps the day and month digits exactly as the input wrote them, in day/month/year
    // order.
    EXPECT_EQ(formatujDatum(jazyk, "2025-03-05"), "05/03/2025");
    EXPECT_EQ(formatujDatum(jazyk, "2025-3-5"), "5/3/2025");
    EXPECT_EQ(formatujVelkost(jazyk, 1536), "1.5 kB");
  }
  // All five of & < > " ' are replaced by entities.
  EXPECT_EQ(escapujHtml("<script>\"a\" & 'b'</script>"),
            "&lt;script&gt;&quot;a&quot; &amp; &#39;b&#39;&lt;/script&gt;");
  // A CRLF pair becomes one <br>, just like a lone LF, and the text is escaped as well.
  EXPECT_EQ(escapujSRiadkami("a<\r\nb\nc"), "a&lt;<br>b<br>c");
  EXPECT_EQ(escapujHtml(Text{}), "");
}

TEST(Ciselniky, Vyhladavanie) {
  // When a code is missing from the list, kategoriaDph, jednotka and schema return the code
  // itself. typDokladu, sposobPlatby, dovodOslobodenia and dovodZlavy return nullopt instead.
  EXPECT_EQ(ciselniky::kategoriaDph("S", "sk"), "Štandardná sadzba");
  EXPECT_EQ(ciselniky::kategoriaDph("Q", "sk"), "Q");
  EXPECT_EQ(ciselniky::kategoriaDph(std::nullopt, "sk"), std::nullopt);
  EXPECT_EQ(ciselniky::typDokladu("380", "en"), "Commercial invoice");
  EXPECT_EQ(ciselniky::typDokladu("999", "en"), std::nullopt);
  EXPECT_EQ(ciselniky::sposobPlatby("58", "sk"), "SEPA prevod");
  EXPECT_EQ(ciselniky::sposobPlatby("2", "sk"), std::nullopt);
  // jednotka gives an empty string both for "1I" and for an absent code.
  EXPECT_EQ(ciselniky::jednotka("1I", "sk"), "");
  EXPECT_EQ(ciselniky::jednotka("HUR", "sk"), "hod");
  EXPECT_EQ(ciselniky::jednotka("XYZ", "sk"), "XYZ");
  EXPECT_EQ(ciselniky::jednotka(std::nullopt, "sk"), "");
  EXPECT_EQ(ciselniky::schema("0245"), "DIČ (SK)");
  EXPECT_EQ(ciselniky::schema("1234"), "1234");
  // Tied to the size of the scheme list.
  EXPECT_EQ(ciselniky::pocetSchem(), 90u);
  EXPECT_EQ(ciselniky::dovodOslobodenia("VATEX-EU-AE", "sk"), "Prenesenie daňovej povinnosti");
  EXPECT_EQ(ciselniky::dovodOslobodenia("VATEX-XX", "sk"), std::nullopt);
  EXPECT_EQ(ciselniky::dovodZlavy("95", "en"), "Discount");
  EXPECT_EQ(ciselniky::dovodZlavy("ZZZ", "en"), std::nullopt);
}
