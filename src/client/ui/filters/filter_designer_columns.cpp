// The columns and sort pages of the filter designer: the available columns
// (fixed ones and the server's), the chosen ones with caption, width,
// expression and summary, and the sort and grouping choices.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "client/ui/filters/filter_column_images.h"
#include "client/ui/filters/filter_designer.h"
#include "client/ui/filters/filter_expression_menu.h"
#include "common/ui/model/component_model.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_fields.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {


// Builds the columns and sort pages and carries what the user does there into Template, where
// column 0 is the main column and the listed ones start at 1. LoadAvailableColumns fills
// available_ and the tree together, because each tree item holds an index into that vector. Text
// typed into the column fields waits behind columnEdited_ until CommitColumnEdits stores it, so
// adding, moving and focusing a column begin by calling it. After columns are added, deleted or
// moved, LoadColumnsView rebuilds the chosen list, the sort boxes and the visibility of the
// available columns.
const char* const kFixedColumns[] = {"CLASS",   "FULL_PATH",  "PARENT_PATH", "NAME",       "LAST_UPDATE", "LAST_UPDATE_UN",
                                     "LOCATED", "LOCATED_UN", "CREATED",     "CREATED_UN", "LOCKED_UN"};
// The position is the item index of cbColSumOp and the text is what goes into SecondKey, so the
// order must match the items of the combo. The empty entry 0 stands for no summary.
const char* const kSummaryOps[] = {"", "sum", "count", "avg", "min", "max"};

// The search starts at 1 because entry 0 is the empty one. An unknown or empty operation gives 0,
// which is shown as no summary.
int ColumnSummaryIndex(const std::string& op) {
    for (int i = 1; i < 6; ++i)
        if (op == kSummaryOps[i]) return i;
    return 0;
}

// Identity leaves out caption and width, so a chosen column that was renamed or resized still
// counts as the same column when the available ones are added.
bool SameFilterColumn(const TFilterColumn& a, const TFilterColumn& b) {
    return a.Kind == b.Kind && a.SubKind == b.SubKind && a.Tag == b.Tag && a.Key == b.Key && a.SecondKey == b.SecondKey;
}

// Keyed families sort as one tag.
std::string ColumnSortFamily(const TFilterColumn& c) {
    // rfind with position 0 is a starts-with test. RELATION_PROPERTY_DATA and
    // RELATION_PROPERTY_DATATO both give RELATION_PROPERTY, so the entries of one relation
    // property are ordered by caption and not torn apart by tag.
    if (c.Tag.rfind("RELATION_PROPERTY", 0) == 0) return "RELATION_PROPERTY";
    if (c.Tag.rfind("PROPERTY", 0) == 0) return "PROPERTY";
    return c.Tag;
}

// A missing element reads as an empty text, which the numeric callers turn into 0.
std::string AvailableChildText(const XmlNode& row, const char* name) {
    const XmlNode n = row.child(name);
    return n ? n.text() : std::string();
}

// Both parts pass through a number, so the text has one form whatever the server sent: "007" with
// no id element becomes "7,0". Keys can then be compared as plain strings.
std::string AvailableKeyText(const XmlNode& row, const char* db, const char* id) {
    return std::to_string(std::atoll(AvailableChildText(row, db).c_str())) + "," + std::to_string(std::atoll(AvailableChildText(row, id).c_str()));
}

