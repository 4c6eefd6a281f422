// The host's writing commands as plain C++: writing many files and copying files into a folder under
// relative paths from the page. Paths from outside are cleaned by `bezpecnaRelativna`; no existing file
// is ever overwritten (the next free name "stem (k).ext" is taken, an identical copy is skipped).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "export/archiv.h"

namespace kvadrel::subory {

// The path cleaner, the free names "stem (k).ext" and the archive plan live in the core, beside the
// ZIP writer; the host's commands use them under these names.
using kvadrel::bezpecnaRelativna;
using kvadrel::volneMeno;
using kvadrel::PolozkaArchivu;
using kvadrel::PlanArchivu;
using kvadrel::naplanujArchiv;

// The target folder (created with its parents), or an error text.
std::variant<std::string, std::string> overCiel(const std::string& ciel);
// Writes one whole file the user named, replacing what is there: the bytes go to a temporary file in
// the same folder, reach the disk, and are renamed onto the path, so a failure leaves the old file or
// nothing, never a part. An existing file's permissions are kept. A symbolic link is followed and
// its target replaced; a character device or FIFO is written through (a FIFO nobody reads is an
// error); a block device or socket is refused. An existing file with several hard links, or one
// beside which no temporary file can be made (a folder that is not writable), is written in place
// once the bytes are complete. The error text on failure.
std::optional<std::string> zapisAtomicky(const std::string& cesta, std::string_view data);

struct SuborNaZapis {
  std::string relativna;
  std::string data;  // bytes (the bridge decodes Base64 before)
};
struct VysledokZapisu {
  std::uint64_t zapisane = 0;
  std::vector<std::string> chyby;
};
VysledokZapisu zapisSubory(const std::string& ciel, const std::vector<SuborNaZapis>& subory);

struct PolozkaKopie {
  std::string zdroj, relativna;
};
struct VysledokKopie {
  std::uint64_t skopirovane = 0, preskocene = 0;
  std::vector<std::string> chyby;
};
VysledokKopie kopirujSubory(const std::string& ciel, const std::vector<PolozkaKopie>& polozky);

}  // namespace kvadrel::subory
