/*
 * Implements the host's platform interface with GTK, GLib, D-Bus and WebKit. Worker threads reach
 * the toolkit only through naHlavnom, which queues a one-shot idle callback on the main loop.
 * pockajNaHlavnom builds on it, so the chooser methods can block their worker until the user
 * answers a native dialog shown by ukazVyber. Folders and web addresses go to xdg-open through
 * spustiProgram, and files are shown through the file manager's D-Bus service, with their folder
 * as the fallback. Printing keeps one GtkPrintSettings in the object, so each panel starts from
 * the previous choices.
 */
#include "platforma_gtk.h"

#include <cstdlib>
#include <future>
#include <memory>

namespace kvadrel::desktop {

namespace {
// Runs `f(hotovo)` on the main thread and waits (on a worker) until it calls hotovo with the value.
template <class T>
T pockajNaHlavnom(std::function<void(std::function<void(T)>)> f) {
  // The queued lambda and the completion callback both hold the promise by shared_ptr, and get()
  // blocks this thread until set_value runs on the main thread. Called on the main thread itself,
  // get() would block the loop that has to run f, so this is for worker threads only.
  auto slub = std::make_shared<std::promise<T>>();
  auto vysledok = slub->get_future();
  naHlavnom([f = std::move(f), slub] { f([slub](T v) { slub->set_value(std::move(v)); }); });
  return vysledok.get();
}

using Cesty = std::vector<std::string>;

// A native chooser as a modal dialog of the main window; `hotovo` gets the chosen paths ([] when cancelled).
void ukazVyber(GtkWindow* rodic, const std::string& titul, GtkFileChooserAction akcia, const char* tlacidlo,
               std::function<void(GtkFileChooser*)> nastav, std::function<void(Cesty)> hotovo) {
  // The dialog starts with one reference, which the response handler drops after reporting, so
  // each chooser frees itself once it has been answered.
  GtkFileChooserNative* d = gtk_file_chooser_native_new(titul.c_str(), rodic, akcia, tlacidlo, "_Zrušiť");
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(d), TRUE);
  nastav(GTK_FILE_CHOOSER(d));
  // The completion callback moves to the heap because a C signal handler carries only a gpointer;
  // the handler takes it back into a unique_ptr and deletes it after the call.
  auto* h = new std::function<void(Cesty)>(std::move(hotovo));
  g_signal_connect(d, "response", G_CALLBACK(+[](GtkNativeDialog* dialog, gint odpoved, gpointer data) {
                     std::unique_ptr<std::function<void(Cesty)>> hotovo(static_cast<std::function<void(Cesty)>*>(data));
                     Cesty cesty;
                     if (odpoved == GTK_RESPONSE_ACCEPT) {
                       GSList* subory = gtk_file_chooser_get_files(GTK_FILE_CHOOSER(dialog));
                       for (GSList* s = subory; s; s = s->next) {
                         if (char* p = g_file_get_path(G_FILE(s->data))) {  // items without a local path are left out
                           // Each path passes through platnaCesta, so a name with bytes that are
                           // not UTF-8 still reaches the page as valid text.
                           cesty.push_back(platnaCesta(p));
                           g_free(p);
                         }
                       }
                       // The returned list owns a reference to each GFile; both the list and the
                       // references are released here.
                       g_slist_free_full(subory, g_object_unref);
                     }
                     (*hotovo)(std::move(cesty));
                     g_object_unref(dialog);
                   }),
                   h);
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(d));
}

void pridajFilter(GtkFileChooser* v, const hostitel::FilterSuborov& f) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, f.nazov.c_str());
  // Each extension becomes a glob pattern exactly as written, so {"xml", "XML"} adds "*.xml" and
  // "*.XML".
  for (const auto& p : f.pripony) gtk_file_filter_add_pattern(filter, ("*." + p).c_str());
  gtk_file_chooser_add_filter(v, filter);
}

// The arguments are taken by value, so the pointers collected into argv stay valid for the spawn.
// The child is not waited for: success only means it started, and a failure returns GLib's
// message.
std::optional<std::string> spustiProgram(std::vector<std::string> argumenty) {
  std::vector<char*> argv;
  for (auto& a : argumenty) argv.push_back(a.data());
  argv.push_back(nullptr);
  GError* e = nullptr;
  // SEARCH_PATH finds the program by name in PATH; the child's output and errors are discarded.
  const auto flags = static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL);
  if (g_spawn_async(nullptr, argv.data(), nullptr, flags, nullptr, nullptr, nullptr, &e)) return std::nullopt;
  std::string popis = e->message;
  g_error_free(e);
  return popis;
}

