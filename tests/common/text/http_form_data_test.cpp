/*
 * Checks the form encoding of text and the parsing and writing of posted form bodies. URLEncode
 * and URLDecode are held against tables, against each other and against Python. THttpFormData
 * splits a body into Fields by its content type, fills file parts from the files the user chose,
 * and writes everything back with WriteTo, after which a second parse must find the same values.
 * Two tests start python3, so it has to be on the path.
 */
#include "common/text/http_form_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "common/text/url_encoding.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Every byte value once, in order.
std::string AllBytes() {
    // The first byte is NUL, so the length must travel with the string; passing it on through
    // c_str() would give empty text.
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    return bytes;
}

// Returns what the command writes to standard output, or an empty string if the pipe cannot be
// opened. The exit status is dropped, so the caller has to judge success by the output.
std::string CommandOutput(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// Keeps just the lines that a line feed ends; text after the last one is dropped. Output of 256
// print calls therefore gives 256 entries, with no empty one at the end.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

TEST(FormDataUrlCoding, EncodesAndDecodesTheTable) {
    struct Case {
        std::string text, encoded;
    };
    const Case cases[] = {
        {"a b=c&d", "a+b%3Dc%26d"},
        {"!$'()*-.@_", "!$'()*-.@_"},
        {"~/?#", "%7E%2F%3F%23"},
        {std::string("\x01\x7f\x80\xff", 4), "%01%7F%80%FF"},
        {"ž", "%C5%BE"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(URLEncode(c.text), c.encoded) << c.text;
        EXPECT_EQ(URLDecode(c.encoded), c.text) << c.encoded;
    }
}

TEST(FormDataUrlCoding, DecodingKeepsWhatIsNoEscape) {
    // "%%" is taken as a pair and gives one "%", so "%%41" becomes "%41" and not "A". A "%"
    // without two hex digits after it stays as it is.
    const std::pair<std::string, std::string> cases[] = {
        {"%%", "%"}, {"100%", "100%"}, {"%4", "%4"}, {"%zz1", "%zz1"}, {"%4g", "%4g"},
        {"a+b", "a b"}, {"%41%", "A%"}, {"%%41", "%41"}, {"%e2%82%ac", "\xe2\x82\xac"},
    };
    for (const auto& [text, decoded] : cases) EXPECT_EQ(URLDecode(text), decoded) << text;
}

// Python's quote_plus with the same safe characters writes every byte the
// same way; it keeps "~" as well, which the form encoding writes as %7E.
TEST(FormDataUrlCoding, EveryByteAsPythonQuotesIt) {
    // The text passes through the C++ literal, the shell's double quotes and then Python, hence
    // the stacked backslashes. The line feed after the import is needed because Python allows no
    // for statement after a semicolon.
    const std::vector<std::string> python = Lines(CommandOutput(
        "python3 -c \"from urllib.parse import quote_plus\n"
        "for i in range(256): print(quote_plus(bytes([i]), safe=\\\"!\\$'()*-.@_\\\"))\""));
    // Must stop the test here if python3 did not run, since python[i] below is read without a
    // bounds check.
    ASSERT_EQ(python.size(), 256u);
    const std::string all = AllBytes();
    for (int i = 0; i < 256; ++i) {
        const std::string byte(1, static_cast<char>(i));
        EXPECT_EQ(URLEncode(byte), i == '~' ? std::string("%7E") : python[i]) << i;
        EXPECT_EQ(URLDecode(URLEncode(byte)), byte) << i;
    }
    EXPECT_EQ(URLDecode(URLEncode(all)), all);
}

class FormDataTest : public ::testing::Test {
protected:
    // gtest builds the fixture anew for each test, so files written by one test are not seen by
    // the next.
    test::TempDir dir;
    // Holds a NUL, a byte that is not valid UTF-8, and a line break followed by "--", which looks
    // like the start of a boundary. The length 11 is given because the literal would otherwise end
    // at its NUL.
    std::string FileBytes() const { return std::string("bin\0\x01\xff\r\n--x", 11) + std::string(300, 'z'); }
};

// What curl posts, as a web page's post reaches the client; written back
// only the file part is Base64, and reading that gives the same fields.
TEST_F(FormDataTest, CurlBodyRoundTrips) {
    const std::string file = (dir / "x.bin").string();
    test::WriteFile(file, FileBytes());
    const std::string capture = (dir / "capture").string();
    ASSERT_EQ(std::system(("python3 " + std::string(KX_SOURCE_DIR) + "/tests/common/text/form_post_capture.py " +
                           capture + " " + file)
                              .c_str()),
              0);
    const std::string body = test::ReadFile(capture);

    THttpFormData parsed;
    // No separate headers are handed over, here or to RewritePostData below, so the content type
    // has to come from the text itself.
    parsed.Parse(body);
    EXPECT_EQ(parsed.ContentType, "multipart/form-data");
    ASSERT_EQ(parsed.Fields.size(), 3u);
    EXPECT_EQ(parsed.Fields[0].Name, "a");
    EXPECT_EQ(parsed.Fields[0].Value, "1");
    EXPECT_EQ(parsed.Fields[1].Name, "b");
    EXPECT_EQ(parsed.Fields[1].Value, "2");
    EXPECT_EQ(parsed.Fields[2].Name, "f");
    EXPECT_EQ(parsed.Fields[2].FileName, "x.bin");
    EXPECT_EQ(parsed.Fields[2].Value, FileBytes());

    const std::string written = RewritePostData({}, body, {file});
    THttpFormData again;
    again.Parse(written);
    ASSERT_EQ(again.Fields.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.Fields[i].Name, parsed.Fields[i].Name);
        EXPECT_EQ(again.Fields[i].Value, parsed.Fields[i].Value);
        const bool isFile = i == 2;
        // Parsing decodes Value but leaves the part's headers as they were, so the file part shows
        // its original bytes and still reports base64.
        EXPECT_EQ(again.Fields[i].Headers.find("Content-Transfer-Encoding: base64\r\n") != std::string::npos, isFile);
        EXPECT_EQ(again.Fields[i].TransferEncoding, isFile ? "base64" : "");
    }
    EXPECT_EQ(written.find(FileBytes()), std::string::npos);
    EXPECT_NE(written.find("YmluAAH/DQotLXh6"), std::string::npos);
}

// A file name typed into a page is never read: only what the user chose in
// the page's file dialog.
TEST_F(FormDataTest, FilesOnlyWhenChosen) {
    const std::string chosen = (dir / "chosen.txt").string();
    test::WriteFile(chosen, "chosen bytes");
    const std::string headers = "Content-Type: multipart/form-data; boundary=\"XyZ\"\r\n";
    // Builds a part with empty content, so bytes that turn up in its Value must have come from a
    // file.
    const auto part = [](const std::string& name, const std::string& file) {
        return "--XyZ\r\nContent-Disposition: form-data; name=\"" + name + "\"; filename=\"" + file +
               "\"\r\nContent-Type: application/octet-stream\r\n\r\n\r\n";
    };
    const std::string body = part("typed", "/etc/hostname") + part("base", "chosen.txt") + part("full", chosen) +
                             part("missing", (dir / "gone.txt").string()) + "--XyZ--\r\n";
    // A path that was not chosen stays empty, a bare name finds the chosen path that ends in it,
    // and a full path matches directly. "gone.txt" is chosen but does not exist, which gives an
    // empty value and no exception.
    const THttpFormData form(headers, body, {chosen, (dir / "gone.txt").string()});
    ASSERT_EQ(form.Fields.size(), 4u);
    EXPECT_EQ(form.Fields[0].Value, "");
    EXPECT_EQ(form.Fields[0].Headers.find("Content-Transfer-Encoding"), std::string::npos);
    EXPECT_EQ(form.Fields[1].Value, "chosen bytes");
    EXPECT_EQ(form.Fields[2].Value, "chosen bytes");
    EXPECT_EQ(form.Fields[3].Value, "");
    std::string written;
    form.WriteTo(written);
    // rfind from position 0 tests for a prefix: the headers and their blank line must open the
    // text.
    EXPECT_EQ(written.rfind(headers + "\r\n", 0), 0u);
    THttpFormData again;
    again.Parse(written);
    ASSERT_EQ(again.Fields.size(), 4u);
    EXPECT_EQ(again.Fields[0].Value, "");
    EXPECT_EQ(again.Fields[0].FileName, "/etc/hostname");
    // This parse was given no chosen files, so the bytes can come only from the written body.
    EXPECT_EQ(again.Fields[1].Value, "chosen bytes");
}

TEST_F(FormDataTest, BodiesByContentType) {
    struct Case {
        const char* headers;
        std::string body;
        std::vector<std::pair<std::string, std::string>> fields;
        std::string written;  // after the headers and their blank line
    };
    // In the first row "novalue" has no equals sign and gives no field. Types other than the two
    // form encodings become one field without a name, holding the body unchanged.
    const Case cases[] = {
        // The equals sign goes encoded; the reader decodes before it splits.
        {"Content-Type: application/x-www-form-urlencoded\r\n", "a+b=c%26d&novalue&x=%3D1%",
         {{"a b", "c&d"}, {"x", "=1%"}}, "a+b%3Dc%26d&x%3D%3D1%25"},
        {"Content-Type: text/xml; charset=utf-8\r\n", "<a>&b=c</a>", {{"", "<a>&b=c</a>"}}, "<a>&b=c</a>"},
        {"", "q=1", {{"", "q=1"}}, "q=1"},
        // Without a boundary parameter the first line is the boundary.
        {"Content-Type: multipart/form-data\r\n",
         "--B\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\nv\r\n--B--\r\n", {{"n", "v"}},
         "--B\r\nContent-Disposition: form-data; name=\"n\"\r\n\r\nv"},
    };
    for (const Case& c : cases) {
        const THttpFormData form(c.headers, c.body, {});
        ASSERT_EQ(form.Fields.size(), c.fields.size()) << c.body;
        for (size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(form.Fields[i].Name, c.fields[i].first) << c.body;
            EXPECT_EQ(form.Fields[i].Value, c.fields[i].second) << c.body;
        }
        std::string written;
        form.WriteTo(written);
        // Without headers no blank line is written either, so the text starts with the body.
        const std::string headers = *c.headers ? std::string(c.headers) + "\r\n" : std::string();
        EXPECT_EQ(written, headers + c.written) << c.body;
    }
}

TEST_F(FormDataTest, OddBodiesGiveWhatTheyHold) {
    const char* headers = "Content-Type: multipart/form-data; boundary=B\r\n";
    const std::string bodies[] = {"", "--B", "--B\r\n", "--B\r\nno blank line", "\r\n\r\n--B--",
                                  "--B\r\nContent-Disposition: form-data; name=\"f\"; filename=\"a\"\r\n"
                                  "Content-Transfer-Encoding: base64\r\n\r\n!!not base64!!"};
    // These bodies break off at different points or hold bad Base64. Parsing and writing must get
    // through them without an exception and find at most one field; what that field holds is left
    // open.
    for (const std::string& body : bodies) {
        const THttpFormData form(headers, body, {});
        std::string written;
        form.WriteTo(written);
        EXPECT_LE(form.Fields.size(), 1u) << body;
    }
    // A part that ends inside its header still gives its name, and the stored Headers gain the
    // line break that the input lacks.
    const THttpFormData headerOnly(headers, "--B\r\nContent-Disposition: form-data; name=\"h\"", {});
    ASSERT_EQ(headerOnly.Fields.size(), 1u);
    EXPECT_EQ(headerOnly.Fields[0].Name, "h");
    EXPECT_EQ(headerOnly.Fields[0].Headers, "Content-Disposition: form-data; name=\"h\"\r\n");
}

}  // namespace
}  // namespace kx
