/*
 * Turns a document's payment into a QR code. prikaz picks the first valid IBAN and the amount;
 * platobnyPrikaz takes EUR documents and prikazQrPlatba takes CZK ones with a CZ IBAN. For EUR,
 * textPlatby joins sixteen fields with tabs, and kodPayBySquare prefixes the CRC32 and a length
 * header, compresses with a literal-only LZMA stream built on RangeEncoder, and writes base32hex.
 * For CZK, kodQrPlatba writes an SPD string. payloadSoStandardom picks between them and checks the
 * fit; qrMatica encodes through libqrencode, loaded on first use, and qrSvg draws the modules.
 */
#include "present/paybysquare.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <array>
#include <cstdio>

#include "checks/kontroly.h"
#include "zaklad/crc32.h"
#include "zaklad/kniznice.h"
#include "reader/operacie.h"
#include "reader/text.h"

namespace kvadrel {

// ---- range encoder and the literal-only LZMA stream ----

void RangeEncoder::bit(std::uint16_t* p, std::size_t i, unsigned b) {
  // bound splits the range by the 11-bit probability p[i] (out of 2048) that the bit is 0. A 0
  // keeps the lower part and moves p[i] a 32nd of the way toward 2048; a 1 takes the upper part
  // and moves it down. With range 0xFFFFFFFF and p 1024, bound is 0x7FFFFC00, and p becomes 1056
  // after a 0 or 992 after a 1.
  const std::uint32_t bound = (range_ >> 11) * p[i];
  if (b == 0) {
    range_ = bound;
    p[i] = static_cast<std::uint16_t>(p[i] + ((2048 - p[i]) >> 5));
  } else {
    low_ += bound;
    range_ -= bound;
    p[i] = static_cast<std::uint16_t>(p[i] - (p[i] >> 5));
  }
  // Keeping range at 2^24 or more leaves the next bound enough bits, and each byte shifted out of
  // range goes through shiftLow.
  while (range_ < (1u << 24)) {
    range_ <<= 8;
    shiftLow();
  }
}

// Writes the n low bits of hodnota, highest first, each at probability one half by halving range,
// with the same normalization as bit.
void RangeEncoder::direct(std::uint32_t hodnota, int n) {
  for (int i = n - 1; i >= 0; --i) {
    range_ >>= 1;
    if ((hodnota >> i) & 1) low_ += range_;
    while (range_ < (1u << 24)) {
      range_ <<= 8;
      shiftLow();
    }
  }
}

// low_ is wider than 32 bits, so a carry shows as low_ reaching 2^32. The top byte is held in
// cache_, and cacheSize_ counts it plus any 0xFF bytes after it, since a later carry would turn
// those into 0x00 and bump the cached byte. They are written once the top byte is below 0xFF, when
// no carry can reach them, or once the carry has happened.
void RangeEncoder::shiftLow() {
  if (low_ < 0xFF000000ull || low_ >= (1ull << 32)) {
    const unsigned carry = low_ >= (1ull << 32) ? 1 : 0;
    out.push_back(static_cast<char>((cache_ + carry) & 0xFF));
    for (; cacheSize_ > 1; --cacheSize_) out.push_back(static_cast<char>((0xFF + carry) & 0xFF));
    cache_ = static_cast<std::uint8_t>((low_ >> 24) & 0xFF);
    cacheSize_ = 0;
  }
  ++cacheSize_;
  // Drops the byte just taken and moves the next one into the top of the 32 bits.
  low_ = (low_ & 0x00FFFFFFull) << 8;
}

// Five shifts write out the cached byte and all four bytes of low_.
void RangeEncoder::flush() {
  for (int i = 0; i < 5; ++i) shiftLow();
}

std::string lzmaKomprimuj(std::string_view vstup) {
  // The tables are sized as LZMA's: isMatch is 12 states by 16 position states, literal 8 contexts
  // of 768, lenLow 16 position states of 8, and distSlot 4 length states of 64. Every probability
  // starts at 1024, one half.
  std::array<std::uint16_t, 192> isMatch;
  std::array<std::uint16_t, 12> isRep;
  std::vector<std::uint16_t> literal(6144);
  std::array<std::uint16_t, 2> lenChoice;
  std::array<std::uint16_t, 128> lenLow;
  std::array<std::uint16_t, 256> distSlot;
  std::array<std::uint16_t, 16> align;
  isMatch.fill(1024);
  isRep.fill(1024);
  std::fill(literal.begin(), literal.end(), 1024);
  lenChoice.fill(1024);
  lenLow.fill(1024);
  distSlot.fill(1024);
  align.fill(1024);

  RangeEncoder rc;
  unsigned predosly = 0;
  // Every byte is coded as a literal, so the state stays 0 and the isMatch index is the position
  // modulo 4 (two position bits). The literal context is the previous byte's top three bits.
  for (std::size_t i = 0; i < vstup.size(); ++i) {
    const auto bajt = static_cast<unsigned char>(vstup[i]);
    rc.bit(isMatch.data(), i & 3, 0);
    const std::size_t base = 768 * (predosly >> 5);
    unsigned m = 1;
    // The eight bits, highest first, walk a binary tree: m starts at 1 and becomes 2m+bit, so 0x41
    // uses indexes 1, 2, 5, 10, 20, 40, 80 and 160.
    for (int k = 7; k >= 0; --k) {
      const unsigned b = (bajt >> k) & 1;
      rc.bit(literal.data(), base + m, b);
      m = 2 * m + b;
    }
    predosly = bajt;
  }
  // The end marker is a match (isMatch 1, isRep 0) of length code 0 (choice 0, three 0 bits) with
  // distance slot 63 (six 1 bits). After it come 26 direct and 4 align bits, all 1, giving the
  // distance 0xFFFFFFFF that ends an LZMA stream.
  const std::size_t p = vstup.size() & 3;
  rc.bit(isMatch.data(), p, 1);
  rc.bit(isRep.data(), 0, 0);
  rc.bit(lenChoice.data(), 0, 0);
  unsigned m = 1;
  for (int k = 0; k < 3; ++k) {
    rc.bit(lenLow.data(), 8 * p + m, 0);
    m = 2 * m;
  }
  m = 1;
  for (int k = 0; k < 6; ++k) {
    rc.bit(distSlot.data(), m, 1);
    m = 2 * m + 1;
  }
  rc.direct(0x3FFFFFF, 26);
  m = 1;
  for (int k = 0; k < 4; ++k) {
    rc.bit(align.data(), m, 1);
    m = 2 * m + 1;
  }
  rc.flush();
  return std::move(rc.out);
}

// Five bits at a time, highest first, from the alphabet 0–9A–V with no padding; the last group is
// filled with zero bits. The single byte 0xFF gives 11111 (V) and 11100 (S), so "VS". Only the low
// bits of buffer are read, so its older bits overflowing does no harm.
std::string base32hex(std::string_view bajty) {
  static constexpr char abeceda[] = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
  std::string r;
  r.reserve((bajty.size() * 8 + 4) / 5);
  std::uint32_t buffer = 0;
  int bitov = 0;
  for (unsigned char b : bajty) {
    buffer = (buffer << 8) | b;
    bitov += 8;
    while (bitov >= 5) {
      r += abeceda[(buffer >> (bitov - 5)) & 31];
      bitov -= 5;
    }
  }
  if (bitov > 0) r += abeceda[(buffer << (5 - bitov)) & 31];
  return r;
}

// ---- the data text ----

std::string sumaNaDveDesatinne(double suma) {
  // glibc prints the exact decimal expansion of a double; round it by hand, ties up.
  char b[400];
  // %.80f prints enough digits for the third decimal to decide the rounding. r holds the digits
  // without the point, and rounding up adds 1 to its last digit, carrying through 9s. So 9.996
  // gives "999" up to "1000", that is "10.00", and -0.996 gives "-099" up to "-100", that is
  // "-1.00", with ties going away from zero. A stored 2.675 lies just below 2.675, so it gives
  // "2.67".
  std::snprintf(b, sizeof b, "%.80f", suma);
  std::string s = b;
  const auto bodka = s.find('.');
  std::string cele = s.substr(0, bodka);
  std::string des = s.substr(bodka + 1, 2);
  const bool hore = s[bodka + 3] >= '5';
  std::string r = cele + des;  // digits without the point (with a sign for negative values)
  if (hore) {
    int i = static_cast<int>(r.size()) - 1;
    while (i >= 0 && r[static_cast<std::size_t>(i)] == '9') r[static_cast<std::size_t>(i--)] = '0';
    if (i >= 0 && r[static_cast<std::size_t>(i)] != '-') ++r[static_cast<std::size_t>(i)];
    else r.insert(static_cast<std::size_t>(i + 1), "1");
  }
  return r.substr(0, r.size() - 2) + "." + r.substr(r.size() - 2);
}

// Typographic dashes and the minus become '-', curly quotes and primes become straight quotes, the
// ellipsis becomes three dots and a no-break space becomes a space. NFD then splits letters from
// their accents and the marks U+0300–U+036F are dropped, so "Č" gives "C".
std::string normalizujText(std::string_view vstup) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(vstup.data(), static_cast<int32_t>(vstup.size())));
  icu::UnicodeString krok;
  for (int32_t i = 0; i < u.length(); ++i) {
    const char16_t c = u[i];
    if ((c >= 0x2010 && c <= 0x2015) || c == 0x2212) krok.append(u'-');
    else if (c == 0x2018 || c == 0x2019 || c == 0x201A || c == 0x2032) krok.append(u'\'');
    else if (c == 0x201C || c == 0x201D || c == 0x201E || c == 0x2033) krok.append(u'"');
    else if (c == 0x2026) krok.append(u"...");
    else if (c == 0x00A0) krok.append(u' ');
    else krok.append(c);
  }
  UErrorCode e = U_ZERO_ERROR;
  const auto* nfd = icu::Normalizer2::getNFDInstance(e);
  // If ICU cannot give the NFD normalizer or normalizing fails, the text stays as the first pass
  // left it.
  icu::UnicodeString rozlozene = U_SUCCESS(e) ? nfd->normalize(krok, e) : krok;
  if (U_FAILURE(e)) rozlozene = krok;
  icu::UnicodeString vysledok;
  for (int32_t i = 0; i < rozlozene.length(); ++i) {
    const char16_t c = rozlozene[i];
    if (c >= 0x0300 && c <= 0x036F) continue;
    // Tabs become spaces because the payment text separates its fields with tabs.
    vysledok.append(c == u'\t' ? u' ' : c);
  }
  std::string r;
  vysledok.toUTF8String(r);
  return r;
}

