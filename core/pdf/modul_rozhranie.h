// What the PDF module offers the process that loads it: one table of its functions, found by the
// name `kvadrel_pdf_funkcie`. Both sides come from one build; `znamka` (set when the build was
// configured) tells a module of another build, whose types may differ, from the right one.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "intake/pdf_prilohy.h"
#include "present/jazyk.h"

namespace kvadrel {

struct Doklad;
struct Zdroj;
struct Zaznam;

struct FunkciePdf {
  const char* znamka;
  std::string (*dokladNaPdf)(Jazyk, const Doklad&, const Zdroj&);
  std::optional<std::string> (*spojPdf)(const std::vector<std::string>&);
  std::string (*zaznamNaPdf)(Jazyk, const Zaznam&);
  std::optional<std::string> (*prilozXml)(const std::string&, std::string_view, std::string_view);
  std::variant<BezFaktury, FakturaZPdf, ChybaPdf> (*fakturaZPdf)(std::string_view, const LimityZip&,
                                                                  const std::function<bool(std::string_view)>&, PracaPdf*);
};

}  // namespace kvadrel

#define KVADREL_PDF_VSTUP "kvadrel_pdf_funkcie"
