// The Stockpad library as the client loads it: its version section passes
// the plug-in cache, and it hooks only the main window, with the operative
// store menu whose order item follows the user's Stockpad.ini.
#include <gtest/gtest.h>

#include <QObject>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_interface.h"
#include "common/files/version_info.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {

// Stands for the client's main window: only its class name counts.
class TfrmMain : public QObject {
    Q_OBJECT
};

namespace {

class StockpadFrame : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        std::filesystem::create_directories(dir.path() / "common");
        std::filesystem::create_directories(dir.path() / "user" / "PlugIns");
        std::filesystem::copy_file(KX_STOCKPAD_SO, dir.path() / "common" / "Stockpad.so");
        setenv("KX_USER_DIR", (dir.path() / "user").c_str(), 1);
        cache.UserFolder = (dir.path() / "user" / "PlugIns").string();
        cache.ClientVersion = "4.0.3.0";
        cache.LoadFolder((dir.path() / "common").string(), true);
        std::string errors;
        ASSERT_TRUE(cache.LoadAll(errors)) << errors;
        item = cache.FindItemByPath((dir.path() / "common" / "Stockpad.so").string());
        ASSERT_TRUE(item && item->Loaded()) << errors;
    }
    void TearDown() override { unsetenv("KX_USER_DIR"); }

    // InitForm as the client calls it: the result and the returned text.
    std::pair<int, std::string> InitFormOf(QObject* window) {
        const auto initForm = reinterpret_cast<TInitFormProc>(item->Export("InitForm"));
        char* text = nullptr;
        const int result = initForm(window, "", &text);
        std::string copy = text ? text : "";
        std::free(text);
        return {result, copy};
    }
    void WriteIni(const std::string& content) {
        std::ofstream(dir.path() / "user" / "PlugIns" / "Stockpad.ini") << content;
    }

    test::TempDir dir;
    TPlugInCache cache;
    TPlugInItem* item = nullptr;
};

TEST_F(StockpadFrame, TheVersionSectionNamesTheOperativeStore) {
    const TVersionInfo info(KX_STOCKPAD_SO);
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetInternalName(), "STOCKPAD");
    EXPECT_EQ(info.GetFileVersion(), "1.1.0.2");
    EXPECT_EQ(info.GetStringValue("DBPLATFORM"), "Firebird");
    EXPECT_EQ(info.GetStringValue("OriginalFilename"), "Stockpad.so");
}

TEST_F(StockpadFrame, OnlyTheMainWindowIsHookedInAnyLetterCase) {
    QObject other;
    const auto [otherResult, otherText] = InitFormOf(&other);
    EXPECT_EQ(otherResult, 1);
    EXPECT_TRUE(otherText.empty());
    TfrmMain main;
    const auto [result, text] = InitFormOf(&main);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(text.rfind("object MainMenu: TMainMenu\r\n  object MNU_OPERATIVE_STORE: TMenuItem\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("MNU_INCOME_INTO_STORE: TMenuItem\r\n      Caption = 'Income to store'\r\n"
                        "      ShortCut = 32848\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("ShortCut = 32854"), std::string::npos);
    EXPECT_EQ(text.find("MNU_ORDER_FOR_STORE"), std::string::npos);
    const std::string tail = "'Transfer between store'\r\n    end\r\n  end\r\nend";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(StockpadFrame, OrderingInStockpadIniPutsTheOrderItemFirst) {
    const struct {
        const char* ini;
        bool ordered;
    } cases[] = {{"[Stockpad]\nOrdering=1\n", true},
                 {"[Stockpad]\nOrdering=0\n", false},
                 {"[Stockpad]\nOrdering=yes\n", false},
                 {"[Other]\nOrdering=1\n", false}};
    TfrmMain main;
    for (const auto& c : cases) {
        WriteIni(c.ini);
        const std::string text = InitFormOf(&main).second;
        const size_t order = text.find("MNU_ORDER_FOR_STORE");
        EXPECT_EQ(order != std::string::npos, c.ordered) << c.ini;
        if (c.ordered) EXPECT_LT(order, text.find("MNU_INCOME_INTO_STORE"));
    }
}

}  // namespace
}  // namespace kx

#include "stockpad_frame_test.moc"