namespace {
// Keeps only the first max digits and skips every other character: "12/34" gives "1234".
std::string lenCislice(const Text& t, std::size_t max) {
  std::string r;
  if (!t) return r;
  for (char c : *t)
    if (c >= '0' && c <= '9' && r.size() < max) r += c;
  return r;
}

// The first 140 UTF-16 code units of a text.
std::string prvych140(const std::string& s) {
  // Counted in UTF-16 units, so a character outside the BMP counts twice.
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(s);
  if (u.length() > 140) u.truncate(140);
  std::string r;
  u.toUTF8String(r);
  return r;
}
}  // namespace

std::string textPlatby(const PlatobnyPrikaz& p) {
  std::string splatnost;
  // Hyphens are removed from the due date, so YYYY-MM-DD becomes YYYYMMDD.
  if (p.splatnost)
    for (char c : *p.splatnost)
      if (c != '-') splatnost += c;
  // An absent or empty note gives an empty field. A given note is normalized first, so it holds no
  // tab, then cut to 140 units.
  const std::string poznamka = (p.poznamka && !p.poznamka->empty()) ? prvych140(normalizujText(*p.poznamka)) : "";
  // The sixteen fields go by position, and empty strings keep the places of the unused ones.
  const std::array<std::string, 16> polia{
      "", "1", "1", sumaNaDveDesatinne(p.suma), p.mena, splatnost, lenCislice(p.vs, 10), lenCislice(p.ks, 4),
      lenCislice(p.ss, 10), "", poznamka, "1", text::velkeAscii(text::bezMedzier(p.iban)),
      p.bic ? text::velkeAscii(text::bezMedzier(*p.bic)) : "", "0", "0"};
  std::string r;
  for (std::size_t i = 0; i < polia.size(); ++i) {
    if (i) r += '\t';
    r += polia[i];
  }
  return r;
}

