// Expands one ZIP container into inputs: folders, "__MACOSX" and dot segments are skipped (never
// decompressed); kept entries must be stored or deflated; one level only; a later duplicate wins.
// Entries that cannot be taken (over a limit, overlapping another entry's data, failing their
// checksum) become inputs that fail with the reason, so the user sees them; the rest load.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "intake/vstup.h"

namespace kvadrel {

// Limits against memory exhaustion.
struct LimityZip {
  std::uint64_t naPolozku = 256ull << 20;   // decompressed bytes of one entry
  std::uint64_t spolu = 1ull << 30;         // decompressed bytes of the whole container
  std::uint64_t pomerOd = 16ull << 20;      // the ratio limit applies to entries above this size
  std::uint64_t maxPomer = 500;             // decompressed : compressed
  // The whole container inflates to at most pomerOd + maxPomerKontajnera × its size: many entries
  // each just under the entry limits add up no further.
  std::uint64_t maxPomerKontajnera = 100;
  std::uint64_t poloziek = 100'000;         // entries in the central directory
  std::uint64_t naNacitanie = 2ull << 30;   // decompressed bytes of all containers of one load
};

// The container's entries as inputs, or nothing when it cannot be read or a kept entry uses an
// unsupported method. `rozbaleneSpolu` counts the decompressed bytes of one load across calls.
std::optional<std::vector<Vstup>> rozbalZip(std::string_view nazovKontajnera, std::string_view bajty,
                                            const LimityZip& limity, std::uint64_t& rozbaleneSpolu);
std::optional<std::vector<Vstup>> rozbalZip(std::string_view nazovKontajnera, std::string_view bajty,
                                            const LimityZip& limity = {});

}  // namespace kvadrel
