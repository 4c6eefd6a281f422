// The eleven host commands: names, arguments read from JSON, results written as JSON. Plain C++; the
// platform's panels and programs come through `Platforma`, the files through host/subory.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "prikazy/platforma.h"
#include "prikazy/stav_appky.h"

namespace kvadrel::hostitel {

// The settings of the host: the product's web page in Slovak and in English.
struct NastaveniaHostitela {
  std::string webSk = "https://kvadrel.sk/";
  std::string webEn = "https://kvadrel.sk/en/";
};

struct Kontext {
  Platforma& platforma;
  StavAppky& stav;
  const NastaveniaHostitela& nastavenia;
};

// Where a command runs: on the main thread (it returns at once) or on a worker (it waits for the
// user or the disk). No value: the bridge does not know the command.
enum class Vlakno { hlavne, pracovnik };
std::optional<Vlakno> vlaknoPrikazu(std::string_view prikaz);

// The command's JSON result (index 0) or its error text (index 1): its own Slovak text, or the
// bridge's text for an unknown command or unusable arguments.
using VysledokPrikazu = std::variant<std::string, std::string>;
VysledokPrikazu vykonajPrikaz(const Kontext& k, std::string_view prikaz, std::string_view argumentyJson);

// The panel filter offered when saving under `meno`: its extension upper-cased as the name.
std::optional<FilterSuborov> filterUlozenia(const std::string& meno);
// Writes the bytes as `cesta`, replacing the file there; an error text "path: description" on failure,
// which leaves no partial file and an existing file unchanged.
std::optional<std::string> ulozSubor(const std::string& cesta, std::string_view data);

}  // namespace kvadrel::hostitel