// The folder goes to xdg-open as a file:// address, so that no path can read as one of its options.
std::optional<std::string> otvorCestu(const std::string& cesta) {
  GFile* f = g_file_new_for_path(cesta.c_str());
  char* uri = g_file_get_uri(f);
  g_object_unref(f);
  auto r = spustiProgram({"xdg-open", uri});
  g_free(uri);
  return r;
}

constexpr const char* kSpravca = "org.freedesktop.FileManager1";

// The file manager's D-Bus service is running or can be started.
bool spravcaDostupny(GDBusConnection* zbernica) {
  // Each query goes to the bus daemon itself with a 1000 ms timeout; a failed or timed-out call
  // returns null and leaves the answer false.
  auto otazka = [&](const char* metoda, GVariant* parametre, const char* typ) -> GVariant* {
    return g_dbus_connection_call_sync(zbernica, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       metoda, parametre, G_VARIANT_TYPE(typ), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr,
                                       nullptr);
  };
  bool ano = false;
  // A running owner is enough. Only when there is none is the list of services the bus can start
  // on demand searched.
  if (GVariant* v = otazka("NameHasOwner", g_variant_new("(s)", kSpravca), "(b)")) {
    g_variant_get(v, "(b)", &ano);
    g_variant_unref(v);
  }
  if (!ano) {
    if (GVariant* v = otazka("ListActivatableNames", nullptr, "(as)")) {
      GVariantIter* it;
      const char* meno;
      g_variant_get(v, "(as)", &it);
      while (g_variant_iter_next(it, "&s", &meno)) ano = ano || g_strcmp0(meno, kSpravca) == 0;
      g_variant_iter_free(it);
      g_variant_unref(v);
    }
  }
  return ano;
}

// Example: "/home/u/f.xml" gives "/home/u", and a bare "f.xml" gives ".".
std::string priecinokCesty(const std::string& cesta) {
  char* d = g_path_get_dirname(cesta.c_str());
  std::string r = d;
  g_free(d);
  return r;
}
}  // namespace

void naHlavnom(std::function<void()> f) {
  // The function stays on the heap until GLib calls the destroy notify; returning G_SOURCE_REMOVE
  // makes it run exactly once before that.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer d) -> gboolean {
        (*static_cast<std::function<void()>*>(d))();
        return G_SOURCE_REMOVE;
      },
      new std::function<void()>(std::move(f)), [](gpointer d) { delete static_cast<std::function<void()>*>(d); });
}

std::string platnaCesta(const char* cesta) {
  char* p = g_utf8_make_valid(cesta, -1);
  std::string r = p;
  g_free(p);
  return r;
}

std::vector<std::string> PlatformaGtk::vyberSubory(const std::string& titul, const hostitel::FilterSuborov& filter) {
  // The outer lambda copies titul and filter because it runs later on the main thread. The inner
  // [&] lambda only borrows them, which holds because ukazVyber calls it before returning.
  return pockajNaHlavnom<Cesty>([this, titul, filter](std::function<void(Cesty)> hotovo) {
    ukazVyber(okno(), titul, GTK_FILE_CHOOSER_ACTION_OPEN, "_Otvoriť",
              [&](GtkFileChooser* v) {
                gtk_file_chooser_set_select_multiple(v, TRUE);
                gtk_file_chooser_set_local_only(v, TRUE);
                pridajFilter(v, filter);
              },
              std::move(hotovo));
  });
}

std::optional<std::string> PlatformaGtk::vyberPriecinok(const std::string& titul) {
  auto r = pockajNaHlavnom<Cesty>([this, titul](std::function<void(Cesty)> hotovo) {
    ukazVyber(okno(), titul, GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, "_Vybrať",
              [](GtkFileChooser* v) {
                gtk_file_chooser_set_local_only(v, TRUE);
                gtk_file_chooser_set_create_folders(v, TRUE);
              },
              std::move(hotovo));
  });
  // A cancelled dialog gives an empty list; otherwise the first chosen path is returned.
  if (r.empty()) return std::nullopt;
  return r.front();
}

std::optional<std::string> PlatformaGtk::ulozit(const std::string& titul, const std::string& navrh,
                                                const std::optional<hostitel::FilterSuborov>& filter) {
  auto r = pockajNaHlavnom<Cesty>([this, titul, navrh, filter](std::function<void(Cesty)> hotovo) {
    ukazVyber(okno(), titul, GTK_FILE_CHOOSER_ACTION_SAVE, "_Uložiť",
              [&](GtkFileChooser* v) {
                gtk_file_chooser_set_local_only(v, TRUE);
                gtk_file_chooser_set_do_overwrite_confirmation(v, TRUE);
                gtk_file_chooser_set_create_folders(v, TRUE);
                // The suggested name fills the name field, and with overwrite confirmation on,
                // choosing an existing file asks before accepting.
                gtk_file_chooser_set_current_name(v, navrh.c_str());
                if (filter) pridajFilter(v, *filter);
              },
              std::move(hotovo));
  });
  if (r.empty()) return std::nullopt;
  return r.front();
}

