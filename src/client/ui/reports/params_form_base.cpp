/*
 * Lays out parameter rows in a scroll box and remembers values and placement in one section of an
 * ini file. A form adds its rows with AddRow and then calls Arrange, which gives them their
 * positions and sizes the box and the form. Reading goes through LoadIni, while Remember and
 * SavePlacement only change a document that SaveIni must then write. File errors derived from the
 * standard exception are swallowed on both ways, so the form works without its memory.
 */
#include "client/ui/reports/params_form_base.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

constexpr int kParamsMargin = 8;
constexpr int kCaptionGap = 4;

// Server "srv" and alias "Main" give "srv_Main"; no connection gives a bare "_", so such values
// share one section per location.
std::string ConnectionPart(const TConnectionRec* connection) {
    return connection ? connection->Server.str() + "_" + connection->Alias.str() : std::string("_");
}

}  // namespace

std::string QueryParamsSection(const std::string& location, const TConnectionRec* connection) {
    return "Special.LastQueryParams." + location + "." + ConnectionPart(connection);
}

std::string ReportParamsSection(const std::string& location, const TConnectionRec* connection) {
    return "Special.LastReportpRC.Params." + location + "." + ConnectionPart(connection);
}

std::string ParamsDesktopFile() {
    if (TfrmMain* main = frmMain(); main && main->DesktopManager() && !main->DesktopManager()->FileName().empty())
        return main->DesktopManager()->FileName();
    // Before the client's folders are known there is no desktop to write to.
    if (ClientFolders().DesktopsFolder.empty()) return {};
    return TfrmDM::GetLastDesktopFileName();
}

// A remembered value has to fit on one line of the ini file. In a CR LF pair the CR is skipped and
// the LF writes the mark, so the pair yields one "/n", as does a lone CR or LF.
std::string EncodeParamLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (text[i] == '\n' || text[i] == '\r')
            out += "/n";
        else
            out += text[i];
    }
    return out;
}

