// The options dialog from the main window's Options command, offscreen:
// what OK writes with the start values, the auto-refresh timer, the page
// chosen last and the lists read from the installation's templates folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/options/display_formats.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/connections/connections_manager.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/autostart_entry.h"
#include "client/ui/options/options_command.h"
#include "client/ui/options/options_dialog.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "client/core/records/typed_values.h"
#include "common/templates/reports/report_template.h"
#include "common/text/date_format.h"
#include "common/text/float_format.h"
#include "common/text/format_settings.h"
#include "common/text/time_utils.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Drives the options dialog and checks what it shows, what OK writes to Product.ini and what then
// changes in the open windows. Most tests go through RunOptions, which edits the modal dialog and
// presses OK; those about captions, lists and pickers build a TfrmOptions directly and never
// confirm it. The option set, the last chosen page, the display formats and the language texts
// outlive a single dialog, so several tests set or restore them by hand. The fixture itself renews
// only the folders and the main window.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        main = std::make_unique<TfrmMain>(std::vector<std::string>{});
    }

    // Runs the Options command; act gets the dialog, then OK is pressed.
    bool RunOptions(std::function<void(TfrmOptions&)> act = {}) {
        test::OnModal([act](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmOptions*>(modal);
            ASSERT_NE(dialog, nullptr);
            // The default argument is an empty function, and calling one would throw, so a plain
            // RunOptions() goes straight to OK.
            if (act) act(*dialog);
            dialog->sbOK->click();
        });
        return acOptionsExecute(*main);
    }

    // The environment variable is declared after the folder it points to, so it is restored before
    // that folder is removed.
    test::TestFolderRoots roots;
    test::TempDir config;
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", config.str()};
    std::unique_ptr<TfrmMain> main;
};

TEST_F(OptionsDialog, OkWithTheStartValuesWritesEveryOptionUnderItsKey) {
    ASSERT_TRUE(RunOptions());
    const TIniDocument written = TIniDocument::Load(GetProductIniFileName());
    std::ifstream golden(fs::path(KX_OPTIONS_DATA) / "Product.ini");
    std::string line, section;
    int keys = 0;
    const std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData);
    while (std::getline(golden, line)) {
        // getline cuts only the line feed, so a file with CRLF line ends would leave a carriage
        // return on each value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // Drops both brackets: "[Kartex]" has 8 characters, and 6 of them from position 1 give
            // "Kartex".
            section = line.substr(1, line.size() - 2);
            continue;
        }
        // Splits at the first equals sign, so a value may contain further ones.
        const size_t eq = line.find('=');
        const std::string key = line.substr(0, eq);
        std::string value = line.substr(eq + 1);
        // Values of the machine the test runs on.
        if (value == "{SHORTDATE}") value = RegionalSettings()->shortDateFormat;
        if (value == "{UPDATES}") value = common + "Updates/";
        // The "<missing>" text tells an absent key from one written with an empty value.
        EXPECT_EQ(written.Find(section, key).value_or("<missing>"), value) << section << "/" << key;
        ++keys;
    }
    // Guards the loop: a golden file that could not be opened or was cut short would otherwise
    // pass with few or no comparisons. The number must follow when an option is added to that
    // file.
    EXPECT_EQ(keys, 91);
    EXPECT_FALSE(fs::exists(AutostartEntryFile()));
}

TEST_F(OptionsDialog, AutoRefreshEveryFiveMinutes) {
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) {
        d.cbAutoRefresh->setChecked(true);
        // The field counts minutes while the timer and the file hold milliseconds: 5 * 60000 =
        // 300000.
        d.udAutoRefreshInterval->setValue(5);
    }));
    EXPECT_TRUE(main->AutoRefreshTimer.isActive());
    EXPECT_EQ(main->AutoRefreshTimer.interval(), 300000);
    EXPECT_EQ(TIniDocument::Load(GetProductIniFileName()).ReadInteger("Kartex", "AutoRefreshInterval", 0), 300000);
    // The second run uses the same main window, so unchecking has to stop a timer that is already
    // running.
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) { d.cbAutoRefresh->setChecked(false); }));
    EXPECT_FALSE(main->AutoRefreshTimer.isActive());
}

