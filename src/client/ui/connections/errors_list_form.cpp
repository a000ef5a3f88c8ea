#include "client/ui/connections/errors_list_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"
#include "common/ui/virtual_tree/vt_utils.h"

namespace kx {

namespace {

constexpr int kColumns = 4;

// The row's kind image in the first column and the row's hint over any cell.
class TErrorRowDelegate : public QStyledItemDelegate {
public:
    TErrorRowDelegate(QObject* parent, std::function<QIcon(int)> image, std::function<QString(int)> hint)
        : QStyledItemDelegate(parent), image_(std::move(image)), hint_(std::move(hint)) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() != 0) return;
        const QIcon icon = image_(index.row());
        if (icon.isNull()) return;
        option->icon = icon;
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(16, 16);
    }
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QToolTip::showText(event->globalPos(), hint_(index.row()), view);
        return true;
    }

private:
    std::function<QIcon(int)> image_;
    std::function<QString(int)> hint_;
};

}  // namespace

TfrmErrorsList::TfrmErrorsList(QWidget* parent) : QWidget(parent) {
    setObjectName("frmErrorsList");
    setWindowTitle(ToQString(LangConst("TfrmErrorsList.Caption", "Chyby")));
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Vertical);
    split->setObjectName("sContents");
    vstList_ = new TEmptyTextVTree;
    vstList_->setObjectName("vstList");
    vstList_->setRootIsDecorated(false);
    vstList_->AddColumn(LangConst("TfrmErrorsList.colConnection", "Spojení"), 120);
    vstList_->AddColumn(LangConst("TfrmErrorsList.colMessage", "Zpráva"), 300);
    vstList_->AddColumn(LangConst("TfrmErrorsList.colCommand", "Příkaz"), 100);
    vstList_->AddColumn(LangConst("TfrmErrorsList.colAnswer", "Odpověď"), 100);
    vstList_->setColumnHidden(2, true);
    vstList_->setColumnHidden(3, true);
    vstList_->Header()->setSectionResizeMode(1, QHeaderView::Stretch);
    vstList_->Header()->OnHeaderDrawQueryElements = VTHeaderDrawQueryElements;
    vstList_->Header()->OnAdvancedHeaderDraw = VTAdvancedHeaderDraw;
    vstList_->setItemDelegate(new TErrorRowDelegate(
        vstList_, [this](int row) { return journal_ ? journal_->Image(rows_.Row(static_cast<size_t>(row)).Kind) : QIcon(); },
        [this](int row) { return RowHint(row); }));
    mDetail_ = new QPlainTextEdit;
    mDetail_->setObjectName("mDetail");
    mDetail_->setReadOnly(true);
    mDetail_->setMinimumHeight(101);
    split->addWidget(vstList_);
    split->addWidget(mDetail_);
    layout->addWidget(split);
    acClear_ = new QAction(ToQString(LangConst("TfrmErrorsList.acClear.Caption", "Vymazat")), this);
    acClear_->setObjectName("acClear");
    acClear_->setEnabled(false);
    vstList_->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstList_->addAction(acClear_);
    auto* acEscape = new QAction(this);
    acEscape->setObjectName("acEscape");
    acEscape->setShortcut(Qt::Key_Escape);
    addAction(acEscape);
    connect(acEscape, &QAction::triggered, this, &QWidget::close);
    connect(acClear_, &QAction::triggered, this, &TfrmErrorsList::Clear);
    connect(vstList_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmErrorsList::ShowDetail);
}

void TfrmErrorsList::TakeImages(const TfrmDM& dm) {
    journal_ = &dm.ilJournal;
    vstList_->viewport()->update();
}

void TfrmErrorsList::AddError(uint8_t kind, const std::string& connection, const std::string& answer,
                              const std::string& command, const std::string& message) {
    if (Closing || QCoreApplication::closingDown()) return;
    rows_.Add(kind, connection, answer, command, message);
    vstList_->BeginUpdate();
    if (vstList_->TotalCount() >= TErrorsListRows::kMaxRows) {
        PVirtualNode last = vstList_->GetFirst();
        while (vstList_->GetNextSibling(last)) last = vstList_->GetNextSibling(last);
        vstList_->DeleteNode(last);
    }
    vstList_->AddChild(nullptr);
    ShowRows();
    vstList_->SetFocusedNode(vstList_->GetFirst());
    vstList_->EndUpdate();
    ShowDetail();
    acClear_->setEnabled(true);
}

void TfrmErrorsList::ShowRows() {
    size_t i = 0;
    for (PVirtualNode node = vstList_->GetFirst(); node && i < rows_.Count(); node = vstList_->GetNextSibling(node), ++i) {
        const TErrorData& row = rows_.Row(i);
        node->Data = row.Kind;
        vstList_->SetText(node, 0, row.Connection);
        vstList_->SetText(node, 1, row.MessageOneLine);
        vstList_->SetText(node, 2, row.Command);
        vstList_->SetText(node, 3, row.Answer);
    }
}

QString TfrmErrorsList::RowHint(int row) const {
    PVirtualNode node = vstList_->GetFirst();
    for (int i = 0; node && i < row; ++i) node = vstList_->GetNextSibling(node);
    if (!node) return {};
    QString hint;
    for (int column = 0; column < kColumns; ++column) {
        const QString caption = vstList_->model()->headerData(column, Qt::Horizontal).toString();
        hint += caption + ": " + ToQString(vstList_->Text(node, column)) + "\r\n";
    }
    return hint.trimmed();
}

void TfrmErrorsList::ShowDetail() {
    PVirtualNode node = vstList_->FocusedNode();
    mDetail_->setPlainText(node && node->Index < rows_.Count() ? ToQString(ErrorDetailText(rows_.Row(node->Index)))
                                                               : QString());
}

void TfrmErrorsList::Clear() {
    rows_.Clear();
    vstList_->Clear();
    mDetail_->clear();
    acClear_->setEnabled(false);
}

}  // namespace kx
