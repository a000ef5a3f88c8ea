// The main window's Windows menu, bringing a window to the front and closing
// all windows.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

#include <set>

#include "client/ui/documents/doc_form.h"
#include "client/ui/framework/owned_window.h"
#include "client/ui/main/main_form.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

// Marks the items that miWindowsClick adds, so that WindowItems passes over the menu's other
// entries.
constexpr char kWindowItemProperty[] = "windowItem";

// The client windows other than the main window, oldest first.
std::vector<TQVC_Form*> ScreenForms(const TfrmMain& main) {
    std::vector<TQVC_Form*> forms;
    // Top-level widgets give the windows that stand on their own. The child forms are added after
    // them, and the search keeps a form that is in both lists from appearing twice.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TQVC_Form*>(widget); form && form != &main && !form->Destroying())
            forms.push_back(form);
    for (TQVC_Form* form : main.ChildForms())
        if (std::find(forms.begin(), forms.end(), form) == forms.end()) forms.push_back(form);
    return forms;
}

TQVC_Form* FormOfItem(const QAction* item) {
    // The item holds the bare address of its window and can outlive it, so the result may be
    // compared with open forms but must not be dereferenced before it is found among them.
    return reinterpret_cast<TQVC_Form*>(item->data().value<quintptr>());
}

std::vector<QAction*> WindowItems(const QMenu& menu) {
    std::vector<QAction*> items;
    for (QAction* item : menu.actions())
        if (item->property(kWindowItemProperty).toBool()) items.push_back(item);
    return items;
}

// A caption without accelerators.
QString MenuCaption(const TQVC_Form& form) { return form.windowTitle().replace("&", "&&"); }

}  // namespace

void TfrmMain::miWindowsClick() {
    // A window closed by hiding (the connections window) is not open to the user.
    std::vector<TQVC_Form*> forms = ScreenForms(*this);
    std::erase_if(forms, [](const TQVC_Form* form) { return form->isHidden(); });
    std::vector<QAction*> items = WindowItems(*miWindows);
    // New items are appended from the last form to the first. A window that already has an item
    // keeps its place and only gets its caption renewed, since the title may have changed.
    for (auto form = forms.rbegin(); form != forms.rend(); ++form) {
        const auto found = std::find_if(items.begin(), items.end(), [&](QAction* i) { return FormOfItem(i) == *form; });
        if (found != items.end()) {
            (*found)->setText(MenuCaption(**form));
            continue;
        }
        QAction* item = miWindows->addAction(MenuCaption(**form));
        item->setCheckable(true);
        item->setData(QVariant::fromValue(reinterpret_cast<quintptr>(*form)));
        item->setProperty(kWindowItemProperty, true);
        connect(item, &QAction::triggered, this, [this, item] {
            // The window may have closed after the menu was filled, so its address is looked up
            // among the forms open at the time of the click before it is used.
            const std::vector<TQVC_Form*> open = ScreenForms(*this);
            if (std::find(open.begin(), open.end(), FormOfItem(item)) != open.end()) BringFormToTop(FormOfItem(item));
        });
        items.push_back(item);
    }
    // The second pass drops the items whose window is gone or hidden. Deleting an action also
    // takes it out of the menu, and the vector entry left behind is not visited again.
    const std::set<TQVC_Form*> open(forms.begin(), forms.end());
    TQVC_Form* active = ActiveChildForm();
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        if (!open.count(FormOfItem(*item))) {
            delete *item;
            continue;
        }
        (*item)->setChecked(FormOfItem(*item) == active);
    }
    acWindowCloseAll->setEnabled(!ChildForms().empty());
}

void TfrmMain::BringFormToTop(TQVC_Form* form) {
    if (!form) return;
    // A hidden window is shown before its state is examined, because it may have been hidden while
    // minimised and then still needs restoring.
    if (form->isHidden()) form->show();
    if (form->isMinimized()) {
        const TQVC_Form* active = ActiveChildForm();
        // A minimised window takes over the state of the active one: next to a maximised window it
        // comes back maximised, otherwise normal. The minimised flag is masked out so that it
        // cannot be copied along.
        form->setWindowState(active && active != form ? active->windowState() & ~Qt::WindowMinimized
                                                      : Qt::WindowNoState);
    }
    RaiseAndActivate(*form);
}

void TfrmMain::WindowRefused(TQVC_Form*, const std::string& why) {
    // Each reason is kept once. If A, B and A arrive before the event loop runs again, the first A
    // starts the timer, B only joins the list, the second A is dropped, and one box shows A and B.
    if (std::find(refusals_.begin(), refusals_.end(), why) != refusals_.end()) return;
    refusals_.push_back(why);
    if (refusals_.size() > 1) return;
    // One box after the work that opened the windows (a window may be offered its connection twice).
    QTimer::singleShot(0, this, [this] {
        std::string text;
        for (const std::string& line : refusals_) text += (text.empty() ? "" : "\r\n\r\n") + line;
        // Emptied before the box opens, so that a refusal arriving while it is up counts as the
        // first again and starts a timer of its own.
        refusals_.clear();
        MessageBox(text, LangConst("MT_INFORMATION", "Informace"), MB_ICONINFORMATION, {});
    });
}

void TfrmMain::CloseAllWindows(bool keepHomePages) {
    // The loop runs over a copy of the list, so windows that leave the application's lists while
    // closing do not disturb it.
    const std::vector<TQVC_Form*> forms = ScreenForms(*this);
    for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
        TQVC_Form* form = *it;
        // ScreenForms tests Destroying only for top-level widgets, so the test is repeated here
        // for the child forms. Forms without a native window are passed over too.
        if (form->Destroying() || !form->windowHandle() || (keepHomePages && form->ClassName() == "TfrmHomePage"))
            continue;
        if (auto* document = qobject_cast<TfrmDocForm*>(form)) document->DropCloseQuery();
        try {
            form->close();
        } catch (const std::exception&) {
            // A window that cannot close stays; the others still close.
        }
    }
}

}  // namespace kx
