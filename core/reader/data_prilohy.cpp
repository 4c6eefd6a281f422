#include "reader/data_prilohy.h"

#include "reader/text.h"

namespace kvadrel {

std::string DataPrilohy::text() const {
  if (!zdroj_) return kopia_;
  return text::bezMedzier(std::string_view(zdroj_.text()).substr(od_, do_ - od_));
}

void DataPrilohy::posunMiesto(std::size_t posun) {
  if (do_ <= od_) return;
  od_ += posun;
  do_ += posun;
}

void DataPrilohy::presunDoZdroja(const UlozenyText& zdroj, std::string_view text) {
  if (zdroj_ || kopia_.empty() || do_ <= od_ || do_ > text.size()) return;
  // The range must hold the copy's characters in order with only white space between them: no
  // markup, references or other characters (which the parser would have turned into something else).
  const auto rozsah = text.substr(od_, do_ - od_);
  std::size_t k = 0;
  // Base64 comes in lines: each line (without its CR) is compared whole with the copy's next bytes.
  // A line that does not match so is walked in runs of printable ASCII (all of Base64) with only white
  // space between them. The copy holds no white space, so equal bytes are its next characters.
  const auto zvysok = [&] { return kopia_.size() - k; };
  for (std::size_t i = 0; i < rozsah.size();) {
    if (const auto n = text::dlzkaMedzery(rozsah, i)) {
      i += n;
      continue;
    }
    auto koniec = rozsah.find('\n', i);
    if (koniec == std::string_view::npos) koniec = rozsah.size();
    if (koniec > i && rozsah[koniec - 1] == '\r') --koniec;
    if (koniec - i <= zvysok() && rozsah.compare(i, koniec - i, kopia_, k, koniec - i) == 0) {
      k += koniec - i;
      i = koniec;
      continue;
    }
    std::size_t j = i;
    while (j < rozsah.size() && static_cast<unsigned char>(rozsah[j]) - 0x21u < 0x5Eu) ++j;
    if (j == i || j - i > zvysok() || rozsah.compare(i, j - i, kopia_, k, j - i) != 0) return;
    k += j - i;
    i = j;
  }
  if (k != kopia_.size()) return;
  zdroj_ = zdroj;
  std::string().swap(kopia_);
}

}  // namespace kvadrel
