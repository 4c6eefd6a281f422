// The desktop application: GtkApplication with one window "main" holding a WebKit web view, the page
// served from inside the executable, the host bridge, the opened-files queue and the file drop.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <nlohmann/json.hpp>

#include "platforma_gtk.h"
#include "prikazy/politika.h"
#include "prikazy/prikazy.h"
#include "spustenie.h"

namespace kvadrel::zdroje {
// Runs a GtkApplication whose single window hosts a WebKit web view that loads pages from the
// kvadrel scheme, with each request answered from pripojenie.aktiva and a content security policy.
// The page calls into C++ through two script message handlers. kvadrelHostitel commands go to
// hostitel::vykonajPrikaz, either inline or on the thread pool as vlaknoPrikazu decides, while
// kvadrel commands always run pripojenie.prikaz on the pool. Host-to-page traffic is JavaScript
// evaluated on window.__kvdMost, for host events and for events from pripojenie.nastavOdber.
// Startup builds the web context and pool before activate or open creates the window; under the
// automation option only a WebDriver session's request creates it. All state lives in one heap
// Aplikacia handed to every callback as user data.
std::string_view mostHostitela();
}

namespace kvadrel::desktop {

namespace {
using json = nlohmann::json;

// Application ID given to gtk_application_new, also used as the window's icon name.
constexpr const char* kIdAplikacie = "sk.kvadrel.Kvadrel";
// Scheme registered in naStart; naRozhodnutie lets navigations to any URI starting with it plus a
// colon through.
constexpr const char* kSchema = "kvadrel";
constexpr const char* kKorenStranky = "kvadrel://app";

// Per-window settings: oznacenie picks the entry and names the widget, obsah is the path loaded
// under kKorenStranky, and the minimum sizes become geometry hints and a floor for a stored size.
struct KonfiguraciaOkna {
  std::string_view oznacenie, titul, obsah;
  int sirka, vyska, minSirka, minVyska;
};
// The only entry: naStart must find "main" here or startup ends.
constexpr KonfiguraciaOkna kOkna[] = {{"main", "Kvadrel", "/index.html", 1280, 840, 800, 560}};

// Linear search by name; nullptr when nothing matches, which naStart turns into a fatal error.
const KonfiguraciaOkna* konfiguraciaOkna(std::string_view oznacenie) {
  for (const auto& k : kOkna)
    if (k.oznacenie == oznacenie) return &k;
  return nullptr;
}

// Prints the reason and exits with status 1, for startup conditions the window cannot run without.
[[noreturn]] void zlyhanie(const std::string& pricina) {
  std::cerr << "chyba pri spúšťaní appky: " << pricina << std::endl;
  std::exit(1);
}

// Shared state of the whole run, handed as user data to every signal handler and captured by
// worker tasks, so it must outlive them all (see spusti).
struct Aplikacia {
  Pripojenie pripojenie;
  hostitel::StavAppky stav;
  PlatformaGtk platforma;
  GtkApplication* app = nullptr;
  // Web context owning the kvadrel scheme handler; created in naStart, released in spusti.
  WebKitWebContext* kontext = nullptr;
  // Worker pool for commands; each task is a heap std::function that the pool's function frees
  // after running it.
  GThreadPool* pracovnici = nullptr;
  // Set by vytvorOkno and nulled by the window's destroy handler, so null means no window;
  // callbacks check it before use.
  GtkWindow* okno = nullptr;
  WebKitWebView* web = nullptr;
  const KonfiguraciaOkna* konfiguracia = nullptr;
  // Set by naMozlosti from the automation option before startup runs.
  bool automatizacia = false;
  std::vector<std::string> tahane;  // paths of the drag in progress
  GdkDragContext* tahanie = nullptr;  // the drag they belong to (a reference is held)
  unsigned odchodTahania = 0;       // drag-leaves seen, so that an idle clear knows whether a drop followed
  std::atomic<int> beziace{0};      // commands still running on workers

