// Expands one ZIP container into inputs: folders, "__MACOSX" and dot segments are skipped (never
// decompressed); kept entries must be stored or deflated; one level only; a later duplicate wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "intake/vstup.h"

namespace kvadrel {

// Limits against memory exhaustion: a container over them contributes nothing.
struct LimityZip {
  std::uint64_t naPolozku = 256ull << 20;   // decompressed bytes of one entry
  std::uint64_t spolu = 1ull << 30;         // decompressed bytes of the whole container
  std::uint64_t pomerOd = 16ull << 20;      // the ratio limit applies to entries above this size
  std::uint64_t maxPomer = 500;             // decompressed : compressed
};

// The container's entries as inputs, or nothing when it cannot be read or is refused.
std::optional<std::vector<Vstup>> rozbalZip(std::string_view nazovKontajnera, std::string_view bajty,
                                            const LimityZip& limity = {});

}  // namespace kvadrel
