#include "zaklad/ulozeny_text.h"

#define ZSTD_STATIC_LINKING_ONLY  // the dictionary built with its level and kind of content
#include <zstd.h>

#include <new>
#include <stdexcept>

namespace kvadrel {

namespace zdroje {
std::string_view ukazka();  // the built-in sample invoice (intake/ukazka.h)
}

namespace {
// Loading pays for every byte and reading back is rare: the first fast level keeps XML 5-20× smaller
// and, leaving literals without Huffman coding, passes embedded Base64 files through at little cost
// (level 1 would hold them at 3/4 of their size for 10 % more loading time on such sets).
constexpr int kUroven = -1;
// Below this a zstd frame cannot win enough to matter.
constexpr std::size_t kMinimum = 256;

// Both directions start from the built-in sample invoice as a dictionary of raw content: invoices
// share their namespaces, element names and much of their layout, which a small file alone cannot
// teach the compressor (a 5 KB invoice keeps about half as many bytes). Kept texts live only as long
// as the process, so the dictionary never has to match another version's.
const ZSTD_CDict* slovnikKompresie() {
  static const struct Slovnik {
    ZSTD_CDict* d;
    Slovnik() {
      const auto t = zdroje::ukazka();
      ZSTD_CCtx_params* p = ZSTD_createCCtxParams();
      ZSTD_CCtxParams_setParameter(p, ZSTD_c_compressionLevel, kUroven);
      d = ZSTD_createCDict_advanced2(t.data(), t.size(), ZSTD_dlm_byRef, ZSTD_dct_rawContent, p, ZSTD_defaultCMem);
      ZSTD_freeCCtxParams(p);
    }
    ~Slovnik() { ZSTD_freeCDict(d); }
  } s;
  return s.d;
}
const ZSTD_DDict* slovnikDekompresie() {
  static const struct Slovnik {
    ZSTD_DDict* d;
    Slovnik() {
      const auto t = zdroje::ukazka();
      d = ZSTD_createDDict_advanced(t.data(), t.size(), ZSTD_dlm_byRef, ZSTD_dct_rawContent, ZSTD_defaultCMem);
    }
    ~Slovnik() { ZSTD_freeDDict(d); }
  } s;
  return s.d;
}

// A thread's compression context, bound to the dictionary once; the dictionary's tables are
// referenced, not copied into the context for every text.
struct Kontext {
  ZSTD_CCtx* c = ZSTD_createCCtx();
  Kontext() {
    ZSTD_CCtx_setParameter(c, ZSTD_c_forceAttachDict, ZSTD_dictForceAttach);
    ZSTD_CCtx_refCDict(c, slovnikKompresie());
  }
  ~Kontext() { ZSTD_freeCCtx(c); }
};
}  // namespace

UlozenyText::UlozenyText(std::string_view text) {
  auto o = std::make_shared<Obsah>();
  o->velkost = text.size();
  if (text.size() >= kMinimum) {
    // One context and one scratch buffer per thread; the kept frame is copied at its exact size.
    thread_local Kontext kontext;
    // Never zero-filled (zstd writes what it returns), and only grown.
    thread_local std::unique_ptr<char[]> pracovny;
    thread_local std::size_t kapacita = 0;
    const auto hranica = ZSTD_compressBound(text.size());
    if (kapacita < hranica) {
      pracovny.reset(new char[hranica]);
      kapacita = hranica;
    }
    const auto n = ZSTD_compress2(kontext.c, pracovny.get(), hranica, text.data(), text.size());
    if (!ZSTD_isError(n) && n < text.size()) {
      o->data.assign(pracovny.get(), n);
      o->komprimovany = true;
    }
    if (kapacita > (1u << 20)) {  // do not hold a large file's buffer
      pracovny.reset();
      kapacita = 0;
    }
  }
  if (!o->komprimovany) o->data.assign(text);
  o->ulozene = o->data;
  obsah_ = std::move(o);
}

UlozenyText::UlozenyText(std::shared_ptr<const std::string> buffer, std::string_view text) {
  auto o = std::make_shared<Obsah>();
  o->velkost = text.size();
  o->ulozene = text;
  o->buffer = std::move(buffer);
  obsah_ = std::move(o);
}

std::string UlozenyText::text() const {
  if (!obsah_) return {};
  if (!obsah_->komprimovany) return std::string(obsah_->ulozene);
  thread_local struct Dekompresia {
    ZSTD_DCtx* d = ZSTD_createDCtx();
    ~Dekompresia() { ZSTD_freeDCtx(d); }
  } kontext;
  std::string t(obsah_->velkost, '\0');
  const auto n = ZSTD_decompress_usingDDict(kontext.d, t.data(), t.size(), obsah_->ulozene.data(), obsah_->ulozene.size(),
                                            slovnikDekompresie());
  // Our own frame of a known size: a failure here is memory corruption, not bad input.
  if (ZSTD_isError(n) || n != t.size()) throw std::runtime_error("kept text cannot be decompressed");
  return t;
}

bool UlozenyText::operator==(const UlozenyText& o) const {
  if (obsah_ == o.obsah_) return true;
  if (!obsah_ || !o.obsah_) return false;
  return obsah_->velkost == o.obsah_->velkost && obsah_->komprimovany == o.obsah_->komprimovany &&
         obsah_->ulozene == o.obsah_->ulozene;
}

}  // namespace kvadrel
