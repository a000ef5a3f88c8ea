#pragma once
// TfrmUFDFormD: the window a user form is loaded into while it is designed.
// A stored form names its controls' handlers by the runtime window's
// methods; the host offers every one of those names, each doing nothing,
// so that a form loads with its handlers bound and designing never runs
// runtime behaviour.
#include <QWidget>

namespace kx {

class TfrmUFDFormD : public QWidget {
    Q_OBJECT
public:
    explicit TfrmUFDFormD(QWidget* parent = nullptr);

    // The handler names of stored forms.
    Q_INVOKABLE void RecalcComponents(QObject*) {}
    Q_INVOKABLE void PostChanges(QObject*) {}
    Q_INVOKABLE void CloseWindow(QObject*) {}
    Q_INVOKABLE void SelectAnIcon(QObject*) {}
    Q_INVOKABLE void SelectAFileReference(QObject*) {}
    Q_INVOKABLE void ShellExecAFileReference(QObject*) {}
    Q_INVOKABLE void PostChangesDontClose(QObject*) {}
    Q_INVOKABLE void PostChangesAndResetFields(QObject*) {}
    Q_INVOKABLE void ResetFields(QObject*) {}
    Q_INVOKABLE void ScriptFunction(QObject*) {}
    Q_INVOKABLE void PlugInFunction(QObject*) {}
    Q_INVOKABLE void DirectScript(QObject*) {}

protected:
    // An activation (the window activated, a click on it) gives the host the
    // focus when it can take it.
    bool event(QEvent* event) override;

private:
    bool CanTakeFocus() const;
};

}  // namespace kx
