// The second level of checks: the rules of EN 16931 and Peppol BIS Billing 3.0 with their official
// ids, judged on the document's XML tree. Asked for explicitly; the document checks of kontroly.h
// stay as they are. Findings carry `kod` = the rule id and `sada` = "en16931" or "peppol".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/upozornenie.h"
#include "reader/xml.h"

namespace kvadrel {

// Which rules run: none, EN 16931, or Peppol BIS 3.0 (which includes EN 16931).
enum class SadaPravidiel { ziadna, en16931, peppol };

std::optional<SadaPravidiel> sadaPravidiel(std::string_view nazov);  // "en16931", "peppol", "" / "ziadna"
const char* nazovSady(SadaPravidiel s);                              // "en16931", "peppol", ""

// One rule of a set: its official id, flag, English message and (for the implemented fatal rules)
// Slovak message; `implementovane` says whether Kvadrel judges it.
struct Pravidlo {
  std::string id;
  std::string sada;  // "en16931" or "peppol"
  bool fatalne = true;
  bool ubl = false, cii = false;  // the syntaxes the rule is bound to
  std::string en, sk;             // sk empty: shown in English
  bool implementovane = false;
};
// Every rule of both sets, in the official order.
const std::vector<Pravidlo>& vsetkyPravidla();
const Pravidlo* najdiPravidlo(std::string_view id);

// The message key of a rule finding (the dictionary looks rule texts up under "k." + key).
std::string klucPravidla(std::string_view id);

// Judges a UBL invoice or credit note (its document element) or a CII invoice. Other roots yield
// no findings. One finding per rule broken, in the order of the rule table.
std::vector<Upozornenie> skontrolujPravidla(Prvok dokument, SadaPravidiel sada);

// The same from the XML text: parses it and finds the UBL document, also inside an envelope;
// nothing when the text holds none (the rules are then not applied).
std::optional<std::vector<Upozornenie>> skontrolujPravidlaTextu(std::string_view xml, SadaPravidiel sada);

// The level's verdict over an entry's findings: no fatal finding of the level.
bool prechadzaPravidlami(const std::vector<Upozornenie>& upozornenia);

}  // namespace kvadrel
