// The bilingual dictionary. Every text of the system comes from here, in the language the caller
// passes; data objects hold keys and raw values, so a language switch takes effect at the next render.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/upozornenie.h"
#include "present/jazyk.h"

namespace kvadrel {

using Parametre = std::vector<std::pair<std::string, HodnotaParametra>>;

// The text of `kluc` in `jazyk` (else Slovak, else the key itself) with every "{name}" replaced by its
// parameter; `kto` is looked up as "kto_" + value. Values are inserted literally and never scanned
// again; numbers in their shortest form.
std::string preklad(Jazyk jazyk, std::string_view kluc, const Parametre& param = {});

// The keys of the dictionary in their order, and one language's map (for tests and tools).
std::vector<std::string_view> klucSlovnika();
const char* textSlovnika(std::string_view kluc, Jazyk jazyk);  // nullptr when absent

// The shortest decimal form of a number in plain notation, however large ("23", "5.5", "100000").
std::string najkratsieCislo(double x);

}  // namespace kvadrel
