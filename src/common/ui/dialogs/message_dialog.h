#pragma once
// The program's own modal message box: icon, a message that scrolls when
// too large, an optional details part the user shows or hides, one to three
// buttons and a context menu that saves, mails or copies the message. It
// takes the flag word and returns the result codes of the classic desktop
// message box, so callers read as they would with that box.
#include <QDialog>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "common/logging/errors.h"

class QAbstractButton;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kx {

class TReportActions;

// Flag word: button set in bits 0..2, icon in 0x70, default button 0x300.
inline constexpr int MB_OK = 0x0;
inline constexpr int MB_OKCANCEL = 0x1;
inline constexpr int MB_ABORTRETRYIGNORE = 0x2;
inline constexpr int MB_YESNOCANCEL = 0x3;
inline constexpr int MB_YESNO = 0x4;
inline constexpr int MB_RETRYCANCEL = 0x5;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONINFORMATION = 0x40;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
// Result codes.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Message kinds of MsgDlg.
enum TBaseMsgType : uint8_t { mtError = 0, mtWarning = 1, mtQuestion = 2, mtInformation = 3, mtQuestionCancel = 4 };

// MsgDlg with a kind outside 0..4: a programming error.
class EMsgDlgKind : public EKxError {
public:
    using EKxError::EKxError;
};

int MsgBox(std::string_view text, std::string_view caption, int flags, std::string_view detail = {});
int ShowMessageDlg2(std::string_view text, std::string_view caption, int flags, std::string_view detail = {});
// The caption of the kind comes from the language texts (MT_ERROR, ...).
int MsgDlg(uint8_t baseMsgType, std::string_view text, std::string_view detail = {});
// An error box describing a caught exception and the object that raised
// it; never raises.
void ShowExceptionDlg(const std::exception& e, const QObject* sender, std::string_view text);
// The texts ShowExceptionDlg shows (first line + class and message; details).
void ExceptionDlgTexts(const std::exception& e, const QObject* sender, std::string_view text, std::string& message,
                       std::string& detail);
// Whether a message dialog exists (nested dialogs included).
bool MsgDlgShowing();

// Sizes the dialog takes, computed from the natural sizes of its texts, the
// main window and the screen (pixels at ppi dots per inch).
struct TMsgDlgLayoutInput {
    QSize textSize;
    QSize detailSize;
    // Height of the message wrapped at a width.
    std::function<int(int width)> wrappedTextHeight;
    QRect mainWindow;
    QSize screen;
    int ppi = 96;
    bool detailsShown = false;
};

struct TMsgDlgLayout {
    bool TextHScroll = false;
    bool TextVScroll = false;
    bool DetailHScroll = false;
    bool DetailVScroll = false;
    int TopHeight = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    bool TextWrapped = false;
    QSize TextLabel;  // the size the message label gets
};

TMsgDlgLayout CalcMsgDlgLayout(const TMsgDlgLayoutInput& in);
// Top-left corner of a window of size centred on mainWindow, kept on screen.
QPoint CentredOnMain(QSize size, const QRect& mainWindow, QSize screen);

enum class TMsgIcon { Warning, Error, Question, Information };

class TfrmMessageDlg2 : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMessageDlg2(QWidget* parent = nullptr);
    ~TfrmMessageDlg2() override;

    // Prepares the form and runs it; the modal result (6, 7, 2 for the
    // three buttons, 2 for Escape and the close button).
    int Execute(std::string_view caption, std::string_view text, int flags, std::string_view detail);
    // Prepares without running (Execute = Prepare + exec).
    void Prepare(std::string_view caption, std::string_view text, int flags, std::string_view detail);
    // The result code of a modal result.
    int ResultCode(int modalResult) const;

    int ResultFirst = 0;
    int ResultSecond = 0;
    int ResultThird = 0;

    TMsgIcon IconType() const { return icon_; }
    bool DetailsShown() const;
    const TMsgDlgLayout& Layout() const { return layout_; }
    std::string BuildReport() const;
    TReportActions* Actions() const { return actions_; }
    // Makes button the only default one; with none, repairs the marks after
    // showing (hidden or disabled buttons lose it, the first usable gets it).
    void SetDefaultButton(QPushButton* button);
    void ApplyLayout();

    QFrame* TopPanel;
    QToolButton* sbDetail;
    QLabel* imIcon;
    QScrollArea* ScrollBoxText;
    QLabel* lbText;
    QFrame* Bevel1;
    QFrame* DetailPanel;
    QScrollArea* ScrollBoxDetail;
    QLabel* lbDetail;
    QWidget* BtnPanel;
    QPushButton* sbFirst;
    QPushButton* sbSecond;
    QPushButton* sbThird;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setButtons(int flags);
    void afterShow();

    TReportActions* actions_;
    TMsgIcon icon_ = TMsgIcon::Information;
    QSize textSize_;
    QSize detailSize_;
    TMsgDlgLayout layout_;
    std::string text_;
    std::string detail_;
};

}  // namespace kx
