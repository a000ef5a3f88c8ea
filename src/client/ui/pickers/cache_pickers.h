#pragma once
// The icon and theme pickers: small modal windows over what the session of
// an open database already holds in its caches (no request of their own).
// A click or Enter takes the current row and closes; Escape closes empty.
#include <QDialog>

#include "client/core/records/client_records.h"
#include "client/ui/pickers/picker_placement.h"

class QListWidget;
class QTreeWidget;

namespace kx {

class TKartexOpenDatabase;

class TfrmIconPopup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmIconPopup(TKartexOpenDatabase& session);
    ~TfrmIconPopup() override;
    // One item per cached icon except those stamped 1.0; selects the first
    // whose name equals the initial icon's, ignoring case.
    void Fill(const TIconData* initial);
    QListWidget* List() const { return lvIcons_; }
    // The chosen entry of the icon cache; -1 when none.
    int Chosen() const { return chosen_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Choose();
    TKartexOpenDatabase& session_;
    QListWidget* lvIcons_;
    int chosen_ = -1;
};

class TfrmThemePopup : public QDialog {
    Q_OBJECT
public:
    explicit TfrmThemePopup(TKartexOpenDatabase& session);
    ~TfrmThemePopup() override;
    // One node per cached theme, sorted by name; the initial key's is current.
    void Fill(const TRPL_KEY* initial);
    QTreeWidget* Tree() const { return vstThemes_; }
    // The chosen theme's key; empty when none.
    const TRPL_KEY& Chosen() const { return chosen_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Choose();
    TKartexOpenDatabase& session_;
    QTreeWidget* vstThemes_;
    TRPL_KEY chosen_;
};

// The window takes the caller's rectangle (common placement in a rectangle,
// without the left-edge rule).
void PlaceCachePicker(QWidget& window, const TPickerRect& rect);

// Zeroes icon; true and the icon's record when one was chosen.
bool SelectIcon(TKartexOpenDatabase* session, const TPickerRect& rect, const TIconData* initial, TIconData& icon);
// Clears theme's key; true and the theme's record when one was chosen.
bool SelectTheme(TKartexOpenDatabase* session, const TPickerRect& rect, const TRPL_KEY* initial, TThemeData& theme);

}  // namespace kx
