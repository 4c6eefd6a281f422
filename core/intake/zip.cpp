/*
 * Expands a ZIP held in memory into inputs. The central directory is parsed here first, apart from
 * libzip, to get each record's raw name and the byte span of its local header and data. libzip is
 * then opened on the same buffer for stat and for reading the data, and the two record counts must
 * match so that an index means the same entry in both. Kept entries pass the per-entry checks,
 * then an overlap check over the parsed spans, then the container and load budgets in directory
 * order. Each one becomes either a loading input or a failing one.
 */
#include "intake/zip.h"

#include <algorithm>
#include <map>
#include <memory>

#include "reader/text.h"
#include "zaklad/kniznice.h"

namespace kvadrel {

Vstup Vstup::zBajtov(std::string nazov, std::string bajty) {
  auto data = std::make_shared<const std::string>(std::move(bajty));
  Vstup v;
  v.nazov = std::move(nazov);
  v.velkost = data->size();
  v.nacitaj = [data] { return Precitane{data, {}}; };
  return v;
}

Vstup Vstup::zChyby(std::string nazov, std::string chyba) {
  Vstup v;
  v.nazov = std::move(nazov);
  v.nacitaj = [chyba] { return Precitane{nullptr, chyba}; };
  v.odmietnuty = std::move(chyba);
  return v;
}

namespace {
struct Zatvor {
  const FunkcieZip* lz;
  void operator()(zip_t* z) const { lz->zip_discard(z); }
};

// True for an empty name, a folder record (ending in "/"), or any "/"-separated segment starting
// with "__MACOSX" or ".". So "a/.git/x" and "__MACOSX/a.xml" are skipped, but "a/b.xml" is not.
bool preskocit(std::string_view meno) {
  if (meno.empty() || meno.back() == '/') return true;
  std::size_t i = 0;
  while (i <= meno.size()) {
    auto j = meno.find('/', i);
    if (j == std::string_view::npos) j = meno.size();
    const auto seg = meno.substr(i, j - i);
    if (seg.starts_with("__MACOSX") || seg.starts_with(".")) return true;
    i = j + 1;
  }
  return false;
}

// True when `n` bytes from `i` lie inside `b`.
bool vnutri(std::string_view b, std::uint64_t i, std::uint64_t n) { return i <= b.size() && b.size() - i >= n; }

// Reads `bajtov` bytes at `i` as a little-endian number, from the last byte down: bytes 34 12 give
// 0x1234. The caller checks the bounds.
std::uint64_t cislo(std::string_view b, std::size_t i, int bajtov) {
  std::uint64_t r = 0;
  for (int k = bajtov - 1; k >= 0; --k) r = (r << 8) | static_cast<unsigned char>(b[i + static_cast<std::size_t>(k)]);
  return r;
}

// One record of the central directory as the container states it; libzip does not expose the
// name flag, the raw name (it prefers a Unicode path extra field) or where the data lies.
struct Zaznam {
  std::string meno;
  std::uint64_t od = 0, po = 0;  // the entry's local header and data: [od, po)
};

struct Adresar {
  std::uint64_t poloziek = 0, zaciatok = 0;
};

// The end record (ZIP64 honoured): number of entries and where the directory starts.
std::optional<Adresar> najdiAdresar(std::string_view b) {
  // The end record is 22 bytes and may be followed by a comment of up to 65535 bytes. It is
  // therefore searched backwards from the last place it fits down to 65557 bytes before the end,
  // and the match nearest the end wins.
  if (b.size() < 22) return std::nullopt;
  const std::size_t dolna = b.size() > 65557 ? b.size() - 65557 : 0;
  for (std::size_t i = b.size() - 22 + 1; i-- > dolna;) {
    if (b.substr(i, 4) != std::string_view("PK\x05\x06", 4)) continue;
    Adresar a{cislo(b, i + 10, 2), cislo(b, i + 16, 4)};
    // A ZIP64 locator 20 bytes before the end record points, at its offset 8, to a ZIP64 end
    // record. That record's 64-bit count and start replace the short ones only when its signature
    // is found there.
    if (i >= 20 && b.substr(i - 20, 4) == std::string_view("PK\x06\x07", 4)) {
      const auto z64 = cislo(b, i - 20 + 8, 8);
      if (vnutri(b, z64, 56) && b.substr(z64, 4) == std::string_view("PK\x06\x06", 4)) {
        a.poloziek = cislo(b, z64 + 32, 8);
        a.zaciatok = cislo(b, z64 + 48, 8);
      }
    }
    return a;
  }
  return std::nullopt;
}

// Every record of the directory, or nothing when it is cut short.
std::optional<std::vector<Zaznam>> citajAdresar(std::string_view b, const Adresar& a) {
  std::vector<Zaznam> r;
  // The reservation is capped by how many 46-byte records the buffer could hold, so a huge stated
  // count allocates little before parsing fails.
  r.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(a.poloziek, b.size() / 46)));
  std::uint64_t i = a.zaciatok;
  for (std::uint64_t n = 0; n < a.poloziek; ++n) {
    if (!vnutri(b, i, 46) || b.substr(i, 4) != std::string_view("PK\x01\x02", 4)) return std::nullopt;
    // Bit 11 of the flags marks the name as UTF-8; without it, the name is read as Latin-1 and
    // converted.
    const bool utf8 = cislo(b, i + 8, 2) & (1u << 11);
    std::uint64_t komprimovane = cislo(b, i + 20, 4), velkost = cislo(b, i + 24, 4), lokalna = cislo(b, i + 42, 4);
    const auto dMena = cislo(b, i + 28, 2), dExtra = cislo(b, i + 30, 2), dKomentara = cislo(b, i + 32, 2);
    // The name, extra field and comment must all lie inside the buffer; otherwise the directory
    // counts as cut short.
    if (b.size() - i - 46 < dMena + dExtra + dKomentara) return std::nullopt;
    const auto surove = b.substr(i + 46, dMena);
    // ZIP64 extra field: the 64-bit values of the fields that hold 0xFFFFFFFF, in this order.
    for (std::uint64_t e = i + 46 + dMena, k = e + dExtra; e + 4 <= k;) {
      const auto id = cislo(b, e, 2), dlzka = cislo(b, e + 2, 2);
      if (e + 4 + dlzka > k) break;
      if (id == 1) {
        std::uint64_t p = e + 4;
        // Only fields still holding 0xFFFFFFFF take a 64-bit value, and only while that value fits
        // inside this extra field.
        for (auto* pole : {&velkost, &komprimovane, &lokalna})
          if (*pole == 0xFFFFFFFF && p + 8 <= e + 4 + dlzka) {
            *pole = cislo(b, p, 8);
            p += 8;
          }
      }
      e += 4 + dlzka;
    }
    Zaznam z;
    z.meno = utf8 ? text::opravUtf8(surove) : text::latin1NaUtf8(surove);
    z.od = lokalna;
    // An entry reaching past the end never wraps around to look small.
    z.po = lokalna > b.size() || komprimovane > b.size() ? UINT64_MAX : lokalna + 30 + komprimovane;
    // When a local header is found at the offset, its own name and extra lengths (offsets 26 and
    // 28) extend the span. Otherwise the span ends at offset + 30 + the compressed size.
    if (z.po != UINT64_MAX && vnutri(b, lokalna, 30) && b.substr(lokalna, 4) == std::string_view("PK\x03\x04", 4))
      z.po += cislo(b, lokalna + 26, 2) + cislo(b, lokalna + 28, 2);
    r.push_back(std::move(z));
    i += 46 + dMena + dExtra + dKomentara;
  }
  return r;
}

