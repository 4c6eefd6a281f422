// Builds ZIP containers in memory for tests, with libzip as an independent writer.
#pragma once

#include <zip.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kvadrel::test {

struct ZipPolozka {
  std::string meno;
  std::string data;
  zip_int32_t metoda = ZIP_CM_DEFLATE;
  zip_flags_t kodovanie = ZIP_FL_ENC_UTF_8;
};

inline std::string vytvorZip(const std::vector<ZipPolozka>& polozky) {
  char vzor[] = "/tmp/kvadrel-zip-XXXXXX";
  const int fd = mkstemp(vzor);
  close(fd);
  int chyba = 0;
  zip_t* z = zip_open(vzor, ZIP_TRUNCATE, &chyba);
  for (const auto& p : polozky) {
    zip_int64_t i;
    if (p.meno.ends_with("/")) {
      i = zip_dir_add(z, p.meno.c_str(), p.kodovanie);
    } else {
      auto* src = zip_source_buffer(z, p.data.data(), p.data.size(), 0);
      i = zip_file_add(z, p.meno.c_str(), src, ZIP_FL_OVERWRITE | p.kodovanie);
      zip_set_file_compression(z, static_cast<zip_uint64_t>(i), p.metoda, 0);
    }
  }
  zip_close(z);
  std::ifstream f(vzor, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  std::remove(vzor);
  return s.str();
}

// A ZIP written byte by byte, for containers no writer would make: stored entries whose central
// record may point at another entry's local data, carry a wrong checksum or an extra field.
struct RucnaPolozka {
  std::string meno, data;
  std::optional<std::size_t> dataZ{};     // the central record points at this earlier entry's local header
  std::optional<std::uint32_t> crc{};      // default: the right one
  bool utf8 = false;                       // general-purpose flag bit 11
  std::string extra{};                     // central and local extra field
};

inline void le(std::string& s, std::uint64_t x, int bajtov) {
  for (int i = 0; i < bajtov; ++i) s += static_cast<char>((x >> (8 * i)) & 0xFF);
}

inline std::string rucnyZip(const std::vector<RucnaPolozka>& polozky) {
  std::string zip, adresar;
  std::vector<std::uint64_t> hlavicky;
  for (const auto& p : polozky) {
    const auto crc = p.crc.value_or(
        static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(p.data.data()), static_cast<uInt>(p.data.size()))));
    const std::uint16_t priznak = p.utf8 ? 0x0800 : 0;
    std::uint64_t miesto = zip.size();
    if (!p.dataZ) {
      zip += "PK\x03\x04";
      le(zip, 20, 2), le(zip, priznak, 2), le(zip, 0, 2), le(zip, 0, 4), le(zip, crc, 4);
      le(zip, p.data.size(), 4), le(zip, p.data.size(), 4), le(zip, p.meno.size(), 2), le(zip, p.extra.size(), 2);
      zip += p.meno + p.extra + p.data;
    } else {
      miesto = hlavicky[*p.dataZ];
    }
    hlavicky.push_back(miesto);
    adresar += "PK\x01\x02";
    le(adresar, 20, 2), le(adresar, 20, 2), le(adresar, priznak, 2), le(adresar, 0, 2), le(adresar, 0, 4);
    le(adresar, crc, 4), le(adresar, p.data.size(), 4), le(adresar, p.data.size(), 4);
    le(adresar, p.meno.size(), 2), le(adresar, p.extra.size(), 2), le(adresar, 0, 2), le(adresar, 0, 2);
    le(adresar, 0, 2), le(adresar, 0, 4), le(adresar, miesto, 4);
    adresar += p.meno + p.extra;
  }
  const auto zaciatok = zip.size();
  zip += adresar;
  zip += "PK\x05\x06";
  le(zip, 0, 2), le(zip, 0, 2), le(zip, polozky.size(), 2), le(zip, polozky.size(), 2);
  le(zip, adresar.size(), 4), le(zip, zaciatok, 4), le(zip, 0, 2);
  return zip;
}

// An Info-ZIP Unicode path extra field (0x7075) naming `meno`, valid for the raw name `surove`.
inline std::string unicodeMeno(const std::string& surove, const std::string& meno) {
  std::string e;
  le(e, 0x7075, 2), le(e, 5 + meno.size(), 2), le(e, 1, 1);
  le(e, crc32(0, reinterpret_cast<const Bytef*>(surove.data()), static_cast<uInt>(surove.size())), 4);
  return e + meno;
}

}  // namespace kvadrel::test
