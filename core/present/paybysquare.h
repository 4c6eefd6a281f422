// PAY by square: the Slovak banking standard for payment orders in QR codes. Decides whether a
// document gets a code, builds the data text, packs it (CRC-32, literal-only LZMA, header,
// base32hex) and draws the QR symbol as SVG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "present/html.h"
#include "reader/doklad.h"

namespace kvadrel {

struct PlatobnyPrikaz {
  std::string iban;
  Text bic;
  double suma = 0;
  std::string mena = "EUR";
  Text splatnost, vs, ks, ss, poznamka;
};

// The standards of the payment codes: the Slovak PAY by square and, for Czech crown invoices, the Czech
// QR Platba (SPAYD).
inline constexpr std::string_view kPayBySquare = "paybysquare", kQrPlatba = "qrplatba";

struct PlatobnyKod {
  std::string payload;  // the text the QR code carries (base32hex for PAY by square, SPAYD for QR Platba)
  Html svg;             // 150 px square
  std::string_view standard = kPayBySquare;
};

// The code of a payable euro invoice with a valid IBAN, or nothing. Where only the currency stops
// PAY by square (CZK) and the first valid account is Czech, the QR Platba code instead.
std::optional<PlatobnyKod> platobnyKod(const Doklad& doklad);
// The payload alone, for the same documents as `platobnyKod`, without drawing the symbol.
std::optional<std::string> payloadPlatobnehoKodu(const Doklad& doklad);
// The payload and its standard, without drawing the symbol.
std::optional<std::pair<std::string, std::string_view>> payloadSoStandardom(const Doklad& doklad);
// The PAY by square payment order a document would be paid with, or nothing (the same exclusions).
std::optional<PlatobnyPrikaz> platobnyPrikaz(const Doklad& doklad);
// The QR Platba order: a CZK invoice whose first valid IBAN is Czech, every other condition of
// `platobnyPrikaz` holding.
std::optional<PlatobnyPrikaz> prikazQrPlatba(const Doklad& doklad);
// The SPAYD text "SPD*1.0*ACC:…*AM:…*CC:CZK*…": values without diacritics, "*" and "%" escaped, the
// symbols only when they are up to ten digits, the message up to 60 characters.
std::string kodQrPlatba(const PlatobnyPrikaz& p);

std::string textPlatby(const PlatobnyPrikaz& p);  // sixteen TAB-separated fields
std::string normalizujText(std::string_view text);
std::string kodPayBySquare(const PlatobnyPrikaz& p);
std::string base32hex(std::string_view bajty);
// A raw LZMA stream (lc=3, lp=0, pb=2) of literals only, with the end marker.
std::string lzmaKomprimuj(std::string_view bajty);
// An amount with two decimals rounded from the exact binary value, exact ties up ("15.50").
std::string sumaNaDveDesatinne(double suma);

// The standard LZMA range encoder (a 33-bit `low` holds the carry).
class RangeEncoder {
 public:
  void bit(std::uint16_t* pravdepodobnosti, std::size_t index, unsigned b);
  void direct(std::uint32_t hodnota, int n);
  void shiftLow();
  void flush();
  std::string out;

 private:
  std::uint64_t low_ = 0;
  std::uint32_t range_ = 0xFFFFFFFFu;
  std::uint8_t cache_ = 0;
  std::uint64_t cacheSize_ = 1;
};

struct QrMatica {
  int velkost = 0;
  std::vector<bool> moduly;  // row-major
  bool je(int riadok, int stlpec) const { return moduly[static_cast<std::size_t>(riadok * velkost + stlpec)]; }
};
// QR symbol at level M, smallest version, the encoder's own mode choice; nothing when it fails.
std::optional<QrMatica> qrMatica(std::string_view text);
std::optional<Html> qrSvg(std::string_view text, int velkost = 168);

}  // namespace kvadrel
