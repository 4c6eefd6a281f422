// Sorted copies: the relative target path of an entry's source file under a folder scheme; the PDF
// file name and folder schemes; and the safe file and folder names the exports use.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "intake/nacitanie.h"

namespace kvadrel {

// NFC; zero-width and direction marks removed; white space (tabs, line feeds) collapsed into single
// spaces; <>:"/\|?* and other control characters become "_"; at most `maximum` characters and at
// most 255 bytes less `rezerva` (room for an extension); trailing dots and spaces removed; "_" when
// nothing is left.
std::string bezpecnyNazov(std::string_view text, std::size_t maximum = 80, std::size_t rezerva = 0);

// Schemes: "rokMesiac", "rokMesiacFirma", "rokFirma", "firmaRok", "typRokMesiac".
const std::vector<std::string>& schemyTriedenia();
bool jeSchemaTriedenia(std::string_view schema);
std::string roztriedenaCesta(const Zaznam& z, std::string_view schema);
// The sorted path of the file the entry was opened from, for copying that file: an invoice read from
// inside a PDF or an ISDOCX goes with its whole container, under the container's name.
std::string roztriedenaCestaSuboru(const Zaznam& z, std::string_view schema);

// "<number> <counterparty>.pdf", safe as a file name.
std::string nazovPdf(const Zaznam& z);
// PDF folder schemes: "plocho" (all in one folder), "rokMesiac" ("2024/2024-03/"), "firma" (one folder
// per counterparty).
const std::vector<std::string>& schemyPdf();
bool jeSchemaPdf(std::string_view schema);
// The relative path of an entry's PDF under a folder scheme.
std::string cestaPdf(const Zaznam& z, std::string_view schema);

}  // namespace kvadrel
