#pragma once
// The pages of the crossroad: what one page is, and one queued navigation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/text/param_list.h"

namespace kx {

class TKartexOpenDatabase;

// Topic kinds, numbered as stored; also the crossroad's "function".
enum TCrossRoadKind : uint8_t { crkInfoPage = 0, crkHelp = 1, crkCrossRoad = 2 };
inline constexpr int kCrossRoadKindCount = 3;

class TCrossRoadTopic {
public:
    // source, when given, is copied whole into Content; paramsText is a comma text.
    TCrossRoadTopic(std::string name, const std::string* source = nullptr, std::string_view paramsText = {});

    std::string Name;         // location, help file name; empty for the kind's default page
    StringList Params;        // name=value lines
    std::string Content;      // the page as the server sent it; empty otherwise
    std::string DisplayText;  // what the display shows: a file, a URL or an "about:" page
};

// An independent copy of every field.
std::unique_ptr<TCrossRoadTopic> CrossRoadTopicFromHistory(const TCrossRoadTopic& topic);

struct TCRNavigateInfo {
    uint8_t Kind = crkInfoPage;
    std::unique_ptr<TCrossRoadTopic> Topic;
    TKartexOpenDatabase* Session = nullptr;  // not owned
};

}  // namespace kx
