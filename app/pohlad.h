// The view rules every front end shares: the filter and sort records from plain name/value pairs, the
// shown list, the status text of an entry, the company directory of a list and the export files. The
// CLI, the HTTP API and the desktop bridge call these; none of them repeats a rule.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "collection/adresar.h"
#include "collection/zbierka.h"
#include "intake/nacitanie.h"
#include "present/jazyk.h"

namespace kvadrel::app {

// A field of the filter record by name and its value as text ("rok", "2024").
using PoleFiltra = std::pair<std::string, std::string>;

// The filter record from fields named text, rok, mesiac, od, do, firma, druh, splatnost, sumaOd, sumaDo,
// format, smer, integrita or stav; nothing when a name is unknown or an amount is not a number.
std::optional<Filter> filterZPoli(const std::vector<PoleFiltra>& polia);

// The columns a list can be sorted by.
const std::vector<std::string>& stlpceZoradenia();
// The sort record: a column as one header click from the default, then the direction when given;
// nothing for an unknown column.
std::optional<Zoradenie> zoradenieZ(const std::optional<std::string>& stlpec, std::optional<bool> zostupne);

std::vector<const Zaznam*> ukazovatele(const std::vector<Zaznam>& zaznamy);
// The shown list: the collection filtered (against today's date) and sorted. A front end that keeps
// state passes its own `OdvodenyPohlad`, which recomputes only when the inputs changed.
const std::vector<const Zaznam*>& zobrazene(OdvodenyPohlad& pohlad, const std::vector<const Zaznam*>& zbierka,
                                            const Filter& f, const Zoradenie& z);
std::vector<const Zaznam*> zobrazene(const std::vector<Zaznam>& zbierka, const Filter& f, const Zoradenie& z);
// The entries of a list that hold a complete document (what PDFs and accounting exports take).
std::vector<const Zaznam*> uplneDoklady(const std::vector<const Zaznam*>& zaznamy);

// The status column: the entry's error, the number of errors or warnings, or "✓".
std::string stavZaznamu(Jazyk jazyk, const Zaznam& z);

// The roles the directory takes: customers, sellers when asked, delivery places unless left out.
std::vector<std::string> roleAdresara(bool dodavatelia, bool prevadzky);
// The company directory of a list's complete documents.
std::vector<Firma> adresarZoznamu(const std::vector<const Zaznam*>& zaznamy, const std::vector<std::string>& role);

enum class FormatExportu { csv, xlsx, mksoft };
// The format a file name's ending picks: .csv, .xlsx or .xml (MK Soft); nothing for another ending.
std::optional<FormatExportu> formatExportu(std::string_view subor);
// The bytes of the documents export, or of the directory export; CSV in UTF-8 with BOM, or
// windows-1250 with `win1250`.
std::string exportDokladov(Jazyk jazyk, const std::vector<const Zaznam*>& zobrazene, FormatExportu format, bool win1250);
// How many documents the MK Soft invoice export writes (delivery notes are left out).
std::size_t pocetDokladovMksoft(const std::vector<const Zaznam*>& zobrazene);
std::string exportAdresara(const std::vector<Firma>& firmy, FormatExportu format, bool win1250);

}  // namespace kvadrel::app
