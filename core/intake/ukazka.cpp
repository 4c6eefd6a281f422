/*
 * Exposes the sample invoice text held by zdroje::ukazka and wraps it as a named in-memory input.
 */
#include "intake/ukazka.h"

namespace kvadrel {
namespace zdroje {
std::string_view ukazka();
}

std::string_view ukazkaXml() { return zdroje::ukazka(); }

Vstup ukazkovyVstup() { return Vstup::zBajtov("ukazka-peppol-bis3.xml", std::string(ukazkaXml())); }

}  // namespace kvadrel
