// An attachment's Base64 text from the XML, white space removed (`Priloha::data`).
//
// A reader sets it with the text and the place of its element's content in the parsed text. The
// loader, which keeps the whole document text anyway, then lets go of the copy and keeps only that
// place (`presunDoZdroja`), so a large embedded file is not held twice; `text()` strips it again
// from the kept text when someone reads it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zaklad/ulozeny_text.h"

namespace kvadrel {

class DataPrilohy {
 public:
  DataPrilohy() = default;
  DataPrilohy(std::nullopt_t) {}
  DataPrilohy(std::string base64) : kopia_(std::move(base64)), velkost_(kopia_.size()), ma_(true) {}
  DataPrilohy(const char* base64) : DataPrilohy(std::string(base64)) {}
  // `od`, `do_`: the element's content in the parsed text, of which `base64` is the non-white part.
  DataPrilohy(std::string base64, std::size_t od, std::size_t do_)
      : kopia_(std::move(base64)), od_(od), do_(do_), velkost_(kopia_.size()), ma_(true) {}

  bool has_value() const { return ma_; }
  explicit operator bool() const { return ma_; }
  // Length of the Base64 text (without white space).
  std::size_t size() const { return velkost_; }
  // The Base64 text; empty when there is none.
  std::string text() const;

  // Length of the element's content in the parsed text (0 when the place is not known).
  std::size_t dlzkaMiesta() const { return do_ > od_ ? do_ - od_ : 0; }
  // Moves the range by `posun` bytes (the parsed text began that far into the whole text).
  void posunMiesto(std::size_t posun);
  // Keeps the place in `zdroj` (whose text is `text`) instead of the copy when the range there
  // holds exactly the copy's characters between white space; otherwise the copy stays.
  void presunDoZdroja(const UlozenyText& zdroj, std::string_view text);

  friend bool operator==(const DataPrilohy& a, std::string_view b) { return a.ma_ && a.text() == b; }

 private:
  std::string kopia_;
  UlozenyText zdroj_;  // set once the copy has been let go
  std::size_t od_ = 0, do_ = 0, velkost_ = 0;
  bool ma_ = false;
};

}  // namespace kvadrel
