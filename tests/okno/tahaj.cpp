// Drags paths from a window of its own onto the screen point (X, Y) and drops them there, as a file
// manager would, through the X server's test extension: tahaj X Y PATH...
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
std::vector<std::string> adresy;

void naData(GtkWidget*, GdkDragContext*, GtkSelectionData* d, guint, guint, gpointer) {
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
  if (!gtk_init_check(&argc, &argv) || argc < 4) return 2;
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  for (int i = 3; i < argc; ++i) {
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
  GtkTargetEntry ciel{const_cast<char*>("text/uri-list"), 0, 0};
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
  XTestFakeButtonEvent(d, 1, False, 0);
  XFlush(d);
  pockaj(1000);
  return 0;
}
