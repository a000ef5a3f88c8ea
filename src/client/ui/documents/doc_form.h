#pragma once
// TfrmDocForm: the stand-alone document window. It hosts one document host
// over its whole client area, carries the host's actions in its Document
// and Edit menus, and asks the host before it closes. It is a top-level
// window of its own.
#include <string>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/framework/qvc_form.h"

class QMenu;

namespace kx {

class TfrmDocForm : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmDocForm(QWidget* parent = nullptr);
    ~TfrmDocForm() override;

    TfrmDocFrame* Host() const { return DocFrame; }
    // Builds the host for the value and starts its load.
    void OpenValue(TConnectionRec* connection, const TfrmDocFrame::TBinding& binding,
                   TfrmDocFrame::TNewWindow onNewWindow);

    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    TConnectionRec* GetConnection() const override;
    std::string GetHelpTopic(const std::string& topic) const override;
    void AfterLanguageChange() override;
    // The window closes without asking about an edited value.
    void DropCloseQuery() { closeQueryDropped_ = true; }

    QMenu* miDocument = nullptr;
    QMenu* miEdit = nullptr;

protected:
    void DoClose(TCloseAction& action) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void CaptionChanged(const TfrmDocFrame& host);
    void IconChanged(const TfrmDocFrame& host);
    void FillMenus();

    TfrmDocFrame* DocFrame = nullptr;
    bool closeQueryDropped_ = false;
};

// The desktop's factory of the class "TfrmDocForm": an empty window.
QWidget* CreateDocumentForm(QWidget* owner);
// Opens a document window on the value through the main window's desktop
// manager (standing alone without a main window); the window frees itself
// when it closes. Null when the desktop refused the window.
TfrmDocForm* OpenDocumentForm(TConnectionRec* connection, const TfrmDocFrame::TBinding& binding,
                              TfrmDocFrame::TNewWindow onNewWindow);

// An open document window other than the one holding except shows key.
bool DocFormShowsKey(const TRPL_KEY& key, const TfrmDocFrame* except);

}  // namespace kx
