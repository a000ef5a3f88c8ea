#pragma once
// TfrmWindows: the open-windows switcher, a popup of the main window with
// one tile per open window (caption, icon, description and a thumbnail of
// its content). A tile's click switches to its window, its close button
// closes the window, a button closes all windows; the main window handles
// the three events.
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/connections/image_list.h"

namespace kx {

class TKXC_WindowItem;
class TQVC_Form;
class TX2_GlowButton;

class TfrmWindows : public QWidget {
    Q_OBJECT
public:
    // Placed at left, top (screen coordinates) with at most that size.
    TfrmWindows(QWidget* owner, int left, int top, int width, int height);
    ~TfrmWindows() override;

    void BeginFill(int tileWidth, int tileHeight);
    void AddWindow(TQVC_Form* window);
    void EndFill();

    std::function<void(TQVC_Form* window, bool& closeSwitcher)> OnSelectWindow;
    std::function<void(TQVC_Form* window, bool& closed)> OnCloseWindow;
    std::function<void(QObject* sender)> OnCloseAllWindows;

    // The tiles in the order of the windows; closed ones are gone.
    std::vector<TKXC_WindowItem*> Tiles() const;
    int Columns() const { return columns_; }
    int TileWidth() const { return tileWidth_; }
    int TileHeight() const { return tileHeight_; }
    bool Updating() const { return updating_; }
    static constexpr int MarginH = 10, MarginV = 10;

    QWidget* TopPanel = nullptr;
    QFrame* Bevel1 = nullptr;
    TX2_GlowButton* AdvGlowButton15 = nullptr;
    TX2_GlowButton* btnCloseAllWindows = nullptr;
    QScrollArea* pFrames = nullptr;
    TImageList imgs16_MenuFix{16}, imgs16_Windows{16};

protected:
    void changeEvent(QEvent* e) override;

private:
    struct TEntry {
        QImage Thumbnail;
        QPointer<TQVC_Form> Window;
        std::string Caption, Hint;
        QPointer<TKXC_WindowItem> Tile;
        int Column = 0, Row = 0;
    };
    void Layout();
    void TileClicked(TKXC_WindowItem& tile);
    void TileCloseClicked(TKXC_WindowItem& tile);
    QRect ScreenRect() const;

    bool updating_ = false;
    int tileWidth_ = 0, tileHeight_ = 0, columns_ = 1;
    std::vector<TEntry> entries_;
    QWidget* tilesHost_ = nullptr;
};

}  // namespace kx
