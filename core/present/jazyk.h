// The interface language, passed explicitly to every text, formatter and renderer: each application
// state (a window, an HTTP session, a CLI run) holds its own.
#pragma once

#include <string_view>

namespace kvadrel {

// An interface language.
enum class Jazyk { sk, en };
// "sk" or "en".
constexpr std::string_view kodJazyka(Jazyk j) { return j == Jazyk::en ? "en" : "sk"; }
// "en" is English; any other code is Slovak.
constexpr Jazyk jazykZKodu(std::string_view kod) { return kod == "en" ? Jazyk::en : Jazyk::sk; }

}  // namespace kvadrel
