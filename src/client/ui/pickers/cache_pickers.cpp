/*
 * Shows a session's cached icons or themes in a small modal window and hands back the record
 * picked. SelectIcon and SelectTheme run the whole course: clear the result, build the window on
 * the stack, fill and place it, run exec, then read Chosen. The dialog's own result code is
 * ignored; the value that Choose stores decides, and it starts empty, so closing by the title bar
 * counts as no pick.
 */
#include "client/ui/pickers/cache_pickers.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "client/core/session/open_databases.h"
#include "client/core/records/record_keys.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/picker_hooks.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {
namespace {

constexpr TDateTime kUnusedIconStamp = 1.0;
constexpr int kEntryRole = Qt::UserRole;
constexpr int kKeyDbRole = Qt::UserRole + 1;
constexpr int kKeyIdRole = Qt::UserRole + 2;

// The layout makes the list a child of the window, which then owns it. The plug-in hook comes
// last, when the list is already in place; each destructor calls its counterpart.
void SetUpWindow(QDialog& window, QWidget* list) {
    window.setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    PlugInInitForm(&window);
}

}  // namespace

// The window's current size goes into the placement, so the constructor's resize has to come
// first. Without a primary screen the work area stands in for its size. Right and Bottom are
// exclusive: Left 100 and Right 400 give a width of 300.
void PlaceCachePicker(QWidget& window, const TPickerRect& rect) {
    QRect work;
    GetDesktopWorkArea(work);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->size() : work.size();
    const TPickerRect r = PlacePickerInRect(rect, window.size(), screenSize, work, false);
    window.setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// ---- icons ----

TfrmIconPopup::TfrmIconPopup(TKartexOpenDatabase& session) : session_(session), lvIcons_(new QListWidget) {
    setObjectName("frmIconPopup");
    lvIcons_->setObjectName("lvIcons");
    lvIcons_->setViewMode(QListView::ListMode);
    // Mouse events of an item view arrive at its viewport, so a filter on the list itself would
    // miss the click.
    lvIcons_->viewport()->installEventFilter(this);
    resize(300, 260);
    SetUpWindow(*this, lvIcons_);
}

TfrmIconPopup::~TfrmIconPopup() {
    lvIcons_->clear();
    PlugInDeInitForm(this);
}

void TfrmIconPopup::Fill(const TIconData* initial) {
    const TCachedIconList& icons = session_.Icons;
    const TPictureList& small = icons.GetImageList(kIconSmall);
    QListWidgetItem* initialItem = nullptr;
    for (int i = 0; i < icons.GetCount(); ++i) {
        const TIconData data = icons.GetIconDataAt(i);
        if (data.LastUpdate == kUnusedIconStamp) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(data.Name), lvIcons_);
        // The cache index is kept, not the row number, because skipped entries make the two
        // differ: with entry 1 skipped, entry 2 stands in row 1 but still carries 2.
        item->setData(kEntryRole, i);
        item->setIcon(PictureIcon(small, data.ImageIndex));
        if (initial && !initialItem && SameTextUser(data.Name, initial->Name)) initialItem = item;
    }
    if (initialItem) {
        lvIcons_->setCurrentItem(initialItem);
        lvIcons_->scrollToItem(initialItem, QAbstractItemView::EnsureVisible);
    }
}

// Enter with no current row also accepts, leaving -1, which SelectIcon reads as no pick.
void TfrmIconPopup::Choose() {
    const QListWidgetItem* item = lvIcons_->currentItem();
    chosen_ = item ? item->data(kEntryRole).toInt() : -1;
    accept();
}

void TfrmIconPopup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Choose();
    } else if (e->key() == Qt::Key_Escape) {
        chosen_ = -1;
        reject();
    } else {
        QDialog::keyPressEvent(e);
    }
}

