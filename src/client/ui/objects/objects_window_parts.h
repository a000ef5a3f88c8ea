#pragma once
// The pieces the objects window is built of that are plain lists: the
// property paths its desktop entry keeps, and the adapters that give the
// desktop file the paths it names (header columns, toggle buttons).
#include <QObject>
#include <QPointer>

#include <QString>

#include <array>
#include <string>

class QAbstractButton;
class QTreeView;

namespace kx {

class TfrmObjects4;

inline constexpr std::array<const char*, 26> kObjectsDesktopPaths = {
    "DetailVisible",
    "nbDetail.Width",
    "DetailIndex",
    "vstSysEdit.Header.Columns[0].Width",
    "vstSysEdit.Header.Columns[1].Width",
    "vstSysEdit.Header.Columns[2].Width",
    "SE_Expanded_Properties",
    "SE_Expanded_Relations",
    "SE_Expanded_Times",
    "SE_Expanded_System",
    "DocPreviewVisible",
    "pDocPreview.width",
    "pDocPreview.height",
    "HistDocPreviewVisible",
    "pHistDocPreview.width",
    "pHistDocPreview.height",
    "vstHistory.Header.Columns[0].Width",
    "vstHistory.Header.Columns[1].Width",
    "vstHistory.Header.Columns[2].Width",
    "vstHistory.Header.Columns[3].Width",
    "vstHistory.Header.Columns[4].Width",
    "tbHistLocation.Down",
    "tbHistContent.Down",
    "tbHistProperties.Down",
    "tbHistRelations.Down",
    "tbHistRelProps.Down",
};

// "<tree>.Header": the header of a tree list, whose Columns the paths reach.
class TTreeHeaderPath : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Columns READ Columns)
public:
    explicit TTreeHeaderPath(QTreeView* tree);
    QObject* Columns() const;

private:
    QTreeView* tree_;
};

// "<button>.Down": the down state of a toggle button.
class TDownPath : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Down READ Down WRITE SetDown)
public:
    TDownPath(QAbstractButton* button, const char* name);
    bool Down() const;
    void SetDown(bool down);

private:
    QPointer<QAbstractButton> button_;
};

// A hint of server texts as it stands: never read as markup.
QString PlainToolTip(const std::string& text);

// Captions, hints and the texts the window shows from the language files.
void TranslateObjectsWindow(TfrmObjects4& window);

}  // namespace kx
