// Small invoices for the shell's tests: the built-in sample with its number, issue date, type code,
// gross total or buyer changed.
#pragma once

#include <string>

#include "intake/ukazka.h"

namespace test {

struct Zmena {
  std::string cislo = "2026045";
  std::string datum = "2026-10-15";
  std::string typ = "380";
  std::string sDph = "1702.29";
  std::string odberatel = "Testovací odberateľ a.s.";
};

inline void nahradVsetky(std::string& s, const std::string& co, const std::string& cim) {
  for (auto i = s.find(co); i != std::string::npos; i = s.find(co, i + cim.size())) s.replace(i, co.size(), cim);
}

inline std::string faktura(const Zmena& z = {}) {
  std::string s(kvadrel::ukazkaXml());
  nahradVsetky(s, "2026045", z.cislo);
  nahradVsetky(s, "<cbc:IssueDate>2026-10-15", "<cbc:IssueDate>" + z.datum);
  nahradVsetky(s, "<cbc:InvoiceTypeCode>380", "<cbc:InvoiceTypeCode>" + z.typ);
  nahradVsetky(s, ">1702.29<", ">" + z.sDph + "<");
  nahradVsetky(s, "Testovací odberateľ a.s.", z.odberatel);
  return s;
}

}  // namespace test
