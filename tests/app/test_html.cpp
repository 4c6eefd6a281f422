// The Html type: text becomes markup only by escaping; only literals, numbers and Html join it.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "present/html.h"

namespace {

using kvadrel::Html;

// A runtime string, or a pointer to one, never turns into Html.
static_assert(!std::is_constructible_v<Html, std::string>);
static_assert(!std::is_constructible_v<Html, std::string_view>);
static_assert(!std::is_constructible_v<Html, const char*>);
static_assert(!std::is_convertible_v<std::string, Html>);

template <class A, class B>
concept Spojitelne = requires(A a, B b) { a + b; };
static_assert(!Spojitelne<Html, std::string>);
static_assert(!Spojitelne<std::string, Html>);
static_assert(!Spojitelne<Html, const char*>);

TEST(Html, EscapujeTextAAtributy) {
  const Html h = "<p" + Html::atribut("title", "a\"b<c>&'") + ">" + Html::escapuj("<script>x</script>") + "</p>" +
                 Html::cislo(-42);
  EXPECT_EQ(h.text(), "<p title=\"a&quot;b&lt;c&gt;&amp;&#39;\">&lt;script&gt;x&lt;/script&gt;</p>-42");
  EXPECT_EQ(Html::escapujSRiadkami("a\r\nb\n<c>").text(), "a<br>b<br>&lt;c&gt;");
  EXPECT_TRUE(Html::escapuj(std::optional<std::string>()).empty());
  Html v;
  v.pridajText("1 < 2").pridajText(" & 3");
  EXPECT_EQ(v.text(), "1 &lt; 2 &amp; 3");
}

}  // namespace