std::optional<std::string> PlatformaGtk::otvorPriecinok(const std::string& cesta) { return otvorCestu(cesta); }

std::optional<std::string> PlatformaGtk::ukazSubor(const std::string& cesta) {
  // g_bus_get_sync returns the shared session connection with a new reference, which is released
  // on both paths below. An error is treated as having no bus.
  GDBusConnection* zbernica = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!zbernica || !spravcaDostupny(zbernica)) {
    if (zbernica) g_object_unref(zbernica);
    return otvorCestu(priecinokCesty(cesta));  // no file manager service: its folder
  }
  GFile* subor = g_file_new_for_path(cesta.c_str());
  char* uri = g_file_get_uri(subor);
  g_object_unref(subor);
  // ShowItems takes an array of addresses (one here) and an empty startup id; "^as" reads the
  // nul-terminated uris array.
  const char* uris[] = {uri, nullptr};
  // The answer comes later; when the file manager refuses, its folder opens instead.
  g_dbus_connection_call(zbernica, kSpravca, "/org/freedesktop/FileManager1", kSpravca, "ShowItems",
                         g_variant_new("(^ass)", uris, ""), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                         +[](GObject* zdroj, GAsyncResult* res, gpointer data) {
                           // The callback owns the heap copy of the folder and frees it when it
                           // returns, whether or not the call failed.
                           std::unique_ptr<std::string> priecinok(static_cast<std::string*>(data));
                           GError* e = nullptr;
                           GVariant* v = g_dbus_connection_call_finish(G_DBUS_CONNECTION(zdroj), res, &e);
                           if (v) g_variant_unref(v);
                           if (e) {
                             g_error_free(e);
                             // An error, including a timeout after 5000 ms, opens the folder
                             // instead; its own result goes nowhere, since the command has already
                             // answered.
                             otvorCestu(*priecinok);
                           }
                         },
                         new std::string(priecinokCesty(cesta)));
  g_free(uri);
  g_object_unref(zbernica);
  // No error is returned as soon as the request is sent; ShowItems failures surface only in the
  // callback above.
  return std::nullopt;
}

std::optional<std::string> PlatformaGtk::otvorAdresu(const std::string& adresa) { return spustiProgram({"xdg-open", adresa}); }

std::optional<std::string> PlatformaGtk::tlac() {
  WebKitWebView* w = web();
  if (!w) return "okno main nemá stránku na tlač";
  WebKitPrintOperation* op = webkit_print_operation_new(w);
  // The "finished" handler drops the operation's reference once printing ends.
  g_signal_connect(op, "finished", G_CALLBACK(g_object_unref), nullptr);
  // A path for unattended runs: print straight into a PDF file through GTK's "Print to File" printer.
  if (const char* pdf = std::getenv("KVADREL_TLAC_DO_SUBORU"); pdf && *pdf) {
    GtkPrintSettings* s = gtk_print_settings_new();
    gtk_print_settings_set_printer(s, "Print to File");
    gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
    GFile* f = g_file_new_for_path(pdf);
    char* uri = g_file_get_uri(f);
    gtk_print_settings_set(s, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    g_object_unref(f);
    webkit_print_operation_set_print_settings(op, s);
    g_object_unref(s);
    webkit_print_operation_print(op);
    return std::nullopt;
  }
  // The settings are created on the first interactive print and kept for the rest of the run.
  if (!nastaveniaTlace_) nastaveniaTlace_ = gtk_print_settings_new();
  webkit_print_operation_set_print_settings(op, nastaveniaTlace_);
  // The panel runs its own loop; the command answers first and the panel follows.
  naHlavnom([this, op, okno = okno()] {
    // After a confirmed print, the settings the user picked replace the stored ones: the old
    // reference is dropped and a new one is taken on the operation's settings.
    if (webkit_print_operation_run_dialog(op, okno) == WEBKIT_PRINT_OPERATION_RESPONSE_PRINT) {
      g_object_unref(nastaveniaTlace_);
      nastaveniaTlace_ = GTK_PRINT_SETTINGS(g_object_ref(webkit_print_operation_get_print_settings(op)));
    } else {
      g_object_unref(op);  // no print follows, so no "finished"
    }
  });
  return std::nullopt;
}

}  // namespace kvadrel::desktop
