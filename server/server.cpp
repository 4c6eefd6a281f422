#include "server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

#include <httplib.h>

#include "app/nahravka.h"
#include "intake/zip.h"
#include "subory/subory.h"
#include "web/web.h"

extern char** environ;

namespace kvadrel::server {

namespace {

using Hodiny = std::chrono::steady_clock;

// Uploads keep the application's per-file and per-opening limits (app/nahravka.h); a file the page
// uploads may be as large as one the loader reads from disk.
static_assert(app::kMaxNahranySubor == subory::kMaxVelkost);
const std::uint64_t kMaxNahravka = LimityZip{}.spolu;  // a request's body: one opening's bytes at most
constexpr std::size_t kMaxRelativna = 4096;
constexpr int kVlakien = 32;  // event streams hold a thread each

std::string nahodneHex(std::size_t bajtov) {
  std::string b(bajtov, '\0');
  std::size_t n = 0;
  while (n < bajtov) {
    const auto r = getrandom(b.data() + n, bajtov - n, 0);
    if (r > 0) n += static_cast<std::size_t>(r);
    else if (errno != EINTR) throw std::runtime_error("getrandom failed");
  }
  static const char* hex = "0123456789abcdef";
  std::string t;
  for (unsigned char c : b) {
    t += hex[c >> 4];
    t += hex[c & 15];
  }
  return t;
}

// Compares without leaking the position of the first difference through timing.
bool rovnake(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char r = 0;
  for (std::size_t i = 0; i < a.size(); ++i) r |= static_cast<unsigned char>(a[i] ^ b[i]);
  return r == 0;
}

// The events of one session, waiting for its stream.
struct Kanal {
  std::mutex m;
  std::condition_variable zmena;
  std::deque<std::string> udalosti;
  std::uint64_t generacia = 0;  // a newer stream replaces the older one
  bool zatvoreny = false;

  void pridaj(std::string u) {
    {
      std::lock_guard l(m);
      // Only the latest progress matters to a page that reads late.
      constexpr std::string_view priebeh = "{\"udalost\":\"priebeh\"";
      if (std::string_view(u).starts_with(priebeh) && !udalosti.empty() && std::string_view(udalosti.back()).starts_with(priebeh))
        udalosti.back() = std::move(u);
      else
        udalosti.push_back(std::move(u));
    }
    zmena.notify_all();
  }
  void zatvor() {
    {
      std::lock_guard l(m);
      zatvoreny = true;
    }
    zmena.notify_all();
  }
};

// Files of one opening arriving over several requests.
struct Nahravka {
  std::vector<app::NahranySubor> subory;
  std::uint64_t bajtov = 0;
};

struct Relacia {
  explicit Relacia(const app::NastaveniaRelacie& n) : jadro(n) {
    jadro.nastavOdber([k = kanal](std::string u) { k->pridaj(std::move(u)); });
  }
  ~Relacia() { kanal->zatvor(); }
  std::shared_ptr<Kanal> kanal = std::make_shared<Kanal>();
  app::Relacia jadro;
  std::atomic<Hodiny::rep> posledna{Hodiny::now().time_since_epoch().count()};
  std::mutex nahravkyZamok;
  std::map<std::string, Nahravka, std::less<>> nahravky;

  void dotkni() { posledna = Hodiny::now().time_since_epoch().count(); }
};

std::string jsonChyba(std::string_view kod) {
  std::string r = "{\"chyba\":\"";
  for (char c : kod)
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) r += c;
  return r + "\"}";
}

void odmietni(httplib::Response& res, int status, std::string_view kod) {
  res.status = status;
  res.set_content(jsonChyba(kod), "application/json");
}

// The last path segment of an uploaded file's name.
std::string menoSuboru(std::string_view meno) {
  const auto i = meno.find_last_of("/\\");
  if (i != std::string_view::npos) meno.remove_prefix(i + 1);
  return meno.empty() ? std::string("subor") : std::string(meno);
}

// RFC 6266 / 5987: an ASCII fallback and the UTF-8 name.
std::string dispozicia(std::string_view druh, std::string_view meno) {
  std::string ascii, kodovane;
  static const char* hex = "0123456789ABCDEF";
  for (unsigned char c : meno) {
    ascii += (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') ? static_cast<char>(c) : '_';
    if (std::isalnum(c) || c == '.' || c == '-' || c == '_') {
      kodovane += static_cast<char>(c);
    } else {
      kodovane += '%';
      kodovane += hex[c >> 4];
      kodovane += hex[c & 15];
    }
  }
  return std::string(druh) + "; filename=\"" + ascii + "\"; filename*=UTF-8''" + kodovane;
}

// Media types a browser may show in a tab of this origin without running anything of the file.
bool bezpecnyNaZobrazenie(std::string_view typ) {
  for (std::string_view t : {"application/pdf", "image/png", "image/jpeg", "image/gif", "image/webp", "text/plain"})
    if (typ == t) return true;
  return false;
}

}  // namespace

struct Server::Impl {
  explicit Impl(NastaveniaServera n) : nastavenia(std::move(n)), token(nahodneHex(32)) {}

