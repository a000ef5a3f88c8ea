#pragma once
// TfrmUFDesign4: the window in which the user forms of a database are
// designed. On the left the template tree of the database's user forms;
// every form opened, created or generated for a class is designed in its
// own buffer frame on a closable page. Saving a buffer uploads the whole
// template through the tree. There is one such window in the program.
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"
#include "common/templates/template_header.h"

class QAction;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kx {

class TfrmBuffer;
class TfrmTemplTree;

class TfrmUFDesign4 : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmUFDesign4(QWidget* parent = nullptr);
    ~TfrmUFDesign4() override;

    // The one window of the program, when it is open.
    static TfrmUFDesign4* Instance();

    std::string ClassName() const override { return "TfrmUFDesign4"; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 1; }
    int GetRequesterFlag() const override { return 1; }
    // Another connection: open buffers with changes are asked about first
    // (save, discard or stay on the current connection).
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    // A form for a class (isRecordKey false) or a record: the server's
    // description of it is asked for; nothing for an empty key.
    void RequestNewFormInfo(const TRPL_KEY& key, bool isRecordKey);

    const std::vector<TfrmBuffer*>& Buffers() const { return buffers_; }
    TfrmBuffer* FindBuffer(const TTemplateStorage& storage) const;
    void ShowBuffer(TfrmBuffer* buffer);
    void CloseBuffer(TfrmBuffer* buffer);
    // Asks about a modified buffer; true when it may close now.
    bool AskSaveBuffer(TfrmBuffer* buffer);
    void MakeUniqueLocation(TfrmBuffer& buffer, std::string& name) const;
    void SaveBufferTemplate(TfrmBuffer& buffer, const std::string& stream);
    void OnTemplateSaved(const TTemplateStorage& storage, const std::string& detail, bool success);
    bool TemplatePanelPinned() const { return pinned_; }

    TfrmTemplTree* TemplateTree = nullptr;
    QTabWidget* BufferPager;
    QWidget *atpTemplTree, *pTemplates;
    QToolButton *btnRefresh, *btnCommon, *btnStream;
    QStatusBar* StatusBar;
    QAction* acNewFormByClass;

    // The question about modified buffers: IDYES, IDNO or IDCANCEL.
    std::function<int(const std::string& text)> AskSave;
    // An error for the user (text and detail).
    std::function<void(const std::string& text, const std::string& detail)> ShowError;
    // The buffer of a form generated from a class description; null when
    // no form results (the page is then removed). Set by the generation.
    static std::function<TfrmBuffer*(TConnectionRec*, QWidget* page, const std::string& stream)> CreateForClass;

protected:
    void DoClose(TCloseAction& action) override;

private:
    void CreateLayout();
    void BindTree();
    QWidget* AddPage(const std::string& caption);
    void AddBuffer(TfrmBuffer* buffer);
    void OpenTemplateBuffer();
    void OpenNewBuffer();
    void OpenNewFormBuffer();
    void PageCloseRequested(int index);
    void PageClosed();
    void CloseAllBuffers();
    void ApplyConnection(TConnectionRec* connection);
    void SetTemplatePanel(bool visible, bool pinned);

    std::vector<TfrmBuffer*> buffers_;
    TTemplateHeader pendingHeader_;
    TTemplateStorage pendingStorage_;
    std::string pendingStream_;
    bool closePending_ = false;
    bool pinned_ = true;
    bool destroying_ = false;
    // A change of connection that waits for the saves of the buffers.
    bool connectionPending_ = false;
    TConnectionRec* pendingConnection_ = nullptr;
};

}  // namespace kx
