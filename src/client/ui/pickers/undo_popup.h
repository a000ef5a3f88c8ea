#pragma once
// TfrmUndoObject4: the logged changes of one object, newest first; the user
// picks the change to go back to, and every change from the newest down to
// and including it is undone in one server command.
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

#include "client/ui/pickers/undo_rows.h"
#include "client/ui/framework/qvc_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TfrmUndoObject4 : public TQVC_Form {
    Q_OBJECT
public:
    TfrmUndoObject4();
    ~TfrmUndoObject4() override;

    std::string ClassName() const override { return "TfrmUndoObject4"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void AfterLanguageChange() override;

    // Asks for the object's logged changes.
    void LoadList(const TRPL_KEY& objectKey);
    // Undoes down to the focused row; nothing without one.
    void Undo();
    // Selects the first row whose old value or time holds the text.
    void Search(const std::string& text);
    const TUndoObjectData& RecordOf(const QTreeWidgetItem* item) const;
    void Place(QPoint point);
    int Execute();

    TRPL_KEY ObjectKey;
    std::vector<TUndoObjectData> Rows;

    QLabel *lbPage = nullptr, *lbPageHint = nullptr, *lbSearch = nullptr, *lbInfo = nullptr;
    QLineEdit* edSearch = nullptr;
    QTreeWidget* vstTree = nullptr;
    QPushButton *btnHelp = nullptr, *sbUndo = nullptr, *sbCancel = nullptr;

    // Test seam for the messages.
    std::function<int(uint8_t type, const std::string& text, const std::string& detail)> ShowMessage;

private:
    int Message(uint8_t type, const std::string& text, const std::string& detail);
    void AddRow(const TUndoObjectData& row);
};

// Opens the undo list of the object; true when the window closed with OK
// (after an undo or a double click on a row).
bool SelectUndoItem(TConnectionRec* connection, QPoint position, const TRPL_KEY& objectKey,
                    const std::string* caption = nullptr);

}  // namespace kx
