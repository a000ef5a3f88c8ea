/*
 * Reads which companion files a home page report names and lets the user choose the set to import.
 * A change of the report field runs CheckReport, which parses the report, fills the query and
 * buttons fields and passes on to CheckOthers, which tests that those files exist. Both leave
 * their outcome in ready_ and in the status label, and the OK handler accepts when ready_ is set.
 */
#include "client/ui/homepage/import_homex_dialog.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <filesystem>

#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/xml/xml_document.h"

namespace kx {

THomexReportInfo ReadHomexReport(const std::string& fileName) {
    THomexReportInfo info;
    try {
        const XmlDocument doc = XmlDocument::LoadFile(fileName);
        // A document without a root returns with Readable still false, so the dialog treats it
        // like a file that failed to parse.
        if (!doc.root()) return info;
        info.Readable = true;
        info.IsReport = doc.root().name() == "REPORT";
        const std::string special = doc.root().attr("special");
        // Both prefixes are needed, since "HOMEX_CZ" does not start with "HOME_".
        info.IsHomePage = info.IsReport && (special.starts_with("HOME_") || special.starts_with("HOMEX_"));
        if (!info.IsHomePage) return info;
        for (XmlNode e : doc.root().children()) {
            // A location of "main" gives "main.qry". If several children match, the last one wins,
            // here and for the buttons file.
            if (e.name() == "QUERY") info.QueryFile = e.attr("location") + ".qry";
            else if (e.name() == "TEMPLATE" && e.attr("ext") == "hpb" && e.attr("execute") == "1" &&
                     e.attr("flag") == "def_btns")
                info.ButtonsFile = e.attr("location") + "." + e.attr("ext");
        }
    } catch (const std::exception&) {
        // An exception part way through also drops what was already read, so callers do not act on
        // half a report.
        info = {};
    }
    return info;
}

TfrmImportHomex::TfrmImportHomex(QWidget* parent) : QDialog(parent) {
    setObjectName("frmImportHomex");
    setWindowTitle(QString::fromStdString(LangConst("HPE_IMPORT", "Import úvodní stránky")));
    auto* form = new QFormLayout(this);
    // Builds one labelled row. The click handler copies edit and filter because it outlives this
    // call, and a cancelled file dialog returns an empty name, which leaves the field as it was.
    const auto field = [&](const char* name, const std::string& label, const QString& filter) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(name);
        auto* browse = new QToolButton(this);
        browse->setText("...");
        connect(browse, &QToolButton::clicked, this, [this, edit, filter] {
            const QString file = QFileDialog::getOpenFileName(this, {}, edit->text(), filter);
            if (!file.isEmpty()) edit->setText(file);
        });
        auto* row = new QHBoxLayout;
        row->addWidget(edit, 1);
        row->addWidget(browse);
        form->addRow(QString::fromStdString(label), row);
        return edit;
    };
    edRPT = field("edRPT", LangConst("HPE_IMPORT_RPT", "Základní šablona (RPT):"), "*.rpt");
    edQRY = field("edQRY", LangConst("HPE_IMPORT_QRY", "Strukturovaný dotaz (QRY):"), {});
    edHPB = field("edHPB", LangConst("HPE_IMPORT_HPB", "Výchozí tlačítka (HPB):"), {});
    edQRY->setEnabled(false);
    edHPB->setEnabled(false);
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    lbStatus->setTextFormat(Qt::PlainText);
    form->addRow(lbStatus);
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton(QString::fromStdString(LangConst("HPE_CANCEL", "Storno")), this);
    btnCancel->setObjectName("btnCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (ready_) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edRPT, &QLineEdit::textChanged, this, [this] { CheckReport(); });
    connect(edQRY, &QLineEdit::textChanged, this, [this] { CheckOthers(); });
    connect(edHPB, &QLineEdit::textChanged, this, [this] { CheckOthers(); });
    // Gives the dialog its first status and OK state; it has to come after all the widgets it
    // touches exist.
    CheckReport();
}

std::string TfrmImportHomex::Status() const { return lbStatus->text().toStdString(); }

void TfrmImportHomex::SetStatus(const std::string& text) {
    lbStatus->setText(QString::fromStdString(text));
    // OK follows ready_ here, so callers set ready_ before they set the status.
    btnOK->setEnabled(ready_);
}

void TfrmImportHomex::CheckReport() {
    // Cleared first, so that each early return below leaves OK disabled.
    ready_ = false;
    const std::string file = edRPT->text().toStdString();
    if (file.empty()) return SetStatus(LangConst("STR_IHOMEX_EMPTYRPT", "Vyberte šablonu sestavy."));
    if (!FileExistsEx(file)) return SetStatus(LangConst("STR_IHOMEX_NOFILERPT", "Soubor šablony sestavy neexistuje."));
    const THomexReportInfo info = ReadHomexReport(file);
    if (!info.Readable) return SetStatus(LangConst("STR_IHOMEX_INVALIDFILE", "Soubor šablony nelze přečíst."));
    if (!info.IsReport) return SetStatus(LangConst("STR_IHOMEX_NOREPORT", "Soubor není šablona sestavy."));
    if (!info.IsHomePage) return SetStatus(LangConst("STR_IHOMEX_NOREPORT", "Šablona sestavy není úvodní stránka."));
    // The companion files are looked for beside the report: "/in/a.rpt" naming "main.qry" fills in
    // "/in/main.qry".
    const std::string folder = std::filesystem::path(file).parent_path().string();
    const auto place = [&](QLineEdit* edit, const std::string& name) {
        // Without the blocker, setText would run CheckOthers through textChanged while the other
        // field still held the value of the previous report.
        const QSignalBlocker block(edit);
        edit->setEnabled(!name.empty());
        edit->setText(name.empty() ? QString() : QString::fromStdString(folder + "/" + name));
    };
    place(edQRY, info.QueryFile);
    place(edHPB, info.ButtonsFile);
    if (edQRY->isEnabled() || edHPB->isEnabled()) return CheckOthers();
    ready_ = true;
    SetStatus(LangConst("STR_IHOMEX_FINISH", "Vybrané soubory jsou kompletní"));
}

void TfrmImportHomex::CheckOthers() {
    std::string problem;
    // Disabled fields are skipped because the report names no such file. When both fields have a
    // problem, the later check overwrites the earlier text, so the buttons message is shown.
    const auto check = [&](QLineEdit* edit, const std::string& emptyText, const std::string& missingText) {
        if (!edit->isEnabled()) return;
        const std::string file = edit->text().toStdString();
        if (file.empty()) problem = emptyText;
        else if (!FileExistsEx(file)) problem = missingText;
    };
    check(edQRY, LangConst("STR_IHOMEX_EMPTYQRY", "Vyberte šablonu dotazu."),
          LangConst("STR_IHOMEX_NOFILEQRY", "Soubor šablony dotazu neexistuje."));
    check(edHPB, LangConst("STR_IHOMEX_EMPTYHPB", "Vyberte šablonu tlačítek."),
          LangConst("STR_IHOMEX_NOFILEHPB", "Soubor šablony tlačítek neexistuje."));
    // With neither field in use there is nothing to judge here, and ready_ stays as CheckReport
    // set it.
    if (!edQRY->isEnabled() && !edHPB->isEnabled()) return;
    ready_ = problem.empty();
    SetStatus(ready_ ? LangConst("STR_IHOMEX_FINISH", "Vybrané soubory jsou kompletní") : problem);
}

std::vector<std::string> TfrmImportHomex::Files() const {
    std::vector<std::string> files = {edRPT->text().toStdString()};
    // The list has three entries whatever is enabled, because the position tells the reader which
    // kind of file it is.
    for (QLineEdit* edit : {edQRY, edHPB}) files.push_back(edit->isEnabled() ? edit->text().toStdString() : std::string());
    return files;
}

}  // namespace kx
