// The system's PDF of an entry carries the document's source XML as an attached file
// (AFRelationship "Source", listed in /AF and the EmbeddedFiles name tree), so that the PDF alone
// can be opened again as the invoice.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "intake/nacitanie.h"
#include "present/jazyk.h"

namespace kvadrel {

// The entry's document as PDF (dokladNaPdf) with the entry's XML bytes attached under the name
// they were loaded with.
std::string zaznamNaPdf(Jazyk jazyk, const Zaznam& z);

// `pdf` with `xml` attached as `nazov`; nothing when qpdf cannot read `pdf`.
std::optional<std::string> prilozXml(const std::string& pdf, std::string_view nazov, std::string_view xml);

}  // namespace kvadrel
