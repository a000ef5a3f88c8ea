#pragma once
// The window a form is loaded into while it is designed. It carries every
// handler name stored user forms bind their events to, each doing nothing,
// so that a designed form loads without notes and never runs what its
// controls would do in the running program.
#include <QWidget>

namespace kx {

class TDesignHost : public QWidget {
    Q_OBJECT
public:
    explicit TDesignHost(QWidget* parent = nullptr) : QWidget(parent) {}

public slots:
    void FormCreate() {}
    void FormDestroy() {}
    void RecalcComponents() {}
    void PostChanges() {}
    void CloseWindow() {}
    void SelectAnIcon() {}
    void SelectAFileReference() {}
    void ShellExecAFileReference() {}
    void PostChangesDontClose() {}
    void PostChangesAndResetFields() {}
    void ResetFields() {}
    void ScriptFunction() {}
    void PlugInFunction() {}
    void DirectScript() {}
};

}  // namespace kx
