// Reader of POHODA XML invoices: one document per `invoice` element of a data pack.
#pragma once

#include <cstddef>

#include "reader/doklad.h"
#include "reader/xml.h"

namespace kvadrel {

// The invoice's ordinal (from 1) and the number of invoices in its file.
Doklad citajPohodu(Prvok faktura, std::size_t poradie, std::size_t pocet);

}  // namespace kvadrel
