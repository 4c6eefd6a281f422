// The local HTTP mode over real sockets: who may call it, sessions, uploads with their limits,
// events and downloads.
#include <gtest/gtest.h>
#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>
#include <openssl/sha.h>

#include "intake/ukazka.h"
#include "server/server.h"
#include "subory/subory.h"
#include "web/web.h"
#include "zaklad/base64.h"

namespace kvadrel {
namespace {

using J = nlohmann::json;
using namespace std::chrono_literals;

class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server::NastaveniaServera n;
    // A fixed date for the sessions keeps their output the same from run to run.
    n.relacia.dnes = "2026-11-01";
    server_ = std::make_unique<server::Server>(std::move(n));
    ASSERT_TRUE(server_->spusti());
    klient_ = std::make_unique<httplib::Client>("127.0.0.1", server_->port());
    // A 60-second read timeout leaves room for slow loads before the client gives up.
    klient_->set_read_timeout(60, 0);
  }

  // Every API request carries the token; the session header is added only when a session is named.
  httplib::Headers hlavicky(const std::string& relacia = "") const {
    httplib::Headers h{{"X-Kvadrel-Token", server_->token()}};
    if (!relacia.empty()) h.emplace("X-Kvadrel-Relacia", relacia);
    return h;
  }

  std::string novaRelacia() {
    auto r = klient_->Post("/api/relacia", hlavicky(), "", "application/json");
    EXPECT_TRUE(r);
    if (!r) return {};
    EXPECT_EQ(r->status, 200);
    return J::parse(r->body).at("relacia").get<std::string>();
  }

  // A command is a POST to /api/prikaz/<name> with its arguments as a JSON body.
  J prikaz(const std::string& relacia, const std::string& meno, const J& argumenty = J::object()) {
    auto r = klient_->Post(("/api/prikaz/" + meno).c_str(), hlavicky(relacia), argumenty.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200);
    // Parsing with exceptions off turns a malformed body into a discarded value instead of
    // throwing inside the test.
    return r ? J::parse(r->body, nullptr, false) : J();
  }

  // The collection once the session's loading is over.
  J polozkyPoNacitani(const std::string& relacia) {
    // The state is polled every 50 ms up to 600 times, about 30 seconds, until data.nacitavanie is
    // null.
    for (int i = 0; i < 600; ++i) {
      const auto o = prikaz(relacia, "stav");
      if (o.contains("data") && o["data"]["nacitavanie"].is_null()) return o["data"]["polozky"];
      std::this_thread::sleep_for(50ms);
    }
    ADD_FAILURE() << "loading did not finish";
    return J::array();
  }

  httplib::Result nahraj(const std::string& relacia, const httplib::MultipartFormDataItems& casti,
                         const std::string& davka = "d1", const char* koniec = "1") {
    // davka names the opening; koniec=1 closes it and starts the load, while koniec=0 leaves it
    // open for more requests.
    const auto cesta = "/api/nahraj?davka=" + davka + "&koniec=" + koniec;
    return klient_->Post(cesta.c_str(), hlavicky(relacia), casti);
  }

  std::unique_ptr<server::Server> server_;
  std::unique_ptr<httplib::Client> klient_;
};

TEST_F(ServerTest, OnlyTheServedAddressWithTheTokenGetsIn) {
  const auto hostitel = "127.0.0.1:" + std::to_string(server_->port());
  struct Pripad {
    const char* nazov;
    httplib::Headers hlavicky;
    int status;
  };
  // The wrong token has the same length as the real one, so the check cannot be passed on length
  // alone.
  const Pripad pripady[] = {
      {"no token", {}, 403},
      {"wrong token", {{"X-Kvadrel-Token", std::string(server_->token().size(), 'a')}}, 403},
      {"short token", {{"X-Kvadrel-Token", server_->token().substr(1)}}, 403},
      {"other host name", {{"X-Kvadrel-Token", server_->token()}, {"Host", "localhost:" + std::to_string(server_->port())}}, 403},
      {"rebound host", {{"X-Kvadrel-Token", server_->token()}, {"Host", "evil.example"}}, 403},
      {"foreign origin", {{"X-Kvadrel-Token", server_->token()}, {"Origin", "http://evil.example"}}, 403},
      {"origin on another port", {{"X-Kvadrel-Token", server_->token()}, {"Origin", "http://127.0.0.1:1"}}, 403},
      {"served origin", {{"X-Kvadrel-Token", server_->token()}, {"Origin", "http://" + hostitel}}, 200},
      {"no origin", {{"X-Kvadrel-Token", server_->token()}}, 200},
  };
  for (const auto& p : pripady) {
    auto r = klient_->Post("/api/relacia", p.hlavicky, "", "application/json");
    ASSERT_TRUE(r) << p.nazov;
    EXPECT_EQ(r->status, p.status) << p.nazov;
  }
  // Only the two cases answered 200 created a session, which shows that refused requests create
  // none.
  EXPECT_EQ(server_->pocetRelacii(), 2u);

  // The token in the query serves the page and the streams that cannot set headers.
  EXPECT_EQ(klient_->Get("/")->status, 403);
  // A token in the query t opens the page, but the Host check still applies there.
  EXPECT_EQ(klient_->Get(("/?t=" + server_->token()).c_str())->status, 200);
  EXPECT_EQ(klient_->Get(("/?t=" + server_->token()).c_str(), {{"Host", "evil.example"}})->status, 403);
  // A wrong query token is refused with 403 before the session r is looked at.
  EXPECT_EQ(klient_->Get("/api/udalosti?t=wrong&r=x")->status, 403);
}