// This is a test of characters and not a parse. An empty token is no number, so it does not count
// as a part of the entry before it.
bool IsNumberToken(const std::string& t) {
    return !t.empty() && std::all_of(t.begin(), t.end(), [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
}

// The server joins the dependency entries with the commas that also part
// each entry: a column text is a tag with up to three parts (numbers or a
// sub-kind word), a condition path three parts and an optional index.
StringList SplitDependColumns(const std::string& text) {
    StringList items;
    // A token that is a part joins the entry before it, any other token opens a new one:
    // "PROPERTY,1,25,NAME" gives "PROPERTY,1,25" and "NAME".
    for (const std::string& token : SplitStr(text, ",", false)) {
        const bool part = IsNumberToken(token) || SameTextAscii(token, "parent") || SameTextAscii(token, "custom");
        // Without an entry to join, a leading part has to open one itself, since back() on an
        // empty list is undefined.
        if (part && !items.empty()) items.back() += "," + token;
        else items.push_back(token);
    }
    return items;
}

StringList SplitDependConditions(const std::string& text) {
    StringList items;
    const StringList tokens = SplitStr(text, ",", false);
    // Takes three tokens at a time and then an optional number: "A,B,C,4,D,E,F" gives "A,B,C,4"
    // and "D,E,F". A path must not begin with a number, or that token would be read as the index
    // of the path before it.
    for (size_t i = 0; i < tokens.size();) {
        std::string item = tokens[i];
        // The bound keeps a shorter last group as it is: "A,B" stays one item of two parts.
        for (size_t k = 1; k < 3 && i + k < tokens.size(); ++k) item += "," + tokens[i + k];
        // This may step past the end after a short group, which is why the next line tests the
        // range before it reads a token.
        i += 3;
        if (i < tokens.size() && IsNumberToken(tokens[i])) item += "," + tokens[i++];
        items.push_back(item);
    }
    return items;
}

}  // namespace

// Needs pcPages and the column actions to exist already, as it puts the page and the toolbar into
// them. The handlers reach the edits through this, so they can be connected to widgets in any
// order once those are created.
void TfrmFilterDesigner::BuildColumnsPage() {
    tsColumns = new QWidget(pcPages);
    tsColumns->setObjectName("tsColumns");
    auto* layout = new QHBoxLayout(tsColumns);
    auto* left = new QVBoxLayout;
    edLookup = new QLineEdit(tsColumns);
    edLookup->setObjectName("edLookup");
    vstColAvail = new QTreeWidget(tsColumns);
    vstColAvail->setObjectName("vstColAvail");
    vstColAvail->setHeaderHidden(true);
    vstColAvail->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstColAvail->setProperty("Tag", 102);
    mNewColumn = new QLineEdit(tsColumns);
    mNewColumn->setObjectName("mNewColumn");
    left->addWidget(edLookup);
    left->addWidget(vstColAvail, 1);
    left->addWidget(mNewColumn);
    layout->addLayout(left, 1);
    auto* bar = new QToolBar(tsColumns);
    bar->setOrientation(Qt::Vertical);
    for (QAction* a : {acRefreshColumns, acAddColumn, acDelColumn, acMoveColUp, acMoveColDn, acGetColWidth})
        bar->addAction(a);
    layout->addWidget(bar);
    auto* right = new QVBoxLayout;
    auto* mainWidth = new QFormLayout;
    edMainColWidth = new QLineEdit(tsColumns);
    edMainColWidth->setObjectName("edMainColWidth");
    mainWidth->addRow(ToQString(LangConst("FLT_MAINCOLWIDTH", "Šířka hlavního sloupce")), edMainColWidth);
    right->addLayout(mainWidth);
    vstColumns = new QTreeWidget(tsColumns);
    vstColumns->setObjectName("vstColumns");
    vstColumns->setHeaderHidden(true);
    vstColumns->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstColumns->setProperty("Tag", 102);
    right->addWidget(vstColumns, 1);
    auto* edits = new QFormLayout;
    mColCaption = new QLineEdit(tsColumns);
    mColCaption->setObjectName("mColCaption");
    edColWidth = new QLineEdit(tsColumns);
    edColWidth->setObjectName("edColWidth");
    mColExpr = new QLineEdit(tsColumns);
    mColExpr->setObjectName("mColExpr");
    cbColSumOp = new QComboBox(tsColumns);
    cbColSumOp->setObjectName("cbColSumOp");
    edits->addRow(ToQString(LangConst("FLT_COLCAPTION", "Název sloupce")), mColCaption);
    edits->addRow(ToQString(LangConst("FLT_COLWIDTH", "Šířka")), edColWidth);
    auto* fx = new QToolButton(tsColumns);
    fx->setObjectName("lbColExpr");
    fx->setText(" fx: ");
    fx->setAutoRaise(true);
    pumColExpr = new QMenu(fx);
    pumColExpr->setObjectName("pumColExpr");
    edits->addRow(fx, mColExpr);
    connect(fx, &QToolButton::clicked, this, [this, fx] { PopupExpressionMenu(fx->mapToGlobal(fx->rect().bottomLeft())); });
    // This policy replaces the line edit's standard menu with a signal, so a right click opens the
    // same expression menu as the fx button.
    mColExpr->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(mColExpr, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupExpressionMenu(mColExpr->mapToGlobal(at)); });
    edits->addRow(ToQString(LangConst("FLT_COLSUMMARY", "Souhrn")), cbColSumOp);
    right->addLayout(edits);
    layout->addLayout(right, 1);
    pcPages->addWidget(tsColumns);

    // Typing only starts the timer; the list is not filtered inside this handler.
    connect(edLookup, &QLineEdit::textChanged, this, [this] { TimerLookup->start(); });
    connect(vstColAvail, &QTreeWidget::itemDoubleClicked, this, [this] { AddColumnsFromSelection(); });
    // Enter and a double click in the available list share one method, in which a name typed here
    // takes precedence over the selection.
    connect(mNewColumn, &QLineEdit::returnPressed, this, [this] { AddColumnsFromSelection(); });
    connect(vstColumns, &QTreeWidget::itemDoubleClicked, this, [this] { DeleteSelectedColumns(); });
    connect(vstColumns, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item, QTreeWidgetItem*) { ColumnFocused(item); });
    for (QLineEdit* e : {mColCaption, edColWidth, mColExpr}) {
        // textEdited comes from the user's typing alone. The setText calls in ColumnFocused
        // therefore do not mark the column as edited.
        connect(e, &QLineEdit::textEdited, this, [this] { columnEdited_ = true; });
        connect(e, &QLineEdit::returnPressed, this, [this] { CommitColumnEdits(); });
    }
    // textChanged is used here because the rule must also follow text set by ColumnFocused: a
    // summary needs an expression to work on.
    connect(mColExpr, &QLineEdit::textChanged, this, [this](const QString& t) { cbColSumOp->setEnabled(!t.isEmpty()); });
    connect(cbColSumOp, QOverload<int>::of(&QComboBox::activated), this, [this] {
        // The flag has to be raised first, as CommitColumnEdits leaves the focused column alone
        // without it.
        columnEdited_ = true;
        CommitColumnEdits();
    });
    // Only the modified state is set here. The width itself is read from the field by the next
    // CommitColumnEdits, which compares it with column 0.
    connect(edMainColWidth, &QLineEdit::textEdited, this, [this] { SetModified(true); });
}

