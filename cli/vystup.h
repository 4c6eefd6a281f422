// Where results go: files written atomically, "-" as standard output, and a progress line on a
// terminal's standard error.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "present/jazyk.h"

namespace kvadrel::cli {

bool jeTerminal(int fd);

// Writes `bajty` to the file `ciel`, or to standard output for "-" (binary bytes only when it is not a
// terminal). The error text when it cannot.
std::optional<std::string> zapisVystup(Jazyk jazyk, const std::string& ciel, std::string_view bajty, bool binarne);

// One line on standard error, rewritten at most ten times a second, with the count, the total and
// the rate; erased when the work ends. Silent when not on.
class Priebeh {
 public:
  Priebeh(bool zapnuty, std::string nazov);
  ~Priebeh();
  Priebeh(const Priebeh&) = delete;
  Priebeh& operator=(const Priebeh&) = delete;
  void krok(std::size_t hotove, std::size_t spolu);

 private:
  bool zapnuty_;
  bool ukazany_ = false;
  std::string nazov_;
  std::chrono::steady_clock::time_point zaciatok_, posledny_;
};

}  // namespace kvadrel::cli
