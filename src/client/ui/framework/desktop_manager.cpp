/*
 * Maintains the desktop files of a folder, the chosen desktop and the keys that tie open windows
 * to stored sections. A pick in the combo box or menu leads to SetDesktopName, which sets the
 * file, calls Load and then marks the choice in both controls. UpdateDesktopList refills the
 * controls whenever the folder or a control changes. NumberedForms gives each open window a key
 * such as "TfrmX.2", by which loading finds it again. The flags choosing_ and active_ keep a
 * choice or load from starting inside another.
 */
#include "client/ui/framework/desktop_manager.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QMenu>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <filesystem>
#include <map>

#include "common/logging/class_name.h"
#include "common/text/text_case.h"

namespace kx {

namespace fs = std::filesystem;

TDesktopManager::TDesktopManager(QObject* owner) : QObject(owner) {}

TDesktopManager::~TDesktopManager() {
    if (comboBox_) QObject::disconnect(comboConnection_);
}

void TDesktopManager::SetDirectory(const std::string& directory) {
    directory_ = directory;
    // DesktopFile simply joins folder, name and extension, so the folder must end in a slash.
    if (!directory_.empty() && directory_.back() != '/') directory_ += '/';
    if (!directory_.empty()) {
        std::error_code ec;
        // A failure is not reported here; UpdateDesktopList then finds no folder and offers no
        // desktops.
        fs::create_directories(directory_, ec);
    }
    UpdateDesktopList();
}

std::string TDesktopManager::DesktopFile(const std::string& name) const {
    return directory_ + name + kDesktopExt;
}

bool TDesktopManager::DesktopExists(const std::string& name) const {
    std::error_code ec;
    return fs::is_regular_file(DesktopFile(name), ec);
}

// Every desktop of the folder, "_Last_" included, sorted by name without
// regard to case.
std::vector<std::string> TDesktopManager::DesktopNames() const {
    std::vector<std::string> names;
    std::error_code ec;
    if (directory_.empty() || !fs::is_directory(directory_, ec)) return names;
    for (const auto& entry : fs::directory_iterator(directory_, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const fs::path& p = entry.path();
        if (SameTextAscii(p.extension().string(), kDesktopExt)) names.push_back(p.stem().string());
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return AsciiLowerCase(a) < AsciiLowerCase(b); });
    return names;
}

void TDesktopManager::SetDesktopName(const std::string& name) {
    // Loading can let events run, so another pick may arrive before this one is done; it is
    // dropped.
    if (choosing_) return;
    choosing_ = true;
    // Clears the flag on every way out, including the early return and an exception.
    struct TReset {
        bool& flag;
        ~TReset() { flag = false; }
    } reset{choosing_};

    std::string chosen = name;
    // An unknown name falls back to the first desktop that is not "_Last_": from "_Last_" and
    // "Work" it takes "Work". If "_Last_" is the only one, nothing is chosen and the current
    // desktop stays.
    if (!DesktopExists(chosen)) {
        const std::vector<std::string> names = DesktopNames();
        chosen.clear();
        if (!names.empty()) chosen = names[0] != kLastDesktop ? names[0] : names.size() > 1 ? names[1] : "";
    }
    if (chosen.empty() || !DesktopExists(chosen)) return;
    // Both are set before Load, which reads fileName_ to find its file.
    desktopName_ = chosen;
    fileName_ = DesktopFile(chosen);
    Load();
    if (!QCoreApplication::closingDown()) SelectInList(chosen);
}

void TDesktopManager::SelectInList(const std::string& name) {
    const QString text = QString::fromStdString(name);
    // ComboChanged disables the box while its own pick is being loaded, so the index is left alone
    // then.
    if (comboBox_ && comboBox_->isEnabled()) {
        const int index = comboBox_->findText(text);
        if (index >= 0) {
            const QSignalBlocker blocker(comboBox_);
            comboBox_->setCurrentIndex(index);
        }
    }
    if (menu_) {
        // Checking one item unchecks the others through the exclusive group. setChecked does not
        // emit triggered, so this does not start another load.
        for (QAction* action : menu_->actions())
            if (action->data().toString() == text) action->setChecked(true);
    }
}

void TDesktopManager::SetAssociatedComboBox(QComboBox* comboBox) {
    // The old box has to be disconnected before the pointer changes; UpdateDesktopList connects
    // the new one.
    if (comboBox_) QObject::disconnect(comboConnection_);
    comboBox_ = comboBox;
    UpdateDesktopList();
}

void TDesktopManager::SetAssociatedMenu(QMenu* menu) {
    menu_ = menu;
    UpdateDesktopList();
}

void TDesktopManager::ComboChanged() {
    QComboBox* combo = comboBox_;
    combo->setEnabled(false);
    SetDesktopName(combo->currentText().toStdString());
    // The member is read again, not the local pointer, because the box may have been taken away
    // during the load.
    if (comboBox_) combo->setEnabled(true);
}

void TDesktopManager::UpdateDesktopList() {
    std::error_code ec;
    const bool folder = !directory_.empty() && fs::is_directory(directory_, ec);
    // A menu with no desktop to offer is left off, not shown empty.
    if (menu_ && !folder) {
        menu_->clear();
        menu_->menuAction()->setVisible(false);
    }
    if (!comboBox_ && !(menu_ && folder)) return;
    // Load does nothing while active_ is false, so refilling the controls cannot start one. The
    // earlier value is put back at the end, since this may run during a load.
    const bool wasActive = active_;
    active_ = false;

    std::vector<std::string> names = DesktopNames();
    // "_Last_" is the file loading falls back on, not a desktop offered for choice.
    std::erase(names, std::string(kLastDesktop));
    if (comboBox_) {
        QObject::disconnect(comboConnection_);
        const QSignalBlocker blocker(comboBox_);
        comboBox_->clear();
        for (const std::string& name : names) comboBox_->addItem(QString::fromStdString(name));
        // Adding the first item makes it current, so the selection is cleared; SelectInList sets
        // it again if the current desktop is in the list.
        comboBox_->setCurrentIndex(-1);
    }
    if (menu_) {
        menu_->clear();
        auto* group = new QActionGroup(menu_);
        for (const std::string& name : names) {
            QString caption = QString::fromStdString(name);
            // Qt takes a single & in a caption as a shortcut mark, so "R&D" is written "R&&D". The
            // plain name goes into the data, which SelectInList compares.
            QAction* item = menu_->addAction(caption.replace('&', "&&"));
            item->setData(QString::fromStdString(name));
            item->setCheckable(true);
            item->setActionGroup(group);
            connect(item, &QAction::triggered, this, [this, name] { SetDesktopName(name); });
        }
        menu_->menuAction()->setVisible(!names.empty());
    }
    if (!fileName_.empty()) SelectInList(fs::path(fileName_).stem().string());
    if (comboBox_)
        comboConnection_ = connect(comboBox_, &QComboBox::textActivated, this, [this] { ComboChanged(); });
    active_ = wasActive;
}

// Lists the windows from newest to oldest, counting dialogs and tool windows but not popups and
// the like. NumberedForms depends on this order.
std::vector<QWidget*> TDesktopManager::ScreenForms() {
    auto isForm = [](QWidget* w) {
        const Qt::WindowType type = w->windowType();
        return w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
    };
    const QWidgetList widgets = QApplication::topLevelWidgets();
    std::vector<QWidget*> forms;
    // Native windows are listed as they were made; windows never shown have
    // none and count as the newest.
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        for (QWidget* w : widgets)
            if (w->windowHandle() == *it && isForm(w)) forms.push_back(w);
    for (QWidget* w : widgets)
        if (!w->windowHandle() && isForm(w)) forms.insert(forms.begin(), w);
    return forms;
}

std::string TDesktopManager::FormSection(QWidget* form) {
    std::string section = ClassNameOfObject(*form);
    // The handler may replace the class name, or empty it to leave the window out of the
    // numbering.
    if (OnGetFormSection) OnGetFormSection(*this, form, section);
    return section;
}

// Counted from the last window the screen lists to the first, so that the
// oldest window of a class is number 1.
std::vector<TDesktopManager::TNumberedForm> TDesktopManager::NumberedForms() {
    const std::vector<QWidget*> forms = ScreenForms();
    std::vector<TNumberedForm> numbered;
    std::map<std::string, int> counts;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        std::string formSection = FormSection(*it);
        if (formSection.empty()) continue;
        // Counts without regard to case, as the keys are compared, while the section keeps its own
        // spelling.
        const int n = ++counts[AsciiLowerCase(formSection)];
        numbered.push_back({*it, formSection + "." + std::to_string(n), formSection});
    }
    return numbered;
}

// Numbers are worked out afresh on each call, so a window's key can change once an older window of
// its section closes.
QWidget* TDesktopManager::FindDesktopForm(const std::string& formSection, int n) {
    const std::string key = formSection + "." + std::to_string(n);
    for (const TNumberedForm& entry : NumberedForms())
        if (SameTextAscii(entry.section, key)) return entry.form;
    return nullptr;
}

void TDesktopManager::SetHomePageTemplate(const std::string& file) {
    if (file == homePageTemplate_) return;
    homePageTemplate_ = file;
    // During a load active_ is false, so the new template is kept in memory but not written to the
    // desktop file.
    if (!active_ || fileName_.empty()) return;
    try {
        IniWriteString(fileName_, "Special.HomePage", "file", file);
    } catch (const std::exception&) {
        // The template is only remembered for the next load.
    }
}

}  // namespace kx
