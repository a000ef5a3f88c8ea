#pragma once
// What the two parameter forms share: the scroll box their controls are laid
// out in, top-down with captions on the left, and the section of the desktop
// file that remembers the last values and the window placement per template
// and database.
#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QWidget;

namespace kx {

struct TConnectionRec;
class TIniDocument;

// "Special.LastQueryParams." / "Special.LastReportpRC.Params." + location +
// "." + server + "_" + alias.
std::string QueryParamsSection(const std::string& location, const TConnectionRec* connection);
std::string ReportParamsSection(const std::string& location, const TConnectionRec* connection);
// The open desktop's file, else the last-desktop file of the user; empty
// (nothing remembered) before the client's folders are set.
std::string ParamsDesktopFile();
// Line breaks as the two characters "/n" and back.
std::string EncodeParamLines(const std::string& text);
std::string DecodeParamLines(const std::string& text);

class TParamsFormBase : public QDialog {
    Q_OBJECT
public:
    // desktopFile: where the values are remembered; empty: ParamsDesktopFile().
    TParamsFormBase(const std::string& section, const std::string& desktopFile, QWidget* parent);

    // The file and section of the remembered values.
    std::string DesktopFile;
    std::string Section;

    QWidget *pTop, *pDetail;
    QLabel *lbPage, *lbPageHint;
    QScrollArea* sbParams;
    QPushButton *sbNext, *sbBack;

protected:
    struct TRow {
        QLabel* Heading = nullptr;
        QLabel* Caption = nullptr;
        QWidget* Input = nullptr;
        bool Visible = true;
    };
    // Adds one parameter's heading, caption and input; the input is placed
    // when Arrange runs.
    TRow& AddRow(const std::string& description, const std::string& caption, QWidget* input, bool visible);
    // Inputs 4 pixels right of the widest caption; the box and form sized.
    void Arrange();
    std::string Remembered(const std::string& key) const;
    void Remember(TIniDocument& ini, const std::string& key, const std::string& value) const;
    void RestorePlacement();
    void SavePlacement(TIniDocument& ini) const;
    TIniDocument LoadIni() const;
    void SaveIni(const TIniDocument& ini) const;

    std::vector<TRow> rows_;
    QWidget* content_;
};

}  // namespace kx
