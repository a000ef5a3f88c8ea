// The plan editor's controls: the item list, the mode buttons, one page per
// mode and the two filter pages; and what their changes set off.
#include "client/ui/scheduling/sched_plan_frame.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/ui/controls/typed_date_entry.h"

namespace kx {

namespace {

// def is the built-in caption handed along with the lookup, so each control names its own fallback
// text.
QString PlanText(const char* component, const char* def) {
    return QString::fromStdString(LangComponentProperty("TfrmSchedPlan", component, "Caption", def));
}

// Returns the pointer with its own type, so a control can be created, named and stored in one
// expression.
template <class T>
T* PlanNamed(T* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

// The picker has no parent yet; it gets one when the caller puts it into a page's layout. The same
// holds for DatePicker().
QTimeEdit* TimePicker(const char* name) {
    auto* picker = PlanNamed(new QTimeEdit, name);
    picker->setDisplayFormat("HH:mm");
    TTypedDateEntry::Attach(picker);
    return picker;
}

QDateEdit* DatePicker(const char* name) {
    auto* picker = PlanNamed(new QDateEdit, name);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat("d.M.yyyy");
    TTypedDateEntry::Attach(picker);
    return picker;
}

// Both day tables start with Monday, like the day tokens of the item code. All of them are indexed
// by the position in chkDays, so they can only be reordered together.
const char* const kDayNames[7] = {"chkMon", "chkTue", "chkWed", "chkThu", "chkFri", "chkSat", "chkSun"};
const char* const kDayCaptions[7] = {"Po", "Út", "St", "Čt", "Pá", "So", "Ne"};
const char* const kMonthCaptions[12] = {"Leden", "Únor", "Březen", "Duben", "Květen", "Červen",
                                        "Červenec", "Srpen", "Září", "Říjen", "Listopad", "Prosinec"};

}  // namespace

// The order matters: Connect() needs every control to exist, and Retranslate() fills in the texts
// that CreateControls() leaves empty.
TfrmSchedPlan::TfrmSchedPlan(QWidget* parent) : QWidget(parent) {
    setObjectName("frmSchedPlan");
    CreateControls();
    Connect();
    Retranslate();
}

// Each button takes its text, enabled state and click from its action, so the action is the only
// thing to connect or switch. The returned layout has no parent, and the caller must add it to
// another one.
QHBoxLayout* SchedActionButtons(std::initializer_list<QAction*> actions) {
    auto* buttons = new QHBoxLayout;
    for (QAction* action : actions) {
        auto* button = new QToolButton;
        button->setDefaultAction(action);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    return buttons;
}

// Builds the list on the left and the editor on the right, at widths of 1 to 2. The editor is a
// stack of three pages, and the first of these holds a second stack with one page per kind of
// plan.
void TfrmSchedPlan::CreateControls() {
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    vstPlanList = PlanNamed(new QListWidget, "vstPlanList");
    vstPlanList->setAccessibleName("Plán");
    left->addWidget(vstPlanList);
    actAddPlan = new QAction(this);
    actAddPlan->setObjectName("actAddPlan");
    actDelPlan = new QAction(this);
    actDelPlan->setObjectName("actDelPlan");
    left->addLayout(SchedActionButtons({actAddPlan, actDelPlan}));
    layout->addLayout(left, 1);

    auto* right = new QVBoxLayout;
    pcFilter = PlanNamed(new QStackedWidget, "pcFilter");
    auto* planPage = new QWidget;
    auto* planLayout = new QVBoxLayout(planPage);
    auto* modes = new QHBoxLayout;
    auto* modeGroup = new QButtonGroup(this);
    // Numbers the buttons 0 to 4. The click handler below adds spmTimes to that number, so the
    // buttons must stay in the order of the mode values, which have to be consecutive.
    int tag = 0;
    for (QRadioButton** button : {&rbTimes, &rbDays, &rbWeeks, &rbMonths, &rbSingle}) {
        static const char* const kNames[] = {"rbTimes", "rbDays", "rbWeeks", "rbMonths", "rbSingle"};
        *button = PlanNamed(new QRadioButton, kNames[tag]);
        modeGroup->addButton(*button, tag++);
        modes->addWidget(*button);
    }
    planLayout->addLayout(modes);
    pcPlan = PlanNamed(new QStackedWidget, "pcPlan");
    pcPlan->addWidget(CreateTimesPage());
    pcPlan->addWidget(CreateDaysPage());
    pcPlan->addWidget(CreateWeeksPage());
    pcPlan->addWidget(CreateMonthsPage());
    pcPlan->addWidget(CreateSinglePage());
    planLayout->addWidget(pcPlan);
    auto* filters = new QHBoxLayout;
    btnDaysFilter = PlanNamed(new QPushButton, "btnDaysFilter");
    btnMonthsFilter = PlanNamed(new QPushButton, "btnMonthsFilter");
    filters->addWidget(btnDaysFilter);
    filters->addWidget(btnMonthsFilter);
    filters->addStretch();
    planLayout->addLayout(filters);
    planLayout->addStretch();
    // The page numbers are used as plain literals in Connect(): 0 is the plan, 1 the days filter
    // and 2 the months filter.
    pcFilter->addWidget(planPage);
    pcFilter->addWidget(CreateDaysFilterPage());
    pcFilter->addWidget(CreateMonthsFilterPage());
    right->addWidget(pcFilter);
    pnlNearDateTime = PlanNamed(new QLabel, "pnlNearDateTime");
    right->addWidget(pnlNearDateTime);
    layout->addLayout(right, 2);
    // idClicked comes from clicks and not from setChecked, so selecting a mode button in code does
    // not change the mode through here.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int id) {
        if (updating_) return;
        SetMode(static_cast<uint8_t>(id + spmTimes));
    });
}

QWidget* TfrmSchedPlan::CreateTimesPage() {
    auto* page = new QWidget;
    auto* form = new QFormLayout(page);
    dtpTimeInterval = TimePicker("dtpTimeInterval");
    form->addRow(new QLabel(PlanText("lbTimeInterval", "Repeat after:")), dtpTimeInterval);
    chkTimeFrom = PlanNamed(new QCheckBox, "chkTimeFrom");
    dtpTimeFrom = TimePicker("dtpTimeFrom");
    // The tick box stands in the form's label column, so it serves as the picker's caption and its
    // switch.
    form->addRow(chkTimeFrom, dtpTimeFrom);
    chkTimeInto = PlanNamed(new QCheckBox, "chkTimeInto");
    dtpTimeInto = TimePicker("dtpTimeInto");
    form->addRow(chkTimeInto, dtpTimeInto);
    return page;
}

QWidget* TfrmSchedPlan::CreateDaysPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    speDay = PlanNamed(new QSpinBox, "speDay");
    // The upper limit keeps the count within the three digits that LoadItemCode() reads back.
    speDay->setRange(1, 999);
    cmbDay = PlanNamed(new QComboBox, "cmbDay");
    // Only the places are made here; Retranslate() sets the texts. Their order is fixed by
    // LoadItemCode(): 0 for days, 1 for weeks, 2 for months and 3 for years.
    for (int i = 0; i < 4; ++i) cmbDay->addItem({});
    row->addWidget(speDay);
    row->addWidget(cmbDay);
    dtpDayTime = TimePicker("dtpDayTime");
    chbDateUseTime = PlanNamed(new QCheckBox, "chbDateUseTime");
    row->addWidget(chbDateUseTime);
    row->addWidget(dtpDayTime);
    row->addStretch();
    layout->addLayout(row);
    lbRelOffset = PlanNamed(new QLabel, "lbRelOffset");
    layout->addWidget(lbRelOffset);
    chkRelOffsetBef = PlanNamed(new QRadioButton, "chkRelOffsetBef");
    chkRelOffsetAft = PlanNamed(new QRadioButton, "chkRelOffsetAft");
    chkRelOffsetNext = PlanNamed(new QRadioButton, "chkRelOffsetNext");
    // Qt makes radio buttons with the same parent exclusive. These three sit on their own page and
    // so form a group apart from the mode buttons.
    for (QRadioButton* b : {chkRelOffsetBef, chkRelOffsetAft, chkRelOffsetNext}) layout->addWidget(b);
    return page;
}

