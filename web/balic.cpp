// Build tool: packs the page into one self-contained file, kvadrel.html, that runs opened from disk.
// Styles and script go inline; the worker's script and its WebAssembly module are carried gzipped in
// Base64 (inflated by the page with the browser's DecompressionStream), the module in parts. The page's content security
// policy allows no network at all and the inline script only by its SHA-256 hash; it goes into a
// <meta> of the page and, as text, into a second output for servers that send it as a header.
//
// Usage: kvadrel_balic INDEX.html KVADREL.css KVADREL.js PRACOVNIK.js PRACOVNIK.wasm OUT.html OUT-POLITIKA.txt
#include <openssl/sha.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "zaklad/base64.h"

namespace {

std::optional<std::string> citaj(const char* cesta) {
  std::ifstream f(cesta, std::ios::binary);
  if (!f) return std::nullopt;
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

bool zapis(const char* cesta, std::string_view data) {
  std::ofstream f(cesta, std::ios::binary | std::ios::trunc);
  f.write(data.data(), static_cast<std::streamsize>(data.size()));
  return static_cast<bool>(f.flush());
}

// gzip (RFC 1952) at the highest level: what DecompressionStream("gzip") reads.
std::optional<std::string> gzip(std::string_view data) {
  z_stream z{};
  if (deflateInit2(&z, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK) return std::nullopt;
  std::string von(deflateBound(&z, static_cast<uLong>(data.size())) + 32, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = reinterpret_cast<Bytef*>(von.data());
  z.avail_out = static_cast<uInt>(von.size());
  const int r = deflate(&z, Z_FINISH);
  von.resize(z.total_out);
  deflateEnd(&z);
  if (r != Z_STREAM_END) return std::nullopt;
  return von;
}

std::string male(std::string_view s) {
  std::string r(s);
  std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return r;
}

// The module's Base64 in parts of 256 KiB (whole 4-character groups, so each decodes alone), elements
// kvd-pracovnik-wasm-0, -1, …: the page inflates and compiles the parts already parsed while the
// browser still parses the rest.
std::string castiModulu(const std::string& b64) {
  constexpr std::size_t kCast = 256 * 1024;
  std::string r;
  for (std::size_t i = 0, n = 0; i < b64.size(); i += kCast, ++n)
    r += "<script type=\"application/octet-stream\" id=\"kvd-pracovnik-wasm-" + std::to_string(n) + "\">" +
         b64.substr(i, kCast) + "</script>\n";
  return r;
}

// Replaces the one occurrence of `co`; false when it is not there exactly once.
bool nahradRaz(std::string& text, std::string_view co, std::string_view cim) {
  const auto i = text.find(co);
  if (i == std::string::npos || text.find(co, i + 1) != std::string::npos) return false;
  text.replace(i, co.size(), cim);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::cerr << "usage: kvadrel_balic INDEX.html KVADREL.css KVADREL.js PRACOVNIK.js PRACOVNIK.wasm OUT.html OUT-POLITIKA.txt\n";
    return 2;
  }
  std::optional<std::string> vstup[5];
  for (int i = 0; i < 5; ++i) {
    vstup[i] = citaj(argv[i + 1]);
    if (!vstup[i]) {
      std::cerr << "kvadrel_balic: cannot read " << argv[i + 1] << "\n";
      return 1;
    }
  }
  auto& [html, css, js, pracovnik, wasm] = vstup;

  // Inline text must not end its own element early.
  if (male(*css).find("</style") != std::string::npos || male(*js).find("</script") != std::string::npos) {
    std::cerr << "kvadrel_balic: the stylesheet or the script contains its own end tag\n";
    return 1;
  }
  const auto gzPracovnik = gzip(*pracovnik), gzWasm = gzip(*wasm);
  if (!gzPracovnik || !gzWasm) {
    std::cerr << "kvadrel_balic: gzip failed\n";
    return 1;
  }

  unsigned char hash[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(js->data()), js->size(), hash);
  const std::string hashSkriptu = "'sha256-" + kvadrel::kodujBase64({reinterpret_cast<const char*>(hash), sizeof hash}) + "'";
  // Nothing may be fetched: no connect-src (default 'none'), no 'self'. The worker comes from a Blob
  // address and compiles its module ('wasm-unsafe-eval'); previews and downloads use Blob addresses.
  const std::string politika = "default-src 'none'; script-src " + hashSkriptu +
                               " 'wasm-unsafe-eval'; worker-src blob:; style-src 'unsafe-inline'; img-src data: blob:; "
                               "media-src data: blob:; frame-src blob:; font-src data:; object-src 'none'; base-uri 'none'; "
                               "form-action 'none'";

  std::string stranka = *html;
  const bool ok =
      nahradRaz(stranka, "<meta charset=\"utf-8\">",
                "<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"" + politika + "\">") &&
      nahradRaz(stranka, "<link rel=\"stylesheet\" href=\"kvadrel.css\">", "<style>\n" + *css + "</style>") &&
      nahradRaz(stranka, "<script src=\"kvadrel.js\" defer></script>", "<script>" + *js + "</script>") &&
      nahradRaz(stranka, "</body>",
                "<script type=\"application/octet-stream\" id=\"kvd-pracovnik-js\">" + kvadrel::kodujBase64(*gzPracovnik) +
                    "</script>\n" + castiModulu(kvadrel::kodujBase64(*gzWasm)) + "</body>");
  if (!ok) {
    std::cerr << "kvadrel_balic: " << argv[1] << " lacks the charset, stylesheet, script or body tag it expects\n";
    return 1;
  }
  if (!zapis(argv[6], stranka) || !zapis(argv[7], politika)) {
    std::cerr << "kvadrel_balic: cannot write " << argv[6] << " or " << argv[7] << "\n";
    return 1;
  }
  return 0;
}