std::string kodPayBySquare(const PlatobnyPrikaz& p) {
  const std::string t = textPlatby(p);
  // The CRC32 of the text goes before it as four bytes, lowest first.
  const std::uint32_t c = crc32(t);
  std::string rozbalene;
  for (int i = 0; i < 4; ++i) rozbalene += static_cast<char>((c >> (8 * i)) & 0xFF);
  rozbalene += t;
  // The header is two zero bytes plus the length of CRC and text as 16 bits, lowest first: a
  // 100-byte text gives 104, so 00 00 68 00. The header stays uncompressed ahead of the LZMA
  // stream.
  const auto l = rozbalene.size();
  std::string zabalene{'\0', '\0', static_cast<char>(l & 0xFF), static_cast<char>((l >> 8) & 0xFF)};
  zabalene += lzmaKomprimuj(rozbalene);
  return base32hex(zabalene);
}

namespace {
// The order of a payable document in `mena` to its first valid IBAN, or nothing.
std::optional<PlatobnyPrikaz> prikaz(const Doklad& d, std::string_view mena) {
  // Finds the first account whose IBAN is present, non-empty and accepted by platnyIban.
  const Ucet* ucet = nullptr;
  for (const auto& u : d.platba.ucty)
    if (u.iban && !u.iban->empty() && platnyIban(*u.iban)) {
      ucet = &u;
      break;
    }
  // The amount due wins over the total with VAT when both are present.
  const Cislo suma = d.sumy.naUhradu ? d.sumy.naUhradu : d.sumy.sDph;
  // There is no order without an account, in another currency, without a positive amount (NaN
  // fails the comparison too), or for a druh of "dobropis" or "dodaci".
  if (!ucet || d.mena != mena || !suma || !(*suma > 0) || d.druh == "dobropis" || d.druh == "dodaci") return std::nullopt;
  // A method code, when given, must be one jePrevod accepts or "1"; an absent code is allowed.
  if (const auto& k = d.platba.sposobKod; k && !jePrevod(k) && *k != "1") return std::nullopt;
  PlatobnyPrikaz p;
  p.iban = *ucet->iban;
  p.bic = ucet->bic;
  p.suma = *suma;
  p.mena = std::string(mena);
  p.splatnost = d.datumSplatnosti;
  p.vs = d.platba.vs;
  // Without p.vs, the document number stands in when it has at most ten characters that
  // text::suCislice accepts.
  if (!p.vs && d.cislo.size() <= 10 && text::suCislice(d.cislo)) p.vs = d.cislo;
  p.ks = d.platba.ks;
  p.ss = d.platba.ss;
  p.poznamka = "Faktura " + d.cislo;
  return p;
}
}  // namespace

