/*
 * Lets the user try out calculation expressions and regular expressions and shows the result while
 * they type. The constructor builds three tabs, loads the stored settings and hooks the inputs to
 * Evaluate, which works only for the tab currently shown. Parameters from the table are put into
 * the expression text before two evaluators, created once per dialog, calculate it. Execute is the
 * modal way in: Prepare chooses the tabs and fills them, and on acceptance the edited text goes
 * back into the caller's string.
 */
#include "client/ui/admin/schema/expression_tester_window.h"
#include "common/ui/model/component_model.h"

#include <QApplication>
#include <QTabBar>

#include <algorithm>
#include <vector>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"
#include "client/core/schema/expression_tester.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/expr/expr_evaluator.h"
#include "common/text/format_settings.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace expr_window {

// One entry of the sample menu. The separator flag belongs to the last entry of a block, as the
// line is added after it.
struct TSample {
    const char* caption;
    const char* pattern;
    bool separatorAfter;
};

// The array order is the menu order. Patterns are raw strings, so backslashes reach the editor as
// written. The RFC-2822 one needs the longer "re" delimiter because it contains a closing
// parenthesis followed by a quote, which would end a plain raw string. As an example of the
// patterns, the word range accepts 65535 through its last branch, while 65536 fits none.
const TSample kSamples[] = {
    {"Email", R"(^([0-9a-zA-Z]([-.\w]*[0-9a-zA-Z])*@([0-9a-zA-Z][-\w]*[0-9a-zA-Z]\.)+[a-zA-Z]{2,9})$)", false},
    {"Email RFC-2822 ",
     R"re(^(?:(?#local-part)(?#quoted)"[^\"]*"|(?#non-quoted)[a-z0-9&+_-](?:\.?[a-z0-9&+_-]+)*)@(?:(?#domain)(?#domain-name)[a-z0-9](?:[a-z0-9-]*[a-z0-9])*(?:\.[a-z0-9](?:[a-z0-9-]*[a-z0-9])*)*|(?#ip)(\[)?(?:[01]?\d?\d|2[0-4]\d|25[0-5])(?:\.(?:[01]?\d?\d|2[0-4]\d|25[0-5])){3}(?(1)\]|))$)re",
     false},
    {"Phone Czech",
     R"([^0-9]((\(?(\+420|00420)\)?( |-)?)?([0-9]{3} ?(([0-9]{3} ?[0-9]{3})|([0-9]{2} ?[0-9]{2} ?[0-9]{2})))|([0-9]{3}-(([0-9]{3}-[0-9]{3})|([0-9]{2}-[0-9]{2}-[0-9]{2}))))[^0-9|/])",
     false},
    {"Phone", R"(^(\(?\+?[0-9]*\)?)?[0-9_\- \(\)]*$)", false},
    {"ZIP code", R"(^\d{5}$)", false},
    {"URI", R"(((mailto\:|(news|(ht|f)tp(s?))\://){1}\S+))", false},
    {"URL (http)", R"((http|https):\/\/[\w\-_]+(\.[\w\-_]+)+([\w\-\.,@?^=%&amp;:/~\+#]*[\w\-\@?^=%&amp;/~\+#])?)",
     false},
    {"File Path", R"(([A-Z]:\\[^/:\*\?<>\|]+\.\w{2,6})|(\\{2}[^/:\*\?<>\|]+\.\w{2,6}))", true},
    {"IBAN Czech", R"(CZ\d{2}[ ]\d{4}[ ]\d{4}[ ]\d{4}[ ]\d{4}[ ]\d{4}|CZ\d{22})", false},
    {"IBAN Slovak", R"(SK\d{2}[ ]\d{4}[ ]\d{4}[ ]\d{4}[ ]\d{4}[ ]\d{4}|SK\d{22})", false},
    {"Bank Routing Transit Number (RTN) ", R"(^((0[0-9])|(1[0-2])|(2[1-9])|(3[0-2])|(6[1-9])|(7[0-2])|80)([0-9]{7})$)",
     false},
    {"SWIFT", R"(^[a-zA-Z]{4}[a-zA-Z]{2}[a-zA-Z0-9]{2}[XXX0-9]{0,3})", false},
    {"Credit card number AMEX, VISA, MasterCard",
     R"(^((4\d{3})|(5[1-5]\d{2}))(-?|\040?)(\d{4}(-?|\040?)){3}|^(3[4,7]\d{2})(-?|\040?)\d{6}(-?|\040?)\d{5})", true},
    {"One Numeric Digit", R"(^\d$)", false},
    {"Word range (0-65535]", R"(^([0-5]?\d?\d?\d?\d|6[0-4]\d\d\d|65[0-4]\d\d|655[0-2]\d|6553[0-5])$)", false},
    {"Five Digit", R"(^[12345]$)", false},
    {"Amount (8.2)", R"((^[0-9]{1,8}|(^[0-9]{1,8}\.{0,1}[0-9]{1,2}))$)", true},
};

// The constructs of the language help: caption and the text it inserts
// (none for an entry without a hint).
struct TLangHelpItem {
    const char* caption;
    const char* insert;
};
// Each group becomes a submenu of the help button, with its items in this order.
struct TLangHelpGroup {
    const char* caption;
    std::vector<TLangHelpItem> items;
};

// The table is built on the first call and lives until the program ends, so callers may hold the
// reference.
const std::vector<TLangHelpGroup>& LangHelpGroups() {
    static const std::vector<TLangHelpGroup> groups = {
        {"Character Escapes",
         {{"Bell \\a", "\\a"}, {"Backspace \\b", "\\b"}, {"Tab \\t", "\\t"}, {"Carriage return \\r", "\\r"},
          {"Vertical tab \\v", "\\v"}, {"Form feed \\f", "\\f"}, {"New line \\n", "\\n"}, {"Escape \\e", "\\e"},
          {"Octal character \\040", "\\040"}, {"Hexadecimal character \\x20", "\\x20"},
          {"Control character \\cC", "\\cC"}, {"Unicode character \\u0020", "\\u0020"}}},
        {"Substitutions",
         {{"Numbered group $number", "$number"}, {"Named group ${name}", "${name}"}, {"Dollar sign $$", "$$"},
          {"Whole match $&", "$&"}, {"Text before the match $`", "$`"}, {"Text after the match $'", "$'"},
          {"Last group $+", "$+"}, {"Whole input $_", "$_"}}},
        {"Character Classes",
         {{"Any character .", "."}, {"Character group [abcd]", "[abcd]"}, {"Negative group [^abcd]", "[^abcd]"},
          {"Character range [0-9a-fA-F]", "[0-9a-fA-F]"}, {"Unicode category \\p{name}", "\\p{name}"},
          {"Not in category \\P{name}", "\\P{name}"}, {"Word character \\w", "\\w"},
          {"Non-word character \\W", "\\W"}, {"White space \\s", "\\s"}, {"Non-white space \\S", "\\S"},
          {"Decimal digit \\d", "\\d"}, {"Non-digit \\D", "\\D"}}},
        {"Atomic Zero-Width Assertions",
         {{"Beginning ^", "^"}, {"End $", "$"}, {"Beginning of the string \\A", "\\A"},
          {"End of the string or before a final new line \\Z", "\\Z"}, {"End of the string \\z", "\\z"},
          {"Where the last match ended \\G", "\\G"}, {"Word boundary \\b", "\\b"},
          {"Not a word boundary \\B", "\\B"}}},
        {"Quantifiers",
         {{"Zero or more *", "*"}, {"One or more +", "+"}, {"Zero or one ?", "?"}, {"Exactly n times {n}", "{n}"},
          {"At least n times {n,}", "{n,}"}, {"From n to m times {n,m}", "{n,m}"}, {"Lazy zero or more *?", "*?"},
          {"Lazy one or more +?", "+?"}, {"Lazy zero or one ??", "??"}}},
        {"Grouping Constructs",
         {{"Group ()", "()"}, {"Named group (?<name>)", "(?<name>)"},
          {"Balancing group (?<name1-name2>)", "(?<name1-name2>)"}, {"Non-capturing group (?:)", "(?:)"},
          {"Positive lookahead (?=)", "(?=)"}, {"Negative lookahead (?!)", "(?!)"},
          {"Positive lookbehind (?<=)", "(?<=)"}, {"Negative lookbehind (?<!)", "(?<!)"},
          {"Atomic group (?>)", "(?>)"}}},
        {"Backreference Constructs", {{"Numbered backreference \\number", "\\number"}, {"Named backreference \\k<name>", "\\k<name>"}}},
        {"Alternation Constructs",
         {{"Either or |", "|"}, {"Condition by expression (?(expression)yes|no)", "(?(expression)yes|no)"},
          {"Condition by group (?(name)yes|no)", "(?(name)yes|no)"}}},
        {"Miscellaneous Constructs", {{"Inline comment (?#your comment)", "(?#your comment)"}, {"Comment to line end #", "#"}}},
        {"Options",
         {{"Ignore Case On (?i:)", "(?i:)"}, {"Ignore Case Off (?-i:)", "(?-i:)"}, {"Multiline On (?m:)", "(?m:)"},
          {"Multiline Off (?-m:)", nullptr}, {"Explicit Capture On (?n:)", "(?n:)"},
          {"Explicit Capture Off (?-n:)", "(?-n:)"}, {"Single Line On (?s:)", "(?s:)"},
          {"Single Line Off (?-s:)", "(?-s:)"}, {"Ignore White Space On (?x:)", "(?x:)"},
          {"Ignore White Space Off (?-x:)", "(?-x:)"}}},
    };
    return groups;
}

// Both places that use this take one off, so the table starts with 24 rows for parameters. The
// column header is not a row in QTableWidget.
constexpr int kParamRows = 25;


// Only a comma in the regional settings is taken over; any other value, an empty one included,
// gives a period. The constructor reads it once, so a later change of the settings does not reach
// an open dialog.
std::string NumberSeparator() {
    const std::string sep = RegionalSettings()->decimalSeparator;
    return sep == "," ? "," : ".";
}

// The memo belongs to the given parent, which deletes it. Read-only still lets the user select and
// copy the result.
QPlainTextEdit* ResultMemo(QWidget* parent, const char* name) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    return memo;
}

}  // namespace expr_window

