// The Mailvault library's entry points as the client reaches them: its
// version section, the five events of GetPlugInEvents2 with the client's
// count rules, the windows it takes (the main window and the user forms of
// the two message locations) and its action exports.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <QLabel>
#include <QStackedWidget>
#include <QWidget>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <filesystem>
#include <fstream>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "client/core/plugins/plugin_interface.h"
#include "common/files/version_info.h"
#include "plugins/plughost_run.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {

// The client's main window and user-form window, as the plug-in knows them: by class name.
class TfrmMain : public QWidget {
    Q_OBJECT
};
// Q_OBJECT gives the class a meta-object of its own; without it className() would report the base
// class QWidget.
class TfrmUFDForm : public QWidget {
    Q_OBJECT
};

namespace {

// Global because a Qt message handler is a plain function and can't capture the fixture. SetUp
// empties it, and the form cases empty it again before each call.
std::vector<std::string> gMessages;
// Keeps just the lines that begin with "Mailvault "; other Qt messages are dropped and not passed
// on to the previous handler.
void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    if (text.startsWith("Mailvault ")) gMessages.push_back(text.toStdString());
}

constexpr const char* kNotConnected = "Není připojena žádná databáze.";

// The texts of the message box that call shows, closed again.
std::string Answered(const std::function<void()>& call) {
    std::string shown;
    // The handler is armed before call runs, because call does not return while its modal box is
    // open. If the box has no label lbText, the result stays empty.
    test::OnModal([&](QWidget* box) {
        if (auto* label = box->findChild<QLabel*>("lbText")) shown = label->text().toStdString();
        box->close();
    });
    call();
    return shown;
}

// The field is a length byte followed by that many characters, with no terminator needed: the
// bytes 3, 'a', 'b', 'c' give "abc", and a zero-filled field gives an empty string.
std::string EventText(const unsigned char* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

// Gives each test its own plug-in folder and user folder under a temporary directory and a fresh
// cache. Nothing is loaded in SetUp, so a test can change the copied files first or open the
// library by itself.
class MailvaultEntry : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt widgets can't be created without an application object, so this comes before anything
        // that may show a window.
        test::QtApp();
        const std::filesystem::path built = std::filesystem::path(KX_MAILVAULT_SO).parent_path();
        std::filesystem::create_directories(plugIns);
        std::filesystem::create_directories(dir.path() / "user");
        // The language files are copied next to the library, so a test may rewrite its copy and
        // leave the build folder as it was.
        for (const char* file : {"Mailvault.so", "MAILVAULT.CZ", "MAILVAULT.EN"})
            std::filesystem::copy_file(built / file, plugIns / file);
        // The user folder is given twice: through the environment here and as a field of the cache
        // on the next line.
        setenv("KX_USER_DIR", (dir.path() / "user").c_str(), 1);
        cache.UserFolder = (dir.path() / "user").string();
        cache.ClientVersion = "4.0.3.0";
        cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) { AppendPlugInHostInterface("CZ", text); };
        gMessages.clear();
        // The handler that was active is kept so that TearDown can put it back; otherwise later
        // tests in the process would lose their Qt messages to KeepMessage.
        previousHandler = qInstallMessageHandler(KeepMessage);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        unsetenv("KX_USER_DIR");
    }
    // Scans the folder, loads what was found and looks the library up by its full path. The
    // expectations don't stop the test, so a failed load is reported with the collected errors
    // before the item is used.
    TPlugInItem& Load() {
        cache.LoadFolder(plugIns.string(), true);
        std::string errors;
        EXPECT_TRUE(cache.LoadAll(errors)) << errors;
        TPlugInItem* item = cache.FindItemByPath((plugIns / "Mailvault.so").string());
        EXPECT_TRUE(item && item->Loaded()) << errors;
        return *item;
    }
    // GetPlugInEvents2 with records zero-filled records of which the first
    // is marked: the names and captions, and the count given back.
    std::pair<std::vector<std::string>, int32_t> Events(TPlugInItem& item, int records) {
        // The count works both ways: it goes in as the number of records offered and comes back as
        // the number of events that did not fit. With five events, 3 records leave 2 and 8 records
        // leave 0.
        std::vector<TPlugInEventInfo> buffer(static_cast<size_t>(records));
        // Zeroed records make untouched ones recognisable: their three length bytes are 0, so they
        // come out as "||".
        std::memset(buffer.data(), 0, buffer.size() * sizeof(TPlugInEventInfo));
        // The call gets the address of this separate pointer, so the buffer can be walked
        // afterwards whatever happens to the pointer.
        TPlugInEventInfo* events = buffer.data();
        int32_t count = records;
        item.GetPlugInEvents2_(&events, &count);
        std::vector<std::string> lines;
        for (const TPlugInEventInfo& record : buffer)
            lines.push_back(EventText(record.Name) + "|" + EventText(record.Caption) + "|" + EventText(record.Hint));
        return {lines, count};
    }
    // Calls InitForm_ and takes over the menu text: a returned text is copied and released with
    // std::free, and a null text becomes an empty string.
    std::pair<int, std::string> InitFormOf(TPlugInItem& item, QObject* window, const char* params) {
        char* text = nullptr;
        const int result = item.InitForm_(window, params, &text);
        std::string copy = text ? text : "";
        std::free(text);
        return {result, copy};
    }

    // The member order matters: plugIns is initialised from dir, and since members are destroyed
    // in reverse, cache goes away before the directory object does.
    test::TempDir dir;
    const std::filesystem::path plugIns = dir.path() / "PlugIns";
    TPlugInCache cache;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(MailvaultEntry, TheVersionSectionNamesTheDataBoxModule) {
    // The version data is read from the built file itself; the library is loaded just for the last
    // expectation, the display name.
    const TVersionInfo info(KX_MAILVAULT_SO);
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetInternalName(), "MAILVAULT");
    EXPECT_EQ(info.GetProductName(), "Mailvault extension module");
    EXPECT_EQ(info.GetStringValue("OriginalFilename"), "Mailvault.so");
    // GetStringValue answers an empty string for a key the section does not have.
    for (const char* absent : {"IMPORT_PLUGIN", "PASS_PLUGIN", "LANGID", "DBPLATFORM"})
        EXPECT_EQ(info.GetStringValue(absent), "") << absent;
    EXPECT_EQ(Load().DisplayName, "Datová schránka");
}

