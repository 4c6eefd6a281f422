// `kvadrel` without a subcommand, `kvadrel PATH...` and `kvadrel open PATH...`: the desktop window.
// The window (`kvadrel-okno`) and the HTTP server (`kvadrel-serve`) are executables of their own, so
// that no other command loads GTK, WebKit or the HTTP and TLS libraries; this process becomes the one
// asked for, keeping its arguments, its name and its process id.
#include "desktop.h"

#include <malloc.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "texty.h"

namespace kvadrel::cli {

namespace fs = std::filesystem;

namespace {
// Where a program of ours is: beside this executable (a build tree, or an install that keeps them in
// one folder), then at the install layout's place relative to this one (a moved prefix), then where
// this build installs it.
std::optional<std::string> cestaProgramu(std::string_view meno) {
  std::vector<fs::path> kandidati;
  std::error_code e;
  const auto ja = fs::read_symlink("/proc/self/exe", e);
  if (!e) {
    kandidati.push_back(ja.parent_path() / meno);
    kandidati.push_back(ja.parent_path() / KVADREL_LIBEXEC_RELATIVNE / meno);
  }
  kandidati.push_back(fs::path(KVADREL_LIBEXEC) / meno);
  for (const auto& k : kandidati)
    if (access(k.c_str(), X_OK) == 0 && fs::is_regular_file(k, e)) return k.lexically_normal().string();
  return std::nullopt;
}
}  // namespace

namespace {
// The window and the server load whole folders into memory, and every page they touch first costs a
// fault, dearly so on virtual machines: they start with glibc's malloc asking for transparent huge
// pages where the system offers them on request (a 2,000-file load on one core took 1.11 s instead of
// 1.57 s, with a seventh of the faults and the same memory). A tunable the user set is kept.
constexpr std::string_view kTunable = "glibc.malloc.hugetlb";

bool maVelkeStranky() {
  const char* teraz = std::getenv("GLIBC_TUNABLES");
  return teraz && std::string_view(teraz).find(kTunable) != std::string_view::npos;
}

void velkeStranky() {
  if (maVelkeStranky()) return;
  const char* teraz = std::getenv("GLIBC_TUNABLES");
  std::string t = teraz ? teraz : "";
  t += (t.empty() ? "" : ":") + std::string(kTunable) + "=1";
  setenv("GLIBC_TUNABLES", t.c_str(), 1);
}
}  // namespace

void pripravNaNacitanie(std::uint64_t bajtov, std::size_t suborov, bool daSaZopakovat, char** argv) {
  // Loading reads every file into a buffer of its own and lets most of them go again. Above these
  // sizes glibc would map each large buffer afresh and hand freed memory back, so every file would
  // fault in new pages; below them it reuses what the previous files freed.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // Huge pages cut the faults of what a large load of large files keeps (2,112 real files of 78 KB
  // on average: 45,000 to 10,000 faults, 2.7 to 1.9 s on one core); starting again costs a start-up,
  // which pays only here. Many small files lose by them (100,000 invoices of 4 KB on eight cores:
  // 4.0 s without, 5.4 s with, as the threads' heaps fill sparsely).
  constexpr std::uint64_t kVelkeNacitanie = 64ull << 20;
  constexpr std::uint64_t kVelkySubor = 32u << 10;
  if (bajtov < kVelkeNacitanie || bajtov < suborov * kVelkySubor || !daSaZopakovat || maVelkeStranky()) return;
  velkeStranky();
  std::cout.flush();
  execv("/proc/self/exe", argv);
  // Not restarted (no /proc, say): the load goes on as it is.
}

int spustiProgram(std::string_view meno, Jazyk jazyk, int argc, char** argv) {
  const auto program = cestaProgramu(meno);
  if (!program) {
    std::cerr << "kvadrel: " << text(jazyk, "e.program", {{"p", std::string(meno)}}) << "\n";
    return 2;
  }
  velkeStranky();
  std::vector<char*> argumenty(argv, argv + argc);
  argumenty.push_back(nullptr);
  std::cout.flush();
  execv(program->c_str(), argumenty.data());
  std::cerr << "kvadrel: " << *program << ": " << std::strerror(errno) << "\n";
  return 2;
}

int spustiDesktop(Jazyk jazyk, int argc, char** argv) {
  const int r = spustiProgram("kvadrel-okno", jazyk, argc, argv);
  std::cerr << text(jazyk, "bezOkna") << "\n";
  return r;
}

bool jeDesktop(int argc, char** argv, const std::function<bool(std::string_view)>& jePrikaz) {
  // `--lang` may come before the window's arguments: `kvadrel --lang en faktura.xml`.
  int i = 1;
  while (i < argc) {
    const std::string_view a = argv[i];
    if (a == "--lang") i += 2;
    else if (a.starts_with("--lang=")) i += 1;
    else break;
  }
  if (i >= argc) return true;
  const std::string_view prvy = argv[i];
  if (prvy == "open" || prvy == "--automation") return true;
  if (jePrikaz(prvy) || prvy.starts_with("-")) return false;
  return fs::exists(prvy);  // `kvadrel faktura.xml`
}

}  // namespace kvadrel::cli
