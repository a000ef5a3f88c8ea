#include "common/text/program_locale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>

namespace kx {
namespace {

// Whatever the environment says, the program ends up with UTF-8 character
// classes; the categories the environment sets keep their values.
TEST(ProgramLocale, CharacterClassesAreUtf8WhateverTheEnvironmentSays) {
    struct Case {
        const char* lcAll;  // nullptr: not set
        const char* lang;
    };
    const Case cases[] = {
        {"C", nullptr},
        {"POSIX", "C.UTF-8"},
        {nullptr, nullptr},
        {nullptr, "C.UTF-8"},
        {"xx_NOWHERE.UTF-8", nullptr},  // not installed
    };
    for (const Case& c : cases) {
        std::setlocale(LC_ALL, "C");
        c.lcAll ? setenv("LC_ALL", c.lcAll, 1) : unsetenv("LC_ALL");
        c.lang ? setenv("LANG", c.lang, 1) : unsetenv("LANG");
        unsetenv("LC_CTYPE");
        unsetenv("LC_NUMERIC");
        EXPECT_TRUE(SetUpProgramLocale()) << (c.lcAll ? c.lcAll : "-") << " " << (c.lang ? c.lang : "-");
        EXPECT_TRUE(LocaleIsUtf8());
        // Numbers keep the point of the C locale that these environments give.
        EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    }
    std::setlocale(LC_ALL, "C");
    EXPECT_FALSE(LocaleIsUtf8());
}

}  // namespace
}  // namespace kx
