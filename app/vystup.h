// Everything that leaves the application as a file: the exports of the list and the directory, the
// PDF of a document, the XML as read, attachments. Each action prepares the bytes in the session and
// answers with an effect the page carries out (a download, or the host's save dialog).
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/akcie.h"

namespace kvadrel::app {

// The file-output click actions by their data-akcia value.
std::vector<std::pair<std::string, Obsluha>> akcieVystupu();

// The most documents one batch print takes.
inline constexpr std::size_t kMaxTlacDavky = 500;
// The document pages of the target entries that hold a complete document (the first kMaxTlacDavky)
// for the page to print at once; nothing when there is none.
Odpoved tlacDavky(Stav& s);

// Keeps `data` in the session and answers with the `ponukniSubor` effect for it.
Odpoved ponukniNaUlozenie(Stav& s, std::string nazov, std::string typ, std::string data);

// The n-th attachment of an entry as the document page lists them (the document's own, then the
// container's files); nothing past the end or without a document.
const Priloha* prilohaZaznamu(const Zaznam& z, std::size_t n);
// An attachment's bytes (its Base64 decoded, or the container file's bytes) and its file name: its
// own, else its id (or "priloha") + "." + the subtype of its media type ("bin" without one).
// Nothing when it carries no data or the Base64 is broken.
std::optional<Subor> suborPrilohy(const Priloha& p);

}  // namespace kvadrel::app