QWidget* TfrmSchedPlan::CreateWeeksPage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    cmbWeekInMonth = PlanNamed(new QComboBox, "cmbWeekInMonth");
    // Five entries, matching the five parts FillWeekInMonthItems() writes and the index range the
    // loader clamps to.
    for (int i = 0; i < 5; ++i) cmbWeekInMonth->addItem({});
    row->addWidget(cmbWeekInMonth);
    chbWeekUseTime = PlanNamed(new QCheckBox, "chbWeekUseTime");
    dtpWeekTime = TimePicker("dtpWeekTime");
    row->addWidget(chbWeekUseTime);
    row->addWidget(dtpWeekTime);
    row->addStretch();
    return page;
}

QWidget* TfrmSchedPlan::CreateMonthsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* row = new QHBoxLayout;
    dtpDateDay = DatePicker("dtpDateDay");
    // Replaces the full date format, because only the day counts here. The month and year stay
    // hidden; loading an item sets them to December 1980, so that days up to 31 can be chosen.
    dtpDateDay->setDisplayFormat("d.");
    row->addWidget(dtpDateDay);
    chbMonthUseTime = PlanNamed(new QCheckBox, "chbMonthUseTime");
    dtpDateTime = TimePicker("dtpDateTime");
    row->addWidget(chbMonthUseTime);
    row->addWidget(dtpDateTime);
    row->addStretch();
    layout->addLayout(row);
    chkMonthReverse = PlanNamed(new QCheckBox, "chkMonthReverse");
    layout->addWidget(chkMonthReverse);
    return page;
}

