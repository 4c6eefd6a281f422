/*
 * Runs the command-line subcommands: spusti opens the desktop window or finds a subcommand in the
 * table from prikazy, parses its options, drops unreadable paths, runs the handler and turns a
 * failed standard output into a write failure. Most handlers load their inputs through nacitaj.
 * nacitaj records the device and inode of every file it reads, so that zapis refuses to write onto
 * one of them. It may also restart the process with huge pages, and it keeps the loaded entries
 * alive until the process exits. Handlers print either text in the chosen language or JSON, and
 * return one of the k… statuses, which spusti may raise to kNecitatelna.
 */
#include "prikazy.h"

#include "desktop.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <ctime>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/detail.h"
#include "app/json.h"
#include "app/nacitanie.h"
#include "app/pohlad.h"
#include "app/verzia.h"
#include "export/anonymizacia.h"
#include "export/tabulky.h"
#include "export/triedenie.h"
#include "intake/jadra.h"
#include "intake/nacitanie.h"
#include "intake/ukazka.h"
#include "pdf/modul.h"
#include "pdf/pdf.h"
#include "pdf/pdf_xml.h"
#include "present/formatovanie.h"
#include "present/paybysquare.h"
#include "present/slovnik.h"
#include "present/xmlpohlady.h"
#include "prikazy/prikazy.h"
#include "reader/operacie.h"
#include "reader/text.h"
#include "subory/subory.h"
#if KVADREL_SERVER
#include "server/server.h"
#endif
#include "subory/vstupy.h"
#include "subory/zapis.h"
#include "texty.h"
#include "volby.h"
#include "vystup.h"

