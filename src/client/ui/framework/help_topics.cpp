/*
 * Turns a window's class name into a help page name. The table goes before the general rule, so
 * "TfrmConns" gives "Connections.htm" and not "Conns.htm", while an unlisted "TfrmAbout" gives
 * "About.htm".
 */
#include "client/ui/framework/help_topics.h"

#include <array>
#include <utility>

namespace kx {

std::string HelpPageOfClass(std::string_view className) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 12> kPages{{
        {"TfrmClassPopup", "Classes.htm"},
        {"TfrmConns", "Connections.htm"},
        {"TfrmReportsUI", "Reports.htm"},
        {"TfrmSrvConsole", "SrvConsole.htm"},
        {"TfrmErrorsList", "Errors.htm"},
        {"TfrmUFDForm", "ObjectEdit.htm"},
        {"TfrmScriptEdMDI", "ScriptMng.htm"},
        {"TfrmTimeSheet", "TimeSheets.htm"},
        {"TfrmView_Tree", "UniViews.htm"},
        {"TfrmObjectPopup", "Objects.htm"},
        {"TfrmSecurityGroup4", "SecurityMng.htm"},
        {"TfrmSecurityUser4", "SecurityMng.htm"},
    }};
    // Names must match whole and in case; two classes may share a page.
    for (const auto& [name, page] : kPages)
        if (name == className) return std::string(page);
    constexpr std::string_view prefix = "Tfrm";
    if (!className.starts_with(prefix)) return {};
    return std::string(className.substr(prefix.size())) + ".htm";
}

}  // namespace kx
