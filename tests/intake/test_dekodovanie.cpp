/*
 * Tests turning XML bytes into UTF-8 text and reports which encoding was used. A byte-order mark
 * wins over any declaration; otherwise the declared name picks the decoder, and an unknown name
 * falls back to UTF-8. Bytes that cannot be decoded become U+FFFD.
 */
#include <gtest/gtest.h>

#include "intake/dekodovanie.h"

using namespace kvadrel;

TEST(Dekoduj, Tabulka) {
  struct P { std::string bajty; std::string text; std::string kodovanie; };
  // In the BOM cases the mark is dropped from the text. "cp1250" is reported as WINDOWS-1250 and
  // latin1 decodes as windows-1252. The ISO-2022-KR case yields only one replacement character.
  const std::vector<P> pripady{
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>\x9A\x9D</a>", "<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>šť</a>", "WINDOWS-1250"},
      {"<?xml version='1.0' encoding='cp1250'?><a>\x9A</a>", "<?xml version='1.0' encoding='cp1250'?><a>š</a>", "WINDOWS-1250"},
      {"<?xml encoding = \"ISO-8859-2\"?>\xB9", "<?xml encoding = \"ISO-8859-2\"?>š", "ISO-8859-2"},
      {"<?xml encoding=\"latin1\"?>\x80", "<?xml encoding=\"latin1\"?>€", "LATIN1"},  // WHATWG: latin1 is windows-1252
      {"<?xml encoding=\"bogus-7\"?>\xC5\xA1", "<?xml encoding=\"bogus-7\"?>š", "UTF-8"},
      {"\xEF\xBB\xBF<?xml encoding=\"windows-1250\"?>\xC5\xA1", "<?xml encoding=\"windows-1250\"?>š", "UTF-8"},
      {std::string("\xFF\xFE<\0a\0>\0", 8), "<a>", "UTF-16LE"},
      {std::string("\xFE\xFF\0<\0a\0>", 8), "<a>", "UTF-16BE"},
      {"<a>\xFF</a>", "<a>\xEF\xBF\xBD</a>", "UTF-8"},
      {"<?xml encoding=\"iso-2022-kr\"?>", "\xEF\xBF\xBD", "ISO-2022-KR"},
  };
  for (const auto& p : pripady) {
    const auto d = dekoduj(p.bajty);
    EXPECT_EQ(d.text, p.text) << p.bajty;
    EXPECT_EQ(d.kodovanie, p.kodovanie) << p.bajty;
  }
}

TEST(Dekoduj, OznacenieLenVPrvych200Bajtoch) {
  // The declaration starts after the first 200 bytes, so it is ignored and the text is read as
  // UTF-8.
  const std::string dlhe = "<a>" + std::string(200, ' ') + "<?xml encoding=\"windows-1250\"?>\x9A";
  EXPECT_EQ(dekoduj(dlhe).kodovanie, "UTF-8");
  // The declared name is returned lower-cased.
  EXPECT_EQ(najdiOznacenieKodovania("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"), "utf-8");
}
