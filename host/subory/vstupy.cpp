#include "subory/vstupy.h"

#include "subory/subory.h"

namespace kvadrel::subory {

std::vector<Vstup> vstupyZCiest(const std::vector<std::string>& cesty, bool rekurzivne) {
  std::vector<Vstup> vstupy;
  for (auto& z : zoznamCiest(cesty, rekurzivne)) {
    Vstup v;
    v.nazov = std::move(z.nazov);
    v.relativna = std::move(z.relativna);
    v.cesta = z.cesta;
    v.velkost = z.velkost;
    v.nacitaj = [cesta = std::move(z.cesta)] {
      auto s = nacitajSubor(cesta);
      if (s.chyba) return Precitane{nullptr, *s.chyba};
      return Precitane{std::make_shared<const std::string>(std::move(s.data)), {}};
    };
    vstupy.push_back(std::move(v));
  }
  return vstupy;
}

}  // namespace kvadrel::subory
