/*
 * Turns one stored buttons or layout template into entries of a result container. An empty
 * template gives a default style sheet; otherwise the MAIN element holds the sheet, and for
 * buttons the pictures in use are added beside it. The engine keeps references to the container,
 * the parameters and the template text, so all three must outlive it.
 */
#include "server/platform/templates/hpb_engine.h"

#include "common/streams/hk_streams.h"
#include "common/templates/homepage/hp_buttons.h"
#include "common/templates/homepage/hp_documents.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// What an absent configuration gives, so that including it still works: no
// user buttons define nothing; no layout is the default layout.
std::string EmptyStyleSheet(bool layout) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<xsl:stylesheet version=\"1.0\" "
           "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n" +
           (layout ? HPECreateButtonsStart() + HPECallDefaultButtons() + "</xsl:template>\r\n" : std::string()) +
           "</xsl:stylesheet>";
}

}  // namespace

// An empty name is refused too, and two dots are refused anywhere, so a..b.png fails as well.
bool IsSafeIconFileName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

THPBEngine::THPBEngine(int64_t solID, THKStreams& result, const std::vector<std::string>& params,
                       const std::string& templateStream)
    : solID_(solID), result_(result), params_(params), template_(templateStream) {}

bool THPBEngine::Execute(std::string& errorText) {
    const std::string location = ParamValue(params_, "location");
    std::string filename = ParamValue(params_, "filename");
    // Without a filename, location Menu and ext hpb give the entry Menu.hpb.
    if (filename.empty()) filename = location + "." + ParamValue(params_, "ext");
    const bool buttons = AsciiLowerCase(ParamValue(params_, "ext")) == "hpb";
    if (template_.empty()) {
        // Any ext other than hpb counts as a layout and gets the default one.
        result_.AddStream(filename, EmptyStyleSheet(!buttons));
        return true;
    }
    try {
        const XmlDocument doc = ParseHomePageDocument(template_);
        std::string sheet;
        // The name matches in any case; with several MAIN elements the last one wins.
        for (XmlNode c : doc.root().children())
            if (AsciiUpperCase(c.name()) == "MAIN") sheet = ElementBytes(c);
        if (sheet.empty()) {
            errorText = "THPBEngine: the template " + location + " has no style sheet.";
            return false;
        }
        if (buttons) sheet = AddImages(location, sheet);
        result_.AddStream(filename, sheet);
    } catch (const std::exception& e) {
        errorText = e.what();
        return false;
    }
    return true;
}

std::string THPBEngine::AddImages(const std::string& location, std::string sheet) {
    THEButtonList list("Default");
    list.LoadFromStream(template_);
    // Must come before SaveStyleSheet: the base is the same location that prefixes the picture
    // entries added below.
    list.SetBase(location);
    // The buttons name their pictures where this container holds them.
    list.SaveStyleSheet(sheet);
    for (int i = 0; i < list.Icons.Count(); ++i) {
        std::string file;
        const std::string* bytes = list.Icons.Get(i, &file);
        // Pictures without bytes and pictures no button uses stay out of the container.
        if (!bytes->empty() && IsSafeIconFileName(file) && list.IsIconUsed(file))
            result_.AddStream(location + "/" + file, *bytes);
    }
    return sheet;
}

}  // namespace kx
