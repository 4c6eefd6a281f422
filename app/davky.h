// Batches that leave the application into a folder: the PDF export dialog and its run, the sorted copy
// of the source files, the page's access to a prepared batch (slices of its files, or the whole batch
// as one ZIP) and the outcome the page reports back, answered with the done message.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/akcie.h"

namespace kvadrel::app {

// The most files one `davka` call hands over (the host writes them in batches of this size).
inline constexpr std::size_t kSuborovNaCast = 100;
// How many error texts a done message lists.
inline constexpr std::size_t kChybVSprave = 10;

// The click actions of the PDF export and the sorted copy by their data-akcia value.
std::vector<std::pair<std::string, Obsluha>> akcieDavok();

// `davka` {id, od, do}: data {spolu, subory: [{relativna, data_b64}]} for files [od, do) of the
// waiting batch (at most kSuborovNaCast), null for another id.
Odpoved castDavky(Stav& s, const Json& a);
// `davka_zip` {id}: the waiting batch as one ZIP prepared for download; data {id, nazov, typMedia,
// vysledok} where vysledok is the batch result to report ({zapisane, preskocene, chyby, zip: true}).
Odpoved zipDavky(Stav& s, const Json& a);
// A batch that failed as a whole (an exception while it was prepared): the batch ends, the done
// message names the fault.
Odpoved chybaDavky(Stav& s, const std::string& chyba);
// `vysledok` {efekt, vysledok}: the done message for the batch effect `efekt`; nothing when it was
// cancelled (vysledok null, or {zrusene: true}) or for any other effect.
Odpoved vysledokEfektu(Stav& s, const Json& a);

}  // namespace kvadrel::app
