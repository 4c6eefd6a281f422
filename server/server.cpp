#include "server.h"

#include <signal.h>
#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>

#include <algorithm>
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
// Connections are served each on a thread of a pool that grows while all are busy (an open event
// stream holds one for its page's lifetime), up to this many; past it, connections wait.
constexpr std::size_t kMaxVlakien = 512;
// Files of unfinished openings (`koniec=0`) one session may hold, and how long they wait for the
// next request of their opening.
constexpr std::size_t kMaxNedokoncenych = 4;
constexpr auto kNecinnostNahravky = std::chrono::minutes(2);
// Openings dropped for the limits above are remembered (so many per session), so that the rest of
// such an opening is refused instead of loading as a smaller one.
constexpr std::size_t kZapamatanychZahodenych = 64;

// A task queue whose threads grow with the work: a new thread whenever every thread is busy, up
// to `max`; threads are kept until shutdown.
class RastuciPool : public httplib::TaskQueue {
 public:
  explicit RastuciPool(std::size_t max) : max_(max) {}
  ~RastuciPool() override = default;

  void enqueue(std::function<void()> fn) override {
    std::unique_lock l(m_);
    ulohy_.push_back(std::move(fn));
    if (volnych_ < ulohy_.size() && vlakna_.size() < max_) vlakna_.emplace_back([this] { pracuj(); });
    else zmena_.notify_one();
  }

  void shutdown() override {
    {
      std::lock_guard l(m_);
      koniec_ = true;
    }
    zmena_.notify_all();
    std::vector<std::thread> vlakna;
    {
      std::lock_guard l(m_);
      vlakna.swap(vlakna_);
    }
    for (auto& t : vlakna) t.join();
  }

 private:
  void pracuj() {
    for (;;) {
      std::function<void()> uloha;
      {
        std::unique_lock l(m_);
        ++volnych_;
        zmena_.wait(l, [&] { return koniec_ || !ulohy_.empty(); });
        --volnych_;
        if (ulohy_.empty()) return;  // shutting down with nothing left
        uloha = std::move(ulohy_.front());
        ulohy_.pop_front();
      }
      uloha();
    }
  }

  const std::size_t max_;
  std::mutex m_;
  std::condition_variable zmena_;
  std::deque<std::function<void()>> ulohy_;
  std::vector<std::thread> vlakna_;
  std::size_t volnych_ = 0;
  bool koniec_ = false;
};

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
  Hodiny::time_point posledna = Hodiny::now();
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
  std::deque<std::string> zahodene;  // ids of openings dropped unfinished, newest last

  void dotkni() { posledna = Hodiny::now().time_since_epoch().count(); }

  // Drops the unfinished opening `it` (under `nahravkyZamok`).
  void zahod(std::map<std::string, Nahravka, std::less<>>::iterator it) {
    zahodene.push_back(it->first);
    if (zahodene.size() > kZapamatanychZahodenych) zahodene.pop_front();
    nahravky.erase(it);
  }
  // Drops unfinished openings idle since before `hranica`.
  void upratajNahravky(Hodiny::time_point hranica) {
    std::lock_guard l(nahravkyZamok);
    for (auto it = nahravky.begin(); it != nahravky.end();) {
      auto dalsi = std::next(it);
      if (it->second.posledna < hranica) zahod(it);
      it = dalsi;
    }
  }
};

std::string jsonChyba(std::string_view kod) {
  std::string r = "{\"chyba\":\"";
  for (char c : kod)
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) r += c;
  return r + "\"}";
}

// An error answer: JSON under a policy that lets nothing run, like every other answer that is not
// the page.
void odmietni(httplib::Response& res, int status, std::string_view kod) {
  res.status = status;
  if (!res.has_header("Content-Security-Policy")) res.set_header("Content-Security-Policy", "default-src 'none'; sandbox");
  res.set_content(jsonChyba(kod), "application/json");
}

// Sends a body as it is. A finished string would be compressed by the library for every browser
// that accepts it, with Brotli at its slowest setting (some 70 ms for the 46 KB script, 30-60 ms for
// a list answer, many times the answer's own work), which over the loopback only costs time; a body
// given with its length through a provider goes out untouched. `drzitel` keeps the bytes alive.
void odosliBezKompresie(httplib::Response& res, std::string_view telo, const char* typ,
                        std::shared_ptr<const void> drzitel = nullptr) {
  if (telo.empty()) return res.set_content(std::string(), typ);
  res.set_content_provider(telo.size(), typ, [telo, drzitel](std::size_t od, std::size_t dlzka, httplib::DataSink& sink) {
    return sink.write(telo.data() + od, std::min(dlzka, telo.size() - od));
  });
}

