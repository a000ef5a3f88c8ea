#pragma once
// Names of the files a user form takes out of its reply (pictures, media,
// previewed documents) and the page a web browser control shows for a link
// it cannot navigate to. The server and the template choose the name's
// parts; a part that would leave the form's folder gives no name at all.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// folder / (source + tail + ("." + extension when not empty)); none when a
// part holds "/", "\" or "..", or the name would be empty.
std::optional<std::filesystem::path> FormFilePath(const std::filesystem::path& folder, std::string_view source,
                                                  std::string_view tail, std::string_view extension);
// "about:<a href="url">text</a>" with both HTML-escaped.
std::string AboutLinkPage(std::string_view url, std::string_view text);

}  // namespace kx
