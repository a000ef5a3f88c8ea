// The condition value dialog offscreen: the kind it guesses from what is
// typed, how it opens stored values (relative ones by the language file's
// names) and what it stores for each kind.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "client/ui/filters/filter_value_dialog.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "filters_lang.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

class FilterValueDialog : public ::testing::Test {
protected:
    void SetUp() override { test::LoadCzechTexts(); }
    // 2024-05-01 as a user types it here.
    static std::string RegionalDate() {
        // The text is built from the regional settings, so the tests do not depend on one date
        // format.
        const FormatSettings& fs = *RegionalSettings();
        return FormatDateTime(fs.shortDateFormat, EncodeDate(2024, 5, 1), fs);
    }
};

TEST_F(FilterValueDialog, TheKindIsGuessedFromTheTypedText) {
    struct Case {
        const char* text;
        int kind;
    };
    const std::string date = RegionalDate();
    // A number with a leading zero stays text: "12" gives kind 1 and "12.75" kind 2, but "012" and
    // "0.75" give 0. Yes and no words count in either case of their first letter.
    const Case cases[] = {{"12", 1}, {"012", 0}, {date.c_str(), 3}, {"ano", 6}, {"Ne", 6},
                          {"12.75", 2}, {"0.75", 0}, {"Novák", 0}, {"", 0}};
    TfrmFilterValue dialog;
    for (const Case& c : cases) {
        dialog.edInput->setText(QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.Kind(), c.kind) << c.text;
    }
    // After a click on a kind the guess stops.
    dialog.rgKind->button(0)->click();
    // The first case above shows that "12" alone would give kind 1, so 0 here means the clicked
    // kind holds.
    dialog.edInput->setText("12");
    EXPECT_EQ(dialog.Kind(), 0);
}

TEST_F(FilterValueDialog, EachKindStoresItsForm) {
    struct Case {
        int kind;
        const char* typed;
        const char* stored;
    };
    // Text that is no number is stored as "0" under kind 1, and the yes and no words become "1"
    // and "0". The empty date text is replaced by RegionalDate below.
    const Case cases[] = {{1, "42", "42"}, {1, "abc", "0"}, {6, "ano", "1"}, {6, "ne", "0"},
                          {0, "text", "text"}, {8, "$ZAMESTNANEC_ID", "$ZAMESTNANEC_ID"}, {3, "", "2024-05-01"}};
    for (const Case& c : cases) {
        TfrmFilterValue dialog;
        dialog.edInput->setText(QString::fromStdString(c.kind == 3 ? RegionalDate() : std::string(c.typed)));
        // Set after the text, so that the kind under test replaces whatever was guessed from the
        // typing.
        dialog.SetKind(c.kind, true);
        std::string value;
        // 99 and true differ from every expected result, so a Store that left them alone would
        // fail.
        uint8_t storedAs = 99;
        bool all = true;
        dialog.cbUpdateAllSame->setChecked(false);
        dialog.Store(value, storedAs, all);
        EXPECT_EQ(value, c.stored) << c.kind << " " << c.typed;
        EXPECT_EQ(storedAs, c.kind);
        EXPECT_FALSE(all);
    }
}

TEST_F(FilterValueDialog, RelativeValuesOpenByTheirLanguageNames) {
    TfrmFilterValue dialog;
    dialog.Load("$TODAY", 7, true);
    EXPECT_EQ(dialog.Kind(), 7);
    EXPECT_EQ(dialog.cbMacro->currentText().toStdString(), LangConst("FV_TODAY"));
    EXPECT_TRUE(dialog.cbUpdateAllSame->isChecked());
    std::string value;
    uint8_t storedAs = 0;
    bool all = false;
    dialog.Store(value, storedAs, all);
    EXPECT_EQ(value, "$TODAY");
    EXPECT_EQ(storedAs, 7);

    // The stored kind decides, not the dollar sign: the same text stored as 0 opens as plain text.
    TfrmFilterValue plain;
    plain.Load("$TODAY", 0, false);
    EXPECT_EQ(plain.Kind(), 0);
    EXPECT_EQ(plain.edInput->text().toStdString(), "$TODAY");

    TfrmFilterValue unknown;
    // A value stored as relative whose name the dialog does not know opens as kind 8 with its text
    // kept.
    unknown.Load("$ZAMESTNANEC_ID", 7, false);
    EXPECT_EQ(unknown.Kind(), 8);
    EXPECT_EQ(unknown.edInput->text().toStdString(), "$ZAMESTNANEC_ID");
}

TEST_F(FilterValueDialog, RelativeWithAnEmptyListStoresAnEmptyNormalValue) {
    TfrmFilterValue dialog;
    // With no entry to choose, kind 7 cannot be stored. Store has to overwrite both the old "x"
    // and the old 7.
    dialog.cbMacro->clear();
    dialog.SetKind(7, true);
    std::string value = "x";
    uint8_t storedAs = 7;
    bool all = false;
    dialog.Store(value, storedAs, all);
    EXPECT_EQ(value, "");
    EXPECT_EQ(storedAs, 0);
}

TEST_F(FilterValueDialog, OkGivesTheValuesBackAndCancelKeepsThem) {
    std::string value = "5";
    uint8_t storedAs = 1;
    bool all = false;
    // Registered before the call, because the dialog blocks until one of its buttons closes it.
    test::OnModal([](QWidget* w) {
        w->findChild<QLineEdit*>("edInput")->setText("7");
        w->findChild<QAbstractButton*>("sbOK")->click();
    });
    ASSERT_TRUE(ExecuteFilterValueDialog(value, storedAs, all));
    EXPECT_EQ(value, "7");
    EXPECT_EQ(storedAs, 1);
    test::OnModal([](QWidget* w) {
        w->findChild<QLineEdit*>("edInput")->setText("9");
        w->findChild<QAbstractButton*>("sbCancel")->click();
    });
    // The typed 9 is discarded, so value still holds the 7 from the accepted round.
    EXPECT_FALSE(ExecuteFilterValueDialog(value, storedAs, all));
    EXPECT_EQ(value, "7");
}

}  // namespace
}  // namespace kx