// The handlers write to Template at once, without a commit step. A box index can be stored as a
// column index because item 0 is the empty choice and column 0 is not offered.
void TfrmFilterDesigner::BuildSortPage() {
    tsSort = new QWidget(pcPages);
    tsSort->setObjectName("tsSort");
    auto* layout = new QVBoxLayout(tsSort);
    pSort = new QWidget(tsSort);
    pSort->setObjectName("pSort");
    auto* form = new QFormLayout(pSort);
    cbSort = new QComboBox(pSort);
    cbSort->setObjectName("cbSort");
    cbSortDesc = new QCheckBox(ToQString(LangConst("FLT_DESCENDING", "Sestupně")), pSort);
    cbSortDesc->setObjectName("cbSortDesc");
    cbGroupBy = new QComboBox(pSort);
    cbGroupBy->setObjectName("cbGroupBy");
    cbGBSortDesc = new QCheckBox(ToQString(LangConst("FLT_DESCENDING", "Sestupně")), pSort);
    cbGBSortDesc->setObjectName("cbGBSortDesc");
    form->addRow(ToQString(LangConst("FLT_SORTBY", "Třídit podle")), cbSort);
    form->addRow(QString(), cbSortDesc);
    form->addRow(ToQString(LangConst("FLT_GROUPBY", "Seskupit podle")), cbGroupBy);
    form->addRow(QString(), cbGBSortDesc);
    layout->addWidget(pSort);
    auto* sqlNote = new QLabel(ToQString(LangConst("FLT_SORTBYSQL", "Třídění je definováno pomocí SQL definice")), tsSort);
    layout->addWidget(sqlNote);
    layout->addStretch(1);
    pcPages->addWidget(tsSort);
    connect(cbSort, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        Template.SetSortColumn(i);
        SetModified(true);
    });
    // clicked is not emitted by setChecked, so filling the page in FillSortChoices does not mark
    // the filter as modified.
    connect(cbSortDesc, &QCheckBox::clicked, this, [this](bool on) {
        Template.SetSortDescending(on);
        SetModified(true);
    });
    connect(cbGroupBy, QOverload<int>::of(&QComboBox::activated), this, [this](int i) {
        Template.SetGroupByColumn(i);
        cbGBSortDesc->setEnabled(i > 0);
        // Without grouping there is no direction to keep. setChecked does not run the clicked
        // handler, so Template has to be reset separately.
        if (i == 0) {
            cbGBSortDesc->setChecked(false);
            Template.SetGroupByDescending(false);
        }
        SetModified(true);
    });
    connect(cbGBSortDesc, &QCheckBox::clicked, this, [this](bool on) {
        Template.SetGroupByDescending(on);
        SetModified(true);
    });
}