TEST_F(ServerTest, PageUnderTheSecurityPolicyAssetsWithoutToken) {
  auto r = klient_->Get(("/?t=" + server_->token()).c_str());
  ASSERT_TRUE(r);
  EXPECT_NE(r->body.find("<div id=\"app\">"), std::string::npos);
  const auto csp = r->get_header_value("Content-Security-Policy");
  EXPECT_NE(csp.find("script-src 'self';"), std::string::npos) << csp;
  EXPECT_NE(csp.find("object-src 'none'"), std::string::npos) << csp;
  EXPECT_EQ(r->body.find("<script>"), std::string::npos) << "inline script without a hash";
  for (const char* a : {"/kvadrel.js", "/kvadrel.css"}) {
    auto x = klient_->Get(a);
    ASSERT_TRUE(x);
    EXPECT_EQ(x->status, 200) << a;
    EXPECT_FALSE(x->body.empty()) << a;
  }
  // Paths outside the served assets answer 404, including one that climbs with .. and a JSON file.
  EXPECT_EQ(klient_->Get("/../etc/passwd")->status, 404);
  EXPECT_EQ(klient_->Get("/kvadrel.json")->status, 404);
}

// The standalone page needs no token (it holds no data) but passes the Host check; it goes out under
// its own policy, which names its one inline script by hash and allows no network. Without the
// WebAssembly build the address does not exist.
TEST_F(ServerTest, StandalonePageWithoutTokenUnderItsOwnPolicy) {
  // The Host check comes first, so a foreign host gets 403 even in builds that have no standalone
  // page.
  EXPECT_EQ(klient_->Get("/kvadrel.html", {{"Host", "evil.example"}})->status, 403);
  auto r = klient_->Get("/kvadrel.html");
  ASSERT_TRUE(r);
  if (web::politikaSamostatnej().empty()) {
    EXPECT_EQ(r->status, 404);
    GTEST_SKIP() << "this build carries no standalone page";
  }
  ASSERT_EQ(r->status, 200);
  const auto csp = r->get_header_value("Content-Security-Policy");
  EXPECT_EQ(csp, web::politikaSamostatnej());
  EXPECT_NE(r->body.find("<meta http-equiv=\"Content-Security-Policy\" content=\"" + csp + "\">"), std::string::npos);
  for (const char* zakazane : {"connect-src", "'self'", "'unsafe-eval'", "http:", "https:"})
    EXPECT_EQ(csp.find(zakazane), std::string::npos) << zakazane << " in " << csp;
  EXPECT_NE(csp.find("default-src 'none'"), std::string::npos) << csp;
  // Exactly one script runs, and the policy names it by its SHA-256.
  const auto od = r->body.find("<script>");
  ASSERT_NE(od, std::string::npos);
  const auto po = r->body.find("</script>", od);
  EXPECT_EQ(r->body.find("<script>", od + 1), std::string::npos) << "a second inline script";
  // The offset 8 skips the "<script>" tag, so the substring is exactly the script body that the
  // hash covers.
  const auto skript = r->body.substr(od + 8, po - od - 8);
  unsigned char hash[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(skript.data()), skript.size(), hash);
  // The policy names the script as 'sha256-' followed by the base64 of the 32-byte digest.
  EXPECT_NE(csp.find("'sha256-" + kodujBase64({reinterpret_cast<const char*>(hash), sizeof hash}) + "'"), std::string::npos) << csp;
  EXPECT_EQ(r->body.find(" src="), std::string::npos) << "the page refers to a file beside it";
  // With stiahni=1 the same bytes come back as a download named kvadrel.html.
  auto stiahni = klient_->Get("/kvadrel.html?stiahni=1");
  ASSERT_TRUE(stiahni);
  EXPECT_EQ(stiahni->get_header_value("Content-Disposition"), "attachment; filename=\"kvadrel.html\"");
  EXPECT_EQ(stiahni->body, r->body);
}

