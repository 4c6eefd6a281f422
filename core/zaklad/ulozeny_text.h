// Text kept as long as its entry lives (a file's source XML), held zstd-compressed: whole files are
// read back rarely (the raw view, saving, PDF embedding, sorted copies), so the collection does not
// carry a second full-size copy of everything it loaded. Copies share one buffer.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kvadrel {

class UlozenyText {
 public:
  UlozenyText() = default;  // no text at all (an entry made outside the loader)
  explicit UlozenyText(std::string_view text);
  // Keeps `text`, which lies inside `*buffer`, by holding that buffer instead of a compressed copy:
  // for a text made mostly of embedded Base64, which the fast level cannot shrink, compressing
  // would cost time and a second allocation of the same size for nothing.
  UlozenyText(std::shared_ptr<const std::string> buffer, std::string_view text);

  explicit operator bool() const { return obsah_ != nullptr; }
  bool empty() const { return !obsah_ || obsah_->velkost == 0; }
  std::size_t size() const { return obsah_ ? obsah_->velkost : 0; }
  // The text as it was given (empty when there is none).
  std::string text() const;
  // The same text (equal texts are stored as equal bytes).
  bool operator==(const UlozenyText& o) const;
  // The stored form: equal for equal texts, so it serves as a set key for whole texts.
  std::string_view ulozene() const { return obsah_ ? obsah_->ulozene : std::string_view(); }

 private:
  struct Obsah {
    std::string data;  // zstd frame, or the text itself when compressing would not shrink it
    std::shared_ptr<const std::string> buffer;  // the held buffer the text lies in, instead of `data`
    std::string_view ulozene;                   // `data`, or the text inside `buffer`
    std::size_t velkost = 0;
    bool komprimovany = false;
  };
  std::shared_ptr<const Obsah> obsah_;
};

}  // namespace kvadrel
