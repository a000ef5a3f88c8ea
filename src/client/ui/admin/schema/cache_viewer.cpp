/*
 * Shows the contents of a schema cache as plain text, one listing line per row. The two Show
 * methods list a cache already in memory, while Refresh lists the cache file named in the edit
 * field. All three pass through ShowLines. The version given to the last Show call is kept and
 * used by Refresh, so a Show call should come first.
 */
#include "client/ui/admin/schema/cache_viewer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/core/schema/cache_listings.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/translate_form.h"

namespace kx {

TfrmPVDView::TfrmPVDView(QWidget* parent) : QDialog(parent) {
    setObjectName("frmPVDView");
    setWindowTitle("Obsah cache PVD");
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* label = new QLabel("Jméno souboru v cache:", this);
    label->setObjectName("lbFileName");
    edFileName = new QLineEdit(this);
    edFileName->setObjectName("edFileName");
    btnRefresh = new QPushButton("Refresh", this);
    btnRefresh->setObjectName("btnRefresh");
    top->addWidget(label);
    top->addWidget(edFileName, 1);
    top->addWidget(btnRefresh);
    layout->addLayout(top);
    mData = new QPlainTextEdit(this);
    mData->setObjectName("mData");
    mData->setReadOnly(true);
    // Keeps each listing line on one row, with horizontal scrolling for long ones.
    mData->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(mData, 1);
    auto* bottom = new QHBoxLayout;
    btnOk = new QPushButton("Ok", this);
    btnOk->setObjectName("btnOk");
    bottom->addStretch();
    bottom->addWidget(btnOk);
    layout->addLayout(bottom);
    connect(btnRefresh, &QPushButton::clicked, this, [this] { Refresh(); });
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 480);
    // Runs last, when all controls exist and carry their object names.
    TranslateForm(this, nullptr, "TfrmPVDView");
}

// Replaces the whole text; an empty list clears the view.
void TfrmPVDView::ShowLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const auto& line : lines) text << QString::fromStdString(line);
    mData->setPlainText(text.join('\n'));
}

// The file name is taken from the edit field at the time of the call, so it must be filled in
// beforehand.
void TfrmPVDView::ShowPropertyValues(const TPropertiesValues& cache, const TDbVersionParts& version) {
    version_ = version;
    std::vector<std::string> lines;
    ListPropertyValues(cache, edFileName->text().toStdString(), lines);
    ShowLines(lines);
}

void TfrmPVDView::ShowRegLists(const TRegLists& cache, const TDbVersionParts& version) {
    version_ = version;
    std::vector<std::string> lines;
    ListRegLists(cache, edFileName->text().toStdString(), lines);
    ShowLines(lines);
}

void TfrmPVDView::Refresh() {
    std::vector<std::string> lines;
    // On failure the method returns before ShowLines, so the previous listing stays visible behind
    // the warning.
    if (!ListCacheFile(edFileName->text().toStdString(), version_, lines)) {
        MsgDlg(mtWarning, "Neznámá přípona souboru.");
        return;
    }
    ShowLines(lines);
}

}  // namespace kx
