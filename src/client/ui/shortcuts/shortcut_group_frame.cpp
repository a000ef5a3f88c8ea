/*
 * Edits the name, note and colour of one shortcut group. Load copies the group into the fields,
 * user edits go through Changed, which sets Modified and calls OnModified, and Apply writes the
 * fields back. The Loading flag keeps Load's own field changes from counting as edits. A group
 * without a colour is held here as clWindow and turned back into the stored form by Apply.
 */
#include "client/ui/shortcuts/shortcut_group_frame.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "client/core/caches/shortcut_list.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {
namespace {

// The stored "no colour" of a group.
constexpr int kNoGroupColor = 0;

std::optional<TColor> AskColorDialog(QWidget* parent, TColor current) {
    const QColor chosen = QColorDialog::getColor(ToQColor(current), parent);
    // QColorDialog answers a cancel with an invalid colour.
    if (!chosen.isValid()) return std::nullopt;
    return FromQColor(chosen);
}

// Returns the widget with its own type, so that the initializer list can create and name it in one
// expression.
template <class Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

}  // namespace

TfrmShortcutGroup::TfrmShortcutGroup(QWidget* host, QWidget* parentPanel)
    : TQVC_Frame(parentPanel),
      lbName(Named(new QLabel(this), "lbName")),
      lbColor(Named(new QLabel(this), "lbColor")),
      lbHint(Named(new QLabel(this), "lbHint")),
      edName(Named(new QLineEdit(this), "edName")),
      edHint(Named(new QLineEdit(this), "edHint")),
      cpbColor(Named(new QPushButton("...", this), "cpbColor")),
      Panel1(Named(new QWidget(this), "Panel1")) {
    setObjectName("frmShortcutGroup");
    // The dialog gets the host as parent, not this frame. AskColor is a public member, so it can
    // be replaced to answer without a dialog.
    AskColor = [host](TColor current) { return AskColorDialog(host, current); };
    auto* grid = new QGridLayout(this);
    grid->addWidget(lbName, 0, 0);
    grid->addWidget(edName, 0, 1, 1, 2);
    grid->addWidget(lbHint, 1, 0);
    grid->addWidget(edHint, 1, 1, 1, 2);
    grid->addWidget(lbColor, 2, 0);
    grid->addWidget(Panel1, 2, 1);
    grid->addWidget(cpbColor, 2, 2);
    grid->setRowStretch(3, 1);
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumSize(40, 20);
    connect(edName, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(edHint, &QLineEdit::textChanged, this, [this] { Changed(); });
    connect(cpbColor, &QPushButton::clicked, this, [this] { ChooseColor(); });
    LanguageChanged();
    ShowColor();
}

void TfrmShortcutGroup::LanguageChanged() {
    lbName->setText(QString::fromStdString(LangConst("STR_SGROUPNAME", "Název skupiny:")));
    lbColor->setText(QString::fromStdString(LangConst("STR_SGROUPCOLOR", "Barva skupiny:")));
    lbHint->setText(QString::fromStdString(LangConst("LB_NOTE", "Poznámka:")));
}

void TfrmShortcutGroup::ShowColor() {
    // Changes a copy of the panel's palette, so its other colours stay. It shows because the
    // constructor turned on autoFillBackground.
    QPalette palette = Panel1->palette();
    palette.setColor(QPalette::Window, ToQColor(GroupColor));
    Panel1->setPalette(palette);
}

// A null group empties the fields and shows the window colour; a null connection leaves the
// frame's present one in place.
void TfrmShortcutGroup::Load(TConnectionRec* connection, TKX_ShortCutGroup* group) {
    // setText emits textChanged when the text differs, which runs Changed. Without the flag,
    // merely loading a group would report a modification to the host.
    Loading = true;
    if (connection) SetConnection(connection);
    Group = group;
    edName->setText(group ? QString::fromStdString(group->Caption) : QString());
    edHint->setText(group ? QString::fromStdString(group->Hint) : QString());
    // Two stored values count as no colour, kNoGroupColor and clNone; both are shown as clWindow.
    const bool hasColor = group && group->Color != kNoGroupColor && group->Color != clNone;
    GroupColor = hasColor ? group->Color : clWindow;
    ShowColor();
    Modified = false;
    Loading = false;
}

// The caption is written first, so if SetCaption throws, note and colour are still unwritten. The
// catch closes the update bracket before passing the exception on; otherwise the group would stay
// in its updating state. Modified is not cleared here, only by Load.
void TfrmShortcutGroup::Apply() {
    if (!Group) return;
    Group->BeginUpdate();
    try {
        Group->SetCaption(edName->text().toStdString());
        Group->SetHint(edHint->text().toStdString());
        // The reverse of Load's mapping: a group stored with clNone is loaded as clWindow and
        // written back as kNoGroupColor.
        Group->SetColor(GroupColor == clWindow ? kNoGroupColor : GroupColor);
    } catch (...) {
        Group->EndUpdate();
        throw;
    }
    Group->EndUpdate();
}

void TfrmShortcutGroup::ChooseColor() {
    // A cancelled dialog and an unset AskColor both end without a change or a report.
    const std::optional<TColor> chosen = AskColor ? AskColor(GroupColor) : std::nullopt;
    if (!chosen) return;
    GroupColor = *chosen;
    ShowColor();
    Changed();
}

void TfrmShortcutGroup::Changed() {
    if (Loading) return;
    Modified = true;
    if (OnModified) OnModified(*this);
}

}  // namespace kx
