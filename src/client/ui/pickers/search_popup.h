#pragma once
// TfrmSearchP4: the results of the quick search typed into the main
// window's search box, searched with the settings last used in the search
// window; only the first page of 300 rows is asked for. Results for a text
// the user has changed meanwhile are dropped and the new text is searched.
#include <functional>
#include <string>

#include "common/records/object_records.h"
#include "client/core/session/search4_cmm.h"
#include "client/ui/framework/qvc_form.h"

class QAction;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TEmptyTextTree;

inline constexpr int kQuickSearchPageSize = 300;

// The quick search's settings: match any word by name, unless the search
// window saved others; name and label together search the name only.
void LoadQuickSearchSettings(TSearch4CMM& search);

class TfrmSearchP4 : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmSearchP4(QWidget* parent = nullptr);
    ~TfrmSearchP4() override;

    std::string ClassName() const override { return "TfrmSearchP4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    std::string GetHelpTopic(const std::string& topic) const override;
    void SetConnection(TConnectionRec* connection) override;
    void AfterLanguageChange() override;

    // Searches the text (only while the requester is idle) and remembers the box.
    void Search(const std::string& text, QLineEdit* box, bool focusList);
    void ShowResult();
    void Goto();
    void Edit();
    void UpdateActions();
    const TObjectData& RecordOf(const QTreeWidgetItem* item) const;

    TSearch4CMM Requester{kQuickSearchPageSize};
    std::function<void(TConnectionRec* connection, const TRPL_KEY& key)> OnGotoObject;
    TEmptyTextTree* vstList = nullptr;
    QAction *acGoto = nullptr, *acEdit = nullptr;
    // The text of the search under way and the box it came from.
    std::string SearchedText;
    QLineEdit* Box = nullptr;
    bool FocusList = false;

protected:
    void DoClose(TCloseAction& action) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ShowEmptyText();
};

// The one quick-search window (the main window's); null when none is open.
TfrmSearchP4* QuickSearchWindow();

// The main window's search box drives the window: a changed text searches
// (creating the window when there is none), Enter moves into the list,
// Escape empties the box and closes the window. connection gives the
// current logged-in connection (null: the box does nothing).
void AttachQuickSearchBox(QLineEdit* box, QWidget* owner, std::function<TConnectionRec*()> connection,
                          std::function<void(TConnectionRec*, const TRPL_KEY&)> gotoObject);

}  // namespace kx
