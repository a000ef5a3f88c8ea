/*
 * Builds a frameless window with a button bar above a scroll area and fills that with a grid of
 * tiles. The calls must come in the order BeginFill, AddWindow for the windows, EndFill: AddWindow
 * stores texts and scaled thumbnails in entries_, and Layout, run by EndFill, makes the tiles from
 * them and sizes the window. updating_ blocks layout and tile clicks in between. Clicks leave
 * through the callbacks, whose by-reference flag decides whether the switcher closes or the tile
 * goes.
 */
#include "client/ui/framework/windows_form.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "client/ui/controls/glow_button.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/window_item.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/gdi_drawing.h"
#include "common/ui/tabs/pw_tab_buttons.h"

namespace kx {
namespace {

QString SwitcherText(const char* key, const char* fallback) { return QString::fromStdString(LangProperty(key, fallback)); }

// The close image of the tiles (index 3 of the window images).
QPixmap SwitcherCloseImage() {
    QPixmap pixmap(16, 16);
    pixmap.fill(QColor(213, 220, 231));
    QPainter p(&pixmap);
    DrawCloseGlyph(p, QRect(0, 0, 16, 16), false, QColor(8, 55, 114));
    return pixmap;
}

}  // namespace

TfrmWindows::TfrmWindows(QWidget* owner, int left, int top, int width, int height)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName("frmWindows");
    // close() also deletes the object, so it must be created with new, and a plain pointer to it
    // must not be used after closing.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(left, top, width, height);
    // Three empty icons fill indexes 0 to 2, so that the close image gets index 3, the one Layout
    // gives to the tiles.
    for (int i = 0; i < 3; ++i) imgs16_Windows.Add(QIcon());
    imgs16_Windows.Add(QIcon(SwitcherCloseImage()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    TopPanel = new QWidget(this);
    TopPanel->setObjectName("TopPanel");
    auto* top_ = new QHBoxLayout(TopPanel);
    AdvGlowButton15 = new TX2_GlowButton(TopPanel);
    AdvGlowButton15->setObjectName("AdvGlowButton15");
    AdvGlowButton15->SetCaption(LangProperty("TfrmWindows.AdvGlowButton15.Caption", "Zpět"));
    AdvGlowButton15->setToolTip(SwitcherText("TfrmWindows.AdvGlowButton15.Hint", "Zavřít okno"));
    AdvGlowButton15->Images = &imgs16_Windows;
    AdvGlowButton15->OnClick = [this](TX2_GlowButton&) { close(); };
    btnCloseAllWindows = new TX2_GlowButton(TopPanel);
    btnCloseAllWindows->setObjectName("btnCloseAllWindows");
    btnCloseAllWindows->SetCaption(LangProperty("TfrmWindows.btnCloseAllWindows.Caption", "Zavřít všechna okna"));
    btnCloseAllWindows->setToolTip(SwitcherText("TfrmWindows.btnCloseAllWindows.Hint", "Zavřít okno"));
    btnCloseAllWindows->Images = &imgs16_Windows;
    btnCloseAllWindows->OnClick = [this](TX2_GlowButton&) {
        if (OnCloseAllWindows) OnCloseAllWindows(this);
        close();
    };
    for (TX2_GlowButton* button : {AdvGlowButton15, btnCloseAllWindows}) button->setMinimumSize(120, 24);
    top_->addWidget(AdvGlowButton15);
    top_->addWidget(btnCloseAllWindows);
    top_->addStretch();
    layout->addWidget(TopPanel);
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setFrameShape(QFrame::HLine);
    layout->addWidget(Bevel1);
    pFrames = new QScrollArea(this);
    pFrames->setObjectName("pFrames");
    pFrames->setFrameShape(QFrame::NoFrame);
    tilesHost_ = new QWidget;
    // The scroll area takes ownership of the host. It doesn't resize its widget by default, so
    // Layout has to set the host's size for the scroll range to be right.
    pFrames->setWidget(tilesHost_);
    layout->addWidget(pFrames, 1);
}

TfrmWindows::~TfrmWindows() = default;

QRect TfrmWindows::ScreenRect() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

void TfrmWindows::BeginFill(int tileWidth, int tileHeight) {
    updating_ = true;
    tileWidth_ = tileWidth;
    tileHeight_ = tileHeight;
    // The tiles are deleted at once, not later, so BeginFill must not be called from within a
    // tile's own callback. Tiles already gone are null here, which delete accepts.
    for (TEntry& entry : entries_) delete entry.Tile.data();
    entries_.clear();
}

void TfrmWindows::AddWindow(TQVC_Form* window) {
    if (!window) return;
    TEntry entry;
    entry.Window = window;
    // The texts and the picture are taken now; later changes of the window don't show until the
    // next fill. The tile width must be set before, as the thumbnail is scaled to it.
    entry.Caption = window->GetCaption();
    entry.Hint = window->GetWindowHint();
    if (const QPixmap* snapshot = window->GetSnapshot(); snapshot && !snapshot->isNull() && snapshot->width() > 0) {
        const QImage picture = snapshot->toImage().convertToFormat(QImage::Format_RGB888);
        ScaleBitmap(picture, entry.Thumbnail, static_cast<double>(tileWidth_) / picture.width());
        // An 800 x 600 snapshot and a tile width of 200 give the factor 0.25 and a wanted size of
        // 200 x 150. A result of another size is brought to exactly that, unless the height rounds
        // down to 0, as for 1000 x 3.
        const QSize wanted(tileWidth_, picture.height() * tileWidth_ / picture.width());
        if (!entry.Thumbnail.isNull() && entry.Thumbnail.size() != wanted && wanted.height() > 0)
            entry.Thumbnail = entry.Thumbnail.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    entries_.push_back(std::move(entry));
}

void TfrmWindows::EndFill() {
    // Must be cleared first, since Layout returns at once while it is set.
    updating_ = false;
    Layout();
    update();
}

void TfrmWindows::Layout() {
    if (updating_) return;
    const QRect screenRect = ScreenRect();
    const int count = static_cast<int>(entries_.size());
    // A grid about as wide as high: 5 windows give 3 columns and 2 rows, and an empty list still
    // gives 1, which keeps the divisions below valid. Columns are then dropped until they fit:
    // with tiles 200 wide at x 0 on a screen of 640, 620 is less than 630, so 2 remain.
    columns_ = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count)))));
    while (columns_ > 1 && screenRect.width() - x() - 2 * MarginH < (MarginH + tileWidth_) * columns_) --columns_;
    int right = 0, bottom = 0;
    for (int i = 0; i < count; ++i) {
        TEntry& entry = entries_[static_cast<size_t>(i)];
        entry.Column = i % columns_;
        entry.Row = i / columns_;
        auto* tile = new TKXC_WindowItem(tilesHost_);
        // With 3 columns and tiles of 200 x 150, entry 4 is in column 1, row 1 and so starts at
        // 220, 170.
        tile->setGeometry(MarginH + entry.Column * (MarginH + tileWidth_), MarginV + entry.Row * (MarginV + tileHeight_),
                          tileWidth_, tileHeight_);
        tile->SetCaption(entry.Caption);
        tile->SetDescription(entry.Hint);
        tile->SetPicture(entry.Thumbnail);
        if (entry.Window) tile->Icon = entry.Window->windowIcon();
        tile->Window = entry.Window;
        const bool homePage = entry.Window && entry.Window->ClassName() == "TfrmHomePage";
        tile->SubBtnsImages = &imgs16_Windows;
        // The home page gets no close button, in line with TWindowList::TabClose, which refuses to
        // close it.
        tile->SubCloseBtnImageIndex = homePage ? -1 : 3;
        tile->OnClick = [this](TKXC_WindowItem& t) { TileClicked(t); };
        tile->OnCloseClick = [this](TKXC_WindowItem& t) { TileCloseClicked(t); };
        tile->show();
        entry.Tile = tile;
        // QRect's right() and bottom() name the last pixel inside, hence the + 1.
        right = std::max(right, tile->geometry().right() + 1);
        bottom = std::max(bottom, tile->geometry().bottom() + 1);
    }
    tilesHost_->resize(right + MarginH, bottom + MarginV);
    const int frameW = width() - pFrames->viewport()->width(), frameH = height() - pFrames->viewport()->height();
    // The window fits itself to the grid but stays within the screen size less its own position; a
    // larger grid is scrolled in pFrames.
    resize(std::min(screenRect.width() - x(), right + MarginH + std::max(frameW, 0) + 20),
           std::min(screenRect.height() - y() - 60, TopPanel->height() + bottom + MarginV + std::max(frameH - TopPanel->height(), 0) + 20));
    btnCloseAllWindows->setEnabled(count > 1);
}

