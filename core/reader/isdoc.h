// Reader of ISDOC invoices (the Czech e-invoice format).
#pragma once

#include "reader/doklad.h"
#include "reader/xml.h"

namespace kvadrel {

Doklad citajIsdoc(Prvok koren);

}  // namespace kvadrel
