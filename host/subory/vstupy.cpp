/*
 * Turns each listed entry into a pipeline input: name, relative path, size and absolute path are
 * taken now, and the bytes are read only when nacitaj is called.
 */
#include "subory/vstupy.h"

#include <filesystem>

#include "subory/subory.h"

namespace kvadrel::subory {

std::vector<Vstup> vstupyZCiest(const std::vector<std::string>& cesty, bool rekurzivne) {
  std::vector<Vstup> vstupy;
  for (auto& z : zoznamCiest(cesty, rekurzivne)) {
    Vstup v;
    v.nazov = std::move(z.nazov);
    v.relativna = std::move(z.relativna);
    // The source's path is the absolute one, whatever form it was typed in.
    std::error_code e;
    const auto absolutna = std::filesystem::absolute(z.cesta, e);
    v.cesta = e ? z.cesta : absolutna.string();
    v.velkost = z.velkost;
    // Captures the path by value, so the input outlives this call; a read error gives its text and
    // no data.
    v.nacitaj = [cesta = *v.cesta] {
      auto s = nacitajSubor(cesta);
      if (s.chyba) return Precitane{nullptr, *s.chyba};
      return Precitane{std::make_shared<const std::string>(std::move(s.data)), {}};
    };
    vstupy.push_back(std::move(v));
  }
  return vstupy;
}

}  // namespace kvadrel::subory