// An empty file name selects the default settings file. The same settingsFile_ serves for loading
// and saving, so a caller that passes its own file keeps its settings apart.
TfrmExpressionEval::TfrmExpressionEval(QWidget* parent, std::string settingsFile)
    : QDialog(parent),
      settingsFile_(settingsFile.empty() ? ExprTesterSettingsFile() : std::move(settingsFile)),
      number_(std::make_unique<TExprEvaluator>(TExprEvaluator::Number(expr_window::NumberSeparator()))),
      general_(std::make_unique<TExprEvaluator>(TExprEvaluator::General())) {
    setObjectName("frmExpressionEval");
    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName("PageControl1");
    layout->addWidget(PageControl1, 1);
    BuildExpressionPage();
    BuildRegExpPage();
    BuildParamsPage();
    auto* buttons = new QHBoxLayout;
    btnYes = new QPushButton("Ano", this);
    btnYes->setObjectName("btnYes");
    btnYes->setDefault(true);
    btnNo = new QPushButton("Ne", this);
    btnNo->setObjectName("btnNo");
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, [this] { AcceptWithSettings(); });
    connect(btnNo, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after the three pages exist. Adding the first tab already emits
    // currentChanged, and Evaluate would then run before the other pages and the parameter table
    // were created.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { Evaluate(); });
    TranslateForm(this, nullptr, "TfrmExpressionEval");
    // Writes into the table, the expression field and the check boxes, so it has to follow the
    // Build methods. Filling the expression field also runs Evaluate, which needs both evaluators
    // and both memos.
    LoadSettings();
    PageControl1->setCurrentWidget(tsRegExp);
    resize(560, 420);
}

