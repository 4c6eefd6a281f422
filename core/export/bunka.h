// A cell of an exported table: empty, a text or a number; the first row of a table is its header.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace kvadrel {

using Bunka = std::variant<std::monostate, std::string, double>;
using Tabulka = std::vector<std::vector<Bunka>>;

}  // namespace kvadrel
