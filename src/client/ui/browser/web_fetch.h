#pragma once
// Fetching what a page refers to into a local file: "file:" URLs are
// copied, http, https and ftp go through libcurl. Nothing else is fetched.
#include <string>

namespace kx {

// How long one fetch may take.
inline constexpr long kFetchTimeoutSeconds = 60;

// True when the whole resource is in target; false (target removed) on any
// failure: unknown scheme, missing file, HTTP error status, time-out.
bool FetchUrlToFile(const std::string& url, const std::string& target);

}  // namespace kx
