/*
 * Byte-level UTF-8 helpers. They cover Unicode white space, ASCII-only case handling, code-point
 * counting and cutting, Latin-1 conversion, and UTF-8 checking and repair. dlzkaMedzery is the
 * single white-space test: orez and bezMedzier scan forward with it, and medzeraPred reuses it
 * backwards. Case functions change only A–Z and a–z bytes, so multi-byte characters pass
 * unchanged. jePlatneUtf8 and opravUtf8 decode by the same rules, so opravUtf8 emits only
 * well-formed sequences or U+FFFD.
 */
#include "reader/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kvadrel::text {

// Requires i < s.size(). Non-ASCII bytes below 0xC2 are continuation bytes or overlong leads, so
// they never start white space. at() yields 0 past the end, so a truncated sequence matches
// nothing.
std::size_t dlzkaMedzery(std::string_view s, std::size_t i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b == ' ' || (b >= 0x09 && b <= 0x0D)) return 1;
  if (b < 0xC2) return 0;
  const auto at = [&](std::size_t k) {
    return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0;
  };
  if (b == 0xC2 && (at(1) == 0x85 || at(1) == 0xA0)) return 2;  // NEL, NBSP
  if (b == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;    // U+1680
  if (b == 0xE2 && at(1) == 0x80) {
    const auto c = at(2);
    if ((c >= 0x80 && c <= 0x8A) || c == 0xA8 || c == 0xA9 || c == 0xAF) return 3;  // U+2000..200A, 2028, 2029, 202F
  }
  if (b == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;  // U+205F
  if (b == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;  // U+3000
  if (b == 0xEF && at(1) == 0xBB && at(2) == 0xBF) return 3;  // U+FEFF
  return 0;
}

// Length of the white space that ends at position `end` (exclusive), or 0.
static std::size_t medzeraPred(std::string_view s, std::size_t end) {
  // Tries suffixes of 1 to 3 bytes. Multi-byte candidates starting on a continuation byte are
  // skipped. For "a\xC2\xA0" with end 3, length 1 fails on 0xA0 and length 2 matches the NBSP.
  for (std::size_t len = 1; len <= 3 && len <= end; ++len) {
    const std::size_t start = end - len;
    if (len > 1 && (static_cast<unsigned char>(s[start]) & 0xC0) == 0x80) continue;
    if (dlzkaMedzery(s, start) == len) return len;
  }
  return 0;
}

// The result views s, so s must outlive it. The back scan stops at a, so all-white-space input
// gives an empty view.
std::string_view orez(std::string_view s) {
  std::size_t a = 0;
  while (a < s.size()) {
    const auto n = dlzkaMedzery(s, a);
    if (!n) break;
    a += n;
  }
  std::size_t z = s.size();
  while (z > a) {
    const auto n = medzeraPred(s, z);
    if (!n) break;
    z -= n;
  }
  return s.substr(a, z - a);
}

std::string bezMedzier(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    // Bytes above the space and below 0xC2 never start white space: copy such runs whole (Base64
    // attachments are long runs between line breaks).
    std::size_t j = i;
    // Subtracting 0x21 borrows into a byte's top bit when that byte is below 0x21, and OR adds
    // bytes at or above 0x80. A borrow can flag the next byte only after a real hit, which just
    // ends the fast path.
    for (std::uint64_t w; j + 8 <= s.size(); j += 8) {  // eight bytes at a time while all are 0x21..0x7F
      std::memcpy(&w, s.data() + j, 8);
      if ((w | (w - 0x2121212121212121ull)) & 0x8080808080808080ull) break;
    }
    while (j < s.size() && static_cast<unsigned char>(s[j]) > 0x20 && static_cast<unsigned char>(s[j]) < 0xC2) ++j;
    if (j > i) {
      r.append(s.data() + i, j - i);
      i = j;
      continue;
    }
    // A lead byte ≥ 0xC2 that is not white space is copied alone. Its continuation bytes
    // (0x80–0xBF) are then copied by the run loop.
    if (const auto n = dlzkaMedzery(s, i)) {
      i += n;
    } else {
      r.push_back(s[i++]);
    }
  }
  return r;
}

std::string maleAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

std::string velkeAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

// ASCII-only lower-casing used by the case-insensitive comparisons.
static char male(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool rovnakeBezVelkosti(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return male(x) == male(y); });
}

bool zacinaBezVelkosti(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && rovnakeBezVelkosti(s.substr(0, p.size()), p);
}

bool konciBezVelkosti(std::string_view s, std::string_view p) {
  return s.size() >= p.size() && rovnakeBezVelkosti(s.substr(s.size() - p.size()), p);
}

bool suCislice(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Counts lead bytes. n = 0 gives empty text, and "čaj" with n = 2 gives "ča" (3 bytes).
std::string prvychZnakov(std::string_view s, std::size_t n) {
  std::size_t i = 0, k = 0;
  while (i < s.size() && k < n) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    ++k;
  }
  return std::string(s.substr(0, i));
}

// Counts every byte that is not a continuation byte, so invalid input counts each stray lead byte.
std::size_t pocetZnakov(std::string_view s) {
  std::size_t n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// Bytes ≥ 0x80 become two bytes, e.g. 0xE9 becomes C3 A9.
std::string latin1NaUtf8(std::string_view s) {
  std::string r;
  r.reserve(s.size() * 2);
  for (unsigned char c : s) {
    if (c < 0x80) {
      r.push_back(static_cast<char>(c));
    } else {
      r.push_back(static_cast<char>(0xC0 | (c >> 6)));
      r.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return r;
}

bool jePlatneUtf8(std::string_view s) {
  const auto n = s.size();
  std::size_t i = 0;
  while (i < n) {
    // ASCII runs 32 bytes at a time, then eight.
    while (i + 32 <= n) {
      std::uint64_t w[4];
      std::memcpy(w, s.data() + i, 32);
      if ((w[0] | w[1] | w[2] | w[3]) & 0x8080808080808080ull) break;
      i += 32;
    }
    while (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      if (w & 0x8080808080808080ull) break;
      i += 8;
    }
    if (i >= n) break;
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    std::size_t len;
    unsigned cp, min;
    // Continuation bytes and bytes 0xF8 and above are rejected as lead bytes.
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return false;
    if (i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // Rejects overlong forms, e.g. C0 80 decodes to 0, which is below the 0x80 minimum.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

std::string opravUtf8(std::string_view s) {
  // Valid input is copied unchanged through the fast validator.
  if (jePlatneUtf8(s)) return std::string(s);
  std::string r;
  r.reserve(s.size());
  const auto n = s.size();
  for (std::size_t i = 0; i < n;) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    unsigned cp = 0, min = 0;
    if (b < 0x80) { r.push_back(s[i++]); continue; }
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    bool ok = len && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    // A bad sequence yields one U+FFFD and advances a single byte, so the following bytes are
    // re-examined: "\xE2\x28" becomes U+FFFD then "(".
    if (ok && cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF)) {
      r.append(s.substr(i, len));
      i += len;
    } else {
      r.append("\xEF\xBF\xBD");
      ++i;
    }
  }
  return r;
}

}  // namespace kvadrel::text
