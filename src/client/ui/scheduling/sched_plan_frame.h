#pragma once
// TfrmSchedPlan: the editor of a schedule plan code. The plan is a list of
// items; the focused one is edited on the page of its mode (several times a
// day, every N days/weeks/months/years, a week in the month, a day of the
// month, once), with the allowed days and months on two filter pages. Each
// item is shown in words and the next run of the whole plan below.
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/text/date_time.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class QToolButton;

namespace kx {

// Modes of the editor: the mode letters of the plan code.
enum TSchedPlanMode : uint8_t {
    spmTimes = 8,    // A
    spmDays = 9,     // B
    spmWeeks = 10,   // C
    spmMonths = 11,  // E
    spmSingle = 12,  // F
    spmByWeeks = 13, // G
    spmByMonths = 14,// I
    spmByYears = 15, // J
    spmNone = 255
};

struct TSchedPlanNode {
    std::string Description;
    std::string Code;
    uint8_t Mode = spmNone;
    bool Changed = false;
    int Length = 0;  // -1 for an empty or duplicate code
};

class TfrmSchedPlan : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSchedPlan(QWidget* parent = nullptr);

    void SetPlanCode(const std::string& text);
    std::string GetPlanCode() const;
    std::string DescribePlan() const;
    void SetNearDateFormat(const std::string& format);
    // 0: now.
    void SetRefDateTime(TDateTime value) { refDateTime_ = value; }
    void Retranslate();
    void AddPlan();
    void DeletePlan();
    // Switches the focused item to another mode.
    void SetMode(uint8_t mode);

    uint8_t Mode() const { return mode_; }
    bool Changed() const { return changed_; }
    bool Valid() const { return valid_; }
    const std::vector<TSchedPlanNode>& Nodes() const { return nodes_; }
    int FocusedIndex() const;
    void FocusNode(int index);
    std::string NearDateText() const;

    std::function<void()> OnPlanModified;

    QListWidget* vstPlanList;
    QRadioButton *rbTimes, *rbDays, *rbWeeks, *rbMonths, *rbSingle;
    QStackedWidget *pcPlan, *pcFilter;
    QTimeEdit *dtpTimeInterval, *dtpTimeFrom, *dtpTimeInto;
    QCheckBox *chkTimeFrom, *chkTimeInto;
    QSpinBox* speDay;
    QComboBox* cmbDay;
    QTimeEdit* dtpDayTime;
    QCheckBox* chbDateUseTime;
    QLabel* lbRelOffset;
    QRadioButton *chkRelOffsetBef, *chkRelOffsetAft, *chkRelOffsetNext;
    QComboBox* cmbWeekInMonth;
    QTimeEdit* dtpWeekTime;
    QCheckBox* chbWeekUseTime;
    QDateEdit* dtpDateDay;
    QCheckBox* chkMonthReverse;
    QTimeEdit* dtpDateTime;
    QCheckBox* chbMonthUseTime;
    QDateEdit* dtpSingleDate;
    QTimeEdit* dtpSingleTime;
    QCheckBox* chbSingleUseTime;
    QCheckBox* chkDays[7];    // Monday .. Sunday
    QCheckBox* chkMonths[12]; // January .. December
    QCheckBox *chkOffsetBef, *chkOffsetAft;
    QPushButton *btnDaysFilter, *btnMonthsFilter, *btnDaysPlan, *btnMonthsPlan;
    QLabel* pnlNearDateTime;
    QAction *actAddPlan, *actDelPlan;

private:
    void CreateControls();
    QWidget* CreateTimesPage();
    QWidget* CreateDaysPage();
    QWidget* CreateWeeksPage();
    QWidget* CreateMonthsPage();
    QWidget* CreateSinglePage();
    QWidget* CreateDaysFilterPage();
    QWidget* CreateMonthsFilterPage();
    void Connect();
    void ShowPage(uint8_t mode);
    void FillWeekInMonthItems();

    std::string BuildItemCode() const;
    std::string DaysToken() const;
    std::string MonthsToken() const;
    std::string ShiftToken() const;
    std::string TimeToken() const;
    bool ShiftApplies() const;
    std::string DefaultItemCode(uint8_t mode) const;
    void LoadItemCode(const std::string& code);
    void LoadTime(const std::string& code, QTimeEdit* picker, QCheckBox* useTime);
    void LoadFilters(const std::string& code);
    void SetUseTime(QCheckBox* box, QTimeEdit* picker, bool on);
    TDateTime RefDateTime() const;

    void PlanModified();
    void NodeFocused(int index);
    void DescribeNode(TSchedPlanNode& node) const;
    void CheckDuplicates();
    bool IsPlanValid() const;
    void ShowNearDate();
    void UpdateActions();
    void UpdateFilterButtons();
    void UpdateRelOffset();
    void OpenFilterPage(int page);

    std::vector<TSchedPlanNode> nodes_;
    uint8_t mode_ = spmNone;
    std::string loadedPlan_;
    bool changed_ = false;
    bool valid_ = false;
    std::string nearDateFormat_ = "d.mmmm yyyy hh:nn";
    TDateTime refDateTime_ = 0;
    bool updating_ = false;
    std::vector<uint8_t> shownPages_;
};

// A row of tool buttons for the actions, pushed to the left.
QHBoxLayout* SchedActionButtons(std::initializer_list<QAction*> actions);

}  // namespace kx
