#pragma once
// TfrmOptions: the modal dialog of the client's program options. A tree of
// pages on the left, the page of the chosen node on the right. It edits a
// copy of the options: LoadOptions fills the controls, StoreOptions takes
// their values back; the Options command applies and writes them.
#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "client/core/options/kartex_conf.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTimeEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace kx {

// What the dialog shows besides the option globals.
struct TOptionsExtra {
    std::vector<std::string> Languages;  // the captions of the language menu
    int Language = -1;                   // the checked one
    bool CheckDBList = true, CheckVersions = true;
    bool StartUp = false;          // the program starts with the desktop session
    bool RequestInfoPage = false;  // the crossroad shows
};

class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmOptions(QWidget* parent = nullptr);
    ~TfrmOptions() override;

    void LoadOptions(const TKartexConf& conf, const TOptionsExtra& extra);
    void StoreOptions(TKartexConf& conf, TOptionsExtra& extra) const;

    // The template of that name checked (the default item when none matches) /
    // the checked one's name, empty for the default.
    void SetPPTemplates(const std::string& name);
    std::string GetPPTemplates() const;
    // The style whose file name without extension is the name (in any case)
    // checked / the checked one's name, empty when none.
    void SetFilterColors(const std::string& name);
    std::string GetFilterColors() const;
    // Fills the lists from the installation's templates folder.
    void FillPPTemplates(const std::string& folder, const std::string& langId);
    void FillFilterColors(const std::string& folder, const std::string& langId);

    // The node chosen last while the program runs (-1: none yet).
    static int LastNode;
    // Shows the node's page (its first child's when it has none).
    void SelectNode(QTreeWidgetItem* node);
    QTreeWidgetItem* NodeAt(int absoluteIndex) const;
    int NodeIndex(QTreeWidgetItem* node) const;
    int CurrentPage() const;

    void done(int result) override;

    QTreeWidget* tvNavig;
    QStackedWidget* pcMain;
    QLabel* lbCurrentOption;
    // The page the label names; none until the first node is chosen.
    int shownPage_ = -1;
    QPushButton *sbOK, *sbCancel, *Button1 = nullptr;
    QListWidget *clbPPTemplates, *clbFilterColors;
    QComboBox *cbEncoding, *cbLanguage, *edDateFormat, *edTimeFormat, *edFloatFormat;
    QCheckBox *cbStartUp, *cbAutoRefresh, *cbRequestInfoPage, *cbCheckDBList, *cbCheckVersions, *cbMDIAuto;
    QSpinBox *udAutoRefreshInterval, *udTempLimit, *udMDIWidth;
    QPushButton *sbClearAllTempFiles, *sbActiveContent;
    QGroupBox* gbActiveContent;
    QLabel *lbDTPreview, *lbFloatPreview, *lbViewInfo;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QWidget* AddPage(const char* name);
    QCheckBox* AddCheck(QWidget* page, const char* name, const QString& caption, bool TKartexConf::*member);
    QSpinBox* AddSpin(QWidget* page, const char* name, const QString& caption, int TKartexConf::*member, int min,
                      int max);
    QComboBox* AddIndex(QWidget* page, const char* name, const QString& caption, int TKartexConf::*member,
                        const QStringList& items);
    QComboBox* AddText(QWidget* page, const char* name, const QString& caption, std::string TKartexConf::*member,
                       const QStringList& items);
    QPushButton* AddColour(QWidget* page, const char* name, const QString& caption, TColor TKartexConf::*member);
    QLineEdit* AddFolder(QWidget* page, const char* name, const QString& caption, std::string TKartexConf::*member);
    QTimeEdit* AddTime(QWidget* page, const char* name, const QString& caption, TDateTime TKartexConf::*member);
    void AddFont(QWidget* page, const char* label, const char* button, std::string TKartexConf::*font,
                 int TKartexConf::*size, int TKartexConf::*charset);
    void CreatePages();
    void CreateTree();
    void UpdatePreviews();
    void FillViewInfo();
    static void CheckOnly(QListWidget* list, QListWidgetItem* item);

    std::vector<std::function<void(const TKartexConf&)>> loaders_;
    std::vector<std::function<void(TKartexConf&)>> storers_;
    std::vector<QTimeEdit*> timeEdits_;       // take the time format
    std::vector<std::string> filterStyles_;  // file names without extension, item by item
    QCheckBox *cbSortTreeWChFirstBox_ = nullptr, *cbAllowOpenedIntervals_ = nullptr, *cbCheckIntervals_ = nullptr;
    QComboBox* cbSortTree_ = nullptr;
    bool offered_ = false;  // to the plug-ins
};

}  // namespace kx
