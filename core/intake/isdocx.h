// An ISDOCX container: a ZIP holding one ISDOC document (".isdoc") and the files attached to it.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "intake/vstup.h"
#include "intake/zip.h"

namespace kvadrel {

struct ObsahIsdocx {
  Vstup doklad;                // the ".isdoc" (the first at the top level, else the first anywhere)
  std::vector<Vstup> prilohy;  // every other file except the container's own manifest.xml
};

// The container's parts, or the reason it cannot be read: "poskodeny" (not a readable ZIP within the
// limits) or "bezIsdoc" (no ".isdoc" inside).
std::variant<ObsahIsdocx, std::string> rozbalIsdocx(std::string_view nazov, std::string_view bajty,
                                                    const LimityZip& limity = {});

}  // namespace kvadrel
