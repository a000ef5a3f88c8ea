/*
 * Lets the user edit one home page action, going from text to widgets and back to text. EditAction
 * parses the text, SetAction loads the widgets, and after OK GetAction reads them into a record
 * that BuildAction turns into text again. In between, Refresh rebuilds the parameter grid whenever
 * the command, kind or sub-command changes. The loaded action stays untouched in action_, so
 * Refresh can bring its parameters back and GetAction can start from it. While filling_ is set,
 * Refresh does nothing.
 */
#include "client/ui/homepage/edit_action_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "client/core/net/system_commands.h"
#include "client/core/records/display_texts.h"
#include "client/ui/homepage/home_actions.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// The positions are the indexes of cmbSub. Index 0, "system", is tested by number in SetAction and
// SelectedSubName, and SetAction loops over six entries, so changes here must be matched there.
constexpr const char* kCommandKinds[] = {"system", "click", "action", "shortcut", "desktop", "script"};

// Captions of commands, kinds and parameters: the language files may name
// them; the name itself stands in for a missing one.
std::string OptionalCaption(const std::string& id, const std::string& name) {
    // An empty translation counts as a missing one.
    const std::optional<std::string> text = LanguageManager().FindConst(id);
    return text && !text->empty() ? *text : name;
}

// These commands wrap a second command, given by kind and name, and so need the sub-command panel.
bool HasSubCommand(int command) { return command == kHomeExOMSCommand || command == kHomeExClientRequest; }

std::vector<std::string> SplitNames(std::string_view names) {
    std::vector<std::string> out;
    // The loop relies on CutToken removing what it returns from rest. "A,B" gives two names, and
    // an empty list gives none.
    std::string rest(names);
    while (!rest.empty()) out.push_back(CutToken(rest, ","));
    return out;
}

}  // namespace

TfrmEditAction::TfrmEditAction(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEditAction");
    setWindowTitle(QString::fromStdString(LangConst("HPE_EDIT_ACTION", "Edit action")));
    cmbCommand = new QComboBox(this);
    cmbCommand->setObjectName("cmbCommand");
    // Items are added in table order and must stay unsorted, because the current index is later
    // passed straight to HomeExCommand. The same holds for cmbSubCommand and SystemCommand.
    for (int i = 0; i < kHomeExCommandCount; ++i) {
        const std::string command(HomeExCommand(i).Command);
        cmbCommand->addItem(QString::fromStdString(OptionalCaption("APP_CMD_" + command + "_CAPTION", command)));
    }
    pnlSubCommand = new QWidget(this);
    cmbSub = new QComboBox(pnlSubCommand);
    cmbSub->setObjectName("cmbSub");
    for (const char* kind : kCommandKinds)
        cmbSub->addItem(QString::fromStdString(OptionalCaption(std::string("CMM_KIND_") + kind, kind)));
    cmbSubCommand = new QComboBox(pnlSubCommand);
    cmbSubCommand->setObjectName("cmbSubCommand");
    for (int i = 0; i < kSystemCommandCount; ++i)
        cmbSubCommand->addItem(QString::fromStdString(DisplayTexts().SystemCommands[static_cast<size_t>(i)]));
    edtSubCommand = new QLineEdit(pnlSubCommand);
    edtSubCommand->setObjectName("edtSubCommand");
    auto* sub = new QHBoxLayout(pnlSubCommand);
    sub->setContentsMargins(0, 0, 0, 0);
    sub->addWidget(cmbSub);
    sub->addWidget(cmbSubCommand, 1);
    sub->addWidget(edtSubCommand, 1);
    pnlParam = new QWidget(this);
    vstParams = new QTableWidget(0, 2, pnlParam);
    vstParams->setObjectName("vstParams");
    vstParams->verticalHeader()->hide();
    vstParams->horizontalHeader()->setStretchLastSection(true);
    vstParams->setHorizontalHeaderLabels({QString::fromStdString(LangConst("HPE_PARAMETER", "Parametr")),
                                          QString::fromStdString(LangConst("HPE_VALUE", "Hodnota"))});
    auto* params = new QVBoxLayout(pnlParam);
    params->setContentsMargins(0, 0, 0, 0);
    params->addWidget(vstParams);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("btnOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cmbCommand);
    layout->addWidget(pnlSubCommand);
    layout->addWidget(pnlParam, 1);
    layout->addWidget(buttons);
    // Connected after the boxes are filled, since adding the first item already changes the
    // current index and would call Refresh on a half-built dialog.
    for (QComboBox* box : {cmbCommand, cmbSub, cmbSubCommand})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
    connect(edtSubCommand, &QLineEdit::textChanged, this, [this] { Refresh(); });
}

// activeWindow() is null when a different program takes the focus, so the dialog then stays open.
// The visibility test keeps activation changes before showing from rejecting it.
void TfrmEditAction::changeEvent(QEvent* e) {
    // Another window taking the focus cancels the dialog.
    if (e->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow() && QApplication::activeWindow())
        reject();
    QDialog::changeEvent(e);
}

void TfrmEditAction::SetAction(const THEAction& action) {
    action_ = action;
    // Each setter below fires a change signal. The flag holds Refresh back until all widgets
    // agree, and a single call then builds the grid.
    filling_ = true;
    cmbCommand->setCurrentIndex(FindHomeExCommand(action.Command));
    cmbSub->setCurrentIndex(-1);
    edtSubCommand->clear();
    // The kind is loaded only together with a name; an action without a name leaves the kind box
    // unselected.
    if (!action.Name.empty()) {
        int kind = -1;
        for (int i = 0; i < 6; ++i)
            if (SameTextAscii(kCommandKinds[i], action.Kind)) kind = i;
        cmbSub->setCurrentIndex(kind);
        // System commands are picked from the list. For other kinds, and for an unknown kind at
        // -1, the name goes into the free text field.
        if (kind == 0) cmbSubCommand->setCurrentIndex(FindSystemCommand(action.Name));
        else edtSubCommand->setText(QString::fromStdString(action.Name));
    }
    filling_ = false;
    Refresh();
}

// Reads the editor that belongs to the chosen kind, so text left in the other one has no effect.
// No selected system command gives an empty name.
std::string TfrmEditAction::SelectedSubName() const {
    if (cmbSub->currentIndex() == 0)
        return cmbSubCommand->currentIndex() >= 0 ? std::string(SystemCommand(cmbSubCommand->currentIndex()).Name)
                                                  : std::string();
    return edtSubCommand->text().toStdString();
}

void TfrmEditAction::Refresh() {
    if (filling_) return;
    const int command = cmbCommand->currentIndex();
    const bool sub = HasSubCommand(command);
    const std::string kind = cmbSub->currentIndex() >= 0 ? kCommandKinds[cmbSub->currentIndex()] : "";
    std::vector<THEParam> rows;
    std::vector<std::string> names;
    if (sub) {
        // Parameter names are known here just for system commands; for the other kinds the list
        // stays empty and the grid is hidden.
        if (kind == "system" && cmbSubCommand->currentIndex() >= 0)
            names = SplitNames(SystemCommand(cmbSubCommand->currentIndex()).ParamNames);
    } else if (command >= 0) {
        names = SplitNames(HomeExCommand(command).Parameters);
    }
    // True while the widgets still describe the loaded action, whose stored parameters are then
    // shown with their values. Choosing another command gives blank rows, and choosing the first
    // one again restores the loaded values, not edits made in the grid meanwhile. The sub-command
    // name must match exactly, while command and kind are compared with SameTextAscii.
    const bool own = command >= 0 && SameTextAscii(HomeExCommand(command).Command, action_.Command) &&
                     (!sub || (SameTextAscii(kind, action_.Kind) && SelectedSubName() == action_.Name));
    if (own) rows = action_.Params;
    else
        for (const std::string& name : names) rows.push_back({name, {}});
    pnlSubCommand->setVisible(sub);
    cmbSubCommand->setVisible(kind == "system");
    edtSubCommand->setVisible(kind != "system");
    // The grid is hidden when no parameter names are known, yet its rows are filled all the same.
    // GetAction reads them from there, so an untouched action keeps parameters that the user can't
    // see.
    pnlParam->setVisible(!rows.empty() && !names.empty());
    vstParams->setRowCount(static_cast<int>(rows.size()));
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const THEParam& p = rows[static_cast<size_t>(i)];
        auto* name = new QTableWidgetItem(QString::fromStdString(OptionalCaption("CMM_PRM_" + p.Name, p.Name) + ":"));
        // The cell shows a caption and a colon, so the real parameter name is kept beside it for
        // GetAction.
        name->setData(Qt::UserRole, QString::fromStdString(p.Name));
        vstParams->setItem(i, 0, name);
        vstParams->setItem(i, 1, new QTableWidgetItem(QString::fromStdString(p.Value)));
    }
}

