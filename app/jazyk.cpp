/*
 * Picks the starting language from the first non-empty of LC_ALL, LC_MESSAGES and LANG.
 */
#include "app/jazyk.h"

#include <cstdlib>
#include <string_view>

namespace kvadrel::app {

Jazyk jazykProstredia() {
  for (const char* premenna : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(premenna);
    // An empty variable is skipped. With LC_ALL="" and LANG="cs_CZ.UTF-8", the result is Slovak.
    if (v && *v) {
      const std::string_view s = v;
      return s.starts_with("sk") || s.starts_with("cs") ? Jazyk::sk : Jazyk::en;
    }
  }
  return Jazyk::en;
}

}  // namespace kvadrel::app