TEST_F(ServerTest, SessionsAreSeparateAndDroppedWhenIdle) {
  const auto a = novaRelacia(), b = novaRelacia();
  ASSERT_NE(a, b);
  // zaciatok returns the state under "stav", while the stav command returns it under "data".
  EXPECT_EQ(prikaz(a, "zaciatok", {{"jazyk", "en"}})["stav"]["jazyk"], "en");
  EXPECT_EQ(prikaz(b, "zaciatok", {{"jazyk", "sk"}})["stav"]["jazyk"], "sk");
  EXPECT_EQ(prikaz(a, "stav")["data"]["jazyk"], "en");

  // An unknown session id answers 410, not 403, since the token is valid.
  auto r = klient_->Post("/api/prikaz/stav", hlavicky("nie-je"), "{}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 410);

  // upratajPred drops the sessions last used before the given time: a cutoff an hour ago keeps
  // both, one second ahead drops both.
  server_->upratajPred(std::chrono::steady_clock::now() - 1h);
  EXPECT_EQ(server_->pocetRelacii(), 2u);
  server_->upratajPred(std::chrono::steady_clock::now() + 1s);
  EXPECT_EQ(server_->pocetRelacii(), 0u);
  r = klient_->Post("/api/prikaz/stav", hlavicky(a), "{}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 410);
}

TEST_F(ServerTest, UploadInSeveralRequestsIsOneOpeningWithRelativePaths) {
  const auto rel = novaRelacia();
  const std::string xml(ukazkaXml());
  // Each "relativna" part pairs with the "subor" part after it; this first request of opening d7
  // leaves it open.
  auto r = nahraj(rel, {{"relativna", "faktury/2026/a.xml", "", ""}, {"subor", xml, "a.xml", "text/xml"}}, "d7", "0");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // An empty relative path and a Windows-style file name give the entry the name b.xml and no
  // "relativna" key.
  r = nahraj(rel, {{"relativna", "", "", ""}, {"subor", xml, "C:\\x\\b.xml", "text/xml"}}, "d7", "1");
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  const auto polozky = polozkyPoNacitani(rel);
  ASSERT_EQ(polozky.size(), 2u);
  EXPECT_EQ(polozky[0]["zdroj"]["relativna"], "faktury/2026/a.xml");
  EXPECT_EQ(polozky[1]["zdroj"]["nazov"], "b.xml");
  EXPECT_FALSE(polozky[1]["zdroj"].contains("relativna"));
  EXPECT_EQ(prikaz(rel, "stav")["data"]["pohlad"], "zoznam") << "two files of one opening show the list";

  // An upload sent as plain JSON, not multipart, is refused with 400.
  r = klient_->Post("/api/nahraj?davka=x&koniec=1", hlavicky(rel), "{}", "application/json");
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 400) << "not multipart";
}

TEST_F(ServerTest, AFileOverTheLimitBecomesAnEntrySayingWhy) {
  const auto rel = novaRelacia();
  // One byte over subory::kMaxVelkost; the entry keeps its place and its error, and the next file
  // in the same request still loads.
  const std::string velky(subory::kMaxVelkost + 1, ' ');
  auto r = nahraj(rel, {{"relativna", "velky.xml", "", ""}, {"subor", velky, "velky.xml", "text/xml"},
                        {"relativna", "ukazka.xml", "", ""}, {"subor", std::string(ukazkaXml()), "ukazka.xml", "text/xml"}});
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  const auto polozky = polozkyPoNacitani(rel);
  ASSERT_EQ(polozky.size(), 2u);
  EXPECT_EQ(polozky[0]["zdroj"]["nazov"], "velky.xml");
  EXPECT_NE(polozky[0]["chyba"].get<std::string>().find("súbor je príliš veľký"), std::string::npos) << polozky[0]["chyba"];
  EXPECT_TRUE(polozky[1].contains("doklad"));
}

TEST_F(ServerTest, EventsReportTheFinishedLoad) {
  const auto rel = novaRelacia();
  std::atomic<bool> nacitane = false;
  std::thread citac([&] {
    httplib::Client k("127.0.0.1", server_->port());
    k.set_read_timeout(30, 0);
    std::string prijate;
    // A stream cannot set headers, so the token and session travel as t and r; the callback
    // returns false to stop reading once the event has arrived.
    k.Get(("/api/udalosti?t=" + server_->token() + "&r=" + rel).c_str(), [&](const char* d, std::size_t n) {
      prijate.append(d, n);
      if (prijate.find("data: {\"udalost\":\"nacitane\"") != std::string::npos) nacitane = true;
      return !nacitane;
    });
  });
  // The pause lets the reader subscribe before the upload, so the nacitane event is sent while it
  // listens.
  std::this_thread::sleep_for(100ms);
  auto r = nahraj(rel, {{"relativna", "", "", ""}, {"subor", std::string(ukazkaXml()), "ukazka.xml", "text/xml"}});
  ASSERT_TRUE(r);
  citac.join();
  EXPECT_TRUE(nacitane);
}

TEST_F(ServerTest, DownloadsNeedTokenSessionAndAKnownId) {
  const auto rel = novaRelacia();
  // An unknown id gives 404, an unknown session 410 and a missing token 403.
  EXPECT_EQ(klient_->Get(("/api/subor/nie?t=" + server_->token() + "&r=" + rel).c_str())->status, 404);
  EXPECT_EQ(klient_->Get(("/api/subor/nie?t=" + server_->token() + "&r=ina").c_str())->status, 410);
  EXPECT_EQ(klient_->Get(("/api/subor/nie?r=" + rel).c_str())->status, 403);
  // An encoded .. path is treated as an unknown id.
  EXPECT_EQ(klient_->Get(("/api/subor/..%2f..%2fetc?t=" + server_->token() + "&r=" + rel).c_str())->status, 404);
}

TEST_F(ServerTest, DownloadByIdAsAttachment) {
  const auto rel = novaRelacia();
  nahraj(rel, {{"relativna", "", "", ""}, {"subor", std::string(ukazkaXml()), "ukazka.xml", "text/xml"}});
  polozkyPoNacitani(rel);
  // The uloz-xml action offers a file through a ponukniSubor effect that carries its download id.
  const auto o = prikaz(rel, "akcia", {{"akcia", "uloz-xml"}});
  std::string id;
  for (const auto& e : o["efekty"])
    if (e["typ"] == "ponukniSubor") id = e["id"];
  ASSERT_FALSE(id.empty()) << o;
  const auto cesta = "/api/subor/" + id + "?t=" + server_->token() + "&r=" + rel;
  auto r = klient_->Get(cesta.c_str());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 200);
  // The download returns the sample's bytes unchanged.
  EXPECT_EQ(r->body, ukazkaXml());
  EXPECT_TRUE(r->get_header_value("Content-Disposition").starts_with("attachment; filename=")) << r->get_header_value("Content-Disposition");

  // Ids belong to one session: the same id fetched under a fresh session gives 404.
  EXPECT_EQ(klient_->Get(("/api/subor/" + id + "?t=" + server_->token() + "&r=" + novaRelacia()).c_str())->status, 404)
      << "another page's session cannot fetch it";
}

