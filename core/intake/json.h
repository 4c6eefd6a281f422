// Entries and documents as JSON with the model's own field names; absent fields are left out.
#pragma once

#include <nlohmann/json_fwd.hpp>  // ordered_json only

#include "intake/nacitanie.h"

namespace kvadrel {

nlohmann::ordered_json dokladNaJson(const Doklad& d);
// `sXml`: include the decoded text (left out by the CLI, where it is the input file itself).
nlohmann::ordered_json zaznamNaJson(const Zaznam& z, bool sXml = false);

}  // namespace kvadrel
