#include "schemer/ui/edit_conn_ins.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

#include "common/text/text_case.h"
#include "schemer/ui/ui_text.h"
#include "schemer/ui/widget_host.h"

namespace kx::schemer {

namespace {

// Typed characters that a field swallows (pasted text is not filtered).
const char kDatabaseSwallows[] = "\"&'()*+<>?@[]{}";
const char kNameSwallows[] = " \"&'()*+./:<>?@[]{}";


}  // namespace

TfrmEditConnIns::TfrmEditConnIns(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEditConnIns");
    setWindowTitle(QString());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* layout = new QVBoxLayout(this);
    grid_ = new QGridLayout();
    layout->addLayout(grid_);
    edAlias_ = AddField("edAlias", "Alias", true, "MOJE_DATABAZE");
    cbSMP_ = new QCheckBox("příkladová databáze", this);
    cbSMP_->setObjectName("cbSMP");
    cbSMP_->setLayoutDirection(Qt::RightToLeft);  // text left of the box
    grid_->addWidget(cbSMP_, grid_->rowCount(), 1);
    edServer_ = AddField("edServer", "Server Firebird", false, "localhost");
    edPort_ = AddField("edPort", "Port", false, "3050");
    edUserName_ = AddField("edUserName", "Uživatel", true, "SYSDBA");
    edPassword_ = AddField("edPassword", "Heslo", true, QString());
    edPassword_->setEchoMode(QLineEdit::Password);
    cbPswChar_ = new QCheckBox("odkryj", this);
    cbPswChar_->setObjectName("cbPswChar");
    cbPswChar_->setLayoutDirection(Qt::RightToLeft);
    grid_->addWidget(cbPswChar_, grid_->rowCount(), 1);
    auto* roleLabel = new QLabel("Role", this);
    edRole_ = new QComboBox(this);
    edRole_->setObjectName("edRole");
    edRole_->addItems({QString(), "POWER", "DESIGN", "DBADMIN"});
    const int roleRow = grid_->rowCount();
    grid_->addWidget(roleLabel, roleRow, 0);
    grid_->addWidget(edRole_, roleRow, 1);
    edDatabase_ = AddField("edDatabase", "Databáze", true, "c:\\databases\\moje_databaze.fdb");

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    btnOk_ = new QPushButton("Ok", this);
    btnOk_->setObjectName("btnOk");
    btnOk_->setDefault(true);
    btnCancel_ = new QPushButton("Storno", this);
    btnCancel_->setObjectName("btnCancel");
    buttons->addWidget(btnOk_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);
    connect(btnOk_, &QPushButton::clicked, this, [this] {
        if (btnOk_->isEnabled()) accept();
    });
    connect(btnCancel_, &QPushButton::clicked, this, &QDialog::reject);
    auto showPassword = [this] {
        edPassword_->setEchoMode(cbPswChar_->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    };
    connect(cbPswChar_, &QCheckBox::clicked, this, showPassword);
    connect(cbSMP_, &QCheckBox::clicked, this, showPassword);
    setFixedSize(344, 230);
    UpdateState();
}

QLineEdit* TfrmEditConnIns::AddField(const char* name, const QString& label, bool bold, const QString& example) {
    const int row = grid_->rowCount();
    auto* caption = new QLabel(label, this);
    if (bold) {
        QFont f = caption->font();
        f.setBold(true);
        caption->setFont(f);
    }
    auto* edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->installEventFilter(this);
    grid_->addWidget(caption, row, 0);
    grid_->addWidget(edit, row, 1);
    if (!example.isEmpty()) {
        auto* hint = new QLabel(example, this);
        hint->setObjectName(QString(name) + "Example");
        hint->setEnabled(false);  // greyed
        grid_->addWidget(hint, row, 2);
        connect(edit, &QLineEdit::textChanged, hint, [hint](const QString& t) { hint->setVisible(t.isEmpty()); });
    }
    connect(edit, &QLineEdit::textChanged, this, [this] { UpdateState(); });
    return edit;
}

bool TfrmEditConnIns::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    if (text.size() != 1) return false;
    const char16_t c = text.at(0).unicode();
    if (c < 32 || c > 127) return false;  // control keys and non-ASCII characters pass
    const char* swallowed = watched == edDatabase_ ? kDatabaseSwallows : kNameSwallows;
    for (const char* p = swallowed; *p; ++p)
        if (c == static_cast<unsigned char>(*p)) return true;
    return false;
}

void TfrmEditConnIns::UpdateState() {
    btnOk_->setEnabled(!edAlias_->text().isEmpty() && !edUserName_->text().isEmpty() &&
                       !edPassword_->text().isEmpty() && !edDatabase_->text().isEmpty());
}

void TfrmEditConnIns::Load(const TConnectionLine& line) {
    hadUse_ = !line.use.empty();
    edAlias_->setText(Q(line.alias));
    cbSMP_->setChecked(AsciiUpperCase(line.use) == "SMP");
    edUserName_->setText(Q(line.user));
    edPassword_->setText(Q(line.password));
    const int role = edRole_->findText(Q(line.role));
    edRole_->setCurrentIndex(role >= 0 ? role : 0);
    edServer_->setText(Q(line.server));
    edPort_->setText(Q(line.port));
    edDatabase_->setText(Q(line.database));
}

TConnectionLine TfrmEditConnIns::Edited() const {
    TConnectionLine line;
    line.alias = AsciiUpperCase(S(edAlias_->text()));
    line.use = cbSMP_->isChecked() ? "SMP" : (hadUse_ ? "DATA" : "");
    line.user = AsciiUpperCase(S(edUserName_->text()));
    line.password = S(edPassword_->text());
    line.role = S(edRole_->currentText());
    line.server = S(edServer_->text());
    line.port = S(edPort_->text());
    line.database = S(edDatabase_->text());
    return line;
}

bool EditConnectionLine(const std::string& line, std::string& edited) {
    const TWidgetHost host;
    if (!host.Ok()) return false;  // a host without widgets cannot show the dialog
    TConnectionLine parts;
    ParseConnectionLine(line, parts);
    TfrmEditConnIns dialog;
    dialog.Load(parts);
    if (dialog.exec() != QDialog::Accepted) return false;
    ComposeConnectionLine(edited, dialog.Edited());
    return edited != line;
}

}  // namespace kx::schemer
