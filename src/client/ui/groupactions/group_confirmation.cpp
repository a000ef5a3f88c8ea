// The confirmation page: the lead-in, the parameter, the count phrase and
// the parameter lines of the action's confirmation text, laid out line by
// line by their measured widths, over the list of the set.
#include <QCheckBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>

#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/group_actions.h"
#include "client/ui/groupactions/group_object_list.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

// The confirmation text's lines, at least four.
std::vector<std::string> GaTextLines(const std::string& text) {
    std::vector<std::string> lines = TextLines(text);
    while (lines.size() < 4) lines.emplace_back();
    return lines;
}

std::string GaQuoted(const std::string& text) { return "\"" + text + "\""; }

// Joins the lines from the given index with newlines between them: for a, b, c, d, e and 3 it
// gives d, a newline and e. Trimming turns padding lines into an empty string, which is what makes
// PlaceConfirmation hide the label.
std::string GaJoined(const std::vector<std::string>& lines, size_t from) {
    std::string out;
    for (size_t i = from; i < lines.size(); ++i) out += (i > from ? "\n" : "") + lines[i];
    return TrimWhiteSpace(out);
}

}  // namespace

// Only creates the widgets, without a layout or positions; PlaceConfirmation sets the geometry
// each time the confirmation is built, because the label widths depend on the action's text.
QWidget* TfrmGroupActions::BuildConfirmPage() {
    auto* page = new QWidget;
    auto label = [page](const char* name) {
        auto* l = new QLabel(page);
        l->setObjectName(name);
        return l;
    };
    imgAction = label("imgAction");
    lblResultInfo1 = label("lblResultInfo1");
    lblResultRP = label("lblResultRP");
    QFont bold = lblResultRP->font();
    bold.setBold(true);
    lblResultRP->setFont(bold);
    lblResultInfo2 = label("lblResultInfo2");
    lblResultInfo3 = label("lblResultInfo3");
    imgTarget = label("imgTarget");
    lblTarget = label("lblTarget");
    lblTarget->setFont(bold);
    vstConfirm = NewGroupObjectList("vstConfirm");
    vstConfirm->setParent(page);
    chkDeleteConfirm = new QCheckBox(page);
    chkDeleteConfirm->setObjectName("chkDeleteConfirm");
    connect(chkDeleteConfirm, &QCheckBox::toggled, this, [this](bool on) {
        // The page test keeps a toggle made while another page is showing from changing the
        // Proceed action there.
        if (CurrentPage() == gpConfirm) actProced->setEnabled(on);
    });
    return page;
}

// Collects the texts and picture for the current action from the input controls and key fields,
// without touching the page. A field left empty makes PlaceConfirmation hide the matching label.
TGroupConfirmItems TfrmGroupActions::ConfirmItems() {
    TGroupConfirmItems items;
    // The text keys count from zero while actions count from one, so action 1 reads
    // STR_GROUPCONFIRM0.
    items.Lines = GaTextLines(LangConst("STR_GROUPCONFIRM" + std::to_string(Action - 1)));
    // Without an open database, or with an index of -1, the picture stays null and only the name
    // is shown.
    const TPictureList* small = OpenDatabase ? &OpenDatabase->GetSmallImages() : nullptr;
    auto targetPicture = [&](int index) {
        return small && index >= 0 ? PictureIcon(*small, index).pixmap(16, 16) : QPixmap();
    };
    switch (Action) {
    case gaRename: {
        const std::string name = txtRename->text().toStdString();
        // A blank name with no counter has a confirmation text of its own and no target. With the
        // counter on, a blank name is still a valid pattern and takes the normal path.
        if (TrimWhiteSpace(name).empty() && !chkRenameAutoInc->isChecked()) {
            items.Lines = GaTextLines(LangConst("STR_GROUPCONFIRMA"));
            break;
        }
        // The counter needs a # in the name, so one is shown at the end if the user typed none:
        // Pump appears as "Pump#", while P#A stays as typed.
        const bool addHash = chkRenameAutoInc->isChecked() && name.find('#') == std::string::npos;
        items.Target = GaQuoted(addHash ? name + "#" : name);
        items.TargetBeside = true;
        break;
    }
    case gaCopy:
    case gaMove:
        items.Target = TargetName;
        items.TargetPicture = targetPicture(TargetImage);
        break;
    case gaChangeClass:
        items.Target = TargetName;
        if (ClassField.Picture->pixmap().isNull() == false) items.TargetPicture = ClassField.Picture->pixmap();
        break;
    case gaObjectNote:
        // The check box wins over the editor: text still standing in the note field is not shown
        // when the note is to be cleared.
        items.Target = chObjNoteClear->isChecked() ? "[prázdná]" : mObjNote->toPlainText().toStdString();
        items.TargetBeside = true;
        break;
    case gaObjectIcon:
        if (!imgObjIcon->pixmap().isNull()) items.TargetPicture = imgObjIcon->pixmap();
        break;
    // Actions without a case of their own, deleting objects among them, pass through both fillers.
    // They share one items value, so the relation filler runs on whatever the property filler left
    // in it.
    default:
        PropertyConfirmItems(items);
        RelationConfirmItems(items);
        break;
    }
    return items;
}

