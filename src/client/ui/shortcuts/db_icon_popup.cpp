/*
 * Lists the icons of an open database and gives back the key of the chosen one. Show loads the
 * icons when there are none yet, fills the rows, places the picker and runs it as a drop-down or a
 * dialog. Enter and a double-click both go through Choose, after which Show reads the key from the
 * current row. The menu switches the picture size, or turns picture files into icon records that
 * are sent through the session. The picker only borrows the session, which must live as long as
 * the picker is in use.
 */
#include "client/ui/shortcuts/db_icon_popup.h"

#include <QAction>
#include <QActionGroup>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "client/ui/connections/file_dialog.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/model/component_model.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/ui/icons/icon_loading.h"

namespace kx {
namespace {

// The two halves of a row's key, stored as plain integers. FillRows writes them and Show joins
// them again, so both must use the same roles and types.
constexpr int kIconKeyDbRole = Qt::UserRole;
constexpr int kIconKeyIdRole = Qt::UserRole + 1;

// The tag travels in the action's data; the group's handler in the constructor hands it to
// SetViewStyle.
QAction* ViewItem(QMenu* menu, const char* name, const QString& text, int tag) {
    QAction* item = menu->addAction(text);
    item->setObjectName(name);
    item->setCheckable(true);
    item->setData(tag);
    return item;
}

// The icon list; empty, it says so in its middle.
class TIconListWidget : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    // The base class paints first, so the text lands on top of the list's background. The painter
    // must be opened on the viewport, because that is the widget a scroll area's paint event is
    // for.
    void paintEvent(QPaintEvent* e) override {
        QListWidget::paintEvent(e);
        if (count() > 0) return;
        QPainter painter(viewport());
        DrawTextCentered(&painter, LangConst("LS_EMPTY", "Žádné položky"), viewport()->rect(), false);
    }
};

}  // namespace

TfrmDbIconPopup::TfrmDbIconPopup(TKartexOpenDatabase* session, QWidget* owner)
    : TQVC_DDForm(owner), lvList(new TIconListWidget(this)), pumIcons(new QMenu(this)), session_(session) {
    setObjectName("frmDbIconPopup");
    lvList->setObjectName("lvList");
    pumIcons->setObjectName("pumIcons");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lvList);
    resize(260, 300);
    // An action group is exclusive by default, so checking one of the two view items unchecks the
    // other.
    auto* views = new QActionGroup(this);
    miLargeIcons = views->addAction(ViewItem(pumIcons, "miLargeIcons", ToQString(LangConst("TfrmDbIconPopup.miLargeIcons.Caption", "Velké ikony")), 0));
    miList = views->addAction(ViewItem(pumIcons, "miList", ToQString(LangConst("TfrmDbIconPopup.miList.Caption", "Seznam")), 1));
    pumIcons->addSeparator();
    miNew = pumIcons->addAction(ToQString(LangConst("TfrmDbIconPopup.miNew.Caption", "Přidat ikony...")));
    miNew->setObjectName("miNew");
    // Only a user's click raises triggered; the setChecked call in SetViewStyle doesn't, so the
    // two can't call each other in a loop.
    connect(views, &QActionGroup::triggered, this, [this](QAction* item) { SetViewStyle(item->data().toInt()); });
    connect(miNew, &QAction::triggered, this, [this] { miNewClick(); });
    lvList->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list reports the point in viewport coordinates, hence the mapping through the viewport
    // and not the list itself.
    connect(lvList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pumIcons->popup(lvList->viewport()->mapToGlobal(at)); });
    connect(lvList, &QListWidget::itemDoubleClicked, this, [this] { Choose(); });
    SetViewStyle(1);
}

// Changes only the layout and the icon size. The rows can stay, since FillRows gave each icon its
// small and large picture beforehand.
void TfrmDbIconPopup::SetViewStyle(int tag) {
    const bool large = tag == 0;
    lvList->setViewMode(large ? QListView::IconMode : QListView::ListMode);
    lvList->setIconSize(large ? QSize(32, 32) : QSize(16, 16));
    (large ? miLargeIcons : miList)->setChecked(true);
}

void TfrmDbIconPopup::FillRows(const TRPL_KEY& currentKey) {
    lvList->clear();
    const TCachedIconList& icons = session_->Icons;
    const TPictureList& small = icons.GetImageList(kIconSmall);
    const TPictureList& large = icons.GetImageList(kIconLarge);
    // The first pass turns the current key into a name, which the search below uses to find the
    // row. A key that isn't in the library leaves the name empty, and then no row is preselected.
    std::string currentName;
    for (int i = 0; i < icons.GetCount(); ++i)
        if (const TIconData data = icons.GetIconDataAt(i); data.Key == currentKey) currentName = data.Name;
    for (int i = 0; i < icons.GetCount(); ++i) {
        const TIconData data = icons.GetIconDataAt(i);
        QIcon icon;
        // Both sizes go into one QIcon, which picks the fitting one for the view's icon size. A
        // picture that gives no pixmap is left out, so an icon may have one size or none.
        for (const TPictureList* list : {&small, &large})
            if (const QPixmap p = IcoPixmap(list->Picture(data.ImageIndex)); !p.isNull()) icon.addPixmap(p);
        auto* row = new QListWidgetItem(icon, QString::fromStdString(data.Name), lvList);
        row->setData(kIconKeyDbRole, QVariant::fromValue<qlonglong>(data.Key.DbID));
        row->setData(kIconKeyIdRole, QVariant::fromValue<qlonglong>(data.Key.ID));
    }
    const QList<QListWidgetItem*> current =
        currentName.empty() ? QList<QListWidgetItem*>() : lvList->findItems(QString::fromStdString(currentName), Qt::MatchExactly);
    if (!current.isEmpty()) {
        lvList->setCurrentItem(current.first());
        lvList->scrollToItem(current.first());
    }
}

