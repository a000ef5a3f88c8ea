#pragma once
// TfrmAbout: the about box, also the splash window shown while the program
// starts (with a line for the current start-up step). Enter, Escape or a
// click on the logo or a label closes the about box, never the splash.
#include <QDialog>
#include <string>

class QLabel;

namespace kx {

class TfrmAbout : public QDialog {
    Q_OBJECT

public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    void UpdateMessage(const std::string& text);
    void UpdateCaptions(const std::string& buildCaption);
    bool IsSplash() const { return splash_; }
    void SetSplash(bool splash) { splash_ = splash; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void reject() override;

private:
    QLabel* imLogo_ = nullptr;
    QLabel* lbBuild_ = nullptr;
    QLabel* lbBuildCap_ = nullptr;
    QLabel* lbMessage_ = nullptr;
    QLabel* lbLegal_ = nullptr;
    bool splash_ = false;
};

// As splash: shown at once without waiting; the caller keeps and frees it.
// Otherwise shown modally and freed after it closes (nullptr returned).
TfrmAbout* ShowAbout(bool splash, QWidget* parent = nullptr);

}  // namespace kx