  // Bundles platform, state and settings for one hostitel command; built anew for each call,
  // including calls from worker threads.
  hostitel::Kontext prikazy() { return {platforma, stav, pripojenie.nastavenia}; }
};

// Compact JSON with invalid UTF-8 replaced instead of throwing, so any text can be embedded in a
// script.
std::string vypis(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Fire-and-forget evaluation with no result callback; does nothing once the web view is gone.
void spustiSkript(Aplikacia* a, const std::string& js) {
  if (a->web) webkit_web_view_evaluate_javascript(a->web, js.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

// A host event for the page's `__kvdHostitel.listen` subscribers (held by the bridge until one exists).
void emituj(Aplikacia* a, const char* udalost, const json& payload) {
  // Example: emituj(a, "tahanie", {{"faza","nad"}}) runs
  // window.__kvdMost&&window.__kvdMost.udalost("tahanie",{"faza":"nad"}); the && guard keeps the
  // call silent while the bridge object is undefined.
  spustiSkript(a, "window.__kvdMost&&window.__kvdMost.udalost(" + vypis(udalost) + "," + vypis(payload) + ")");
}

// ---- the page from inside the executable

void naPoziadavku(WebKitURISchemeRequest* poziadavka, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  const char* p = webkit_uri_scheme_request_get_path(poziadavka);
  std::string cesta = p ? p : "";
  if (cesta.empty() || cesta == "/") cesta = "/index.html";
  // Without an asset callback every request is a miss.
  auto asset = a->pripojenie.aktiva ? a->pripojenie.aktiva(cesta) : std::nullopt;
  const bool najdene = asset.has_value();
  // A miss gets a plain-text body naming the path, status 404 and an empty policy, so a policy is
  // derived from the body below.
  if (!najdene) asset = Asset{"nenájdené: " + cesta, "text/plain; charset=utf-8", ""};
  // The body is moved to a heap string owned by the GBytes; its free function deletes the string
  // when the last reference goes, which may be after this handler returns.
  auto* obsah = new std::string(std::move(asset->data));
  GBytes* bajty = g_bytes_new_with_free_func(obsah->data(), obsah->size(),
                                             [](gpointer d) { delete static_cast<std::string*>(d); }, obsah);
  GInputStream* prud = g_memory_input_stream_new_from_bytes(bajty);
  WebKitURISchemeResponse* odpoved = webkit_uri_scheme_response_new(prud, static_cast<gint64>(g_bytes_get_size(bajty)));
  webkit_uri_scheme_response_set_status(odpoved, najdene ? 200 : 404, nullptr);
  webkit_uri_scheme_response_set_content_type(odpoved, asset->typ.c_str());
  // The content type is set on the response and again in the explicit headers; the security policy
  // is the asset's own, or one computed from the body by politikaObsahu.
  SoupMessageHeaders* hlavicky = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(hlavicky, "Content-Type", asset->typ.c_str());
  const auto politika = asset->politika.empty() ? hostitel::politikaObsahu(*obsah) : asset->politika;
  soup_message_headers_append(hlavicky, "Content-Security-Policy", politika.c_str());
  soup_message_headers_append(hlavicky, "X-Content-Type-Options", "nosniff");
  webkit_uri_scheme_response_set_http_headers(odpoved, hlavicky);
  webkit_uri_scheme_request_finish_with_response(poziadavka, odpoved);
  // These drop only this function's own references.
  g_object_unref(odpoved);
  g_object_unref(prud);
  g_bytes_unref(bajty);
}

// The window shows only the application's own page: other navigations (a dropped file, a link) are refused.
gboolean naRozhodnutie(WebKitWebView*, WebKitPolicyDecision* rozhodnutie, WebKitPolicyDecisionType typ, gpointer) {
  // Response decisions are all allowed; only navigation and new-window actions are filtered.
  if (typ == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* akcia = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(rozhodnutie));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(akcia));
  const std::string_view u = uri ? uri : "";
  // Only navigation actions to the app's scheme, about:blank, data: or blob: proceed; a new-window
  // request is refused even for these, since the check requires NAVIGATION_ACTION.
  if (typ == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      (u.starts_with(std::string(kSchema) + ":") || u == "about:blank" || u.starts_with("data:") || u.starts_with("blob:")))
    return FALSE;
  // Ignoring and returning TRUE settles the decision, so the default handling does not run.
  webkit_policy_decision_ignore(rozhodnutie);
  return TRUE;
}

// ---- the bridge

struct Odpoved {
  // Reply and its JS context, both referenced on receipt; odpovedz releases them, and every path
  // through the handlers calls it once per Odpoved.
  WebKitScriptMessageReply* odpoved;
  JSCContext* kontext;
};

// Index 0 is JSON text turned into a JS value in the page's context; index 1 is returned to the
// page as an error message.
void odpovedz(Odpoved o, const hostitel::VysledokPrikazu& r) {
  if (r.index() == 0) {
    JSCValue* v = jsc_value_new_from_json(o.kontext, std::get<0>(r).c_str());
    webkit_script_message_reply_return_value(o.odpoved, v);
    g_object_unref(v);
  } else {
    webkit_script_message_reply_return_error_message(o.odpoved, std::get<1>(r).c_str());
  }
  // Releases the references taken when the message arrived.
  webkit_script_message_reply_unref(o.odpoved);
  g_object_unref(o.kontext);
}

// The counter rises before the task is queued and falls after it runs, so spusti can tell whether
// any task is still in flight.
void naPracovnikovi(Aplikacia* a, std::function<void()> f) {
  ++a->beziace;
  g_thread_pool_push(a->pracovnici, new std::function<void()>([a, f = std::move(f)] {
                       f();
                       --a->beziace;
                     }),
                     nullptr);
}

// A message {prikaz, argumenty}: the command's name and its arguments as JSON, or an error text.
std::variant<std::pair<std::string, std::string>, std::string> citajSpravu(JSCValue* sprava) {
  using V = std::variant<std::pair<std::string, std::string>, std::string>;
  if (!jsc_value_is_object(sprava)) return V(std::in_place_index<1>, "neplatná správa: očakáva sa {prikaz, argumenty}");
  JSCValue* p = jsc_value_object_get_property(sprava, "prikaz");
  JSCValue* arg = jsc_value_object_get_property(sprava, "argumenty");
  // Arguments default to an empty JSON object when the property is absent, undefined or null.
  std::string prikaz, argumenty = "{}";
  const bool ok = jsc_value_is_string(p);
  if (ok) {
    char* t = jsc_value_to_string(p);
    prikaz = t;
    g_free(t);
  }
  if (!jsc_value_is_undefined(arg) && !jsc_value_is_null(arg)) {
    char* j = jsc_value_to_json(arg, 0);
    // If jsc_value_to_json returns null, the arguments become an empty string.
    argumenty = j ? j : "";
    g_free(j);
  }
  // Both property values are released before either return, including when prikaz is missing.
  g_object_unref(p);
  g_object_unref(arg);
  if (!ok) return V(std::in_place_index<1>, "neplatná správa: chýba názov príkazu");
  return V(std::in_place_index<0>, std::move(prikaz), std::move(argumenty));
}

gboolean naPrikazHostitela(WebKitUserContentManager*, JSCValue* sprava, WebKitScriptMessageReply* odpoved, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  // References on the reply and its context keep them alive until a worker's result comes back.
  Odpoved o{webkit_script_message_reply_ref(odpoved), JSC_CONTEXT(g_object_ref(jsc_value_get_context(sprava)))};
  auto s = citajSpravu(sprava);
  if (s.index() == 1) {
    odpovedz(o, hostitel::VysledokPrikazu(std::in_place_index<1>, std::get<1>(s)));
    return TRUE;
  }
  auto [prikaz, argumenty] = std::move(std::get<0>(s));
  // Worker commands run on the pool and hand their result to naHlavnom for the reply; all others
  // run here, in the signal handler.
  if (hostitel::vlaknoPrikazu(prikaz) == hostitel::Vlakno::pracovnik) {
    naPracovnikovi(a, [a, o, prikaz, argumenty] {
      auto r = hostitel::vykonajPrikaz(a->prikazy(), prikaz, argumenty);
      naHlavnom([o, r = std::move(r)] { odpovedz(o, r); });
    });
  } else {
    odpovedz(o, hostitel::vykonajPrikaz(a->prikazy(), prikaz, argumenty));
  }
  // TRUE tells WebKit the reply is or will be sent, possibly after this returns.
  return TRUE;
}

gboolean naPrikazAplikacie(WebKitUserContentManager*, JSCValue* sprava, WebKitScriptMessageReply* odpoved, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  Odpoved o{webkit_script_message_reply_ref(odpoved), JSC_CONTEXT(g_object_ref(jsc_value_get_context(sprava)))};
  auto s = citajSpravu(sprava);
  // Without an application command callback, every kvadrel message fails with an unknown-command
  // error naming the command.
  if (s.index() == 1 || !a->pripojenie.prikaz) {
    const auto chyba = s.index() == 1 ? std::get<1>(s) : "neznámy príkaz: " + std::get<0>(s).first;
    odpovedz(o, hostitel::VysledokPrikazu(std::in_place_index<1>, chyba));
    return TRUE;
  }
  // Application commands always run on the pool; their plain string result is wrapped as index 0,
  // so odpovedz parses it as JSON.
  naPracovnikovi(a, [a, o, s = std::move(std::get<0>(s))] {
    auto r = a->pripojenie.prikaz(s.first, s.second);
    naHlavnom([o, r = std::move(r)] { odpovedz(o, hostitel::VysledokPrikazu(std::in_place_index<0>, r)); });
  });
  return TRUE;
}

WebKitUserContentManager* obsahMostu(Aplikacia* a) {
  WebKitUserContentManager* m = webkit_user_content_manager_new();
  // The bridge script is injected at document start in the top frame only, so it exists before the
  // page's own scripts run.
  const std::string most(zdroje::mostHostitela());
  WebKitUserScript* skript = webkit_user_script_new(most.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(m, skript);
  webkit_user_script_unref(skript);
  // Two handlers, each with replies: kvadrel for application commands, kvadrelHostitel for host
  // commands.
  webkit_user_content_manager_register_script_message_handler_with_reply(m, "kvadrel", nullptr);
  webkit_user_content_manager_register_script_message_handler_with_reply(m, "kvadrelHostitel", nullptr);
  g_signal_connect(m, "script-message-with-reply-received::kvadrel", G_CALLBACK(naPrikazAplikacie), a);
  g_signal_connect(m, "script-message-with-reply-received::kvadrelHostitel", G_CALLBACK(naPrikazHostitela), a);
  return m;
}

// ---- files dropped onto the window: paths arrive with the drag's data, the drop delivers them

// Forgets the paths of a drag: it left the window, or brought other data.
void zabudniTahane(Aplikacia* a) {
  // The held drag reference is dropped as well, so tahanie never points at a released context.
  a->tahane.clear();
  if (a->tahanie) g_object_unref(a->tahanie);
  a->tahanie = nullptr;
}

void naDataTahania(GtkWidget*, GdkDragContext* kontext, gint, gint, GtkSelectionData* d, guint, guint, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  // Only a text/uri-list target is kept, but any data first clears the previous drag's paths.
  char* ciel = gdk_atom_name(gtk_selection_data_get_target(d));
  const bool zoznam = g_strcmp0(ciel, "text/uri-list") == 0;
  g_free(ciel);
  zabudniTahane(a);
  if (!zoznam) return;
  // Referenced so that naPustenie can compare the drop's context by pointer.
  a->tahanie = GDK_DRAG_CONTEXT(g_object_ref(kontext));
  if (char** uris = gtk_selection_data_get_uris(d)) {
    for (char** u = uris; *u; ++u) {
      // URIs that are not local file names are skipped; each kept path goes through platnaCesta.
      if (char* p = g_filename_from_uri(*u, nullptr, nullptr)) {
        a->tahane.push_back(platnaCesta(p));
        g_free(p);
      }
    }
    g_strfreev(uris);
  }
}

gboolean naPustenie(GtkWidget* w, GdkDragContext* kontext, gint x, gint y, guint, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  // Only the paths this very drag brought: never those of an earlier, cancelled one.
  if (!a->tahane.empty() && a->tahanie == kontext) {
    // Coordinates are scaled to device pixels: at scale factor 2, a drop at (100, 50) is reported
    // as (200, 100).
    const int mierka = gtk_widget_get_scale_factor(w);
    emituj(a, "pretiahnutie-suborov", {{"paths", a->tahane}, {"position", {{"x", x * mierka}, {"y", y * mierka}}}});
  }
  // Cleared after every drop, matched or not.
  zabudniTahane(a);
  return FALSE;  // the web view carries on with its own handling (the page keeps the drop from navigating)
}

gboolean naPohybTahania(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer data) {
  // Sent on every motion event, so the page sees repeated nad events during one drag.
  emituj(static_cast<Aplikacia*>(data), "tahanie", {{"faza", "nad"}});
  return FALSE;
}

void naOdchodTahania(GtkWidget*, GdkDragContext*, guint, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  emituj(a, "tahanie", {{"faza", "von"}});
  // A drop also begins with a drag-leave, and its drag-drop follows at once: the paths are forgotten
  // once the toolkit is idle, unless a drop or another leave came meanwhile.
  const unsigned odchod = ++a->odchodTahania;
  struct Odchod {
    Aplikacia* a;
    unsigned n;
  };
  // The heap Odchod belongs to the idle source; the destroy notify frees it after the single run.
  g_idle_add_full(G_PRIORITY_DEFAULT_IDLE, +[](gpointer d) -> gboolean {
    const auto* o = static_cast<Odchod*>(d);
    if (o->a->odchodTahania == o->n) zabudniTahane(o->a);
    return G_SOURCE_REMOVE;
  }, new Odchod{a, odchod}, [](gpointer d) { delete static_cast<Odchod*>(d); });
}

// ---- keyboard shortcuts and the window's size

// The page's part of a shortcut: it opens the panels, prints and focuses the search box itself.
void skratkaStranky(GSimpleAction* akcia, GVariant*, gpointer data) {
  // The action's own name, such as tlac or hladat, is passed to the page as akcia.
  emituj(static_cast<Aplikacia*>(data), "skratka", {{"akcia", g_action_get_name(G_ACTION(akcia))}});
}

void celaObrazovka(GSimpleAction*, GVariant*, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  if (!a->okno) return;
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(a->okno));
  // Toggles on the current GDK state; without a GdkWindow it always goes full screen.
  if (w && (gdk_window_get_state(w) & GDK_WINDOW_STATE_FULLSCREEN)) gtk_window_unfullscreen(a->okno);
  else gtk_window_fullscreen(a->okno);
}

void zavriOkno(GSimpleAction*, GVariant*, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  if (a->okno) gtk_window_close(a->okno);
}

void pridajSkratky(Aplikacia* a, GtkWidget* okno) {
  static const GActionEntry akcie[] = {
      {"otvor-subory", skratkaStranky, nullptr, nullptr, nullptr, {}},
      {"otvor-priecinok", skratkaStranky, nullptr, nullptr, nullptr, {}},
      {"tlac", skratkaStranky, nullptr, nullptr, nullptr, {}},
      {"hladat", skratkaStranky, nullptr, nullptr, nullptr, {}},
      {"cela-obrazovka", celaObrazovka, nullptr, nullptr, nullptr, {}},
      {"zavriet", zavriOkno, nullptr, nullptr, nullptr, {}},
  };
  // Actions live in the window's action map, hence the win. prefix in the accelerators below.
  g_action_map_add_action_entries(G_ACTION_MAP(okno), akcie, G_N_ELEMENTS(akcie), a);
  struct Skratka {
    const char* akcia;
    // Null-terminated list: three slots hold up to two keys plus the terminator.
    const char* klavesy[3];
  };
  static const Skratka skratky[] = {
      {"win.otvor-subory", {"<Primary>o", nullptr}},        {"win.otvor-priecinok", {"<Primary><Shift>o", nullptr}},
      {"win.tlac", {"<Primary>p", nullptr}},                {"win.hladat", {"<Primary>f", nullptr}},
      {"win.cela-obrazovka", {"F11", nullptr}},             {"win.zavriet", {"<Primary>w", "<Primary>q", nullptr}},
  };
  for (const auto& k : skratky) gtk_application_set_accels_for_action(a->app, k.akcia, k.klavesy);
}

// The window's size is kept between runs in the user's settings folder.
std::string suborVelkosti() {
  // Example: with a config folder of ~/.config, the file is ~/.config/kvadrel/okno.ini, group
  // okno.
  return std::string(g_get_user_config_dir()) + "/kvadrel/okno.ini";
}

void nacitajVelkost(GtkWindow* okno, const KonfiguraciaOkna& k) {
  GKeyFile* f = g_key_file_new();
  if (g_key_file_load_from_file(f, suborVelkosti().c_str(), G_KEY_FILE_NONE, nullptr)) {
    GError* e1 = nullptr;
    GError* e2 = nullptr;
    const int sirka = g_key_file_get_integer(f, "okno", "sirka", &e1);
    const int vyska = g_key_file_get_integer(f, "okno", "vyska", &e2);
    // A stored size applies only if both keys read and each lies between the window's minimum and
    // 16384; otherwise the configured default stays.
    if (!e1 && !e2 && sirka >= k.minSirka && vyska >= k.minVyska && sirka <= 16384 && vyska <= 16384)
      gtk_window_set_default_size(okno, sirka, vyska);
    // The maximised flag is restored whether or not the stored size was valid.
    if (g_key_file_get_boolean(f, "okno", "maximalizovane", nullptr)) gtk_window_maximize(okno);
    if (e1) g_error_free(e1);
    if (e2) g_error_free(e2);
  }
  g_key_file_free(f);
}

// Remembers the size of a window that is neither maximised nor full screen (then only that state).
void ulozVelkost(GtkWindow* okno) {
  GdkWindow* w = gtk_widget_get_window(GTK_WIDGET(okno));
  const auto stav = w ? gdk_window_get_state(w) : GdkWindowState{};
  GKeyFile* f = g_key_file_new();
  const auto cesta = suborVelkosti();
  // Existing keys are loaded first, so closing maximised or full screen keeps the last normal
  // size.
  g_key_file_load_from_file(f, cesta.c_str(), G_KEY_FILE_NONE, nullptr);
  const bool maximalizovane = stav & GDK_WINDOW_STATE_MAXIMIZED;
  if (!maximalizovane && !(stav & GDK_WINDOW_STATE_FULLSCREEN)) {
    int sirka = 0, vyska = 0;
    gtk_window_get_size(okno, &sirka, &vyska);
    g_key_file_set_integer(f, "okno", "sirka", sirka);
    g_key_file_set_integer(f, "okno", "vyska", vyska);
  }
  g_key_file_set_boolean(f, "okno", "maximalizovane", maximalizovane);
  char* priecinok = g_path_get_dirname(cesta.c_str());
  // The folder is created with owner-only permissions when missing.
  g_mkdir_with_parents(priecinok, 0700);
  g_free(priecinok);
  g_key_file_save_to_file(f, cesta.c_str(), nullptr);  // a size that cannot be kept is not worth an error
  g_key_file_free(f);
}

// ---- the window

WebKitWebView* vytvorOkno(Aplikacia* a) {
  // Needs naStart to have set konfiguracia and kontext.
  const auto& k = *a->konfiguracia;
  WebKitUserContentManager* most = obsahMostu(a);
  a->web = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", a->kontext, "user-content-manager", most,
                                        "is-controlled-by-automation", a->automatizacia ? TRUE : FALSE, nullptr));
  g_object_unref(most);
  WebKitSettings* nastavenia = webkit_web_view_get_settings(a->web);
  // Console messages go to stdout only when KVADREL_KONZOLA is set, to any value.
  webkit_settings_set_enable_write_console_messages_to_stdout(nastavenia, std::getenv("KVADREL_KONZOLA") != nullptr);
  g_signal_connect(a->web, "decide-policy", G_CALLBACK(naRozhodnutie), a);
  g_signal_connect(a->web, "drag-data-received", G_CALLBACK(naDataTahania), a);
  g_signal_connect(a->web, "drag-drop", G_CALLBACK(naPustenie), a);
  g_signal_connect(a->web, "drag-motion", G_CALLBACK(naPohybTahania), a);
  g_signal_connect(a->web, "drag-leave", G_CALLBACK(naOdchodTahania), a);
  // A script-initiated close destroys the whole window, which runs the destroy handler below.
  g_signal_connect(a->web, "close", G_CALLBACK(+[](WebKitWebView*, gpointer data) {
                     auto* a = static_cast<Aplikacia*>(data);
                     if (a->okno) gtk_widget_destroy(GTK_WIDGET(a->okno));
                   }),
                   a);

  GtkWidget* okno = gtk_application_window_new(a->app);
  a->okno = GTK_WINDOW(okno);
  gtk_widget_set_name(okno, std::string(k.oznacenie).c_str());
  gtk_window_set_title(a->okno, std::string(k.titul).c_str());
  gtk_window_set_icon_name(a->okno, kIdAplikacie);
  gtk_window_set_default_size(a->okno, k.sirka, k.vyska);
  // Applied after the configured default, so a valid stored size overrides it.
  nacitajVelkost(a->okno, k);
  pridajSkratky(a, okno);
  // Saved on delete-event, while the GdkWindow state is still readable; FALSE lets the close go
  // on.
  g_signal_connect(okno, "delete-event", G_CALLBACK(+[](GtkWidget* w, GdkEvent*, gpointer) -> gboolean {
                     ulozVelkost(GTK_WINDOW(w));
                     return FALSE;
                   }),
                   nullptr);
  GdkGeometry g{};
  g.min_width = k.minSirka;
  g.min_height = k.minVyska;
  gtk_window_set_geometry_hints(a->okno, nullptr, &g, GDK_HINT_MIN_SIZE);
  gtk_container_add(GTK_CONTAINER(okno), GTK_WIDGET(a->web));
  // Clears the pointers so callbacks and the platform see no window; under automation it releases
  // the hold taken in naStart.
  g_signal_connect(okno, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                     auto* a = static_cast<Aplikacia*>(data);
                     a->okno = nullptr;
                     a->web = nullptr;
                     if (a->automatizacia) g_application_release(G_APPLICATION(a->app));
                   }),
                   a);
  gtk_widget_show_all(okno);
  webkit_web_view_load_uri(a->web, (std::string(kKorenStranky) + std::string(k.obsah)).c_str());
  return a->web;
}