// A null or empty stream leaves just the fixed columns. The vector, the tree and the indexes
// between them are all replaced in this call.
void TfrmFilterDesigner::LoadAvailableColumns(const std::string* stream) {
    available_.clear();
    for (const char* tag : kFixedColumns) {
        TFilterColumn c;
        c.Kind = fckPlain;
        c.Tag = tag;
        c.Caption = LangConst(std::string("FC_") + tag) + " ";
        available_.push_back(c);
    }
    if (stream && !stream->empty()) {
        const XmlDocument doc = XmlDocument::LoadMemory(*stream, "filterAvailableColumns");
        for (const XmlNode& row : doc.root().children("R")) {
            TFilterColumn c;
            c.Kind = fckKeyed;
            c.Key = AvailableKeyText(row, "RPL_GUID_DB", "RPL_GUID_ID");
            c.SecondKey = AvailableKeyText(row, "RESERVED_DB", "RESERVED_ID");
            // An absent second pair reads as "0,0" and is stored as an empty text, so that
            // SameFilterColumn sees one form for a column without a second key.
            if (c.SecondKey == "0,0") c.SecondKey.clear();
            c.Caption = AvailableChildText(row, "NAME");
            // A missing COLUMN_KIND reads as 0 and gives a PROPERTY column. Values outside 0 to 5
            // leave the tag empty.
            const int kind = std::atoi(AvailableChildText(row, "COLUMN_KIND").c_str());
            if (kind == 1) c.Tag = "RELATION";
            else if (kind == 2 || kind == 4) c.Tag = "RELATION_PROPERTY";
            else if (kind == 0 || kind == 3) c.Tag = "PROPERTY";
            else if (kind == 5) {
                // For this kind NAME carries the tag and LABEL the caption, so the tag must be
                // taken before the caption is overwritten.
                c.Tag = c.Caption;
                c.Caption = AvailableChildText(row, "LABEL");
                c.SubKind = fskCustom;
                c.DependColumns = SplitDependColumns(AvailableChildText(row, "DEPEND_COLUMN"));
                c.DependConditions = SplitDependConditions(AvailableChildText(row, "DEPEND_CONDITION"));
            }
            available_.push_back(c);
            // Such a row yields three entries with the same keys. Kind 3 gives PROPERTY,
            // PROPERTY_DATA and PROPERTY_DATATO, and the last two have a bracketed suffix in the
            // caption.
            if (kind == 3 || kind == 4) {
                const std::string base = kind == 3 ? "PROPERTY" : "RELATION_PROPERTY";
                TFilterColumn from = c, to = c;
                from.Tag = base + "_DATA";
                from.Caption = c.Caption + " [" + LangConst("STR_DATA_FROM", "od") + "]";
                to.Tag = base + "_DATATO";
                to.Caption = c.Caption + " [" + LangConst("STR_DATA_TO", "do") + "]";
                available_.push_back(from);
                available_.push_back(to);
            }
        }
    }
    // Indexes are sorted and available_ stays as filled, so the number stored in each item must be
    // the index and not its position in the list.
    std::vector<size_t> order(available_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        const TFilterColumn &x = available_[a], &y = available_[b];
        // Fixed columns come first, ordered by caption. The others go by family and then by
        // caption, and the stable sort keeps equal ones in the order they were added.
        if ((x.Kind == fckPlain) != (y.Kind == fckPlain)) return x.Kind == fckPlain;
        if (x.Kind != fckPlain) {
            const int c = CompareTextUser(ColumnSortFamily(x), ColumnSortFamily(y));
            if (c != 0) return c < 0;
        }
        return CompareTextUser(x.Caption, y.Caption) < 0;
    });
    vstColAvail->clear();
    for (size_t index : order) {
        auto* item = new QTreeWidgetItem(vstColAvail, QStringList{ToQString(available_[index].Caption)});
        item->setData(0, Qt::UserRole, int(index));
        SetColumnImage(*item, available_[index]);
    }
    UpdateAvailableColumns();
}

