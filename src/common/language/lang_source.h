#pragma once
// Reader of the language source files (XML written by translators). Only the
// start tags of three elements matter, wherever they are nested:
//   <LANGUAGE name="Čeština" LanguageID="CZ" ProductID="KARTEX"/>
//   <CONST name="MT_ERROR" value="Chyba" [project="KARTEX"]/>
//   <PROPERTY form="TfrmMain" component="btnOK" name="Caption" value="OK"
//             [project="KARTEX"] [global="1"]/>
// Element and attribute names compare with case; everything else is ignored.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kx {

// What a source delivers; entries not meant for the project are filtered
// out already, names and keys come as written (not upper-cased).
struct LangSourceHandler {
    std::function<void(const std::string& langID, const std::string& productID)> language;
    std::function<void(const std::string& name, const std::string& value)> constant;
    // key = form + "." + component + "." + property name
    std::function<void(const std::string& key, const std::string& value)> property;
    // An entry the reader skipped (missing attributes); text names the line.
    std::function<void(const std::string& problem)> skipped;
};

// Runs over a whole source; raises EXmlError for a malformed document after
// delivering the entries before the fault.
void ReadLangSource(std::string_view bytes, std::string_view source, std::string_view projectName,
                    const LangSourceHandler& handler);

struct LangSourceHeader {
    std::string name;    // display name
    std::string langID;  // empty when the source has no LANGUAGE element
};
// The first LANGUAGE element only; the rest of the document is not read.
LangSourceHeader ReadLangSourceHeader(std::string_view bytes, std::string_view source);

// How many language sources this process has parsed (whole or header only):
// lets callers and tests see that compiled files spared the XML.
uint64_t LangSourceParseCount();

}  // namespace kx
