#pragma once
// Where the versions window finds the client's product families in the
// update service's versions and the maker's web pages: Product.ini, section
// [Versions], over the build's defaults.
#include <cstdint>
#include <string>

namespace kx {

class TIniDocument;

struct TVersionSettings {
    int32_t pavoraPid = 110;
    int32_t brandelPid = 100;
    std::string makerWWW = "https://www.brandel.cz/";
};

TVersionSettings ReadVersionSettings(const TIniDocument& ini);
// The product page: maker's address + "software/" + the product name in
// lower case (download: + "/ke-stazeni").
std::string ProductPageAddress(const TVersionSettings& settings, const std::string& productName, bool download);

}  // namespace kx