// Defined here because destroying the unique_ptr members needs the complete TExprEvaluator type,
// which this source includes.
TfrmExpressionEval::~TfrmExpressionEval() = default;

void TfrmExpressionEval::BuildExpressionPage() {
    using expr_window::ResultMemo;
    // Created without a parent; addTab at the end of the method hands the page over to the tab
    // widget, which then owns it. The other two pages work the same way.
    tsExpression = new QWidget;
    tsExpression->setObjectName("tsExpression");
    auto* page = new QVBoxLayout(tsExpression);
    Edit1 = new QLineEdit(tsExpression);
    Edit1->setObjectName("Edit1");
    page->addWidget(Edit1);
    auto* results = new QHBoxLayout;
    // The widget pointers are taken by reference, so the lambda fills the dialog's own members.
    // One body thus builds both result panels, and their check boxes and memos stay reachable for
    // Evaluate and Prepare.
    auto panel = [this, results](QWidget*& box, QCheckBox*& check, QPlainTextEdit*& memo, const char* name,
                                 const char* checkName, const char* caption, const char* memoName) {
        box = new QWidget(tsExpression);
        box->setObjectName(name);
        auto* v = new QVBoxLayout(box);
        check = new QCheckBox(caption, box);
        check->setObjectName(checkName);
        memo = ResultMemo(box, memoName);
        v->addWidget(check);
        v->addWidget(memo, 1);
        results->addWidget(box, 1);
        // clicked reports user clicks only. Code that calls setChecked, such as Prepare, has to
        // call Evaluate itself.
        connect(check, &QCheckBox::clicked, this, [this] { Evaluate(); });
    };
    // Evaluate shows the result of number_ in Memo1 and that of general_ in Memo2, so the order of
    // these two calls decides which evaluator appears on the left.
    panel(Panel3, CheckBox1, Memo1, "Panel3", "CheckBox1", "TExpressionParser", "Memo1");
    panel(Panel4, CheckBox2, Memo2, "Panel4", "CheckBox2", "TfrParser", "Memo2");
    page->addLayout(results, 1);
    // textChanged, unlike textEdited, also fires when code sets a different text, so a prefilled
    // expression is evaluated too.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Evaluate(); });
    Edit1->installEventFilter(this);
    PageControl1->addTab(tsExpression, "Výraz");
}

