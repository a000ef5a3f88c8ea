#pragma once
// The rows of the home page administration: users and groups, and home page
// templates or configuration entries with the request that fetches or
// stores each.
#include <cstdint>
#include <memory>
#include <string>

#include "common/xml/xml_document.h"

namespace kx {

class TUserObject {
public:
    std::string UserName, GroupName;
    int IsGroup = 0, SystemFlag = 0;

    void Assign(const TUserObject& other) { *this = other; }
    std::unique_ptr<TUserObject> Clone() const { return std::make_unique<TUserObject>(*this); }
    // One DATASET row; true when it names a user.
    bool ReadRow(const XmlNode& row);
};

// 1 report template, 2 default buttons, 3 user layout, 4 user buttons, 5 group layout.
class TTemplateParams {
public:
    TTemplateParams() = default;
    TTemplateParams(std::string location, uint8_t kind, std::string special, std::string userName,
                    std::string extension)
        : Location(std::move(location)), Extension(std::move(extension)), UserName(std::move(userName)),
          Special(std::move(special)), Kind(kind) {}

    std::string Location, Extension, Caption, Description, UserName, Special;
    uint8_t Kind = 0;

    void Assign(const TTemplateParams& other) { *this = other; }
    std::unique_ptr<TTemplateParams> Clone() const { return std::make_unique<TTemplateParams>(*this); }
    // True when the row has a location and a caption.
    bool ReadRow(const XmlNode& row);
    std::string RequestCommand() const;
    std::string RequestParams(int64_t solID, bool forStoring, const std::string& langID) const;
};

}  // namespace kx