  NastaveniaServera nastavenia;
  std::string token;
  int port = 0;
  httplib::Server http;
  std::thread vlakno, upratovac;
  std::atomic<bool> konci{false};
  std::mutex koniecZamok;
  std::condition_variable koniecZmena;

  mutable std::mutex relacieZamok;
  std::map<std::string, std::shared_ptr<Relacia>, std::less<>> relacie;

  std::string hostitel() const { return "127.0.0.1:" + std::to_string(port); }

  // Host and Origin must name the served loopback address: no other site, no rebound name.
  bool spravnyPovod(const httplib::Request& req) const {
    if (req.get_header_value("Host") != hostitel()) return false;
    if (req.has_header("Origin") && req.get_header_value("Origin") != "http://" + hostitel()) return false;
    return true;
  }

  bool spravnyToken(const httplib::Request& req) const {
    const auto t = req.has_header("X-Kvadrel-Token") ? req.get_header_value("X-Kvadrel-Token") : req.get_param_value("t");
    return rovnake(t, token);
  }

  std::shared_ptr<Relacia> relacia(const httplib::Request& req) {
    const auto id = req.has_header("X-Kvadrel-Relacia") ? req.get_header_value("X-Kvadrel-Relacia") : req.get_param_value("r");
    std::lock_guard l(relacieZamok);
    const auto it = relacie.find(id);
    if (it == relacie.end()) return nullptr;
    it->second->dotkni();
    return it->second;
  }

  void upratajPred(Hodiny::time_point hranica) {
    std::vector<std::shared_ptr<Relacia>> stare;  // destroyed outside the lock: they join their workers
    {
      std::lock_guard l(relacieZamok);
      for (auto it = relacie.begin(); it != relacie.end();) {
        if (Hodiny::time_point(Hodiny::duration(it->second->posledna.load())) < hranica) {
          it->second->kanal->zatvor();
          stare.push_back(std::move(it->second));
          it = relacie.erase(it);
        } else {
          ++it;
        }
      }
    }
  }

  void nastavTrasy();
  void nahraj(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& citac);
  void udalosti(const httplib::Request& req, httplib::Response& res);
};

void Server::Impl::nastavTrasy() {
  http.new_task_queue = [] { return new httplib::ThreadPool(kVlakien); };
  http.set_payload_max_length(static_cast<std::size_t>(kMaxNahravka) + (1u << 20));
  http.set_default_headers({{"Cache-Control", "no-store"},
                            {"X-Content-Type-Options", "nosniff"},
                            {"Referrer-Policy", "no-referrer"},
                            {"Cross-Origin-Resource-Policy", "same-origin"}});

  // Every request: the served address only; the API and the page also need the token.
  http.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
    if (!spravnyPovod(req)) {
      odmietni(res, 403, "povod");
      return httplib::Server::HandlerResponse::Handled;
    }
    const bool stranka = req.path == "/" || req.path == "/index.html";
    if ((stranka || req.path.starts_with("/api/")) && !spravnyToken(req)) {
      odmietni(res, 403, "token");
      return httplib::Server::HandlerResponse::Handled;
    }
    return httplib::Server::HandlerResponse::Unhandled;
  });

  // The standalone page holds no data and talks to no server: it needs no token (Host and Origin are
  // still checked above), and goes out under its own policy, which allows no network at all.
  http.Get(R"(/(index\.html|kvadrel\.js|kvadrel\.css|kvadrel\.html)?)", [](const httplib::Request& req, httplib::Response& res) {
    const auto a = web::najdiAsset(req.path);
    if (!a) return odmietni(res, 404, "nenajdene");
    if (!a->politika.empty()) res.set_header("Content-Security-Policy", std::string(a->politika));
    // `?stiahni=1` offers the standalone page as a file to keep (the address to give users).
    if (req.path == "/kvadrel.html" && req.get_param_value("stiahni") == "1")
      res.set_header("Content-Disposition", "attachment; filename=\"kvadrel.html\"");
    res.set_content(a->data.data(), a->data.size(), std::string(a->typ).c_str());
  });

  http.Post("/api/relacia", [this](const httplib::Request&, httplib::Response& res) {
    auto r = std::make_shared<Relacia>(nastavenia.relacia);
    const auto id = nahodneHex(16);
    {
      std::lock_guard l(relacieZamok);
      relacie.emplace(id, std::move(r));
    }
    res.set_content("{\"relacia\":\"" + id + "\"}", "application/json");
  });

  http.Post(R"(/api/prikaz/([a-z_]{1,40}))", [this](const httplib::Request& req, httplib::Response& res) {
    auto r = relacia(req);
    if (!r) return odmietni(res, 410, "relacia");
    res.set_content(r->jadro.vykonaj(req.matches[1].str(), req.body), "application/json");
  });

  http.Post("/api/nahraj", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& citac) {
    nahraj(req, res, citac);
  });

  http.Get("/api/udalosti", [this](const httplib::Request& req, httplib::Response& res) { udalosti(req, res); });

  http.Get(R"(/api/subor/([A-Za-z0-9_.-]{1,80}))", [this](const httplib::Request& req, httplib::Response& res) {
    auto r = relacia(req);
    if (!r) return odmietni(res, 410, "relacia");
    auto s = r->jadro.subor(req.matches[1].str());
    if (!s) return odmietni(res, 404, "subor");
    const bool zobraz = req.get_param_value("zobraz") == "1" && bezpecnyNaZobrazenie(s->typ);
    res.set_header("Content-Disposition", dispozicia(zobraz ? "inline" : "attachment", s->nazov));
    if (s->typ != "application/pdf") res.set_header("Content-Security-Policy", "sandbox; default-src 'none'; img-src 'self'");
    res.set_content(std::move(s->data), s->typ.empty() ? "application/octet-stream" : s->typ.c_str());
  });
}

