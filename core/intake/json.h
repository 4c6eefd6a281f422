// Entries and documents as JSON with the model's own field names; absent fields are left out.
#pragma once

#include <nlohmann/json_fwd.hpp>  // ordered_json only

#include "intake/nacitanie.h"

namespace kvadrel {

// `dataPriloh`: include the attachments' Base64 `data`.
nlohmann::ordered_json dokladNaJson(const Doklad& d, bool dataPriloh = true);
// `sXml`: include the decoded text (left out by the CLI, where it is the input file itself).
nlohmann::ordered_json zaznamNaJson(const Zaznam& z, bool sXml = false, bool dataPriloh = true);

}  // namespace kvadrel
