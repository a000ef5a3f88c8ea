#pragma once
// The page with its images and style sheets as one MIME web archive (.mht).
#include <string>
#include <string_view>

namespace kx {

class TKxWebBrowser;

// The placeholder sender of web archives.
inline constexpr std::string_view kArchiveFromAddress = "kartex@localhost";

// The page address that part names are made relative to: decoded, cut
// before its last "#", reduced to its folder unless it names an archive.
std::string ArchiveBase(std::string_view documentUrl);
// An image's part name: its decoded address, relative to base when it lies
// below it.
std::string ArchivePartName(std::string_view imageUrl, std::string_view base);

// The page has at least one image or style sheet.
bool HasStyleSheetsOrImages(TKxWebBrowser* browser);

// Writes the archive: the page's HTML, then every image (fetched; the same
// part name once) and every style sheet. Inline ("data:") pictures stay in
// the HTML; "file:" addresses are taken only from a local page. False, with
// fileName untouched, when anything cannot be fetched or written.
bool SaveWebDocumentAsMht(TKxWebBrowser* browser, const std::string& fileName);

}  // namespace kx