// A port another server holds is an error, not shared: requests cannot reach the wrong server.
TEST_F(ServerTest, APortInUseIsAnError) {
  // Asking for the port the fixture already serves must make spusti fail.
  server::NastaveniaServera n;
  n.port = server_->port();
  server::Server druhy(std::move(n));
  EXPECT_FALSE(druhy.spusti());
}

// More open pages (each holding an event stream) than the old fixed pool of 32 threads: a new
// request is still answered.
TEST_F(ServerTest, OpenEventStreamsDoNotStarveRequests) {
  // Raw sockets keep 40 event streams open at once, each on its own session.
  std::vector<int> prudy;
  for (int i = 0; i < 40; ++i) {
    const auto rel = novaRelacia();
    ASSERT_FALSE(rel.empty()) << "no answer after " << i << " open streams";
    const auto s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<std::uint16_t>(server_->port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    // A hand-written HTTP/1.1 request with the served Host header, since any other host is
    // refused.
    const auto ziadost = "GET /api/udalosti?t=" + server_->token() + "&r=" + rel + " HTTP/1.1\r\nHost: 127.0.0.1:" +
                         std::to_string(server_->port()) + "\r\n\r\n";
    ASSERT_EQ(send(s, ziadost.data(), ziadost.size(), 0), static_cast<ssize_t>(ziadost.size()));
    char b[64];
    ASSERT_GT(recv(s, b, sizeof b, 0), 0);  // the stream is open: its headers arrived
    prudy.push_back(s);
  }
  // With a 10-second timeout, a server with no thread left makes this request fail rather than
  // hang the test.
  klient_->set_read_timeout(10, 0);
  EXPECT_FALSE(novaRelacia().empty());
  for (auto s : prudy) close(s);
}

// Sessions are capped: the one unused the longest goes first.
TEST(Server, SessionsAreCappedOldestIdleFirst) {
  server::NastaveniaServera n;
  // The cap is three sessions.
  n.maxRelacii = 3;
  server::Server s(std::move(n));
  ASSERT_TRUE(s.spusti());
  httplib::Client k("127.0.0.1", s.port());
  const httplib::Headers h{{"X-Kvadrel-Token", s.token()}};
  std::vector<std::string> relacie;
  auto stav = [&](const std::string& rel) {
    auto hr = h;
    hr.emplace("X-Kvadrel-Relacia", rel);
    return k.Post("/api/prikaz/stav", hr, "{}", "application/json")->status;
  };
  for (int i = 0; i < 3; ++i) relacie.push_back(J::parse(k.Post("/api/relacia", h, "", "application/json")->body)["relacia"]);
  // The pause separates the last-use times so that the order of eviction is certain.
  std::this_thread::sleep_for(5ms);
  EXPECT_EQ(stav(relacie[0]), 200);  // the first is used again: the second is now the oldest
  // The fourth session pushes out the least recently used one: relacie[1], since relacie[0] was
  // used after it.
  relacie.push_back(J::parse(k.Post("/api/relacia", h, "", "application/json")->body)["relacia"]);
  EXPECT_EQ(s.pocetRelacii(), 3u);
  EXPECT_EQ(stav(relacie[1]), 410);
  for (const int i : {0, 2, 3}) EXPECT_EQ(stav(relacie[static_cast<std::size_t>(i)]), 200) << i;
}

// Unfinished openings (`koniec=0`) are bounded per session and dropped when idle; the rest of a
// dropped opening is refused rather than loaded as a smaller one.
TEST_F(ServerTest, UnfinishedUploadsAreBounded) {
  const auto rel = novaRelacia();
  const std::string xml(ukazkaXml());
  const httplib::MultipartFormDataItems subor{{"relativna", "", "", ""}, {"subor", xml, "a.xml", "text/xml"}};
  // Five unfinished openings d0 to d4, 2 ms apart so their ages differ.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(nahraj(rel, subor, "d" + std::to_string(i), "0")->status, 200);
    std::this_thread::sleep_for(2ms);
  }
  // Adding the fifth dropped d0, so its closing request is refused with 410 instead of loading one
  // file.
  EXPECT_EQ(nahraj(rel, subor, "d0", "1")->status, 410) << "the oldest of five was dropped";
  EXPECT_EQ(nahraj(rel, subor, "d4", "1")->status, 200);
  // d4 holds two files, one from its open request and one from its closing request.
  EXPECT_EQ(polozkyPoNacitani(rel).size(), 2u);

  // Three minutes on: the session (idle up to 30) stays, openings idle over 2 minutes go.
  server_->upratajPred(std::chrono::steady_clock::now() - 30min + 3min);
  EXPECT_EQ(server_->pocetRelacii(), 1u);
  // d1 survived the cap but has been idle past 2 minutes at the shifted time, so it is gone.
  EXPECT_EQ(nahraj(rel, subor, "d1", "1")->status, 410);
}

// Error answers carry a policy too.
TEST_F(ServerTest, ErrorAnswersCarryAPolicy) {
  // A GET without a token on a POST route and an unknown path with a token both fail, and each
  // answer still carries the strict policy.
  for (const auto& cesta : {std::string("/api/prikaz/stav"), std::string("/neznama?t=") + server_->token()}) {
    auto r = klient_->Get(cesta.c_str());
    ASSERT_TRUE(r);
    EXPECT_GE(r->status, 400);
    EXPECT_EQ(r->get_header_value("Content-Security-Policy"), "default-src 'none'; sandbox") << cesta;
  }
}

}  // namespace
}  // namespace kvadrel
