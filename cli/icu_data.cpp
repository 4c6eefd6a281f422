// ICU's data for the statically linked command: the 30 MB common data stays in Debian's libicudata
// (mapped, not copied, and shared with every other ICU user) instead of being carried in the executable.
// ICU's archive needs the data's symbol at link time; this defines it as an empty table, and before any
// other initialiser runs the real table is loaded and handed to ICU, which then never reads the empty one.
#include <dlfcn.h>
#include <unicode/udata.h>
#include <unicode/utypes.h>

#include <cstdio>
#include <cstdlib>

namespace {
// The layout of an ICU common data file with no items.
struct alignas(16) PrazdneData {
  uint16_t dlzkaHlavicky;
  uint8_t magic1, magic2;
  UDataInfo info;
  char vypln[8];
  uint32_t poloziek, rezerva;
  int menoADataNaoko[4];
};
}  // namespace

extern "C" U_EXPORT const PrazdneData U_ICUDATA_ENTRY_POINT = {
    32, 0xda, 0x27,
    {sizeof(UDataInfo), 0, U_IS_BIG_ENDIAN, U_CHARSET_FAMILY, sizeof(UChar), 0, {0x43, 0x6d, 0x6e, 0x44}, {1, 0, 0, 0},
     {0, 0, 0, 0}},
    {0, 0, 0, 0, 0, 0, 0, 0},
    0, 0, {0, 0, 0, 0}};

namespace {
#define KVADREL_TEXT2(x) #x
#define KVADREL_TEXT(x) KVADREL_TEXT2(x)

__attribute__((constructor(101))) void nacitajDataIcu() {
  // Never unloaded: ICU reads the table until the process ends.
  void* h = dlopen(KVADREL_SONAME_ICUDATA, RTLD_NOW | RTLD_LOCAL);
  const void* data = h ? dlsym(h, KVADREL_TEXT(U_ICUDATA_ENTRY_POINT)) : nullptr;
  UErrorCode e = U_ZERO_ERROR;
  if (data) udata_setCommonData(data, &e);
  if (!data || U_FAILURE(e)) {
    const char* d = dlerror();
    std::fprintf(stderr, "kvadrel: ICU data (%s) cannot be loaded: %s\n", KVADREL_SONAME_ICUDATA,
                 data ? u_errorName(e) : d ? d : "symbol missing");
    std::exit(70);
  }
}
}  // namespace
