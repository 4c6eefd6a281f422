// An anonymised copy of an invoice file to share: the same XML with every name, address, identifier,
// account, e-mail, phone, note and free text replaced by stand-ins, and embedded attachments by small
// files of the same type. Structure, namespaces, encoding, white space, order, codes, dates and (unless
// asked otherwise) amounts stay byte for byte.
#pragma once

#include <optional>     // the error
#include <string>       // bytes and texts
#include <string_view>  // the input
#include <vector>       // the keys that differ

namespace kvadrel {

struct MoznostiAnonymizacie {
  // Amounts too: every amount of the file multiplied by one whole factor, so every total still adds up.
  bool sumy = false;
};

struct Anonymizacia {
  std::string bajty;                 // the copy in the original's encoding (empty on error)
  std::optional<std::string> chyba;  // "xml:<parser message>", "kodovanie", "sumy"
  int nasobok = 1;                   // the factor the amounts were multiplied by (1: kept)
  // Findings (key and rule code) the copy does not share with the original: empty when the checks
  // and the Peppol rules judge both alike.
  std::vector<std::string> rozdiely;
};

// Same input value, same stand-in, within one call. Identifiers keep their shape, their country prefix
// and the outcome of every check-digit test (IBAN, IČO, GLN and the national numbers).
Anonymizacia anonymizuj(std::string_view bajty, MoznostiAnonymizacie moznosti = {});

}  // namespace kvadrel
