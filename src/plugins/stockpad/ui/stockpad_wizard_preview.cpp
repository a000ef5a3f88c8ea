// The wizard's preview page: the reports of the saved documents in a web
// view, printed or previewed through the view's page.
#include <QEventLoop>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPointer>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>

#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "plugins/stockpad/ui/stockpad_wizard.h"

namespace kx::stockpad {
namespace {

// Prints the view's page and waits for the engine to finish.
void PrintPage(QWebEngineView* view, QPrinter& printer) {
    // The nested loop below runs other events, which may destroy the view while it prints. The
    // QPointer then reads null and the view is not touched again.
    QPointer<QWebEngineView> guard(view);
    // The engine prints asynchronously, so print() may return before the pages are written. The
    // flag covers the opposite case: if the signal comes during print(), quit() has no running
    // loop to end, and a later exec() would wait for a signal that has already passed.
    bool done = false;
    QEventLoop loop;
    const auto connection = QObject::connect(view, &QWebEngineView::printFinished, &loop, [&](bool) {
        done = true;
        loop.quit();
    });
    view->print(&printer);
    if (!done) loop.exec();
    if (guard) QObject::disconnect(connection);
}

}  // namespace

// Only the tools and an empty panel are made here. The panel gets its layout now because
// PreviewBrowser() adds the web view to it later.
void TfrmStockpad::BuildPreviewPage() {
    auto* column = new QVBoxLayout(tsPreview);
    auto* tools = new QToolBar(tsPreview);
    tools->setObjectName("tbPreview");
    btnSelectPreview = new QToolButton(tools);
    btnSelectPreview->setObjectName("btnSelectPreview");
    btnSelectPreview->setPopupMode(QToolButton::InstantPopup);
    apmSelectPreview = new QMenu(btnSelectPreview);
    apmSelectPreview->setObjectName("apmSelectPreview");
    btnSelectPreview->setMenu(apmSelectPreview);
    tools->addWidget(btnSelectPreview);
    acPreview = tools->addAction(QString::fromStdString(LangConst("STR_PREVIEW")));
    acPreview->setObjectName("acPreview");
    acPrint = tools->addAction(QString::fromStdString(LangConst("STR_PRINT")));
    acPrint->setObjectName("acPrint");
    column->addWidget(tools);
    pnlBrowser = new QWidget(tsPreview);
    pnlBrowser->setObjectName("pnlBrowser");
    new QVBoxLayout(pnlBrowser);
    pnlBrowser->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pnlBrowser, 1);
    connect(acPreview, &QAction::triggered, this, [this] {
        if (!previewReady_) return;
        QPrinter printer;
        QPrintPreviewDialog dialog(&printer, this);
        // The dialog expects the pages to be painted when this handler returns, which is why
        // PrintPage blocks. The signal can come again, for instance after a change of page setup,
        // and the page is then printed anew.
        connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* target) { PrintPage(PreviewBrowser(), *target); });
        dialog.exec();
    });
    connect(acPrint, &QAction::triggered, this, [this] {
        if (!previewReady_) return;
        QPrinter printer;
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() == QDialog::Accepted) PrintPage(PreviewBrowser(), printer);
    });
}

QWebEngineView* TfrmStockpad::PreviewBrowser() {
    if (!wbPreview_) {
        // The engine starts with the first preview, not with every wizard.
        wbPreview_ = new QWebEngineView(pnlBrowser);
        wbPreview_->setObjectName("wbPreview");
        pnlBrowser->layout()->addWidget(wbPreview_);
        // Readiness falls as soon as a load starts and returns only with a successful one, so
        // preview and print do nothing while a page is being replaced or after it failed.
        connect(wbPreview_, &QWebEngineView::loadStarted, this, [this] {
            previewReady_ = false;
            UpdateActions();
        });
        connect(wbPreview_, &QWebEngineView::loadFinished, this, [this](bool ok) {
            previewReady_ = ok;
            UpdateActions();
        });
    }
    return wbPreview_;
}

// With no entries the view is blanked. Otherwise the first entry is triggered as if the user had
// picked it, so its own handler chooses the report.
void TfrmStockpad::FillPreviewMenu() {
    if (apmSelectPreview->isEmpty()) {
        btnSelectPreview->setText(QString::fromStdString(LangConst("STR_SELECT_PREVIEW")));
        PreviewBrowser()->setUrl(QUrl("about:blank"));
        return;
    }
    apmSelectPreview->actions().first()->trigger();
}

// Index 0 is the summary and higher ones are shifted by one: index 3 shows GetMoveable(2). An
// index without a document leaves the caption and the page as they were.
void TfrmStockpad::SelectPreview(int index) {
    if (!manager_) return;
    std::string html, file;
    QString caption;
    if (index == 0) {
        html = manager_->SummaryHtml;
        file = manager_->SummaryHtmlFile;
        caption = QString::fromStdString(LangConst("STR_ALLOUTPUT", "Všechny hromadně"));
    } else if (const TMoveable* document = manager_->GetMoveable(index - 1)) {
        html = document->DocumentHtml;
        file = document->DocumentHtmlFile;
        caption = QString::fromStdString(document->Name);
    } else {
        return;
    }
    btnSelectPreview->setText(caption);
    // The view loads the report from disk, so the text must be written before the address is set.
    // Without a file name, or when writing fails, a blank page replaces the previous report, which
    // would otherwise stay under the new caption.
    if (file.empty() || !SaveStringToFile(html, file)) {
        PreviewBrowser()->setUrl(QUrl("about:blank"));
        return;
    }
    PreviewBrowser()->setUrl(QUrl::fromLocalFile(QString::fromStdString(file)));
}

}  // namespace kx::stockpad
