// The widths of a fixed-width text source, edited on the preview: columns
// added and deleted by the buttons, a width typed after a header click, a
// border dragged to a number of characters.
#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>

#include "client/core/import/import_grid_rules.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {

namespace uimp_fixed {

// Inverse of FixedWidths: {10, 5} becomes "10,5", and an empty list becomes an empty text.
std::string Join(const std::vector<int>& widths) {
    std::string text;
    for (size_t i = 0; i < widths.size(); ++i) text += (i ? "," : "") + std::to_string(widths[i]);
    return text;
}

}  // namespace uimp_fixed

// The edit field is the one store of the widths: every handler reads them here, changes the copy
// and writes it back through SetFixedWidths. Parts that are no whole number are dropped and values
// under 1 become 1, so "8,,x,0" gives {8, 1}. Width i belongs to preview column i + 1, which is
// why the handlers ignore column 0 and subtract 1.
std::vector<int> TfrmUImpWiz::FixedWidths() const {
    std::vector<int> widths;
    for (const QString& part : edTxtFixedCols->text().split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int width = part.trimmed().toInt(&ok);
        if (ok) widths.push_back(std::max(1, width));
    }
    return widths;
}

bool TfrmUImpWiz::FixedPreview() const {
    return pcUImp->currentWidget() == tsRC_TXT && cbTxtFixed->isChecked();
}

void TfrmUImpWiz::SetFixedWidths(const std::vector<int>& widths, bool now) {
    TimerChange.stop();
    edTxtFixedCols->setText(QString::fromStdString(uimp_fixed::Join(widths)));
    if (!now) return;
    // Setting the text may have started the timer again through a change signal; stopping it keeps
    // a second, delayed update from following the one made here.
    TimerChange.stop();
    UpdateSource();
}

void TfrmUImpWiz::cbTxtFixedClick() {
    sbAddCol->setVisible(cbTxtFixed->isChecked());
    sbDelCol->setVisible(cbTxtFixed->isChecked());
    // Fixed-width cells are cut at the border, without an ellipsis.
    vstTable->setTextElideMode(cbTxtFixed->isChecked() ? Qt::ElideNone : Qt::ElideRight);
}

void TfrmUImpWiz::sbAddColClick() {
    std::vector<int> widths = FixedWidths();
    widths.push_back(1);
    // Not applied at once: the OptionChanged call that follows takes over. "10,5" becomes
    // "10,5,1".
    SetFixedWidths(widths, false);
    OptionChanged();
}

void TfrmUImpWiz::sbDelColClick() {
    std::vector<int> widths = FixedWidths();
    // Without a current cell this is -1, which the next test rejects together with column 0.
    const int column = vstTable->currentIndex().isValid() ? vstTable->currentIndex().column() : -1;
    if (column < 1 || !DeleteFixedColumn(widths, column - 1)) return;
    SetFixedWidths(widths, false);
    OptionChanged();
}

void TfrmUImpWiz::vstTableHeaderClick(int column) {
    std::vector<int> widths = FixedWidths();
    if (!FixedPreview() || column < 1 || column > int(widths.size())) return;
    std::string value = std::to_string(widths[size_t(column - 1)]);
    const std::string title = LangConst("UIMP_STR_COLWIDTH"), text = LangConst("UIMP_STR_SETCOLWIDTH");
    const bool ok = AskColumnWidth ? AskColumnWidth(title, text, value) : InputLineDialog(title, text, value, {}, this);
    if (!ok) return;
    int width = widths[size_t(column - 1)];
    try {
        // std::stoi reads the leading digits, so "12 x" gives 12; a number too large for int
        // throws as well and leaves the width as it was.
        width = std::stoi(TrimWhiteSpace(value));
    } catch (const std::exception&) {
        // Not a number: the width stays.
    }
    if (SetFixedColumnWidth(widths, column - 1, width)) SetFixedWidths(widths, true);
}

void TfrmUImpWiz::vstTableColumnResize(int column) {
    // Only the first column resized since the last mouse release is kept; vstTableHeaderMouseUp
    // resets the mark.
    if (FixedPreview() && ResizedColumn == -1 && column >= 1) ResizedColumn = column;
}

int TfrmUImpWiz::FixedColumnChars(int pixels) const {
    const int margin = vstTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vstTable) + 1;
    const int w = std::max(1, QFontMetrics(vstTable->font()).horizontalAdvance('W'));
    // The division rounds down, so a partly visible character does not count. With a 10 pixel W,
    // margin 4 and frame 1, both 60 and 69 pixels give 5 characters, and FixedColumnPixels turns 5
    // back into 60.
    return std::max(1, (pixels - 2 * margin - 2 * vstTable->frameWidth()) / w);
}

int TfrmUImpWiz::FixedColumnPixels(int chars) const {
    const int margin = vstTable->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vstTable) + 1;
    const int w = std::max(1, QFontMetrics(vstTable->font()).horizontalAdvance('W'));
    return chars * w + 2 * margin + 2 * vstTable->frameWidth();
}

void TfrmUImpWiz::vstTableHeaderMouseUp() {
    const int column = ResizedColumn;
    // Cleared before the tests below, so a drag that is rejected cannot block or leak into the
    // next one.
    ResizedColumn = -1;
    std::vector<int> widths = FixedWidths();
    if (!FixedPreview() || column < 1 || column > int(widths.size())) return;
    const int chars = FixedColumnChars(vstTable->horizontalHeader()->sectionSize(column));
    if (DragFixedColumn(widths, column - 1, chars)) SetFixedWidths(widths, true);
}

bool TfrmUImpWiz::eventFilter(QObject* watched, QEvent* event) {
    // Mouse events of a header arrive at its viewport. The release is still passed on to the base
    // class, and a plain click does nothing here because ResizedColumn is -1.
    if (vstTable && watched == vstTable->horizontalHeader()->viewport() && event->type() == QEvent::MouseButtonRelease)
        vstTableHeaderMouseUp();
    return TQVC_Form::eventFilter(watched, event);
}

}  // namespace kx
