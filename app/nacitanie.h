// Loading into the collection: inputs are expanded, read into entries, backups verified and their
// verdicts attached to the entries of the same opening.
#pragma once

#include <string>
#include <vector>

#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "present/jazyk.h"

namespace kvadrel::app {

struct Nacitane {
  std::vector<Zaznam> polozky;
  std::vector<SuhrnZalohy> zalohy;
  std::size_t faktur = 0;  // invoice files read
};

Nacitane pridajVstupy(Nacitavac& nacitavac, std::vector<Vstup> vstupy);

// The banner of a verified backup as lines of text in `jazyk`: the title with the
// company, the period, counts and creation date; the verdict; the files outside the index; and the
// first 50 changed or missing files.
std::vector<std::string> banerZalohy(Jazyk jazyk, const SuhrnZalohy& s);

}  // namespace kvadrel::app