TEST_F(MailvaultEntry, TheClientReadsTheFiveEventsInTheirOrder) {
    TPlugInItem& item = Load();
    std::vector<std::string> names;
    for (const auto& event : item.Events) names.push_back(event->Name + "|" + event->Caption);
    EXPECT_EQ(names, (std::vector<std::string>{"ShowContact|Kontakty datových schránek",
                                               "ShowMessage|Zprávy datové schránky",
                                               "MailvaultSignExt|Podepsat dokumenty",
                                               "MailvaultVerifyExt|Ověřit podpis dokumentu",
                                               "MailvaultSetting|Nastavení datové schránky"}));
    EXPECT_EQ(item.Events[0]->Hint, "Otevře kontakty datových schránek");
    // Every event has its export, MailvaultSetting included.
    for (const auto& event : item.Events) EXPECT_NE(event->Address, nullptr) << event->Name;
}

TEST_F(MailvaultEntry, TheRecordsFillUpToTheirNumberAndTheCountTellsWhatDidNotFit) {
    TPlugInItem& item = Load();
    const auto [three, left] = Events(item, 3);
    EXPECT_EQ(left, 2);
    // Cuts the joined line at its first bar to compare the name alone. Index 2 is the last of the
    // three records offered.
    EXPECT_EQ(three[2].substr(0, three[2].find('|')), "MailvaultSignExt");
    const auto [eight, none] = Events(item, 8);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(eight[4].substr(0, eight[4].find('|')), "MailvaultSetting");
    // The five events take indexes 0 to 4, so 5 to 7 must still hold their zeros.
    for (size_t i = 5; i < 8; ++i) EXPECT_EQ(eight[i], "||") << i;  // untouched
}

