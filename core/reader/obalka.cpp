/*
 * Reads the sender, receiver, creation time, message id and business scopes from a Standard
 * Business Document Header; `jeSbdh` tells such an envelope from other roots by local name and
 * namespace.
 */
#include "reader/obalka.h"

namespace kvadrel {

bool jeSbdh(Prvok p) { return p.lokalneMeno() == "StandardBusinessDocument" && p.menoPriestoru() == kNsSbdh; }

ObalkaSbdh citajSbdh(Prvok koren) {
  ObalkaSbdh o;
  const auto h = koren.prvy("StandardBusinessDocumentHeader");
  const auto odosielatel = h.prvy("Sender/Identifier");
  o.odosielatel = odosielatel.text();
  o.odosielatelSchema = odosielatel.atribut("Authority");
  const auto prijemca = h.prvy("Receiver/Identifier");
  o.prijemca = prijemca.text();
  o.prijemcaSchema = prijemca.atribut("Authority");
  o.vytvorena = h.text("DocumentIdentification/CreationDateAndTime");
  o.idSpravy = h.text("DocumentIdentification/InstanceIdentifier");
  // Scopes without a Type are skipped, unknown types are ignored, and for each known type the
  // first scope wins.
  for (const auto& s : h.vsetky("BusinessScope/Scope")) {
    const auto typ = s.text("Type");
    if (!typ) continue;
    auto hodnota = s.text("InstanceIdentifier");
    if (*typ == "DOCUMENTID" && !o.typDokumentu) o.typDokumentu = std::move(hodnota);
    else if (*typ == "PROCESSID" && !o.proces) o.proces = std::move(hodnota);
    else if (*typ == "COUNTRY_C1" && !o.krajina) o.krajina = std::move(hodnota);
  }
  return o;
}

}  // namespace kvadrel