// Decides for each entry whether it is shown: it must not be chosen yet, all its dependencies must
// be met and the lookup text must match. It has to run again after a change to the columns, the
// conditions or the lookup.
void TfrmFilterDesigner::UpdateAvailableColumns() {
    const std::string lookup = UpperCaseUser(TrimWhiteSpace(FromQString(edLookup->text())));
    for (int i = 0; i < vstColAvail->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstColAvail->topLevelItem(i);
        const TFilterColumn& c = available_[size_t(item->data(0, Qt::UserRole).toInt())];
        bool visible = !Template.FindColumn(c);
        // Each dependency must be found, and an empty list sets no limit. Once visible is false,
        // the && skips the remaining searches.
        for (const std::string& dep : c.DependColumns) visible = visible && Template.FindColumnByText(dep);
        std::string keyText;
        for (const std::string& dep : c.DependConditions) visible = visible && Template.FindConditionKey(dep, keyText);
        // Both sides are upper-cased, so the lookup finds a part of the caption at any place and
        // in any case.
        if (!lookup.empty()) visible = visible && UpperCaseUser(c.Caption).find(lookup) != std::string::npos;
        item->setHidden(!visible);
    }
    Template.ClearCache();
}

void TfrmFilterDesigner::FillSortChoices() {
    for (QComboBox* box : {cbSort, cbGroupBy}) {
        box->clear();
        box->addItem(QString());
        for (int i = 1; i < Template.GetColumnCount(); ++i) box->addItem(ToQString(Template.GetColumn(i).Caption));
    }
    // An index that no longer fits falls back to the empty choice: with 3 items, 5 shows as 0.
    // Only the box is affected, the value in Template stays.
    const auto pick = [](QComboBox* box, int index) { box->setCurrentIndex(index >= 1 && index < box->count() ? index : 0); };
    pick(cbSort, Template.GetSortColumn());
    pick(cbGroupBy, Template.GetGroupByColumn());
    cbSortDesc->setChecked(Template.GetSortDescending());
    cbGBSortDesc->setChecked(Template.GetGroupByDescending());
    cbGBSortDesc->setEnabled(cbGroupBy->currentIndex() > 0);
}

void TfrmFilterDesigner::LoadColumnsView() {
    // clear() would otherwise report a change of the current item and run ColumnFocused in the
    // middle of the rebuild, committing edits against a half-filled list.
    const QSignalBlocker block(vstColumns);
    edMainColWidth->setText(Template.GetColumn(0).Width > 0 ? QString::number(Template.GetColumn(0).Width) : QString());
    vstColumns->clear();
    // Row i - 1 shows column i, and the rest of the class converts with that offset. Column 2 with
    // width 120 reads "2. Caption  (120)", and a width below 1 is left out.
    for (int i = 1; i < Template.GetColumnCount(); ++i) {
        const TFilterColumn& c = Template.GetColumn(i);
        const std::string width = c.Width >= 1 ? "  (" + std::to_string(c.Width) + ")" : std::string();
        auto* item = new QTreeWidgetItem(vstColumns, QStringList{ToQString(std::to_string(i) + ". " + c.Caption + width)});
        SetColumnImage(*item, c);
    }
    // The rebuilt list has no focused column, and CommitColumnEdits passes over the column fields
    // until a row is focused again.
    focusedColumn_ = -1;
    FillSortChoices();
    UpdateAvailableColumns();
}

