// The local HTTP mode: the page and the application commands for an ordinary browser, on 127.0.0.1
// only, behind a random token; one application session per page load.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

#include "app/relacia.h"

namespace kvadrel::server {

struct NastaveniaServera {
  int port = 0;                                   // 0: any free port
  app::NastaveniaRelacie relacia;                 // given to every new session
  std::chrono::seconds necinnost{30 * 60};        // a session unused this long is dropped
  std::size_t maxRelacii = 64;                    // past it, the session unused the longest is dropped
};

class Server {
 public:
  explicit Server(NastaveniaServera n);
  ~Server();
  Server(const Server&) = delete;
  Server& operator=(const Server&) = delete;

  // Binds 127.0.0.1 and serves on a thread of its own; false when the port cannot be bound.
  bool spusti();
  void zastav();

  int port() const;
  const std::string& token() const;
  std::string adresa() const;   // "http://127.0.0.1:PORT/?t=TOKEN", the address to open

  std::size_t pocetRelacii() const;
  // Drops the sessions unused since before `hranica` (the janitor calls it with "now" less
  // `necinnost`; tests too), and unfinished uploads idle for two minutes at that "now".
  void upratajPred(std::chrono::steady_clock::time_point hranica);

 private:
  struct Impl;
  std::unique_ptr<Impl> p_;
};

// `kvadrel serve`: prints the address as the first line of standard output, opens it with xdg-open
// when asked, and serves until SIGINT or SIGTERM. Returns the process's exit status.
int spustiServe(NastaveniaServera n, bool otvorit);

}  // namespace kvadrel::server
