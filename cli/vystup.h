// Where results go: files written atomically, "-" as standard output, and a progress line on a
// terminal's standard error.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <streambuf>
#include <string>
#include <string_view>

#include "present/jazyk.h"

namespace kvadrel::cli {

bool jeTerminal(int fd);

// From here on, text written to std::cout and std::cerr shows control characters escaped ("\u001b"
// for ESC; C1 controls and DEL too; line feeds and tabs stay): a file name cannot send a terminal
// its control sequences. JSON output stays valid JSON. Bytes written with `zapisVystup` pass as they are.
void escapujRiadiaceZnaky();

// The filter behind `escapujRiadiaceZnaky`, over another stream buffer.
class BezRiadiacich : public std::streambuf {
 public:
  explicit BezRiadiacich(std::streambuf* ciel) : ciel_(ciel) {}

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  bool pis(unsigned char c);
  std::streambuf* ciel_;
  bool poC2_ = false;  // the previous byte was 0xC2, which starts U+0080..U+00BF in UTF-8
};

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
