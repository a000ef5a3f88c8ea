/*
 * Builds the shell that signing dialogs derive from, plus the file picking they share. The
 * constructor lays out a white top panel and leaves Body, an empty layout that takes the remaining
 * height, for a derived constructor to fill with its page and a row from ButtonRow. PickFiles
 * turns a filter string into a modal file dialog, and SignatureNameOf derives the signature path
 * that belongs to a document. Neither keeps state between calls.
 */
#include "plugins/mailvault/ui/signing/signing_frame.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

#include <filesystem>

namespace mailvault {

// The order matters: PickFiles preselects the last entry, so the pattern covering the supported
// types together has to stay at the end.
std::string DocumentFilter() {
    return "*.txt (*.txt);;*.xml (*.xml);;*.doc (*.doc *.docx);;*.pdf (*.pdf);;*.rtf (*.rtf);;"
           "obrázky (*.jpg *.jpeg *.tif *.gif);;"
           "všechny podporované (*.txt *.xml *.doc *.docx *.xls *.pdf *.rtf *.jpg *.jpeg *.tif *.gif)";
}

std::vector<std::string> PickFiles(QWidget* parent, const std::string& filter, bool several,
                                   const std::string& folder) {
    QFileDialog dialog(parent, QString::fromUtf8("Otevřít"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    const QStringList filters = QString::fromStdString(filter).split(";;");
    dialog.setNameFilters(filters);
    // Splitting gives at least one entry, so last() is valid; with a single filter such as
    // kSignatureFilter it is also the first.
    dialog.selectNameFilter(filters.last());  // all supported
    if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    std::vector<std::string> files;
    if (dialog.exec() != QDialog::Accepted) return files;
    for (const QString& file : dialog.selectedFiles()) files.push_back(file.toStdString());
    return files;
}

// Only the last extension is replaced: "/d/report.final.pdf" gives "/d/report.final.p7s", and a
// name without an extension gains one. Documents that differ only in extension, such as a.doc and
// a.pdf, share one signature name.
std::string SignatureNameOf(const std::string& document) {
    return std::filesystem::path(document).replace_extension(".p7s").string();
}

namespace {
// The signature picture of the top panel: a pen over a line.
QPixmap SignLogo() {
    QPixmap pixmap(48, 48);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x1f, 0x4e, 0x8c), 3));
    painter.drawLine(6, 40, 42, 40);
    painter.drawPath([] {
        QPainterPath path;
        path.moveTo(8, 34);
        path.cubicTo(16, 14, 22, 44, 30, 24);
        return path;
    }());
    painter.setBrush(QColor(0xc0, 0x39, 0x2b));
    painter.drawPolygon(QPolygon({QPoint(30, 24), QPoint(40, 8), QPoint(44, 12), QPoint(33, 27)}));
    return pixmap;
}
}  // namespace

TSigningFrame::TSigningFrame(const char* caption, const char* title, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QString::fromUtf8(caption));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setObjectName("pnTop");
    top->setAutoFillBackground(true);
    // The selector names the panel, so the style does not spread to the labels inside it.
    top->setStyleSheet("#pnTop { background: white; }");
    auto* topLayout = new QHBoxLayout(top);
    auto* texts = new QVBoxLayout;
    lbPage = new QLabel(QString::fromUtf8(title), top);
    lbPage->setObjectName("lbPage");
    QFont bold = lbPage->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    lbPage->setFont(bold);
    texts->addWidget(lbPage);
    texts->addWidget(new QLabel(QString::fromUtf8("dle zákona 227/2000 Sb. "), top));
    topLayout->addLayout(texts, 1);
    auto* logo = new QLabel(top);
    logo->setPixmap(SignLogo());
    topLayout->addWidget(logo);
    layout->addWidget(top);
    Body = new QVBoxLayout;
    layout->addLayout(Body, 1);
}

QPushButton* TSigningFrame::AddButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setAccessibleName(QString::fromUtf8(caption));
    // Buttons in a QDialog are auto-default, so Enter would press the focused one; with this off,
    // Enter goes to the button a dialog marks with setDefault.
    button->setAutoDefault(false);
    return button;
}

QWidget* TSigningFrame::ButtonRow(QWidget* parent, const std::vector<QPushButton*>& buttons) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The stretch comes first and takes the spare width, which pushes the buttons to the right
    // edge. Adding them to the layout also makes the row their parent.
    layout->addStretch(1);
    for (QPushButton* button : buttons) layout->addWidget(button);
    return row;
}

}  // namespace mailvault
