// The desktop application: one window with the page, the host bridge and the host's commands.
// This header is free of GTK; the front end hands in the page's files and the application shell.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "prikazy/prikazy.h"

namespace kvadrel::desktop {

struct Asset {
  std::string data;
  std::string typ;       // media type, e.g. "text/html; charset=utf-8"
  std::string politika;  // a page's own content security policy; empty: derived from its inline scripts
};

struct Pripojenie {
  // The page's files by path ("/index.html", "/kvadrel.js", …); no value: 404.
  std::function<std::optional<Asset>(std::string_view cesta)> aktiva;
  // Application commands from the page (channel "kvadrel"): the answer as JSON. Called on a worker
  // thread. Empty: every application command is refused.
  std::function<std::string(std::string_view prikaz, std::string_view argumentyJson)> prikaz;
  // Called once at start with the sink through which the shell's events reach the page; the sink may
  // be called from any thread.
  std::function<void(std::function<void(std::string udalostJson)>)> nastavOdber;
  hostitel::NastaveniaHostitela nastavenia;
  // Printed when no display can be opened (the application then ends with status 1); the front end
  // gives it in the user's language.
  std::string bezDispleja = "chyba pri spúšťaní appky: nedá sa otvoriť displej";
};

// Runs the application with the process's arguments (file paths are handed over as opened files;
// "--automation" lets a WebDriver session drive the window). Returns the exit status.
int spusti(int argc, char** argv, Pripojenie pripojenie);

}  // namespace kvadrel::desktop
