// Memory and time of loading hostile and huge ZIP containers, each scenario in a child process:
//   bench_zip [ENTRIES]
// - overlap: four containers of 19.5 KB, each with 60 directory records naming one deflated 16 MiB
//   local file (below the ratio limit);
// - tiny: ENTRIES (default 100000) entries of "<a/>" in one container: heap per entry beyond its 4
//   bytes after collecting (inputs), and kept once read (entries, the inputs released);
// - too many: 520,000 tiny entries (48.5 MiB), over the entry limit.
#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "intake/nacitanie.h"
#include "intake/zaloha.h"

using namespace kvadrel;
using Hodiny = std::chrono::steady_clock;

namespace {
// Appends the low n bytes of x, least significant first, as ZIP fields are little-endian: x =
// 0x0403 with n = 2 appends 0x03 then 0x04, and bytes above n are dropped.
void le(std::string& s, std::uint64_t x, int n) {
  for (int i = 0; i < n; ++i) s += static_cast<char>((x >> (8 * i)) & 0xFF);
}

// Writes a ZIP with ZIP64 end records; an alias is a directory record for an earlier local file.
class Pisar {
 public:
  // Appends a local header and body to zip_, remembers what the directory must repeat about it,
  // and writes its directory record at once. With komprimuj the body is raw deflate at level 9;
  // the CRC is always over the uncompressed data.
  void pridaj(const std::string& meno, const std::string& data, bool komprimuj) {
    std::string telo = data;
    if (komprimuj) {
      z_stream z{};
      // Window bits -15 give raw deflate without a zlib header, the form that method 8 stores.
      deflateInit2(&z, 9, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY);
      // deflateBound is the most the output can take, so the single deflate call with Z_FINISH
      // ends the stream; telo is then cut to total_out.
      telo.resize(deflateBound(&z, data.size()));
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
      z.avail_in = static_cast<uInt>(data.size());
      z.next_out = reinterpret_cast<Bytef*>(telo.data());
      z.avail_out = static_cast<uInt>(telo.size());
      deflate(&z, Z_FINISH);
      telo.resize(z.total_out);
      deflateEnd(&z);
    }
    const auto crc = crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    // miesto is zip_.size() before the header is appended, which is the offset the directory
    // record points at.
    lokalne_.push_back({zip_.size(), crc, telo.size(), data.size(), komprimuj ? 8u : 0u});
    zip_ += "PK\x03\x04";
    // Version needed 20, flags 0, method, time and date 0, and the CRC; then the compressed and
    // plain sizes, the name's length and no extra field.
    le(zip_, 20, 2), le(zip_, 0, 2), le(zip_, komprimuj ? 8 : 0, 2), le(zip_, 0, 4), le(zip_, crc, 4);
    le(zip_, telo.size(), 4), le(zip_, data.size(), 4), le(zip_, meno.size(), 2), le(zip_, 0, 2);
    zip_ += meno + telo;
    zaznam(meno, lokalne_.size() - 1);
  }
  // Adds only a directory record for local file number lokalny, so several records share one body.
  void alias(const std::string& meno, std::size_t lokalny) { zaznam(meno, lokalny); }
  // Appends the collected directory, a ZIP64 end record, its locator and a classic end record
  // whose counts and offsets are set to 0xFFFF or 0xFFFFFFFF, so a reader takes them from the
  // ZIP64 record. zip_ is moved out, so one Pisar makes one container.
  std::string hotovo() {
    const auto zaciatok = zip_.size();
    zip_ += adresar_;
    const auto koniec = zip_.size();
    zip_ += "PK\x06\x06";
    // Size of the rest of the record (44), versions 45, disk numbers 0; then the entries on this
    // disk and in all, the directory's size and its offset.
    le(zip_, 44, 8), le(zip_, 45, 2), le(zip_, 45, 2), le(zip_, 0, 4), le(zip_, 0, 4);
    le(zip_, zaznamov_, 8), le(zip_, zaznamov_, 8), le(zip_, adresar_.size(), 8), le(zip_, zaciatok, 8);
    zip_ += "PK\x06\x07";
    // Disk 0, the offset of the ZIP64 end record (koniec, right after the directory), and one disk
    // in all.
    le(zip_, 0, 4), le(zip_, koniec, 8), le(zip_, 1, 4);
    zip_ += "PK\x05\x06";
    le(zip_, 0, 4), le(zip_, 0xFFFF, 2), le(zip_, 0xFFFF, 2), le(zip_, 0xFFFFFFFF, 4), le(zip_, 0xFFFFFFFF, 4), le(zip_, 0, 2);
    return std::move(zip_);
  }

