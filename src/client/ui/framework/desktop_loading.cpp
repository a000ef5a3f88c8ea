// Loading a desktop: closing the windows it does not list, opening and
// restoring those it does, and opening single windows in their stored place.
#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <filesystem>

#include "client/ui/framework/desktop_form.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/framework/owned_window.h"
#include "common/logging/class_name.h"
#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/ui/model/property_paths.h"
#include "client/core/net/event_wait.h"

namespace kx {

namespace {

// The whole text must be a number that fits an int: "-2" gives -2, while "", "12a" and an
// overflowing value give def.
int IntOr(std::string_view text, int def) {
    int value = def;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : def;
}

// LoadFormProperties skips these names, so a window that lists one does not have it set as an
// ordinary property.
bool IsPlacementKey(const std::string& key) {
    for (const char* name : {"State", "Left", "Top", "Right", "Bottom"})
        if (SameTextAscii(key, name)) return true;
    return false;
}

// Windows restored by the first load after start; the rest open later.
bool OpensOnFirstLoad(const std::string& name) {
    // Matches part of the name, because the entries carry a number, as in "TfrmConns.1".
    for (const char* part : {"TfrmMain", "TfrmConns", "TfrmHomePage"})
        if (name.find(part) != std::string::npos) return true;
    return false;
}

// The main window does not repaint while windows come and go.
class TUpdatesLock {
public:
    // Only a lock that really switched the updates off switches them on again, so a nested lock
    // leaves them off until the outer one ends.
    explicit TUpdatesLock(QWidget* window) : window_(window), was_(window && window->updatesEnabled()) {
        if (was_) window_->setUpdatesEnabled(false);
    }
    ~TUpdatesLock() {
        if (was_ && window_) window_->setUpdatesEnabled(true);
    }

private:
    // Turns null if the window is destroyed during the load, which the destructor checks.
    QPointer<QWidget> window_;
    bool was_;
};

void BringToFront(QWidget* form) {
    if (!form->isVisible()) return;
    form->raise();
    form->activateWindow();
}

}  // namespace

// Inactive, and loading one window when asked, until the scope ends.
class TDesktopManager::TBusy {
public:
    // Saves both flags and puts them back on every way out, exceptions included. While active_ is
    // false, a Load or LoadCommandForm started from a handler returns null at once instead of
    // running inside this one.
    TBusy(TDesktopManager& owner, bool oneForm)
        : owner_(owner), active_(owner.active_), oneForm_(owner.loadingOneForm_) {
        owner.active_ = false;
        if (oneForm) owner.loadingOneForm_ = true;
    }
    ~TBusy() {
        owner_.active_ = active_;
        owner_.loadingOneForm_ = oneForm_;
    }

private:
    TDesktopManager& owner_;
    bool active_;
    bool oneForm_;
};

std::string TDesktopManager::FileForLoading() const {
    std::error_code ec;
    if (!fileName_.empty() && std::filesystem::exists(fileName_, ec)) return fileName_;
    return directory_ + kLastDesktop + kDesktopExt;
}

bool TDesktopManager::AnotherMaximized() const {
    const std::vector<QWidget*> forms = ScreenForms();
    return std::any_of(forms.begin(), forms.end(), [this](QWidget* w) {
        return w != mainWindow_ && w->isVisible() && IsShownMaximized(*w);
    });
}

// An empty section loads the whole desktop and returns null; a given section opens one more window
// of that kind and returns it. An exception is logged with the entry being worked on and ends the
// remaining entries, but does not reach the caller.
QWidget* TDesktopManager::Load(const std::string& formSection) {
    if (!active_) return nullptr;
    const bool whole = formSection.empty();
    TBusy busy(*this, !whole);
    if (whole && BeforeLoadDesktop) {
        // Asks again until the handler agrees, letting events run in between so that whatever it
        // waits for can finish. A handler that leaves canContinue alone agrees.
        for (;;) {
            bool canContinue = true;
            BeforeLoadDesktop(*this, canContinue);
            if (canContinue) break;
            WaitForEvents(50);
        }
    }
    TUpdatesLock lock(mainWindow_);
    QWidget* result = nullptr;
    std::string where = formSection;
    try {
        const std::string file = FileForLoading();
        const TIniDocument ini = TIniDocument::Load(file);
        std::vector<std::pair<std::string, std::string>> work;
        bool otherMaximized = false;
        if (!whole) {
            // The new window gets the next free number: with two windows of the section open, the
            // work is entry ".3" with flag 1. No open window has that number, so LoadEntry turns
            // to BeforeLoadForm for a new one.
            int count = 0;
            for (const TNumberedForm& entry : NumberedForms())
                if (SameTextAscii(entry.formSection, formSection)) ++count;
            otherMaximized = AnotherMaximized();
            work.emplace_back(formSection + "." + std::to_string(count + 1), "1");
        } else {
            homePageTemplate_ = ini.ReadString("Special.HomePage", "file", "");
            firstShow_ = ini.ReadBool("Special.HomePage", "firstshow", false);
            // The key is removed once read, so a later load of the same file finds it false.
            if (firstShow_)
                IniUpdate(file, [](TIniDocument& doc) { doc.DeleteKey("Special.HomePage", "firstshow"); });
            work = ini.ReadSectionValues(kVisibleForms);
            // Runs before anything is opened and may change flags in work, so the loop below has
            // to use the list afterwards.
            CloseUnlisted(work);
        }
        for (const auto& [name, value] : work) {
            const int flag = IntOr(value, 0);
            if (flag == 0 || (whole && firstLoad_ && !OpensOnFirstLoad(name))) continue;
            where = name;
            QWidget* form = LoadEntry(ini, name, flag, otherMaximized);
            if (!whole) result = form;
        }
    } catch (const std::exception& e) {
        LogException(e, this, "TDesktopManager.Load " + where);
    }
    if (whole) {
        if (AfterLoadDesktop) AfterLoadDesktop(*this);
        if (!QCoreApplication::closingDown()) firstLoad_ = false;
    }
    return result;
}

// Closes the open windows the work list does not keep open; a window that
// refuses to close is kept open by the list too.
void TDesktopManager::CloseUnlisted(std::vector<std::pair<std::string, std::string>>& work) {
    // The numbered list is taken once, so closing a window does not renumber those still to be
    // compared with the work list.
    for (const TNumberedForm& entry : NumberedForms()) {
        QWidget* form = entry.form;
        if (form->windowFlags() & Qt::WindowStaysOnTopHint) continue;
        auto listed = std::find_if(work.begin(), work.end(),
                                   [&](const auto& item) { return SameTextAscii(item.first, entry.section); });
        // Any value but "0" keeps the window open, including the negative flags.
        if (listed != work.end() && listed->second != "0") continue;
        bool canClose = true;
        if (BeforeCloseForm) BeforeCloseForm(*this, form, canClose);
        if (canClose) {
            try {
                form->close();
            } catch (const std::exception&) {
                // A window that fails to close stays as it is.
            }
        } else if (listed != work.end()) {
            // The flag was "0" here; as "1" it makes Load restore the window from its stored
            // section instead of skipping it.
            listed->second = "1";
        }
    }
}

QWidget* TDesktopManager::LoadEntry(const TIniDocument& ini, const std::string& name, int flag,
                                    bool otherMaximized) {
    // Splits at the last dot: "TfrmX.2" gives section "TfrmX" and number 2. A missing or
    // unreadable number counts as 1.
    const size_t dot = name.rfind('.');
    const std::string formSection = dot == std::string::npos ? name : name.substr(0, dot);
    const int n = dot == std::string::npos ? 1 : IntOr(std::string_view(name).substr(dot + 1), 1);
    QWidget* form = FindDesktopForm(formSection, n);
    // Only when no open window has that number is the handler asked to supply one; if form is
    // still null, the entry is skipped.
    if (!form && BeforeLoadForm) BeforeLoadForm(*this, formSection, form, n);
    if (!form) return nullptr;
    const std::string section = formSection + "." + std::to_string(n);
    // Flag -2 applies the default handler and minimizes, -1 applies the default handler only, and
    // 1 uses the stored placement. Other values leave the window as it is.
    switch (flag) {
    case -2:
        if (OnDefaultLoadForm) OnDefaultLoadForm(*this, form);
        form->showMinimized();
        break;
    case -1:
        if (OnDefaultLoadForm) OnDefaultLoadForm(*this, form);
        break;
    case 1:
        // With nothing stored, a single window or the main window gets the default placement.
        // Other windows of a whole desktop go through RestoreForm even then.
        if ((loadingOneForm_ || form == mainWindow_) && !ini.SectionExists(kDesktopPrefix + section))
            DefaultPlacement(form, loadingOneForm_ && otherMaximized);
        else
            RestoreForm(ini, form, section, loadingOneForm_ && otherMaximized);
        break;
    default: break;
    }
    if (AfterLoadForm) AfterLoadForm(*this, form);
    if (flag == 1) BringToFront(form);
    return form;
}

void TDesktopManager::LoadFormProperties(QWidget* form, const std::string& section, const TIniDocument* ini) {
    auto* stored = dynamic_cast<IDesktopForm*>(form);
    if (!stored) return;
    // Declared outside the if because ini may point to it for the rest of the method.
    TIniDocument own;
    if (!ini) {
        own = TIniDocument::Load(FileOrLast());
        ini = &own;
    }
    StringList paths;
    bool isVisible = form->isVisible();
    stored->GetDesktopProperties(paths, isVisible);
    const std::string name = kDesktopPrefix + section;
    for (const std::string& path : paths) {
        if (IsPlacementKey(path)) continue;
        const std::optional<std::string> value = ini->Find(name, path);
        // A path that is not stored leaves the property at its current value, unlike one stored as
        // "[]", which sets it to an empty text.
        if (!value) continue;
        // Caught for each path, so one property that cannot be set does not keep the others from
        // being restored.
        try {
            SetPropertyByPathStr(form, path, *value == "[]" ? std::string() : *value);
            stored->DesktopPropertyLoaded(path);
        } catch (const std::exception& e) {
            LogException(e, form, "SetPropertyByPath");
        }
    }
}

// Works like loading a single window, but the factory makes the window and the section number is
// always 1, so each command window takes the place stored for the first of its class. When a load
// is already running it returns null and the request stays with the caller.
QWidget* TDesktopManager::LoadCommandForm(const TFormFactory& createForm, TConnectionData* connection,
                                          std::unique_ptr<TOMS_Request>& request) {
    if (!active_) return nullptr;
    TBusy busy(*this, true);
    TUpdatesLock lock(mainWindow_);
    QWidget* form = nullptr;
    std::string where = "command window";
    try {
        const TIniDocument ini = TIniDocument::Load(FileForLoading());
        const bool otherMaximized = AnotherMaximized();
        form = createForm(mainWindow_);
        if (form) {
            where = ClassNameOfObject(*form);
            const std::string section = where + ".1";
            if (ini.SectionExists(kDesktopPrefix + section))
                RestoreForm(ini, form, section, otherMaximized);
            else
                DefaultPlacement(form, otherMaximized);
            // The answer is not passed on: the window is returned even if it refused, and the
            // caller can tell by whether request became empty.
            if (auto* stored = dynamic_cast<IDesktopForm*>(form)) stored->AssignCommand(request, connection);
            BringToFront(form);
        }
    } catch (const std::exception& e) {
        LogException(e, this, "TDesktopManager.Load " + where);
    }
    // Also reached after an exception. The next whole load then opens all flagged entries, not
    // just those meant for the first load.
    firstLoad_ = false;
    return form;
}

}  // namespace kx
