#include "zaklad/ulozeny_text.h"

#include <zstd.h>

#include <new>
#include <stdexcept>

namespace kvadrel {

namespace {
// Loading pays for every byte and reading back is rare: the first fast level keeps XML 5-20× smaller
// and, leaving literals without Huffman coding, passes embedded Base64 files through at little cost
// (level 1 would hold them at 3/4 of their size for 10 % more loading time on such sets).
constexpr int kUroven = -1;
// Below this a zstd frame cannot win enough to matter.
constexpr std::size_t kMinimum = 256;

struct Kontext {
  ZSTD_CCtx* c = ZSTD_createCCtx();
  ~Kontext() { ZSTD_freeCCtx(c); }
};
}  // namespace

UlozenyText::UlozenyText(std::string_view text) {
  auto o = std::make_shared<Obsah>();
  o->velkost = text.size();
  if (text.size() >= kMinimum) {
    // One context and one scratch buffer per thread; the kept frame is copied at its exact size.
    thread_local Kontext kontext;
    thread_local std::string pracovny;
    // Only grown: resizing down and up again would zero the difference for every larger file.
    const auto hranica = ZSTD_compressBound(text.size());
    if (pracovny.size() < hranica) pracovny.resize(hranica);
    const auto n = ZSTD_compressCCtx(kontext.c, pracovny.data(), hranica, text.data(), text.size(), kUroven);
    if (!ZSTD_isError(n) && n < text.size()) {
      o->data.assign(pracovny.data(), n);
      o->komprimovany = true;
    }
    if (pracovny.size() > (1u << 20)) std::string().swap(pracovny);  // do not hold a large file's buffer
  }
  if (!o->komprimovany) o->data.assign(text);
  obsah_ = std::move(o);
}

std::string UlozenyText::text() const {
  if (!obsah_) return {};
  if (!obsah_->komprimovany) return obsah_->data;
  std::string t(obsah_->velkost, '\0');
  const auto n = ZSTD_decompress(t.data(), t.size(), obsah_->data.data(), obsah_->data.size());
  // Our own frame of a known size: a failure here is memory corruption, not bad input.
  if (ZSTD_isError(n) || n != t.size()) throw std::runtime_error("kept text cannot be decompressed");
  return t;
}

bool UlozenyText::operator==(const UlozenyText& o) const {
  if (obsah_ == o.obsah_) return true;
  if (!obsah_ || !o.obsah_) return false;
  return obsah_->velkost == o.obsah_->velkost && obsah_->komprimovany == o.obsah_->komprimovany &&
         obsah_->data == o.obsah_->data;
}

}  // namespace kvadrel
