/*
 * The tests parse XML text with parsujXml, which returns either an error message or a shared
 * XmlStrom, and then query the root element by local name through path-style lookups. They check
 * that a namespace prefix plays no part in matching, and that text keeps character data and CDATA
 * but drops comments and processing instructions. A path with no match yields an empty handle
 * whose further queries return nothing. Malformed input, input with entities or a DTD, and input
 * over the depth or attribute limits comes back as an error string rather than a tree.
 */
#include <gtest/gtest.h>

#include "reader/xml.h"

using namespace kvadrel;

namespace {
// Records a parse error as a non-fatal failure; the std::get below then throws on the error
// alternative, so the test stops there instead of using a null tree.
std::shared_ptr<XmlStrom> parsuj(std::string_view t) {
  auto r = parsujXml(t);
  if (auto* e = std::get_if<std::string>(&r)) ADD_FAILURE() << *e;
  return std::get<std::shared_ptr<XmlStrom>>(r);
}
}  // namespace

TEST(Xml, PristupPodlaLokalnehoMena) {
  const auto s = parsuj(R"(<r xmlns="urn:a" xmlns:b="urn:b"><b:A x=" 1 " y=""><L>1</L><L>2</L></b:A>)"
                        R"(<A><L>3</L></A><B>  t<!-- c --><![CDATA[ d ]]><?pi x?>e </B></r>)");
  const auto k = s->koren();
  EXPECT_EQ(k.lokalneMeno(), "r");
  EXPECT_EQ(k.menoPriestoru(), "urn:a");
  // Both b:A and the unprefixed A match "A" by local name, giving 2, while deti() counts all three
  // children r, A and B.
  EXPECT_EQ(k.deti("A").size(), 2u);
  EXPECT_EQ(k.deti().size(), 3u);
  // L elements under every matching A come back in document order: 1 and 2 from b:A, then 3.
  const auto l = k.vsetky("A/L");
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[2].text(), "3");
  EXPECT_EQ(k.vsetky("//A//L/").size(), 3u);  // empty segments are skipped
  // An empty path matches one element.
  EXPECT_EQ(k.vsetky("").size(), 1u);
  EXPECT_EQ(k.prvy("A/L").text(), "1");
  EXPECT_EQ(k.prvy("A").prefix(), "b");
  // The pieces "  t", " d " and "e " join to "  t d e ", which is trimmed to "t d e".
  EXPECT_EQ(k.text("B"), "t d e");
  // atribut trims the value and gives nullopt for an empty or absent attribute; atributAkoJe
  // returns the value exactly as written.
  EXPECT_EQ(k.prvy("A").atribut("x"), "1");
  EXPECT_EQ(k.prvy("A").atributAkoJe("x"), " 1 ");
  EXPECT_EQ(k.prvy("A").atribut("y"), std::nullopt);
  EXPECT_EQ(k.prvy("A").atributAkoJe("y"), "");
  EXPECT_EQ(k.prvy("A").atribut("z"), std::nullopt);
  // empty handles
  EXPECT_FALSE(k.prvy("X/Y"));
  EXPECT_EQ(k.prvy("X").text("Y"), std::nullopt);
  EXPECT_TRUE(k.prvy("X").deti().empty());
  // The text "1" of the first A/L match is read as a number.
  EXPECT_EQ(k.cislo("A/L"), 1.0);
  // Every descendant is counted at any depth: b:A, two L, A, its L, and B make 6.
  EXPECT_EQ(k.potomkovia().size(), 6u);
}

TEST(Xml, PrvyZodpovedaPrvemuZVsetkych) {
  // The first along a path is the first of `vsetky`, even when an earlier branch has no match.
  const auto s = parsuj("<r><A><X/></A><A><B>2</B></A><A><B>3</B></A></r>");
  // The first A has no B, so the search has to move on to the second A rather than stop after the
  // first branch.
  EXPECT_EQ(s->koren().prvy("A/B").text(), "2");
}

TEST(Xml, ChybyANebezpecnyVstup) {
  // A mismatched end tag, an internal entity, an external DTD, an undefined entity, an unbound
  // prefix and input with no element.
  const std::vector<std::string> zle{
      "<a><b></a>",
      "<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
      "<!DOCTYPE a SYSTEM \"file:///etc/passwd\"><a/>",
      "<a>&undefined;</a>",
      "<p:a/>",
      "text",
  };
  for (const auto& t : zle) EXPECT_TRUE(std::holds_alternative<std::string>(parsujXml(t))) << t.substr(0, 60);

  // Resource limits: nesting depth and attributes in one element, each named in the message.
  std::string hlboke;
  // The document has 100000 open elements and is never closed, so only the depth limit can end it
  // with the expected message.
  for (int i = 0; i < 100000; ++i) hlboke += "<a>";
  std::string atributy = "<a";
  // The bound is inclusive, so kMaxAtributov + 1 attributes are written, one over the limit.
  for (int i = 0; i <= kMaxAtributov; ++i) atributy += " a" + std::to_string(i) + "='1'";
  for (const auto& [text, limit] : {std::pair{hlboke, "1000 levels"}, {atributy + "/>", "10000 attributes"}}) {
    const auto r = parsujXml(text);
    ASSERT_TRUE(std::holds_alternative<std::string>(r));
    EXPECT_NE(std::get<std::string>(r).find(limit), std::string::npos) << std::get<std::string>(r);
  }
  // Cutting at the last space drops the final attribute and leaves exactly kMaxAtributov.
  atributy.resize(atributy.rfind(' '));  // exactly at the limit: read
  EXPECT_EQ(std::get<std::shared_ptr<XmlStrom>>(parsujXml(atributy + "/>"))->koren().atributy().size(),
            static_cast<std::size_t>(kMaxAtributov));
}
