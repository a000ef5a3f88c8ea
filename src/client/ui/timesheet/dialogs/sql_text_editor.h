#pragma once
// TfrmSqlEd: the modal editor of one statement of a time sheet definition,
// with the SQL highlighter, find and replace, and a question when it is
// closed with changes that were not posted.
#include <QDialog>

#include <functional>
#include <string>

class QAction;
class QLabel;
class QsciScintilla;

namespace kx {

class TEditorSearchActions;

class TfrmSqlEd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSqlEd(QWidget* parent = nullptr);

    void SetText(const std::string& text, const std::string& title);
    // The editor's text, trailing blanks of its lines trimmed.
    std::string Text() const;

    void acPostExecute();
    void acPostUpdate();
    void acCancelExecute();

    // The close question (MT_EXPRCHANGED): IDYES, IDNO or IDCANCEL;
    // the message box when unset.
    std::function<int()> AskChanged;

    QsciScintilla* seDocument;
    QAction *acPost, *acCancel;
    TEditorSearchActions* Search;
    QLabel *stModified, *stCaret, *stInfo;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void CaretMoved(int line, int index);
};

// Edits text; a title, when given, is appended to the caption in brackets.
// True and text changed on OK; false and text unchanged otherwise.
bool EditSqlText(std::string& text, const std::string& title);

}  // namespace kx
