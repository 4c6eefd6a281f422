// Reader of UN/CEFACT Cross Industry Invoices (D16B): Factur-X / ZUGFeRD in every profile and
// XRechnung CII; and of their predecessor ZUGFeRD 1.0 (`CrossIndustryDocument`, profiles BASIC,
// COMFORT, EXTENDED), read into the same model.
#pragma once

#include "reader/doklad.h"
#include "reader/xml.h"

namespace kvadrel {

// Reads a `CrossIndustryInvoice` element. Never fails on missing data and checks nothing.
Doklad citajCii(Prvok koren);

// Reads a ZUGFeRD 1.0 `CrossIndustryDocument` element (format "zugferd1"). Never fails on missing data.
Doklad citajZugferd1(Prvok koren);

}  // namespace kvadrel