QWidget* TfrmSchedPlan::CreateSinglePage() {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    dtpSingleDate = DatePicker("dtpSingleDate");
    row->addWidget(dtpSingleDate);
    chbSingleUseTime = PlanNamed(new QCheckBox, "chbSingleUseTime");
    dtpSingleTime = TimePicker("dtpSingleTime");
    row->addWidget(chbSingleUseTime);
    row->addWidget(dtpSingleTime);
    row->addStretch();
    return page;
}

QWidget* TfrmSchedPlan::CreateDaysFilterPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* days = new QHBoxLayout;
    for (int i = 0; i < 7; ++i) {
        chkDays[i] = PlanNamed(new QCheckBox(QString::fromUtf8(kDayCaptions[i])), kDayNames[i]);
        // Ticked before Connect() runs, so no handler fires. With all seven on, the days token is
        // "Week", meaning no restriction.
        chkDays[i]->setChecked(true);
        days->addWidget(chkDays[i]);
    }
    layout->addLayout(days);
    layout->addWidget(new QLabel(PlanText("lbOffset", "V zakázané dny:")));
    // Tick boxes and not radio buttons, because both may be off. Their mutual exclusion is wired
    // by hand in Connect().
    chkOffsetBef = PlanNamed(new QCheckBox, "chkOffsetBef");
    chkOffsetAft = PlanNamed(new QCheckBox, "chkOffsetAft");
    layout->addWidget(chkOffsetBef);
    layout->addWidget(chkOffsetAft);
    btnDaysPlan = PlanNamed(new QPushButton, "btnDaysPlan");
    layout->addWidget(btnDaysPlan, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

QWidget* TfrmSchedPlan::CreateMonthsFilterPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        chkMonths[i] = new QCheckBox(QString::fromUtf8(kMonthCaptions[i]));
        chkMonths[i]->setObjectName(QString("chkMonth%1").arg(i + 1));
        chkMonths[i]->setChecked(true);
        // Fills two columns of six from top to bottom: August, i = 7, lands in row 1 of column 1.
        grid->addWidget(chkMonths[i], i % 6, i / 6);
    }
    layout->addLayout(grid);
    btnMonthsPlan = PlanNamed(new QPushButton, "btnMonthsPlan");
    layout->addWidget(btnMonthsPlan, 0, Qt::AlignLeft);
    layout->addStretch();
    return page;
}