void odosliText(httplib::Response& res, std::string telo, const char* typ) {
  auto data = std::make_shared<const std::string>(std::move(telo));
  odosliBezKompresie(res, *data, typ, data);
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

// The media type an attachment is served as: one of a short list of known types, else a download of
// unknown bytes. The document names the type; it never reaches the header unchecked.
std::string typNaOdoslanie(std::string_view typ) {
  for (std::string_view t : {"application/pdf", "image/png", "image/jpeg", "image/gif", "image/webp", "image/tiff",
                             "text/plain", "text/csv", "text/xml", "application/xml", "application/zip", "application/json",
                             "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
                             "application/vnd.oasis.opendocument.spreadsheet", "application/vnd.ms-excel",
                             "application/msword", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"})
    if (typ == t) return std::string(t);
  return "application/octet-stream";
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
  std::atomic<bool> pocuvanieSkoncilo{false};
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
      // `hranica` is "now" less the session idle time; unfinished openings wait a shorter time.
      for (auto& [id, r] : relacie) r->upratajNahravky(hranica + nastavenia.necinnost - kNecinnostNahravky);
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
  http.new_task_queue = [] { return new RastuciPool(kMaxVlakien); };
  // SO_REUSEADDR only (the library's default adds SO_REUSEPORT): a port another server holds is an
  // error, not shared with it.
  http.set_socket_options([](socket_t sock) {
    int ano = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &ano, sizeof ano);
  });
  // Headers and body leave in separate writes: without it the body waits for the browser's delayed
  // acknowledgement of the headers (40 ms on Linux) on a kept-alive connection.
  http.set_tcp_nodelay(true);
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (res.body.empty()) odmietni(res, res.status, "chyba");
  });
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
    odosliBezKompresie(res, a->data, std::string(a->typ).c_str());
  });

  http.Post("/api/relacia", [this](const httplib::Request&, httplib::Response& res) {
    auto r = std::make_shared<Relacia>(nastavenia.relacia);
    const auto id = nahodneHex(16);
    std::shared_ptr<Relacia> stara;  // destroyed outside the lock: it joins its workers
    {
      std::lock_guard l(relacieZamok);
      // At the cap, the session unused the longest makes room (an open page's stream keeps its
      // own in use).
      if (relacie.size() >= std::max<std::size_t>(nastavenia.maxRelacii, 1)) {
        auto najstarsia = relacie.begin();
        for (auto it = relacie.begin(); it != relacie.end(); ++it)
          if (it->second->posledna.load() < najstarsia->second->posledna.load()) najstarsia = it;
        najstarsia->second->kanal->zatvor();
        stara = std::move(najstarsia->second);
        relacie.erase(najstarsia);
      }
      relacie.emplace(id, std::move(r));
    }
    odosliText(res, "{\"relacia\":\"" + id + "\"}", "application/json");
  });

  http.Post(R"(/api/prikaz/([a-z_]{1,40}))", [this](const httplib::Request& req, httplib::Response& res) {
    auto r = relacia(req);
    if (!r) return odmietni(res, 410, "relacia");
    odosliText(res, r->jadro.vykonaj(req.matches[1].str(), req.body), "application/json");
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
    const auto typ = typNaOdoslanie(s->typ);
    if (typ != "application/pdf") res.set_header("Content-Security-Policy", "sandbox; default-src 'none'; img-src 'self'");
    odosliText(res, std::move(s->data), typ.c_str());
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
  std::uint64_t inych = 0;  // bytes of the session's other unfinished openings
  {
    std::lock_guard l(r->nahravkyZamok);
    if (std::find(r->zahodene.begin(), r->zahodene.end(), davka) != r->zahodene.end())
      return odmietni(res, 410, "nahraj:zahodena");
    if (auto it = r->nahravky.find(davka); it != r->nahravky.end()) {
      n = std::move(it->second);
      r->nahravky.erase(it);
    }
    for (const auto& [id, ina] : r->nahravky) inych += ina.bajtov;
  }
  // The session's unfinished openings together stay within one opening's limit.
  const std::uint64_t limit = kMaxNahravka - std::min(inych, kMaxNahravka);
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
          // The opening's bytes count with those of the session's other unfinished openings.
          if (auto chyba = app::chybaNahravky(s.data.size() + dlzka, n.bajtov + dlzka + (kMaxNahravka - limit))) {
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
    n.posledna = Hodiny::now();
    // Past the count, the opening idle the longest is dropped.
    while (r->nahravky.size() >= kMaxNedokoncenych) {
      auto najstarsia = r->nahravky.begin();
      for (auto it = r->nahravky.begin(); it != r->nahravky.end(); ++it)
        if (it->second.posledna < najstarsia->second.posledna) najstarsia = it;
      r->zahod(najstarsia);
    }
    r->nahravky[davka] = std::move(n);
    odosliText(res, "{}", "application/json");
    return;
  }
  odosliText(res, r->jadro.pridajSubory(std::move(n.subory)), "application/json");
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
  p_->vlakno = std::thread([this] {
    p_->http.listen_after_bind();
    p_->pocuvanieSkoncilo = true;
  });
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
  // The library's stop() does nothing until the listening loop has started, and a stop that comes
  // earlier would leave the loop running forever: wait for the loop, then stop it once.
  if (p_->vlakno.joinable()) {
    while (!p_->pocuvanieSkoncilo.load()) {
      if (p_->http.is_running()) {
        p_->http.stop();
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    p_->vlakno.join();
  }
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
    std::cerr << "kvadrel serve: cannot listen on 127.0.0.1:" << port << " (the port is in use or not allowed)\n";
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
