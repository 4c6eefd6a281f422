/*
 * Checks an upload against the per-file limit and then against the ZIP loader's total limit,
 * returning the Slovak reason or nothing.
 */
#include "app/nahravka.h"

#include "intake/zip.h"

namespace kvadrel::app {

std::optional<std::string> chybaNahravky(std::uint64_t suborPoPridani, std::uint64_t spoluPoPridani) {
  if (suborPoPridani > kMaxNahranySubor) return "súbor je príliš veľký";
  if (spoluPoPridani > LimityZip{}.spolu) return "nahrávka je príliš veľká";  // the bytes of one container
  return std::nullopt;
}

}  // namespace kvadrel::app
