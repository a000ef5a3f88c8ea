// The page actions on the real engine offscreen: printing into a PDF
// printer, saving by extension (web archive for mht and eml, text for txt,
// HTML otherwise), the proposed names of the two callers and sending
// without a mail hand-over.
#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QPrinter>

#include <filesystem>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/preview/web_page_actions.h"
#include "preview_fixture.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

class WebPageActions : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseCzechTexts();
        browser.resize(640, 480);
        browser.show();
        const fs::path page = fs::path(dir.str()) / "strana.htm";
        test::WriteFile(page, "<html><head><meta charset=\"utf-8\"><title>Zpráva: 1/2</title></head>"
                              "<body><p>Řádek textu</p></body></html>");
        browser.NavigateTo(page.string());
        ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == 4 && browser.title() == "Zpráva: 1/2"; }));
    }
    // Save as HTML with the dialog answered by name.
    void SaveAs(const std::string& name) {
        test::OnModal([name](QWidget* modal) {
            auto* dialog = static_cast<QFileDialog*>(modal);
            dialog->selectFile(QString::fromStdString(name));
            static_cast<QDialog*>(dialog)->accept();
        });
        WebPageSaveAsHTML(&browser, PreviewFrameOptions());
    }

    test::TempDir dir;
    TKxWebBrowser browser;
};

TEST_F(WebPageActions, PrintingIntoAPdfPrinterWritesAPdf) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const std::string file = dir.str() + "/out.pdf";
    printer.setOutputFileName(QString::fromStdString(file));
    ASSERT_TRUE(WebPagePrintTo(&browser, printer));
    const std::string pdf = test::ReadFile(file);
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

TEST_F(WebPageActions, SavingChoosesTheWriterByExtension) {
    struct Case {
        const char* name;
        const char* expected;  // a text the file starts with or holds
    };
    for (const Case& c : {Case{"a.eml", "multipart/related"}, Case{"a.mht", "multipart/related"},
                          Case{"a.txt", "dek textu"}, Case{"a.htm", "<html"}}) {
        const std::string file = dir.str() + "/" + c.name;
        SaveAs(file);
        const std::string bytes = test::ReadFile(file);
        EXPECT_NE(bytes.find(c.expected), std::string::npos) << c.name << ": " << bytes.substr(0, 200);
        if (std::string(c.name) == "a.txt") EXPECT_EQ(bytes.find("<p>"), std::string::npos);
    }
    // Python's mail parser reads the archive.
    const std::string parts = test::RunPythonText(
        "import email,sys\nm=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "print(m.get_content_type(), len(m.get_payload()))",
        dir.str() + "/a.eml");
    EXPECT_EQ(parts.substr(0, 17), "multipart/related");
}

TEST_F(WebPageActions, TheProposedNameIsCleanedOnlyForThePreviewFrame) {
    EXPECT_EQ(WebPageProposedName(&browser, PreviewFrameOptions()), "Zpráva 12");
    EXPECT_EQ(WebPageProposedName(&browser, HomePageOptions("Uložit")), "Zpráva: 1/2");
}

TEST_F(WebPageActions, SendingShowsTheMailErrorAndSendsNoAboutPageAsAttachment) {
    // Without a browser the home page's send reports the empty document.
    test::OnModal([](QWidget* modal) { static_cast<QDialog*>(modal)->accept(); });
    EXPECT_EQ(WebPageSend(nullptr, HomePageOptions("Uložit")), "empty document");
    // The preview frame sends nothing without a page.
    EXPECT_EQ(WebPageSend(nullptr, PreviewFrameOptions()), "");
    // An "about:" page is no local file: the preview frame sends no attachment.
    browser.NavigateTo("about:<p>x</p>");
    ASSERT_TRUE(WaitUntil([&] { return browser.ReadyState() == 4; }));
    EXPECT_EQ(WebPageSendAsAttachment(&browser, PreviewFrameOptions()), "");
}

}  // namespace
}  // namespace kx