 private:
  struct Lokalny {
    std::uint64_t miesto, crc, komprimovane, velkost, metoda;
  };
  // Writes one directory record that copies the method, CRC and sizes from lokalne_[i], with the
  // local header's offset in a 4-byte field, and counts it for the end records.
  void zaznam(const std::string& meno, std::size_t i) {
    const auto& l = lokalne_[i];
    adresar_ += "PK\x01\x02";
    le(adresar_, 20, 2), le(adresar_, 20, 2), le(adresar_, 0, 2), le(adresar_, l.metoda, 2), le(adresar_, 0, 4);
    le(adresar_, l.crc, 4), le(adresar_, l.komprimovane, 4), le(adresar_, l.velkost, 4), le(adresar_, meno.size(), 2);
    le(adresar_, 0, 2), le(adresar_, 0, 2), le(adresar_, 0, 2), le(adresar_, 0, 2), le(adresar_, 0, 4);
    le(adresar_, l.miesto, 4);
    adresar_ += meno;
    ++zaznamov_;
  }
  std::string zip_, adresar_;
  std::vector<Lokalny> lokalne_;
  // Counts directory records, aliases included, so it can exceed lokalne_.size(): 60 against 1 in
  // the overlap containers.
  std::uint64_t zaznamov_ = 0;
};

// Names are zero-padded to seven digits, so i = 42 gives d/0000042.xml, 13 bytes long; each stored
// entry then costs 47 bytes of local header, name and body, plus 59 bytes of directory record.
std::string drobny(std::size_t n) {
  Pisar p;
  char meno[32];
  for (std::size_t i = 0; i < n; ++i) {
    std::snprintf(meno, sizeof meno, "d/%07zu.xml", i);
    p.pridaj(meno, "<a/>", false);
  }
  return p.hotovo();
}

// Bytes handed out by malloc: uordblks counts chunks in the arenas and hblkhd the blocks mapped on
// their own, so large buffers are counted too.
std::size_t halda() {
  const auto m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// ru_maxrss is in kilobytes on Linux and is the peak over the whole process, which is why every
// scenario runs in a fresh child.
double maxRssMb() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return ru.ru_maxrss / 1024.0;
}

// Collects and reads the containers; prints time, entries, heap growth and peak RSS.
void nacitaj(const char* nazov, std::vector<std::string> kontajnery, std::size_t naPolozku = 0) {
  std::uint64_t bajtov = 0;
  std::vector<Vstup> vstupy;
  for (std::size_t i = 0; i < kontajnery.size(); ++i) {
    bajtov += kontajnery[i].size();
    vstupy.push_back(Vstup::zBajtov("k" + std::to_string(i) + ".zip", std::move(kontajnery[i])));
  }
  // Frees the builders' copies and returns free pages, so h0 is measured without them.
  kontajnery.clear();
  malloc_trim(0);
  const auto h0 = halda();
  const auto t0 = Hodiny::now();
  // h1 - h0 is what the collected inputs hold; h2 - h0, measured after zozbierane is dropped, is
  // what the entries alone keep.
  auto zozbierane = zozbierajVstupy(std::move(vstupy));
  const auto h1 = halda();
  Nacitavac n("2026-01-15");
  const auto zaznamy = n.citajVsetky(zozbierane.faktury);
  const double s = std::chrono::duration<double>(Hodiny::now() - t0).count();
  zozbierane = {};  // the application keeps the entries only
  const auto h2 = halda();
  std::size_t chyb = 0;
  for (const auto& z : zaznamy) chyb += z.chyba.has_value();
  std::printf("%-9s %8.1f MB in, %7zu entries (%zu errors), %6.2f s, peak RSS %7.0f MB", nazov, bajtov / 1e6,
              zaznamy.size(), chyb, s, maxRssMb());
  // Heap growth per entry less its 4 bytes of "<a/>": 20,000,000 bytes over 100,000 entries gives
  // 200 - 4 = 196 B.
  if (naPolozku)
    std::printf(", heap per entry beyond its bytes: %.0f B collected, %.0f B kept as an entry",
                static_cast<double>(h1 - h0) / naPolozku - 4, static_cast<double>(h2 - h0) / naPolozku - 4);
  std::printf("\n");
}

// Runs f in a forked child, so each scenario starts from the parent's small heap with its own peak
// RSS, and a failing scenario does not stop the others.
template <class F>
void vDiete(F f) {
  // Flushed before the fork, so text still buffered is not printed by both processes.
  std::fflush(stdout);
  if (const pid_t p = fork(); p == 0) {
    f();
    std::fflush(stdout);
    // _exit skips the child's copies of exit handlers and static destructors; stdout was flushed
    // by hand because _exit does not flush it.
    _exit(0);
  } else {
    int stav = 0;
    waitpid(p, &stav, 0);
    // A child ended by a signal, or one with a non-zero exit code, prints the raw wait status.
    if (!WIFEXITED(stav) || WEXITSTATUS(stav) != 0) std::printf("(child failed: status %d)\n", stav);
  }
}
}  // namespace

int main(int argc, char** argv) {
  // A non-numeric argument gives 0 entries, and the per-entry figures are then left out.
  const std::size_t drobnych = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000;
  vDiete([] {
    std::vector<std::string> k;
    for (int c = 0; c < 4; ++c) {
      Pisar p;
      // 16 MiB of zero bytes, which deflate shrinks to a few kilobytes, so 60 records that each
      // declare 16 MiB sit in a tiny container.
      p.pridaj("a/0.xml", std::string(16u << 20, '\0'), true);
      for (int i = 1; i < 60; ++i) p.alias("a/" + std::to_string(i) + ".xml", 0);
      k.push_back(p.hotovo());
    }
    nacitaj("overlap", std::move(k));
  });
  vDiete([&] { nacitaj("tiny", {drobny(drobnych)}, drobnych); });
  // No naPolozku is passed, so no per-entry heap figures are printed.
  vDiete([] { nacitaj("too many", {drobny(520'000)}); });
  return 0;
}
