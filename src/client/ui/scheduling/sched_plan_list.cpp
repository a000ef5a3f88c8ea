// The plan editor's items: loading and joining the code, the focused item
// rebuilt after every change, duplicates, validity and the next run.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>

#include <cctype>

#include "client/ui/scheduling/sched_plan_frame.h"
#include "common/language/language_manager.h"
#include "common/templates/schedules/plan_code.h"
#include "common/templates/schedules/plan_description.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Keeps the plan's items in nodes_ in step with the rows of vstPlanList and edits the focused one
// through the page controls. Loading splits the text into items and puts the first through the
// controls. An edit goes through PlanModified, which rebuilds the focused code from the controls
// and then rechecks the whole plan. mode_ is the mode of the shown page and decides how a code is
// described and which buttons work. CheckDuplicates has to run before IsPlanValid, and IsPlanValid
// before ShowNearDate, which can lower valid_ but not raise it.
constexpr size_t kMaxPlanCode = 256;

// The letters stand in mode order from spmTimes (8), so spmMonths (11) takes index 3, an E. A mode
// outside the range, such as spmNone, gives a blank.
char ModeLetter(uint8_t mode) {
    static const char kLetters[] = "ABCEFGIJ";
    return mode >= spmTimes && mode <= spmByYears ? kLetters[mode - spmTimes] : ' ';
}

// Items split at ";", blanks and control characters.
std::vector<std::string> SplitEditorItems(const std::string& text) {
    std::vector<std::string> items;
    std::string item;
    for (char ch : text) {
        // Without the cast, bytes above 127 could be negative and pass for control characters.
        const auto u = static_cast<unsigned char>(ch);
        // A run of separators yields no empty item, so "x; y" gives two items although two
        // separators stand between them.
        if (ch == ';' || u <= ' ') {
            if (!item.empty()) items.push_back(item);
            item.clear();
        } else {
            item += ch;
        }
    }
    if (!item.empty()) items.push_back(item);
    return items;
}

int PageOfMode(uint8_t mode) {
    switch (mode) {
    case spmTimes: return 0;
    case spmWeeks: return 2;
    case spmMonths: return 3;
    case spmSingle: return 4;
    // The every-N modes share the page of spmDays, where cmbDay tells them apart.
    default: return 1;
    }
}

}  // namespace

int TfrmSchedPlan::FocusedIndex() const {
    const int row = vstPlanList->currentRow();
    return row >= 0 && row < static_cast<int>(nodes_.size()) ? row : -1;
}

void TfrmSchedPlan::FocusNode(int index) {
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return;
    {
        // The list stays quiet here because NodeFocused is called directly below, which also
        // reloads the controls when the row was already current.
        const QSignalBlocker quiet(vstPlanList);
        vstPlanList->setCurrentRow(index);
    }
    NodeFocused(index);
}

void TfrmSchedPlan::NodeFocused(int index) {
    if (index < 0 || index >= static_cast<int>(nodes_.size())) return ShowNearDate();
    LoadItemCode(nodes_[static_cast<size_t>(index)].Code);
    UpdateActions();
    ShowNearDate();
}

void TfrmSchedPlan::SetPlanCode(const std::string& text) {
    // While this is set PlanModified returns at once, so half-loaded items are not rebuilt from
    // the controls.
    updating_ = true;
    nodes_.clear();
    vstPlanList->clear();
    shownPages_.clear();
    for (const std::string& item : SplitEditorItems(text)) {
        TSchedPlanNode node;
        node.Code = ConvertPlanItem(item);
        node.Changed = node.Code != item;
        DescribeNode(node);
        nodes_.push_back(node);
        vstPlanList->addItem(QString::fromStdString(node.Description));
    }
    loadedPlan_ = text;
    updating_ = false;
    if (!nodes_.empty()) {
        FocusNode(0);
        // The first item is read back from the controls, so its code takes the form the editor
        // writes. Changed compares it with the text as given, not with the converted code.
        TSchedPlanNode& first = nodes_.front();
        const std::string loaded = SplitEditorItems(text).front();
        first.Mode = mode_;
        first.Code = BuildItemCode();
        first.Changed = first.Code != loaded;
        DescribeNode(first);
        vstPlanList->item(0)->setText(QString::fromStdString(first.Description));
    }
    CheckDuplicates();
    valid_ = IsPlanValid();
    UpdateActions();
    ShowNearDate();
    // Cleared last, because ShowNearDate sets it by comparing the joined code with the loaded
    // text.
    changed_ = false;
}

std::string TfrmSchedPlan::GetPlanCode() const {
    std::string code;
    for (const TSchedPlanNode& node : nodes_) code += (code.empty() ? "" : "; ") + node.Code;
    return code;
}

std::string TfrmSchedPlan::DescribePlan() const {
    std::string text;
    for (const TSchedPlanNode& node : nodes_) text += "; " + node.Description;
    if (!text.empty()) text.erase(0, 2);
    return text.size() > kMaxPlanCode ? text.substr(0, kMaxPlanCode) : text;
}

