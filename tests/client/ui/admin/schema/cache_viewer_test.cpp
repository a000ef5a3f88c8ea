// The cache viewer over real cache files written by the session's caches.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>

#include <filesystem>

#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"
#include "client/ui/admin/schema/cache_viewer.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Builds property value and code list caches in memory, writes their saved bytes to a temporary
// folder and compares the text the viewer lists after Refresh. The file's extension decides how it
// is read, in capitals or not. Damaged content gives an empty listing, while an unknown extension
// gives a modal warning and leaves the old text alone.
const TDbVersionParts kVersion{4, 0, 2, 0};

// Property 12 is added before 7, but the listing expects 7 first, so the output does not follow
// the order of adding. Property 7 has no values and must still appear, with count 0.
std::string PvdFixture() {
    TPropertiesValues cache;
    TPropertyValues* colours = cache.AddValues(12);
    colours->AddOrUpdateValue(1, 501, "", "", "", "modrá", 0, 0);
    colours->AddOrUpdateValue(2, 502, "AQI=", "ks", "9", "zelená", 0, 0);
    cache.AddValues(7);
    return cache.SaveToBytes();
}

TEST(CacheViewer, PropertyValueFileListsAsText) {
    test::TempDir dir;
    const auto file = (dir / "values.PVD").string();  // the extension in capitals
    test::WriteFile(file, PvdFixture());
    TfrmPVDView view;
    view.edFileName->setText(QString::fromStdString(file));
    TPropertiesValues empty;
    // Starts the view from an empty cache, so the two properties listed below can only come from
    // the file.
    view.ShowPropertyValues(empty, kVersion);
    view.Refresh();
    const std::string rule(80, '-');
    // The value added as (2, 502, "AQI=", "ks", "9", "zelená") becomes the row 502, 2, null,
    // zelená, 9, ks, AQI=. Its zero time stamp shows as null.
    const std::string expected = "Vlastností v Cache: 2\n"
                                 "Soubor cache: " + file + "\n" + rule + "\n"
                                 "Opis PROPERTY_ID:\n7\n12\n" + rule + "\n"
                                 "Opis obsahu:\n"
                                 "PROPERTY_ID: 7\n  last_update: null\n  count: 0\n"
                                 "\tPVALUE_ID\tORDER_ID\tLAST_UPDATE\tDATA\tDATA_TO\tEXTENSION\tDATA_BINARY\n"
                                 "PROPERTY_ID: 12\n  last_update: null\n  count: 2\n"
                                 "\tPVALUE_ID\tORDER_ID\tLAST_UPDATE\tDATA\tDATA_TO\tEXTENSION\tDATA_BINARY\n"
                                 "\t501\t1\tnull\tmodrá\t\t\t\n"
                                 "\t502\t2\tnull\tzelená\t9\tks\tAQI=";
    EXPECT_EQ(view.mData->toPlainText().toStdString(), expected);
}

TEST(CacheViewer, CodeListFileAndDamagedFileStays) {
    test::TempDir dir;
    TRegLists lists;
    TRegList* list = lists.addRegTypeID(3);
    list->Name = "Kraje";
    TRegListValue value;
    value.LIST_ID = "1";
    value.NAME = "Praha";
    list->AppendValue(value);
    const auto file = (dir / "codes.RLD").string();
    test::WriteFile(file, lists.SaveToBytes());
    TfrmPVDView view;
    view.edFileName->setText(QString::fromStdString(file));
    view.Refresh();
    // The type id, the list's name and its number of values: one was appended.
    EXPECT_TRUE(view.mData->toPlainText().contains("\n3\tKraje\t1\n"));

    // A file that is not a cache is listed empty and left where it is.
    const auto damaged = (dir / "bad.pvd").string();
    test::WriteFile(damaged, "not a cache");
    view.edFileName->setText(QString::fromStdString(damaged));
    view.Refresh();
    EXPECT_TRUE(view.mData->toPlainText().startsWith("Vlastností v Cache: 0\n"));
    EXPECT_TRUE(std::filesystem::exists(damaged));
}

TEST(CacheViewer, OtherExtensionWarns) {
    TfrmPVDView view;
    view.mData->setPlainText("before");
    view.edFileName->setText("cache.txt");
    QString shown;
    // Queued before Refresh, because the warning blocks inside it; the box's own event loop then
    // runs this, reads the text and closes the box.
    QTimer::singleShot(0, [&shown] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        for (const QLabel* label : modal->findChildren<QLabel*>()) shown += label->text();
        modal->close();
    });
    view.Refresh();
    EXPECT_TRUE(shown.contains("Neznámá přípona souboru.")) << shown.toStdString();
    // The earlier text must survive a refused file.
    EXPECT_EQ(view.mData->toPlainText(), "before");
}

}  // namespace
}  // namespace kx
