// Action and click commands of the main window offscreen: actions and
// controls found by window class and name, shortcuts by caption and
// command, and console lines for what is not found.
#include <gtest/gtest.h>

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "client/core/caches/shortcut_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

// A window with an action and three controls, named as a form description would.
class TfrmLinkTarget : public TQVC_Form {
public:
    // The Qt::Window flag makes the form a window of its own although it has a parent; the parent
    // still owns it. Each control and the action write their object name to Ran when they fire, so
    // a test can see what ran and in which order.
    explicit TfrmLinkTarget(QWidget* owner) : TQVC_Form(owner) {
        setWindowFlag(Qt::Window);
        acRun = Named(new QAction(this), "acRun");
        btnGo = Named(new QPushButton(this), "btnGo");
        btnOff = Named(new QPushButton(this), "btnOff");
        // Qt's click() does nothing on a disabled button, so this one must never appear in Ran.
        btnOff->setEnabled(false);
        tbCheck = Named(new QToolButton(this), "tbCheck");
        tbCheck->setCheckable(true);
        // The casts give the braced list one common element type. The lambda copies the button
        // pointer, as the loop variable is gone by the time of a click.
        for (QAbstractButton* button : {static_cast<QAbstractButton*>(btnGo), static_cast<QAbstractButton*>(btnOff),
                                        static_cast<QAbstractButton*>(tbCheck)})
            connect(button, &QAbstractButton::clicked, this, [this, button] { Ran.push_back(button->objectName().toStdString()); });
        connect(acRun, &QAction::triggered, this, [this] { Ran.push_back("acRun"); });
    }
    // The class part of a command such as "TfrmLinkTarget.btnGo" is matched against this name.
    std::string ClassName() const override { return "TfrmLinkTarget"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }

    // Sets the name by which commands find the object and hands back the same pointer with its own
    // type, so creating and naming fit in one expression.
    template <class T>
    static T* Named(T* object, const char* name) {
        object->setObjectName(name);
        return object;
    }
    QAction* acRun;
    QPushButton *btnGo, *btnOff;
    QToolButton* tbCheck;
    std::vector<std::string> Ran;
};

// Builds a main window with a target form beneath it and an action of its own. roots is declared
// before main and is therefore destroyed after it, so the test folders outlast the window. target
// and acProbe are plain pointers to objects that main owns as their Qt parent.
class AppLinksActionClick : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        main = std::make_unique<TfrmMain>();
        // Message boxes are collected and answered with 1 at once, as a real one would block the
        // offscreen run.
        main->MessageBox = [this](const std::string& text, const std::string&, int, const std::string&) {
            boxes.push_back(text);
            return 1;
        };
        main->show();
        // Keeps the window's timer from firing in the middle of a test.
        main->TimerWait.stop();
        ASSERT_NE(main->Connections(), nullptr);
        main->Connections()->acOMSActivity->setChecked(true);
        target = new TfrmLinkTarget(main.get());
        target->show();
        acProbe = TfrmLinkTarget::Named(new QAction(main.get()), "acProbe");
        QObject::connect(acProbe, &QAction::triggered, [this] { target->Ran.push_back("acProbe"); });
    }
    // Gives the whole text since the window was built, not just the last command's lines, so tests
    // search in it and do not compare it as a whole.
    std::string Console() const { return main->Connections()->Console()->toPlainText().toStdString(); }

    test::TestFolderRoots roots;
    std::unique_ptr<TfrmMain> main;
    TfrmLinkTarget* target = nullptr;
    QAction* acProbe = nullptr;
    std::vector<std::string> boxes;
};

TEST_F(AppLinksActionClick, ActionAndClickCommandsFindTheirTargets) {
    // The first case is written in other letter case than the names it must find. An empty
    // ConsoleError means that the console is not checked for that case, not that it must be
    // silent.
    struct TCase {
        std::string Kind, Target;
        std::vector<std::string> Ran;
        std::string ConsoleError;
    } cases[] = {
        {"action", "tfrmlinktarget.ACRUN", {"acRun"}, ""},
        // No window of the class: the main window's own action.
        {"action", "NoSuchClass.acProbe", {"acProbe"}, ""},
        {"action", "TfrmLinkTarget.acNone", {}, "nebyla nalezena akce action, acNone."},
        {"click", "TfrmLinkTarget.btnGo", {"btnGo"}, ""},
        {"click", "TfrmLinkTarget.btnOff", {}, ""},
        {"click", "TfrmLinkTarget.tbCheck", {"tbCheck"}, ""},
        {"click", "TfrmLinkTarget.missing", {}, "Nebyl nalezen ovládací prvek \"missing\"."},
        {"Shortcut", "Nic|action.x.y", {}, "Nebyl nalezen zástupce akce \"Nic|action.x.y\"."},
    };
    for (const TCase& c : cases) {
        // Ran is emptied for each case, so an entry can come only from the command just run.
        target->Ran.clear();
        main->CommonActionOrClickExecute(main.get(), c.Kind, c.Target);
        EXPECT_EQ(target->Ran, c.Ran) << c.Kind << " " << c.Target;
        if (!c.ConsoleError.empty()) EXPECT_NE(Console().find(c.ConsoleError), std::string::npos) << Console();
    }
    // The single click in the table has toggled the button, so it went through the real control
    // and did not merely call the handler.
    EXPECT_TRUE(target->tbCheck->isChecked());
    EXPECT_TRUE(boxes.empty());
}

TEST_F(AppLinksActionClick, ShortcutCommandsRunTheShortcutOfThatCaptionAndCommand) {
    TKX_ShortCutGroup* group = OpenDatabases()->ShortCuts.AddGroup(false);
    // Both shortcuts get the same caption, so the caption alone is ambiguous and the command has
    // to tell them apart.
    for (const char* command : {"action.TfrmLinkTarget.acRun", "click.TfrmLinkTarget.btnGo"}) {
        TKX_ShortCut* shortCut = group->AddShortCut(false);
        shortCut->Caption = "Spustit";
        shortCut->Command.SetName(command);
    }
    // With the caption alone, here in lower case, the first shortcut added runs, and only that
    // one.
    main->CommonActionOrClickExecute(main.get(), "shortcut", "spustit");
    EXPECT_EQ(target->Ran, (std::vector<std::string>{"acRun"}));
    target->Ran.clear();
    // The text after the bar is the command; it picks the second shortcut although the first has
    // the same caption.
    main->CommonActionOrClickExecute(main.get(), "shortcut", "Spustit|click.TfrmLinkTarget.btnGo");
    EXPECT_EQ(target->Ran, (std::vector<std::string>{"btnGo"}));
}

}  // namespace
}  // namespace kx
