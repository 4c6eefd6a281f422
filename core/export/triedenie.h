// Sorted copies: the relative target path of an entry's source file under a folder scheme, and the
// safe file and folder names the exports use.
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

}  // namespace kvadrel
