// N uploads for the session benchmarks: the sample invoice with numbers, issue dates, buyers and
// file names varied.
#pragma once

#include <string>
#include <vector>

#include "app/relacia.h"
#include "intake/ukazka.h"

// Each upload is a fresh copy of the sample, with its number, issue date and buyer replaced by
// plain text substitution.
inline std::vector<kvadrel::app::NahranySubor> generujNahrane(std::size_t n) {
  auto nahrad = [](std::string& s, const std::string& co, const std::string& cim) {
    // The search resumes after the inserted text, so a replacement that contains co is not
    // replaced again.
    for (auto i = s.find(co); i != std::string::npos; i = s.find(co, i + cim.size())) s.replace(i, co.size(), cim);
  };
  const char* mena[] = {"Alfa s.r.o.", "Beta a.s.", "Gama Trade", "Delta Servis", "Žilinská stavebná", "Košický obchod"};
  std::vector<kvadrel::app::NahranySubor> subory;
  subory.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::string x(kvadrel::ukazkaXml());
    nahrad(x, "2026045", std::to_string(2020000 + i));
    // The year's last two digits are 20 + i % 7 and the month is i % 12 + 1, padded with a zero
    // below 10.
    nahrad(x, "<cbc:IssueDate>2026-10-15", "<cbc:IssueDate>20" + std::to_string(20 + i % 7) + "-" + (i % 12 < 9 ? "0" : "") +
                                              std::to_string(i % 12 + 1) + "-15");
    nahrad(x, "Testovací odberateľ a.s.", std::string(mena[i % 6]) + " " + std::to_string(i % 500));
    // The file name, the relative path and the bytes.
    subory.push_back({"f" + std::to_string(i) + ".xml", "d/f" + std::to_string(i) + ".xml", std::move(x)});
  }
  return subory;
}
