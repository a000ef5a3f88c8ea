#pragma once
// The object record the shortcut creation tests make their shortcuts of.
#include <string>

#include "client/ui/shortcuts/shortcut_record_drafts.h"

namespace kx::test {

inline TShortCutRecord PersonRecord(const std::string& name = "Novák") {
    TShortCutRecord row;
    row.Name = name;
    row.Key = "1,7";
    row.ClassName = "Osoba";
    row.ClassKey = "1,3";
    return row;
}

}  // namespace kx::test
