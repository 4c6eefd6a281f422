// One page session of the application: the state under one lock, one entry point for every
// application command, uploads and disk paths loaded off the lock with progress events.
// The desktop host and the local HTTP mode are thin front ends over this class.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/pravidla.h"
#include "intake/vstup.h"

namespace kvadrel::app {

struct NastaveniaRelacie {
  bool jeHostitel = false;         // desktop: the host bridge exists
  std::string webSk, webEn;        // the product's web page addresses; their host is the maker's domain shown
  std::vector<Vstup> predvolene;   // loaded into each new session (`kvadrel serve PATH...`)
  // Lists paths on disk and reads them lazily (the host's file rules); needed by `pridaj_cesty`.
  // The front end passes the file library's function, so the shell stays independent of it.
  std::function<std::vector<Vstup>(const std::vector<std::string>& cesty, bool rekurzivne)> vstupyZCiest;
  std::string dnes;                // reference date of checks and filters (YYYY-MM-DD); empty: today
  // No threads (a WebAssembly build without them; always so there): loads and batches wait in a queue
  // that `pockaj` runs, so the front end answers first and then calls `pockaj`.
  bool bezVlakien = false;
  SadaPravidiel pravidla = SadaPravidiel::ziadna;  // the second level of checks a new session starts with
};

struct NahranySubor {
  std::string nazov;
  std::optional<std::string> relativna;
  std::string data;
  std::optional<std::string> chyba = std::nullopt;  // the front end kept the bytes back (over a limit): the entry says why
};

struct Subor {
  std::string nazov, typ, data;
};

class Relacia {
 public:
  explicit Relacia(NastaveniaRelacie n);
  ~Relacia();
  Relacia(const Relacia&) = delete;
  Relacia& operator=(const Relacia&) = delete;

  // Runs one application command; `argumentyJson` and the result are JSON objects (see app/PROTOCOL.md).
  // Thread-safe: one lock per call; loading runs on threads of its own without holding it.
  std::string vykonaj(std::string_view prikaz, std::string_view argumentyJson);
  // Uploaded files (one call per picker choice or drop); loading starts at once in the background.
  std::string pridajSubory(std::vector<NahranySubor> subory);
  // Events for the page; called from loading threads. Events sent before a sink exists wait for it.
  void nastavOdber(std::function<void(std::string udalostJson)> odber);
  // The bytes of a prepared download by its id.
  std::optional<Subor> subor(std::string_view id);
  // Waits until every running load has finished (front ends closing, tests); without threads, runs
  // the waiting loads and batches here, in order.
  void pockaj();

 private:
  struct Impl;
  std::unique_ptr<Impl> p_;
};

}  // namespace kvadrel::app
