#pragma once
// What the versions window writes from a version-info document: runs of rich
// text (the colour carries the meaning: blue nothing newer, red a newer patch
// or an error, maroon a newer version, black plain detail) for the updates
// and solutions pages, and the state of the client's version label.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/updates/version_info_document.h"

namespace kx {

enum class TRunColour { Black, Blue, Red, Maroon };

struct TRichRun {
    std::string text;
    TRunColour colour = TRunColour::Black;
    int points = 8;
    int indent = 0;  // points
};
using TRichRuns = std::vector<TRichRun>;

struct TClientFamily {
    int32_t pid = 0;
    std::string name;
};

struct TClientVersion {
    std::string version;  // a.b.c.d of the running program
    std::string date;     // its file date, short format
};

struct TClientLabel {
    std::string text;
    bool bold = false;
    bool coloured = false;
    TRunColour colour = TRunColour::Black;
};

struct TVersionPages {
    TClientLabel client;
    TRichRuns updates, solutions;
};

// Error texts of the update service are language constants "WWW_" + error.
using TVersionLangLookup = std::function<std::string(const std::string&)>;

// families in the order they are checked (Pavora, then Brandel).
TVersionPages BuildVersionPages(const TVersionInfoDocument& doc, const TClientVersion& client,
                                const std::vector<TClientFamily>& families, const TVersionLangLookup& lang);

// "a.b.c.d, date" of the client label.
std::string ClientVersionText(const TClientVersion& client);

}  // namespace kx
