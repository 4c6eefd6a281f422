// What the PDF library's files share inside it: a qpdf document written to memory, with a
// deterministic identifier so that the same input gives the same bytes.
#pragma once

#include <string>

class QPDF;

namespace kvadrel {

std::string zapisDoPamate(QPDF& q);

}  // namespace kvadrel
