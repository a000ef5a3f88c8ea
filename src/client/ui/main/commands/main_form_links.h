#pragma once
// What the main window's link handling passes between its steps: the
// connection and requester a link runs for, and the link being run.
#include <string>
#include <string_view>

#include "client/ui/app_link_navigation.h"
#include "client/ui/app_link.h"

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabase;

struct TLinkTarget {
    TConnectionRec* Connection = nullptr;  // logged in, or none
    TKartexOpenDatabase* Session = nullptr;
    // The owner window's or frame's requester, else the session's.
    std::string RequesterId;
};

struct TLinkRun {
    TNavigationRecord& Record;
    TAppLink Link;
    TLinkTarget Target;
};

// action, click, shortcut, desktop and pluginevent (any letter case).
bool IsActionKind(std::string_view kind);
// inlineReport, inlineReportAsMHT and inlineObjectsSheet.
bool IsInlineReportCommand(std::string_view command);

}  // namespace kx
