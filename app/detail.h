// The detail of one entry as the application shows it: the document page with its findings, or,
// for an entry without a document, its notice and XML structure; and a self-contained HTML
// document around it (styles inline, no external references).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "intake/nacitanie.h"
#include "present/html.h"
#include "present/jazyk.h"

namespace kvadrel::app {

// The wording of an entry's read error ("prazdny", "xml:…", "neznamy:…", "pdf:…", "isdocx:…"; another
// as it is).
std::string textChyby(Jazyk jazyk, const std::string& chyba);
// The notice of the structure tab for an entry without a document ("" when there is none).
std::string hlaskaStromu(Jazyk jazyk, const Zaznam& z);
// The main content: document page and findings card, or notice and structure view.
// The document with the container's files (the PDF around a hybrid invoice, an ISDOCX's other files)
// after its own attachments: what the page lists and the attachment actions number.
Doklad dokladSPrilohami(const Zaznam& z);
// The paper page of an entry that has a document, with those files among its attachments.
Html stranaZaznamu(Jazyk jazyk, const Zaznam& z);
Html detailHtml(Jazyk jazyk, const Zaznam& z);
// In a card: the notice of the structure tab and the XML tree of the text when it parses.
Html stromSHlaskou(Jazyk jazyk, const Zaznam& z);
// A whole HTML document; `tema` "light" / "dark" sets data-theme, nothing follows the system.
std::string samostatnyDokument(Jazyk jazyk, const Html& telo, std::string_view titul, const std::optional<std::string>& tema);
// The page's stylesheet, carried inside the executable.
std::string_view stylesheet();

}  // namespace kvadrel::app