// The formats confirmed in the dialog become the program's display formats:
// values of properties, the regional form of dates and times (which reads
// back what it shows) and the format options of reports.
TEST_F(OptionsDialog, AfterOkDatesTimesAndNumbersShowInTheChosenFormats) {
    // The fixture does not restore the option set, so this test keeps its own copy for the end.
    const TKartexConf saved = KartexConf();
    // One choice of formats with the texts expected from it. The typed text is a date entered by
    // hand, and it may be fuller than the format: "1-3-2024" must be read under "d-M-yy".
    struct Case {
        const char *date, *time, *number;
        const char *shownDate, *shownTime, *typed;
        bool amPm;  // the time ends in the locale's morning text
    } cases[] = {
        {"yyyy-MM-dd", "HH:mm:ss", "#0.000", "2024-02-29", "07:05:09", "2024-03-01", false},
        {"d.M.yyyy", "H:mm", "#0.##", "29.2.2024", "7:05", "1.3.2024", false},
        {"d-M-yy", "h.mm.ss ampm", "#", "29-2-24", "7.05.09 ", "1-3-2024", true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(RunOptions([&](TfrmOptions& d) {
            d.edDateFormat->setCurrentText(c.date);
            d.edTimeFormat->setCurrentText(c.time);
            d.edFloatFormat->setCurrentText(c.number);
        }));
        // The morning text depends on the locale, so it is appended here instead of standing in
        // the table. The third case gives "29-2-24 7.05.09 " followed by that text, the blank
        // before it coming from the format.
        const std::string shownDateTime = std::string(c.shownDate) + " " + c.shownTime +
                                          (c.amPm ? RegionalSettings()->timeAMString : std::string());
        EXPECT_EQ(FormatValueText("2024-02-29", vkDate, 0, false), c.shownDate) << c.date;
        EXPECT_EQ(FormatValueText("2024-02-29 07:05:09", vkDateTime, 0, false), shownDateTime) << c.date;
        EXPECT_EQ(IsoStrToDisplayStr("2024-02-29"), c.shownDate) << c.date;
        EXPECT_EQ(IsoStrToDisplayStr("2024-02-29 07:05:09"), shownDateTime) << c.date;
        // Taken after OK, so that formatting and parsing both use the settings just confirmed.
        const FormatSettings& regional = *RegionalSettings();
        EXPECT_EQ(FormatDateTime("c", DefStrToDateTime("2024-02-29 07:05:09"), regional), shownDateTime);
        TDateTime typed = 0;
        EXPECT_TRUE(TryStrToDateTime(c.typed, typed, regional)) << c.typed;
        // A date typed without a time reads as midnight of that day.
        EXPECT_EQ(DateTimeToDEF_DateTimeFormat(typed), "2024-03-01 00:00:00") << c.typed;
        // The expected text is computed with the same pattern and settings, so the test does not
        // depend on the decimal separator of the machine.
        EXPECT_EQ(FormatValueText("1234.5", vkReal, 0, false), FormatFloat(c.number, 1234.5, regional));

        TReportTemplate report;
        report.LoadFromStream("<REPORT><MAIN kind=\"html\" substitute-options=\"1\">"
                              "<![CDATA[$optFloatFormat|$optDateFormat|$optTimeFormat]]></MAIN></REPORT>");
        // The placeholders are replaced by the format patterns themselves, not by formatted
        // values; the first case gives "#0.000|yyyy-MM-dd|HH:mm:ss".
        report.SubstituteParams();
        EXPECT_EQ(report.GetMainText(), std::string(c.number) + "|" + c.date + "|" + c.time);
    }
    KartexConf() = saved;
    // Putting the option set back is not enough: the formats in use are applied separately and
    // would stay those of the last case.
    ApplyDisplayFormats(saved);
}

// A new position of the condition panel reaches the filter designer of every
// open filters window at once, and the designers made later.
TEST_F(OptionsDialog, AMovedConditionPanelMovesTheDesignersOfOpenFiltersWindows) {
    const int saved = KartexConf().FilterCondPanelPos;
    // Set before the window is built, because a new designer takes its position from the options.
    // Position 0 keeps the toolbar away from the bottom, 1 puts it there.
    KartexConf().FilterCondPanelPos = 0;
    auto* filters = new TfrmFilters4(main.get());
    ASSERT_NE(filters->Designer, nullptr);
    EXPECT_FALSE(filters->Designer->ToolbarAtBottom());
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) { d.findChild<QComboBox*>("cbFilterCondPanelPos")->setCurrentIndex(1); }));
    EXPECT_TRUE(filters->Designer->ToolbarAtBottom());
    // Made after OK, so it shows that the new position also comes from the stored option and not
    // only from a message to open windows.
    TfrmFilters4 later;
    EXPECT_TRUE(later.Designer->ToolbarAtBottom());
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) { d.findChild<QComboBox*>("cbFilterCondPanelPos")->setCurrentIndex(0); }));
    EXPECT_FALSE(filters->Designer->ToolbarAtBottom());
    // The toolbar must really return to its first parent, not merely report another position.
    EXPECT_EQ(filters->Designer->tlbCondition->parentWidget(), filters->Designer->tsCondition);
    KartexConf().FilterCondPanelPos = saved;
}

