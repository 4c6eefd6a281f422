#include "intake/zip.h"

#include <zip.h>

#include <map>
#include <memory>

#include "reader/text.h"

namespace kvadrel {

Vstup Vstup::zBajtov(std::string nazov, std::string bajty) {
  auto data = std::make_shared<const std::string>(std::move(bajty));
  Vstup v;
  v.nazov = std::move(nazov);
  v.velkost = data->size();
  v.nacitaj = [data] { return Precitane{data, {}}; };
  return v;
}

namespace {
struct Zatvor {
  void operator()(zip_t* z) const { zip_discard(z); }
};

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

// The entry name: UTF-8 when the entry says so (bit 11), otherwise each byte one character.
// libzip does not expose the flag; its strict reading converts non-flagged names from CP437, so a
// raw name that differs from the strict one was not flagged.
std::string menoPolozky(zip_t* z, zip_uint64_t i) {
  const char* surove = zip_get_name(z, i, ZIP_FL_ENC_RAW);
  const char* striktne = zip_get_name(z, i, ZIP_FL_ENC_STRICT);
  if (!surove) return {};
  const std::string_view r = surove;
  bool ascii = true;
  for (unsigned char c : r) ascii = ascii && c < 0x80;
  if (ascii) return std::string(r);
  if (striktne && r == striktne) return text::opravUtf8(r);
  return text::latin1NaUtf8(r);
}
}  // namespace

std::optional<std::vector<Vstup>> rozbalZip(std::string_view nazovKontajnera, std::string_view bajty,
                                            const LimityZip& limity) {
  if (bajty.empty()) return std::nullopt;  // libzip would take it for an empty archive
  zip_error_t chyba;
  zip_error_init(&chyba);
  zip_source_t* src = zip_source_buffer_create(bajty.data(), bajty.size(), 0, &chyba);
  if (!src) return std::nullopt;
  std::unique_ptr<zip_t, Zatvor> z(zip_open_from_source(src, ZIP_RDONLY, &chyba));
  zip_error_fini(&chyba);
  if (!z) {
    zip_source_free(src);
    return std::nullopt;
  }

  std::string koren(nazovKontajnera);
  if (text::konciBezVelkosti(koren, ".zip")) koren.resize(koren.size() - 4);

  struct Kandidat {
    zip_uint64_t index;
    std::string meno;
  };
  std::vector<Kandidat> kandidati;
  const auto n = zip_get_num_entries(z.get(), 0);
  std::uint64_t spolu = 0;
  for (zip_int64_t i = 0; i < n; ++i) {
    auto meno = menoPolozky(z.get(), static_cast<zip_uint64_t>(i));
    if (preskocit(meno)) continue;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z.get(), static_cast<zip_uint64_t>(i), 0, &st) != 0) return std::nullopt;
    if (!(st.valid & ZIP_STAT_COMP_METHOD) || (st.comp_method != ZIP_CM_STORE && st.comp_method != ZIP_CM_DEFLATE))
      return std::nullopt;
    if (st.valid & ZIP_STAT_SIZE) {
      if (st.size > limity.naPolozku) return std::nullopt;
      if (st.size > limity.pomerOd && (st.valid & ZIP_STAT_COMP_SIZE) &&
          st.size / std::max<zip_uint64_t>(st.comp_size, 1) > limity.maxPomer)
        return std::nullopt;
      spolu += st.size;
      if (spolu > limity.spolu) return std::nullopt;
    }
    kandidati.push_back({static_cast<zip_uint64_t>(i), std::move(meno)});
  }

  // A later entry of the same full name wins, in the place of the first one.
  std::vector<Vstup> vysledok;
  std::map<std::string, std::size_t> poradie;
  for (const auto& k : kandidati) {
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(z.get(), k.index, 0, &st);
    const std::uint64_t velkost = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    std::string data;
    data.resize(velkost);
    zip_file_t* f = zip_fopen_index(z.get(), k.index, 0);
    if (!f) return std::nullopt;
    std::uint64_t precitane = 0;
    while (precitane < velkost) {
      const auto r = zip_fread(f, data.data() + precitane, velkost - precitane);
      if (r <= 0) break;
      precitane += static_cast<std::uint64_t>(r);
    }
    // Data beyond the declared size means the directory lied: refuse the container.
    char navyse;
    const bool dalsie = zip_fread(f, &navyse, 1) > 0;
    zip_fclose(f);
    if (precitane != velkost || dalsie) return std::nullopt;

    const auto lomka = k.meno.rfind('/');
    Vstup v = Vstup::zBajtov(lomka == std::string::npos ? k.meno : k.meno.substr(lomka + 1), std::move(data));
    v.relativna = koren + "/" + k.meno;
    if (auto it = poradie.find(k.meno); it != poradie.end()) {
      vysledok[it->second] = std::move(v);
    } else {
      poradie.emplace(k.meno, vysledok.size());
      vysledok.push_back(std::move(v));
    }
  }
  return vysledok;
}

}  // namespace kvadrel
