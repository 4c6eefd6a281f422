// The built-in sample invoice (a Peppol BIS 3.0 UBL invoice), carried inside the executable.
#pragma once

#include <string_view>

#include "intake/vstup.h"

namespace kvadrel {

std::string_view ukazkaXml();
// The sample as an input named "ukazka-peppol-bis3.xml", without relative or absolute path.
Vstup ukazkovyVstup();

}  // namespace kvadrel
