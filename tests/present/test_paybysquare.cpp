/*
 * Checks the payment QR code builders against reference vectors, against the xz and zbarimg tools,
 * and against hand-written expected texts. A sample document from `ukazkovyVstup` is loaded once
 * per case. Each case changes one field of a fresh copy and checks whether a code is produced,
 * which standard it follows, or which fields it carries. Tests that shell out to `xz`,
 * `rsvg-convert` or `zbarimg` skip when the tool is missing. The helpers `hex` and `zBase32hex`
 * let the encoded output be read back without the code under test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "intake/nacitanie.h"
#include "pomocky.h"
#include "intake/ukazka.h"
#include "zaklad/crc32.h"
#include "present/paybysquare.h"

using namespace kvadrel;
using test::maNastroj;
using test::spusti;

namespace {
// Renders bytes as upper-case hex pairs joined by spaces, so "ab" gives "61 62"; empty input gives
// "". The buffer holds two digits, a space and the terminator.
std::string hex(std::string_view b) {
  std::string r;
  char x[4];
  for (unsigned char c : b) {
    std::snprintf(x, sizeof x, "%02X ", c);
    r += x;
  }
  if (!r.empty()) r.pop_back();
  return r;
}

// Undoes base32hex for the digits 0-9 and A-V only. Each character appends 5 bits, and a byte is
// emitted from the top 8 pending bits once at least 8 are pending. Leftover bits are dropped, so
// "C5H66" (25 bits) gives 3 bytes. `buf` may overflow its high bits, but only the low `bitov`
// (under 13) bits are ever read.
std::string zBase32hex(std::string_view t) {
  std::string r;
  std::uint32_t buf = 0;
  int bitov = 0;
  for (char c : t) {
    const int v = c <= '9' ? c - '0' : c - 'A' + 10;
    buf = (buf << 5) | static_cast<std::uint32_t>(v);
    bitov += 5;
    if (bitov >= 8) {
      r += static_cast<char>((buf >> (bitov - 8)) & 0xFF);
      bitov -= 8;
    }
  }
  return r;
}

// Assumes the sample loads; the first result's `doklad` is dereferenced unchecked.
Doklad ukazka() {
  Nacitavac n;
  return *n.citajVsetky({ukazkovyVstup()})[0].doklad;
}
}  // namespace

TEST(PayBySquare, Vektory) {
  EXPECT_EQ(crc32("abc"), 0x352441C2u);
  EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(hex(lzmaKomprimuj("abc")), "00 30 98 88 A4 4A 8E 9F FF F6 63 80 00");
  EXPECT_EQ(hex(lzmaKomprimuj("")), "00 83 FF FB FF FF C0 00 00 00");
  EXPECT_EQ(base32hex("abc"), "C5H66");
  EXPECT_EQ(base32hex(""), "");
}

TEST(PayBySquare, LzmaDekodujeXz) {
  if (!maNastroj("xz")) GTEST_SKIP() << "xz missing";
  std::string dlhy;
  // Varying bytes, so the compressor has more than one long run to encode.
  for (int i = 0; i < 5000; ++i) dlhy += static_cast<char>((i * 7919) % 251);
  for (const std::string& vstup : {std::string(), std::string("abc"), std::string(3000, '\xFF'),
                                  std::string("Žltý kôň\tFaktura 2026045"), dlhy}) {
    const auto z = lzmaKomprimuj(vstup);
    // The output must be a raw LZMA1 stream with these exact lc/lp/pb settings, or xz rejects it.
    EXPECT_EQ(spusti("xz --format=raw --lzma1=lc=3,lp=0,pb=2 -d -c", z), vstup) << vstup.size();
  }
}

TEST(PayBySquare, PracovnyPriklad) {
  const auto d = ukazka();
  const auto p = platobnyPrikaz(d);
  ASSERT_TRUE(p);
  const auto t = textPlatby(*p);
  EXPECT_EQ(t, "\t1\t1\t1702.29\tEUR\t20261029\t2026045\t\t\t\tFaktura 2026045\t1\tSK3112000000198742637541\t\t0\t0");
  EXPECT_EQ(t.size(), 84u);
  // After the 4-byte header, bytes 2-3 hold the little-endian unpacked length: 0x58 = 88, which is
  // the 84-byte text plus its 4-byte CRC.
  const auto zabalene = zBase32hex(kodPayBySquare(*p));
  EXPECT_EQ(hex(zabalene.substr(0, 4)), "00 00 58 00");
}

TEST(PayBySquare, Vylucenia) {
  struct P { const char* co; void (*zmen)(Doklad&); bool kod; };
  const std::vector<P> pripady{
      {"sample", [](Doklad&) {}, true},
      {"CZK", [](Doklad& d) { d.mena = "CZK"; }, false},
      {"credit note", [](Doklad& d) { d.druh = "dobropis"; }, false},
      {"delivery note", [](Doklad& d) { d.druh = "dodaci"; }, false},
      {"cash", [](Doklad& d) { d.platba.sposobKod = "10"; }, false},
      {"direct debit", [](Doklad& d) { d.platba.sposobKod = "49"; }, false},
      {"due 0", [](Doklad& d) { d.sumy.naUhradu = 0; }, false},
      {"SEPA", [](Doklad& d) { d.platba.sposobKod = "58"; }, true},
      {"undefined means", [](Doklad& d) { d.platba.sposobKod = "1"; }, true},
      {"no means", [](Doklad& d) { d.platba.sposobKod.reset(); }, true},
      {"no due, gross", [](Doklad& d) { d.sumy.naUhradu.reset(); }, true},
      {"invalid IBAN", [](Doklad& d) { d.platba.ucty[0].iban = "SK3112000000198742637540"; }, false},
  };
  // Every case starts from a fresh sample, so one change cannot leak into the next.
  for (const auto& p : pripady) {
    auto d = ukazka();
    p.zmen(d);
    EXPECT_EQ(platobnyKod(d).has_value(), p.kod) << p.co;
  }
  // The first valid IBAN is used.
  auto d = ukazka();
  Ucet zly;
  zly.iban = "SK0000000000000000000000";
  // An invalid IBAN placed first must be passed over in favour of the sample's valid one.
  d.platba.ucty.insert(d.platba.ucty.begin(), zly);
  EXPECT_EQ(platobnyPrikaz(d)->iban, "SK3112000000198742637541");
}

TEST(PayBySquare, SymbolyAPoznamka) {
  auto d = ukazka();
  d.platba.vs.reset();
  // With `vs` unset, the invoice number becomes the variable symbol only when it is all digits;
  // "FA-2024-7" is not.
  d.cislo = "FA-2024-7";
  EXPECT_FALSE(platobnyPrikaz(d)->vs);
  d.cislo = "0001234567";
  EXPECT_EQ(platobnyPrikaz(d)->vs, "0001234567");
  PlatobnyPrikaz p;
  p.iban = "sk31 1200 0000 1987 4263 7541";
  p.suma = 15.5;
  p.vs = "2024/0001";
  p.poznamka = "Č – „…“\tx";
  p.bic = "tatr skbx";
  const auto t = textPlatby(p);
  // The IBAN and BIC lose their spaces and are upper-cased. The slash is dropped from the symbol.
  // The note is transliterated to ASCII, with the tab turned into a space.
  EXPECT_EQ(t, "\t1\t1\t15.50\tEUR\t\t20240001\t\t\t\tC - \"...\" x\t1\tSK3112000000198742637541\tTATRSKBX\t0\t0");
  p.poznamka = std::string(150, 'a') + "é";
  // A 151-character note is cut to 140 characters, right before the next field.
  EXPECT_NE(textPlatby(p).find(std::string(140, 'a') + "\t1\t"), std::string::npos);
  EXPECT_EQ(normalizujText("Žltý kôň"), "Zlty kon");
}

TEST(PayBySquare, Sumy) {
  EXPECT_EQ(sumaNaDveDesatinne(15.5), "15.50");
  EXPECT_EQ(sumaNaDveDesatinne(1234567.891), "1234567.89");
  EXPECT_EQ(sumaNaDveDesatinne(0.125), "0.13");   // an exact tie goes up
  // The double nearest 2.675 lies slightly below it, so rounding goes down.
  EXPECT_EQ(sumaNaDveDesatinne(2.675), "2.67");   // 2.675 is below the tie in binary
  EXPECT_EQ(sumaNaDveDesatinne(9.999), "10.00");
  EXPECT_EQ(sumaNaDveDesatinne(1702.29), "1702.29");
}

TEST(PayBySquare, QrCitaZbarimg) {
  if (!maNastroj("rsvg-convert") || !maNastroj("zbarimg")) GTEST_SKIP() << "rsvg-convert or zbarimg missing";
  const auto kod = platobnyKod(ukazka());
  ASSERT_TRUE(kod);
  EXPECT_NE(kod->svg.text().find("viewBox=\"0 0 "), std::string::npos);
  EXPECT_NE(kod->svg.text().find("width=\"150\""), std::string::npos);
  EXPECT_NE(kod->svg.text().find("aria-label=\"QR\""), std::string::npos);
  char png[] = "/tmp/kvadrel-qr-XXXXXX";
  // Only the unique file name is needed; the tool overwrites the file.
  close(mkstemp(png));
  ASSERT_TRUE(spusti(std::string("rsvg-convert -w 600 -h 600 -o ") + png, kod->svg.text()));
  const auto precitane = spusti(std::string("zbarimg -q --raw ") + png, "");
  std::remove(png);
  ASSERT_TRUE(precitane);
  std::string payload = *precitane;
  while (!payload.empty() && (payload.back() == '\n' || payload.back() == '\r')) payload.pop_back();
  EXPECT_EQ(payload, kod->payload);

  // Unpack it independently: base32hex, header, xz, CRC.
  const auto zabalene = zBase32hex(payload);
  // Unpacked length, little-endian in header bytes 2 and 3.
  const auto l = static_cast<unsigned char>(zabalene[2]) | (static_cast<unsigned char>(zabalene[3]) << 8);
  ASSERT_TRUE(maNastroj("xz"));
  // The 4-byte header is skipped, and only the LZMA stream goes to xz.
  const auto rozbalene = spusti("xz --format=raw --lzma1=lc=3,lp=0,pb=2 -d -c", zabalene.substr(4));
  ASSERT_TRUE(rozbalene);
  ASSERT_EQ(rozbalene->size(), static_cast<std::size_t>(l));
  const auto t = rozbalene->substr(4);
  std::uint32_t c = 0;
  // The CRC-32 of the text sits little-endian in the first 4 unpacked bytes.
  for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>((*rozbalene)[static_cast<std::size_t>(i)]);
  EXPECT_EQ(c, crc32(t));
  std::vector<std::string> polia;
  std::stringstream ss(t);
  std::string pole;
  while (std::getline(ss, pole, '\t')) polia.push_back(pole);
  // `getline` yields no field after a trailing tab, so the final empty field is added to reach 16.
  if (t.back() == '\t') polia.emplace_back();
  ASSERT_EQ(polia.size(), 16u);
  EXPECT_EQ(polia[3], "1702.29");
  EXPECT_EQ(polia[12], "SK3112000000198742637541");
  EXPECT_EQ(polia[10], "Faktura 2026045");
}

namespace {
// A CZK invoice of a Czech supplier: the sample with a Czech account.
Doklad ceska() {
  // The Czech IBAN and BIC replace the sample's first account.
  auto d = ukazka();
  d.mena = "CZK";
  d.platba.ucty[0].iban = "CZ6508000000192000145399";
  d.platba.ucty[0].bic = "GIBACZPX";
  return d;
}

// Splits an SPAYD string on '*'. The first two parts are the header and version, and each later
// part is KEY:VALUE. A part without ':' maps to itself, because npos + 1 wraps to 0.
std::map<std::string, std::string> poliaSpayd(const std::string& t) {
  std::map<std::string, std::string> r;
  std::stringstream ss(t);
  std::string pole;
  for (int i = 0; std::getline(ss, pole, '*'); ++i) {
    if (i < 2) {
      r[i ? "verzia" : "hlavicka"] = pole;
      continue;
    }
    const auto d = pole.find(':');
    r[pole.substr(0, d)] = pole.substr(d + 1);
  }
  return r;
}
}  // namespace

TEST(QrPlatba, LenCzkSCeskymUctom) {
  struct P { const char* co; void (*zmen)(Doklad&); std::optional<std::string_view> standard; };
  // CZK with a Czech IBAN gives QR Platba. EUR falls back to pay by square. Any other mix gives no
  // code.
  const std::vector<P> pripady{
      {"CZK, Czech IBAN", [](Doklad&) {}, kQrPlatba},
      {"EUR, Czech IBAN", [](Doklad& d) { d.mena = "EUR"; }, kPayBySquare},
      {"CZK, Slovak IBAN", [](Doklad& d) { d.platba.ucty[0].iban = "SK3112000000198742637541"; }, std::nullopt},
      {"USD", [](Doklad& d) { d.mena = "USD"; }, std::nullopt},
      {"credit note", [](Doklad& d) { d.druh = "dobropis"; }, std::nullopt},
      {"cash", [](Doklad& d) { d.platba.sposobKod = "10"; }, std::nullopt},
      {"nothing due", [](Doklad& d) { d.sumy.naUhradu = 0; }, std::nullopt},
      {"invalid IBAN", [](Doklad& d) { d.platba.ucty[0].iban = "CZ6508000000192000145398"; }, std::nullopt},
  };
  for (const auto& p : pripady) {
    auto d = ceska();
    p.zmen(d);
    const auto kod = platobnyKod(d);
    // Presence alone is compared here; the standard is checked only when a code exists.
    ASSERT_EQ(kod.has_value(), p.standard.has_value()) << p.co;
    if (kod) {
      EXPECT_EQ(kod->standard, *p.standard) << p.co;
    }
  }
}

TEST(QrPlatba, ZbarimgAPoliaSpat) {
  if (!maNastroj("rsvg-convert") || !maNastroj("zbarimg")) GTEST_SKIP() << "rsvg-convert or zbarimg missing";
  struct P {
    const char* co;
    void (*zmen)(Doklad&);
    std::map<std::string, std::string> polia;  // expected fields; "" = absent
  };
  const std::vector<P> pripady{
      {"sample", [](Doklad&) {},
       {{"hlavicka", "SPD"}, {"verzia", "1.0"}, {"ACC", "CZ6508000000192000145399+GIBACZPX"}, {"AM", "1702.29"},
        {"CC", "CZK"}, {"DT", "20261029"}, {"MSG", "Faktura 2026045"}, {"X-VS", "2026045"}, {"X-KS", ""}, {"X-SS", ""}}},
      {"symbols, escaping, no BIC", [](Doklad& d) {
         d.platba.ucty[0].bic.reset();
         d.platba.ks = "0308";
         // Eleven digits exceed the ten allowed, so X-SS is absent.
         d.platba.ss = "12345678901";  // longer than ten digits: left out
         d.cislo = "Č*2026/1 – 50 %";
         d.platba.vs = "2026/1";       // not digits: left out
       },
       {{"ACC", "CZ6508000000192000145399"}, {"MSG", "Faktura C%2A2026/1 - 50 %25"}, {"X-KS", "0308"}, {"X-VS", ""},
        {"X-SS", ""}}},
      {"long message", [](Doklad& d) { d.cislo = std::string(80, '7'); d.datumSplatnosti.reset(); },
       {{"MSG", "Faktura " + std::string(52, '7')}, {"DT", ""}}},
  };
  for (const auto& p : pripady) {
    SCOPED_TRACE(p.co);
    auto d = ceska();
    p.zmen(d);
    const auto kod = platobnyKod(d);
    ASSERT_TRUE(kod);
    char png[] = "/tmp/kvadrel-qr-XXXXXX";
    close(mkstemp(png));
    ASSERT_TRUE(spusti(std::string("rsvg-convert -w 600 -h 600 -o ") + png, kod->svg.text()));
    auto precitane = spusti(std::string("zbarimg -q --raw ") + png, "");
    std::remove(png);
    ASSERT_TRUE(precitane);
    while (!precitane->empty() && (precitane->back() == '\n' || precitane->back() == '\r')) precitane->pop_back();
    EXPECT_EQ(*precitane, kod->payload);
    const auto polia = poliaSpayd(*precitane);
    for (const auto& [k, v] : p.polia) {
      // An empty expected value means the key must be missing altogether.
      if (v.empty()) {
        EXPECT_FALSE(polia.contains(k)) << k;
      } else {
        EXPECT_EQ(polia.contains(k) ? polia.at(k) : std::string("(absent)"), v) << k;
      }
    }
  }
}