namespace kvadrel::cli {

namespace {
// The process's arguments, for handing them on to another program of ours.
int argcProcesu = 0;
// Set first thing in spusti; while it is null, nacitaj never restarts the process.
char** argvProcesu = nullptr;

using J = nlohmann::ordered_json;

// A count as a dictionary parameter.
Parametre pocet(std::size_t x) { return {{"n", static_cast<double>(x)}}; }

// Prints "kvadrel <command>: <text>" on standard error in the chosen language; kluc picks the text
// and p fills in its parameters.
void chyba(const Argumenty& a, std::string_view prikaz, std::string_view kluc, const ParametreTextu& p = {}) {
  std::cerr << "kvadrel " << prikaz << ": " << text(a.jazyk, kluc, p) << "\n";
}

// A confirmation on standard error, unless --quiet.
void potvrd(const Argumenty& a, const std::string& sprava) {
  if (!a.tichy()) std::cerr << sprava << "\n";
}

// A folder given on the command line, made absolute against the working directory (the host's
// write commands take absolute targets only). An empty one stays empty, which they refuse, rather
// than becoming the working directory.
std::string absolutna(const std::string& cesta) {
  // Absolute and empty paths pass unchanged, and "pdf" in /home/u becomes /home/u/pdf; if getcwd
  // fails, for example with a working directory over 4,096 bytes, the relative path is returned as
  // it is.
  if (cesta.empty() || cesta.starts_with("/")) return cesta;
  char pwd[4096];
  return getcwd(pwd, sizeof pwd) ? std::string(pwd) + "/" + cesta : cesta;
}

// Progress goes to standard error only on a terminal, and never with --json or --quiet, so piped
// or machine-read output carries no progress lines.
bool priebehZapnuty(const Argumenty& a) { return jeTerminal(STDERR_FILENO) && !a.ma("--json") && !a.tichy(); }

// Two-space indentation; invalid UTF-8 in a string is replaced with U+FFFD instead of making dump
// throw.
void vypisJson(const J& j) { std::cout << j.dump(2, ' ', false, J::error_handler_t::replace) << "\n"; }

// Standard input as one input, named by what it begins with: a PDF, an ISDOCX or another ZIP
// container, else an XML document.
Vstup vstupZoStdin() {
  // Reads standard input to its end into memory before anything is loaded.
  std::string bajty(std::istreambuf_iterator<char>(std::cin), {});
  auto nazov = "stdin." + std::string(priponaPodlaObsahu(bajty));
  return Vstup::zBajtov(std::move(nazov), std::move(bajty));
}

// Why a path named on the command line cannot be read, in the chosen language, or nothing: a regular
// file that opens for reading or a folder that can be listed.
std::optional<std::string> precoNecitatelna(Jazyk jazyk, const std::string& cesta) {
  struct stat st;
  // stat follows symbolic links, so a link is judged by what it points to.
  if (stat(cesta.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) {
    // A folder counts as readable only if it can be opened for listing.
    DIR* d = opendir(cesta.c_str());
    if (!d) return std::strerror(errno);
    closedir(d);
    return std::nullopt;
  }
  // Devices, pipes and sockets are refused; only folders and regular files pass.
  if (!S_ISREG(st.st_mode)) return text(jazyk, "e.nieSubor");
  // Opening only probes read permission; O_NONBLOCK keeps the probe from waiting, and the
  // descriptor is closed at once.
  const int fd = open(cesta.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::strerror(errno);
  close(fd);
  return std::nullopt;
}

// Loads the paths ("-" is standard input), or the built-in sample when there are none.
// Device and inode of every file the command reads, so that no output is written onto one of them.
std::set<std::pair<dev_t, ino_t>>& citaneSubory() {
  // Filled by nacitaj and read by zapis; it is a function-local static, so it exists from its
  // first use.
  static std::set<std::pair<dev_t, ino_t>> s;
  return s;
}

// The loaded entries live to the end of the process: the command exits after its output without
// freeing them one by one (the system takes the whole heap back at once). Kept reachable from here,
// so leak checkers do not count them.
app::Nacitane* volatile drzaneNacitane = nullptr;  // volatile: the store must stay, or the optimiser drops the only reference

// The rule set of the second level of checks: --rules en16931|peppol, else none.
SadaPravidiel sadaArgumentov(const Argumenty& a) {
  // A missing --rules and an unknown name both give no rule set.
  return sadaPravidiel(a.hodnota("--rules").value_or("")).value_or(SadaPravidiel::ziadna);
}

// Loads the command's inputs once and returns them for the rest of the process. No paths load the
// sample, "-" reads standard input, and any other path is expanded by vstupyZCiest. The restart
// check comes after the sizes are summed and before any loading, because a restart begins the
// command over.
const app::Nacitane& nacitaj(const Argumenty& a) {
  std::vector<Vstup> vstupy;
  if (a.cesty.empty()) vstupy.push_back(ukazkovyVstup());
  for (const auto& c : a.cesty) {
    if (c == "-") {
      vstupy.push_back(vstupZoStdin());
    } else {
      for (auto& v : subory::vstupyZCiest({c})) vstupy.push_back(std::move(v));
    }
  }
  std::uint64_t bajtov = 0;
  for (const auto& v : vstupy) {
    struct stat st;
    // Inputs with no path on disk, or whose stat fails, are not recorded.
    if (v.cesta && stat(v.cesta->c_str(), &st) == 0) citaneSubory().emplace(st.st_dev, st.st_ino);
    // An input of unknown size counts as 0 bytes.
    bajtov += v.velkost.value_or(0);
  }
  // Standard input, once read, cannot be read again by a restarted process.
  const bool zoStdin = std::find(a.cesty.begin(), a.cesty.end(), "-") != a.cesty.end();
  // When it restarts the process, execv does not return, and nothing after this line runs in this
  // process.
  pripravNaNacitanie(bajtov, vstupy.size(), !zoStdin && argvProcesu, argvProcesu);
  Nacitavac nacitavac({}, sadaArgumentov(a));
  Priebeh priebeh(priebehZapnuty(a), text(a.jazyk, "n.nacitavam"));
  // The callback always returns true, so loading is never cancelled from here.
  auto n = app::pridajVstupy(nacitavac, std::move(vstupy), [&](std::size_t h, std::size_t s) {
    priebeh.krok(h, s);
    return true;
  });
  // A PDF named on the command line that carries no invoice is said on standard error, not listed;
  // those found in folders are counted.
  std::set<std::uint64_t> bezFaktury;
  for (const auto& z : n.polozky)
    if (z.chyba && z.chyba->starts_with("pdf:bez")) {
      std::cerr << z.zdroj->nazov << ": " << app::textChyby(a.jazyk, *z.chyba) << "\n";
      bezFaktury.insert(z.id);
    }
  // Entries and their inputs are dropped by the same ids, so neither list keeps what the other has
  // lost.
  if (!bezFaktury.empty()) {
    std::erase_if(n.polozky, [&](const Zaznam& z) { return bezFaktury.contains(z.id); });
    std::erase_if(n.vstupy, [&](const auto& v) { return bezFaktury.contains(v.first); });
  }
  if (n.pdfBezFaktury && !a.tichy())
    std::cerr << preklad(a.jazyk, "pdfBezFaktury", {{"n", static_cast<double>(n.pdfBezFaktury)}}) << "\n";
  // Never deleted, so the returned reference stays valid until the process ends.
  drzaneNacitane = new app::Nacitane(std::move(n));
  return *drzaneNacitane;
}

// Writes an output and confirms it; false (with the message) when it cannot.
bool zapis(const Argumenty& a, std::string_view prikaz, const std::string& ciel, std::string_view bajty, bool binarne,
           const std::string& potvrdenie) {
  // Compares device and inode, so the same file reached by another name or a hard link is refused
  // too; "-" is standard output, and a target that does not exist yet passes.
  if (struct stat st; ciel != "-" && stat(ciel.c_str(), &st) == 0 && citaneSubory().contains({st.st_dev, st.st_ino})) {
    chyba(a, prikaz, "e.vstup", {{"s", ciel}});
    return false;
  }
  // zapisVystup returns the error text, or nothing on success.
  if (const auto e = zapisVystup(a.jazyk, ciel, bajty, binarne)) {
    chyba(a, prikaz, "e.zapis", {{"chyba", *e}});
    return false;
  }
  if (ciel != "-") potvrd(a, potvrdenie);
  return true;
}

// Joins the direction, state, integrity and a PDF integrity note with " · "; a state with no
// dictionary text is shown as stored, so a state "x" without a key zaloha.stav.x prints "x".
std::string textZalohy(Jazyk jazyk, const ZalohaDokladu& z) {
  std::vector<std::string> c;
  if (z.smer) c.push_back(preklad(jazyk, *z.smer == "prijate" ? "zaloha.prijata" : "zaloha.odoslana"));
  if (z.stav) {
    const auto k = "zaloha.stav." + *z.stav;
    c.push_back(textSlovnika(k, jazyk) ? preklad(jazyk, k) : *z.stav);
  }
  c.push_back(preklad(jazyk, "zaloha.integrita." + z.integrita));
  if (z.pdf && z.pdf->integrita != "ok") c.push_back(preklad(jazyk, "zaloha.integrita.pdf"));
  std::string r;
  for (const auto& x : c) r += (r.empty() ? "" : " · ") + x;
  return r;
}

// Prints one entry as a text block: its relative path or name, then a labelled line for each
// field; riadok skips empty values, so an absent field leaves no line, and the block ends with a
// blank line.
void blok(Jazyk jazyk, const Zaznam& z) {
  auto riadok = [&](std::string_view kluc, const std::string& hodnota) {
    if (!hodnota.empty()) std::cout << "  " << preklad(jazyk, kluc) << ": " << hodnota << "\n";
  };
  auto strana = [&](std::string_view kluc, const Strana& s) {
    // A party without a name shows "—", followed by whichever of ico, dic and icDph it has, each
    // with its translated label.
    std::string t = s.nazov.value_or("—");
    if (s.ico) (t += ", " + preklad(jazyk, "ico") + " ") += *s.ico;
    if (s.dic) (t += ", " + preklad(jazyk, "dic") + " ") += *s.dic;
    if (s.icDph) (t += ", " + preklad(jazyk, "icDph") + " ") += *s.icDph;
    riadok(kluc, t);
  };
  std::cout << z.zdroj->relativna.value_or(z.zdroj->nazov) << "\n";
  riadok("kodovanie", z.zdroj->kodovanie.value_or(""));
  if (const auto& d = z.doklad) {
    riadok("format", nazovFormatu(*d));
    riadok("f.typ", preklad(jazyk, "druh." + d->druh));
    riadok("cislo", d->cislo);
    riadok("datumVystavenia", formatujDatum(jazyk, d->datumVystavenia));
    riadok("datumSplatnosti", formatujDatum(jazyk, d->datumSplatnosti));
    riadok("datumDodania", formatujDatum(jazyk, d->datumDodania));
    riadok("datumDanovy", formatujDatum(jazyk, d->datumDanovy));
    strana("dodavatel", d->dodavatel);
    strana("odberatel", d->odberatel);
    riadok("mena", d->mena);
    const auto& s = d->sumy;
    riadok("sum.bezDph", formatujSumu(jazyk, s.bezDph, d->mena));
    riadok("sum.dph", formatujSumu(jazyk, s.dph, d->mena));
    riadok("sum.sDph", formatujSumu(jazyk, s.sDph, d->mena));
    riadok("sum.naUhradu", formatujSumu(jazyk, s.naUhradu, d->mena));
  }
  if (const auto& o = z.obalka) {
    riadok("sbdh.odosielatel", o->odosielatel.value_or(""));
    riadok("sbdh.prijemca", o->prijemca.value_or(""));
    riadok("sbdh.typDokumentu", o->typDokumentu.value_or(""));
    riadok("sbdh.proces", o->proces.value_or(""));
    riadok("sbdh.vytvorena", o->vytvorena.value_or(""));
  }
  if (z.zaloha) riadok("zaloha.nadpis", textZalohy(jazyk, *z.zaloha));
  if (z.chyba) std::cout << "  " << app::textChyby(jazyk, *z.chyba) << "\n";
  for (const auto& u : z.upozornenia) {
    // Each warning shows its translated level and its text, then its code and rule set when they
    // are present.
    std::cout << "  [" << preklad(jazyk, std::string("uroven.") + nazovUrovne(u.uroven)) << "] " << textUpozornenia(jazyk, u);
    if (!u.kod.empty()) std::cout << " (" << u.kod << (u.sada.empty() ? "" : ", " + text(jazyk, "sada." + u.sada)) << ")";
    std::cout << "\n";
  }
  std::cout << "\n";
}

// Prints each backup's banner lines, then a blank line.
void vypisBanery(Jazyk jazyk, const std::vector<SuhrnZalohy>& zalohy) {
  for (const auto& s : zalohy) {
    for (const auto& r : app::banerZalohy(jazyk, s)) std::cout << r << "\n";
    std::cout << "\n";
  }
}

// Only Uroven::varovanie counts; no other level does.
bool maVarovanie(const Zaznam& z) {
  for (const auto& u : z.upozornenia)
    if (u.uroven == Uroven::varovanie) return true;
  return false;
}

// --texts adds texts in the command's language; attachment contents are included unless
// --no-attachment-data is given.
app::VolbyZaznamu volbyJson(const Argumenty& a) {
  app::VolbyZaznamu v;
  if (a.ma("--texts")) v.texty = a.jazyk;
  v.dataPriloh = !a.ma("--no-attachment-data");
  return v;
}

// The summary after the entries: counts, formats, entries with errors and warnings, entries without a document.
void suhrnKontroly(Jazyk jazyk, const std::vector<Zaznam>& polozky) {
  // An entry can count both among the errors and among the warnings; an entry without a document
  // is counted apart and skipped for the formats.
  std::size_t dokladov = 0, chyb = 0, varovani = 0, bezDokladu = 0;
  std::vector<std::pair<std::string, std::size_t>> formaty;
  for (const auto& z : polozky) {
    chyb += maChybu(z);
    varovani += maVarovanie(z);
    if (!z.doklad) {
      ++bezDokladu;
      continue;
    }
    ++dokladov;
    // Formats keep the order in which they are first met.
    auto it = std::find_if(formaty.begin(), formaty.end(), [&](const auto& f) { return f.first == z.doklad->format; });
    if (it == formaty.end()) formaty.emplace_back(z.doklad->format, 1);
    else ++it->second;
  }
  std::cout << text(jazyk, "s.nadpis") << "\n  "
            << text(jazyk, "s.zaznamy", {{"n", std::to_string(polozky.size())}, {"d", std::to_string(dokladov)}}) << "\n";
  if (!formaty.empty()) {
    std::cout << "  " << text(jazyk, "s.formaty") << ":";
    // " ·" follows every format but the last, which is found by comparing addresses with the last
    // element.
    for (const auto& [f, k] : formaty) std::cout << " " << f << " " << k << (&f == &formaty.back().first ? "" : " ·");
    std::cout << "\n";
  }
  std::cout << "  " << text(jazyk, "s.chyby", {{"n", std::to_string(chyb)}}) << " · "
            << text(jazyk, "s.varovania", {{"n", std::to_string(varovani)}}) << " · "
            << text(jazyk, "s.bezDokladu", {{"n", std::to_string(bezDokladu)}}) << "\n";
}

// Prints the entries as one JSON array, byte for byte what `vypisJson` prints for it, without
// holding the whole tree: every core writes entries as text, taking the next one as it finishes,
// while this thread prints them in order. At most a window of entries waits to be printed.
void vypisZaznamyJson(const std::vector<const Zaznam*>& zaznamy, const app::VolbyZaznamu& volby) {
  // No entries print "[]" as vypisJson does, without starting any threads.
  if (zaznamy.empty()) {
    vypisJson(J::array());
    return;
  }
  const std::size_t n = zaznamy.size();
  // There are never more threads than entries; the window holds 64 entries per thread, so 8
  // threads give 512 slots and entry i uses slot i % 512.
  const unsigned vlakna = static_cast<unsigned>(std::min<std::size_t>(pocetJadier(), n));
  const std::size_t okno = std::size_t{64} * vlakna;
  std::vector<std::string> texty(okno);
  std::vector<char> hotove(okno, 0);
  std::size_t vypisane = 0;
  std::mutex m;
  std::condition_variable zmena;
  std::atomic<std::size_t> dalsi{0};
  auto pracuj = [&] {
    std::string t;
    // dalsi++ hands each index to exactly one thread, and a thread ends once the counter reaches
    // n.
    for (auto i = dalsi++; i < n; i = dalsi++) {
      {
        std::unique_lock l(m);  // its place in the window is free once the entry a window earlier is printed
        // With a window of 512, entry 600 waits until vypisane reaches 89, that is, until entry 88
        // is printed.
        zmena.wait(l, [&] { return i < vypisane + okno; });
      }
      // The text is built outside the lock so that the threads format in parallel; indentation
      // level 1 matches the array's elements.
      t = "  ";  // one level deep inside the array
      JsonText ciel(t, 1);
      app::zapisZaznamJson(ciel, *zaznamy[i], volby);
      {
        std::lock_guard l(m);
        // The swap hands the text over without copying and gives t the slot's emptied buffer to
        // reuse.
        texty[i % okno].swap(t);
        hotove[i % okno] = 1;
      }
      // notify_all, because the printer and the workers waiting for free slots share this one
      // condition.
      zmena.notify_all();
    }
  };
  std::vector<std::jthread> pool;
  // The jthreads join when pool is destroyed at the function's end; by then every index has been
  // taken and every worker has left its loop.
  for (unsigned k = 0; k < vlakna; ++k) pool.emplace_back(pracuj);
  std::cout << "[\n";
  std::string t;
  for (std::size_t i = 0; i < n; ++i) {
    {
      std::unique_lock l(m);
      // The printer takes entries strictly in order, waiting for entry i's slot; clearing the flag
      // and setting vypisane to i + 1 frees that slot for entry i + okno.
      zmena.wait(l, [&] { return hotove[i % okno] != 0; });
      t.swap(texty[i % okno]);
      hotove[i % okno] = 0;
      vypisane = i + 1;
    }
    zmena.notify_all();
    // Printed outside the lock, so the workers can keep filling slots meanwhile.
    std::cout << t;
    // A comma and newline between elements and none after the last, the layout that dump(2) gives
    // an array.
    if (i + 1 < n) std::cout << ",\n";
  }
  std::cout << "\n]\n";
}

// ---- commands ----

int check(const Argumenty& a) {
  // Says on standard error that the sample is being checked, unless --quiet is given.
  if (a.cesty.empty()) potvrd(a, "kvadrel check: " + text(a.jazyk, "n.vzorka"));
  const auto& n = nacitaj(a);
  // No entries at all count as findings; otherwise only an entry with an error does, not one with
  // warnings only.
  bool chyby = n.polozky.empty();
  for (const auto& z : n.polozky) chyby = chyby || maChybu(z);
  const bool lenNalezy = a.ma("--errors-only");
  // --errors-only shows the entries with an error or a warning; the status still comes from all
  // entries.
  auto ukaz = [&](const Zaznam& z) { return !lenNalezy || maChybu(z) || maVarovanie(z); };
  if (a.ma("--json")) {
    std::vector<const Zaznam*> vybrane;
    for (const auto& z : n.polozky)
      if (ukaz(z)) vybrane.push_back(&z);
    vypisZaznamyJson(vybrane, volbyJson(a));
  } else {
    vypisBanery(a.jazyk, n.zalohy);
    for (const auto& z : n.polozky)
      if (ukaz(z)) blok(a.jazyk, z);
    // The summary is printed only when there is more than one entry.
    if (n.polozky.size() > 1) suhrnKontroly(a.jazyk, n.polozky);
  }
  // The message comes after the output, which with no entries is empty, or "[]" in JSON.
  if (n.polozky.empty()) chyba(a, "check", "e.ziadneSubory");
  return chyby ? kNalezy : kOk;
}

// Needs at least one backup among the inputs; the status is findings when any backup has changed
// or missing files.
int verify(const Argumenty& a) {
  const auto& n = nacitaj(a);
  if (n.zalohy.empty()) {
    chyba(a, "verify", "e.bezZalohy");
    return kBezZalohy;
  }
  bool zle = false;
  for (const auto& s : n.zalohy) zle = zle || !s.zmenene.empty() || !s.chybajuce.empty();
  if (a.ma("--json")) {
    auto pole = J::array();
    for (const auto& s : n.zalohy) pole.push_back(app::suhrnJson(s));
    vypisJson(pole);
  } else {
    vypisBanery(a.jazyk, n.zalohy);
  }
  return zle ? kNalezy : kOk;
}

// One line per currency; totals with no currency show "—".
void vypisSucty(Jazyk jazyk, const Sucty& sucty) {
  for (const auto& [mena, s] : sucty)
    std::cout << "  " << (mena.empty() ? "—" : mena) << ": " << preklad(jazyk, "pocet") << " " << s.pocet << " · "
              << preklad(jazyk, "st.bezDph") << " " << formatujSumu(jazyk, s.bezDph, mena) << " · " << preklad(jazyk, "st.dph")
              << " " << formatujSumu(jazyk, s.dph, mena) << " · " << preklad(jazyk, "st.sDph") << " "
              << formatujSumu(jazyk, s.sDph, mena) << "\n";
}

// The filter and sort records from --filter, --sort, --asc and --desc; nothing (with a message naming
// the field and its accepted values) when a field or value is refused.
std::optional<std::pair<Filter, Zoradenie>> pohladZ(std::string_view prikaz, const Argumenty& a) {
  // Each --filter is split at its first '=', so "rok=2024" gives field rok and value 2024, and a
  // value may itself contain '='. Fields and values are checked one at a time, and the first
  // refused one ends the check with its message.
  std::vector<app::PoleFiltra> polia;
  for (const auto& x : a.vsetky("--filter")) {
    const auto rovna = x.find('=');
    if (rovna == std::string::npos) {
      chyba(a, prikaz, "e.filterTvar", {{"h", x}});
      return std::nullopt;
    }
    const auto pole = x.substr(0, rovna), hodnota = x.substr(rovna + 1);
    const auto& znamePolia = app::poliaFiltra();
    if (std::find(znamePolia.begin(), znamePolia.end(), pole) == znamePolia.end()) {
      std::string zoznam;
      for (const auto& p : znamePolia) zoznam += (zoznam.empty() ? "" : ", ") + p;
      chyba(a, prikaz, "e.poleFiltra", {{"p", pole}, {"prijate", zoznam}});
      return std::nullopt;
    }
    if (!app::hodnotaPolaFiltra(pole, hodnota)) {
      std::string prijate;
      for (const auto& [h, popis] : app::hodnotyPolaFiltra(a.jazyk, pole)) prijate += (prijate.empty() ? "" : ", ") + h;
      // A field with no fixed set of values names its accepted form through the fp.<field> text
      // instead.
      if (prijate.empty()) prijate = text(a.jazyk, "fp." + pole);
      chyba(a, prikaz, "e.hodnotaFiltra", {{"p", pole}, {"h", hodnota}, {"prijate", prijate}});
      return std::nullopt;
    }
    polia.emplace_back(pole, hodnota);
  }
  std::optional<bool> zostupne;
  if (a.ma("--asc")) zostupne = false;
  // --desc is read after --asc, so with both the order is descending; with neither, zoradenieZ
  // decides.
  if (a.ma("--desc")) zostupne = true;
  const auto f = app::filterZPoli(polia);
  const auto zor = app::zoradenieZ(a.hodnota("--sort"), zostupne);
  if (!f || !zor) return std::nullopt;  // both were checked above and by the option table
  return std::pair{*f, *zor};
}

std::vector<const Zaznam*> zobrazene(const app::Nacitane& n, const std::pair<Filter, Zoradenie>& pohlad) {
  return app::zobrazene(n.polozky, pohlad.first, pohlad.second);
}

std::vector<std::string> roleAdresara(const Argumenty& a) {
  // Suppliers are included only with --suppliers; places are included unless --no-places is given.
  return app::roleAdresara(a.ma("--suppliers"), !a.ma("--no-places"));
}

// Rows as aligned columns on a terminal, else tab-separated; the header row first either way.
void tabulka(const std::vector<std::vector<std::string>>& riadky, bool zarovnat) {
  // Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "Žilina" is 7 bytes and
  // has width 6.
  auto sirka = [](std::string_view s) {
    return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  };
  std::vector<std::size_t> sirky;
  for (const auto& r : riadky)
    for (std::size_t i = 0; i < r.size(); ++i) {
      // Rows may differ in length; a column is added at the first row that reaches it.
      if (sirky.size() <= i) sirky.push_back(0);
      sirky[i] = std::max(sirky[i], sirka(r[i]));
    }
  for (const auto& r : riadky) {
    std::string riadok;
    for (std::size_t i = 0; i < r.size(); ++i) {
      if (i) riadok += zarovnat ? "  " : "\t";
      riadok += r[i];
      // Padding goes only between columns, so the last column carries no trailing spaces.
      if (zarovnat && i + 1 < r.size()) riadok += std::string(sirky[i] - sirka(r[i]), ' ');
    }
    std::cout << riadok << "\n";
  }
}

int list(const Argumenty& a) {
  const auto jazyk = a.jazyk;
  // Options are checked before loading, so a wrong filter costs no load.
  const auto pohlad = pohladZ("list", a);
  if (!pohlad) return kPouzitie;
  const auto& n = nacitaj(a);
  const auto zoznam = zobrazene(n, *pohlad);
  const auto sucty = spocitajSucty(zoznam);
  if (a.ma("--json")) {
    J j = {{"zobrazene", J::array()}};
    for (const auto* z : zoznam) j["zobrazene"].push_back(app::zaznamJson(*z, volbyJson(a)));
    j["sucty"] = app::suctyJson(sucty);
    vypisJson(j);
    return kOk;
  }
  // The counterparty column's label depends on all loaded entries, not only on those shown.
  std::vector<std::vector<std::string>> riadky{{preklad(jazyk, "st.cislo"), preklad(jazyk, "st.datum"),
                                                preklad(jazyk, popisProtistrany(app::ukazovatele(n.polozky))),
                                                preklad(jazyk, "st.sDph"), preklad(jazyk, "st.splatnost"), preklad(jazyk, "st.stav")}};
  for (const auto* z : zoznam) {
    const auto* d = z->doklad ? &*z->doklad : nullptr;
    const auto* p = protistrana(*z);
    // An entry without a document number shows its file name; the cells of an entry without a
    // document stay empty.
    riadky.push_back({d && !d->cislo.empty() ? d->cislo : z->zdroj->nazov, d ? formatujDatum(jazyk, d->datumVystavenia) : "",
                      p ? p->nazov.value_or("") : "", d ? formatujSumu(jazyk, d->sumy.sDph, d->mena) : "",
                      d ? formatujDatum(jazyk, d->datumSplatnosti) : "", app::stavZaznamu(jazyk, *z)});
  }
  const bool terminal = jeTerminal(STDOUT_FILENO);
  tabulka(riadky, terminal);
  // The totals follow only on a terminal, so piped output stays one table with its header.
  if (terminal) {
    std::cout << "\n" << preklad(jazyk, "sucty") << " (" << preklad(jazyk, "dokladov", pocet(zoznam.size())) << ")\n";
    vypisSucty(jazyk, sucty);
  }
  return kOk;
}

int overview(const Argumenty& a) {
  const auto jazyk = a.jazyk;
  const auto podla = a.hodnota("--by");
  if (!podla) {
    chyba(a, "overview", "e.by");
    return kPouzitie;
  }
  const auto& n = nacitaj(a);
  const auto skupiny = zoskup(app::ukazovatele(n.polozky), *podla);
  if (a.ma("--json")) {
    vypisJson(app::skupinyJson(skupiny));
    return kOk;
  }
  // rok and mesiac have titles of their own, and any other value is titled as firma; month groups
  // show the month's name, other groups their nazov.
  std::cout << preklad(jazyk, *podla == "rok" ? "poRokoch" : *podla == "mesiac" ? "poMesiacoch" : "poFirmach") << "\n";
  for (const auto& s : skupiny) {
    std::cout << (*podla == "mesiac" ? nazovMesiaca(jazyk, s.kluc) : s.nazov) << " · " << preklad(jazyk, "pocet") << " "
              << s.polozky.size();
    // Only company groups show their latest date, and only when they have one.
    if (*podla == "firma" && s.posledna) std::cout << " · " << preklad(jazyk, "posledna") << " " << formatujDatum(jazyk, s.posledna);
    std::cout << "\n";
    vypisSucty(jazyk, s.sucty);
  }
  return kOk;
}

int directory(const Argumenty& a) {
  const auto jazyk = a.jazyk;
  const auto& n = nacitaj(a);
  const auto firmy = app::adresarZoznamu(app::ukazovatele(n.polozky), roleAdresara(a));
  if (a.ma("--json")) {
    vypisJson(app::tabulkaJson(riadkyAdresara(firmy)));
    return kOk;
  }
  std::cout << preklad(jazyk, "adresar") << " (" << firmy.size() << ")\n";
  for (const auto& f : firmy) {
    std::string role;
    for (const auto& r : f.role) role += (role.empty() ? "" : ", ") + preklad(jazyk, "rola." + r);
    // One tab-separated line per company; the postcode and the town share a column.
    std::cout << f.nazov << (f.nazov2.empty() ? "" : " (" + f.nazov2 + ")") << "\t" << f.ico << "\t" << f.dic << "\t"
              << f.icDph << "\t" << f.ulica << "\t" << f.psc << " " << f.mesto << "\t" << preklad(jazyk, "a.pocet") << " "
              << f.pocet << "\t" << formatujSumu(jazyk, f.obrat) << "\t" << role;
    // Branches and changes are shown only when there are any.
    if (!f.prevadzky.empty()) std::cout << "\t" << preklad(jazyk, "a.prevadzky") << ": " << f.prevadzky.size();
    if (f.zmeny) std::cout << "\t" << preklad(jazyk, "a.zmeny") << ": " << f.zmeny;
    std::cout << "\n";
  }
  return kOk;
}

int exportuj(const Argumenty& a) {
  const auto subor = a.hodnota("--output");
  if (!subor) {
    chyba(a, "export", "e.exportCiel");
    return kPouzitie;
  }
  std::optional<app::FormatExportu> format;
  // --format f is looked up as the file name "x.f", so the same extension rules apply and --format
  // xlsx gives "x.xlsx"; without it, the output's own name decides.
  if (const auto f = a.hodnota("--format")) format = app::formatExportu("x." + *f);
  else format = app::formatExportu(*subor);
  if (!format) {
    chyba(a, "export", "e.format", {{"s", *subor}});
    return kPouzitie;
  }
  const auto pohlad = pohladZ("export", a);
  if (!pohlad) return kPouzitie;
  const auto& n = nacitaj(a);
  const auto zoznam = zobrazene(n, *pohlad);
  const bool win1250 = a.ma("--win1250");
  std::string bajty, potvrdenie;
  if (a.ma("--directory")) {
    const auto firmy = app::adresarZoznamu(zoznam, roleAdresara(a));
    bajty = app::exportAdresara(firmy, *format, win1250);
    potvrdenie = text(a.jazyk, "n.firmy", {{"n", std::to_string(firmy.size())}, {"s", *subor}});
  } else {
    bajty = app::exportDokladov(a.jazyk, zoznam, *format, win1250);
    // CSV and XLSX hold a row per shown entry; MK Soft only the complete documents.
    potvrdenie = *format == app::FormatExportu::mksoft
                     ? text(a.jazyk, "n.faktury", {{"n", std::to_string(app::pocetDokladovMksoft(zoznam))}, {"s", *subor}})
                     : text(a.jazyk, "n.riadky", {{"n", std::to_string(zoznam.size())}, {"s", *subor}});
  }
  // Only XLSX is written as binary.
  return zapis(a, "export", *subor, bajty, *format == app::FormatExportu::xlsx, potvrdenie) ? kOk : kZapis;
}

// A batch's errors on standard error, the first ten listed.
void vypisChyby(const Argumenty& a, const std::vector<std::string>& chyby) {
  if (chyby.empty()) return;
  std::cerr << preklad(a.jazyk, "chyby", pocet(chyby.size())) << "\n";
  // The count comes first, then at most the first ten messages.
  for (std::size_t i = 0; i < chyby.size() && i < 10; ++i) std::cerr << "  " << chyby[i] << "\n";
}


int triedenie(const Argumenty& a) {
  const auto schema = a.hodnota("--scheme").value_or("rokMesiac");
  const auto ciel = a.hodnota("--to");
  const auto zip = a.hodnota("--zip");
  // Exactly one of --to and --zip is needed; both or neither is a usage error.
  if (!ciel == !zip) {
    chyba(a, "sort", "e.sortCiel");
    return kPouzitie;
  }
  const auto pohlad = pohladZ("sort", a);
  if (!pohlad) return kPouzitie;
  const auto& n = nacitaj(a);
  const auto zoznam = zobrazene(n, *pohlad);
  // The sorted path of a file from disk: a hybrid PDF or an ISDOCX goes whole, under its own name.
  auto cestaSuboru = [&](const Zaznam& z) { return roztriedenaCestaSuboru(z, schema); };
  if (ciel) {
    // Files from disk are copied; files read from inside a container have no path and are left out.
    std::vector<subory::PolozkaKopie> polozky;
    for (const auto* z : zoznam)
      if (z->zdroj->cesta) polozky.push_back({*z->zdroj->cesta, cestaSuboru(*z)});
    // In parts, so that a long copy shows its progress; each file is placed on its own either way.
    subory::VysledokKopie r;
    Priebeh priebeh(priebehZapnuty(a), text(a.jazyk, "n.kopirujem"));
    const auto priecinok = absolutna(*ciel);
    // Chunks of 200: 450 files are copied as 0–200, 200–400 and 400–450, with progress shown after
    // each. With no files, the i == 0 term still makes one call with an empty list, and the break
    // ends the loop.
    for (std::size_t i = 0; i < polozky.size() || i == 0; i += 200) {
      const auto koniec = std::min(polozky.size(), i + 200);
      const auto cast = subory::kopirujSubory(priecinok, {polozky.begin() + static_cast<std::ptrdiff_t>(i),
                                                          polozky.begin() + static_cast<std::ptrdiff_t>(koniec)});
      r.skopirovane += cast.skopirovane;
      r.preskocene += cast.preskocene;
      r.chyby.insert(r.chyby.end(), cast.chyby.begin(), cast.chyby.end());
      priebeh.krok(koniec, polozky.size());
      if (polozky.empty()) break;
    }
    potvrd(a, preklad(a.jazyk, "skopirovane", pocet(r.skopirovane)));
    if (r.preskocene) potvrd(a, preklad(a.jazyk, "preskocene", pocet(r.preskocene)));
    vypisChyby(a, r.chyby);
    // Skipped files alone do not fail the command; any copy error gives kZapis.
    return r.chyby.empty() ? kOk : kZapis;
  }
  // The archive holds the source files as the folder copy would: a file from disk with its own bytes
  // and time (read once however many documents it holds), else the text that was read.
  std::map<std::string, subory::NacitanySubor> zdroje;
  std::vector<subory::PolozkaArchivu> polozky;
  std::deque<std::string> texty;  // texts of entries not from disk, decompressed for the archive
  std::vector<std::optional<std::tm>> casy;
  std::vector<std::string> chybyCitania;
  for (const auto* z : zoznam) {
    if (const auto& cesta = z->zdroj->cesta) {
      // A file is read once per path even when it holds several documents; a failed read is
      // reported once, and all of that file's entries are left out.
      auto it = zdroje.find(*cesta);
      if (it == zdroje.end()) {
        it = zdroje.emplace(*cesta, subory::nacitajSubor(*cesta)).first;
        if (it->second.chyba) chybyCitania.push_back(*cesta + ": " + *it->second.chyba);
      }
      if (it->second.chyba) continue;
      // The file's modification time, converted from milliseconds to local calendar time, becomes
      // the archive entry's time.
      const auto sekundy = static_cast<std::time_t>(it->second.zmenene_ms / 1000);
      std::tm cas{};
      localtime_r(&sekundy, &cas);
      polozky.push_back({cestaSuboru(*z), it->second.data});
      casy.emplace_back(cas);
    } else if (!z->xml.empty()) {
      // Uses the source bytes if they were kept, else the XML text; texty is a deque, whose
      // emplace_back keeps earlier strings in place as more are added.
      polozky.push_back({roztriedenaCesta(*z, schema), texty.emplace_back((z->bajty ? z->bajty : z->xml).text())});
      // A text read from a container gets no time; casy stays aligned with polozky by index.
      casy.emplace_back();
    }
  }
  const auto plan = subory::naplanujArchiv(polozky);
  std::vector<SuborZipu> subory;
  for (std::size_t i = 0; i < polozky.size(); ++i)
    if (plan.cesty[i]) subory.push_back({*plan.cesty[i], std::string(polozky[i].data), casy[i]});
  // No result means that the archive would be too large.
  const auto bajty = zapisZip(subory);
  if (!bajty) {
    chyba(a, "sort", "e.zipVelky");
    return kZapis;
  }
  // Read errors come first, then the plan's errors.
  auto chyby = std::move(chybyCitania);
  chyby.insert(chyby.end(), plan.chyby.begin(), plan.chyby.end());
  if (!zapis(a, "sort", *zip, *bajty, true, text(a.jazyk, "n.zip", {{"n", std::to_string(subory.size())}, {"s", *zip}})))
    return kZapis;
  if (plan.preskocene) potvrd(a, preklad(a.jazyk, "preskocene", pocet(plan.preskocene)));
  vypisChyby(a, chyby);
  return chyby.empty() ? kOk : kZapis;
}

int pdf(const Argumenty& a) {
  const auto subor = a.hodnota("--output");
  const auto ciel = a.hodnota("--to");
  // Exactly one of --output and --to is needed.
  if (!subor == !ciel) {
    chyba(a, "pdf", "e.pdfCiel");
    return kPouzitie;
  }
  // --scheme is accepted only with --to.
  if (subor && a.ma("--scheme")) {
    chyba(a, "pdf", "e.schemaBezTo");
    return kPouzitie;
  }
  const auto pohlad = pohladZ("pdf", a);
  if (!pohlad) return kPouzitie;
  const auto& n = nacitaj(a);
  // Only complete documents are drawn.
  const auto doklady = app::uplneDoklady(zobrazene(n, *pohlad));
  if (doklady.empty()) {
    chyba(a, "pdf", "e.ziadenDoklad");
    return kNalezy;
  }
  // The PDF module is checked after loading; a missing module is a write failure.
  if (const auto modul = chybaModuluPdf()) {
    chyba(a, "pdf", "e.modulPdf", {{"e", *modul}});
    return kZapis;
  }
  auto pdfDokladu = [&](const Zaznam* z) { return zaznamNaPdf(a.jazyk, *z); };
  // --output without --all draws only the first document; --to always draws all of them.
  const std::size_t kolko = subor && !a.ma("--all") ? 1 : doklady.size();
  std::vector<std::string> pdfka;
  {
    // Progress is shown only for more than one PDF.
    Priebeh priebeh(priebehZapnuty(a) && kolko > 1, text(a.jazyk, "n.kreslim"));
    for (std::size_t i = 0; i < kolko; ++i) {
      pdfka.push_back(pdfDokladu(doklady[i]));
      priebeh.krok(i + 1, kolko);
    }
  }
  if (subor) {
    std::optional<std::string> spojene;
    // A single PDF is written as drawn, without spojPdf; several PDFs are merged into one file.
    if (pdfka.size() == 1) spojene = std::move(pdfka[0]);
    else spojene = spojPdf(pdfka);
    if (!spojene) {
      chyba(a, "pdf", "e.spojenie");
      return kZapis;
    }
    return zapis(a, "pdf", *subor, *spojene, true, text(a.jazyk, "n.pdf", {{"n", std::to_string(kolko)}, {"s", *subor}})) ? kOk
                                                                                                                       : kZapis;
  }
  std::vector<subory::SuborNaZapis> subory;
  // Each PDF goes to the path its document gives under the scheme, or under "plocho" when no
  // scheme is named.
  for (std::size_t i = 0; i < kolko; ++i) subory.push_back({cestaPdf(*doklady[i], a.hodnota("--scheme").value_or("plocho")), std::move(pdfka[i])});
  const auto r = subory::zapisSubory(absolutna(*ciel), subory);
  potvrd(a, preklad(a.jazyk, "pdfHotovo", pocet(r.zapisane)));
  vypisChyby(a, r.chyby);
  return r.chyby.empty() ? kOk : kZapis;
}

int qr(const Argumenty& a) {
  const auto subor = a.hodnota("--output");
  if (!subor) {
    chyba(a, "qr", "e.qrCiel");
    return kPouzitie;
  }
  // Only the first entry with a document counts: if it has no payment code the command ends with
  // findings and does not look further.
  for (const auto& z : nacitaj(a).polozky) {
    if (!z.doklad) continue;
    const auto kod = platobnyKod(*z.doklad);
    if (!kod) {
      chyba(a, "qr", "e.bezKodu");
      return kNalezy;
    }
    if (!zapis(a, "qr", *subor, kod->svg.text(), false, text(a.jazyk, "n.zapisane", {{"s", *subor}}))) return kZapis;
    // With the SVG on standard output the payload stays off it.
    if (*subor != "-") std::cout << kod->payload << "\n";
    return kOk;
  }
  chyba(a, "qr", "e.ziadenDoklad");
  return kNalezy;
}

// The first document's file with its data replaced, for sharing. With --amounts the amounts are
// multiplied by one factor, refused when no factor keeps the totals' findings.
int anonymize(const Argumenty& a) {
  const auto subor = a.hodnota("--output");
  if (!subor) {
    chyba(a, "anonymize", "e.anonymCiel");
    return kPouzitie;
  }
  // The first entry that has both a document and its XML is anonymised, using the original bytes
  // when they were kept, else the XML text.
  for (const auto& z : nacitaj(a).polozky) {
    if (!z.doklad || !z.xml) continue;
    const auto bajty = (z.bajty ? z.bajty : z.xml).text();
    const auto kopia = anonymizuj(bajty, {.sumy = a.ma("--amounts")});
    if (kopia.chyba) {
      // The error "sumy" (no factor keeps the findings) has its own message.
      chyba(a, "anonymize", kopia.chyba == "sumy" ? "e.anonymSumy" : "e.anonymKopia", {{"chyba", *kopia.chyba}});
      return kNalezy;
    }
    if (!zapis(a, "anonymize", *subor, kopia.bajty, false, text(a.jazyk, "n.zapisane", {{"s", *subor}}))) return kZapis;
    // The factor is reported only when the amounts were actually scaled.
    if (kopia.nasobok != 1) potvrd(a, text(a.jazyk, "n.anonymSumy", {{"n", std::to_string(kopia.nasobok)}}));
    std::string rozdiely;
    for (const auto& r : kopia.rozdiely) rozdiely += (rozdiely.empty() ? "" : ", ") + r;
    // Differences are reported as a warning after the file is written, and the status stays kOk.
    if (!rozdiely.empty()) chyba(a, "anonymize", "w.anonymRozdiely", {{"k", rozdiely}});
    return kOk;
  }
  chyba(a, "anonymize", "e.ziadenDoklad");
  return kNalezy;
}

int render(const Argumenty& a) {
  const auto& n = nacitaj(a);
  if (n.polozky.empty()) {
    chyba(a, "render", "e.ziadneSubory");
    return kNalezy;
  }
  // Only the first entry is rendered; the page title is its document number, else its file name.
  const auto& z = n.polozky.front();
  const auto titul = z.doklad && !z.doklad->cislo.empty() ? z.doklad->cislo : z.zdroj->nazov;
  const auto html = app::samostatnyDokument(a.jazyk, app::detailHtml(a.jazyk, z), titul, a.hodnota("--theme"));
  // Without --output the page goes to standard output.
  const auto subor = a.hodnota("--output").value_or("-");
  if (!zapis(a, "render", subor, html, false, text(a.jazyk, "n.zapisane", {{"s", subor}}))) return kZapis;
  // The page is written either way; the status is the one `check` gives the entry.
  return maChybu(z) ? kNalezy : kOk;
}

// Declared here because help and completion use the table, which refers back to them.
const std::vector<Prikaz>& prikazy();

int help(const Argumenty& a) {
  // --man prints the manual page and ignores any named command.
  if (a.ma("--man")) {
    manualovaStranka(std::cout, a.jazyk, prikazy(), app::verziaProgramu());
    return kOk;
  }
  // The first path that names a command gets that command's help; if no path names a command, the
  // usage error names the first path.
  for (const auto& c : a.cesty)
    for (const auto& p : prikazy())
      if (p.meno == c) {
        pomocPrikazu(std::cout, a.jazyk, p);
        return kOk;
      }
  if (!a.cesty.empty()) {
    std::cerr << "kvadrel: " << text(a.jazyk, "e.prikaz", {{"p", a.cesty[0]}}) << "\n";
    return kPouzitie;
  }
  pomocVseobecna(std::cout, a.jazyk, prikazy());
  return kOk;
}

// The accepted values of completion's argument, with no descriptions.
std::vector<Hodnota> shelly(Jazyk) { return {{"bash", ""}, {"zsh", ""}}; }

int completion(const Argumenty& a) {
  // Exactly one argument, which must be bash or zsh; anything else is a usage error.
  const auto shell = a.cesty.size() == 1 ? vyberHodnotu(shelly(a.jazyk), a.cesty[0]) : std::nullopt;
  if (!shell) {
    chyba(a, "completion", "e.shell");
    return kPouzitie;
  }
  if (*shell == "bash") doplnovanieBash(std::cout, prikazy());
  else doplnovanieZsh(std::cout, prikazy());
  return kOk;
}

// The page in a browser: 127.0.0.1 only; PATHs are loaded into every new page session. The HTTP server
// is in `kvadrel-serve` (this command built with it), which this process becomes.
#if !KVADREL_SERVER
int serve(const Argumenty& a) { return spustiProgram("kvadrel-serve", a.jazyk, argcProcesu, argvProcesu); }
#else
int serve(const Argumenty& a) {
  server::NastaveniaServera n;
  // The footer names the product's web page as the desktop window does.
  const hostitel::NastaveniaHostitela web;
  n.relacia.webSk = web.webSk;
  n.relacia.webEn = web.webEn;
  if (const auto port = a.hodnota("--port")) {
    char* koniec = nullptr;
    const long p = std::strtol(port->c_str(), &koniec, 10);
    // The whole string must be a number from 0 to 65535, so "", "80x" and "70000" are all refused.
    if (port->empty() || *koniec || p < 0 || p > 65535) {
      chyba(a, "serve", "e.port");
      return kPouzitie;
    }
    n.port = static_cast<int>(p);
  }
  // Given paths become the inputs every new page session starts with; --sample adds the sample
  // after them.
  if (!a.cesty.empty()) n.relacia.predvolene = subory::vstupyZCiest(a.cesty, true);
  if (a.ma("--sample")) n.relacia.predvolene.push_back(ukazkovyVstup());
  n.relacia.pravidla = sadaArgumentov(a);
  return server::spustiServe(std::move(n), a.ma("--open"));
}
#endif

// ---- value sets of the options ----

std::vector<Hodnota> zoznam(const std::vector<std::string>& hodnoty) {
  // Values without descriptions.
  std::vector<Hodnota> r;
  for (const auto& h : hodnoty) r.push_back({h, ""});
  return r;
}
std::vector<Hodnota> stlpce(Jazyk) { return zoznam(app::stlpceZoradenia()); }
std::vector<Hodnota> schemyTriedenia(Jazyk) { return zoznam(kvadrel::schemyTriedenia()); }
std::vector<Hodnota> schemyPdf(Jazyk) { return zoznam(kvadrel::schemyPdf()); }
std::vector<Hodnota> zoskupenia(Jazyk j) {
  return {{"rok", preklad(j, "poRokoch")}, {"mesiac", preklad(j, "poMesiacoch")}, {"firma", preklad(j, "poFirmach")}};
}
std::vector<Hodnota> temy(Jazyk) { return {{"light", ""}, {"dark", ""}}; }
std::vector<Hodnota> sadyPravidiel(Jazyk j) {
  return {{"en16931", text(j, "sada.en16931")}, {"peppol", text(j, "sada.peppol")}};
}
std::vector<Hodnota> formaty(Jazyk) { return {{"csv", ""}, {"xlsx", ""}, {"xml", ""}}; }
// Every filter field with the form or the set of its values.
std::vector<Hodnota> poliaFiltra(Jazyk j) {
  // Each field's description lists its values with their display texts in brackets, or gives the
  // fp.<field> text when the field has no fixed values; the bare values go into the third member.
  std::vector<Hodnota> r;
  for (const auto& pole : app::poliaFiltra()) {
    std::string popis;
    std::vector<std::string> hodnoty;
    for (const auto& [h, zobrazena] : app::hodnotyPolaFiltra(j, pole)) {
      popis += (popis.empty() ? "" : ", ") + h + (zobrazena.empty() ? "" : " (" + zobrazena + ")");
      hodnoty.push_back(h);
    }
    r.push_back({pole, popis.empty() ? text(j, "fp." + pole) : popis, std::move(hodnoty)});
  }
  return r;
}

// The words of completion's argument, for the command table; the Jazyk overload above gives the
// same pair as values.
std::vector<std::string> shelly() { return {"bash", "zsh"}; }
std::vector<std::string> menaPrikazov();

// Option records shared by several commands: name, short letter (0 for none), value placeholder
// and help key, then optionally a function that lists the option's values.
const Moznost kJson{"--json", 0, "", "o.json"};
const Moznost kTexty{"--texts", 0, "", "o.texts"};
const Moznost kBezDat{"--no-attachment-data", 0, "", "o.noAttachmentData"};
const Moznost kFilter{"--filter", 'f', "FIELD=VALUE", "o.filter", poliaFiltra, true};
const Moznost kSort{"--sort", 's', "COLUMN", "o.sort", stlpce};
const Moznost kAsc{"--asc", 0, "", "o.asc"};
const Moznost kDesc{"--desc", 0, "", "o.desc"};
const Moznost kPravidla{"--rules", 0, "SET", "o.rules", sadyPravidiel};

// The command table, built once on first use. Each record holds a name, synopsis, help key,
// example, path rule, options, handler and, optionally, its argument values. vzorka lets a command
// run on the sample without paths, povinne requires paths, and volitelne paths are neither
// required nor checked for readability.
const std::vector<Prikaz>& prikazy() {
  using C = Prikaz::Cesty;
  static const std::vector<Prikaz> t{
      {"check", "[OPTIONS] [PATH...]", "p.check", "kvadrel check --errors-only faktury/", C::vzorka,
       {kJson, kTexty, kBezDat, {"--errors-only", 'e', "", "o.errorsOnly"}, kPravidla}, check},
      {"verify", "[OPTIONS] PATH...", "p.verify", "kvadrel verify zaloha-2024.zip", C::povinne, {kJson}, verify},
      {"list", "[OPTIONS] PATH...", "p.list", "kvadrel list faktury/ --filter rok=2024 --filter stav=chyby --sort sDph",
       C::povinne, {kFilter, kSort, kAsc, kDesc, kJson, kTexty, kBezDat, kPravidla}, list},
      {"overview", "--by rok|mesiac|firma [OPTIONS] PATH...", "p.overview", "kvadrel overview faktury/ --by mesiac", C::povinne,
       {{"--by", 'b', "GROUP", "o.by", zoskupenia}, kJson}, overview},
      {"directory", "[OPTIONS] PATH...", "p.directory", "kvadrel directory faktury/ --suppliers", C::povinne,
       {{"--suppliers", 0, "", "o.suppliers"}, {"--no-places", 0, "", "o.noPlaces"}, kJson}, directory},
      {"export", "-o FILE [OPTIONS] PATH...", "p.export", "kvadrel export faktury/ -o doklady.xlsx --filter rok=2024", C::povinne,
       {{"--output", 'o', "FILE", "o.outputExport"},
        {"--format", 0, "FORMAT", "o.format", formaty},
        {"--directory", 0, "", "o.directory"},
        {"--win1250", 0, "", "o.win1250"},
        {"--suppliers", 0, "", "o.suppliers"},
        {"--no-places", 0, "", "o.noPlaces"},
        kFilter, kSort, kAsc, kDesc, kPravidla},
       exportuj},
      {"sort", "--to DIR | --zip FILE [OPTIONS] PATH...", "p.sort", "kvadrel sort prijate/ --to archiv/ --scheme rokFirma",
       C::povinne,
       {{"--to", 't', "DIR", "o.toSort"},
        {"--zip", 0, "FILE", "o.zip"},
        {"--scheme", 0, "SCHEME", "o.schemeSort", schemyTriedenia},
        kFilter, kSort, kAsc, kDesc},
       triedenie},
      {"pdf", "-o FILE [--all] | --to DIR [OPTIONS] PATH...", "p.pdf", "kvadrel pdf faktury/ --to pdf/ --scheme rokMesiac",
       C::povinne,
       {{"--output", 'o', "FILE", "o.outputPdf"},
        {"--all", 'a', "", "o.all"},
        {"--to", 't', "DIR", "o.toPdf"},
        {"--scheme", 0, "SCHEME", "o.schemePdf", schemyPdf},
        kFilter, kSort, kAsc, kDesc},
       pdf},
      {"qr", "-o FILE [OPTIONS] [PATH...]", "p.qr", "kvadrel qr faktura.xml -o kod.svg", C::vzorka,
       {{"--output", 'o', "FILE", "o.outputQr"}}, qr},
      {"anonymize", "-o FILE [OPTIONS] PATH", "p.anonymize", "kvadrel anonymize faktura.xml -o na-zdielanie.xml", C::povinne,
       {{"--output", 'o', "FILE", "o.outputAnonymize"}, {"--amounts", 0, "", "o.amounts"}}, anonymize},
      {"render", "[OPTIONS] [PATH...]", "p.render", "kvadrel render faktura.xml -o faktura.html --theme dark", C::vzorka,
       {{"--output", 'o', "FILE", "o.outputRender"}, {"--theme", 0, "THEME", "o.theme", temy}}, render},
      {"completion", "bash|zsh", "p.completion", "kvadrel completion bash > /etc/bash_completion.d/kvadrel", C::volitelne, {},
       completion, shelly},
      {"serve", "[OPTIONS] [PATH...]", "p.serve", "kvadrel serve --sample --open", C::volitelne,
       {{"--port", 0, "N", "o.port"}, {"--open", 0, "", "o.open"}, {"--sample", 0, "", "o.sample"}, kPravidla}, serve},
      {"help", "[COMMAND]", "p.help", "kvadrel help list", C::volitelne, {{"--man", 0, "", "o.man"}}, help, menaPrikazov},
  };
  return t;
}

// Command names in table order, used as the argument values of help.
std::vector<std::string> menaPrikazov() {
  std::vector<std::string> r;
  for (const auto& p : prikazy()) r.emplace_back(p.meno);
  return r;
}

}  // namespace

int spusti(int argc, char** argv) {
  // Stored first, so that nacitaj and serve can hand the same arguments on.
  argcProcesu = argc;
  argvProcesu = argv;
  escapujRiadiaceZnaky();
  // The language is read before anything is printed, so every message, even one about a wrong
  // command, is in that language.
  const auto jazyk = jazykArgumentov(argc, argv, 1);
  if (!jazyk) return kPouzitie;
  // No subcommand, `open`, or paths alone: the desktop window.
  const auto jePrikaz = [](std::string_view meno) {
    for (const auto& p : prikazy())
      if (p.meno == meno) return true;
    return false;
  };
  // The window check comes before the flags, so a bare kvadrel opens the window, while --version
  // and --help are not taken as window arguments.
  if (jeDesktop(argc, argv, jePrikaz)) return spustiDesktop(*jazyk, argc, argv);
  // argv[1] exists here, because with no argument jeDesktop returns true.
  const std::string_view meno = argv[1];
  if (meno == "--version" || meno == "-V") {
    std::cout << "kvadrel " << app::verziaProgramu() << "\n";
    return kOk;
  }
  if (meno == "--help" || meno == "-h") {
    pomocVseobecna(std::cout, *jazyk, prikazy());
    return kOk;
  }
  const Prikaz* prikaz = nullptr;
  for (const auto& p : prikazy())
    if (p.meno == meno) prikaz = &p;
  if (!prikaz) {
    std::cerr << "kvadrel: " << text(*jazyk, "e.prikaz", {{"p", std::string(meno)}}) << "\n"
              << text(*jazyk, "viac") << "\n";
    return kPouzitie;
  }
  Argumenty a;
  a.jazyk = *jazyk;
  // Options are parsed from argv[2], after the command's name; a parse error prints the message
  // and the synopsis.
  if (const auto e = parsuj(*prikaz, argc, argv, 2, a)) {
    std::cerr << *e << "\n" << text(a.jazyk, "pouzitie") << ": kvadrel " << prikaz->meno << " " << prikaz->synopsa << "\n";
    return kPouzitie;
  }
  // --help after a command prints that command's help and skips the path checks.
  if (a.ma("--help")) {
    pomocPrikazu(std::cout, a.jazyk, *prikaz);
    return kOk;
  }
  // povinne commands need a path; the others, without one, load the sample or need no input.
  if (prikaz->cesty == Prikaz::Cesty::povinne && a.cesty.empty()) {
    std::cerr << "kvadrel " << prikaz->meno << ": " << text(a.jazyk, "e.cesta") << "\n"
              << text(a.jazyk, "pouzitie") << ": kvadrel " << prikaz->meno << " " << prikaz->synopsa << "\n";
    return kPouzitie;
  }
  // A path that cannot be read is named and left out; the command runs on the others, and with none
  // left it writes nothing. Its status outweighs success and findings, not a more specific failure.
  bool necitatelna = false;
  if (prikaz->cesty != Prikaz::Cesty::volitelne) {
    std::erase_if(a.cesty, [&](const std::string& c) {
      // "-" is standard input and is never checked.
      const auto e = c == "-" ? std::nullopt : precoNecitatelna(a.jazyk, c);
      if (e) std::cerr << "kvadrel " << prikaz->meno << ": " << text(a.jazyk, "e.necitatelna", {{"s", c}, {"chyba", *e}}) << "\n";
      necitatelna = necitatelna || e;
      return e.has_value();
    });
    // With every path unreadable, the command does not run at all.
    if (necitatelna && a.cesty.empty()) return kNecitatelna;
  }
  int vysledok = prikaz->spusti(a);
  // One unreadable path together with findings gives kNecitatelna, while a usage or write failure
  // keeps its own status.
  if (necitatelna && (vysledok == kOk || vysledok == kNalezy)) vysledok = kNecitatelna;
  // Results that could not reach standard output are a write failure, not a success.
  std::cout.flush();
  // Both the C++ stream's state and the C stdio buffer are checked, so a failure in either layer,
  // such as a full disk or a closed pipe, is caught.
  if (!std::cout || std::fflush(stdout) != 0) {
    std::cerr << "kvadrel " << prikaz->meno << ": " << text(a.jazyk, "e.stdout") << "\n";
    vysledok = kZapis;
  }
  return vysledok;
}

}  // namespace kvadrel::cli