// Wires user edits to PlanModified(). Where a control governs others, its handler first brings
// those into line and reports afterwards, so the code is built from settled controls.
void TfrmSchedPlan::Connect() {
    const auto modified = [this] { PlanModified(); };
    for (QTimeEdit* t : {dtpTimeInterval, dtpTimeFrom, dtpTimeInto, dtpDayTime, dtpWeekTime, dtpDateTime, dtpSingleTime})
        connect(t, &QTimeEdit::timeChanged, this, modified);
    for (QDateEdit* d : {dtpDateDay, dtpSingleDate}) connect(d, &QDateEdit::dateChanged, this, modified);
    connect(speDay, &QSpinBox::valueChanged, this, modified);
    for (QComboBox* c : {cmbDay, cmbWeekInMonth}) connect(c, &QComboBox::currentIndexChanged, this, modified);
    // The list type is spelled out because it mixes tick boxes and radio buttons, from which no
    // common type could be deduced.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{chkMonthReverse, chkRelOffsetBef, chkRelOffsetAft,
                                                                      chkRelOffsetNext})
        connect(b, &QAbstractButton::toggled, this, modified);
    for (QCheckBox* b : chkDays) connect(b, &QCheckBox::toggled, this, [this] {
            UpdateFilterButtons();
            PlanModified();
        });
    for (QCheckBox* b : chkMonths) connect(b, &QCheckBox::toggled, this, [this] {
            UpdateFilterButtons();
            PlanModified();
        });
    connect(chkTimeFrom, &QCheckBox::toggled, this, [this](bool on) {
        dtpTimeFrom->setEnabled(on);
        chkTimeInto->setEnabled(on);
        // An end without a start cannot be written in the item code, so removing the start removes
        // the end too. This runs the handler below with on = false, which does not reach back
        // here.
        if (!on) chkTimeInto->setChecked(false);
        PlanModified();
    });
    connect(chkTimeInto, &QCheckBox::toggled, this, [this](bool on) {
        dtpTimeInto->setEnabled(on);
        // The other half of that rule: ticking the end brings the start with it. The start's
        // handler leaves the end ticked, so the two do not chase each other.
        if (on && !chkTimeFrom->isChecked()) chkTimeFrom->setChecked(true);
        PlanModified();
    });
    // The two shifts exclude each other; every N days with N above 1 keeps one.
    const auto shift = [this](QCheckBox* self, QCheckBox* other) {
        connect(self, &QCheckBox::toggled, this, [this, self, other](bool on) {
            // Loading code sets both boxes itself; without this test the rule below could change
            // what has just been loaded.
            if (updating_) return;
            // Keeps the partner's handler from answering the change made here. The flag was known
            // to be false, so it can simply be cleared afterwards.
            updating_ = true;
            if (on) other->setChecked(false);
            else if (mode_ == spmDays && speDay->value() > 1) other->setChecked(true);
            updating_ = false;
            (void)self;
            PlanModified();
        });
    };
    shift(chkOffsetBef, chkOffsetAft);
    shift(chkOffsetAft, chkOffsetBef);
    const auto useTime = [this](QCheckBox* box, QTimeEdit* picker) {
        // The box already has its new state at this point; SetUseTime() adds the picker's state
        // and time. The change is reported once more after that, with the flag released.
        connect(box, &QCheckBox::toggled, this, [this, box, picker](bool on) {
            if (updating_) return;
            SetUseTime(box, picker, on);
            PlanModified();
        });
    };
    useTime(chbDateUseTime, dtpDayTime);
    useTime(chbWeekUseTime, dtpWeekTime);
    useTime(chbMonthUseTime, dtpDateTime);
    useTime(chbSingleUseTime, dtpSingleTime);
    connect(btnDaysFilter, &QPushButton::clicked, this, [this] { OpenFilterPage(1); });
    connect(btnMonthsFilter, &QPushButton::clicked, this, [this] { OpenFilterPage(2); });
    // Going back only changes the page. The filter ticks took effect as they were made, so there
    // is nothing to confirm.
    for (QPushButton* b : {btnDaysPlan, btnMonthsPlan})
        connect(b, &QPushButton::clicked, this, [this] { pcFilter->setCurrentIndex(0); });
    connect(actAddPlan, &QAction::triggered, this, [this] { AddPlan(); });
    connect(actDelPlan, &QAction::triggered, this, [this] { DeletePlan(); });
    // Code that rebuilds or selects rows sets updating_ to keep the selection change to itself.
    // The row is -1 when no item is current.
    connect(vstPlanList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!updating_) NodeFocused(row);
    });
}

