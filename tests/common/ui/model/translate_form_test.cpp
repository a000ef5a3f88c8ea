/*
 * Applies a Czech language file to a small form and checks the resulting texts, numbers and
 * reported problems. The parameterised tests run twice, with the language held as a form tree or
 * as a flat table. SetUp writes the XML and selects the language in the manager; a test then
 * builds a TestForm and hands both to TranslateForm. The XML mixes good entries with faulty ones,
 * and the two stores differ in what they report. The last test calls SetPropertyFromText directly
 * and needs no language.
 */
#include "common/ui/model/translate_form.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>

#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"
#include "support/temp_dir.h"

namespace kx {

// A panel with a collection whose item identifiers differ from positions.
class TTestItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption MEMBER caption)
public:
    using TCollectionItem::TCollectionItem;
    QString caption;
};

// CreateItem makes Add() produce TTestItem objects, which TestForm::itemCaption relies on when it
// casts without a check.
class TTestItems : public TCollection {
    Q_OBJECT
public:
    using TCollection::TCollection;

protected:
    TCollectionItem* CreateItem(int id) override { return new TTestItem(id, this); }
};

// Publishes its collection as the property Items, so that the component path panel/Items[3] can
// reach it by name.
class TTestPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(kx::TCollection* Items READ Items)
public:
    explicit TTestPanel(QWidget* parent) : QWidget(parent), items_(new TTestItems(this)) {}
    TCollection* Items() const { return items_; }

private:
    TCollection* items_;
};

namespace {

// BTNOK addresses the same button as btnOk, in other letter case. The text "nic" is no number for
// Value. From "lost" on, five entries miss in different ways: an unknown component, an empty part
// after the slash, an index that is no number, an unknown child and an index beyond the three
// columns. The font size comes last, so it is set only if the faults before it do not stop the
// run.
const char* kSource = R"(<?xml version="1.0" encoding="UTF-8"?>
<LANGS>
<LANGUAGE name="Čeština" LanguageID="CZ" ProductID="KARTEX"/>
<PROPERTY form="TfrmTest" component="self" name="Caption" value="Okno testu" global="1"/>
<PROPERTY form="TfrmTest" component="btnOk" name="Caption" value="&amp;Potvrdit" global="1"/>
<PROPERTY form="TfrmTest" component="BTNOK" name="Hint" value="Potvrdí změny" global="1"/>
<PROPERTY form="TfrmTest" component="spnCount" name="Value" value="nic" global="1"/>
<PROPERTY form="TfrmTest" component="spnCount" name="Maximum" value="500" global="1"/>
<PROPERTY form="TfrmTest" component="grid/Columns[1]" name="Caption" value="Druhý sloupec" global="1"/>
<PROPERTY form="TfrmTest" component="grid/Columns[1]" name="Width" value="77" global="1"/>
<PROPERTY form="TfrmTest" component="panel/Items[3]" name="Caption" value="Položka ID 3" global="1"/>
<PROPERTY form="TfrmTest" component="memNotes/Lines" name="Text" value="jedna" global="1"/>
<PROPERTY form="TfrmTest" component="lost" name="Caption" value="nikde" global="1"/>
<PROPERTY form="TfrmTest" component="grid/" name="Caption" value="x" global="1"/>
<PROPERTY form="TfrmTest" component="grid/Columns[x]" name="Caption" value="x" global="1"/>
<PROPERTY form="TfrmTest" component="grid/Nothing" name="Caption" value="x" global="1"/>
<PROPERTY form="TfrmTest" component="grid/Columns[9]" name="Caption" value="x" global="1"/>
<PROPERTY form="TfrmTest" component="btnOk/Font" name="Size" value="15" global="1"/>
</LANGS>
)";

struct TestForm {
    TestForm() {
        form.setObjectName("frmTest");
        // The XML entries carry this class name, not the object name; most calls pass
        // TranslateForm an empty class name, so the match has to come from here. The object name
        // turns up in the summary line instead.
        form.setProperty("kxClassName", "TfrmTest");
        ok->setObjectName("btnOk");
        count->setObjectName("spnCount");
        // The narrow range makes a change visible: Maximum goes to 500 when the whole form is
        // translated and stays 10 when another component is picked.
        count->setRange(0, 10);
        count->setValue(5);
        grid->setObjectName("grid");
        grid->setColumnCount(3);
        grid->setHeaderLabels({"a", "b", "c"});
        notes->setObjectName("memNotes");
        notes->setPlainText("old\nlines");
        panel->setObjectName("panel");
        // Identifiers 0..4; after deleting position 1 the item with ID 3
        // sits at position 2.
        for (int i = 0; i < 5; ++i) panel->Items()->Add();
        panel->Items()->Delete(1);
    }
    // Takes a position, not an identifier: after the deletion position 2 holds ID 3 and position 3
    // holds ID 4.
    QString itemCaption(int position) const {
        return static_cast<TTestItem*>(panel->Items()->Item(position))->caption;
    }

