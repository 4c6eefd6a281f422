// Reader of UBL 2.1 invoices and credit notes (Peppol BIS 3.0, Slovak eFaktúra, XRechnung UBL).
#pragma once

#include "reader/doklad.h"
#include "reader/xml.h"

namespace kvadrel {

// Reads an `Invoice` or `CreditNote` element. Never fails on missing data and checks nothing.
Doklad citajUbl(Prvok koren);

// Address reader shared with other UBL-like structures (`PostalAddress`, `Address`).
std::optional<Adresa> citajUblAdresu(Prvok prvok);

}  // namespace kvadrel
