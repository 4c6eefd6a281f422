// Sorted copies: the relative target path of an entry's source file under a folder scheme, and the
// safe file and folder names the exports use.
#pragma once

#include <string>
#include <string_view>

#include "intake/nacitanie.h"

namespace kvadrel {

// NFC; zero-width and direction marks removed; white space (tabs, line feeds) collapsed into single
// spaces; <>:"/\|?* and other control characters become "_"; at most `maximum` characters and at
// most 255 bytes less `rezerva` (room for an extension); trailing dots and spaces removed; "_" when
// nothing is left.
std::string bezpecnyNazov(std::string_view text, std::size_t maximum = 80, std::size_t rezerva = 0);

// Schemes: "rokMesiac", "rokMesiacFirma", "rokFirma", "firmaRok", "typRokMesiac".
bool jeSchemaTriedenia(std::string_view schema);
std::string roztriedenaCesta(const Zaznam& z, std::string_view schema);

}  // namespace kvadrel
