// The company directory: the parties of the shown documents merged into one address book (by IČO,
// else VAT number, tax number or name and address), the newest document winning.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "reader/doklad.h"

namespace kvadrel {

struct Prevadzka {
  std::string kluc, nazov, nazov2, ulica, mesto, psc;
};

struct Firma {
  std::string kluc, nazov, nazov2, ico, dic, icDph, ulica, mesto, psc, krajina, kontaktOsoba, telefon, fax, email, iban,
      ucet;
  std::vector<std::string> role;  // "odberatel", "dodavatel" in order of first appearance
  std::size_t pocet = 0;
  double obrat = 0;
  std::optional<std::string> prva, posledna;
  std::size_t zmeny = 0;
  std::vector<Prevadzka> prevadzky;
};

std::string normalizujNazov(const KratkyText& text);  // upper case, no diacritics, A-Z 0-9 and single spaces
std::optional<std::string> normalizujIco(std::string_view text);  // eight digits (6 to 8 padded) or none
std::optional<std::string> klucFirmy(const Strana& s);

// `role`: "odberatel", "dodavatel", and "prijemca" for delivery places. Documents marked incomplete
// must already be left out.
std::vector<Firma> zostavAdresar(const std::vector<const Doklad*>& doklady, const std::vector<std::string>& role);

// The key the directory is cached under: the whole shown set (its ids in order, digested), so that a
// filter change keeping the number of entries and the first one still rebuilds it.
std::string klucCacheAdresara(const std::vector<std::uint64_t>& idZobrazenych, const std::vector<std::string>& role,
                              std::string_view jazyk);

}  // namespace kvadrel
