// Builds ZIP containers in memory for tests, with libzip as an independent writer.
#pragma once

#include <zip.h>

#include <cstdio>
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

}  // namespace kvadrel::test
