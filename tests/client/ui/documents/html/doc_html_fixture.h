#pragma once
// The HTML frame shown on its own, its empty page ready, with a folder for
// the pages it loads and saves. In a named namespace: the suites of several
// files share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "browser_fixture.h"
#include "client/ui/browser/html_elements.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/documents/html/doc_html.h"
#include "support/temp_dir.h"

namespace kx::test {

namespace fs = std::filesystem;

// A frame shown on its own, its empty page ready.
class DocHtmlFrame : public ::testing::Test {
protected:
    void SetUp() override {
        frame.resize(800, 600);
        frame.show();
        ASSERT_TRUE(WaitUntil([&] { return HasHtmlDocument(frame.wbHtml) && IsDesignMode(frame.wbHtml); }));
        frame.OnExtensionChanged = [this](const std::string& ext) { extensionAsked = ext; };
    }
    fs::path Write(const std::string& name, const std::string& text) {
        WriteFile(dir / name, text);
        return dir / name;
    }
    std::string PngFile() {
        // A 1x1 picture the engine can show.
        static const unsigned char png[] = {
            0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
            0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4, 0x89, 0x00,
            0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xcf, 0xc0, 0xf0, 0x1f, 0x00, 0x05,
            0x00, 0x01, 0xff, 0x89, 0x99, 0x3d, 0x1d, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42,
            0x60, 0x82};
        return Write("pic.png", std::string(reinterpret_cast<const char*>(png), sizeof png)).string();
    }
    // A page with one paragraph, selected, and a new table after it.
    THtmlElementRef TableOnPage() {
        const fs::path page = Write("x.htm", "<html><body><p id=t>Tabulka</p></body></html>");
        if (!frame.LoadFromFile(page.string()) || !SelectElement(*frame.wbHtml, "t")) return {};
        return InsertTableAtSelection(frame.wbHtml);
    }
    size_t FileCount() const { return std::distance(fs::directory_iterator(dir.path()), {}); }

    TempDir dir;
    TfrmDocHtml frame;
    std::optional<std::string> extensionAsked;
};

}  // namespace kx::test
