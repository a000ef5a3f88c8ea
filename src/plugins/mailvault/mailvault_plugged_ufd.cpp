/*
 * Turns the init text of a user-form window into the hook that serves it, and holds what the hooks
 * share. PluggedUfdFor splits the text into lines, maps the location and picks the incoming or
 * outgoing class, and its caller owns the result. A button's click stays bound as long as its
 * TAssignedButton lives, and the files written for opening last as long as the hook.
 */
#include "plugins/mailvault/mailvault_plugged_ufd.h"

#include <QAbstractButton>
#include <QVariant>
#include <QtGlobal>

#include <filesystem>

#include "common/ui/components/component_factory.h"
#include "plugins/mailvault/ui/mailvault_vx_view.h"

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

TPluggedUFD::~TPluggedUFD() {
    for (const std::string& file : TempFiles) {
        // With an error code remove reports a failure instead of throwing, so one file that cannot
        // be deleted neither stops the others nor lets an exception leave the destructor.
        std::error_code ignored;
        std::filesystem::remove(file, ignored);
    }
}

std::string ControlClassName(const QObject* control) {
    // The stored class is kept as a property too: the window's controls are
    // made by the client's copy of the component reader, not by ours.
    const QVariant stored = control ? control->property("kxClassName") : QVariant();
    return stored.isValid() ? stored.toString().toStdString() : StoredClassName(control);
}

TAssignedButton::TAssignedButton(QObject* control, std::function<void()> handler) {
    const std::string stored = ControlClassName(control);
    auto* button = qobject_cast<QAbstractButton*>(control);
    // For any other control connection_ stays empty: Bound() gives false and the disconnect in the
    // destructor has nothing to do.
    if (button && (stored == "TButton" || stored == "TJvXPButton"))
        connection_ = QObject::connect(button, &QAbstractButton::clicked, button, [handler] { handler(); });
}

TAssignedButton::~TAssignedButton() { QObject::disconnect(connection_); }

TUfdLocation UfdLocationOf(const std::string& value) {
    // Trimming and upper-casing make " PisemnostIn " match "PISEMNOSTIN".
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
    // An empty string rather than null, since the constructor prints the name with %s.
    return "";
}

std::unique_ptr<TPluggedUFD> PluggedUfdFor(QObject* form, const std::string& initText) {
    const std::vector<std::string> lines = SplitHostLines(initText);
    const TUfdLocation location = UfdLocationOf(HostLineValue(lines, "UFD_location"));
    if (location == TUfdLocation::None) return nullptr;
    const auto key = [&](const char* name) { return WholeNumberOr(TrimWhiteSpace(HostLineValue(lines, name)), 0); };
    // Read-only exactly for the text "0"; " 0" and a missing line leave it editable.
    bool editableFound = false;
    // The value has to be read first, because that call sets editableFound; the && guarantees the
    // order.
    const bool readOnly = HostLineValue(lines, "UFD_editable", &editableFound) == "0" && editableFound;
    if (location == TUfdLocation::PisemnostIn)
        return std::make_unique<TPluggedUFD_PISEMNOSTIN>(form, location, key("UFD_RPL_GUID_DB"), key("UFD_RPL_GUID_ID"),
                                                         readOnly);
    return std::make_unique<TPluggedUFD_PISEMNOSTOUT>(form, location, key("UFD_RPL_GUID_DB"), key("UFD_RPL_GUID_ID"),
                                                      readOnly);
}

}  // namespace kx::mailvault
