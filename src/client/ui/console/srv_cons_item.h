#pragma once
// TfrmSrvConsItem: edits one saved command of the server console: its
// name, group (chosen or typed), command text, picture and whether it runs
// at once when clicked.
#include <QDialog>

#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QsciLexer;
class QsciScintilla;

namespace kx {

class TImageList;

class TfrmSrvConsItem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSrvConsItem(QWidget* parent = nullptr);

    QLabel *lbName, *lbGroup, *lbCommand, *lbIcon;
    QLineEdit* edName;
    QComboBox* cbGroups;
    QsciScintilla* seDocument;
    QCheckBox* cbWait;
    QComboBox* cbIcon;
};

// True only when confirmed with a non-empty name; only then are the values
// written back. wait 0 runs the command on a click (the box checked).
bool EditServerConsoleItem(std::string& name, std::string& group, std::string& text, QsciLexer* highlighter,
                           const TImageList* images, const std::vector<std::string>& groups,
                           const std::string& caption, int& wait, int& image, QWidget* parent = nullptr);

}  // namespace kx