std::optional<PlatobnyPrikaz> platobnyPrikaz(const Doklad& d) { return prikaz(d, "EUR"); }

// Only CZK documents whose IBAN begins with "CZ", as text::zacinaBezVelkosti tests it, get an
// order.
std::optional<PlatobnyPrikaz> prikazQrPlatba(const Doklad& d) {
  if (d.mena != "CZK") return std::nullopt;
  auto p = prikaz(d, "CZK");
  if (!p || !text::zacinaBezVelkosti(p->iban, "CZ")) return std::nullopt;
  return p;
}

std::string kodQrPlatba(const PlatobnyPrikaz& p) {
  // A value as SPAYD carries it: ASCII without diacritics, "*" (the separator) and "%" percent-encoded.
  auto hodnota = [](std::string_view t, std::size_t max) {
    std::string r;
    for (const char c : normalizujText(t)) {
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) continue;
      const std::string kus = c == '*' ? "%2A" : c == '%' ? "%25" : std::string(1, c);
      if (r.size() + kus.size() > max) break;
      r += kus;
    }
    return r;
  };
  // A symbol goes in only as 1 to 10 characters that text::suCislice accepts.
  auto symbol = [](const Text& t) { return t && !t->empty() && t->size() <= 10 && text::suCislice(*t); };
  std::string r = "SPD*1.0*ACC:" + text::velkeAscii(text::bezMedzier(p.iban));
  if (p.bic && !p.bic->empty()) r += "+" + text::velkeAscii(text::bezMedzier(*p.bic));
  r += "*AM:" + sumaNaDveDesatinne(p.suma) + "*CC:" + p.mena;
  // The date is added only when it has ten characters, taken from the positions of YYYY-MM-DD.
  if (p.splatnost && p.splatnost->size() == 10)
    r += "*DT:" + p.splatnost->substr(0, 4) + p.splatnost->substr(5, 2) + p.splatnost->substr(8, 2);
  if (p.poznamka) r += "*MSG:" + hodnota(*p.poznamka, 60);
  if (symbol(p.vs)) r += "*X-VS:" + *p.vs;
  if (symbol(p.ss)) r += "*X-SS:" + *p.ss;
  if (symbol(p.ks)) r += "*X-KS:" + *p.ks;
  return r;
}

