// One input file before it is read: where it comes from and how to get its bytes.
#pragma once

#include <cstdint>     // sizes
#include <functional>  // the read operation
#include <memory>      // shared bytes
#include <optional>    // optional fields
#include <string>      // names and paths

namespace kvadrel {

// The bytes of a file, or the reason why they could not be read.
struct Precitane {
  std::shared_ptr<const std::string> bajty;  // set on success
  std::string chyba;                         // set on failure
  bool ok() const { return bajty != nullptr; }
};

struct Vstup {
  std::string nazov;                    // last path segment
  std::optional<std::string> relativna; // path within the opened folder or container, "/" separated
  std::optional<std::string> cesta;     // absolute path on disk, for files listed from disk
  std::optional<std::uint64_t> velkost;
  std::function<Precitane()> nacitaj;   // may run on any thread
  // Set when the input was refused while it was collected (a ZIP entry over a limit, a container
  // with too many entries): it is read as an entry that says why, whatever its name.
  std::optional<std::string> odmietnuty;

  static Vstup zBajtov(std::string nazov, std::string bajty);
  static Vstup zChyby(std::string nazov, std::string chyba);
};

}  // namespace kvadrel
