/*
 * Turns the frame properties kept in a window's TComponentState into Qt window flags, a fixed or
 * free size and a first position. BorderStyleOf and PositionOf turn stored names into numbers, and
 * ApplyWindowFrame reads the kept values through them, falling back to a default when one is
 * unreadable. Flags and size are applied at once; the position waits in a TFirstPlacement object
 * until the window's next Show event.
 */
#include "common/ui/components/component_window_frame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

#include "common/ui/components/component_factory_props.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_state.h"

namespace kx {

namespace {

// The order must match the name lists in BorderStyleOf and PositionOf, whose results are compared
// with these enumerators.
enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TPosition {
    poDesigned,
    poDefault,
    poDefaultPosOnly,
    poDefaultSizeOnly,
    poScreenCenter,
    poDesktopCenter,
    poMainFormCenter,
    poOwnerFormCenter
};

// A kept value read by of; fallback when none was stored (or it is unknown:
// reading has noted that already).
int KeptEnum(const TComponentState& state, std::string_view name, int (*of)(const TComponentValue&), int fallback) {
    const TComponentValue* v = state.KeptValue(name);
    if (!v) return fallback;
    try {
        return of(*v);
    } catch (const EConvertError&) {
        return fallback;
    }
}

// A stored set replaces the default entirely: with only biSystemMenu in it, minimize and maximize
// are gone, and an empty set leaves no icon at all.
bool HasIcon(const TComponentState& state, std::string_view icon) {
    const TComponentValue* v = state.KeptValue("BorderIcons");
    if (!v) return icon != "biHelp";  // the default: system menu, minimize, maximize
    for (const std::string& item : v->setItems)
        if (SameTextAscii(item, icon)) return true;
    return false;
}

// CustomizeWindowHint switches off Qt's default title bar hints, so the buttons have to be asked
// for one by one. A bsDialog without stored icons gets a title, system menu and close button but
// no help button, as biHelp is not in the default set.
Qt::WindowFlags FlagsOf(const TComponentState& state, int style) {
    if (style == bsNone) return Qt::Window | Qt::FramelessWindowHint;
    const bool tool = style == bsToolWindow || style == bsSizeToolWin;
    Qt::WindowFlags flags = (tool ? Qt::Tool : style == bsDialog ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    // Without the system menu a window has no buttons in its title.
    if (!HasIcon(state, "biSystemMenu")) return flags;
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // Dialogs and tool windows have no minimize and maximize buttons.
    if (style == bsDialog || tool) return HasIcon(state, "biHelp") ? flags | Qt::WindowContextHelpButtonHint : flags;
    if (HasIcon(state, "biMinimize")) flags |= Qt::WindowMinimizeButtonHint;
    if (HasIcon(state, "biMaximize")) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// Places the window once, when it is first shown and its size is final.
class TFirstPlacement : public QObject {
public:
    TFirstPlacement(QWidget* window, int position, QPoint designed)
        : QObject(window), window_(window), position_(position), designed_(designed) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Show) {
            // The filter is removed before placing, so that later shows leave the window where the
            // user moved it. deleteLater is used because the object is still running its own event
            // filter.
            window_->removeEventFilter(this);
            Place();
            deleteLater();
        }
        return false;
    }

private:
    void Place() {
        switch (position_) {
            case poDesigned:
            case poDefaultSizeOnly: window_->move(designed_); break;
            case poScreenCenter: CenterIn(ScreenArea()); break;
            case poDesktopCenter:
                CenterIn(QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->virtualGeometry()
                                                          : QRect());
                break;
            case poMainFormCenter:
            case poOwnerFormCenter: {
                const QWidget* owner = window_->parentWidget() ? window_->parentWidget()->window() : nullptr;
                CenterIn(owner ? owner->frameGeometry() : ScreenArea());
                break;
            }
            default: break;  // the window system places it
        }
    }

    QRect ScreenArea() const {
        const QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->availableGeometry() : QRect();
    }

    void CenterIn(const QRect& area) {
        if (area.isEmpty()) return;
        // The frame size counts the title bar and borders, which move() positions too. In an area
        // of 1920 x 1040 at 0, 0 a frame of 800 x 600 goes to 560, 220.
        const QSize size = window_->frameGeometry().size();
        window_->move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    }

    QWidget* window_;
    int position_;
    QPoint designed_;
};

// A missing or non-integer value counts as 0, and large ones are cut to the 16-bit range: 40000
// becomes 32767.
int KeptInt(const TComponentState& state, std::string_view name) {
    const TComponentValue* v = state.KeptValue(name);
    return v && v->kind == TComponentValue::Integer ? static_cast<int>(std::clamp<int64_t>(v->integer, -32768, 32767))
                                                    : 0;
}

}  // namespace

int BorderStyleOf(const TComponentValue& v) {
    return EnumOf(v, {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"});
}

void CheckBorderIcons(const TComponentValue& v) {
    // The number is not needed; EnumOf is called for the exception an unknown name raises.
    for (const std::string& icon : SetOf(v))
        EnumOf(TComponentValue::MakeIdent(icon), {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
}

int PositionOf(const TComponentValue& v) {
    return EnumOf(v, {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter",
                      "poDesktopCenter", "poMainFormCenter", "poOwnerFormCenter"});
}

void ApplyWindowFrame(QWidget* root) {
    const TComponentState* state = TComponentState::Of(root);
    if (!state || !root->isWindow()) return;
    const bool stored = state->KeptValue("BorderStyle") || state->KeptValue("BorderIcons");
    const int style = KeptEnum(*state, "BorderStyle", BorderStyleOf, bsSizeable);
    if (stored) {
        // setWindowFlags hides a visible window, so it has to be shown again afterwards.
        const bool visible = root->isVisible();
        root->setWindowFlags(FlagsOf(*state, style));
        if (visible) root->show();
    }
    // Only the sizeable styles let the user change the size.
    if (style != bsSizeable && style != bsSizeToolWin && stored) root->setFixedSize(root->size());
    // Without a kept Position no placement object is made. An unreadable one becomes poDefault,
    // which leaves the place to the window system. The object is a child of root and is deleted
    // with it at the latest.
    if (state->KeptValue("Position"))
        new TFirstPlacement(root, KeptEnum(*state, "Position", PositionOf, poDefault),
                            QPoint(KeptInt(*state, "Left"), KeptInt(*state, "Top")));
}

void ResizeWindow(QWidget* window, QSize size) {
    // setFixedSize makes both limits equal, and they would hold a plain resize to the old size.
    if (window->minimumSize() == window->maximumSize())
        window->setFixedSize(size);
    else
        window->resize(size);
}

}  // namespace kx