// ---- application signals

void naStart(GApplication*, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  a->konfiguracia = konfiguraciaOkna("main");
  if (!a->konfiguracia) zlyhanie("chýba konfigurácia okna main");
  // Startup fails early when the asset callback is missing or cannot serve the main page.
  if (!a->pripojenie.aktiva || !a->pripojenie.aktiva(a->konfiguracia->obsah))
    zlyhanie("chýba stránka " + std::string(a->konfiguracia->obsah));
  // Unlimited, non-exclusive pool; unique_ptr owns each task and frees it after it runs.
  a->pracovnici = g_thread_pool_new(
      [](gpointer uloha, gpointer) {
        std::unique_ptr<std::function<void()>> f(static_cast<std::function<void()>*>(uloha));
        (*f)();
      },
      nullptr, -1, FALSE, nullptr);
  // Lambdas read the pointers on each call, so the platform always sees the current window, null
  // after destroy.
  a->platforma.okno = [a] { return a->okno; };
  a->platforma.web = [a] { return a->web; };

  a->kontext = webkit_web_context_new();
  webkit_web_context_register_uri_scheme(a->kontext, kSchema, naPoziadavku, a, nullptr);
  WebKitSecurityManager* bezpecnost = webkit_web_context_get_security_manager(a->kontext);
  webkit_security_manager_register_uri_scheme_as_secure(bezpecnost, kSchema);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(bezpecnost, kSchema);
  if (a->pripojenie.nastavOdber)
    a->pripojenie.nastavOdber([a](std::string udalost) {
      // Each event string is inserted verbatim as the argument of jadro, so it must already be a
      // valid JavaScript expression such as JSON.
      naHlavnom([a, u = std::move(udalost)] { spustiSkript(a, "window.__kvdMost&&window.__kvdMost.jadro(" + u + ")"); });
    });

  if (a->automatizacia) {
    // A WebDriver session drives the window: it asks for the web view, and the application waits for it.
    g_application_hold(G_APPLICATION(a->app));
    webkit_web_context_set_automation_allowed(a->kontext, TRUE);
    g_signal_connect(a->kontext, "automation-started",
                     G_CALLBACK(+[](WebKitWebContext*, WebKitAutomationSession* relacia, gpointer data) {
                       WebKitApplicationInfo* info = webkit_application_info_new();
                       webkit_application_info_set_name(info, "kvadrel");
                       webkit_application_info_set_version(info, 0, 1, 0);
                       webkit_automation_session_set_application_info(relacia, info);
                       webkit_application_info_unref(info);
                       g_signal_connect(relacia, "create-web-view",
                                        G_CALLBACK(+[](WebKitAutomationSession*, gpointer data) -> WebKitWebView* {
                                          auto* a = static_cast<Aplikacia*>(data);
                                          // The session reuses the existing view, or creates the
                                          // window on its first request.
                                          return a->web ? a->web : vytvorOkno(a);
                                        }),
                                        data);
                     }),
                     a);
  }
}

