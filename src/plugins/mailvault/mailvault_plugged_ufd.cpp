#include "plugins/mailvault/mailvault_plugged_ufd.h"

#include <QtGlobal>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "plugins/support/host_entries.h"

namespace kx::mailvault {

TPluggedUFD::TPluggedUFD(QObject* form, TUfdLocation location, int32_t keyDb, int32_t keyId, bool readOnly)
    : Form(form), Location(location), KeyDb(keyDb), KeyId(keyId), ReadOnly(readOnly) {
    qInfo("Mailvault PluggedUFD %s %d,%d %s", UfdLocationName(location), keyDb, keyId,
          readOnly ? "read-only" : "editable");
}

TUfdLocation UfdLocationOf(const std::string& value) {
    const std::string location = AsciiUpperCase(TrimWhiteSpace(value));
    if (location == "PISEMNOSTIN") return TUfdLocation::PisemnostIn;
    if (location == "PISEMNOSTOUT") return TUfdLocation::PisemnostOut;
    return TUfdLocation::None;
}

const char* UfdLocationName(TUfdLocation location) {
    switch (location) {
        case TUfdLocation::PisemnostIn: return "PISEMNOSTIN";
        case TUfdLocation::PisemnostOut: return "PISEMNOSTOUT";
        case TUfdLocation::None: break;
    }
    return "";
}

std::unique_ptr<TPluggedUFD> PluggedUfdFor(QObject* form, const std::string& initText) {
    const std::vector<std::string> lines = SplitHostLines(initText);
    const TUfdLocation location = UfdLocationOf(HostLineValue(lines, "UFD_location"));
    if (location == TUfdLocation::None) return nullptr;
    const auto key = [&](const char* name) { return WholeNumberOr(TrimWhiteSpace(HostLineValue(lines, name)), 0); };
    // Read-only exactly for the text "0"; " 0" and a missing line leave it editable.
    bool editableFound = false;
    const bool readOnly = HostLineValue(lines, "UFD_editable", &editableFound) == "0" && editableFound;
    return std::make_unique<TPluggedUFD>(form, location, key("UFD_RPL_GUID_DB"), key("UFD_RPL_GUID_ID"), readOnly);
}

}  // namespace kx::mailvault