void TfrmSchedPlan::DescribeNode(TSchedPlanNode& node) const {
    // The letter comes from the editor's mode_, not from node.Mode, so mode_ has to be right
    // before the call.
    node.Description = DescribePlanItem(node.Code, ModeLetter(mode_), GetPlanCode());
}

void TfrmSchedPlan::SetNearDateFormat(const std::string& format) {
    if (format == nearDateFormat_) return;
    nearDateFormat_ = format;
    ShowNearDate();
}

void TfrmSchedPlan::ShowPage(uint8_t mode) {
    mode_ = mode;
    pcPlan->setCurrentIndex(PageOfMode(mode));
    QRadioButton* const buttons[] = {rbTimes, rbDays, rbWeeks, rbMonths, rbSingle};
    QRadioButton* button = buttons[PageOfMode(mode)];
    const QSignalBlocker quiet(button);
    button->setChecked(true);
    // Pages are remembered rather than modes, so spmDays and spmByWeeks count as one page already
    // shown.
    if (std::find(shownPages_.begin(), shownPages_.end(), PageOfMode(mode)) == shownPages_.end())
        shownPages_.push_back(static_cast<uint8_t>(PageOfMode(mode)));
}

void TfrmSchedPlan::SetMode(uint8_t mode) {
    // Has to be read before ShowPage, which adds the page to shownPages_.
    const bool firstTime =
        std::find(shownPages_.begin(), shownPages_.end(), PageOfMode(mode)) == shownPages_.end();
    ShowPage(mode);
    {
        const QSignalBlocker quiet(cmbWeekInMonth);
        cmbWeekInMonth->setCurrentIndex(0);
    }
    // A page shown before keeps what its controls hold; the default code is loaded on the first
    // visit.
    if (firstTime) LoadItemCode(DefaultItemCode(mode));
    if (mode == spmDays || mode >= spmByWeeks) {
        const QSignalBlocker quiet(cmbDay);
        // PlanModified reads the mode back from this box, so it must agree first: spmByMonths (14)
        // gives index 2.
        cmbDay->setCurrentIndex(mode == spmDays ? 0 : mode - spmByWeeks + 1);
    }
    PlanModified();
}

void TfrmSchedPlan::UpdateRelOffset() {
    const bool periodic = mode_ == spmByWeeks || mode_ == spmByMonths || mode_ == spmByYears;
    const bool all = DaysToken() == "Week" && MonthsToken() == "Year";
    for (QWidget* w : std::initializer_list<QWidget*>{lbRelOffset, chkRelOffsetBef, chkRelOffsetAft, chkRelOffsetNext}) {
        w->setVisible(periodic);
        w->setEnabled(!all);
    }
}

void TfrmSchedPlan::UpdateFilterButtons() {
    btnMonthsFilter->setVisible(mode_ != spmSingle && mode_ != spmByYears);
    btnDaysFilter->setVisible(mode_ != spmByWeeks);
    bool anyDay = false, anyMonth = false;
    for (QCheckBox* b : chkDays) anyDay = anyDay || b->isChecked();
    for (QCheckBox* b : chkMonths) anyMonth = anyMonth || b->isChecked();
    btnDaysPlan->setEnabled(anyDay);
    btnMonthsPlan->setEnabled(anyMonth);
}

void TfrmSchedPlan::PlanModified() {
    if (updating_) return;
    if (mode_ == spmDays || mode_ >= spmByWeeks) {
        const int index = cmbDay->currentIndex();
        // The reverse of the step in SetMode: index 2 gives 13 + 2 - 1 = 14, spmByMonths. The page
        // is switched before the code is rebuilt and described under the new mode.
        const uint8_t mode = index <= 0 ? spmDays : static_cast<uint8_t>(spmByWeeks + index - 1);
        if (mode != mode_) ShowPage(mode);
    }
    UpdateRelOffset();
    if (const int i = FocusedIndex(); i >= 0) {
        TSchedPlanNode& node = nodes_[static_cast<size_t>(i)];
        node.Mode = mode_;
        node.Code = BuildItemCode();
        node.Changed = true;
        DescribeNode(node);
        vstPlanList->item(i)->setText(QString::fromStdString(node.Description));
    }
    CheckDuplicates();
    valid_ = IsPlanValid();
    if (mode_ == spmWeeks) {
        // Refilling the box may signal a change, and the flag stops that from entering
        // PlanModified again.
        updating_ = true;
        FillWeekInMonthItems();
        updating_ = false;
    }
    UpdateFilterButtons();
    ShowNearDate();
    UpdateActions();
    if (OnPlanModified) OnPlanModified();
}

