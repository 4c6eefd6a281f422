// The command line's own texts (help, usage errors, notices) in both languages, in one table. Texts
// shared with other front ends come from the dictionary (`preklad`).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "present/jazyk.h"

namespace kvadrel::cli {

using ParametreTextu = std::vector<std::pair<std::string_view, std::string>>;

// The text of `kluc` in `jazyk` with every "{name}" replaced; "??kluc??" for a key the table lacks,
// so that a missing text shows in the tests.
std::string text(Jazyk jazyk, std::string_view kluc, const ParametreTextu& param = {});

}  // namespace kvadrel::cli