// Rebuilds the page from the current set and action. It has to run again after any change to
// either, since nothing here follows the controls by itself.
void TfrmGroupActions::BuildConfirmation() {
    FillGroupObjectList(vstConfirm, Objects, OpenDatabase);
    imgAction->setPixmap(Action <= kGroupActionCount ? frmDM().ilActions.Pixmap(GroupActionInfo(Action).Icon)
                                                     : QPixmap());
    PlaceConfirmation(ConfirmItems());
    const bool deleting = Action == gaDeleteObjects || Action == gaDeleteProperty || Action == gaDeleteRelation;
    chkDeleteConfirm->setVisible(deleting);
    // Unticking can fire the toggled handler, which disables Proceed if this page is showing. The
    // setEnabled at the end must therefore come later: it turns Proceed back on for actions that
    // delete nothing and leaves it off for deletions until the box is ticked.
    chkDeleteConfirm->setChecked(false);
    QWidget* page = pgcBody->widget(gpConfirm);
    const int boxWidth = QFontMetrics(chkDeleteConfirm->font()).horizontalAdvance(chkDeleteConfirm->text()) + 25;
    chkDeleteConfirm->setGeometry(page->width() - boxWidth, page->height() - 20, boxWidth, 20);
    actProced->setEnabled(!deleting);
}

// Places everything by hand, top to bottom: the sentence pieces, the list, the remaining text
// lines, then the target. Each y comes from the block above, so the order of these steps matters.
void TfrmGroupActions::PlaceConfirmation(const TGroupConfirmItems& items) {
    QWidget* page = pgcBody->widget(gpConfirm);
    const QFontMetrics fm(font());
    // The parameter label is bold and therefore wider, so it is measured with its own metrics; the
    // normal ones would cut it off.
    const QFontMetrics bold(lblResultRP->font());
    const int pageWidth = std::max(page->width(), 440);
    const int left = 40, lineHeight = fm.height();
    imgAction->setGeometry(4, 4, 32, 32);
    int x = left, y = 4;
    // Each piece follows on the same line when it fits, else starts the next.
    auto place = [&](QLabel* label, const std::string& text, const QFontMetrics& m) {
        label->setText(QString::fromStdString(text));
        const int w = m.horizontalAdvance(label->text());
        // The test on x keeps a piece that already starts a line from wrapping again, which would
        // leave a blank line above an overlong text. With a width of 440, a piece of 180 at x 300
        // would end at 480, so it moves to x 40 one line down.
        if (x > left && x + w > pageWidth) {
            x = left;
            y += lineHeight;
        }
        label->setGeometry(x, y, w, lineHeight);
        label->setVisible(!text.empty());
        x += w;
    };
    place(lblResultInfo1, items.Lines[0] + " ", fm);
    if (!items.Parameter.empty())
        place(lblResultRP, GaQuoted(items.Parameter) + " ", bold);
    else
        lblResultRP->hide();
    std::string count = Objects.size() == 1 ? items.Lines[1] : items.Lines[2];
    if (Objects.size() != 1) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%d", static_cast<int>(Objects.size()));
        const size_t at = count.find("%d");
        // Replacing the text directly, rather than using the translation as a format string,
        // leaves other percent signs alone and tolerates a text without %d.
        if (at != std::string::npos) count.replace(at, 2, buf);
    }
    place(lblResultInfo2, count + items.CountCondition, fm);
    y += lineHeight + 3;
    // The list grows with the set up to ten rows. Three objects at a row height of 18 with a frame
    // of 1 give 3 * 18 + 2 = 56 pixels; an empty set leaves just the frame.
    const int rows = std::min<int>(static_cast<int>(Objects.size()), 10);
    const int rowHeight = std::max(fm.height() + 2, 18);
    vstConfirm->setGeometry(left, y, pageWidth - left - 4, rows * rowHeight + 2 * vstConfirm->frameWidth());
    y = vstConfirm->geometry().bottom() + 4;
    const std::string rest = GaJoined(items.Lines, 3);
    lblResultInfo3->setText(QString::fromStdString(rest));
    lblResultInfo3->adjustSize();
    lblResultInfo3->move(left, y);
    lblResultInfo3->setVisible(!rest.empty());
    const int below = rest.empty() ? y : lblResultInfo3->geometry().bottom() + 2;
    imgTarget->setPixmap(items.TargetPicture);
    imgTarget->setGeometry(left + 2, below, 16, 16);
    imgTarget->setVisible(!items.TargetPicture.isNull());
    lblTarget->setText(QString::fromStdString(items.Target));
    lblTarget->adjustSize();
    // Beside needs a parameter text to stand next to; without one the target drops below like the
    // others. There it starts 22 pixels right of the picture's edge, clearing its 16 pixels, and
    // keeps that indent when no picture is shown.
    if (items.TargetBeside && !rest.empty())
        lblTarget->move(lblResultInfo3->geometry().right() + fm.horizontalAdvance(' '), y);
    else
        lblTarget->move(left + 2 + 22, below + 1);
    lblTarget->setVisible(!items.Target.empty());
}

}  // namespace kx
