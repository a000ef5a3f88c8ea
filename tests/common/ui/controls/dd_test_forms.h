/*
 * Gives the drop-down tests a real window, popup and edit whose calls can be counted. The edit
 * builds its popup in CreatePopup and hands it to the base with SetPopup. The popup then notes
 * what it is asked and passes accept calls on, so a test sees both the request and its effect. The
 * two helpers let queued Qt events run between an action and its check.
 */
#pragma once
// A parent window, a picker and a drop-down edit for the drop-down tests: the
// picker records what the edit asks of it.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <string>
#include <vector>

#include "common/ui/controls/dd_edit.h"
#include "client/core/net/event_wait.h"

namespace kx::test {

// Handles posted events until cond holds or the deadline passes; cond().
template <class Cond>
bool PollUntil(Cond cond, int timeoutMs = 5000) {
    // The condition is tested before the clock, so one that already holds returns without a wait.
    // It is asked again at the end, so it must bear being called repeatedly.
    QDeadlineTimer deadline(timeoutMs);
    while (!cond() && !deadline.hasExpired()) WaitForEvents(20);
    return cond();
}

inline void ProcessPosted() {
    // A handler may post further events; the later passes give those a turn, and the fixed bound
    // keeps an endless chain from hanging the test.
    for (int i = 0; i < 10; ++i) QCoreApplication::processEvents();
}

class TestParentForm : public TKxFormBase {
public:
    TestParentForm() {
        setGeometry(20, 20, 400, 300);
        target = new QPushButton("target", this);
        target->setGeometry(10, 10, 80, 24);
        QObject::connect(target, &QPushButton::clicked, [this] { ++targetClicks; });
    }
    QPushButton* target;
    int targetClicks = 0;
    int escapes = 0;  // Escape keys that reached the window

protected:
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) ++escapes;
        TKxFormBase::keyPressEvent(e);
    }
};

class TestPopup : public TQVC_DDForm {
public:
    explicit TestPopup(QWidget* owner) : TQVC_DDForm(owner), list(new QListWidget(this)) {
        list->addItems({"alpha", "beta"});
        resize(150, 100);
        list->setGeometry(6, 6, 138, 80);
    }
    // Only logs, with a semicolon after each text: "a" and then "al" leave "a;al;".
    void StartSearch(const std::string& text) override { searches += text + ";"; }
    bool CanAccept() override { return canAccept; }
    void Accept() override {
        ++accepts;
        TQVC_DDForm::Accept();
    }
    void AcceptEmpty() override {
        ++emptyAccepts;
        TQVC_DDForm::AcceptEmpty();
    }
    QListWidget* list;
    std::string searches;
    bool canAccept = false;
    int accepts = 0;
    int emptyAccepts = 0;
};

class TestDropDownEdit : public TKxCustomDropDownEdit {
public:
    explicit TestDropDownEdit(QWidget* parent, bool makePopup = true)
        : TKxCustomDropDownEdit(parent), makePopup_(makePopup) {
        // Called from the body, when popup and makePopup_ already hold their values and virtual
        // calls reach the overrides of this class.
        Init();
    }
    TestPopup* popup = nullptr;

protected:
    void CreatePopup() override {
        // SetPopup is then never reached and popup stays null, which gives a test an edit without
        // a picker.
        if (!makePopup_) return;
        popup = new TestPopup(this);
        SetPopup(popup);
    }

private:
    bool makePopup_;
};

}  // namespace kx::test
