// An answer to the page: HTML fragments by target id, list rows, effects the page carries out, and
// (for automation commands) a result; serialised with the state summary to the protocol's JSON.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/json.h"
#include "app/stav.h"
#include "present/html.h"

namespace kvadrel::app {

struct Odpoved {
  struct Riadky {
    std::size_t od = 0, do_ = 0, spolu = 0;
    Html html;
  };
  // "app": the content of #app; any other id: the element with that id is replaced.
  std::vector<std::pair<std::string, Html>> html;
  std::optional<Riadky> riadky;
  std::vector<Json> efekty;
  bool hore = false;  // the list window scrolls to its top
  Json data;          // result of an automation command, else null
  std::optional<std::string> chyba;
};

// The state summary every answer carries.
Json suhrnStavu(Stav& s);
Json odpovedJson(const Odpoved& o, Stav& s);

}  // namespace kvadrel::app
