// Saves the whole X screen as PNG (the window with its dialogs, as a user sees it): snimka FILE.png
#include <gtk/gtk.h>

int main(int argc, char** argv) {
  if (argc != 2 || !gtk_init_check(&argc, &argv)) return 2;
  GdkWindow* koren = gdk_get_default_root_window();
  GdkPixbuf* obraz = gdk_pixbuf_get_from_window(koren, 0, 0, gdk_window_get_width(koren), gdk_window_get_height(koren));
  if (!obraz) return 1;
  const bool ok = gdk_pixbuf_save(obraz, argv[1], "png", nullptr, nullptr);
  g_object_unref(obraz);
  return ok ? 0 : 1;
}
