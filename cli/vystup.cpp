#include "vystup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "subory/zapis.h"
#include "texty.h"

namespace kvadrel::cli {

// isatty returns 1 only for a terminal and 0 otherwise, including on error.
bool jeTerminal(int fd) { return isatty(fd) == 1; }

namespace {
// True only when the target buffer accepted every byte; a short write counts as failure.
bool zapis(std::streambuf* ciel, std::string_view t) {
  return ciel->sputn(t.data(), static_cast<std::streamsize>(t.size())) == static_cast<std::streamsize>(t.size());
}
std::string kod(unsigned c) {
  static const char* hex = "0123456789abcdef";
  return std::string("\\u00") + hex[(c >> 4) & 15] + hex[c & 15];
}
}  // namespace

bool BezRiadiacich::pis(unsigned char c) {
  if (poC2_) {
    poC2_ = false;
    if (c >= 0x80 && c <= 0x9F) return zapis(ciel_, kod(c));  // a C1 control (CSI is U+009B)
    if (!zapis(ciel_, "\xC2")) return false;
  }
  if (c == 0xC2) {
    poC2_ = true;
    return true;
  }
  if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return zapis(ciel_, kod(c));
  return ciel_->sputc(static_cast<char>(c)) != traits_type::eof();
}

BezRiadiacich::int_type BezRiadiacich::overflow(int_type c) {
  // An eof argument asks for nothing to be written; not_eof reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  return pis(static_cast<unsigned char>(traits_type::to_char_type(c))) ? c : traits_type::eof();
}

std::streamsize BezRiadiacich::xsputn(const char* s, std::streamsize n) {
  // Runs of plain bytes pass in one piece; the rest byte by byte.
  auto obycajny = [](unsigned char c) { return (c >= 0x20 && c != 0x7F && c != 0xC2) || c == '\n' || c == '\t'; };
  std::streamsize i = 0;
  while (i < n) {
    // A run may start only when no 0xC2 is pending, so the byte after it always reaches pis. On
    // failure the return value is the count of bytes already consumed.
    if (!poC2_ && obycajny(static_cast<unsigned char>(s[i]))) {
      auto j = i;
      while (j < n && obycajny(static_cast<unsigned char>(s[j]))) ++j;
      if (ciel_->sputn(s + i, j - i) != j - i) return i;
      i = j;
    } else {
      if (!pis(static_cast<unsigned char>(s[i]))) return i;
      ++i;
    }
  }
  return n;
}

// A 0xC2 waiting for its next byte stays waiting across a flush.
int BezRiadiacich::sync() { return ciel_->pubsync(); }

// The filters are static so they outlive every later use of the streams. printf-style output and
// writes to the descriptors are not filtered.
void escapujRiadiaceZnaky() {
  static BezRiadiacich out(std::cout.rdbuf()), err(std::cerr.rdbuf());
  std::cout.rdbuf(&out);
  std::cerr.rdbuf(&err);
}

std::optional<std::string> zapisVystup(Jazyk jazyk, const std::string& ciel, std::string_view bajty, bool binarne) {
  if (ciel != "-") return subory::zapisAtomicky(ciel, bajty);
  if (binarne && jeTerminal(STDOUT_FILENO)) return text(jazyk, "e.terminal");
  // Flushing C stdio first keeps earlier printf output ahead of these raw bytes. The loop resumes
  // after partial writes and retries on EINTR, and a zero-byte write is treated as an error.
  std::fflush(stdout);
  const char* data = bajty.data();
  std::size_t zostava = bajty.size();
  while (zostava > 0) {
    const auto w = write(STDOUT_FILENO, data, zostava);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return text(jazyk, "e.stdout") + ": " + std::strerror(errno);
    data += w;
    zostava -= static_cast<std::size_t>(w);
  }
  return std::nullopt;
}

Priebeh::Priebeh(bool zapnuty, std::string nazov)
    : zapnuty_(zapnuty), nazov_(std::move(nazov)), zaciatok_(std::chrono::steady_clock::now()) {}

Priebeh::~Priebeh() {
  // "\r\033[K" returns to the line start and clears the progress text.
  if (ukazany_) std::fputs("\r\033[K", stderr);
}

// Calls less than 100 ms after the last drawn one are skipped unless hotove has reached spolu, so
// the final count is always shown. posledny_ starts at the clock's epoch, so the first call draws.
// The rate is hotove divided by elapsed seconds, truncated: 500 items in 2.5 s shows 200/s.
void Priebeh::krok(std::size_t hotove, std::size_t spolu) {
  if (!zapnuty_) return;
  const auto teraz = std::chrono::steady_clock::now();
  if (hotove < spolu && teraz - posledny_ < std::chrono::milliseconds(100)) return;
  posledny_ = teraz;
  const double sekundy = std::chrono::duration<double>(teraz - zaciatok_).count();
  const auto rychlost = sekundy > 0 ? static_cast<unsigned long long>(hotove / sekundy) : 0ULL;
  std::fprintf(stderr, "\r\033[K%s %zu/%zu · %llu/s", nazov_.c_str(), hotove, spolu, rychlost);
  std::fflush(stderr);
  ukazany_ = true;
}

}  // namespace kvadrel::cli