void naAktivaciu(GApplication*, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  // A repeated activation raises the existing window instead of creating a second one.
  if (a->okno) gtk_window_present(a->okno);
  else if (!a->automatizacia) vytvorOkno(a);
}

void naOtvorenie(GApplication*, GFile** subory, gint n, const gchar*, gpointer data) {
  auto* a = static_cast<Aplikacia*>(data);
  std::vector<std::string> cesty;
  for (gint i = 0; i < n; ++i) {
    if (char* p = g_file_get_path(subory[i])) {  // items that are not local files are dropped
      cesty.push_back(platnaCesta(p));
      g_free(p);
    }
  }
  // stav.prijmi decides whether anything is delivered now; only a returned value is sent as
  // otvorit-subory.
  if (auto naDorucenie = a->stav.prijmi(cesty)) {
    emituj(a, "otvorit-subory", *naDorucenie);
    if (a->okno) gtk_window_present(a->okno);  // restores a minimised window and gives it focus
  }
  // Outside automation a window is created if none exists, whether or not paths were delivered.
  if (!a->okno && !a->automatizacia) vytvorOkno(a);
}

gint naMozlosti(GApplication*, GVariantDict* moznosti, gpointer data) {
  static_cast<Aplikacia*>(data)->automatizacia = g_variant_dict_contains(moznosti, "automation");
  // -1 lets GApplication continue its default option handling.
  return -1;
}
}  // namespace