// Needs a session and throws without one. chosenKey is set on both normal returns: to the new key
// with true, or to currentKey with false.
bool TfrmDbIconPopup::Show(const QRect& rect, const TRPL_KEY& currentKey, bool dropDown, TRPL_KEY& chosenKey) {
    if (!session_) throw EAssertionFailed("Assertion failure: the icon picker needs a session");
    // Icons are loaded only when the session has none and is active; otherwise the list shows what
    // is already there, possibly nothing.
    if (session_->IconCount() == 0 && session_->Active) session_->LoadIcons();
    FillRows(currentKey);
    QRect work;
    GetDesktopWorkArea(work);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // The edges are left plus width and top plus height, since QRect::right() and bottom() are one
    // less. A rect at 40, 60 sized 200 by 100 gives 40, 60, 240, 160; one without a size gives 40,
    // 60, 0, 0.
    const TPickerRect given{rect.left(), rect.top(), rect.isNull() ? 0 : rect.left() + rect.width(),
                            rect.isNull() ? 0 : rect.top() + rect.height()};
    const TPickerRect r = PlacePickerInRect(given, size(), screen ? screen->size() : work.size(), work, true);
    const int result = dropDown ? DropDown(nullptr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top)
                                : ShowAsDialog(nullptr, r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
    const QListWidgetItem* row = lvList->currentItem();
    // An accepted result counts only together with a current row, as the key comes from that row.
    if (result == mrOk && row) {
        chosenKey = {row->data(kIconKeyDbRole).toLongLong(), row->data(kIconKeyIdRole).toLongLong()};
        return true;
    }
    chosenKey = currentKey;
    return false;
}

// Without a current row, Enter leaves the picker open.
void TfrmDbIconPopup::Choose() {
    if (lvList->currentItem()) Accept();
}

// Enter and Escape end here, so the base class doesn't handle the same key a second time.
void TfrmDbIconPopup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Choose();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        Cancel();
        return;
    }
    TQVC_DDForm::keyPressEvent(e);
}

// ---- adding icons ----

std::string IconFileFilter() {
    // Each part is a description and its pattern with "|" between them. The first part adds its
    // pattern outside the translated text; in the others it belongs to the text, so a translation
    // must keep it.
    const std::string parts[] = {LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") +
                                     "|*.ico;*.bmp;*.gif;*.exe;*.cpl",
                                 LangConst("FF_GPH_ICO", "Ikony (*.ico)|*.ico"),
                                 LangConst("FF_GPH_BMP", "Obrázky (*.bmp)|*.bmp"),
                                 LangConst("FF_GPH_GIF", "Obrázky GIF (*.gif)|*.gif"),
                                 LangConst("FF_APP_EXE", "Programy (*.exe)|*.exe"),
                                 LangConst("FF_APP_CPL", "Ovládací panely (*.cpl)|*.cpl"),
                                 LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*")};
    std::string filter;
    // The separator is left out before the first part only, giving for example "Ikony
    // (*.ico)|*.ico|Obrázky (*.bmp)|*.bmp" for two neighbours.
    for (const std::string& part : parts) filter += (filter.empty() ? "" : "|") + part;
    return filter;
}

TIconUpdate IconRecordFromFile(const std::string& fileName) {
    TIconUpdate record;
    record.NameChanged = true;
    // Only the last extension is dropped: "tree.v2.ico" becomes "tree.v2".
    record.Name = QFileInfo(QString::fromStdString(fileName)).completeBaseName().toStdString();
    QImage icon;
    // The same image variable serves both sizes, so each must be converted before the next load
    // overwrites it.
    if (LoadLargeIconFromFile(fileName, icon)) record.Large = IconToIcoFile(icon);
    if (LoadSmallIconFromFile(fileName, icon)) record.Small = IconToIcoFile(icon);
    // A size that couldn't be made stays empty and isn't marked as changed. The record is still
    // returned with its name when both are empty.
    record.LargeChanged = !record.Large.empty();
    record.SmallChanged = !record.Small.empty();
    return record;
}

// All records go out in one insert, and an empty file list sends nothing. The rows aren't refilled
// here; FillRows runs only from Show.
void TfrmDbIconPopup::AddIconsFromFiles(const std::vector<std::string>& fileNames) {
    std::vector<TIconUpdate> records;
    for (const std::string& fileName : fileNames) records.push_back(IconRecordFromFile(fileName));
    if (!records.empty()) session_->SendIconUpdates(iumInsert, &records);
}

void TfrmDbIconPopup::miNewClick() {
    TFileDialog own(TFileDialog::fdOpen);
    TFileDialog& dialog = PictureDialog ? *PictureDialog : own;
    // The dialog may be the shared one, so its filter and multi-selection are kept and put back
    // after the run, also when the user cancels.
    const std::string filter = dialog.Filter;
    const bool multiSelect = dialog.MultiSelect;
    dialog.Filter = IconFileFilter();
    dialog.MultiSelect = true;
    const bool chosen = dialog.Execute(this);
    dialog.Filter = filter;
    dialog.MultiSelect = multiSelect;
    if (chosen) AddIconsFromFiles(dialog.Files);
}

}  // namespace kx
