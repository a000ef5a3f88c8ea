// The code editor's controls for script items: the name of a PASS item and
// the components it depends on, the target component of a simple item.
// What they show is taken into the item when it is committed.
#include <QAction>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

#include "client/core/forms/code_gen_entries.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "client/ui/designer/code/ufd_pass_name.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

// Only an identifier can be typed as a PASS item's name.
class UfdPassNameKeys : public QObject {
public:
    // The filter is a child of the edit it watches, so it is deleted with it and edit_ stays valid
    // for as long as the filter can be called.
    explicit UfdPassNameKeys(QLineEdit* edit) : QObject(edit), edit_(edit) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Returning true swallows the key press before the edit sees it. The cursor position goes
        // along because whether a key is accepted can depend on where its character would land.
        // Other events pass through.
        return event->type() == QEvent::KeyPress &&
               !AcceptsPassNameKey(*static_cast<QKeyEvent*>(event), edit_->cursorPosition());
    }

private:
    QLineEdit* edit_;
};

// Menu and button captions can carry the mark of a keyboard mnemonic, which is not part of a name:
// "&Edit1" and "Edit1" have to compare and be stored as the same name.
QString UfdWithoutAccelerator(const QString& caption) { return QString(caption).remove(QLatin1Char('&')); }

// The menu comes back through the reference so that the caller's member points to it and can be
// refilled later. The button owns the menu and the bar owns the button.
QToolButton* UfdMenuButton(QToolBar* bar, const char* name, const char* menuName, QMenu*& menu) {
    auto* button = new QToolButton(bar);
    button->setObjectName(name);
    button->setPopupMode(QToolButton::InstantPopup);
    menu = new QMenu(button);
    menu->setObjectName(menuName);
    button->setMenu(menu);
    return button;
}

}  // namespace

void TfrmBuffer::CreateScriptTools(QToolBar* bar) {
    FScriptToolsSeparator = bar->addSeparator();
    tbSelNameSimpleScr = UfdMenuButton(bar, "tbSelNameSimpleScr", "mSelNameSimpleScr", mSelNameSimpleScr);
    tbSelNameSimpleScr->setAccessibleName(QString::fromStdString(LangConst("STR_UFD_TARGET", "Cílový prvek")));
    // A widget in a toolbar is shown and hidden through the action addWidget returns, not by its
    // own setVisible, so these actions are kept for HideScriptTools and ShowScriptTools.
    FTargetButton = bar->addWidget(tbSelNameSimpleScr);
    tbSelDepency = UfdMenuButton(bar, "tbSelDepency", "mDepency", mDepency);
    tbSelDepency->setText(QString::fromStdString(LangConst("STR_UFD_DEPENDENCY", "Závislosti")));
    tbSelDepency->setAccessibleName(tbSelDepency->text());
    FDependencyButton = bar->addWidget(tbSelDepency);
    pnlEdName = new QWidget(bar);
    pnlEdName->setObjectName("pnlEdName");
    auto* layout = new QHBoxLayout(pnlEdName);
    layout->setContentsMargins(4, 0, 0, 0);
    auto* label = new QLabel(QString::fromStdString(LangConst("STR_UFD_SCRIPTNAME", "Název:")), pnlEdName);
    layout->addWidget(label);
    edNamePassScr = new QLineEdit(pnlEdName);
    edNamePassScr->setObjectName("edNamePassScr");
    edNamePassScr->setAccessibleName(label->text());
    edNamePassScr->installEventFilter(new UfdPassNameKeys(edNamePassScr));
    // textEdited reports typing only. With textChanged, the setText in ShowScriptTools would mark
    // an item as modified just by showing it.
    connect(edNamePassScr, &QLineEdit::textEdited, this, [this] { MarkCurrentEntryModified(); });
    layout->addWidget(edNamePassScr);
    FNamePanel = bar->addWidget(pnlEdName);
    HideScriptTools();
}

void TfrmBuffer::HideScriptTools() {
    for (QAction* a : {FScriptToolsSeparator, FTargetButton, FDependencyButton, FNamePanel}) a->setVisible(false);
}

// A PASS item shows its name and dependencies, a simple item its target.
void TfrmBuffer::ShowScriptTools(const TUfdNodeObject& object) {
    // Everything is hidden first, so going from a PASS item to a simple one leaves no name panel
    // behind, and a node of another kind shows none of the tools.
    HideScriptTools();
    if (object.Kind != TUfdNodeObject::nkScript) return;
    const auto* script = static_cast<const TScript*>(object.Entry);
    FScriptToolsSeparator->setVisible(true);
    // Kind 1 is handled as a PASS item and every other kind as a simple one.
    if (script->FKind == 1) {
        FillDependencyMenu(script->FDependencies);
        edNamePassScr->setText(QString::fromStdString(script->FName));
        FNamePanel->setVisible(true);
        FDependencyButton->setVisible(true);
    } else {
        FillTargetMenu(script->FName);
        FTargetButton->setVisible(true);
    }
}