    QWidget form;
    QPushButton* ok = new QPushButton("OK", &form);
    QSpinBox* count = new QSpinBox(&form);
    QTreeWidget* grid = new QTreeWidget(&form);
    QPlainTextEdit* notes = new QPlainTextEdit(&form);
    TTestPanel* panel = new TTestPanel(&form);
};

// The same language once from compiled files (form tree) and once from the
// sources (flat property table).
class TranslateFormTest : public ::testing::TestWithParam<bool> {
protected:
    // The parameter picks the store: true names a folder for compiled files, false passes an empty
    // string. The last assertion makes sure that the header has a tree in the first case and none
    // in the second, so neither run can silently test the other's path.
    void SetUp() override {
        test::WriteFile(dir / "Langs" / "czech.xml", kSource);
        const std::string langs = (dir / "Langs").string() + "/";
        const std::string compiled = GetParam() ? (dir / "User").string() + "/" : std::string();
        manager.Initialize("Kartex", langs, "*.xml", langs, compiled);
        ASSERT_TRUE(manager.SetLanguage("czech.xml"));
        ASSERT_EQ(manager.GetCurrentHeader().Tree != nullptr, GetParam());
    }

    // Matches the beginning of a line only, because the summary line goes on with text that
    // changes from run to run.
    bool Has(const std::vector<std::string>& lines, const std::string& start) {
        for (const auto& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    test::TempDir dir;
    TLanguageManager manager;
};

TEST_P(TranslateFormTest, SetsTextsByIdentifierAndRecordsBadValues) {
    TestForm f;
    std::vector<std::string> problems;
    // A null component means the whole form, and the empty class name leaves the form to supply
    // its own.
    ASSERT_NO_THROW(TranslateForm(&f.form, nullptr, {}, &problems, &manager));

    EXPECT_EQ(f.form.windowTitle(), "Okno testu");
    EXPECT_EQ(f.ok->text(), "&Potvrdit");
    EXPECT_EQ(f.ok->toolTip(), "Potvrdí změny");
    EXPECT_EQ(f.ok->font().pointSize(), 15);
    EXPECT_EQ(f.count->maximum(), 500);
    EXPECT_EQ(f.count->value(), 5);  // the bad value changed nothing
    EXPECT_EQ(f.grid->headerItem()->text(1), "Druhý sloupec");
    EXPECT_EQ(f.grid->header()->sectionSize(1), 77);
    EXPECT_EQ(f.itemCaption(2), "Položka ID 3");  // ID 3, not position 3
    EXPECT_EQ(f.itemCaption(3), "");
    EXPECT_EQ(f.notes->toPlainText(), "jedna");

    // The message shows form, component and property names in upper case but keeps the value as
    // written.
    const std::string bad = "Ve formuláři TFRMTEST ,komponenta \"SPNCOUNT\" nelze nastavit hodnotu property "
                            "\"VALUE\":=\"nic\" .";
    EXPECT_TRUE(Has(problems, bad)) << testing::PrintToString(problems);
    // With the tree, entries that find no target are reported one by one. With the flat table only
    // the bad value is, and the summary goes to the manager instead of the list.
    if (GetParam()) {
        EXPECT_TRUE(Has(problems, "Ve formuláři TFRMTEST nebyla nalezena komponenta \"LOST\"."));
        EXPECT_TRUE(Has(problems, "Ve formuláři TFRMTEST jméno komponenty má chybnou syntaxi. \"GRID/\""));
        EXPECT_TRUE(Has(problems, "Ve formuláři TFRMTEST jméno komponenty \"GRID/COLUMNS[X]\", část "
                                  "\"COLUMNS[X]\" má chybnou syntaxi collection indexu."));
        EXPECT_TRUE(Has(problems,
                        "Ve formuláři TFRMTESTkomponentě \"GRID\" nebyla nalezena child property/objekt \"NOTHING\"."));
        EXPECT_TRUE(Has(problems,
                        "Ve formuláři TFRMTESTkomponentě \"GRID\" pro kolekci \"COLUMNS\" neexistuje index \"9\"."));
        EXPECT_TRUE(Has(problems, "Lokalizace frmTest za "));
        // Compares from the comma on, since the text before it varies. Nine is the number of
        // entries that took effect: 15 in the XML, less the bad value and the five without a
        // target.
        EXPECT_EQ(problems.back().substr(problems.back().find(',')), ", 9 položek.");
    } else {
        EXPECT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        EXPECT_TRUE(Has(manager.Messages(), "LANGS: Lokalizace frmTest za "));
    }
}

TEST_P(TranslateFormTest, OneComponentOnlyAndProblemsToTheManager) {
    TestForm f;
    // Drops what SetUp may have logged, so that the loop below sees the messages of this
    // translation alone.
    manager.ClearMessages();
    // With null for the list, problems go to the manager's messages.
    TranslateForm(&f.form, f.ok, {}, nullptr, &manager);
    EXPECT_EQ(f.ok->text(), "&Potvrdit");
    EXPECT_EQ(f.form.windowTitle(), "");
    EXPECT_EQ(f.count->maximum(), 10);
    // The bad value of another component is not even looked at.
    for (const auto& line : manager.Messages()) EXPECT_EQ(line.find("SPNCOUNT"), std::string::npos) << line;
}

// The name passed in wins over the form's own kxClassName: the title stays empty although the XML
// has one for TfrmTest. The missing block is checked as a message for the tree store only.
TEST_P(TranslateFormTest, FormWithoutBlock) {
    TestForm f;
    std::vector<std::string> problems;
    TranslateForm(&f.form, nullptr, "TfrmOther", &problems, &manager);
    EXPECT_EQ(f.form.windowTitle(), "");
    if (GetParam()) EXPECT_EQ(problems, std::vector<std::string>{"Nebyl nalezen blok formuláře TFRMOTHER"});
}

// Bool() yields false and true; the lambda turns them into readable suffixes of the test names.
INSTANTIATE_TEST_SUITE_P(Stores, TranslateFormTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Compiled" : "Sources"; });

// A missing property or one without a text form comes back as a status, whereas text that cannot
// be converted throws.
TEST(SetPropertyFromTextTest, KindsAndStatuses) {
    QSpinBox spin;
    spin.setRange(-5, 5);
    QPushButton button;
    EXPECT_EQ(SetPropertyFromText(&spin, "nothing", "1"), kNoProperty);
    EXPECT_EQ(SetPropertyFromText(&spin, "maximum", "3000000000.7"), kPropertySet);
    EXPECT_EQ(spin.maximum(), 2147483647);  // clamped
    // A comma is accepted as the decimal separator, just as the point is above.
    EXPECT_EQ(SetPropertyFromText(&spin, "value", "-2,9"), kPropertySet);
    EXPECT_EQ(spin.value(), -2);  // truncated toward zero
    // With the last argument false, a number beyond the int range throws instead of being clamped.
    EXPECT_THROW(SetPropertyFromText(&spin, "maximum", "3000000000", false), EConvertError);
    EXPECT_THROW(SetPropertyFromText(&spin, "value", "x"), EConvertError);
    EXPECT_EQ(SetPropertyFromText(&button, "checkable", "TRUE"), kPropertySet);
    EXPECT_TRUE(button.isCheckable());
    EXPECT_THROW(SetPropertyFromText(&button, "checkable", "yes"), EConvertError);
    EXPECT_EQ(SetPropertyFromText(&button, "focusPolicy", "NoFocus"), kPropertySet);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(SetPropertyFromText(&button, "font", "x"), kNotFromText);
    QWidget w;
    // The object returned for Font works on the widget's own font: setting Style on it shows up in
    // w.font(). Reading the set back gives it without the space after the comma.
    auto* font = ObjectProperty(&w, "Font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(SetPropertyFromText(font, "Style", "[fsBold, fsItalic]"), kPropertySet);
    EXPECT_TRUE(w.font().bold());
    EXPECT_TRUE(w.font().italic());
    EXPECT_EQ(PropertyText(*FindProperty(font, "Style")), "[fsBold,fsItalic]");
}

}  // namespace
}  // namespace kx

#include "translate_form_test.moc"