THEAction TfrmEditAction::GetAction() const {
    // Starting from the loaded action keeps its command when none is selected, along with whatever
    // isn't overwritten below.
    THEAction action = action_;
    const int command = cmbCommand->currentIndex();
    if (command >= 0) action.Command = std::string(HomeExCommand(command).Command);
    // Cleared first so that a command without a sub-command doesn't carry over the old kind and
    // name.
    action.Kind.clear();
    action.Name.clear();
    if (HasSubCommand(command) && cmbSub->currentIndex() >= 0) {
        action.Kind = kCommandKinds[cmbSub->currentIndex()];
        action.Name = SelectedSubName();
    }
    action.Params.clear();
    for (int i = 0; i < vstParams->rowCount(); ++i) {
        const QTableWidgetItem* name = vstParams->item(i, 0);
        const QTableWidgetItem* value = vstParams->item(i, 1);
        // An edited first column renames the parameter.
        QString text = name ? name->text() : QString();
        const QString original = name ? name->data(Qt::UserRole).toString() : QString();
        // The caption is built again to tell an untouched cell from an edited one. If "Url" is
        // shown as "Adresa:", that text gives back "Url", while an edit to "Target:" or "Target"
        // gives "Target".
        const QString shown = QString::fromStdString(OptionalCaption("CMM_PRM_" + original.toStdString(), original.toStdString()) + ":");
        if (text == shown) text = original;
        else if (text.endsWith(':')) text.chop(1);
        action.Params.push_back({text.toStdString(), value ? value->text().toStdString() : std::string()});
    }
    return action;
}

// The caller's text is replaced only after OK. Cancel, or a rejection through loss of focus,
// returns false and leaves it as it was.
bool EditAction(std::string& text, QWidget* parent) {
    THEAction action;
    ParseHomeAction(text, action);
    TfrmEditAction dialog(parent);
    dialog.SetAction(action);
    if (dialog.exec() != QDialog::Accepted) return false;
    text = BuildAction(dialog.GetAction());
    return true;
}

}  // namespace kx
