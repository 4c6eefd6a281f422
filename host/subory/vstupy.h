// Inputs of the loading pipeline from paths on disk: listed with the host's rules and read lazily
// with its limits and error texts.
#pragma once

#include <string>
#include <vector>

#include "intake/vstup.h"

namespace kvadrel::subory {

std::vector<Vstup> vstupyZCiest(const std::vector<std::string>& cesty, bool rekurzivne = true);

}  // namespace kvadrel::subory
