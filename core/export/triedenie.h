// Sorted copies: the relative target path of an entry's source file under a folder scheme; the PDF
// file name and folder schemes; and the safe file and folder names the exports use.
#pragma once

#include <string>
#include <string_view>

#include "intake/nacitanie.h"

namespace kvadrel {

// NFC; <>:"/\|?* and control characters become "_"; white space collapsed; trailing dots and spaces
// removed; "_" when nothing is left; at most `maximum` characters.
std::string bezpecnyNazov(std::string_view text, std::size_t maximum = 80);

// Schemes: "rokMesiac", "rokMesiacFirma", "rokFirma", "firmaRok", "typRokMesiac".
bool jeSchemaTriedenia(std::string_view schema);
std::string roztriedenaCesta(const Zaznam& z, std::string_view schema);

// "<number> <counterparty>.pdf", safe as a file name.
std::string nazovPdf(const Zaznam& z);
// PDF folder schemes: "plocho" (all in one folder), "rokMesiac" ("2024/2024-03/"), "firma" (one folder
// per counterparty).
bool jeSchemaPdf(std::string_view schema);
// The relative path of an entry's PDF under a folder scheme.
std::string cestaPdf(const Zaznam& z, std::string_view schema);

}  // namespace kvadrel
