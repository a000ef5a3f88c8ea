#pragma once
// The dialogs of the code editors' find and replace: the search dialog and
// the replace dialog (the search dialog with a replacement). Each hit of a
// replace run is asked about with the shared TConfirmReplaceDialog.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QPushButton;
class QRadioButton;

namespace kx {

class TTextSearchDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTextSearchDialog(QWidget* owner = nullptr);

    bool SearchBackwards() const;
    void SetSearchBackwards(bool value);
    bool SearchCaseSensitive() const;
    void SetSearchCaseSensitive(bool value);
    bool SearchFromCursor() const;
    void SetSearchFromCursor(bool value);
    bool SearchInSelectionOnly() const;
    void SetSearchInSelectionOnly(bool value);
    bool SearchWholeWords() const;
    void SetSearchWholeWords(bool value);
    bool SearchRegularExpression() const;
    void SetSearchRegularExpression(bool value);
    std::string SearchText() const;
    void SetSearchText(const std::string& value);
    // Most recent first.
    std::vector<std::string> SearchTextHistory() const;
    void SetSearchTextHistory(const std::vector<std::string>& value);

    QComboBox* cbSearchText;
    QCheckBox *cbSearchCaseSensitive, *cbSearchWholeWords, *cbSearchFromCursor, *cbSearchSelectedOnly,
        *cbRegularExpression;
    QRadioButton *rbForward, *rbBackward;
    QPushButton *btnOK, *btnCancel;

    // A text moved (or added) to the top of a history of at most 10 entries.
    static void PutFirst(std::vector<std::string>& history, const std::string& text);

protected:
    void done(int result) override;
    void showEvent(QShowEvent* event) override;
    // Extra rows of the replace dialog go here.
    QGridLayout* Grid() const { return grid_; }

private:
    QGridLayout* grid_;
};

class TTextReplaceDialog : public TTextSearchDialog {
    Q_OBJECT
public:
    explicit TTextReplaceDialog(QWidget* owner = nullptr);

    std::string ReplaceText() const;
    void SetReplaceText(const std::string& value);
    std::vector<std::string> ReplaceTextHistory() const;
    void SetReplaceTextHistory(const std::vector<std::string>& value);

    QComboBox* cbReplaceText;

protected:
    void done(int result) override;
};

}  // namespace kx
