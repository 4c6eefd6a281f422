// The state of one page session: the collection and every choice of the user.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <string>
#include <vector>

#include "collection/adresar.h"
#include "collection/zbierka.h"
#include "intake/nacitanie.h"
#include "intake/zaloha.h"
#include "present/jazyk.h"
#include "app/relacia.h"

namespace kvadrel::app {

inline constexpr const char* kVerzia = "0.2.0";
inline constexpr std::size_t kMaxPripravenych = 8;
inline constexpr std::size_t kMaxBajtovPripravenych = std::size_t{512} << 20;

// A batch written into a folder (`zapisDoPriecinka`): files under relative paths, the name of the ZIP
// that carries them where no folder can be written, what the done message reports ("pdf" or
// "triedenie") and the files that could not be prepared (listed with the write errors).
struct SuborDavky {
  std::string relativna, data;
};
struct Davka {
  std::string druh;
  std::string zipNazov;
  std::vector<SuborDavky> subory;
  std::vector<std::string> chyby;
};
// An effect whose outcome the page reports (`vysledok`) and the shell answers with a done message.
struct CakajuciVysledok {
  std::string id, druh;
  std::vector<std::string> chyby;  // errors found before the files left
};

struct Nacitavanie {
  std::size_t n = 0, spolu = 0;
};

// The directory as last built, with the key it was built under.
struct AdresarCache {
  std::string kluc;  // klucCacheAdresara of the shown list, roles and language
  std::vector<Firma> firmy;
};

// What the filter panel and the column header read of the whole collection, with what it was built
// from: it changes only when entries come or go, or with the chosen year (its months).
struct VolbyCache {
  std::size_t pocet = 0;
  std::optional<std::string> rok;
  bool zalohy = false;
  VolbyFiltra volby;
  std::string popisProtistrany;
};

// The overview's groupings of the shown list, by the list's generation.
struct PrehladCache {
  std::uint64_t generacia = 0;
  std::map<std::string, std::vector<Skupina>, std::less<>> skupiny;  // by "rok", "mesiac", "firma"
};

struct Stav {
  // The collection in load order; a deque so that appending never moves an entry.
  std::deque<Zaznam> polozky;
  std::vector<const Zaznam*> zbierka;  // pointers to `polozky`, in the same order
  std::unordered_map<std::uint64_t, const Zaznam*> podlaId;  // loads may finish out of id order
  std::map<std::uint64_t, Vstup> vstupy;
  Filter filter;
  Zoradenie zoradenie;
  std::set<std::uint64_t> vybrane;
  std::string pohlad = "uvod";
  std::string predosly = "zoznam";
  std::uint64_t detailId = 0;
  std::string detailTab = "doklad";
  std::optional<Nacitavanie> nacitavanie;
  OdvodenyPohlad odvodeny;
  std::vector<std::string> adresarRole = {"odberatel"};
  bool adresarPrijemcovia = true;
  bool filtreOtvorene = false;
  std::vector<SuhrnZalohy> zalohy;

  Jazyk jazyk = Jazyk::sk;
  std::optional<std::string> tema;  // "dark" / "light"; none follows the system
  bool tmavySystem = false;
  bool dialogOtvoreny = false;
  std::optional<AdresarCache> adresar;
  std::optional<VolbyCache> volby;
  std::optional<PrehladCache> prehlad;
  std::string dnes;  // the reference date of filters; empty means today

  // Files prepared for the page to fetch by id (downloads, saving through the host), newest last.
  // Only the last few are kept: the page fetches each right after the answer that offered it.
  std::deque<std::pair<std::string, Subor>> pripraveneSubory;
  std::uint64_t dalsiSubor = 0;
  // The batch waiting for the page to write it, by the id of its effect (one at a time: a new one
  // replaces it), and the effect whose outcome gets the done message.
  std::optional<std::pair<std::string, Davka>> davka;
  std::optional<CakajuciVysledok> cakajuci;
  // A batch being prepared on a worker (PDF drawing, reading files again): a second run waits for it.
  bool davkaBezi = false;
  // The page can write into a folder the browser lets it pick (told at start; no host).
  bool vyberPriecinka = false;
  // The scheme chosen in the open PDF and sorting dialogs.
  std::string schemaPdf = "plocho", schemaTriedenia = "rokMesiac";

  const Zaznam* najdi(std::uint64_t id) const;
  // The derived view of the collection under the current filter and sort.
  const std::vector<const Zaznam*>& zobrazene();
  // The totals of the shown list, computed once per new list.
  const Sucty& sucty();
  // The filter panel's choices over the whole collection.
  const VolbyFiltra& volbyFiltra();
  // "st.protistrana" or "st.odberatel" for the whole collection (`popisProtistrany`).
  const std::string& popisProtistrany();
  // The shown list grouped "rok", "mesiac" or "firma" (`zoskup`), kept while the list stays.
  const std::vector<Skupina>& skupiny(std::string_view podla);
  // Selected entries in shown order, then selected hidden ones in collection order; all shown without a selection.
  std::vector<const Zaznam*> vyberAleboZobrazene();
  // The directory of the shown list, rebuilt when its key changed.
  const std::vector<Firma>& adresarFiriem();
  // Appends loaded entries with their inputs at once, and the backups' summaries.
  void pripoj(std::vector<Zaznam> nove, std::vector<std::pair<std::uint64_t, Vstup>> vstupyNovych, std::vector<SuhrnZalohy> noveZalohy);
  // Empties the collection, selection, inputs and backups; keeps filters other than direction and integrity.
  void vymaz();
  // Keeps a file for the page and gives its id; the oldest go beyond kMaxPripravenych files or
  // kMaxBajtovPripravenych bytes (the newest always stays).
  std::string pripravSubor(Subor subor);
  const Subor* pripravenySubor(std::string_view id) const;
  // Keeps a batch for the page to write and gives the id of its effect; the previous batch goes.
  std::string pripravDavku(Davka davka);
  // A fresh id for an effect, hard to guess.
  std::string noveId(char predpona);
  // Today's date for file names: the reference date when set, else the UTC date.
  std::string dnesny() const;
};

}  // namespace kvadrel::app