// The event's type is checked before the cast to a mouse event. A release over blank space takes
// nothing and goes on to the base class; a row under the pointer is made current first, because
// Choose reads the current item.
bool TfrmIconPopup::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lvIcons_->viewport() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        if (QListWidgetItem* item = lvIcons_->itemAt(static_cast<QMouseEvent*>(e)->position().toPoint())) {
            lvIcons_->setCurrentItem(item);
            Choose();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// initial must not point at icon, which is cleared before Fill reads the name.
bool SelectIcon(TKartexOpenDatabase* session, const TPickerRect& rect, const TIconData* initial, TIconData& icon) {
    icon = {};
    if (!session) return false;
    session->LoadLargeIcons();
    TfrmIconPopup window(*session);
    window.Fill(initial);
    PlaceCachePicker(window, rect);
    window.exec();
    if (window.Chosen() < 0) return false;
    const TDBHeaderData& entry = session->Icons.GetHeader(window.Chosen());
    if (const std::optional<TIconData> data = session->Icons.GetIconData(entry.Key)) icon = *data;
    return true;
}

// ---- themes ----

TfrmThemePopup::TfrmThemePopup(TKartexOpenDatabase& session) : session_(session), vstThemes_(new QTreeWidget) {
    setObjectName("frmThemePopup");
    vstThemes_->setObjectName("vstThemes");
    vstThemes_->setHeaderHidden(true);
    vstThemes_->setRootIsDecorated(false);
    // Without mouse tracking itemEntered would come only while a button is held. Hovering thus
    // moves the current row, and Enter takes the row last hovered or reached by keys.
    vstThemes_->setMouseTracking(true);
    connect(vstThemes_, &QTreeWidget::itemEntered, this,
            [this](QTreeWidgetItem* item) { vstThemes_->setCurrentItem(item); });
    connect(vstThemes_, &QTreeWidget::itemClicked, this, [this] { Choose(); });
    resize(240, 300);
    SetUpWindow(*this, vstThemes_);
}

TfrmThemePopup::~TfrmThemePopup() { PlugInDeInitForm(this); }

void TfrmThemePopup::Fill(const TRPL_KEY* initial) {
    std::vector<const TThemeData*> themes;
    // Pointers are sorted, so the cache keeps its own order; equal names stay in cache order.
    for (const TThemeData& theme : session_.Themes.Themes()) themes.push_back(&theme);
    std::stable_sort(themes.begin(), themes.end(), [](const TThemeData* a, const TThemeData* b) {
        return LowerCaseUser(a->Name) < LowerCaseUser(b->Name);
    });
    QTreeWidgetItem* initialItem = nullptr;
    for (const TThemeData* theme : themes) {
        auto* item = new QTreeWidgetItem(vstThemes_, {QString::fromStdString(theme->Name)});
        item->setToolTip(0, QString::fromStdString(theme->Note));
        item->setData(0, kKeyDbRole, QVariant::fromValue<qlonglong>(theme->Key.DbID));
        item->setData(0, kKeyIdRole, QVariant::fromValue<qlonglong>(theme->Key.ID));
        item->setIcon(0, PictureIcon(session_.Themes.Images16, theme->ImageIndex));
        if (initial && !initialItem && SameKey(theme->Key, *initial)) initialItem = item;
    }
    if (initialItem) vstThemes_->setCurrentItem(initialItem);
}

void TfrmThemePopup::Choose() {
    chosen_ = {};
    if (const QTreeWidgetItem* item = vstThemes_->currentItem())
        chosen_ = {item->data(0, kKeyDbRole).toLongLong(), item->data(0, kKeyIdRole).toLongLong()};
    accept();
}

void TfrmThemePopup::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Choose();
    } else if (e->key() == Qt::Key_Escape) {
        chosen_ = {};
        reject();
    } else {
        QDialog::keyPressEvent(e);
    }
}

// On false nothing but theme's key has changed. initial must not point at that key, as it is
// cleared before Fill compares it. The pick is kept as a key and looked up again after the window
// closes, so a theme gone from the cache by then gives false.
bool SelectTheme(TKartexOpenDatabase* session, const TPickerRect& rect, const TRPL_KEY* initial, TThemeData& theme) {
    theme.Key = {};
    if (!session) return false;
    TfrmThemePopup window(*session);
    PlaceCachePicker(window, rect);
    window.Fill(initial);
    window.exec();
    if (IsEmptyKey(window.Chosen())) return false;
    for (const TThemeData& t : session->Themes.Themes())
        if (t.Key.DbID == window.Chosen().DbID && t.Key.ID == window.Chosen().ID) {
            theme = t;
            return true;
        }
    return false;
}

}  // namespace kx