std::vector<TKXC_WindowItem*> TfrmWindows::Tiles() const {
    std::vector<TKXC_WindowItem*> tiles;
    for (const TEntry& entry : entries_)
        if (entry.Tile) tiles.push_back(entry.Tile);
    return tiles;
}

void TfrmWindows::TileClicked(TKXC_WindowItem& tile) {
    if (updating_) return;
    bool closeSwitcher = false;
    // The tile holds its window weakly, so the callback gets null when the window is gone. The
    // switcher stays open unless the callback sets the flag.
    if (OnSelectWindow) OnSelectWindow(tile.Window, closeSwitcher);
    if (closeSwitcher) close();
}

void TfrmWindows::TileCloseClicked(TKXC_WindowItem& tile) {
    if (updating_) return;
    bool closed = false;
    if (OnCloseWindow) OnCloseWindow(tile.Window, closed);
    if (!closed) return;
    for (TEntry& entry : entries_)
        if (entry.Tile == &tile) {
            entry.Thumbnail = QImage();
            entry.Window = nullptr;
            entry.Column = entry.Row = 0;
            // Cleared before the deferred deletion, so Tiles() leaves the tile out at once. The
            // entry itself stays, and the other tiles keep their places.
            entry.Tile = nullptr;
        }
    tile.hide();
    // This runs inside the tile's own OnCloseClick; deleting it here directly would destroy the
    // function being executed.
    tile.deleteLater();
}

void TfrmWindows::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Losing the focus closes the switcher.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) close();
}

}  // namespace kx
