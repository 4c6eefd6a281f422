// Calling a page session as the page does: a command with JSON arguments, or a click action.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/relacia.h"

namespace kvadrel::test {

inline nlohmann::json prikaz(app::Relacia& r, std::string_view meno, const nlohmann::json& argumenty = nlohmann::json::object()) {
  return nlohmann::json::parse(r.vykonaj(meno, argumenty.dump()));
}

inline nlohmann::json akcia(app::Relacia& r, const std::string& meno, const nlohmann::json& hodnota = nullptr) {
  nlohmann::json a = {{"akcia", meno}};
  if (!hodnota.is_null()) a["hodnota"] = hodnota;
  return prikaz(r, "akcia", a);
}

}  // namespace kvadrel::test