TEST_F(MailvaultEntry, BeforeInitPlugInThereIsNoEventAndNoActionRuns) {
    // The library as loaded, before the client calls InitPlugIn.
    void* handle = ::dlopen((plugIns / "Mailvault.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << ::dlerror();
    // The exports are fetched by name with dlsym, bypassing the cache, so that the test alone
    // decides when InitPlugIn runs.
    const auto events = reinterpret_cast<TGetPlugInEvents2Proc>(::dlsym(handle, "GetPlugInEvents2"));
    const auto showContact = reinterpret_cast<TPlugInEventProc>(::dlsym(handle, "ShowContact"));
    const auto init = reinterpret_cast<TInitPlugInProc>(::dlsym(handle, "InitPlugIn"));
    ASSERT_TRUE(events && showContact && init);
    // A null record pointer just asks for the count. Starting from -1 shows that the call writes
    // the count itself, even when the answer is 0.
    TPlugInEventInfo* none = nullptr;
    int32_t count = -1;
    events(&none, &count);
    EXPECT_EQ(count, 0);
    // No modal handler is armed for this call, since it is expected to return without opening a
    // box.
    showContact(nullptr);
    EXPECT_TRUE(gMessages.empty());

    // The parameter text with the language is all that is passed; the other three arguments are
    // null.
    init(nullptr, nullptr, nullptr, "LangID=CZ");
    count = -1;
    events(&none, &count);
    // No record was offered, so the five events all count as not fitting.
    EXPECT_EQ(count, 5);
    // Without a database the action says so instead of opening the window.
    EXPECT_EQ(Answered([&] { showContact(nullptr); }), kNotConnected);
    ::dlclose(handle);
}

TEST_F(MailvaultEntry, EveryEventRunsItsActionThroughTheClient) {
    Load();
    // Without a database: the window's actions and the settings say so, the
    // verification has no settings to trust, the signing dialog opens on
    // its signer list (the user has no signer yet).
    const struct {
        const char* event;
        const char* shown;  // the box's text or the dialog's name
    } cases[] = {{"ShowContact", kNotConnected},
                 {"ShowMessage", kNotConnected},
                 {"MailvaultSignExt", "frmSignExternalDocs"},
                 {"MailvaultVerifyExt", "Nepodařilo se načíst nastavení pro ověření podpisu. "},
                 {"MailvaultSetting", kNotConnected}};
    for (const auto& c : cases) {
        std::string error, shown, page;
        test::OnModal([&](QWidget* box) {
            // A message box is recognised by its label lbText. The signing dialog has none, so its
            // object name is recorded instead.
            auto* label = box->findChild<QLabel*>("lbText");
            shown = label ? label->text().toStdString() : box->objectName().toStdString();
            // Only a dialog with stacked pages sets page; for the others it stays empty and is not
            // compared.
            if (auto* pages = box->findChild<QStackedWidget*>()) page = pages->currentWidget()->objectName().toStdString();
            box->close();
        });
        // The plug-in is addressed as "mailvault" in lower case although its file is Mailvault.so.
        // The result is 0 even where the action did no more than show a refusal.
        EXPECT_EQ(cache.ExecutePlugInEvent("mailvault", c.event, error), 0) << c.event << ": " << error;
        EXPECT_EQ(shown, c.shown) << c.event;
        if (std::string(c.event) == "MailvaultSignExt") EXPECT_EQ(page, "tsSelect");
    }
}

TEST_F(MailvaultEntry, ViewVXIsRefusedWithAnErrorBox) {
    TPlugInItem& item = Load();
    // The export is not among the plug-in's events, so it is fetched by name and cast to its
    // signature by hand.
    const auto viewVX = reinterpret_cast<int32_t (*)(void*)>(item.Export("ViewVX"));
    ASSERT_NE(viewVX, nullptr);
    std::string shown;
    test::OnModal([&](QWidget* box) {
        // The texts of the labels are joined, so an extra text anywhere in the box would make the
        // comparison below fail.
        for (QLabel* label : box->findChildren<QLabel*>()) shown += label->text().toStdString();
        box->close();
    });
    EXPECT_EQ(viewVX(nullptr), -1);
    EXPECT_EQ(shown, "Zruseno");
}

TEST_F(MailvaultEntry, ALongCaptionOrHintIsCutTo255Characters) {
    const std::string caption(300, 'c'), hint(300, 'h');
    // The file has to be replaced before Load. The temporary stream closes at the end of this
    // statement, so the text is on disk by then.
    std::ofstream(plugIns / "MAILVAULT.CZ", std::ios::trunc)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LANGS>\n"
           "  <LANGUAGE name=\"Čeština\" LanguageID=\"CZ\" ProductID=\"MAILVAULT\"/>\n"
           "  <CONST project=\"MAILVAULT\" name=\"MNU_SHOW_CONTACT\" value=\""
        << caption << "\"/>\n  <CONST project=\"MAILVAULT\" name=\"MNU_SHOW_CONTACT_HINT\" value=\"" << hint
        << "\"/>\n</LANGS>\n";
    TPlugInItem& item = Load();
    // The list still has five events although the file now holds texts for the first one alone.
    ASSERT_EQ(item.Events.size(), 5u);
    // The length of a field is held in one byte, so 300 characters are cut to 255, the largest
    // value it can hold.
    EXPECT_EQ(item.Events[0]->Caption, std::string(255, 'c'));
    EXPECT_EQ(item.Events[0]->Hint, std::string(255, 'h'));
    EXPECT_EQ(item.Events[1]->Caption, "MNU_SHOW_MESSAGE");  // a missing text shows its name
}

TEST_F(MailvaultEntry, ItTakesTheMainWindowAndTheUserFormsOfTheTwoMessageLocations) {
    TPlugInItem& item = Load();
    TfrmMain main;
    const auto [taken, menu] = InitFormOf(item, &main, "");
    EXPECT_EQ(taken, 0);
    // rfind with position 0 can match at the very start only, which makes this a prefix test; the
    // line ends must be carriage return and line feed.
    EXPECT_EQ(menu.rfind("object MainMenu: TMainMenu\r\n  object MNU_MAILVAULT: TMenuItem\r\n    Caption = 'MNU_Mailvault'\r\n", 0), 0u) << menu;
    EXPECT_EQ(std::count(menu.begin(), menu.end(), '\n'), 24);
    QWidget other;
    // The location would be accepted, but a plain QWidget has neither of the two class names, so
    // the window is refused with 1.
    EXPECT_EQ(InitFormOf(item, &other, "UFD_location=PISEMNOSTIN").first, 1);

    // Parameters are name=value lines. The location is trimmed and compared without regard to
    // case; an id part that is missing or not a number counts as 0, so "x" and 7 give "0,7". A
    // form is read-only just for the exact value "0": " 0" with a space, "1" or no entry leaves it
    // editable. An unknown or missing location is refused with 1.
    const struct {
        const char* params;
        int result;
        const char* hook;  // the hook made, empty for none
    } cases[] = {
        {"UFD_location= pisemnostin \r\nUFD_RPL_GUID_DB=3\r\nUFD_RPL_GUID_ID= 41 \r\nUFD_editable=0",
         0, "PluggedUFD PISEMNOSTIN 3,41 read-only"},
        {"UFD_location=PISEMNOSTIN\r\nUFD_RPL_GUID_DB=x\r\nUFD_RPL_GUID_ID=7\r\nUFD_editable= 0",
         0, "PluggedUFD PISEMNOSTIN 0,7 editable"},
        {"UFD_location=PisemnostOut\r\nUFD_RPL_GUID_ID=9\r\nUFD_username=eva", 0, "PluggedUFD PISEMNOSTOUT 0,9 editable"},
        {"UFD_location=PISEMNOSTOUT\r\nUFD_editable=1", 0, "PluggedUFD PISEMNOSTOUT 0,0 editable"},
        {"UFD_location=PISEMNOST\r\nUFD_editable=0", 1, ""},
        {"UFD_editable=0", 1, ""},
        {"", 1, ""},
    };
    for (const auto& c : cases) {
        // Each case gets a new form, so a hook made on one window can't affect the next.
        TfrmUFDForm form;
        form.setObjectName("frmUFD");
        // Emptied per case, so the comparison below sees the messages of this call alone.
        gMessages.clear();
        char* text = nullptr;
        EXPECT_EQ(item.InitForm_(&form, c.params, &text), c.result) << c.params;
        EXPECT_EQ(text, nullptr) << c.params;  // user forms get no menu text
        std::free(text);
        // A hook announces itself with one message. For an empty hook text the expected list is
        // empty, so a refused form must not log anything that KeepMessage would keep.
        const std::vector<std::string> expected =
            *c.hook ? std::vector<std::string>{std::string("Mailvault ") + c.hook} : std::vector<std::string>{};
        EXPECT_EQ(gMessages, expected) << c.params;
    }
}

TEST_F(MailvaultEntry, TheTestHostPrintsTheEventsItAskedFor) {
    const std::string user = (dir.path() / "user").string();
    // The host runs as a program of its own and gets the user folder as an argument; its output is
    // compared line by line.
    const test::TPlugHostRun three = test::RunPlugHost({"--events", "3", (plugIns / "Mailvault.so").c_str()}, user);
    ASSERT_EQ(three.ExitCode, 0) << three.Errors;
    // This line divides the output: the menus come before it, the events and the remaining count
    // after it.
    const auto events = std::find(three.Lines.begin(), three.Lines.end(), "events 5");
    ASSERT_NE(events, three.Lines.end()) << ::testing::PrintToString(three.Lines);
    EXPECT_EQ(std::vector<std::string>(events + 1, three.Lines.end()),
              (std::vector<std::string>{"ShowContact\tKontakty datových schránek", "ShowMessage\tZprávy datové schránky",
                                        "MailvaultSignExt\tPodepsat dokumenty", "count 2"}));
    // The data box menu joins the main window's four as the fourth, with its six items.
    std::vector<std::string> menus;
    // Menu items are indented, so a line without a leading space is a top-level menu; its name
    // ends at the first tab.
    for (auto line = three.Lines.begin(); line != events; ++line)
        if (!line->starts_with(" ")) menus.push_back(line->substr(0, line->find('\t')));
    ASSERT_EQ(menus.size(), 5u) << ::testing::PrintToString(three.Lines);
    EXPECT_EQ(menus[3], "MNU_MAILVAULT");
    // The search ends at the events line, so an equal text among the events could not be mistaken
    // for the menu.
    const auto top = std::find(three.Lines.begin(), events, "MNU_MAILVAULT\tDatová schránka\t");
    ASSERT_NE(top, events);
    EXPECT_EQ(std::vector<std::string>(top + 1, top + 7),
              (std::vector<std::string>{"  MNU_SHOW_CONTACT\tKontakty datových schránek\t",
                                        "  MNU_SHOW_MESSAGE\tZprávy datové schránky\t",
                                        "  MNU_SETUP_MAILVAULT\tNastavení datové schránky\t",
                                        "  MNU_MAILVAULT_SEPARATOR1\t<line>\t", "  MNU_MAILVAULT_SIGNEXT\tPodepsat dokumenty\t",
                                        "  MNU_MAILVAULT_VERIFYEXT\tOvěřit podpis dokumentu\t"}));

    const test::TPlugHostRun eight = test::RunPlugHost({"--events", "8", (plugIns / "Mailvault.so").c_str()}, user);
    ASSERT_EQ(eight.ExitCode, 0) << eight.Errors;
    // Guards the step back by five from the end, which would be undefined on a shorter list.
    ASSERT_GE(eight.Lines.size(), 5u);
    // Five filled, three left as they were (empty).
    EXPECT_EQ(std::vector<std::string>(eight.Lines.end() - 5, eight.Lines.end()),
              (std::vector<std::string>{"MailvaultSetting\tNastavení datové schránky", "\t", "\t", "\t", "count 0"}));
}

}  // namespace
}  // namespace kx

#include "mailvault_entry_test.moc"
