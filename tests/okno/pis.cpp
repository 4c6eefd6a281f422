// Types into the window that has the keyboard focus through the X server's test extension, as a user
// would: pis ARG...  where an ARG in braces names a key ("{Escape}", "{Return}", with modifiers held
// "{Control+Shift+o}"), "@X,Y" moves the pointer there, "!WINDOW" (an X window id) waits until the
// keyboard focus is in that window (giving it the focus after 3 s), and any other is typed as text (ASCII).
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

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
  // Whether `w` is `okno` or inside it.
  auto vnutri = [&](Window w, Window okno) {
    while (w != None && w != PointerRoot) {
      if (w == okno) return true;
      Window koren = 0, rodic = 0, *deti = nullptr;
      unsigned pocet = 0;
      if (!XQueryTree(d, w, &koren, &rodic, &deti, &pocet)) return false;
      if (deti) XFree(deti);
      if (rodic == koren) return false;
      w = rodic;
    }
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // "!WINDOW": a panel that has just appeared takes the focus a moment later on a busy machine, and
    // keys typed before that go elsewhere.
    if (a.size() > 1 && a.front() == '!') {
      const Window okno = std::strtoul(a.c_str() + 1, nullptr, 0);
      bool ma = false;
      for (int pokus = 0; pokus < 60 && !ma; ++pokus) {
        Window f = None;
        int navrat = 0;
        XGetInputFocus(d, &f, &navrat);
        ma = vnutri(f, okno);
        if (!ma) usleep(50000);
      }
      if (!ma) XSetInputFocus(d, okno, RevertToParent, CurrentTime);
      XSync(d, False);
      usleep(300000);
      continue;
    }
    // "@X,Y" puts the pointer there first: without a window manager the keys go to the window under it.
    if (a.size() > 1 && a.front() == '@' && a.find(',') != std::string::npos) {
      XTestFakeMotionEvent(d, -1, std::atoi(a.c_str() + 1), std::atoi(a.c_str() + a.find(',') + 1), 0);
      XFlush(d);
      usleep(100000);
      continue;
    }
    if (a.size() > 2 && a.front() == '{' && a.back() == '}') {
      usleep(500000);  // lets completion popups settle first
      // "{Control+Shift+o}": the modifiers are held while the last key is pressed.
      std::string kluc = a.substr(1, a.size() - 2);
      std::vector<KeyCode> drzane;
      for (std::size_t plus; (plus = kluc.find('+')) != std::string::npos && plus + 1 < kluc.size();) {
        const std::string m = kluc.substr(0, plus);
        const KeyCode kod = XKeysymToKeycode(d, m == "Control" ? XK_Control_L : m == "Shift" ? XK_Shift_L : XK_Alt_L);
        XTestFakeKeyEvent(d, kod, True, 0);
        drzane.push_back(kod);
        kluc = kluc.substr(plus + 1);
      }
      const bool ok = stlac(XStringToKeysym(kluc.c_str()));
      for (auto k = drzane.rbegin(); k != drzane.rend(); ++k) XTestFakeKeyEvent(d, *k, False, 0);
      XFlush(d);
      if (!ok) return 1;
      usleep(200000);
      continue;
    }
    // The first key of a text may open something that takes the rest (a "/" typed into a file panel
    // opens its location entry): the rest waits until it is there, or its first keys are lost.
    bool prvy = true;
    for (const unsigned char c : a) {
      if (!stlac(c)) return 1;  // Latin-1 key symbols equal the character codes
      if (prvy) usleep(600000);
      prvy = false;
    }
  }
  XCloseDisplay(d);
  return 0;
}