void TfrmFilterDesigner::AddColumnsFromSelection() {
    // Must come first, because LoadColumnsView resets the focus and refills the main width from
    // Template.
    CommitColumnEdits();
    const std::string own = TrimWhiteSpace(FromQString(mNewColumn->text()));
    if (!own.empty()) {
        TFilterColumn c;
        c.Kind = fckPlain;
        c.Caption = own;
        c.Tag = MakeValidIdent(own);
        Template.AddColumn(c);
        mNewColumn->clear();
    } else {
        for (QTreeWidgetItem* item : vstColAvail->selectedItems()) {
            const TFilterColumn& c = available_[size_t(item->data(0, Qt::UserRole).toInt())];
            bool present = false;
            // The comparison starts at 1, since the main column is not one of the chosen ones.
            // Selected entries that are already present are skipped.
            for (int i = 1; i < Template.GetColumnCount(); ++i) present = present || SameFilterColumn(Template.GetColumn(i), c);
            if (!present) Template.AddColumn(c);
        }
    }
    LoadColumnsView();
    SetModified(true);
}

void TfrmFilterDesigner::DeleteSelectedColumns() {
    std::vector<int> indexes;
    for (QTreeWidgetItem* item : vstColumns->selectedItems()) indexes.push_back(vstColumns->indexOfTopLevelItem(item) + 1);
    if (indexes.empty()) return;
    // Sorting the reversed range ascending puts the highest index first, so a deletion does not
    // shift the indexes still to come.
    std::sort(indexes.rbegin(), indexes.rend());
    int sort = Template.GetSortColumn(), group = Template.GetGroupByColumn();
    bool sortDesc = Template.GetSortDescending(), groupDesc = Template.GetGroupByDescending();
    for (int index : indexes) {
        Template.DeleteColumn(index);
        // A deleted sort column clears the sort and its direction, and one below it moves the sort
        // up by one. With sort 4 and columns 3 and 1 deleted, it goes to 3 and then to 2.
        if (sort == index) sort = 0, sortDesc = false;
        else if (sort > index) --sort;
        if (group == index) group = 0, groupDesc = false;
        else if (group > index) --group;
    }
    // Written before the view is reloaded, as FillSortChoices reads these values back from
    // Template.
    WriteSortSettings(sort, sortDesc, group, groupDesc);
    LoadColumnsView();
    SetModified(true);
}

void TfrmFilterDesigner::MoveSelectedColumn(int delta) {
    QTreeWidgetItem* item = vstColumns->currentItem();
    if (!item) return;
    const int index = vstColumns->indexOfTopLevelItem(item) + 1, target = index + delta;
    // Column 0 keeps its place, so the target must lie between 1 and the last column.
    if (target < 1 || target >= Template.GetColumnCount()) return;
    // The edits belong to the old position and have to be stored before the columns change places.
    CommitColumnEdits();
    int sort = Template.GetSortColumn(), group = Template.GetGroupByColumn();
    // Treats the move as a swap of neighbours, which fits a delta of 1 or -1. Moving column 2 to 3
    // turns a sort of 2 into 3 and a sort of 3 into 2.
    const auto follow = [&](int& k) { k = k == index ? target : k == target ? index : k; };
    follow(sort);
    follow(group);
    // Both directions become one call with the lower index first: 3 moved up and 2 moved down both
    // give (2, 3).
    Template.MoveColumn(std::min(index, target), std::max(index, target));
    WriteSortSettings(sort, Template.GetSortDescending(), group, Template.GetGroupByDescending());
    LoadColumnsView();
    // The reload left no current row. Setting it runs ColumnFocused, which fills the edits and
    // points focusedColumn_ at the new position.
    vstColumns->setCurrentItem(vstColumns->topLevelItem(target - 1));
    SetModified(true);
}

void TfrmFilterDesigner::WriteSortSettings(int sort, bool sortDesc, int group, bool groupDesc) {
    Template.SetSortColumn(sort);
    Template.SetSortDescending(sortDesc);
    Template.SetGroupByColumn(group);
    Template.SetGroupByDescending(groupDesc);
}

