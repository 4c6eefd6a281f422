/*
 * Builds Html values whose text is either escaped through formatovanie's escapers or made only of
 * digits and literal markup. escapuj goes through pridajText, so both use escapujHtml.
 */
#include "present/html.h"

#include "present/formatovanie.h"

namespace kvadrel {

Html Html::escapujSRiadkami(std::string_view text) {
  Html h;
  h.s_ = kvadrel::escapujSRiadkami(text);
  return h;
}

Html& Html::pridajText(std::string_view text) {
  s_ += escapujHtml(text);
  return *this;
}

Html Html::escapuj(std::string_view text) {
  Html h;
  h.s_.reserve(text.size() + 16);
  h.pridajText(text);
  return h;
}

Html Html::cislo(std::int64_t n) {
  Html h;
  h.s_ = std::to_string(n);
  return h;
}

Html Html::atribut(Literal meno, std::string_view hodnota) {
  Html h;
  // Four characters cover the space, '=' and the two quotes; escaping the value can still grow the
  // string past this.
  h.s_.reserve(meno.text.size() + hodnota.size() + 4);
  h.s_ += ' ';
  h.s_ += meno.text;
  h.s_ += "=\"";
  h.s_ += escapujHtml(hodnota);
  h.s_ += '"';
  return h;
}

}  // namespace kvadrel
