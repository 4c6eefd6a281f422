// Import files for the MK Soft accounting software: issued invoices and the company directory,
// small XML files in windows-1250 whose element names, order, value forms and limits are the importer's.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "collection/adresar.h"
#include "reader/doklad.h"

namespace kvadrel {

// Whether a document goes into the invoices file: delivery notes are left out.
bool ideDoMksoft(const Doklad* d);
// The documents for which ideDoMksoft holds. The result is windows-1250 bytes.
std::string mksoftFaktury(const std::vector<const Doklad*>& doklady, const std::string& kniha = "FV");
std::string mksoftAdresar(const std::vector<Firma>& firmy);

// Country names (Slovak, as the importer expects) and EU membership of an ISO country code.
std::string nazovStatu(const std::string& kod);
bool jeClenEu(const std::string& kod);

// The three VAT rate slots of a document (0 = empty).
std::array<double, 3> slotySadzieb(const Doklad& d);

}  // namespace kvadrel