int spusti(int argc, char** argv, Pripojenie pripojenie) {
  // Without a display, prints bezDispleja and exits 1 before any state is created.
  if (!gtk_init_check(&argc, &argv)) {
    std::cerr << pripojenie.bezDispleja << std::endl;
    std::exit(1);
  }
  // Lives to the end of the process: a worker may still wait on a panel when the window closes.
  auto* a = new Aplikacia;
  a->pripojenie = std::move(pripojenie);
  g_set_application_name("Kvadrel");
  // HANDLES_OPEN routes file arguments to the open signal instead of activate.
  a->app = gtk_application_new(kIdAplikacie, G_APPLICATION_HANDLES_OPEN);
  g_application_add_main_option(G_APPLICATION(a->app), "automation", 0, G_OPTION_FLAG_NONE, G_OPTION_ARG_NONE,
                                "Let a WebDriver session drive the window", nullptr);
  g_signal_connect(a->app, "handle-local-options", G_CALLBACK(naMozlosti), a);
  g_signal_connect(a->app, "startup", G_CALLBACK(naStart), a);
  g_signal_connect(a->app, "activate", G_CALLBACK(naAktivaciu), a);
  g_signal_connect(a->app, "open", G_CALLBACK(naOtvorenie), a);
  const int rc = g_application_run(G_APPLICATION(a->app), argc, argv);
  g_object_unref(a->app);
  // Freed only when no worker task is running; otherwise the state stays, since queued or running
  // tasks still point at it.
  if (a->beziace == 0) {
    if (a->pracovnici) g_thread_pool_free(a->pracovnici, FALSE, TRUE);
    if (a->kontext) g_object_unref(a->kontext);
    delete a;
  }
  return rc;
}

}  // namespace kvadrel::desktop