// Whole MiB, rounded down: 256 << 20 bytes prints "256 MiB".
std::string mib(std::uint64_t b) { return std::to_string(b >> 20) + " MiB"; }
}  // namespace

// Lists the directory's decoded names, skipped ones included, without loading libzip.
std::optional<std::vector<std::string>> menaVZipe(std::string_view bajty) {
  const auto adresar = najdiAdresar(bajty);
  if (!adresar) return std::nullopt;
  auto zaznamy = citajAdresar(bajty, *adresar);
  if (!zaznamy) return std::nullopt;
  std::vector<std::string> r;
  r.reserve(zaznamy->size());
  for (auto& z : *zaznamy) r.push_back(std::move(z.meno));
  return r;
}

std::optional<std::vector<Vstup>> rozbalZip(std::string_view nazovKontajnera, std::string_view bajty,
                                            const LimityZip& limity) {
  // A fresh counter, so this container alone counts against `naNacitanie`.
  std::uint64_t spolu = 0;
  return rozbalZip(nazovKontajnera, bajty, limity, spolu);
}

std::optional<std::vector<Vstup>> rozbalZip(std::string_view nazovKontajnera, std::string_view bajty,
                                            const LimityZip& limity, std::uint64_t& rozbaleneSpolu) {
  const auto adresar = najdiAdresar(bajty);
  if (!adresar) return std::nullopt;
  // Too many entries: the container itself (no `relativna`) says so, before any record is held.
  if (adresar->poloziek > limity.poloziek) {
    std::vector<Vstup> r;
    r.push_back(Vstup::zChyby(std::string(nazovKontajnera), "ZIP má priveľa položiek (" +
                                                                std::to_string(adresar->poloziek) + ", najviac " +
                                                                std::to_string(limity.poloziek) + ")"));
    return r;
  }
  auto zaznamy = citajAdresar(bajty, *adresar);
  if (!zaznamy) return std::nullopt;

  // libzip is loaded here, the first time a container is opened.
  std::string chybaKniznice;
  const FunkcieZip* lz = funkcieZip(&chybaKniznice);
  if (!lz) {
    std::vector<Vstup> r;
    r.push_back(Vstup::zChyby(std::string(nazovKontajnera), "ZIP sa nedá otvoriť: " + chybaKniznice));
    return r;
  }
  zip_error_t chyba;
  lz->zip_error_init(&chyba);
  // With 0 for freep, libzip does not free the buffer, so `bajty` must outlive `z`.
  zip_source_t* src = lz->zip_source_buffer_create(bajty.data(), bajty.size(), 0, &chyba);
  if (!src) return std::nullopt;
  std::unique_ptr<zip_t, Zatvor> z(lz->zip_open_from_source(src, ZIP_RDONLY, &chyba), Zatvor{lz});
  lz->zip_error_fini(&chyba);
  // A source whose open failed is still the caller's and is freed here. Once the open succeeds,
  // the archive owns it and `Zatvor` discards both.
  if (!z) {
    lz->zip_source_free(src);
    return std::nullopt;
  }
  // The index `i` below addresses both the parsed records and libzip's entries, so both must count
  // the same entries.
  if (lz->zip_get_num_entries(z.get(), 0) != static_cast<zip_int64_t>(zaznamy->size())) return std::nullopt;

  // The container's name, without a trailing ".zip", prefixes each entry's relative path: entry
  // "x/a.xml" of "archiv.zip" becomes "archiv/x/a.xml".
  std::string koren(nazovKontajnera);
  if (text::konciBezVelkosti(koren, ".zip")) koren.resize(koren.size() - 4);

  struct Kandidat {
    zip_uint64_t index;
    std::uint64_t velkost;
    std::optional<std::string> chyba;  // why the entry is refused
  };
  std::vector<Kandidat> kandidati;
  for (std::size_t i = 0; i < zaznamy->size(); ++i) {
    if (preskocit((*zaznamy)[i].meno)) continue;
    zip_stat_t st;
    lz->zip_stat_init(&st);
    // A failing stat, or a method other than stored or deflated, rejects the whole container, not
    // just the entry.
    if (lz->zip_stat_index(z.get(), i, 0, &st) != 0) return std::nullopt;
    if (!(st.valid & ZIP_STAT_COMP_METHOD) || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE))
      return std::nullopt;
    kandidati.push_back({i, (st.valid & ZIP_STAT_SIZE) ? st.size : 0, std::nullopt});
    auto& k = kandidati.back();
    // An entry counts as damaged when its parsed span ends past the buffer, or when it is stored
    // and its compressed size differs from its size.
    const bool mimo = (*zaznamy)[i].po > bajty.size() ||
                      (st.comp_method == ZIP_CM_STORE && (st.valid & ZIP_STAT_COMP_SIZE) && st.comp_size != k.velkost);
    // The first failing check sets the reason. The ratio check applies only above `pomerOd` and
    // divides by at least 1: 100 MiB from 100 KiB is a ratio of 1024, which is over the default
    // 500.
    if (mimo)
      k.chyba = "položka ZIP je poškodená (veľkosť nesedí s adresárom)";
    else if (k.velkost > limity.naPolozku)
      k.chyba = "položka ZIP je väčšia ako limit " + mib(limity.naPolozku);
    else if (k.velkost > limity.pomerOd && (st.valid & ZIP_STAT_COMP_SIZE) &&
             k.velkost / std::max<zip_uint64_t>(st.comp_size, 1) > limity.maxPomer)
      k.chyba = "položka ZIP je podozrivo silno komprimovaná (viac ako " + std::to_string(limity.maxPomer) + " : 1)";
  }

  // Entries whose data overlap another kept entry's are refused: a container can otherwise name
  // one small compressed stream many times and inflate it again for each name.
  {
    // Candidates are ordered by where their local header starts, and `koniec` is the furthest end
    // seen so far. An entry starting before `koniec` is refused together with the entry reaching
    // furthest: spans [0,100) and [50,80) refuse both. Already refused candidates still take part.
    std::vector<std::size_t> podlaPolohy(kandidati.size());
    for (std::size_t i = 0; i < podlaPolohy.size(); ++i) podlaPolohy[i] = i;
    auto zaznam = [&](std::size_t k) -> const Zaznam& { return (*zaznamy)[kandidati[k].index]; };
    std::sort(podlaPolohy.begin(), podlaPolohy.end(), [&](auto a, auto b) { return zaznam(a).od < zaznam(b).od; });
    std::uint64_t koniec = 0;
    std::size_t posledny = 0;  // the candidate reaching furthest so far
    for (std::size_t j = 0; j < podlaPolohy.size(); ++j) {
      const auto k = podlaPolohy[j];
      if (j > 0 && zaznam(k).od < koniec) {
        const std::string sprava = "položka ZIP zdieľa dáta s inou položkou (poškodený alebo podvrhnutý ZIP)";
        kandidati[k].chyba = sprava;
        kandidati[posledny].chyba = sprava;
      }
      // The furthest-reaching candidate changes only when this one ends further out. A short entry
      // nested inside a long one therefore leaves the long one as the reference.
      if (j == 0 || zaznam(k).po > koniec) {
        koniec = zaznam(k).po;
        posledny = k;
      }
    }
  }

  // A later entry of the same full name wins, in the place of the first one.
  std::vector<Vstup> vysledok;
  std::map<std::string, std::size_t> poradie;
  std::uint64_t vKontajneri = 0;
  // With the defaults, the container may inflate to 16 MiB plus 100 times its size, so a 1 MiB
  // container allows 116 MiB. Capping the size before multiplying keeps the product from
  // overflowing.
  const std::uint64_t podlaVelkosti =
      limity.pomerOd + std::min<std::uint64_t>(bajty.size(), UINT64_MAX / 2 / std::max<std::uint64_t>(limity.maxPomerKontajnera, 1)) *
                           limity.maxPomerKontajnera;
  // Budgets are charged in directory order, so once a limit is reached, the later entries are the
  // ones refused. Each check compares the entry with what is left of its budget, clamped at 0 so
  // the subtraction cannot wrap.
  for (auto& k : kandidati) {
    const auto& meno = (*zaznamy)[k.index].meno;
    if (!k.chyba && k.velkost > limity.spolu - std::min(vKontajneri, limity.spolu))
      k.chyba = "ZIP by po rozbalení presiahol " + mib(limity.spolu) + "; položka vynechaná";
    if (!k.chyba && k.velkost > podlaVelkosti - std::min(vKontajneri, podlaVelkosti))
      k.chyba = "ZIP by sa rozbalil na viac ako " + std::to_string(limity.maxPomerKontajnera) +
                "-násobok svojej veľkosti; položka vynechaná";
    if (!k.chyba && k.velkost > limity.naNacitanie - std::min(rozbaleneSpolu, limity.naNacitanie))
      k.chyba = "otvárané súbory by po rozbalení presiahli " + mib(limity.naNacitanie) + "; položka vynechaná";
    std::string data;
    if (!k.chyba) {
      // The declared size is charged before reading and stays charged if the read then fails.
      vKontajneri += k.velkost;
      rozbaleneSpolu += k.velkost;
      data.resize(k.velkost);
      zip_file_t* f = lz->zip_fopen_index(z.get(), k.index, 0);
      std::uint64_t precitane = 0;
      zip_int64_t r = f ? 0 : -1;
      while (f && precitane < k.velkost) {
        r = lz->zip_fread(f, data.data() + precitane, k.velkost - precitane);
        if (r <= 0) break;
        precitane += static_cast<std::uint64_t>(r);
      }
      // One more read reaches the end of the entry, where the checksum is compared; more data than
      // the directory declares means the directory lied.
      char navyse;
      if (f && r >= 0) r = lz->zip_fread(f, &navyse, 1);
      if (f) lz->zip_fclose(f);
      if (r < 0) k.chyba = "položka ZIP je poškodená (nesedí kontrolný súčet alebo sa nedá rozbaliť)";
      else if (precitane != k.velkost || r > 0) k.chyba = "položka ZIP je poškodená (veľkosť nesedí s adresárom)";
    }

    const auto lomka = meno.rfind('/');
    auto posledna = lomka == std::string::npos ? meno : meno.substr(lomka + 1);
    Vstup v = k.chyba ? Vstup::zChyby(std::move(posledna), *k.chyba) : Vstup::zBajtov(std::move(posledna), std::move(data));
    if (k.chyba) v.velkost = k.velkost;
    v.relativna = koren + "/" + meno;
    // `poradie` maps each full name to its slot in `vysledok`. A repeated name overwrites that
    // slot, so names a, b, a give [second a, b].
    if (auto it = poradie.find(meno); it != poradie.end()) {
      vysledok[it->second] = std::move(v);
    } else {
      poradie.emplace(meno, vysledok.size());
      vysledok.push_back(std::move(v));
    }
  }
  return vysledok;
}

}  // namespace kvadrel