// Visibility is decided at each opening, since mode and count may have changed in between: every
// day hides the shift boxes, every 2 days shows them. The modes by weeks, months and years use the
// radio buttons on their own page instead.
void TfrmSchedPlan::OpenFilterPage(int page) {
    const bool shifts = ShiftApplies();
    chkOffsetBef->setVisible(shifts);
    chkOffsetAft->setVisible(shifts);
    pcFilter->setCurrentIndex(page);
}

// Can be called again at any time, for instance by DoSchedulePlan() right after the constructor.
// It replaces texts in place, so ticks, selected entries and the list's rows remain. The flag
// marks the changes as not coming from the user.
void TfrmSchedPlan::Retranslate() {
    const bool was = updating_;
    updating_ = true;
    rbTimes->setText(PlanText("rbTimes", "Times"));
    rbDays->setText(PlanText("rbDays", "Days"));
    rbWeeks->setText(PlanText("rbWeeks", "Weeks"));
    rbMonths->setText(PlanText("rbMonths", "Months"));
    rbSingle->setText(PlanText("rbSingle", "Single"));
    chkTimeFrom->setText(PlanText("chkTimeFrom", "from:"));
    chkTimeInto->setText(PlanText("chkTimeInto", "to:"));
    // The leading dot continues the number in the box before it, so that 3 reads as "3. day".
    static const char* const kDayItems[4] = {". day", ". week", ". month", ". year"};
    for (int i = 0; i < 4; ++i)
        cmbDay->setItemText(i, QString::fromStdString(LangComponentProperty("TfrmSchedPlan", "cmbDay",
                                                                            "Items" + std::to_string(i), kDayItems[i])));
    // The four boxes share a single translation entry, although each has its own object name.
    for (QCheckBox* b : {chbDateUseTime, chbWeekUseTime, chbMonthUseTime, chbSingleUseTime})
        b->setText(PlanText("chbUseTime", "použít čas"));
    lbRelOffset->setText(PlanText("lbRelOffset", "V zakázané dny naplánovat:"));
    chkRelOffsetBef->setText(PlanText("chkRelOffsetBef", "Prev possible day (affect next periods)"));
    chkRelOffsetAft->setText(PlanText("chkRelOffsetAft", "Next possible day  (affect next periods)"));
    chkRelOffsetNext->setText(PlanText("chkRelOffsetNext", "Next by period"));
    chkMonthReverse->setText(PlanText("chkMonthReverse", "Počítat od konce měsíce"));
    chkOffsetBef->setText(PlanText("chkOffsetBef", " naplánovat dříve"));
    chkOffsetAft->setText(PlanText("chkOffsetAft", " naplánovat později"));
    btnDaysPlan->setText(PlanText("btnDaysPlan", "Plan"));
    btnMonthsPlan->setText(PlanText("btnMonthsPlan", "Plan"));
    btnDaysFilter->setText(PlanText("btnDaysFilter", "Dny..."));
    btnMonthsFilter->setText(PlanText("btnMonthsFilter", "Měsíce..."));
    actAddPlan->setText(PlanText("actAddPlan", "Přidat"));
    actDelPlan->setText(PlanText("actDelPlan", "Odebrat"));
    // Has its own call because these texts depend on the ticked days as well as on the language.
    FillWeekInMonthItems();
    // The stored descriptions are themselves translated text, so they are made anew before being
    // copied to the rows.
    for (TSchedPlanNode& node : nodes_) DescribeNode(node);
    // Row i shows nodes_[i]. Both lengths are tested, so a list and node set of different sizes do
    // not lead to access past the end.
    for (int i = 0; i < vstPlanList->count() && i < static_cast<int>(nodes_.size()); ++i)
        vstPlanList->item(i)->setText(QString::fromStdString(nodes_[static_cast<size_t>(i)].Description));
    ShowNearDate();
    // Restores the caller's value, so a call made during another update does not end that update
    // early.
    updating_ = was;
}

}  // namespace kx
