// The rule sets' data, generated from the official artefacts (scripts/generuj_pravidla.py): every
// rule with its flag and short official message, the code lists and the UBL elements not to be used.
#pragma once

#include <span>

namespace kvadrel::pravidla {

struct UdajPravidla {
  const char* id;
  const char* sada;   // "en16931" or "peppol"
  bool fatalne;       // flag "fatal", else "warning"
  int syntaxy;        // 1 UBL, 2 CII, 3 both
  const char* sprava; // the official message, English
};
const std::span<const UdajPravidla> udajePravidiel();

// A code-list rule and its codes separated by single spaces.
struct ZoznamKodov {
  const char* id;
  const char* kody;
};
const std::span<const ZoznamKodov> zoznamyKodov();

// A UBL element or attribute that shall not be used, as a path of local names below the document
// element: "//" first means anywhere, "Line" stands for the invoice or credit-note line, "@name" last
// for an attribute.
struct ZakazanyPrvok {
  const char* id;
  const char* cesta;
};
const std::span<const ZakazanyPrvok> zakazanePrvky();

}  // namespace kvadrel::pravidla