void TfrmExpressionEval::BuildRegExpPage() {
    tsRegExp = new QWidget;
    tsRegExp->setObjectName("tsRegExp");
    auto* page = new QVBoxLayout(tsRegExp);
    page->addWidget(new QLabel("Vstupní text:", tsRegExp));
    Edit2 = new QLineEdit(tsRegExp);
    Edit2->setObjectName("Edit2");
    page->addWidget(Edit2);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Regulární výraz:", tsRegExp), 1);
    btnSpeedExpr = new QPushButton("*", tsRegExp);
    btnSpeedExpr->setObjectName("btnSpeedExpr");
    row->addWidget(btnSpeedExpr);
    btnLangHelp = new QPushButton("?", tsRegExp);
    btnLangHelp->setObjectName("btnLangHelp");
    row->addWidget(btnLangHelp);
    page->addLayout(row);
    mRegExp = new QPlainTextEdit(tsRegExp);
    mRegExp->setObjectName("mRegExp");
    page->addWidget(mRegExp, 1);
    mRegExpInfo = expr_window::ResultMemo(tsRegExp, "mRegExpInfo");
    // Without wrapping, each line of the result stays one line on screen, however long the matched
    // text is.
    mRegExpInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    page->addWidget(mRegExpInfo, 1);
    mSpeedExpr = new QMenu(this);
    mSpeedExpr->setObjectName("mSpeedExpr");
    for (const auto& sample : expr_window::kSamples) {
        const QString pattern = QString::fromUtf8(sample.pattern);
        // The pattern is captured by value, since the loop variable is gone when the menu is used.
        // A sample replaces the whole content of the editor, whereas the help menu below adds to
        // it.
        mSpeedExpr->addAction(QString::fromUtf8(sample.caption), this, [this, pattern] { mRegExp->setPlainText(pattern); });
        if (sample.separatorAfter) mSpeedExpr->addSeparator();
    }
    // The last sample opens the public library of patterns in the browser.
    QAction* library = mSpeedExpr->addAction("RegExLib.com");
    library->setObjectName("miRegExpLibrary");
    // The address comes from the configuration when the dialog is built and is kept in the action.
    // The handler reads it back from there, so it needs no access to the configuration.
    library->setData(ToQString(KartexConf().RegExpLibrary));
    connect(library, &QAction::triggered, this, [library] { ShellExecDlg(library->data().toString().toStdString()); });
    connect(btnSpeedExpr, &QPushButton::clicked, this,
            [this] { mSpeedExpr->popup(btnSpeedExpr->mapToGlobal(btnSpeedExpr->rect().bottomLeft())); });
    mLangHelp = new QMenu(this);
    mLangHelp->setObjectName("mLangHelp");
    for (const auto& group : expr_window::LangHelpGroups()) {
        QMenu* sub = mLangHelp->addMenu(QString::fromUtf8(group.caption));
        for (const auto& item : group.items) {
            QAction* action = sub->addAction(QString::fromUtf8(item.caption));
            if (!item.insert) continue;  // no hint: inserts nothing
            const QString text = QString::fromUtf8(item.insert);
            action->setToolTip(text);
            connect(action, &QAction::triggered, this, [this, text] {
                // The cursor goes to the end first, so the text is appended wherever the cursor
                // stood, and a selection is dropped rather than overwritten. With "abc" in the
                // editor, choosing the decimal digit gives "abc\d". The insertion emits
                // textChanged, which refreshes the result.
                mRegExp->moveCursor(QTextCursor::End);
                mRegExp->insertPlainText(text);
            });
        }
    }
    connect(btnLangHelp, &QPushButton::clicked, this,
            [this] { mLangHelp->popup(btnLangHelp->mapToGlobal(btnLangHelp->rect().bottomLeft())); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { Evaluate(); });
    connect(mRegExp, &QPlainTextEdit::textChanged, this, [this] { Evaluate(); });
    // Enter and Escape reach eventFilter only from widgets that install it: this field, the
    // pattern editor and the expression field.
    Edit2->installEventFilter(this);
    mRegExp->installEventFilter(this);
    PageControl1->addTab(tsRegExp, "TRegExpr");
}

void TfrmExpressionEval::BuildParamsPage() {
    tsParams = new QWidget;
    tsParams->setObjectName("tsParams");
    auto* page = new QVBoxLayout(tsParams);
    sg1 = new QTableWidget(expr_window::kParamRows - 1, 2, tsParams);
    sg1->setObjectName("sg1");
    sg1->setHorizontalHeaderLabels({"Název", "Hodnota"});
    sg1->horizontalHeader()->setDefaultSectionSize(150);
    page->addWidget(sg1);
    // cellChanged also fires when code sets items, which is why FillParams and LoadSettings block
    // the table's signals. Evaluate does nothing while this tab is shown, so an edited parameter
    // takes effect when the user returns to the expression tab.
    connect(sg1, &QTableWidget::cellChanged, this, [this] { Evaluate(); });
    PageControl1->addTab(tsParams, "Parametry");
}

// Replaces whatever LoadSettings put into the table with the caller's list. The table gets exactly
// one row per parameter: two pairs leave two rows, an empty list leaves none.
void TfrmExpressionEval::FillParams(const std::string& list) {
    const TExprParams params = ParseParamList(list);
    // Without the blocker every cell written below would start an evaluation with a half-filled
    // table.
    const QSignalBlocker block(sg1);
    sg1->clearContents();
    sg1->setRowCount(static_cast<int>(params.size()));
    for (int r = 0; r < static_cast<int>(params.size()); ++r) {
        sg1->setItem(r, 0, new QTableWidgetItem(ToQString(params[static_cast<size_t>(r)].first)));
        sg1->setItem(r, 1, new QTableWidgetItem(ToQString(params[static_cast<size_t>(r)].second)));
    }
}

void TfrmExpressionEval::LoadSettings() {
    const TExprTesterSettings settings = LoadExprTesterSettings(settingsFile_);
    const QSignalBlocker block(sg1);
    // Keeps at least 24 rows so there is room to type, and grows for longer lists: 3 stored
    // parameters give 24 rows, 30 give 30.
    sg1->setRowCount(std::max<int>(expr_window::kParamRows - 1, static_cast<int>(settings.Params.size())));
    for (int r = 0; r < static_cast<int>(settings.Params.size()); ++r) {
        sg1->setItem(r, 0, new QTableWidgetItem(ToQString(settings.Params[static_cast<size_t>(r)].first)));
        sg1->setItem(r, 1, new QTableWidgetItem(ToQString(settings.Params[static_cast<size_t>(r)].second)));
    }
    Edit1->setText(ToQString(settings.Expression));
    CheckBox1->setChecked(settings.Calc1);
    CheckBox2->setChecked(settings.Calc2);
}

void TfrmExpressionEval::SaveSettings() const {
    TExprTesterSettings settings;
    for (int r = 0; r < sg1->rowCount(); ++r) {
        // item returns null for a cell that was never filled. A row without a name item is
        // skipped, and a missing value is stored as an empty string. A name cell that was filled
        // and then emptied still has its item, so its row is stored with an empty name.
        const QTableWidgetItem* name = sg1->item(r, 0);
        const QTableWidgetItem* value = sg1->item(r, 1);
        if (!name) continue;
        settings.Params.emplace_back(name->text().toStdString(), value ? value->text().toStdString() : std::string());
    }
    settings.Expression = Edit1->text().toStdString();
    settings.Calc1 = CheckBox1->isChecked();
    settings.Calc2 = CheckBox2->isChecked();
    SaveExprTesterSettings(settingsFile_, settings);
}

void TfrmExpressionEval::AcceptWithSettings() {
    SaveSettings();
    accept();
}

// Sets the dialog up for one call. A parser that is not wanted is both unticked and hidden, so
// Evaluate skips it and the user cannot tick it again.
void TfrmExpressionEval::Prepare(const std::string& expression, const std::string& params, bool useExprParser,
                                 bool useFrParser, bool regExpMode) {
    CheckBox1->setChecked(useExprParser);
    Panel3->setVisible(useExprParser);
    CheckBox2->setChecked(useFrParser);
    Panel4->setVisible(useFrParser);
    // Regular expression mode leaves only its own tab, and the tab bar is then hidden as well. The
    // other mode shows the expression and parameter tabs.
    PageControl1->setTabVisible(PageControl1->indexOf(tsRegExp), regExpMode);
    PageControl1->setTabVisible(PageControl1->indexOf(tsExpression), !regExpMode);
    PageControl1->setTabVisible(PageControl1->indexOf(tsParams), !regExpMode);
    PageControl1->tabBar()->setVisible(!regExpMode);
    // Parameters come before the texts, because setting a text can start an evaluation that reads
    // the table.
    FillParams(params);
    Edit1->setText(ToQString(expression));
    // Both editors get the expression whatever the mode; ResultExpression later reads the one on
    // the current tab.
    mRegExp->setPlainText(ToQString(expression));
    PageControl1->setCurrentWidget(regExpMode ? tsRegExp : tsExpression);
    (regExpMode ? static_cast<QWidget*>(mRegExp) : Edit1)->setFocus();
    // Needed although the setters above can trigger evaluation: setText with an unchanged text
    // emits nothing, setChecked does not emit clicked, and FillParams blocks the table's signals.
    Evaluate();
}

// The current tab decides which editor counts. The parameter tab belongs to the expression, so
// accepting from there returns Edit1. A regular expression passes through RegexForStorage and may
// therefore differ from the text in the editor.
std::string TfrmExpressionEval::ResultExpression() const {
    if (PageControl1->currentWidget() == tsRegExp) return RegexForStorage(mRegExp->toPlainText().toStdString());
    return Edit1->text().toStdString();
}

// The expression is both input and output. It is overwritten only when the dialog is accepted; on
// rejection the method returns false and the caller's text stays as it was.
bool TfrmExpressionEval::Execute(std::string& expression, const std::string& params, bool useExprParser,
                                 bool useFrParser, bool regExpMode) {
    Prepare(expression, params, useExprParser, useFrParser, regExpMode);
    if (exec() != QDialog::Accepted) return false;
    expression = ResultExpression();
    return true;
}

void TfrmExpressionEval::Evaluate() {
    if (PageControl1->currentWidget() == tsRegExp) {
        mRegExpInfo->setPlainText(
            ToQString(RegexResultText(Edit2->text().toStdString(), mRegExp->toPlainText().toStdString())));
        return;
    }
    // On the parameter tab the memos keep their last results until the expression tab is shown
    // again and currentChanged runs this method.
    if (PageControl1->currentWidget() != tsExpression) return;
    TExprParams params;
    for (int r = 0; r < sg1->rowCount(); ++r) {
        const QTableWidgetItem* name = sg1->item(r, 0);
        const QTableWidgetItem* value = sg1->item(r, 1);
        if (name) params.emplace_back(name->text().toStdString(), value ? value->text().toStdString() : std::string());
    }
    // Parameters are replaced in the text itself, before any parsing, so both evaluators receive
    // the same finished expression and know nothing of parameter names.
    const std::string text = SubstituteParams(Edit1->text().toStdString(), params);
    // Both memos are emptied first, so an unticked evaluator shows nothing instead of an old
    // result.
    Memo1->clear();
    Memo2->clear();
    if (CheckBox1->isChecked()) Memo1->setPlainText(ToQString(EvaluatorResultText(*number_, text, false)));
    if (CheckBox2->isChecked()) Memo2->setPlainText(ToQString(EvaluatorResultText(*general_, text, true)));
}

// Returning true keeps the key from the watched widget. Enter therefore does not start a new line
// in the pattern editor, and since modifiers are not examined, Shift+Enter closes the dialog too.
// Other keys and events go on to QDialog.
bool TfrmExpressionEval::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter closes with Yes from any control, the memo included; the
        // settings are written only by the Yes button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace kx
