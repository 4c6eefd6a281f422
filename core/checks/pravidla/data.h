// The rule sets' data, generated from the official artefacts (scripts/generuj_pravidla.py): every
// rule with its flag and short official message, the code lists, the UBL elements not to be used and
// the CII syntax rules that only test a path.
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

// The contexts of the CII syntax rules in their official order, in a compact form: "/A/B" from the
// document element, "//A/B" anywhere, "//*Suffix" any element whose local name ends so ("-Name"
// excludes one name), alternatives joined by '|'. A node belongs to the first context it matches.
const std::span<const char* const> kontextyCii();

// A CII syntax rule that tests a path below its context's node: the path must not occur, or (with
// `najviacRaz`) occur at most once. The path is local names joined by '/', "@name" last for an
// attribute, "//" first for anywhere in the document.
struct SyntaxCii {
  const char* id;
  int kontext;  // index into kontextyCii()
  const char* cesta;
  bool najviacRaz;
};
const std::span<const SyntaxCii> cestyCii();

}  // namespace kvadrel::pravidla
