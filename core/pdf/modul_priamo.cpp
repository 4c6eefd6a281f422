// Builds without the PDF module (WebAssembly, fuzzing) link the PDF code in: it always works.
#include "pdf/modul.h"

namespace kvadrel {

std::optional<std::string> chybaModuluPdf() { return std::nullopt; }

}  // namespace kvadrel