std::string DecodeParamLines(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == 'n') {
            // Every decoded break is CR LF, even where the encoded text had a lone LF.
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The file is settled once, here; a desktop opened later does not change where this form remembers
// its values.
TParamsFormBase::TParamsFormBase(const std::string& section, const std::string& desktopFile, QWidget* parent)
    : QDialog(parent), DesktopFile(desktopFile.empty() ? ParamsDesktopFile() : desktopFile), Section(section) {
    auto* layout = new QVBoxLayout(this);
    pTop = new QWidget(this);
    auto* top = new QVBoxLayout(pTop);
    lbPage = new QLabel(pTop);
    lbPageHint = new QLabel(pTop);
    // Plain text keeps markup in a title or hint from being interpreted; the row labels get the
    // same setting.
    lbPage->setTextFormat(Qt::PlainText);
    lbPageHint->setTextFormat(Qt::PlainText);
    top->addWidget(lbPage);
    top->addWidget(lbPageHint);
    layout->addWidget(pTop);
    sbParams = new QScrollArea(this);
    sbParams->setObjectName("sbParams");
    sbParams->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbParams->setFrameShape(QFrame::NoFrame);
    sbParams->setStyleSheet("QScrollArea, QScrollArea > QWidget > QWidget { background: #F3F5F9; }");
    content_ = new QWidget;
    sbParams->setWidget(content_);
    // The scroll area must not resize the content itself: Arrange computes its size from the rows.
    sbParams->setWidgetResizable(false);
    layout->addWidget(sbParams, 1);
    pDetail = new QWidget(this);
    auto* buttons = new QHBoxLayout(pDetail);
    buttons->addStretch(1);
    sbNext = new QPushButton(ToQString(LangConst("MB_BOK", "OK")), pDetail);
    sbNext->setObjectName("sbNext");
    sbNext->setDefault(true);
    sbBack = new QPushButton(ToQString(LangConst("MB_BCANCEL", "Storno")), pDetail);
    sbBack->setObjectName("sbBack");
    buttons->addWidget(sbNext);
    buttons->addWidget(sbBack);
    layout->addWidget(pDetail);
    connect(sbNext, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbBack, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 240);
}

// The returned reference is good only until the next AddRow, because growing the vector may move
// the rows.
TParamsFormBase::TRow& TParamsFormBase::AddRow(const std::string& description, const std::string& caption,
                                               QWidget* input, bool visible) {
    TRow row;
    // A hidden parameter gets no heading but still gets a caption, since Arrange reads the caption
    // of each row without a null check.
    if (!description.empty() && visible) {
        row.Heading = new QLabel(ToQString(description), content_);
        row.Heading->setTextFormat(Qt::PlainText);
        QFont bold = row.Heading->font();
        bold.setBold(true);
        row.Heading->setFont(bold);
    }
    row.Caption = new QLabel(ToQString(caption + ":"), content_);
    row.Caption->setTextFormat(Qt::PlainText);
    row.Caption->setVisible(visible);
    if (input) {
        input->setParent(content_);
        // Visibility comes after setParent, which hides the widget it moves.
        input->setVisible(visible);
    }
    row.Visible = visible;
    rows_.push_back(row);
    return rows_.back();
}

void TParamsFormBase::Arrange() {
    int captionWidth = 0;
    // Hidden rows count here too, so the input column does not depend on which rows are shown.
    for (const TRow& row : rows_) captionWidth = std::max(captionWidth, row.Caption->sizeHint().width());
    const int width = std::max(sbParams->viewport()->width(), 360);
    // A widest caption of 100 puts the inputs at 8 + 100 + 4 = 112. In a width of 420 an input
    // without a fixed width then gets 420 - 112 - 8 = 300.
    const int inputLeft = kParamsMargin + captionWidth + kCaptionGap;
    int top = kParamsMargin;
    bool first = true;
    for (TRow& row : rows_) {
        if (!row.Visible) continue;
        if (row.Heading) {
            if (!first) top += kParamsMargin;
            row.Heading->move(kParamsMargin, top);
            row.Heading->resize(width - 2 * kParamsMargin, row.Heading->sizeHint().height());
            top += row.Heading->height() + 3;
        }
        row.Caption->move(kParamsMargin, top + 3);
        row.Caption->resize(row.Caption->sizeHint());
        int bottom = top + row.Caption->height();
        if (row.Input) {
            row.Input->move(inputLeft, top);
            // An input may set the dynamic property fixedWidth to keep its own width; an unset
            // property reads as 0 and the input fills the row.
            const int fixed = row.Input->property("fixedWidth").toInt();
            row.Input->resize(fixed > 0 ? fixed : width - inputLeft - kParamsMargin, row.Input->height());
            bottom = std::max(bottom, top + row.Input->height());
        }
        // A row with a heading leaves a double gap below it. Starting at 8 with a heading 16 high,
        // the input begins at 27; 22 high, it ends at 49, and the next row starts at 65.
        top = bottom + kParamsMargin + (row.Heading ? kParamsMargin : 0);
        first = false;
    }
    content_->resize(width, top + 10);
    const int grow = content_->height() - sbParams->height() + 20;
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenHeight = screen ? screen->availableGeometry().height() : 2000;
    // Content 300 high in a box of 180 makes grow 140, so a form of 240 becomes 380. If that
    // exceeds the screen the form is maximized, and without growth it keeps its size. The width
    // used for resizing is the local one of the content.
    if (height() + grow > screenHeight)
        setWindowState(Qt::WindowMaximized);
    else if (grow > 0)
        resize(width + 40, height() + grow);
}

// A missing file name or a failed load gives an empty document, so readers get their defaults.
TIniDocument TParamsFormBase::LoadIni() const {
    if (DesktopFile.empty()) return TIniDocument::FromText({});
    try {
        return TIniDocument::Load(DesktopFile);
    } catch (const std::exception&) {
        return TIniDocument::FromText({});
    }
}

void TParamsFormBase::SaveIni(const TIniDocument& ini) const {
    if (DesktopFile.empty()) return;
    try {
        ini.Save(DesktopFile);
    } catch (const std::exception&) {
        // Remembering is a convenience: the values were taken all the same.
    }
}

// Loads the file again on each call, so it sees what was last saved and not changes still pending
// in a document.
std::string TParamsFormBase::Remembered(const std::string& key) const {
    return LoadIni().ReadString(Section, key, "");
}

void TParamsFormBase::Remember(TIniDocument& ini, const std::string& key, const std::string& value) const {
    ini.WriteString(Section, key, value);
}

void TParamsFormBase::RestorePlacement() {
    const TIniDocument ini = LoadIni();
    const int left = ini.ReadInteger(Section, "Form.Left", -1), top = ini.ReadInteger(Section, "Form.Top", -1);
    const int right = ini.ReadInteger(Section, "Form.Right", -1), bottom = ini.ReadInteger(Section, "Form.Bottom", -1);
    // Missing entries read as -1 and fail this test, which leaves the form where it was. The
    // maximized state is applied afterwards, so the stored rectangle can serve as the normal size.
    if (left >= 0 && top >= 0 && right > left && bottom > top) setGeometry(left, top, right - left, bottom - top);
    if (ini.ReadInteger(Section, "Form.State", 0) == 2) setWindowState(Qt::WindowMaximized);
}

void TParamsFormBase::SavePlacement(TIniDocument& ini) const {
    // For a maximized form the normal rectangle is stored, not the one filling the screen.
    const QRect r = normalGeometry().isValid() ? normalGeometry() : geometry();
    ini.WriteInteger(Section, "Form.Left", r.left());
    ini.WriteInteger(Section, "Form.Top", r.top());
    // QRect's own right edge is one less than left plus width. Left 100 and width 420 store 520
    // here, and RestorePlacement gets 420 back.
    ini.WriteInteger(Section, "Form.Right", r.left() + r.width());
    ini.WriteInteger(Section, "Form.Bottom", r.top() + r.height());
    ini.WriteInteger(Section, "Form.State", isMaximized() ? 2 : 0);
}

}  // namespace kx
