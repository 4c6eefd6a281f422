/*
 * Builds a content security policy for an HTML document. Everything is limited to the
 * application's own origin, and inline scripts are allowed only by the SHA-256 hash of their exact
 * text.
 */
#include "prikazy/politika.h"

#include <algorithm>
#include <cctype>

#include "zaklad/base64.h"
#include "zaklad/kniznice.h"

namespace kvadrel::hostitel {

namespace {
std::string male(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}
}  // namespace

std::string politikaObsahu(std::string_view html) {
  const std::string self = "'self'";
  std::string skripty = self;
  // tolower on single bytes keeps the length, so each index found in the lowercase copy also
  // points into the original html, from which the hashed text is cut.
  const auto maly = male(html);
  for (std::size_t i = maly.find("<script"); i != std::string::npos; i = maly.find("<script", i + 1)) {
    const auto koniecZnacky = maly.find('>', i);
    if (koniecZnacky == std::string::npos) break;
    const auto znacka = std::string_view(maly).substr(i, koniecZnacky - i);
    const auto koniec = maly.find("</script", koniecZnacky);
    if (koniec == std::string::npos) break;
    const char n = maly.size() > i + 7 ? maly[i + 7] : '>';
    if (n != '>' && n != ' ' && n != '\t' && n != '\n' && n != '\r' && n != '/') continue;  // <scripts…
    // A script with a src attribute loads a file already covered by 'self', so only inline bodies
    // are hashed.
    if (znacka.find(" src") != std::string_view::npos || znacka.find("\tsrc") != std::string_view::npos ||
        znacka.find("\nsrc") != std::string_view::npos)
      continue;
    const auto obsah = html.substr(koniecZnacky + 1, koniec - koniecZnacky - 1);
    // Without libcrypto the script gets no hash, so the page does not run it.
    if (const auto hash = sha256(obsah))
      skripty += " 'sha256-" + kodujBase64({reinterpret_cast<const char*>(hash->data()), hash->size()}) + "'";
    // The next search starts past the closing tag's start, so the text inside a script is not
    // scanned for tags.
    i = koniec;
  }
  return "default-src " + self + "; script-src " + skripty + "; style-src " + self + " 'unsafe-inline'; connect-src " +
         self + "; font-src " + self + " data:; img-src " + self + " data: blob:; media-src " + self +
         " data: blob:; frame-src " + self + " data: blob:; worker-src " + self +
         " blob:; object-src 'none'; base-uri 'none'; form-action 'none'";
}

}  // namespace kvadrel::hostitel