namespace {
// A QR symbol at level M holds 2,331 bytes even in byte mode; only longer payloads need the encoder's
// verdict on whether they fit.
constexpr std::size_t kIsteSaZmesti = 2331;
}  // namespace

// The EUR order is tried first, then the CZK one; the second element names the standard used.
std::optional<std::pair<std::string, std::string_view>> payloadSoStandardom(const Doklad& d) {
  std::pair<std::string, std::string_view> r;
  if (const auto p = platobnyPrikaz(d)) r = {kodPayBySquare(*p), kPayBySquare};
  else if (const auto q = prikazQrPlatba(d)) r = {kodQrPlatba(*q), kQrPlatba};
  else return std::nullopt;
  // Payloads up to kIsteSaZmesti bytes are taken as fitting; longer ones are encoded once and
  // dropped when qrMatica fails.
  if (r.first.size() > kIsteSaZmesti && !qrMatica(r.first)) return std::nullopt;
  return r;
}

std::optional<std::string> payloadPlatobnehoKodu(const Doklad& d) {
  auto r = payloadSoStandardom(d);
  if (!r) return std::nullopt;
  return std::move(r->first);
}

std::optional<PlatobnyKod> platobnyKod(const Doklad& d) {
  auto r = payloadSoStandardom(d);
  if (!r) return std::nullopt;
  // Renders a 150-unit SVG, and gives no code when encoding fails.
  auto svg = qrSvg(r->first, 150);
  if (!svg) return std::nullopt;
  return PlatobnyKod{std::move(r->first), std::move(*svg), r->second};
}

// ---- QR ----

std::optional<QrMatica> qrMatica(std::string_view text) {
  const FunkcieQr* f = funkcieQr();  // libqrencode is loaded here, for the first code
  if (!f) return std::nullopt;
  const std::string s(text);
  // Version 0 lets the encoder choose the smallest symbol, here at level M in 8-bit mode and
  // case-sensitive.
  QRcode* q = f->QRcode_encodeString(s.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
  if (!q) return std::nullopt;
  QrMatica m;
  m.velkost = q->width;
  m.moduly.resize(static_cast<std::size_t>(q->width) * static_cast<std::size_t>(q->width));
  // The low bit of each byte is the dark module, and rows follow one another width by width.
  for (std::size_t i = 0; i < m.moduly.size(); ++i) m.moduly[i] = q->data[i] & 1;
  // The matrix is copied out before the encoder's result is freed.
  f->QRcode_free(q);
  return m;
}

std::optional<Html> qrSvg(std::string_view text, int velkost) {
  const auto m = qrMatica(text);
  if (!m) return std::nullopt;
  // The viewBox adds four modules of white margin on each side, so each module is drawn shifted by
  // 4.
  const auto a = Html::cislo(m->velkost + 8), v = Html::cislo(velkost);
  Html r = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + a + " " + a + "\" width=\"" + v + "\" height=\"" + v +
           "\" shape-rendering=\"crispEdges\" role=\"img\" aria-label=\"QR\"><rect width=\"" + a + "\" height=\"" + a +
           "\" fill=\"#fff\"/><path fill=\"#000\" d=\"";
  // About ten characters are reserved per module, since each dark module is drawn as its own 1×1
  // square path.
  r.rezervuj(r.text().size() + static_cast<std::size_t>(m->velkost * m->velkost) * 10);
  for (int y = 0; y < m->velkost; ++y)
    for (int x = 0; x < m->velkost; ++x)
      if (m->je(y, x)) r += "M" + Html::cislo(x + 4) + " " + Html::cislo(y + 4) + "h1v1h-1z";
  return r + "\"/></svg>";
}

}  // namespace kvadrel
