#include "client/ui/connections/input_line_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/language/language_manager.h"

namespace kx {

bool InputLineDialog(const std::string& title, const std::string& description, std::string& value,
                     const std::string& caption, QWidget* parent) {
    QDialog dialog(parent);
    dialog.setObjectName("frmInputLine");
    dialog.setWindowTitle(QString::fromStdString(caption.empty() ? LangConst("INDLG_CAPTION", "Input dialog") : caption));
    auto* main = new QVBoxLayout(&dialog);
    auto* page = new QLabel(QString::fromStdString(title));
    page->setObjectName("lbPage");
    auto* hint = new QLabel(QString::fromStdString(description));
    hint->setObjectName("lbPageHint");
    auto* edit = new QLineEdit(QString::fromStdString(value));
    edit->setObjectName("edInput");
    main->addWidget(page);
    main->addWidget(hint);
    main->addWidget(edit);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(QString::fromStdString(LangConst("MB_BOK", "&OK")));
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton(QString::fromStdString(LangConst("MB_BCANCEL", "&Cancel")));
    cancel->setObjectName("btnCancel");
    row->addWidget(ok);
    row->addWidget(cancel);
    main->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted) return false;
    value = edit->text().toStdString();
    return true;
}

}  // namespace kx