// Multipart upload: fields `relativna` and files `subor` in the same order. Bytes are read as they
// arrive; a file over the per-file limit keeps its name and becomes an entry saying why, and so do
// the files beyond the per-opening limit. Requests of one opening share `davka`; the last one
// (`koniec=1`) hands the files to the session.
void Server::Impl::nahraj(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& citac) {
  auto r = relacia(req);
  if (!r) return odmietni(res, 410, "relacia");
  if (!req.is_multipart_form_data()) return odmietni(res, 400, "nahraj:multipart");
  const auto davka = req.get_param_value("davka");
  if (davka.empty() || davka.size() > 64) return odmietni(res, 400, "nahraj:davka");
  const bool koniec = req.get_param_value("koniec") != "0";

  Nahravka n;
  {
    std::lock_guard l(r->nahravkyZamok);
    if (auto it = r->nahravky.find(davka); it != r->nahravky.end()) {
      n = std::move(it->second);
      r->nahravky.erase(it);
    }
  }
  std::vector<std::string> relativne;
  const std::size_t prvy = n.subory.size();
  enum class Cast { ziadna, relativna, subor } cast = Cast::ziadna;
  bool zly = false;
  const bool ok = citac(
      [&](const httplib::MultipartFormData& hlavicka) {
        if (hlavicka.name == "relativna") {
          cast = Cast::relativna;
          relativne.emplace_back();
        } else if (hlavicka.name == "subor") {
          cast = Cast::subor;
          app::NahranySubor s;
          s.nazov = menoSuboru(hlavicka.filename);
          n.subory.push_back(std::move(s));
        } else {
          cast = Cast::ziadna;
        }
        return true;
      },
      [&](const char* data, std::size_t dlzka) {
        if (cast == Cast::relativna) {
          auto& t = relativne.back();
          if (t.size() + dlzka > kMaxRelativna) return !(zly = true);
          t.append(data, dlzka);
        } else if (cast == Cast::subor) {
          auto& s = n.subory.back();
          if (s.chyba) return true;
          if (auto chyba = app::chybaNahravky(s.data.size() + dlzka, n.bajtov + dlzka)) {
            n.bajtov -= s.data.size();
            std::string().swap(s.data);
            s.chyba = std::move(chyba);
          } else {
            s.data.append(data, dlzka);
            n.bajtov += dlzka;
          }
        }
        return true;
      });
  if (!ok || zly) return odmietni(res, 400, "nahraj:telo");
  for (std::size_t i = prvy, j = 0; i < n.subory.size(); ++i, ++j)
    if (j < relativne.size() && !relativne[j].empty()) n.subory[i].relativna = relativne[j];

  if (!koniec) {
    std::lock_guard l(r->nahravkyZamok);
    r->nahravky[davka] = std::move(n);
    res.set_content("{}", "application/json");
    return;
  }
  res.set_content(r->jadro.pridajSubory(std::move(n.subory)), "application/json");
}

