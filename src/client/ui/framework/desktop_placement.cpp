// Window placements: what the desktop files store of a window's place and
// state, and how a stored placement is put back.
#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QScrollBar>
#include <QScreen>
#include <QWidget>

#include <filesystem>

#include "client/ui/framework/desktop_manager.h"
#include "client/ui/framework/owned_window.h"
#include "common/logging/logger.h"

namespace kx {

namespace {

// Takes the window's own normal rectangle from AreaNormalPlace first, then Qt's. normalGeometry()
// is empty for child widgets, so those end up with geometry().
QRect NormalRect(const QWidget* form) {
    const QRect area = AreaNormalPlace(*form);
    if (area.isValid()) return area;
    const QRect normal = form->normalGeometry();
    return normal.isValid() ? normal : form->geometry();
}

// The screen's area without task bars and docks; an empty QRect when there is no screen at all.
QRect WorkAreaOf(const QWidget* form) {
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// State 0, 1, 2: normal, minimized, maximized; others hide the window or,
// with showOthers, show it as it is.
void ShowInState(QWidget* form, int state, bool showOthers) {
    switch (state) {
    case dsNormal: form->showNormal(); break;
    case dsMinimized: form->showMinimized(); break;
    case dsMaximized: form->showMaximized(); break;
    default: showOthers ? form->show() : form->hide();
    }
}

// The file's Right and Bottom are left + width and top + height, one past what QRect::right() and
// bottom() give. Left 100 with width 300 is stored as Right 400 and read back as 400 - 100 = 300.
// Writers and readers must keep to this, or windows lose a pixel with each save and load.
struct TPlacement {
    int state;
    QRect rect;
};

// The stored placement, with the window's current one for missing keys.
TPlacement ReadPlacement(const TIniDocument& ini, const QWidget* form, const std::string& section) {
    // Each key falls back on its own. For a window now spanning 100 to 500, a section holding just
    // Left=200 gives a width of 300, as the right edge stays at 500.
    const QRect now = NormalRect(form);
    const int left = ini.ReadInteger(section, "Left", now.x());
    const int top = ini.ReadInteger(section, "Top", now.y());
    const int right = ini.ReadInteger(section, "Right", now.x() + now.width());
    const int bottom = ini.ReadInteger(section, "Bottom", now.y() + now.height());
    return {ini.ReadInteger(section, "State", StoredWindowState(form)), QRect(left, top, right - left, bottom - top)};
}

// Leaves the minimized, maximized or full screen state first, so that the rectangle becomes the
// window's normal one.
void SetNormalRect(QWidget* form, const QRect& rect) {
    if (form->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        form->setWindowState(Qt::WindowNoState);
    form->setGeometry(rect);
}

}  // namespace

// Minimized is tested first, since Qt keeps the maximized flag on a window minimized from that
// state; such a window is stored as 1.
int StoredWindowState(const QWidget* form) {
    if (form->isMinimized()) return dsMinimized;
    if (IsShownMaximized(*form)) return dsMaximized;
    return dsNormal;
}

void HasScrollBars(const QWidget* area, bool& horizontal, bool& vertical) {
    auto shown = [](const QScrollBar* bar) {
        // A Qt scroll bar's maximum leaves out the page, so a range of 0 to 0 means that
        // everything fits, while 0 to 50 means 50 units lie beyond the page.
        return bar && bar->pageStep() > 0 && (bar->maximum() > bar->minimum() || bar->minimum() < 0);
    };
    // A null area or one that is no scroll area gives false for both bars.
    const auto* scroll = qobject_cast<const QAbstractScrollArea*>(area);
    horizontal = scroll && shown(scroll->horizontalScrollBar());
    vertical = scroll && shown(scroll->verticalScrollBar());
}

void ApplyWindowPlacement(QWidget* form, int left, int top, int right, int bottom, int state) {
    // The rectangle goes in before the state, so a maximized or minimized window has a place to
    // return to.
    SetNormalRect(form, QRect(left, top, right - left, bottom - top));
    ShowInState(form, state, false);
}

QRect CenteredWorkAreaRect(QWidget* form) {
    QRect rect = NormalRect(form);
    // Moves the rectangle without resizing it; a window larger than the work area sticks out
    // equally on opposite sides.
    rect.moveCenter(WorkAreaOf(form).center());
    return rect;
}

void CenterFormOnWorkArea(QWidget* form) {
    SetNormalRect(form, CenteredWorkAreaRect(form));
    form->showNormal();
}

// Fills the work area as a normal window, not a maximized one.
void TDesktopManager::PlaceMainWindow(QWidget* mainForm) {
    SetNormalRect(mainForm, WorkAreaOf(mainForm));
    mainForm->showNormal();
}

void TDesktopManager::RestoreForm(const TIniDocument& ini, QWidget* form, const std::string& section,
                                  bool forceMaximized) {
    // section comes without the prefix: it is added here for the placement, while
    // LoadFormProperties gets the bare name.
    TPlacement placement = ReadPlacement(ini, form, kDesktopPrefix + section);
    if (forceMaximized) placement.state = dsMaximized;
    const QRect& r = placement.rect;
    ApplyWindowPlacement(form, r.x(), r.y(), r.x() + r.width(), r.y() + r.height(), placement.state);
    LoadFormProperties(form, section, &ini);
}

void TDesktopManager::DefaultPlacement(QWidget* form, bool maximize) {
    form->setWindowState(Qt::WindowNoState);
    form->showNormal();
    // The handler runs on a window that is shown normal, and maximizing comes last, so the place
    // it sets stays as the one to return to.
    if (OnDefaultLoadForm) OnDefaultLoadForm(*this, form);
    if (maximize) form->showMaximized();
}

std::string TDesktopManager::FileOrLast() const {
    return fileName_.empty() ? directory_ + kLastDesktop + kDesktopExt : fileName_;
}

void TDesktopManager::SaveFormPlacement(QWidget* form, const std::string& section) {
    if (!form) return;
    // The fallback name is kept in fileName_, so a later SaveDesktop, which does nothing without a
    // file name, writes to this file too.
    fileName_ = FileOrLast();
    const QRect r = NormalRect(form);
    const std::string name = kDesktopPrefix + section;
    try {
        IniUpdate(fileName_, [&](TIniDocument& ini) {
            // Line ends are set just for an empty document; one with text is left as it is.
            if (ini.ToText().empty()) ini.SetCrLf(true);
            ini.WriteInteger(name, "State", StoredWindowState(form));
            ini.WriteInteger(name, "Left", r.x());
            ini.WriteInteger(name, "Top", r.y());
            ini.WriteInteger(name, "Right", r.x() + r.width());
            ini.WriteInteger(name, "Bottom", r.y() + r.height());
        });
    } catch (const std::exception& e) {
        LogException(e, this, "TDesktopManager.SaveFormPlacement");
    }
}

// Moves nothing. state and rect are written only when the result is true. Unlike
// LoadFormPlacement, it works while the manager is inactive and leaves fileName_ alone.
bool TDesktopManager::LoadFormPlacementRect(QWidget* form, const std::string& section, int& state, QRect& rect) {
    if (!form) return false;
    const TIniDocument ini = TIniDocument::Load(FileOrLast());
    const std::string name = kDesktopPrefix + section;
    if (!ini.SectionExists(name)) return false;
    const TPlacement placement = ReadPlacement(ini, form, name);
    state = placement.state;
    rect = placement.rect;
    return true;
}

bool TDesktopManager::LoadFormPlacement(QWidget* form, const std::string& section, int state, bool useGivenState,
                                        bool onlyCheck) {
    if (!active_ || !form) return false;
    try {
        fileName_ = FileOrLast();
        const TIniDocument ini = TIniDocument::Load(fileName_);
        const std::string name = kDesktopPrefix + section;
        if (!ini.SectionExists(name)) return false;
        // The check ends before the window is touched, though fileName_ is already set by then.
        if (onlyCheck) return true;
        TPlacement placement = ReadPlacement(ini, form, name);
        if (useGivenState) placement.state = state;
        SetNormalRect(form, placement.rect);
        // A state outside 0 to 2 still shows the window here, whereas ApplyWindowPlacement would
        // hide it.
        ShowInState(form, placement.state, true);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kx
