/*
 * Keeps the table from stored class names to functions that create the matching Qt objects.
 * Registry() builds the table on first use, placeholders first and real widgets over them, and
 * later calls share the same one. Registration and lookup both go through the upper-cased name, so
 * the spelling given at registration survives in Name alone. An entry may be replaced at run time,
 * and a pointer handed out earlier by FindFormComponentClass then shows the replacement.
 */
#include "common/ui/components/component_registry.h"

#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/components/component_placeholders.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/splitter_ex.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

// T must derive from QObject and have a constructor callable without arguments. Each call of the
// returned maker creates a new object, which the caller has to own or give a parent.
template <class T>
TComponentMaker Make() {
    return [] { return static_cast<QObject*>(new T); };
}

QObject* MakeLabel() {
    auto* label = new QLabel;
    // A QLabel centres its text vertically unless told otherwise, so the top alignment has to be
    // set here.
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QObject* MakeListView() {
    auto* view = new QTreeWidget;
    view->setRootIsDecorated(false);
    view->setHeaderHidden(true);  // ViewStyle vsIcon until told otherwise
    return view;
}

using TRegistry = std::map<std::string, TComponentClass>;

// Assigns the whole entry, so registering a name again replaces its maker and placeholder flag and
// sets DefaultAlign back to 0.
void Add(TRegistry& registry, std::string_view name, TComponentMaker make, bool placeholder = false) {
    registry[AsciiUpperCase(name)] = {std::string(name), std::move(make), placeholder};
}

TComponentMaker PlaceholderMaker(std::string name) {
    const bool dropDown = SameTextAscii(name, "TSelectObjectEdit");
    // The name is captured by value because the maker outlives this call.
    return [name, dropDown] { return static_cast<QObject*>(new TComponentPlaceholder(name, dropDown)); };
}

TRegistry& Registry() {
    static TRegistry registry = [] {
        TRegistry r;
        // Placeholders go in first, so a class that also has a real widget below is overwritten by
        // it. The other way round the placeholder would win.
        for (const std::string& name : PlaceholderClassNames()) Add(r, name, PlaceholderMaker(name), true);
        Add(r, "TForm", Make<QWidget>());
        Add(r, "TFrame", Make<QWidget>());
        Add(r, "TPanel", Make<TVclPanel>());
        Add(r, "TJvXPContainer", Make<TVclPanel>());
        Add(r, "TGroupBox", Make<QGroupBox>());
        Add(r, "TScrollBox", Make<TVclScrollBox>());
        Add(r, "TBevel", Make<TVclBevel>());
        Add(r, "TPageControl", Make<QTabWidget>());
        Add(r, "TTabSheet", Make<QWidget>());
        Add(r, "TLabel", MakeLabel);
        Add(r, "TButton", Make<QPushButton>());
        Add(r, "TJvXPButton", Make<QPushButton>());
        Add(r, "TEdit", Make<QLineEdit>());
        Add(r, "TMemo", Make<QPlainTextEdit>());
        Add(r, "TRichEdit30", Make<TRichTextEdit>());
        Add(r, "TComboBox", Make<QComboBox>());
        Add(r, "TListBox", Make<QListWidget>());
        Add(r, "TCheckListBox", Make<QListWidget>());
        Add(r, "TCheckBox", Make<QCheckBox>());
        Add(r, "TRadioButton", Make<QRadioButton>());
        Add(r, "TRadioGroup", Make<TVclRadioGroup>());
        Add(r, "TMonthCalendar", Make<QCalendarWidget>());
        Add(r, "TImage", Make<TVclImage>());
        Add(r, "TListView", MakeListView);
        Add(r, "TTreeView", Make<QTreeWidget>());
        Add(r, "TAdvStringGrid", Make<QTableWidget>());
        Add(r, "TToolBar", Make<QToolBar>());
        // The key must be written in upper case, as any other spelling would add a new entry. The
        // line has to follow the Add above, which resets the alignment.
        r["TTOOLBAR"].DefaultAlign = alTop;
        Add(r, "TToolButton", Make<QToolButton>());
        Add(r, "TMainMenu", Make<QMenuBar>());
        Add(r, "TPopupMenu", Make<QMenu>());
        Add(r, "TMenuItem", Make<QAction>());
        Add(r, "TImageList", Make<TVclImageList>());
        Add(r, "TSplitter", Make<TSplitterEx>());
        Add(r, "TProgressBar", Make<QProgressBar>());
        Add(r, "TDateTimePickerEx", Make<TDateTimePickerEx>());
        Add(r, "TVirtualStringTree", Make<TVirtualStringTree>());
        return r;
    }();
    return registry;
}

}  // namespace

void RegisterFormComponentClass(std::string_view className, TComponentMaker make) {
    Add(Registry(), className, std::move(make));
}

TComponentClass PlaceholderClass(std::string_view className) {
    return {std::string(className), PlaceholderMaker(std::string(className)), true};
}

void RegisterPlaceholderClass(std::string_view className) {
    Add(Registry(), className, PlaceholderMaker(std::string(className)), true);
}

const TComponentClass* FindFormComponentClass(std::string_view className) {
    const auto it = Registry().find(AsciiUpperCase(className));
    return it == Registry().end() ? nullptr : &it->second;
}

std::vector<std::string> FormComponentClassNames() {
    std::vector<std::string> names;
    // The order is that of the upper-cased keys, while the names keep the case they were
    // registered in.
    for (const auto& [key, cls] : Registry()) names.push_back(cls.Name);
    return names;
}

}  // namespace kx
