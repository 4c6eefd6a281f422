// Backup archives of e-invoices: a folder or ZIP with an `index.json` that lists every document's
// files with their SHA-256 digests. Finding the index, verifying every listed file, and attaching the
// verdicts to the entries of the same opening.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "intake/nacitanie.h"
#include "intake/vstup.h"

namespace kvadrel {

inline constexpr std::string_view kFormatZalohy = "tesmer-efaktura-zaloha/1";

struct IndexZalohy {
  struct Subor {
    std::string cesta, sha256, typ;
  };
  struct Doklad {
    std::string smer;
    std::optional<std::string> stav;
    std::vector<Subor> subory;
  };
  std::optional<std::string> firma, od, do_, vytvorene;
  std::vector<Doklad> doklady;
};

struct Zaloha {
  IndexZalohy index;
  std::string koren;                   // folder of the index, relative, "" at the top
  // Path below `koren` ("\\" read as "/") -> the inputs of that path, in input order. Two inputs
  // share a path when one writes "\\" where the other writes "/"; both are verified.
  std::map<std::string, std::vector<Vstup>> vsetky;
};

struct SuhrnZalohy {
  std::string firma;
  std::optional<std::string> od, do_, vytvorene;
  std::size_t dokladov = 0, suborov = 0, ok = 0, mimoIndexu = 0;
  std::vector<std::string> zmenene, chybajuce;
};

struct OverenaZaloha {
  SuhrnZalohy suhrn;
  std::map<std::string, ZalohaDokladu> verdikty;  // by source path
};

// Inputs after ZIP expansion: the invoice files and the backups found among all files.
struct ZozbieraneVstupy {
  std::size_t suborov = 0;     // files after expansion, every one searched for backups
  std::vector<Vstup> faktury;  // ".xml" / ".isdoc", not starting with "."
  std::vector<Zaloha> zalohy;
};
ZozbieraneVstupy zozbierajVstupy(std::vector<Vstup> vstupy);

// Parses an index file; nothing when it is not a backup index of this format.
std::optional<IndexZalohy> citajIndexZalohy(std::string_view bajty);
// Every backup index among the expanded inputs, in input order.
std::vector<Zaloha> najdiZalohy(const std::vector<Vstup>& vsetky);
// Verifies every listed file (one at a time, in index order).
OverenaZaloha overZalohu(const Zaloha& zaloha);
// Sets `zaloha` on the entries whose source path has a verdict.
void priradVerdikty(const std::map<std::string, ZalohaDokladu>& verdikty, std::vector<Zaznam>& zaznamy);
// SHA-256 as 64 lowercase hexadecimal digits.
std::string sha256Hex(std::string_view bajty);

}  // namespace kvadrel
