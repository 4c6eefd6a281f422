// Reader of UN/CEFACT Cross Industry Invoices (D16B): Factur-X / ZUGFeRD in every profile and
// XRechnung CII.
#pragma once

#include "reader/doklad.h"
#include "reader/xml.h"

namespace kvadrel {

// Reads a `CrossIndustryInvoice` element. Never fails on missing data and checks nothing.
Doklad citajCii(Prvok koren);

}  // namespace kvadrel
