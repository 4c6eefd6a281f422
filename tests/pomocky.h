// Small helpers shared by the test suites.
#pragma once

#include "present/slovnik.h"

namespace kvadrel::test {

// Sets the interface language for one scope and restores Slovak afterwards.
struct Jazyk {
  explicit Jazyk(const char* j) { nastavJazyk(j); }
  ~Jazyk() { nastavJazyk("sk"); }
  Jazyk(const Jazyk&) = delete;
  Jazyk& operator=(const Jazyk&) = delete;
};

}  // namespace kvadrel::test
