// Small helpers shared by the test suites.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "present/slovnik.h"

namespace kvadrel::test {

// Runs a shell command with `vstup` on its standard input; its standard output, or nothing when it failed.
inline std::optional<std::string> spusti(const std::string& prikaz, std::string_view vstup) {
  char vzor[] = "/tmp/kvadrel-test-XXXXXX";
  const int fd = mkstemp(vzor);
  close(fd);
  std::ofstream(vzor, std::ios::binary) << vstup;
  FILE* p = popen((prikaz + " < " + vzor + " 2>/dev/null").c_str(), "r");
  std::string out;
  char buf[4096];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  const int rc = pclose(p);
  std::remove(vzor);
  if (rc != 0) return std::nullopt;
  return out;
}

inline bool maNastroj(const char* n) { return std::system((std::string("command -v ") + n + " >/dev/null").c_str()) == 0; }

// Writes bytes to a new temporary file and returns its path (the caller removes it).
inline std::string docasnySubor(std::string_view data, const char* pripona = "") {
  std::string vzor = std::string("/tmp/kvadrel-test-XXXXXX") + pripona;
  const int fd = mkstemps(vzor.data(), static_cast<int>(std::string_view(pripona).size()));
  close(fd);
  std::ofstream(vzor, std::ios::binary) << data;
  return vzor;
}

// The whole content of a file ("" when it cannot be read).
inline std::string obsah(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream x;
  x << f.rdbuf();
  return x.str();
}

// A 64 KiB tmpfs mounted at `bod` (an existing folder) for the scope: a device that fills up.
// `pripojeny` is false where mounting is not permitted.
struct MalyDisk {
  std::string bod;
  bool pripojeny;
  explicit MalyDisk(std::string b)
      : bod(std::move(b)), pripojeny(std::system(("mount -t tmpfs -o size=64k tmpfs '" + bod + "' 2>/dev/null").c_str()) == 0) {}
  ~MalyDisk() {
    if (pripojeny) (void)!std::system(("umount '" + bod + "'").c_str());
  }
  MalyDisk(const MalyDisk&) = delete;
  MalyDisk& operator=(const MalyDisk&) = delete;
};

// A temporary folder, removed with everything in it at the end of the scope.
struct DocasnyPriecinok {
  std::filesystem::path p;
  DocasnyPriecinok() {
    char vzor[] = "/tmp/kvadrel-test-XXXXXX";
    p = mkdtemp(vzor);
  }
  ~DocasnyPriecinok() { std::filesystem::remove_all(p); }
  DocasnyPriecinok(const DocasnyPriecinok&) = delete;
  DocasnyPriecinok& operator=(const DocasnyPriecinok&) = delete;
  std::string s(const std::string& rel = "") const { return (rel.empty() ? p : p / rel).string(); }
  void subor(const std::string& rel, const std::string& data = "x") const {
    std::filesystem::create_directories((p / rel).parent_path());
    std::ofstream(p / rel, std::ios::binary) << data;
  }
  std::string obsah(const std::string& rel) const { return test::obsah(p / rel); }
};

}  // namespace kvadrel::test
