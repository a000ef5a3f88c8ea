#pragma once
// Template files a user picks to store on the server: the open dialog's
// filter of report, query and graph templates, and what uploadTemplate
// sends for one file.
#include <string>

namespace kx {

// "<all supported> (*.rpt;*.qry;*.gph)|*.rpt;*.qry;*.gph|<all files>".
std::string TemplateUploadFilter();

// One file read for uploadTemplate.
struct TTemplateUpload {
    std::string Bytes;
    // "location=<file's storage location without folder and extension>" and
    // "user=<storage user>", each quoted whole, then "attr=<attributes>".
    std::string Params;
};
// Raises EKxError "Error in template definition." for a file whose header
// names no template kind, and when the file cannot be read.
TTemplateUpload ReadTemplateUpload(const std::string& fileName);

}  // namespace kx
