// Drags paths from a window of its own onto the screen point (X, Y) and drops them there, as a file
// manager would, through the X server's test extension: tahaj [--zrus|--text] X Y PATH...
// --zrus carries them over the point and back, and lets go on its own window (a cancelled drag);
// --text drags plain text (the arguments joined) instead of paths.
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::vector<std::string> adresy;
std::string text;

void naData(GtkWidget*, GdkDragContext*, GtkSelectionData* d, guint, guint, gpointer) {
  if (!text.empty()) {
    gtk_selection_data_set_text(d, text.c_str(), -1);
    return;
  }
  std::vector<char*> u;
  for (auto& a : adresy) u.push_back(a.data());
  u.push_back(nullptr);
  gtk_selection_data_set_uris(d, u.data());
}

// Lets the toolkit run for `ms` milliseconds (it speaks the drag protocol meanwhile).
void pockaj(int ms) {
  const gint64 koniec = g_get_monotonic_time() + ms * 1000;
  while (g_get_monotonic_time() < koniec) {
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
    g_usleep(5000);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv)) return 2;
  const std::string volba = argc > 1 ? argv[1] : "";
  const bool zrus = volba == "--zrus", akoText = volba == "--text";
  const int od = zrus || akoText ? 2 : 1;
  if (argc < od + 3) return 2;
  const int x = std::atoi(argv[od]), y = std::atoi(argv[od + 1]);
  for (int i = od + 2; i < argc; ++i) {
    if (akoText) {
      text += (text.empty() ? "" : " ") + std::string(argv[i]);
      continue;
    }
    char* u = g_filename_to_uri(argv[i], nullptr, nullptr);
    if (u) adresy.emplace_back(u);
    g_free(u);
  }
  GdkWindow* koren = gdk_get_default_root_window();
  const int sx = gdk_window_get_width(koren) - 100, sy = gdk_window_get_height(koren) - 100;
  GtkWidget* okno = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(okno), 80, 80);
  gtk_window_move(GTK_WINDOW(okno), sx, sy);
  GtkWidget* plocha = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(okno), plocha);
  GtkTargetEntry ciel{const_cast<char*>(akoText ? "text/plain" : "text/uri-list"), 0, 0};
  gtk_drag_source_set(plocha, GDK_BUTTON1_MASK, &ciel, 1, GDK_ACTION_COPY);
  g_signal_connect(plocha, "drag-data-get", G_CALLBACK(naData), nullptr);
  gtk_widget_show_all(okno);
  pockaj(500);

  Display* d = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  auto pohyb = [&](int px, int py, int ms) {
    XTestFakeMotionEvent(d, -1, px, py, 0);
    XFlush(d);
    pockaj(ms);
  };
  pohyb(sx + 40, sy + 40, 100);
  XTestFakeButtonEvent(d, 1, True, 0);
  XFlush(d);
  pockaj(100);
  for (int i = 1; i <= 20; ++i) pohyb(sx + 40 + (x - sx - 40) * i / 20, sy + 40 + (y - sy - 40) * i / 20, 30);
  pohyb(x + 1, y + 1, 300);
  pohyb(x, y, 300);
  if (zrus)
    for (int i = 1; i <= 20; ++i) pohyb(x + (sx + 40 - x) * i / 20, y + (sy + 40 - y) * i / 20, 30);
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  pockaj(1000);
  return 0;
}
