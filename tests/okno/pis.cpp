// Types into the window that has the keyboard focus through the X server's test extension, as a user
// would: pis ARG...  where an ARG in braces names a key ("{Escape}", "{Return}") and any other is typed
// as text (ASCII).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <string>

int main(int argc, char** argv) {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return 2;
  auto stlac = [&](KeySym k) {
    const KeyCode kod = XKeysymToKeycode(d, k);
    if (kod == 0) return false;
    // Shift when the key's unshifted symbol is another one ("/" vs "?", "a" vs "A").
    const bool shift = XkbKeycodeToKeysym(d, kod, 0, 0) != k;
    const KeyCode kodShift = XKeysymToKeycode(d, XK_Shift_L);
    if (shift) XTestFakeKeyEvent(d, kodShift, True, 0);
    XTestFakeKeyEvent(d, kod, True, 0);
    XTestFakeKeyEvent(d, kod, False, 0);
    if (shift) XTestFakeKeyEvent(d, kodShift, False, 0);
    XFlush(d);
    usleep(20000);
    return true;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.size() > 2 && a.front() == '{' && a.back() == '}') {
      usleep(500000);  // lets completion popups settle first
      if (!stlac(XStringToKeysym(a.substr(1, a.size() - 2).c_str()))) return 1;
      usleep(200000);
      continue;
    }
    for (const unsigned char c : a)
      if (!stlac(c)) return 1;  // Latin-1 key symbols equal the character codes
  }
  XCloseDisplay(d);
  return 0;
}
