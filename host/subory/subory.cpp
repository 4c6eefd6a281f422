/*
 * Turns chosen paths into a listing and reads files into memory within the host's limits.
 * zoznamCiest stats each path. A regular file is listed under its own name. A folder is walked by
 * prechadzajPriecinok, which keeps only candidate names and builds each entry's relative path from
 * the folder's name, and its entries are then sorted by a lower-cased key. Reading is separate:
 * nacitajSubor loads one file up to kMaxVelkost, and nacitajSubory spreads a list of paths over
 * several threads.
 */
#include "subory/subory.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <set>
#include <thread>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "intake/jadra.h"

namespace kvadrel::subory {

namespace {
// Equal length first, then each byte is compared after std::tolower; used for extensions and the
// fixed names.
bool rovnakeAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Trailing slashes go first, so "/a/b/" gives "b"; "//" shrinks to "/", whose empty tail makes it
// return the original "//".
std::string poslednaZlozka(const std::string& cesta) {
  auto c = cesta;
  while (c.size() > 1 && c.back() == '/') c.pop_back();
  const auto i = c.rfind('/');
  if (i == std::string::npos) return c;
  const auto r = c.substr(i + 1);
  return r.empty() ? cesta : r;
}

// A slash is added only when the folder lacks one: ("/a", "b") and ("/a/", "b") both give "/a/b".
std::string spoj(const std::string& priecinok, const std::string& meno) {
  return (!priecinok.empty() && priecinok.back() == '/') ? priecinok + meno : priecinok + "/" + meno;
}

// Times before 1970 give 0; 5 s and 250,000,000 ns give 5250 ms.
std::uint64_t ms(const struct stat& st) {
  if (st.st_mtim.tv_sec < 0) return 0;
  return static_cast<std::uint64_t>(st.st_mtim.tv_sec) * 1000 + static_cast<std::uint64_t>(st.st_mtim.tv_nsec) / 1'000'000;
}

// File-system names that are not valid UTF-8 get the replacement character.
std::string platneUtf8(const char* s) {
  std::string r;
  icu::UnicodeString::fromUTF8(s).toUTF8String(r);
  return r;
}

// index.json must match as a whole name; otherwise only the text after the last dot counts, so
// "a.tar.zip" is a candidate and a name with no dot is not.
bool jeKandidat(std::string_view meno) {
  if (rovnakeAscii(meno, "index.json")) return true;
  const auto bodka = meno.rfind('.');
  if (bodka == std::string_view::npos) return false;
  const auto ext = meno.substr(bodka + 1);
  return rovnakeAscii(ext, "xml") || rovnakeAscii(ext, "isdoc") || rovnakeAscii(ext, "pdf") || rovnakeAscii(ext, "zip") ||
         rovnakeAscii(ext, "isdocx");
}

void prechadzajPriecinok(const std::string& priecinok, const std::string& zaklad, const std::string& prefix,
                         bool rekurzivne, std::vector<ZaznamZoznamu>& vysledok) {
  DIR* d = opendir(priecinok.c_str());
  if (!d) return;
  while (auto* e = readdir(d)) {
    const std::string meno = e->d_name;
    if (meno == "." || meno == "..") continue;
    const auto plna = spoj(priecinok, meno);
    struct stat lst;
    if (lstat(plna.c_str(), &lst) != 0) continue;
    const auto menoUtf8 = platneUtf8(meno.c_str());
    // Decided on lstat, so a symbolic link to a folder is never descended; a link to a candidate
    // file still passes the stat check below and is listed.
    if (S_ISDIR(lst.st_mode)) {
      if (rekurzivne && !ignorovaneMeno(menoUtf8))
        prechadzajPriecinok(plna, zaklad, prefix + menoUtf8 + "/", rekurzivne, vysledok);
      continue;
    }
    if (!jeKandidat(menoUtf8)) continue;
    struct stat st;
    // stat follows links, so the entry must lead to a regular file; ignorovaneMeno is checked here
    // because the check above covered only folders.
    if (stat(plna.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || ignorovaneMeno(menoUtf8)) continue;
    vysledok.push_back({platneUtf8(plna.c_str()), menoUtf8, zaklad + "/" + prefix + menoUtf8,
                        static_cast<std::uint64_t>(st.st_size), ms(st)});
  }
  closedir(d);
}

// Lower-cases by Unicode rules in the root locale; used only as a sort key.
std::string maleUnicode(const std::string& s) {
  std::string r;
  icu::UnicodeString::fromUTF8(s).toLower(icu::Locale::getRoot()).toUTF8String(r);
  return r;
}
}  // namespace

bool ignorovaneMeno(std::string_view meno) {
  // Any name starting with a dot is hidden, "__MACOSX" must match exactly, and Thumbs.db matches
  // in any ASCII case.
  return meno.starts_with(".") || meno == "__MACOSX" || rovnakeAscii(meno, "Thumbs.db");
}

std::vector<ZaznamZoznamu> zoznamCiest(const std::vector<std::string>& cesty, bool rekurzivne) {
  std::vector<ZaznamZoznamu> vysledok;
  // Keyed by the path text, so a file named twice in the same spelling is listed once, at its
  // first place.
  std::set<std::string> uz;
  for (const auto& cesta : cesty) {
    struct stat st;
    // A path that cannot be stat'ed is skipped without any message.
    if (stat(cesta.c_str(), &st) != 0) continue;
    if (S_ISREG(st.st_mode)) {
      const auto meno = platneUtf8(poslednaZlozka(cesta).c_str());
      if (uz.insert(cesta).second)
        vysledok.push_back({platneUtf8(cesta.c_str()), meno, meno, static_cast<std::uint64_t>(st.st_size), ms(st)});
    } else if (S_ISDIR(st.st_mode)) {
      std::vector<ZaznamZoznamu> zoznam;
      // The folder's last component is the base, so every relativna from it starts with that name.
      prechadzajPriecinok(cesta, platneUtf8(poslednaZlozka(cesta).c_str()), "", rekurzivne, zoznam);
      std::vector<std::pair<std::string, std::size_t>> kluce;
      for (std::size_t i = 0; i < zoznam.size(); ++i) kluce.emplace_back(maleUnicode(zoznam[i].relativna), i);
      // Case-insensitive order first; names equal after lower-casing, such as "A.xml" and "a.xml",
      // fall back to byte order, so the result does not depend on readdir's order.
      std::sort(kluce.begin(), kluce.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return zoznam[a.second].relativna < zoznam[b.second].relativna;
      });
      for (const auto& [k, i] : kluce)
        if (uz.insert(zoznam[i].cesta).second) vysledok.push_back(std::move(zoznam[i]));
    }
  }
  return vysledok;
}

NacitanySubor nacitajSubor(const std::string& cesta) {
  NacitanySubor r;
  r.cesta = cesta;
  {
    const auto i = cesta.rfind('/');
    // A path ending in '/' keeps the whole path as its name.
    r.nazov = (i == std::string::npos || i + 1 == cesta.size()) ? cesta : cesta.substr(i + 1);
  }
  // Opened without blocking and checked on the open descriptor: a path swapped for a FIFO or a
  // device after it was listed neither hangs the read nor is read.
  const int fd = open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    r.chyba = std::string("súbor sa nedá otvoriť: ") + std::strerror(errno);
    return r;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    r.chyba = "nie je súbor";
    return r;
  }
  const auto velkost = static_cast<std::uint64_t>(st.st_size);
  r.zmenene_ms = ms(st);
  // Checked before allocating, so an oversized file costs no memory; its reported size is still
  // returned.
  if (velkost > kMaxVelkost) {
    close(fd);
    r.chyba = "súbor je príliš veľký";
    r.velkost = velkost;
    return r;
  }
  // Read the reported size into an exact buffer, then probe for bytes beyond it (the file may have
  // grown meanwhile) without letting the buffer's capacity double.
  std::string data(static_cast<std::size_t>(velkost), '\0');
  std::size_t precitane = 0;
  // A read interrupted by a signal is repeated; any other error or end of file returns at once.
  auto citaj = [&](char* kam, std::size_t kolko) -> long {
    for (;;) {
      const auto n = read(fd, kam, kolko);
      if (n >= 0 || errno != EINTR) return static_cast<long>(n);
    }
  };
  bool chyba = false;
  int kodChyby = 0;
  while (precitane < data.size()) {
    const auto n = citaj(data.data() + precitane, data.size() - precitane);
    if (n < 0) { chyba = true; kodChyby = errno; break; }
    // A file that shrank ends early; the buffer is cut to the bytes read further down.
    if (n == 0) break;
    precitane += static_cast<std::size_t>(n);
  }
  char navyse[65536];
  // Runs only once the buffer is exactly full, and stops as soon as more than kMaxVelkost bytes
  // are held: a file stated at exactly 50 MiB that grew by one byte reads one probe chunk and is
  // then rejected below.
  while (!chyba && precitane == data.size() && precitane <= kMaxVelkost) {
    const auto n = citaj(navyse, sizeof navyse);
    if (n < 0) { chyba = true; kodChyby = errno; break; }
    if (n == 0) break;
    data.append(navyse, static_cast<std::size_t>(n));
    precitane += static_cast<std::size_t>(n);
  }
  close(fd);
  if (chyba) {
    r.chyba = std::string("súbor sa nedá prečítať: ") + std::strerror(kodChyby);
    r.velkost = velkost;
    return r;
  }
  data.resize(precitane);
  if (precitane > kMaxVelkost) {
    r.chyba = "súbor je príliš veľký";
    r.velkost = precitane;
    return r;
  }
  r.velkost = precitane;
  r.data = std::move(data);
  return r;
}

std::vector<NacitanySubor> nacitajSubory(const std::vector<std::string>& cesty) {
  std::vector<NacitanySubor> r(cesty.size());
  std::atomic<std::size_t> dalsi{0};
  auto pracuj = [&] {
    // Each thread claims the next index from the atomic counter, so every path is read once and
    // every result goes to its own slot without a lock.
    for (auto i = dalsi++; i < cesty.size(); i = dalsi++) r[i] = nacitajSubor(cesty[i]);
  };
  // One thread per path at most; with an empty list n is 0 and the caller's own loop ends at once.
  const unsigned n = std::min<std::size_t>(pocetJadier(), cesty.size());
  std::vector<std::jthread> pool;
  // The caller is the n-th worker, so n-1 threads are started; their jthreads join when pool is
  // destroyed.
  for (unsigned k = 1; k < n; ++k) pool.emplace_back(pracuj);
  pracuj();
  return r;
}

}  // namespace kvadrel::subory
