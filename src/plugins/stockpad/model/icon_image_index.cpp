/*
 * Asks the client for an icon's image index, sending the request and reading the answer through
 * the same list of lines.
 */
#include "plugins/stockpad/model/icon_image_index.h"

#include <string>
#include <vector>

#include "common/text/float_format.h"
#include "plugins/support/app_main_request.h"
#include "plugins/support/host_entries.h"
#include "plugins/support/server_commander.h"

namespace kx::stockpad {

int32_t IconImageIndex(int32_t iconId) {
    std::vector<std::string> lines{"TCP_Connection=" + ServerCommander().GetConnectionID(), "Ico_DB=0",
                                   "Ico_ID=" + std::to_string(iconId)};
    if (CallAppMainRequestList(3, lines) != 0) return -1;
    int index = -1;
    // The conversion result decides, so an answer without a usable number gives -1.
    return TryStrToInt(HostLineValue(lines, "ImageIndex"), index) ? index : -1;
}

}  // namespace kx::stockpad
