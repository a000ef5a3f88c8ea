#include "client/ui/documents/html/html_table.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPoint>
#include <QSpinBox>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_scripts.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

QString OnTable(const THtmlElementRef& table, const QString& body) {
    return QStringLiteral("(function(){const t=window.kxRefs&&window.kxRefs.get(%1); if(!t) return ''; %2})()")
        .arg(table.Id)
        .arg(body);
}

QString Text(const char* key, const char* def) {
    return QString::fromStdString(LangProperty(std::string("TfrmHtmlTable.") + key + ".Caption", def));
}

}  // namespace

std::string TableCaption(const THtmlElementRef& table) {
    if (!table) return {};
    return PageScriptText(table.Browser, OnTable(table, QStringLiteral("return t.caption?t.caption.innerText:'';")))
        .toStdString();
}

bool SetTableCaption(const THtmlElementRef& table, const std::string& text) {
    if (!table) return false;
    return PageScriptBool(table.Browser,
                          OnTable(table, QStringLiteral("const v=%1; if(!v){ t.deleteCaption(); return true; }"
                                                        " t.createCaption().innerText=v; return true;")
                                             .arg(JsString(text))));
}

TfrmHtmlTable::TfrmHtmlTable(const THtmlElementRef& table, QWidget* parent) : QDialog(parent), Table(table) {
    setObjectName("frmHtmlTable");
    setWindowTitle(Text("frmHtmlTable", "Tabulka"));
    auto* form = new QFormLayout(this);
    edCaption = new QLineEdit(this);
    edCaption->setObjectName("edCaption");
    form->addRow(Text("lbCaption", "Titulek:"), edCaption);
    auto count = [this, form](const char* name, const char* key, const char* label) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(name);
        spin->setRange(0, 999);
        form->addRow(Text(key, label), spin);
        return spin;
    };
    udHeaders = count("udHeaders", "lbHeaders", "Řádky záhlaví:");
    udCols = count("udCols", "lbCols", "Sloupce:");
    udFooters = count("udFooters", "lbFooters", "Řádky zápatí:");
    udRows = count("udRows", "lbRows", "Řádky:");
    auto* buttons = new QDialogButtonBox(this);
    auto* close = buttons->addButton(Text("btClose", "Zavřít"), QDialogButtonBox::RejectRole);
    close->setObjectName("btClose");
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
    UpdateTable();
    connect(edCaption, &QLineEdit::textEdited, this, [this] { ApplyCaption(); });
}

void TfrmHtmlTable::ApplyCaption() {
    // Each change waits for the page, and keys typed meanwhile come in during
    // the wait: they are applied after it, the last text winning.
    if (Applying) {
        Pending = true;
        return;
    }
    Applying = true;
    do {
        Pending = false;
        SetTableCaption(Table, edCaption->text().toStdString());
    } while (Pending);
    Applying = false;
}

void TfrmHtmlTable::UpdateTable() { edCaption->setText(QString::fromStdString(TableCaption(Table))); }

void ShowTableDialog(const THtmlElementRef& table, const QPoint& point, QWidget* parent) {
    TfrmHtmlTable dialog(table, parent);
    dialog.adjustSize();
    dialog.move(point.x() - dialog.width(), point.y());
    dialog.exec();
}

}  // namespace kx