TEST_F(OptionsDialog, TheWorkingHoursPickersShowTheTimeFormat) {
    TfrmOptions dialog;
    // Nothing is confirmed here: changing the text of the format box alone has to update both
    // pickers.
    dialog.LoadOptions(KartexConf(), {});
    struct Case {
        const char *format, *shown;
    } cases[] = {{"HH:mm:ss", "HH:mm:ss"}, {"h:mm ampm", "h:mm AP"}, {"H.mm.ss", "H.mm.ss"}};
    for (const Case& c : cases) {
        dialog.edTimeFormat->setCurrentText(c.format);
        for (const char* name : {"dtpTSActStart", "dtpTSActEnd"})
            EXPECT_EQ(dialog.findChild<QTimeEdit*>(name)->displayFormat().toStdString(), c.shown) << name;
    }
}

TEST_F(OptionsDialog, ReopensOnThePageChosenLast) {
    QString chosen;
    ASSERT_TRUE(RunOptions([&](TfrmOptions& d) {
        EXPECT_EQ(d.pcMain->currentWidget()->objectName(), "tsDataWindow");
        QTreeWidgetItem* print = d.NodeAt(10);
        // Selecting the tree item switches the page at once, so its name can be read on the next
        // line, before OK closes the dialog.
        d.tvNavig->setCurrentItem(print);
        chosen = d.pcMain->currentWidget()->objectName();
    }));
    EXPECT_EQ(chosen, "tsPrint");
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) {
        EXPECT_EQ(d.pcMain->currentWidget()->objectName(), "tsPrint");
        EXPECT_EQ(d.lbCurrentOption->text(), d.tvNavig->currentItem()->text(0));
    }));
}

TEST_F(OptionsDialog, TheLabelNamesThePageFromTheFirstOpening) {
    // LastNode is static and keeps the page chosen in an earlier dialog, even one from another
    // test. With -1 the dialog opens on the data window page, and the label must be filled
    // although nobody has selected a node.
    TfrmOptions::LastNode = -1;
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) {
        EXPECT_EQ(d.pcMain->currentWidget()->objectName(), "tsDataWindow");
        EXPECT_FALSE(d.lbCurrentOption->text().isEmpty());
        EXPECT_EQ(d.lbCurrentOption->text(), d.tvNavig->currentItem()->text(0));
    }));
}

