// Reader of the Standard Business Document Header that Peppol access points wrap around the
// documents they deliver: who sent it to whom, as what document type and process, and when.
#pragma once

#include "reader/xml.h"

namespace kvadrel {

inline constexpr std::string_view kNsSbdh = "http://www.unece.org/cefact/namespaces/StandardBusinessDocumentHeader";

// What the header says; every field is absent when the header leaves it out.
struct ObalkaSbdh {
  // Participant identifiers ("0192:987654325") and their schemes ("iso6523-actorid-upis").
  Text odosielatel, odosielatelSchema, prijemca, prijemcaSchema;
  Text typDokumentu;  // the DOCUMENTID scope: the document type identifier
  Text proces;        // the PROCESSID scope
  Text vytvorena;     // DocumentIdentification/CreationDateAndTime, as written
  Text idSpravy;      // DocumentIdentification/InstanceIdentifier
  Text krajina;       // the COUNTRY_C1 scope: the sender's country
};

// A `StandardBusinessDocument` element in the header's namespace.
bool jeSbdh(Prvok p);

// Reads the header of a `StandardBusinessDocument` element. Never fails on missing data.
ObalkaSbdh citajSbdh(Prvok koren);

}  // namespace kvadrel