// Server-sent events of one session; a newer stream of the same session ends the older one.
void Server::Impl::udalosti(const httplib::Request& req, httplib::Response& res) {
  auto r = relacia(req);
  if (!r) return odmietni(res, 410, "relacia");
  auto kanal = r->kanal;
  std::uint64_t moja;
  {
    std::lock_guard l(kanal->m);
    moja = ++kanal->generacia;
  }
  kanal->zmena.notify_all();
  std::weak_ptr<Relacia> slaba = r;
  res.set_header("X-Accel-Buffering", "no");
  res.set_chunked_content_provider("text/event-stream", [this, kanal, moja, slaba](std::size_t, httplib::DataSink& sink) {
    std::deque<std::string> naOdoslanie;
    {
      std::unique_lock l(kanal->m);
      kanal->zmena.wait_for(l, std::chrono::seconds(15), [&] {
        return konci || kanal->zatvoreny || kanal->generacia != moja || !kanal->udalosti.empty();
      });
      if (konci || kanal->zatvoreny || kanal->generacia != moja) {
        sink.done();
        return true;
      }
      naOdoslanie.swap(kanal->udalosti);
    }
    if (auto r = slaba.lock()) r->dotkni();  // an open stream keeps its page's session alive
    if (naOdoslanie.empty()) return sink.write(": \n\n", 3);
    while (!naOdoslanie.empty()) {
      const auto riadok = "data: " + naOdoslanie.front() + "\n\n";
      if (!sink.write(riadok.data(), riadok.size())) {
        std::lock_guard l(kanal->m);  // kept for the page's next stream
        kanal->udalosti.insert(kanal->udalosti.begin(), naOdoslanie.begin(), naOdoslanie.end());
        return false;
      }
      naOdoslanie.pop_front();
    }
    return true;
  });
}

Server::Server(NastaveniaServera n) : p_(std::make_unique<Impl>(std::move(n))) {}

Server::~Server() { zastav(); }

bool Server::spusti() {
  p_->nastavTrasy();
  if (p_->nastavenia.port == 0) {
    p_->port = p_->http.bind_to_any_port("127.0.0.1");
    if (p_->port <= 0) return false;
  } else {
    if (!p_->http.bind_to_port("127.0.0.1", p_->nastavenia.port)) return false;
    p_->port = p_->nastavenia.port;
  }
  p_->vlakno = std::thread([this] { p_->http.listen_after_bind(); });
  p_->upratovac = std::thread([this] {
    std::unique_lock l(p_->koniecZamok);
    while (!p_->koniecZmena.wait_for(l, std::chrono::seconds(30), [this] { return p_->konci.load(); }))
      p_->upratajPred(Hodiny::now() - p_->nastavenia.necinnost);
  });
  return true;
}

void Server::zastav() {
  {
    std::lock_guard l(p_->koniecZamok);
    if (p_->konci.exchange(true)) return;
  }
  p_->koniecZmena.notify_all();
  {
    std::lock_guard l(p_->relacieZamok);
    for (auto& [id, r] : p_->relacie) r->kanal->zatvor();
  }
  p_->http.stop();
  if (p_->vlakno.joinable()) p_->vlakno.join();
  if (p_->upratovac.joinable()) p_->upratovac.join();
  std::lock_guard l(p_->relacieZamok);
  p_->relacie.clear();
}

int Server::port() const { return p_->port; }
const std::string& Server::token() const { return p_->token; }
std::string Server::adresa() const { return "http://" + p_->hostitel() + "/?t=" + p_->token; }

std::size_t Server::pocetRelacii() const {
  std::lock_guard l(p_->relacieZamok);
  return p_->relacie.size();
}

void Server::upratajPred(std::chrono::steady_clock::time_point hranica) { p_->upratajPred(hranica); }

int spustiServe(NastaveniaServera n, bool otvorit) {
  // SIGINT and SIGTERM are taken by this thread alone (sigwait below); every thread started from
  // here on inherits the blocked mask.
  sigset_t signaly;
  sigemptyset(&signaly);
  sigaddset(&signaly, SIGINT);
  sigaddset(&signaly, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &signaly, nullptr);

  const int port = n.port;
  Server server(std::move(n));
  if (!server.spusti()) {
    std::cerr << "kvadrel serve: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  const auto adresa = server.adresa();
  std::cout << adresa << std::endl;
  if (otvorit) {
    // No shell: the address is one argument of xdg-open.
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(adresa.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0)
      std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    else
      std::cerr << "kvadrel serve: cannot start xdg-open; open the address above in a browser\n";
  }
  int signal = 0;
  sigwait(&signaly, &signal);
  server.zastav();
  return 0;
}

}  // namespace kvadrel::server
