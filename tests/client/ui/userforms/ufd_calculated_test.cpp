// Calculated controls of a user form offscreen, with a Czech locale
// (decimal comma) and the number format "#0.00": number, general and text
// items over edits, a check box, lists and a grid; index copies; the debug
// log of a placeholder that is not there; a cycle; scripts compiled once or
// on every recomputation; and values that are never searched again.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "client/core/options/kartex_conf.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/format_settings.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

std::string Edit(const char* name, int top) {
    return std::string("  object ") + name + ": TEdit\n    Left = 8\n    Top = " + std::to_string(top) +
           "\n    Width = 120\n    Height = 21\n  end\n";
}

// The three items make index and text easy to tell apart: index 2 is the text c. In the list-only
// style the text shown has to be one of the items.
std::string Combo(const char* name, int top) {
    return std::string("  object ") + name + ": TComboBox\n    Left = 200\n    Top = " + std::to_string(top) +
           "\n    Width = 100\n    Height = 21\n    Style = csDropDownList\n    Items.Strings = (\n      'a'\n      'b'\n"
           "      'c')\n  end\n";
}

std::string Definition() {
    std::string d = "object frmCalc: TForm\n  Left = 0\n  Top = 0\n  Caption = 'Calc'\n";
    // Each edit is placed 24 below the one before, starting at 24, which leaves a gap of 3 between
    // boxes 21 high.
    int top = 0;
    for (const char* name : {"EDPRICE", "EDCOUNT", "EDTOTAL", "EDYES", "EDLOWER", "EDQUOTED", "EDCELL", "EDCOL",
                             "EDITEM", "EDA", "EDB", "EDLITERAL", "EDSHOWN", "EDCOMPILED", "EDRECOMPILED"})
        d += Edit(name, top += 24);
    d += "  object CHBIG: TCheckBox\n    Left = 200\n    Top = 8\n    Width = 100\n    Height = 17\n  end\n";
    d += Combo("CBSOURCE", 40) + Combo("CBINDEX", 70) + Combo("CBTEXT", 100);
    d += "  object GRID: TAdvStringGrid\n    Left = 300\n    Top = 8\n    Width = 200\n    Height = 100\n"
         "    ColCount = 3\n    RowCount = 4\n  end\n";
    d += "  object LIST: TListView\n    Left = 300\n    Top = 120\n    Width = 200\n    Height = 100\n  end\n";
    return d + "end\n";
}

// Builds one calculated item: the control it fills, the kind of expression, the expression and the
// controls whose change recomputes it. CDATA lets an operator such as > stand unescaped. The
// element name DEPENCY is part of the stored format and has to keep its spelling.
std::string Item(const char* name, const char* kind, const std::string& text, std::vector<std::string> depends) {
    std::string item = std::string("<SIMPLE name=\"") + name + "\" kind=\"" + kind + "\"><![CDATA[" + text + "]]>";
    if (!depends.empty()) {
        item += "<DEPENCY>";
        for (const std::string& d : depends) item += "<DEPEND>" + d + "</DEPEND>";
        item += "</DEPENCY>";
    }
    return item + "</SIMPLE>";
}

// Unlike an item with an expression, this holds a whole script that writes to the control itself.
// It takes exactly one dependency.
std::string Pass(const char* name, const std::string& text, const char* depend) {
    return std::string("<PASS name=\"") + name + "\"><![CDATA[" + text + "]]><DEPENCY><DEPEND>" + depend +
           "</DEPEND></DEPENCY></PASS>";
}

