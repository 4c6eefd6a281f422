/*
 * Provides SHA-256 and the libzip and libqrencode function tables in two ways. When linked
 * directly, the tables hold the functions' addresses and SHA-256 always yields a digest. Otherwise
 * each accessor keeps a function-local static that opens its library with dlopen and fills the
 * table with dlsym in the order of the name macros. The load is attempted once; a failure stays
 * cached, and later calls get null or nullopt without a retry.
 */
#include "zaklad/kniznice.h"

#if defined(KVADREL_SHA256_LIBMD)
#include <sha2.h>  // libmd: the WebAssembly build's SHA-256, without the rest of libcrypto
#elif defined(KVADREL_KNIZNICE_PRIAMO)
#include <openssl/sha.h>
#endif

#if !defined(KVADREL_KNIZNICE_PRIAMO)
#include <dlfcn.h>
#endif

#include <cstdint>
#include <cstring>

namespace kvadrel {

#if defined(KVADREL_KNIZNICE_PRIAMO)

#define KVADREL_PRIAMO(n) &::n,
// With direct linking nothing can fail, so the error argument is ignored and the pointer is never
// null.
const FunkcieZip* funkcieZip(std::string*) {
  static const FunkcieZip f{KVADREL_FUNKCIE_ZIP(KVADREL_PRIAMO)};
  return &f;
}
const FunkcieQr* funkcieQr(std::string*) {
  static const FunkcieQr f{KVADREL_FUNKCIE_QR(KVADREL_PRIAMO)};
  return &f;
}
#undef KVADREL_PRIAMO

std::optional<std::array<unsigned char, 32>> sha256(std::string_view bajty) {
  std::array<unsigned char, 32> r;
#if defined(KVADREL_SHA256_LIBMD)
  SHA2_CTX k;
  SHA256Init(&k);
  SHA256Update(&k, reinterpret_cast<const std::uint8_t*>(bajty.data()), bajty.size());
  SHA256Final(r.data(), &k);
#else
  SHA256(reinterpret_cast<const unsigned char*>(bajty.data()), bajty.size(), r.data());
#endif
  return r;
}

#else

namespace {
// A library by its soname (the one the build linked against, KVADREL_SONAME_*), never unloaded; every
// name must resolve, else nothing is used and `chyba` says what was missing.
template <class Tabulka, std::size_t N>
struct Nacitana {
  Tabulka funkcie{};
  bool ok = false;
  std::string chyba;

  Nacitana(const char* soname, const std::array<const char*, N>& mena) {
    // RTLD_NOW resolves all of the library's symbols at load time, and RTLD_LOCAL keeps them out
    // of the global namespace.
    void* h = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* e = dlerror();
      // dlerror can return null, and then the soname serves as the message.
      chyba = e ? e : soname;
      return;
    }
    // The fields are filled by byte offset, which holds only if the table is exactly N pointers
    // laid out in name order.
    static_assert(sizeof(Tabulka) == N * sizeof(void*));
    for (std::size_t i = 0; i < N; ++i) {
      void* f = dlsym(h, mena[i]);
      if (!f) {
        chyba = std::string(soname) + ": " + mena[i] + " missing";
        return;
      }
      // The copy goes through memcpy because a void* cannot be assigned to a function-pointer
      // field directly.
      std::memcpy(reinterpret_cast<char*>(&funkcie) + i * sizeof f, &f, sizeof f);
    }
    ok = true;
  }
};

#define KVADREL_MENO(n) #n,
constexpr std::array kMenaZip{KVADREL_FUNKCIE_ZIP(KVADREL_MENO)};
constexpr std::array kMenaQr{KVADREL_FUNKCIE_QR(KVADREL_MENO)};
#undef KVADREL_MENO

template <class T>
const auto* vysledok(const T& n, std::string* chyba) {
  // The message is written only on failure and only when the caller passed somewhere to put it.
  if (!n.ok && chyba) *chyba = n.chyba;
  return n.ok ? &n.funkcie : nullptr;
}

// SHA256() of libcrypto: one call, no context to allocate.
using Sha256 = unsigned char* (*)(const unsigned char*, std::size_t, unsigned char*);
struct FunkcieSha {
  Sha256 sha;
};
}  // namespace

const FunkcieZip* funkcieZip(std::string* chyba) {
  static const Nacitana<FunkcieZip, kMenaZip.size()> n(KVADREL_SONAME_ZIP, kMenaZip);
  return vysledok(n, chyba);
}

const FunkcieQr* funkcieQr(std::string* chyba) {
  static const Nacitana<FunkcieQr, kMenaQr.size()> n(KVADREL_SONAME_QRENCODE, kMenaQr);
  return vysledok(n, chyba);
}

std::optional<std::array<unsigned char, 32>> sha256(std::string_view bajty) {
  static const Nacitana<FunkcieSha, 1> n(KVADREL_SONAME_CRYPTO, {"SHA256"});
  // A failed load of libcrypto yields no digest and gives no reason.
  if (!n.ok) return std::nullopt;
  std::array<unsigned char, 32> r;
  n.funkcie.sha(reinterpret_cast<const unsigned char*>(bajty.data()), bajty.size(), r.data());
  return r;
}

#endif

}  // namespace kvadrel
