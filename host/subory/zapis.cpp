#include "subory/zapis.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unordered_map>

namespace kvadrel::subory {

namespace {
bool biely(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view orez(std::string_view s) {
  while (!s.empty() && biely(s.front())) s.remove_prefix(1);
  while (!s.empty() && biely(s.back())) s.remove_suffix(1);
  return s;
}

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

std::string rodic(const std::string& cesta) {
  const auto lomka = cesta.find_last_of('/');
  return lomka == std::string::npos ? std::string() : cesta.substr(0, lomka);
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

// Identical bytes, compared in blocks of 64 KiB.
bool rovnake(const std::string& a, const std::string& b, off_t velkost) {
  const int fa = open(a.c_str(), O_RDONLY | O_CLOEXEC);
  if (fa < 0) return false;
  const int fb = open(b.c_str(), O_RDONLY | O_CLOEXEC);
  if (fb < 0) {
    close(fa);
    return false;
  }
  std::string ba(65536, '\0'), bb(65536, '\0');
  bool zhoda = true;
  off_t zostava = velkost;
  while (zhoda && zostava > 0) {
    const auto n = static_cast<std::size_t>(std::min<off_t>(zostava, 65536));
    std::size_t ra = 0, rb = 0;
    while (ra < n) {
      const auto r = read(fa, ba.data() + ra, n - ra);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      ra += static_cast<std::size_t>(r);
    }
    while (rb < n) {
      const auto r = read(fb, bb.data() + rb, n - rb);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      rb += static_cast<std::size_t>(r);
    }
    zhoda = ra == n && rb == n && std::memcmp(ba.data(), bb.data(), n) == 0;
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

// The target path of one item below the folder, with its parent folders created; or an error text.
std::variant<std::string, std::string> cielPolozky(const std::string& priecinok, std::string_view relativna) {
  using V = std::variant<std::string, std::string>;
  const auto p = bezpecnaRelativna(relativna);
  if (const auto* chyba = std::get_if<std::string>(&p)) return V(std::in_place_index<1>, *chyba);
  auto ciel = spoj(priecinok, std::get<0>(p));
  if (!vytvorPriecinky(rodic(ciel))) return V(std::in_place_index<1>, rodic(ciel) + ": " + popis());
  return V(std::in_place_index<0>, std::move(ciel));
}
}  // namespace

std::variant<std::vector<std::string>, std::string> bezpecnaRelativna(std::string_view vstup) {
  const auto t = orez(vstup);
  if (t.empty()) return std::string("prázdna cesta");
  if (t.front() == '/' || t.front() == '\\' ||
      (t.size() >= 2 && t[1] == ':' && ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z'))))
    return "absolútna cesta nie je povolená: " + std::string(vstup);
  std::vector<std::string> casti;
  std::size_t i = 0;
  while (i <= t.size()) {
    auto j = t.find_first_of("/\\", i);
    if (j == std::string_view::npos) j = t.size();
    const auto kus = orez(t.substr(i, j - i));
    i = j + 1;
    if (kus.empty() || kus == ".") continue;
    if (kus == "..") return "cesta nesmie obsahovať „..“: " + std::string(vstup);
    std::string c;
    for (char ch : kus)
      c += (static_cast<unsigned char>(ch) < 0x20 || std::string_view("\"*:<>?|").find(ch) != std::string_view::npos) ? '_' : ch;
    while (!c.empty() && (c.back() == '.' || c.back() == ' ')) c.pop_back();
    if (c.empty()) c = "_";
    std::string kmen = c.substr(0, c.find('.'));
    for (auto& ch : kmen)
      if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    bool rezervovane = kmen == "CON" || kmen == "PRN" || kmen == "AUX" || kmen == "NUL";
    if (kmen.size() == 4 && (kmen.starts_with("COM") || kmen.starts_with("LPT")) && kmen[3] >= '1' && kmen[3] <= '9')
      rezervovane = true;
    if (rezervovane) c = "_" + c;
    casti.push_back(std::move(c));
  }
  if (casti.empty()) return "neplatná cesta: " + std::string(vstup);
  return casti;
}

std::variant<std::string, std::string> overCiel(const std::string& ciel) {
  using V = std::variant<std::string, std::string>;
  if (ciel.empty() || ciel.front() != '/') return V(std::in_place_index<1>, "cieľový priečinok musí byť absolútna cesta");
  if (!vytvorPriecinky(ciel)) return V(std::in_place_index<1>, "cieľový priečinok sa nedá vytvoriť: " + popis());
  struct stat st;
  if (stat(ciel.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return V(std::in_place_index<1>, "cieľ nie je priečinok");
  return V(std::in_place_index<0>, ciel);
}

std::string volneMeno(const std::string& cesta, unsigned k) {
  if (k <= 1) return cesta;
  const auto lomka = cesta.find_last_of('/');
  const std::string priecinok = lomka == std::string::npos ? "" : cesta.substr(0, lomka + 1);
  const std::string meno = lomka == std::string::npos ? cesta : cesta.substr(lomka + 1);
  const auto bodka = meno.rfind('.');
  const bool bezPripony = bodka == std::string::npos || bodka == 0 || meno == "..";
  const std::string kmen = bezPripony ? meno : meno.substr(0, bodka);
  const std::string pripona = bezPripony ? "" : meno.substr(bodka);
  return priecinok + kmen + " (" + std::to_string(k) + ")" + pripona;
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
    const auto& ciel_ = std::get<0>(miesto);
    bool hotovo = false;
    for (unsigned k = 1; k <= 9999 && !hotovo; ++k) {
      const auto c = volneMeno(ciel_, k);
      const int fd = open(c.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        r.chyby.push_back(c + ": " + popis());
        hotovo = true;
        break;
      }
      if (!zapisVsetko(fd, s.data.data(), s.data.size()) || !uloz(fd)) {
        const auto chyba = popis();
        close(fd);
        unlink(c.c_str());
        r.chyby.push_back(c + ": " + chyba);
      } else {
        close(fd);
        ++r.zapisane;
      }
      hotovo = true;
    }
    if (!hotovo) r.chyby.push_back(ciel_ + ": príliš veľa súborov s rovnakým menom");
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
    const auto p = bezpecnaRelativna(po.relativna);
    if (const auto* chyba = std::get_if<std::string>(&p)) {
      r.chyby.push_back(*chyba);
      continue;
    }
    const auto ciel_ = spoj(std::get<0>(ciel), std::get<0>(p));
    {
      char a[PATH_MAX], b[PATH_MAX];
      if (realpath(po.zdroj.c_str(), a) && realpath(ciel_.c_str(), b) && std::strcmp(a, b) == 0) {
        ++r.preskocene;
        continue;
      }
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
    if (!vytvorPriecinky(rodic(ciel_))) {
      r.chyby.push_back(rodic(ciel_) + ": " + popis());
      continue;
    }
    bool hotovo = false;
    for (unsigned k = 1; k <= 9999 && !hotovo; ++k) {
      const auto c = volneMeno(ciel_, k);
      struct stat cst;
      if (lstat(c.c_str(), &cst) == 0) {
        struct stat z2, c2;
        if (stat(po.zdroj.c_str(), &z2) == 0 && stat(c.c_str(), &c2) == 0 && S_ISREG(c2.st_mode) &&
            c2.st_size == z2.st_size && rovnake(po.zdroj, c, z2.st_size)) {
          ++r.preskocene;
          hotovo = true;
        }
        continue;
      }
      const int fd = open(c.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd < 0) {
        if (errno == EEXIST) continue;
        r.chyby.push_back(c + ": " + popis());
        hotovo = true;
        break;
      }
      hotovo = true;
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
      close(fd);
      if (!ok) {
        unlink(c.c_str());
        r.chyby.push_back(po.zdroj + " → " + c + ": " + chyba);
        break;
      }
      const struct timespec casy[2] = {zst.st_atim, zst.st_mtim};
      utimensat(AT_FDCWD, c.c_str(), casy, 0);  // a failure here is ignored
      ++r.skopirovane;
    }
    if (!hotovo) r.chyby.push_back(ciel_ + ": príliš veľa súborov s rovnakým menom");
  }
  return r;
}

PlanArchivu naplanujArchiv(const std::vector<PolozkaArchivu>& polozky) {
  PlanArchivu r;
  std::unordered_map<std::string, std::string_view> obsadene;  // path -> bytes stored there
  for (const auto& po : polozky) {
    auto& cesta = r.cesty.emplace_back();
    const auto p = bezpecnaRelativna(po.relativna);
    if (const auto* chyba = std::get_if<std::string>(&p)) {
      r.chyby.push_back(*chyba);
      continue;
    }
    const auto zaklad = spoj("", std::get<0>(p)).substr(1);
    bool hotovo = false;
    for (unsigned k = 1; k <= 9999 && !hotovo; ++k) {
      auto c = volneMeno(zaklad, k);
      const auto [it, nove] = obsadene.try_emplace(c, po.data);
      if (nove) {
        cesta = std::move(c);
        ++r.zapisane;
        hotovo = true;
      } else if (it->second == po.data) {
        ++r.preskocene;
        hotovo = true;
      }
    }
    if (!hotovo) r.chyby.push_back(zaklad + ": príliš veľa súborov s rovnakým menom");
  }
  return r;
}

}  // namespace kvadrel::subory
