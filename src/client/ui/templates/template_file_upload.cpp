/*
 * Prepares the upload of a template file: a filter string for the open dialog, and a reader that
 * parses the file's header before loading its bytes, so a file that is no template is refused
 * early.
 */
#include "client/ui/templates/template_file_upload.h"

#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/templates/template_parser.h"
#include "common/text/quoted_pair.h"

namespace kx {

std::string TemplateUploadFilter() {
    // The patterns go in twice: in brackets as part of the label, then after the bar as the filter
    // itself.
    const std::string patterns = "*.rpt;*.qry;*.gph";
    return LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") + " (" + patterns + ")|" + patterns + "|" +
           LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

TTemplateUpload ReadTemplateUpload(const std::string& fileName) {
    TTemplateParser parser = TTemplateParser::ForFile(fileName);
    TTemplateHeader header;
    try {
        header = parser.GetHeader();
    } catch (const ETemplateError&) {
        header.Kind = tkNone;  // unreadable: no template either
    }
    if (header.Kind == tkNone) throw EKxError("Error in template definition.");
    const TTemplateStorage storage = parser.GetStorage();
    TTemplateUpload upload;
    // Locations written on Windows carry backslashes.
    if (!LoadFileToString(upload.Bytes, fileName)) throw EKxError("Cannot read " + fileName);
    // Slashes are unified before the folder is cut off: "lists\orders.rpt" becomes
    // "lists/orders.rpt" and is sent as location=orders.
    upload.Params = QuotedPair("location=" + ExtractFileNameNoExt(BackslashToSlash(storage.Location))) + "," +
                    QuotedPair("user=" + storage.User) + ",attr=" + std::to_string(storage.Attr);
    return upload;
}

}  // namespace kx
