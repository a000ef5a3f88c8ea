#pragma once
// The user-form windows of data box messages the plug-in takes: the form of
// an incoming (PISEMNOSTIN) or an outgoing (PISEMNOSTOUT) message.
#include <cstdint>
#include <memory>
#include <string>

#include "plugins/support/plugin_connection.h"

class QObject;

namespace kx::mailvault {

enum class TUfdLocation { None, PisemnostIn, PisemnostOut };

// One taken user-form window. Stand-in: it notes what it is given and binds
// nothing yet.
struct TPluggedUFD : TPlugInTCPConnection {
    TPluggedUFD(QObject* form, TUfdLocation location, int32_t keyDb, int32_t keyId, bool readOnly);
    virtual ~TPluggedUFD() = default;
    // AssignFormEvents of the window runs both, in this order.
    virtual void BindForm() {}
    virtual void FormBound() {}
    QObject* Form = nullptr;
    TUfdLocation Location = TUfdLocation::None;
    int32_t KeyDb = 0;
    int32_t KeyId = 0;
    bool ReadOnly = false;
};

// The location of UFD_location (trimmed, any case); None for any other.
TUfdLocation UfdLocationOf(const std::string& value);
const char* UfdLocationName(TUfdLocation location);

// The hook for a user-form window from its init text (name=value lines);
// null when the location is none of the two.
std::unique_ptr<TPluggedUFD> PluggedUfdFor(QObject* form, const std::string& initText);

}  // namespace kx::mailvault