// The page "Ostatní" shows both checks of the connections window; OK gives
// them to it and writes them.
TEST_F(OptionsDialog, TheOtherPageShowsTheVersionCheckAndOkStoresIt) {
    main->FormShow();
    // Stopped so that its timeout cannot fire while the dialog runs its event loop.
    main->TimerWait.stop();
    ASSERT_NE(main->Connections(), nullptr);
    // The check must be on at first, or unchecking it below would prove nothing.
    ASSERT_TRUE(main->Connections()->Manager().CheckVersions);
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) {
        QWidget* misc = d.pcMain->findChild<QWidget*>("tsMisc");
        ASSERT_NE(misc, nullptr);
        for (QCheckBox* box : {d.cbCheckVersions, d.cbCheckDBList}) {
            EXPECT_EQ(box->parentWidget(), misc) << box->objectName().toStdString();
            // Asks whether the box would show if its page did; plain isVisible() would be false
            // while another page is in front.
            EXPECT_TRUE(box->isVisibleTo(misc)) << box->objectName().toStdString();
            EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
        }
        EXPECT_EQ(d.cbCheckVersions->text(), "Kontrolovat verze");
        d.cbCheckVersions->setChecked(false);
    }));
    EXPECT_FALSE(main->Connections()->Manager().CheckVersions);
    EXPECT_TRUE(main->Connections()->Manager().CheckDBList);
    const TIniDocument written = TIniDocument::Load(GetProductIniFileName());
    EXPECT_EQ(written.Find("Client", "CheckVersions").value_or("<missing>"), "0");
    EXPECT_EQ(written.Find("Client", "CheckDBList").value_or("<missing>"), "1");
    // Opens the dialog once more to see that it starts from the stored value.
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) { EXPECT_FALSE(d.cbCheckVersions->isChecked()); }));
}

TEST_F(OptionsDialog, StartsWithTheSessionThroughAnAutostartEntry) {
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) { d.cbStartUp->setChecked(true); }));
    // A desktop entry has the section and key=value form of an ini file, so the same reader serves
    // for it.
    const TIniDocument entry = TIniDocument::Load(AutostartEntryFile());
    EXPECT_EQ(entry.ReadString("Desktop Entry", "Type", ""), "Application");
    EXPECT_TRUE(IsStartedWithSession(QCoreApplication::applicationFilePath().toStdString()));
    ASSERT_TRUE(RunOptions([](TfrmOptions& d) {
        EXPECT_TRUE(d.cbStartUp->isChecked());
        // Turning the option off has to delete the entry file, not just change a value in it.
        d.cbStartUp->setChecked(false);
    }));
    EXPECT_FALSE(fs::exists(AutostartEntryFile()));
}

TEST_F(OptionsDialog, TheExceptionTestButtonIsForDebugBuildsOnly) {
    TfrmOptions dialog;
#ifdef NDEBUG
    EXPECT_EQ(dialog.findChild<QPushButton*>("Button1"), nullptr);
#else
    EXPECT_NE(dialog.findChild<QPushButton*>("Button1"), nullptr);
#endif
    EXPECT_FALSE(dialog.sbActiveContent->isEnabled());  // always allowed here
}