// Several entries form pairs. CBINDEX and CBTEXT have the same expression and differ in the number
// of dependencies, which decides between copying the index and the text. EDA and EDB depend on
// each other and make the cycle. The two scripts add a letter to their own edit at each run, so
// the length of the text counts the runs.
std::string Scripts() {
    return "<SCRIPTS>" + Item("EDTOTAL", "num", "$EDPRICE*$EDCOUNT", {"EDPRICE", "EDCOUNT"}) +
           Item("EDYES", "num", "$EDCOUNT>2", {"EDCOUNT"}) + Item("CHBIG", "num", "$EDCOUNT>2", {"EDCOUNT"}) +
           Item("EDLOWER", "txt", "$edprice", {"EDPRICE"}) + Item("EDQUOTED", "txt", "'$EDPRICE'", {"EDPRICE"}) +
           Item("EDCELL", "txt", "$GRID[2,1]", {"GRID"}) + Item("EDCOL", "txt", "$GRID[1]", {"GRID"}) +
           Item("EDITEM", "txt", "$LIST[0,0]", {"LIST"}) + Item("CBINDEX", "txt", "$CBSOURCE", {"CBSOURCE"}) +
           Item("CBTEXT", "txt", "$CBSOURCE", {"CBSOURCE", "EDPRICE"}) +
           Item("EDA", "num", "$EDB+1", {"EDB"}) + Item("EDB", "num", "$EDA+1", {"EDA"}) +
           Item("EDSHOWN", "txt", "$EDLITERAL;$EDPRICE", {"EDLITERAL", "EDPRICE"}) +
           Pass("EDCOMPILED", "begin EDCOMPILED.Text := EDCOMPILED.Text + 'x'; end.", "EDCOUNT") +
           Pass("EDRECOMPILED", "{$RECOMPILE} begin EDRECOMPILED.Text := EDRECOMPILED.Text + 'y'; end.", "EDCOUNT") +
           "</SCRIPTS>";
}

std::string FormTemplate() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FORM name=\"Calc\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
           "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[" + Definition() + "]]></MAIN><MAPPING/>" + Scripts() + "</FORM>";
}

