// Reader of FORM studio forms of the nusk family (invoices and delivery notes): a field map of the
// form's values mapped onto the document.
#pragma once

#include "reader/doklad.h"
#include "reader/xml.h"

namespace kvadrel {

Doklad citajNusk(Prvok koren);

}  // namespace kvadrel
