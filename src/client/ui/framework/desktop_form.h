#pragma once
// What the desktop manager asks of the windows it stores and restores. The
// client's base window implements it; any other top-level window is stored
// with its placement only.
#include <memory>
#include <string>

#include "common/text/param_list.h"

namespace kx {

class TConnectionData;
class TOMS_Request;

class IDesktopForm {
public:
    virtual ~IDesktopForm() = default;

    // Fills the property paths to store beside the placement and may change
    // whether the window counts as open in the desktop.
    virtual void GetDesktopProperties(StringList& paths, bool& isVisible) = 0;
    // Called after the desktop manager restored one stored path.
    virtual void DesktopPropertyLoaded(const std::string& path) = 0;
    // Hands a command request over to the open window; false when the window
    // refuses it or cannot move to the connection. On success the window owns
    // the request (the caller's pointer becomes empty).
    virtual bool AssignCommand(std::unique_ptr<TOMS_Request>& request,
                               TConnectionData* connection) = 0;
};

}  // namespace kx
