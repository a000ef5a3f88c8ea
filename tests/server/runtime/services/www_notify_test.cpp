// The text of the new-version notice: a fetch error, an error the version
// document carries, and the products whose latest version is new.
#include "server/runtime/services/www_notify.h"

#include <gtest/gtest.h>

#include "common/xml/xml_document.h"

namespace kx {
namespace {

std::string Versions(const std::string& products) { return "<VERSIONS>" + products + "</VERSIONS>"; }

std::string Product(const char* id, int pid, std::initializer_list<const char*> versions) {
    std::string p = "<PRODUCT id=\"" + std::string(id) + "\" pid=\"" + std::to_string(pid) + "\">";
    for (const char* v : versions) p += "<VERSION id=\"" + std::string(v) + "\"/>";
    return p + "</PRODUCT>";
}

TEST(UpdateNotice, BodiesByWhatTheCheckFound) {
    const std::string kartex41 = Product("KARTEX", 1, {"4.1.0.1"});
    struct Case {
        const char* name;
        std::string oldDoc, newDoc, error;
        std::optional<std::string> body;
    } cases[] = {
        {"fetch error", "", Versions(kartex41), "timeout",
         "Došlo k chybě při WWW přístupu: \r\ntimeout"},
        {"error in the document", Versions(kartex41),
         "<?xml version=\"1.0\"?><VERSIONS><WWW_ERROR><![CDATA[HTTP STATUS 404]]></WWW_ERROR></VERSIONS>", "",
         "Došlo k chybě při WWW přístupu: \r\nHTTP STATUS 404"},
        {"first check", "", Versions(kartex41 + Product("SKLAD", 2, {"1.0.0.0", "1.2.0.0"})), "",
         "Dostupné verze: \r\n   KARTEX 4.1.0.1,\r\n   SKLAD 1.2.0.0,\r\n"},
        {"fourth number counts", Versions(kartex41), Versions(Product("KARTEX", 1, {"4.1.0.1", "4.1.0.2"})), "",
         "Dostupné verze: \r\n   KARTEX 4.1.0.2,\r\n"},
        {"nothing new", Versions(kartex41), Versions(kartex41), "", "Dostupné verze: \r\n"},
        {"old product without versions", Versions(Product("KARTEX", 1, {})), Versions(kartex41), "",
         "Dostupné verze: \r\n   KARTEX 4.1.0.1,\r\n"},
        {"no products", Versions(kartex41), Versions(""), "", std::nullopt},
        {"product without versions", "", Versions(Product("EMPTY", 3, {})), "", "Dostupné verze: \r\n"},
    };
    for (auto& c : cases) {
        std::string error = c.error;
        EXPECT_EQ(UpdateNoticeBody(c.oldDoc, c.newDoc, error), c.body) << c.name;
        EXPECT_EQ(error, "") << c.name << ": the error went into the message";
    }
}

TEST(UpdateNotice, ADocumentThatDoesNotParseRaises) {
    std::string error;
    EXPECT_THROW(UpdateNoticeBody("", "<VERSIONS><PRODUCT", error), EXmlError);
}

}  // namespace
}  // namespace kx