class CalculatedControls : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        // The regional settings and the configuration are shared by the whole process, so the old
        // values are kept for TearDown. The new ones are set before the form is loaded, because
        // calculated controls are already computed during loading.
        saved_ = *RegionalSettings();
        FormatSettings cz = saved_;
        cz.decimalSeparator = ",";
        cz.thousandSeparator = " ";
        cz.shortDateFormat = "d.m.yyyy";
        SetRegionalSettings(cz);
        savedFormat_ = KartexConf().FloatFormat;
        KartexConf().FloatFormat = "#0.00";
        // Turns on the log of placeholders that were not found, which the lower-case test reads.
        KartexConf().ufdDebugSimpleExpression = true;
        form = std::make_unique<TfrmUFDForm>();
        // Connected before the load so that lines reported while loading are collected too.
        form->OnErrorLine = [this](const std::string& line) { errors.push_back(line); };
        form->OpenForm(nullptr, {1, 42}, {}, "Calc", true, "U", "Calc", "CZ");
        form->LoadFormFromStream("location=Calc", FormTemplate());
        // Loading goes on after the call returns, driven by the form's timer. The tests may start
        // when no wait is pending and the timer has stopped.
        ASSERT_TRUE(test::WaitUntil([&] { return form->TimerWaitTag == uwNone && !form->TimerWait.isActive(); }));
        QCoreApplication::processEvents();
        ASSERT_TRUE(form->NumberParser != nullptr);
    }
    void TearDown() override {
        // The form goes first: its error callback writes into this fixture's vector, and it should
        // still see the settings it was loaded with while it is destroyed.
        form.reset();
        SetRegionalSettings(saved_);
        KartexConf().FloatFormat = savedFormat_;
        KartexConf().ufdDebugSimpleExpression = false;
    }
    QLineEdit* E(const char* name) const { return form->findChild<QLineEdit*>(name); }
    std::string Text(const char* name) const { return E(name)->text().toStdString(); }
    // As a user types: the value, then the change mark.
    void Type(const char* name, const char* text) {
        // Setting the text from code does not emit Qt's textEdited signal, so the change has to be
        // reported to the form in a separate call. That call starts the recomputation.
        E(name)->setText(QString::fromUtf8(text));
        form->ExtraCheckModified(E(name));
    }
    bool Logged(const std::string& text) const {
        return std::any_of(errors.begin(), errors.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    test::TestFolderRoots roots;
    std::unique_ptr<TfrmUFDForm> form;
    std::vector<std::string> errors;
    FormatSettings saved_;
    std::string savedFormat_;
};

TEST_F(CalculatedControls, NumberExpressionsShowTheFormatOfTheirValue) {
    // The format #0.00 shows in results with a fraction: 12,50 times 3 gives 37,50 and 0,1 times 5
    // gives 0,50. A whole result has no decimals, so 12 times 3 is 36 and not 36,00. Input and
    // output both use the decimal comma.
    struct TCase {
        const char* Price;
        const char* Count;
        const char* Total;
    } const cases[] = {{"12,50", "3", "37,50"}, {"12", "3", "36"}, {"0,1", "5", "0,50"}, {"", "3", ""}};
    for (const TCase& c : cases) {
        Type("EDPRICE", c.Price);
        // Typing the price has already recomputed the total with the count of the previous case.
        // The comparison waits until both values are in.
        Type("EDCOUNT", c.Count);
        if (*c.Price) EXPECT_EQ(Text("EDTOTAL"), c.Total) << c.Price << "*" << c.Count;
    }
    // A computed value is changed as a typed one is: it is posted.
    EXPECT_EQ(ControlTag(E("EDTOTAL")), 1);
}

TEST_F(CalculatedControls, TrueIsTheYesTextAndChecksACheckBox) {
    // The same condition, count greater than 2, feeds an edit and a check box. 3 makes it true and
    // 1 false, and the edit shows the word of the current language where the check box changes its
    // state.
    Type("EDCOUNT", "3");
    EXPECT_EQ(Text("EDYES"), LangConst("STR_YES"));
    EXPECT_TRUE(form->findChild<QCheckBox*>("CHBIG")->isChecked());
    Type("EDCOUNT", "1");
    EXPECT_EQ(Text("EDYES"), LangConst("STR_NO"));
    EXPECT_FALSE(form->findChild<QCheckBox*>("CHBIG")->isChecked());
}

TEST_F(CalculatedControls, APlaceholderInLowerCaseStaysAndIsLogged) {
    Type("EDPRICE", "12,50");
    // Placeholder names are matched by case: $edprice does not stand for EDPRICE, so the
    // expression is left as it is. The log line gives the name in upper case and the expression as
    // written.
    EXPECT_EQ(Text("EDLOWER"), "$edprice");
    EXPECT_TRUE(Logged("EDLOWER: Variable $EDPRICE not found in expression $edprice")) << ::testing::PrintToString(errors);
    // A quoted placeholder gets the value as typed.
    EXPECT_EQ(Text("EDQUOTED"), "'12,50'");
}

TEST_F(CalculatedControls, CellReferencesTakeGridAndListCells) {
    auto* grid = form->findChild<QTableWidget*>("GRID");
    auto* list = form->findChild<QTreeWidget*>("LIST");
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(list, nullptr);
    // Each cell holds its own coordinates, so a mixed-up row and column would show in the text.
    // The table takes ownership of the items.
    for (int r = 0; r < grid->rowCount(); ++r)
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(QString("r%1c%2").arg(r).arg(c)));
    list->setColumnCount(2);
    list->addTopLevelItem(new QTreeWidgetItem({"první", "1"}));
    list->addTopLevelItem(new QTreeWidgetItem({"druhá", "2"}));
    // A reference with one number means that column of the current row, so $GRID[1] gives r1c1
    // while row 1 is current. With two numbers the row comes first: $GRID[2,1] gives r2c1 whatever
    // row is current.
    grid->setCurrentCell(1, 0);
    // Filling the cells from code reports no change to the form, so the recomputation is requested
    // here without naming a changed control.
    form->RecalcComponents(nullptr);
    EXPECT_EQ(Text("EDCELL"), "r2c1");
    EXPECT_EQ(Text("EDCOL"), "r1c1");
    EXPECT_EQ(Text("EDITEM"), "první");
}