TEST_F(OptionsDialog, TheWindowColoursAreCaptionedInTheLanguageOfTheClient) {
    struct TCase {
        const char *Control, *Czech, *English;
    };
    const TCase cases[] = {
        {"cpbWColorData", "Datová okna", "Data windows"},
        {"cpbWColorIcons", "Ikony", "Icons"},
        {"cpbWColorThemes", "Témata", "Themes"},
        {"cpbWColorClasses", "Třídy", "Classes"},
        {"cpbWColorProperties", "Vlastnosti", "Properties"},
        {"cpbWColorRelations", "Vazby", "Relations"},
        {"cpbWColorDB", "Databáze", "Databases"},
        {"cpbWColorBookmarks", "Záložky", "Bookmarks"},
        {"cpbWColorRecBin", "Koš", "Recycle bin"},
        {"cpbWColorSearch", "Hledání", "Search"},
        {"cpbWColorSM", "Správa zabezpečení", "Security manager"},
        {"cpbWColorUF", "Uživatelské formuláře", "User forms"},
        {"cpbWColorUFE", "Návrhář formulářů", "Form designer"},
        {"cpbWColorMain", "Hlavní okno", "Main window"},
        {"cpbTSColorBack", "Pozadí časového plánu", "Time sheet background"},
    };
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    // A global switch, kept so that it can be put back; the texts have to come from the XML files
    // of the source tree.
    const bool compiled = UseCompiledFiles;
    UseCompiledFiles = false;
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    for (const bool english : {false, true}) {
        ASSERT_TRUE(LanguageManager().SetLanguage(english ? "english.xml" : "czech.xml"));
        // A new dialog for each language, so that its captions are made from the texts just
        // loaded.
        TfrmOptions dialog;
        for (const TCase& c : cases) {
            auto* button = dialog.findChild<QPushButton*>(c.Control);
            ASSERT_NE(button, nullptr) << c.Control;
            // The caption is found through the form layout, so each colour button must sit
            // directly in a widget laid out as a form.
            auto* form = qobject_cast<QFormLayout*>(button->parentWidget()->layout());
            ASSERT_NE(form, nullptr) << c.Control;
            auto* label = qobject_cast<QLabel*>(form->labelForField(button));
            ASSERT_NE(label, nullptr) << c.Control;
            EXPECT_EQ(label->text().toStdString(), english ? c.English : c.Czech) << c.Control;
        }
    }
    LanguageManager().ClearTexts();
    UseCompiledFiles = compiled;
}

// Copies the item texts in list order, so that one comparison checks content, order and count
// together.
std::vector<std::string> Items(const QListWidget* list) {
    std::vector<std::string> items;
    for (int i = 0; i < list->count(); ++i) items.push_back(list->item(i)->text().toStdString());
    return items;
}

TEST_F(OptionsDialog, TheTemplateListsComeFromTheInstallationFolder) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
    ASSERT_TRUE(LanguageManager().SetLanguage("english.xml"));
    ASSERT_EQ(LanguageManager().GetLangID(), "EN");
    const fs::path templates = ClientFolders().InstallTemplatesFolder;
    // The folder and its files must exist before the dialog is built, since the lists are checked
    // right after construction.
    fs::create_directories(templates);
    for (const char* name : {"Wide EN.pt", "Standard EN.pt", "Standard CZ.pt", "Wide.pt", "FilterCondBlue.css",
                             "FilterCondPlain.css"})
        std::ofstream(templates / name) << "";
    // Writes over the empty file made above. The comment inside names the style for each language,
    // so it is listed as "Blue"; the plain one has no such names and appears under its file name
    // without the extension.
    std::ofstream(templates / "FilterCondBlue.css") << "/* CZ=Modrá, EN=Blue */ td { color: blue }";

    TfrmOptions dialog;
    // The four .pt files give two names: the language ending is dropped, and "Wide EN.pt" and
    // "Wide.pt" share one entry. "Default" stands first and belongs to no file.
    EXPECT_EQ(Items(dialog.clbPPTemplates), (std::vector<std::string>{"Default", "Standard", "Wide"}));
    // An unknown name falls back to the default entry, which is reported as an empty string.
    dialog.SetPPTemplates("Nothing");
    EXPECT_EQ(dialog.clbPPTemplates->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(dialog.GetPPTemplates(), "");
    dialog.clbPPTemplates->item(2)->setCheckState(Qt::Checked);  // the user checks one: the others go off
    EXPECT_EQ(dialog.clbPPTemplates->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(dialog.GetPPTemplates(), "Wide");

    EXPECT_EQ(Items(dialog.clbFilterColors), (std::vector<std::string>{"Blue", "FilterCondPlain"}));
    // The name is matched without regard to case, and the answer comes back in the spelling of the
    // list.
    dialog.SetFilterColors("filtercondplain");
    EXPECT_EQ(dialog.GetFilterColors(), "FilterCondPlain");
}

}  // namespace
}  // namespace kx
