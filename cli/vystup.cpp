#include "vystup.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "subory/zapis.h"
#include "texty.h"

namespace kvadrel::cli {

bool jeTerminal(int fd) { return isatty(fd) == 1; }

std::optional<std::string> zapisVystup(Jazyk jazyk, const std::string& ciel, std::string_view bajty, bool binarne) {
  if (ciel != "-") return subory::zapisAtomicky(ciel, bajty);
  if (binarne && jeTerminal(STDOUT_FILENO)) return text(jazyk, "e.terminal");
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
  if (ukazany_) std::fputs("\r\033[K", stderr);
}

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
