#include "subory/zapis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace kvadrel::subory {

namespace {
std::string popis() { return std::strerror(errno); }

// Creates a folder and its missing parents; true when it exists afterwards.
bool vytvorPriecinky(const std::string& cesta) {
  if (cesta.empty()) return true;
  struct stat st;
  if (stat(cesta.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    errno = ENOTDIR;
    return false;
  }
  const auto lomka = cesta.find_last_of('/');
  if (lomka != std::string::npos && lomka > 0 && !vytvorPriecinky(cesta.substr(0, lomka))) return false;
  if (mkdir(cesta.c_str(), 0777) != 0 && errno != EEXIST) return false;
  return true;
}

bool zapisVsetko(int fd, const char* data, std::size_t n) {
  while (n > 0) {
    const auto w = write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += w;
    n -= static_cast<std::size_t>(w);
  }
  return true;
}

// A full flush to the storage device where the system offers one.
bool uloz(int fd) {
#ifdef F_FULLFSYNC
  if (fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
  return fsync(fd) == 0;
}

// Identical bytes, compared in blocks of 64 KiB; both descriptors are closed.
bool rovnake(int fa, int fb, off_t velkost) {
  if (fa < 0 || fb < 0) {
    if (fa >= 0) close(fa);
    if (fb >= 0) close(fb);
    return false;
  }
  std::string ba(65536, '\0'), bb(65536, '\0');
  bool zhoda = true;
  off_t zostava = velkost;
  auto citaj = [](int fd, char* kam, std::size_t n) {
    std::size_t r = 0;
    while (r < n) {
      const auto k = read(fd, kam + r, n - r);
      if (k < 0 && errno == EINTR) continue;
      if (k <= 0) break;
      r += static_cast<std::size_t>(k);
    }
    return r;
  };
  while (zhoda && zostava > 0) {
    const auto n = static_cast<std::size_t>(std::min<off_t>(zostava, 65536));
    zhoda = citaj(fa, ba.data(), n) == n && citaj(fb, bb.data(), n) == n && std::memcmp(ba.data(), bb.data(), n) == 0;
    zostava -= static_cast<off_t>(n);
  }
  close(fa);
  close(fb);
  return zhoda;
}

std::string spoj(const std::string& ciel, const std::vector<std::string>& casti) {
  std::string r = ciel;
  while (r.size() > 1 && r.back() == '/') r.pop_back();
  for (const auto& c : casti) r += "/" + c;
  return r;
}

// An open descriptor, closed with its owner.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  Fd(Fd&& o) noexcept : fd(std::exchange(o.fd, -1)) {}
  Fd& operator=(Fd&& o) noexcept {
    std::swap(fd, o.fd);
    return *this;
  }
  ~Fd() {
    if (fd >= 0) close(fd);
  }
};

// The folder of one item below the target, its file name and full path for messages; or an error
// text. The folders are created and entered one by one relative to the previous one and never
// through a symbolic link, so a link planted inside the target tree cannot lead the write elsewhere.
struct MiestoPolozky {
  Fd priecinok;
  std::string meno, cesta;
};
std::variant<MiestoPolozky, std::string> cielPolozky(const std::string& ciel, std::string_view relativna) {
  using V = std::variant<MiestoPolozky, std::string>;
  const auto p = bezpecnaRelativna(relativna);
  if (const auto* chyba = std::get_if<std::string>(&p)) return V(std::in_place_index<1>, *chyba);
  const auto& casti = std::get<0>(p);
  MiestoPolozky m;
  m.cesta = spoj(ciel, casti);
  m.meno = casti.back();
  m.priecinok = Fd(open(ciel.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (m.priecinok.fd < 0) return V(std::in_place_index<1>, ciel + ": " + popis());
  std::string kde = ciel;
  for (std::size_t i = 0; i + 1 < casti.size(); ++i) {
    kde = spoj(kde, {casti[i]});
    if (mkdirat(m.priecinok.fd, casti[i].c_str(), 0777) != 0 && errno != EEXIST) return V(std::in_place_index<1>, kde + ": " + popis());
    Fd dalsi(openat(m.priecinok.fd, casti[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (dalsi.fd < 0) {
      struct stat st;
      if (fstatat(m.priecinok.fd, casti[i].c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode))
        return V(std::in_place_index<1>, kde + ": priečinok je symbolický odkaz, nezapisujem cezeň");
      return V(std::in_place_index<1>, kde + ": " + popis());
    }
    m.priecinok = std::move(dalsi);
  }
  return V(std::in_place_index<0>, std::move(m));
}

// Creates the k-th free name of an item in its folder: the descriptor, or -1 with errno (EEXIST
// when all names are taken). A link at the final name counts as taken and is never followed.
int vytvorVolny(const MiestoPolozky& m, unsigned& k) {
  for (; k <= 9999; ++k) {
    const int fd = openat(m.priecinok.fd, volneMeno(m.meno, k).c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}
}  // namespace

std::variant<std::string, std::string> overCiel(const std::string& ciel) {
  using V = std::variant<std::string, std::string>;
  if (ciel.empty()) return V(std::in_place_index<1>, "cieľový priečinok nie je zadaný");
  if (ciel.front() != '/') return V(std::in_place_index<1>, "cieľový priečinok musí byť absolútna cesta");
  if (!vytvorPriecinky(ciel)) return V(std::in_place_index<1>, "cieľový priečinok sa nedá vytvoriť: " + popis());
  struct stat st;
  if (stat(ciel.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return V(std::in_place_index<1>, "cieľ nie je priečinok");
  return V(std::in_place_index<0>, ciel);
}

namespace {
// The file a path names, its symbolic links followed (a dangling link names the file it would
// create); nothing when the links loop or go on too long.
std::optional<std::string> nasledujOdkazy(std::string cesta) {
  for (int krok = 0; krok < 40; ++krok) {
    char ciel[PATH_MAX];
    const auto n = readlink(cesta.c_str(), ciel, sizeof ciel - 1);
    if (n < 0) return cesta;  // not a link (or nothing there): this is the file
    const std::string_view odkaz(ciel, static_cast<std::size_t>(n));
    if (odkaz.starts_with('/')) {
      cesta.assign(odkaz);
    } else {
      const auto lomka = cesta.find_last_of('/');
      cesta = (lomka == std::string::npos ? std::string() : cesta.substr(0, lomka + 1)) + std::string(odkaz);
    }
  }
  errno = ELOOP;
  return std::nullopt;
}

// Writes the complete bytes over an existing file without replacing it (its other hard links,
// owner and mode stay): from the start, then cut to the new length and flushed. Used when no
// temporary file can be made beside it, and for a file with several hard links.
std::optional<std::string> zapisNaMieste(const std::string& cesta, const std::string& subor, std::string_view data) {
  const int fd = open(subor.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return cesta + ": " + popis();
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (ok && !S_ISREG(st.st_mode)) {
    close(fd);
    return cesta + ": súbor sa medzitým zmenil na iný druh súboru";
  }
  ok = ok && zapisVsetko(fd, data.data(), data.size()) && ftruncate(fd, static_cast<off_t>(data.size())) == 0 && uloz(fd);
  const auto chyba = popis();
  if (close(fd) != 0 && ok) return cesta + ": " + popis();
  if (!ok) return cesta + ": " + chyba;
  return std::nullopt;
}

// A character device or a FIFO the user named is written to as it is (a shell redirection does
// the same), never replaced by a regular file. A FIFO without a reader is an error, not a wait.
std::optional<std::string> zapisDoZariadenia(const std::string& cesta, const std::string& subor, std::string_view data) {
  const int fd = open(subor.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return cesta + ": " + (errno == ENXIO ? std::string("rúru nikto nečíta") : popis());
  struct stat st;
  if (fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
    close(fd);
    return cesta + ": súbor sa medzitým zmenil na iný druh súboru";
  }
  const int priznaky = fcntl(fd, F_GETFL);
  const bool ok = priznaky >= 0 && fcntl(fd, F_SETFL, priznaky & ~O_NONBLOCK) == 0 && zapisVsetko(fd, data.data(), data.size());
  const auto chyba = popis();
  close(fd);
  if (!ok) return cesta + ": " + chyba;
  return std::nullopt;
}
}  // namespace

std::optional<std::string> zapisAtomicky(const std::string& cesta, std::string_view data) {
  const auto subor = nasledujOdkazy(cesta);
  if (!subor) return cesta + ": " + popis();
  const auto lomka = subor->find_last_of('/');
  const std::string priecinok = lomka == std::string::npos ? "" : subor->substr(0, lomka + 1);
  const std::string meno = lomka == std::string::npos ? *subor : subor->substr(lomka + 1);
  if (meno.empty() || meno == "." || meno == "..") return cesta + ": " + std::strerror(EISDIR);

  struct stat st;
  const bool existuje = lstat(subor->c_str(), &st) == 0;
  if (existuje) {
    if (S_ISDIR(st.st_mode)) return cesta + ": " + std::strerror(EISDIR);
    if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return zapisDoZariadenia(cesta, *subor, data);
    if (!S_ISREG(st.st_mode)) return cesta + ": nie je obyčajný súbor (blokové zariadenie alebo soket sa neprepisuje)";
    // Several hard links: the file is written where it is, so every name keeps showing it.
    if (st.st_nlink > 1) return zapisNaMieste(cesta, *subor, data);
  }

  std::string docasny = priecinok + "." + meno + ".XXXXXX";
  const int fd = mkstemp(docasny.data());
  if (fd < 0) {
    // No temporary file beside an existing one (a folder the user may not write into, holding a
    // file the user may): the complete bytes are written over the file itself.
    if (existuje) return zapisNaMieste(cesta, *subor, data);
    return cesta + ": " + popis();
  }
  // mkstemp creates 0600; the file gets the mode a plain creation would give, or the old file's.
  mode_t rezim;
  if (existuje) {
    rezim = st.st_mode & 07777;
  } else {
    const mode_t maska = umask(0);
    umask(maska);
    rezim = 0666 & ~maska;
  }
  const bool ok = fchmod(fd, rezim) == 0 && zapisVsetko(fd, data.data(), data.size()) && uloz(fd);
  const auto chyba = popis();
  if (close(fd) != 0 || !ok) {
    unlink(docasny.c_str());
    return cesta + ": " + (ok ? popis() : chyba);
  }
  // The link's target is replaced, the link stays.
  if (rename(docasny.c_str(), subor->c_str()) != 0) {
    const auto c = popis();
    unlink(docasny.c_str());
    return cesta + ": " + c;
  }
  return std::nullopt;
}

VysledokZapisu zapisSubory(const std::string& cielVstup, const std::vector<SuborNaZapis>& subory) {
  VysledokZapisu r;
  const auto ciel = overCiel(cielVstup);
  if (ciel.index() == 1) {
    r.chyby.push_back(std::get<1>(ciel));
    return r;
  }
  for (const auto& s : subory) {
    const auto miesto = cielPolozky(std::get<0>(ciel), s.relativna);
    if (miesto.index() == 1) {
      r.chyby.push_back(std::get<1>(miesto));
      continue;
    }
    const auto& m = std::get<0>(miesto);
    unsigned k = 1;
    const int fd = vytvorVolny(m, k);
    const auto c = volneMeno(m.cesta, k);
    if (fd < 0) {
      r.chyby.push_back(errno == EEXIST ? m.cesta + ": príliš veľa súborov s rovnakým menom" : c + ": " + popis());
      continue;
    }
    if (!zapisVsetko(fd, s.data.data(), s.data.size()) || !uloz(fd)) {
      const auto chyba = popis();
      close(fd);
      unlinkat(m.priecinok.fd, volneMeno(m.meno, k).c_str(), 0);
      r.chyby.push_back(c + ": " + chyba);
    } else {
      close(fd);
      ++r.zapisane;
    }
  }
  return r;
}

VysledokKopie kopirujSubory(const std::string& cielVstup, const std::vector<PolozkaKopie>& polozky) {
  VysledokKopie r;
  const auto ciel = overCiel(cielVstup);
  if (ciel.index() == 1) {
    r.chyby.push_back(std::get<1>(ciel));
    return r;
  }
  for (const auto& po : polozky) {
    if (const auto p = bezpecnaRelativna(po.relativna); p.index() == 1) {
      r.chyby.push_back(std::get<1>(p));
      continue;
    }
    struct stat zst;
    if (stat(po.zdroj.c_str(), &zst) != 0) {
      r.chyby.push_back(po.zdroj + ": " + popis());
      continue;
    }
    if (!S_ISREG(zst.st_mode)) {
      r.chyby.push_back(po.zdroj + ": nie je súbor");
      continue;
    }
    const auto miesto = cielPolozky(std::get<0>(ciel), po.relativna);
    if (miesto.index() == 1) {
      r.chyby.push_back(std::get<1>(miesto));
      continue;
    }
    const auto& m = std::get<0>(miesto);
    // The source itself, or an identical copy, at one of the names: nothing to do.
    bool hotovo = false;
    unsigned k = 1;
    for (;; ++k) {
      const auto meno = volneMeno(m.meno, k);
      struct stat cst;
      if (fstatat(m.priecinok.fd, meno.c_str(), &cst, AT_SYMLINK_NOFOLLOW) != 0) break;
      if (S_ISREG(cst.st_mode) &&
          ((cst.st_dev == zst.st_dev && cst.st_ino == zst.st_ino) ||
           (cst.st_size == zst.st_size &&
            rovnake(open(po.zdroj.c_str(), O_RDONLY | O_CLOEXEC),
                    openat(m.priecinok.fd, meno.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC), zst.st_size)))) {
        ++r.preskocene;
        hotovo = true;
        break;
      }
    }
    if (hotovo) continue;
    const int fd = vytvorVolny(m, k);
    const auto c = volneMeno(m.cesta, k);
    if (fd < 0) {
      r.chyby.push_back(errno == EEXIST ? m.cesta + ": príliš veľa súborov s rovnakým menom" : c + ": " + popis());
      continue;
    }
    const int zd = open(po.zdroj.c_str(), O_RDONLY | O_CLOEXEC);
    bool ok = zd >= 0;
    char buf[8192];
    while (ok) {
      const auto n = read(zd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      ok = zapisVsetko(fd, buf, static_cast<std::size_t>(n));
    }
    ok = ok && uloz(fd);
    const auto chyba = popis();
    if (zd >= 0) close(zd);
    if (ok) {
      const struct timespec casy[2] = {zst.st_atim, zst.st_mtim};
      futimens(fd, casy);  // a failure here is ignored
    }
    close(fd);
    if (!ok) {
      unlinkat(m.priecinok.fd, volneMeno(m.meno, k).c_str(), 0);
      r.chyby.push_back(po.zdroj + " → " + c + ": " + chyba);
      continue;
    }
    ++r.skopirovane;
  }
  return r;
}

}  // namespace kvadrel::subory
