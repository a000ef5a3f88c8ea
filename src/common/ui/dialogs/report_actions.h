#pragma once
// The context menu of the message and information dialogs: save the report
// to a text file, mail it (a mailto link to the desktop's mail handler) or
// copy it to the clipboard.
#include <QObject>

#include <functional>
#include <string>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace kx {

class TReportActions : public QObject {
    Q_OBJECT
public:
    // report builds the report text when an action needs it.
    TReportActions(QDialog* dialog, std::function<std::string()> report);

    QAction* acSaveAs;
    QAction* acEmailTo;
    QAction* acCopyToClip;
    QMenu* pumMain;

    // Left clicks on these widgets open the menu at their top-left corner;
    // right clicks open it where they happen.
    void AttachMenu(std::initializer_list<QWidget*> widgets, bool leftClick);
    // "msg_" + the dialog's identity + ".txt".
    std::string ProposedFileName() const;
    // Writes the report; false (and a message box) when that fails.
    bool SaveReportTo(const std::string& fileName);
    std::string MailLink() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void saveAs();
    void emailTo();
    void copyToClip();

    QDialog* dialog_;
    std::function<std::string()> report_;
};

}  // namespace kx
