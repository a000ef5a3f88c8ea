/*
 * Shows a PDF, Word or Excel file read-only in a stack of two views: a scroll area with one
 * picture per page, and a plain text view. LoadFromFile empties both, picks a reader from the
 * file's extension, and then either LoadPdf fills the page list or ShowText fills the text view.
 * Which view is current is the state that Text and CanCopy go by, so whatever fills a view must
 * also make it the current one. The page list gives the status text its count and is emptied
 * before each load.
 */
#include "client/ui/documents/ole/doc_ole.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-image.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>

#include <memory>

#include "client/ui/documents/ole/office_text.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// PDF sizes are in points, 72 to the inch, so a page 595 points wide becomes about 793 pixels (595
// * 96 / 72).
constexpr double kPageDpi = 96;

// Takes the place of poppler's default error output, so complaints about a damaged file are
// dropped.
void QuietPdfReader(const std::string&, void*) {}

QImage PageImage(const poppler::image& image) {
    // This QImage only borrows the bytes. The row length is passed along because rows may be
    // padded, and the format has to match the 32-bit ARGB that the renderer produces by default.
    const QImage view(reinterpret_cast<const uchar*>(image.const_data()), image.width(), image.height(),
                      image.bytes_per_row(), QImage::Format_ARGB32);
    return view.copy();  // the reader's buffer goes with its image
}

}  // namespace

TfrmDocOle::TfrmDocOle(QWidget* parent) : QFrame(parent) {
    setObjectName("frmDocOle");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ocDocument = new QStackedWidget(this);
    ocDocument->setObjectName("ocDocument");
    PagesBox = new QScrollArea(ocDocument);
    PagesBox->setObjectName("PagesBox");
    PagesBox->setWidgetResizable(true);
    PagesBox->setBackgroundRole(QPalette::Dark);
    PagesPanel = new QWidget;
    PagesLayout = new QVBoxLayout(PagesPanel);
    PagesLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    PagesBox->setWidget(PagesPanel);
    TextView = new QPlainTextEdit(ocDocument);
    TextView->setObjectName("TextView");
    TextView->setReadOnly(true);
    TextView->setFrameShape(QFrame::NoFrame);
    ocDocument->addWidget(PagesBox);
    ocDocument->addWidget(TextView);
    layout->addWidget(ocDocument);
    lbMessage = new QLabel(this);
    lbMessage->setObjectName("lbMessage");
    lbMessage->setAlignment(Qt::AlignCenter);
    lbMessage->hide();
    layout->addWidget(lbMessage);
    // Needs the stack and both views to exist, so it comes after they are built.
    ClearDocument();
    SetSelfModified(false);
}

// Deleting a label also takes it out of PagesLayout. With the text view made current, Text gives
// an empty string and CanCopy gives false.
void TfrmDocOle::ClearDocument() {
    for (QLabel* page : Pages) delete page;
    Pages.clear();
    TextView->clear();
    ocDocument->setCurrentWidget(TextView);
}

// A file that does not exist counts as an empty document and gives true; false is kept for a file
// that is there but cannot be shown.
bool TfrmDocOle::LoadFromFile(const std::string& fileName) {
    ClearDocument();
    const QString name = QString::fromStdString(fileName);
    if (!QFileInfo::exists(name)) return true;
    // The wait cursor and the hidden stack are undone further down, so a return added in between
    // would leave both in place.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ocDocument->hide();
    lbMessage->setText(QString::fromStdString(LangConst("PG_CREATINGPREVIEW", "Vytvářím náhled...")));
    lbMessage->show();
    const QString ext = QFileInfo(name).suffix().toLower();
    uint32_t kinds = GetFileKindMask(ext.toStdString());
    // The newer Office forms are not in the format table: known by their names.
    if (ext.startsWith("doc")) kinds |= fk::Word;
    // The prefix test takes xlsx and xlsm as well as xls.
    if (ext.startsWith("xls")) kinds |= fk::Excel;
    bool ok = false;
    std::string text, error;
    // The first matching kind wins, in the order PDF, Word, Excel. A file of no such kind leaves
    // ok false.
    if (kinds & fk::Pdf) {
        ok = LoadPdf(fileName);
    } else if (kinds & fk::Word) {
        ok = WordFileToText(fileName, text, error);
        if (ok) ShowText(text);
    } else if (kinds & fk::Excel) {
        ok = ExcelFileToText(fileName, text, error);
        if (ok) ShowText(text);
    }
    lbMessage->hide();
    ocDocument->show();
    QApplication::restoreOverrideCursor();
    // A PDF without a usable page has already made the page view current; this goes back to the
    // empty text view. It runs before UpdateStatus so that the count is the final one.
    if (!ok) ClearDocument();
    UpdateStatus();
    return ok;
}

// Fails for a file poppler cannot read, for one still locked by a password, and when no page could
// be drawn. A single bad page is skipped: if page 2 of 3 fails, the labels are Page1 and Page3 and
// PageCount gives 2.
bool TfrmDocOle::LoadPdf(const std::string& fileName) {
    poppler::set_debug_error_function(QuietPdfReader, nullptr);
    std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(fileName));
    if (!doc || doc->is_locked()) return false;
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing, true);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing, true);
    for (int i = 0; i < doc->pages(); ++i) {
        std::unique_ptr<poppler::page> page(doc->create_page(i));
        if (!page) continue;
        const poppler::image image = renderer.render_page(page.get(), kPageDpi, kPageDpi);
        if (!image.is_valid()) continue;
        auto* label = new QLabel(PagesPanel);
        label->setObjectName(QString("Page%1").arg(i + 1));
        label->setPixmap(QPixmap::fromImage(PageImage(image)));
        // The UTF-8 bytes have no closing zero, so their count is passed too.
        const QString pageText = QString::fromUtf8(page->text().to_utf8().data(),
                                                   static_cast<qsizetype>(page->text().to_utf8().size()));
        label->setProperty("pageText", pageText);
        // A screen reader reads the page's text, not a picture.
        label->setAccessibleName(pageText.simplified());
        PagesLayout->addWidget(label);
        Pages.push_back(label);
    }
    ocDocument->setCurrentWidget(PagesBox);
    return !Pages.empty();
}

void TfrmDocOle::ShowText(const std::string& text) {
    TextView->setPlainText(QString::fromStdString(text));
    ocDocument->setCurrentWidget(TextView);
}

// Page texts are joined in page order with nothing put between them.
QString TfrmDocOle::Text() const {
    if (ocDocument->currentWidget() == TextView) return TextView->toPlainText();
    QString text;
    for (const QLabel* page : Pages) text += page->property("pageText").toString();
    return text;
}

// Pages are pictures without a selection, so only the text view can offer something to copy.
bool TfrmDocOle::CanCopy() const {
    return ocDocument->currentWidget() == TextView && TextView->textCursor().hasSelection();
}

void TfrmDocOle::CopyToClipboard() { TextView->copy(); }

// Three pages give "3 str." in panel 2; a text document has no pages and leaves it blank.
void TfrmDocOle::UpdateStatus() {
    if (!StatusText) return;
    StatusText(2, Pages.empty() ? std::string() : QString("%1 str.").arg(Pages.size()).toStdString());
    StatusText(3, {});
    StatusText(4, {});
}

}  // namespace kx
