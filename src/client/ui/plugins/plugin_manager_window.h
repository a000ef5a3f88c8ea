#pragma once
// TfrmPlugInMan: the dialog that lists the installed plug-ins by category,
// shows a plug-in's details and methods, lets the user switch a plug-in off
// or on for the next start (_PlgMng_.ini, section Disabled) and runs a
// plug-in's own configuration. Libraries refused for their version are
// listed below the tree.
#include <QDialog>

#include <string>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kx {

class TPlugInCache;
class TPlugInItem;

class TfrmPlugInMan : public QDialog {
    Q_OBJECT
public:
    // Image indexes of the tree's nodes.
    enum : int { kImageCategory = 0, kImageLoaded = 1, kImageUnloaded = 2 };

    explicit TfrmPlugInMan(TPlugInCache& cache, QWidget* parent = nullptr);

    // The plug-in of a tree node; null for a category node.
    static TPlugInItem* PlugInOf(const QTreeWidgetItem* node);
    static int ImageOf(const QTreeWidgetItem* node);

    QTreeWidget* vstList;
    QTreeWidget* lvMethods;
    QPlainTextEdit* mInfo;
    QPushButton* sbConfig;
    QPushButton* sbClose;
    QFrame* PanelErrors;
    QLabel* lbErrorsTitle;
    QPlainTextEdit* MemoErrors;

private:
    void BuildFace();
    void FillTree();
    QTreeWidgetItem* CategoryNode(const std::string& category);
    void ShowErrors();
    void FocusChanged();
    void Checked(QTreeWidgetItem* node);
    void ConfigClicked();

    TPlugInCache& cache_;
    bool filling_ = false;
};

// Creates the manager of the program's plug-ins, shows it modally, frees it.
void ShowPlugInManager(QWidget* parent = nullptr);

}  // namespace kx