void TfrmSchedPlan::CheckDuplicates() {
    for (size_t i = 0; i < nodes_.size(); ++i) {
        TSchedPlanNode& node = nodes_[i];
        node.Length = static_cast<int>(node.Code.size());
        // Case does not count, and both items of a pair get -1, not just the later one. The first
        // match ends the search, since Length is then below zero.
        for (size_t j = 0; j < nodes_.size() && node.Length > 0; ++j)
            if (j != i && SameTextAscii(nodes_[j].Code, node.Code)) node.Length = -1;
        if (node.Code.empty()) node.Length = -1;
    }
}

bool TfrmSchedPlan::IsPlanValid() const {
    size_t sum = 0;
    for (const TSchedPlanNode& node : nodes_) {
        if (node.Length <= 0) return false;
        sum += node.Code.size() + 1;
    }
    // Each item counts its length plus one: a single code of 253 characters gives 254 and passes,
    // one of 254 does not. A plan without items passes as well.
    return sum < 255;
}

std::string TfrmSchedPlan::NearDateText() const { return pnlNearDateTime->text().toStdString(); }

void TfrmSchedPlan::ShowNearDate() {
    pcFilter->setVisible(FocusedIndex() >= 0);
    const std::string code = GetPlanCode();
    std::string text;
    if (code.empty()) {
        text = LangConst("STR_EMPTYPLAN");
    } else if (code.size() < kMaxPlanCode) {
        TDateTime date = RefDateTime();
        bool found = false;
        try {
            // date goes in as the moment to search from and comes back as the next run. An
            // exception counts as an invalid plan.
            found = GetNearestPlanDate(code, date);
        } catch (const std::exception&) {
            found = false;
        }
        if (found) {
            text = LangFormat("STR_NEARDATETIME", {FormatDateTime(nearDateFormat_, date, *RegionalSettings())});
        } else {
            text = LangConst("STR_INVALIDPLAN");
            valid_ = false;
        }
    } else {
        text = LangConst("STR_LONGPLANCODE");
    }
    pnlNearDateTime->setText(QString::fromStdString(text));
    changed_ = code != loadedPlan_;
}

void TfrmSchedPlan::UpdateActions() {
    const bool empty = nodes_.empty();
    bool add = empty;
    if (!empty) {
        switch (mode_) {
        case spmTimes: case spmByWeeks: case spmByMonths: case spmByYears: add = false; break;
        // Further items can be added to a daily plan only when its interval is 1; the interval box
        // is locked below once there are two.
        case spmDays: add = speDay->value() == 1; break;
        default: add = true;
        }
    }
    actAddPlan->setEnabled(add);
    actDelPlan->setEnabled(FocusedIndex() >= 0 && nodes_.size() > 1);
    // With several items the modes must go together: days only with days, once only with once,
    // while a week in the month and a day of the month may be mixed.
    const bool one = nodes_.size() <= 1;
    rbTimes->setEnabled(one);
    speDay->setEnabled(one);
    if (one) {
        for (QRadioButton* b : {rbDays, rbWeeks, rbMonths, rbSingle}) b->setEnabled(true);
    } else if (mode_ == spmDays) {
        for (QRadioButton* b : {rbWeeks, rbMonths, rbSingle}) b->setEnabled(false);
        rbDays->setEnabled(true);
    } else if (mode_ == spmSingle) {
        for (QRadioButton* b : {rbDays, rbWeeks, rbMonths}) b->setEnabled(false);
        rbSingle->setEnabled(true);
    } else {
        rbWeeks->setEnabled(true);
        rbMonths->setEnabled(true);
        rbDays->setEnabled(false);
        rbSingle->setEnabled(false);
    }
}

void TfrmSchedPlan::AddPlan() {
    TSchedPlanNode node;
    node.Mode = mode_ == spmNone ? spmTimes : mode_;
    // The default code is a starting point: focusing loads it into the controls, and PlanModified
    // then rebuilds and describes it as part of the plan.
    node.Code = DefaultItemCode(node.Mode);
    DescribeNode(node);
    nodes_.push_back(node);
    vstPlanList->addItem(QString::fromStdString(node.Description));
    FocusNode(static_cast<int>(nodes_.size()) - 1);
    PlanModified();
}

void TfrmSchedPlan::DeletePlan() {
    const int i = FocusedIndex();
    // The last item cannot be deleted, so the editor keeps something to edit.
    if (i < 0 || nodes_.size() <= 1) return;
    nodes_.erase(nodes_.begin() + i);
    {
        const QSignalBlocker quiet(vstPlanList);
        // takeItem hands the row over to the caller, hence the delete. Signals are held because
        // the current row may move meanwhile.
        delete vstPlanList->takeItem(i);
    }
    // The item that moved into the gap gets the focus, or the new last one: deleting index 2 of
    // three focuses index 1.
    FocusNode(std::min(i, static_cast<int>(nodes_.size()) - 1));
    // The twin of a deleted duplicate may be valid again, so all lengths are worked out anew.
    CheckDuplicates();
    valid_ = IsPlanValid();
    ShowNearDate();
    UpdateActions();
    if (OnPlanModified) OnPlanModified();
}

}  // namespace kx
