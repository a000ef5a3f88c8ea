#pragma once
// The windows' texts from a language file of the source tree (data/lang).
#include <gtest/gtest.h>

#include <string>

#include "common/language/language_manager.h"

namespace kx::test {

inline void UseSourceLanguage(const char* file) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    ASSERT_TRUE(LanguageManager().SetLanguage(file));
}

}  // namespace kx::test