void TfrmFilterDesigner::ColumnFocused(QTreeWidgetItem* item) {
    // Has to run while focusedColumn_ still names the row being left, or the typed text would go
    // to the newly focused column.
    CommitColumnEdits();
    focusedColumn_ = item ? vstColumns->indexOfTopLevelItem(item) + 1 : -1;
    if (focusedColumn_ < 1) return;
    const TFilterColumn& c = Template.GetColumn(focusedColumn_);
    mColCaption->setText(ToQString(c.Caption));
    edColWidth->setText(c.Width > 0 ? QString::number(c.Width) : QString());
    // Key is an expression just for calculated and summary columns. For a keyed column it holds
    // the database key, so the field stays empty and is disabled below.
    mColExpr->setText(c.Kind == fckCalculated || c.Kind == fckSummary ? ToQString(c.Key) : QString());
    cbColSumOp->setCurrentIndex(c.Kind == fckSummary ? ColumnSummaryIndex(c.SecondKey) : 0);
    mColExpr->setEnabled(c.Kind != fckKeyed);
    // Repeated here because setText with an unchanged text emits no textChanged, and the handler
    // on mColExpr would not run.
    cbColSumOp->setEnabled(!mColExpr->text().isEmpty());
    columnEdited_ = false;
}

void TfrmFilterDesigner::CommitColumnEdits() {
    const int mainWidth = std::atoi(FromQString(edMainColWidth->text()).c_str());
    TFilterColumn main = Template.GetColumn(0);
    // The main width has no edited flag, so it is compared with the stored one. An empty or
    // non-numeric text reads as 0.
    if (mainWidth != main.Width) {
        main.Width = mainWidth;
        Template.SetColumn(0, main);
        SetModified(true);
    }
    // Leaves when no row is focused, when the index lies beyond the columns or when nothing was
    // typed.
    if (focusedColumn_ < 1 || focusedColumn_ >= Template.GetColumnCount() || !columnEdited_) return;
    TFilterColumn c = Template.GetColumn(focusedColumn_);
    c.Caption = FromQString(mColCaption->text());
    c.Width = std::atoi(FromQString(edColWidth->text()).c_str());
    // Keyed columns take over caption and width alone, as their Key and SecondKey identify them.
    if (c.Kind != fckKeyed) {
        c.Key = FromQString(mColExpr->text());
        // The clamp covers the index -1 of a combo without a choice and keeps the index within
        // kSummaryOps.
        c.SecondKey = kSummaryOps[std::clamp(cbColSumOp->currentIndex(), 0, 5)];
        if (c.Key.empty()) {
            // A column that had an expression carries the tag CALCULATED or SUMMARY, so it gets a
            // new one from its caption. A column that was plain already keeps its tag even if the
            // caption changed.
            if (c.Kind != fckPlain) c.Tag = MakeValidIdent(c.Caption);
            c.Kind = fckPlain;
            c.SecondKey.clear();
        } else if (!c.SecondKey.empty()) {
            // An expression with "sum" chosen ends here with SecondKey "sum"; the same expression
            // with the empty choice becomes calculated below.
            c.Kind = fckSummary;
            c.Tag = "SUMMARY";
        } else {
            c.Kind = fckCalculated;
            c.Tag = "CALCULATED";
        }
    }
    Template.SetColumn(focusedColumn_, c);
    // An expression changes the column's kind, and with it its image.
    if (QTreeWidgetItem* item = vstColumns->topLevelItem(focusedColumn_ - 1)) SetColumnImage(*item, c);
    columnEdited_ = false;
    SetModified(true);
}

void TfrmFilterDesigner::FillExpressionMenu() {
    std::vector<std::pair<std::string, int>> others;
    for (int i = 1; i < Template.GetColumnCount(); ++i) {
        const TFilterColumn& c = Template.GetColumn(i);
        // The focused column is left out so that its expression is not offered itself, and summary
        // columns are not offered either.
        if (i != focusedColumn_ && c.Kind != fckSummary) others.emplace_back(c.Caption, i);
    }
    // The namespace is needed because the member of the same name hides the free function.
    kx::FillExpressionMenu(*pumColExpr, *mColExpr, others);
}

// The menu is filled anew before each popup, since the columns and the focused one may have
// changed since the last time.
void TfrmFilterDesigner::PopupExpressionMenu(QPoint at) {
    FillExpressionMenu();
    pumColExpr->popup(at);
}

}  // namespace kx