TEST_F(CalculatedControls, ALonePlaceholderOfAListCopiesTheIndexWithTwoDependenciesTheText) {
    auto* source = form->findChild<QComboBox*>("CBSOURCE");
    // With index 2 on the source, CBINDEX takes over the number 2 and CBTEXT the text c. The call
    // after it reports the change, as Type does for the edits.
    source->setCurrentIndex(2);
    form->ExtraCheckModified(source);
    EXPECT_EQ(form->findChild<QComboBox*>("CBINDEX")->currentIndex(), 2);
    EXPECT_EQ(form->findChild<QComboBox*>("CBTEXT")->currentText().toStdString(), "c");
}

TEST_F(CalculatedControls, ACycleStopsAtTheControlAlreadyComputed) {
    // EDB is computed from EDA and leads back to EDA. Without a mark on controls already computed
    // in this pass, the recomputation would go round without end.
    Type("EDA", "1");
    EXPECT_EQ(form->RecalcDepth, 0);
    EXPECT_FALSE(Text("EDB").empty());
    // The marks hold for one pass. One left set would keep its control from being computed at the
    // next change.
    for (const TCalculatedComponent& entry : form->CalculatedControls) EXPECT_FALSE(entry.Calculated);
}

TEST_F(CalculatedControls, AScriptIsCompiledOnceUnlessItAsksForRecompiling) {
    // Looks the entry up again at each use. The index goes straight into the list, so the name
    // must be that of a control with a calculation.
    const auto entry = [&](const char* name) -> const TCalculatedComponent& {
        return form->CalculatedControls[static_cast<size_t>(form->IndexOfCalculatedControl(E(name)))];
    };
    // Both ran once after loading.
    EXPECT_EQ(Text("EDCOMPILED"), "x");
    EXPECT_EQ(Text("EDRECOMPILED"), "y");
    EXPECT_TRUE(entry("EDCOMPILED").Compiled);
    EXPECT_FALSE(entry("EDRECOMPILED").Compiled);
    Type("EDCOUNT", "2");
    Type("EDCOUNT", "4");
    // One run after loading and one for each of the two typed values make three letters. Both
    // scripts run equally often; they differ in whether the compiled form is kept.
    EXPECT_EQ(Text("EDCOMPILED"), "xxx");
    EXPECT_EQ(Text("EDRECOMPILED"), "yyy");
    EXPECT_NE(entry("EDCOMPILED").Script, nullptr);
}

TEST_F(CalculatedControls, AValuePutInIsNeverSearchedForAnotherPlaceholder) {
    Type("EDPRICE", "7");
    Type("EDLITERAL", "1+$EDPRICE");
    // The value of EDLITERAL itself contains $EDPRICE. Searching the result again would turn it
    // into 1+7;7, whereas only the placeholder written in the expression may become 7.
    EXPECT_EQ(Text("EDSHOWN"), "1+$EDPRICE;7");
}

TEST_F(CalculatedControls, PauseExpressionsStopsEveryRecomputation) {
    Type("EDPRICE", "2");
    Type("EDCOUNT", "3");
    form->PauseExpressions = true;
    Type("EDCOUNT", "4");
    // The total is still 2 times 3, although the count now says 4.
    EXPECT_EQ(Text("EDTOTAL"), "6");
    form->PauseExpressions = false;
    Type("EDCOUNT", "5");
    // After the pause the next change computes with the current values, 2 times 5.
    EXPECT_EQ(Text("EDTOTAL"), "10");
}

}  // namespace
}  // namespace kx
