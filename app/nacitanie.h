// Loading into the collection: inputs are expanded, read into entries, backups verified and their
// verdicts attached to the entries of the same opening.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "present/jazyk.h"

namespace kvadrel::app {

struct Nacitane {
  std::vector<Zaznam> polozky;
  std::vector<SuhrnZalohy> zalohy;
  std::size_t faktur = 0;  // invoice files read
  std::size_t pdfBezFaktury = 0;  // PDFs found in folders that carried no invoice and added nothing
  std::vector<std::pair<std::uint64_t, Vstup>> vstupy;  // entry id -> the input it was read from
};

// Progress of a load: files done and files in total. Returning false stops the load after the
// current batch (the session is closing); what was read so far is returned.
using PriebehNacitania = std::function<bool(std::size_t n, std::size_t spolu)>;
inline constexpr std::size_t kDavkaNacitania = 60;

// Expands the inputs, reads the invoice files (with `priebeh`, a report after every 60 files), verifies
// the backups and gives the new entries their verdicts.
// Judges an entry anew by the rule set of the second level (none removes its findings); an entry
// whose text holds no UBL document is left unjudged.
void posudPravidlami(Zaznam& z, SadaPravidiel sada);

Nacitane pridajVstupy(Nacitavac& nacitavac, std::vector<Vstup> vstupy, const PriebehNacitania& priebeh = {});

// The parts of a verified backup's banner in `jazyk`: the title with the company; the period, document
// count and creation date; the verdict; the files outside the index; and the first 50 changed or
// missing files, changed first.
struct BanerZalohy {
  std::string titul;
  std::vector<std::string> info;
  std::size_t zlych = 0;  // changed + missing
  std::string stav, mimo, ktore;
  std::vector<std::string> subory;  // "path — verdict"
};
BanerZalohy castiBaneraZalohy(Jazyk jazyk, const SuhrnZalohy& s);

// The banner of a verified backup as lines of text in `jazyk`: the title with the
// company, the period, counts and creation date; the verdict; the files outside the index; and the
// first 50 changed or missing files.
std::vector<std::string> banerZalohy(Jazyk jazyk, const SuhrnZalohy& s);

}  // namespace kvadrel::app