void TfrmBuffer::FillTargetMenu(const std::string& name) {
    mSelNameSimpleScr->clear();
    tbSelNameSimpleScr->setText(QString::fromStdString(name));
    // The present target leads the list and is the ticked entry, then a disabled dash, then the
    // other names. For the name EDIT1 and one other name EDIT2 the menu reads EDIT1 (ticked), -,
    // EDIT2.
    std::vector<std::string> names = {name, "-"};
    for (const std::string& other : CalculableNames(name)) names.push_back(other);
    for (const std::string& entry : names) {
        QAction* item = mSelNameSimpleScr->addAction(QString::fromStdString(entry));
        item->setCheckable(entry != "-");
        item->setChecked(entry == name);
        item->setEnabled(entry != "-");
        connect(item, &QAction::triggered, this, [this, item] { SelectSimpleTarget(item); });
    }
}

void TfrmBuffer::FillDependencyMenu(const std::vector<std::string>& dependencies) {
    mDepency->clear();
    const auto addItem = [this](const std::string& caption, bool checked) {
        QAction* item = mDepency->addAction(QString::fromStdString(caption));
        item->setCheckable(true);
        item->setChecked(checked);
        connect(item, &QAction::triggered, this, [this, item] { ToggleDependency(item); });
    };
    // The item's own dependencies are listed even when CalculableNames does not know them;
    // otherwise committing would drop them. With dependencies A and B and calculable names B and C
    // the menu reads A and B ticked, a dash, then C unticked.
    for (const std::string& dependency : dependencies) addItem(dependency, true);
    // The dash is not checkable, which is how TakeScriptTools passes over it.
    mDepency->addAction(QStringLiteral("-"))->setEnabled(false);
    for (const std::string& other : CalculableNames())
        if (std::find(dependencies.begin(), dependencies.end(), other) == dependencies.end()) addItem(other, false);
}

void TfrmBuffer::SelectSimpleTarget(QAction* item) {
    // A checkable item is checked by the click already: the target is new
    // unless it is the button's caption.
    const bool same = UfdWithoutAccelerator(item->text()) == UfdWithoutAccelerator(tbSelNameSimpleScr->text());
    // Makes the items act as a radio group. Clicking the ticked item has just unticked it, and
    // this loop ticks it again before the early return.
    for (QAction* other : mSelNameSimpleScr->actions()) other->setChecked(other == item);
    if (same) return;
    // The button's caption holds the chosen target until the commit, when TakeScriptTools reads it
    // from there.
    tbSelNameSimpleScr->setText(item->text());
    MarkCurrentEntryModified();
}

// The clicked item has flipped its own tick already and the ticks are read at commit, so only the
// modified mark is left to set.
void TfrmBuffer::ToggleDependency(QAction*) { MarkCurrentEntryModified(); }

// Committing a script item takes its name and dependencies from the controls.
void TfrmBuffer::TakeScriptTools(TScript& script) {
    // The visible action tells which kind of item is shown. It is the action's own flag, so it
    // holds even while the code page is hidden, when the widgets themselves would report not
    // visible.
    if (FNamePanel->isVisible()) script.FName = edNamePassScr->text().toStdString();
    else if (FTargetButton->isVisible()) script.FName = UfdWithoutAccelerator(tbSelNameSimpleScr->text()).toStdString();
    if (!FDependencyButton->isVisible()) return;
    std::vector<std::string> dependencies;
    for (QAction* item : mDepency->actions())
        if (item->isCheckable() && item->isChecked()) dependencies.push_back(UfdWithoutAccelerator(item->text()).toStdString());
    // Sorting makes the stored list independent of the menu's order: ticks on B and then A are
    // kept as A, B. With no tick left the list becomes empty.
    std::sort(dependencies.begin(), dependencies.end());
    script.FDependencies = dependencies;
}

void TfrmBuffer::MarkCurrentEntryModified() {
    TCodeBuffer* entry = CodeEntry(FCurrentCodeNode);
    // Only the first change of an entry goes further, so typing on does not repaint the tree and
    // update the actions with each key.
    if (!entry || entry->FModified) return;
    entry->FModified = true;
    RepaintCodeNode(FCurrentCodeNode);
    UpdateModifiedStatus();
    UpdateCodeActions();
}

}  // namespace kx
