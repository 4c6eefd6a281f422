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
// Slovak message. A rule is judged on a document of a syntax when implemented for that syntax
// (`naUbl`, `naCii`); `implementovane` says it is judged on some syntax.
struct Pravidlo {
  std::string id;
  std::string sada;  // "en16931" or "peppol"
  bool fatalne = true;
  bool ubl = false, cii = false;  // the syntaxes the rule is bound to
  std::string en, sk;             // sk empty: shown in English
  bool naUbl = false, naCii = false;
  bool implementovane = false;
};
// Every rule of both sets, in the official order.
const std::vector<Pravidlo>& vsetkyPravidla();
const Pravidlo* najdiPravidlo(std::string_view id);

// The message key of a rule finding (the dictionary looks rule texts up under "k." + key).
std::string klucPravidla(std::string_view id);

// Judges a UBL invoice or credit note or a CII invoice (its document element). Other roots (also
// ZUGFeRD 1.0, which predates the rules) yield no findings. One finding per rule broken.
std::vector<Upozornenie> skontrolujPravidla(Prvok dokument, SadaPravidiel sada);

// The set that really judges a document: the one asked for on a UBL or CII document, `ziadna` for a
// document the rules do not judge.
SadaPravidiel sadaPreDokument(Prvok dokument, SadaPravidiel sada);
// The same by a read document's format code ("ubl", "cii", …).
SadaPravidiel sadaPreFormat(std::string_view format, SadaPravidiel sada);

// The same from the XML text: parses it and finds the UBL or CII document, also inside an envelope;
// nothing when the text holds none (the rules are then not applied).
struct PosudokPravidiel {
  SadaPravidiel sada;  // the set that judged it (sadaPreDokument)
  std::vector<Upozornenie> nalezy;
};
std::optional<PosudokPravidiel> skontrolujPravidlaTextu(std::string_view xml, SadaPravidiel sada);

// The check-digit and shape tests the rules apply to party identifiers by scheme (GLN, the Norwegian,
// Danish, Belgian, Swedish and Australian numbers, the Italian codes) and the Greek TIN (on the value
// and after a two-letter prefix), each run on the value whatever its scheme: one flag per test, so a
// stand-in can be made to pass and fail the same ones.
std::vector<bool> testyIdentifikatora(std::string_view hodnota);

// The level's verdict over an entry's findings: no fatal finding of the level.
bool prechadzaPravidlami(const std::vector<Upozornenie>& upozornenia);

}  // namespace kvadrel
