#include "common/text/program_locale.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <initializer_list>

namespace kx {

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0);
}

bool SetUpProgramLocale() {
    // A category the environment names but the system lacks fails the whole
    // call; the character classes alone may still be available.
    if (!std::setlocale(LC_ALL, "")) std::setlocale(LC_CTYPE, "");
    if (LocaleIsUtf8()) return true;
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
        if (std::setlocale(LC_CTYPE, name) && LocaleIsUtf8()) return true;
    return false;
}

}  // namespace kx
