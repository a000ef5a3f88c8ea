#include "client/ui/admin/security/security_rights_frame.h"

#include "client/ui/admin/security/security_rights_cells.h"
#include "client/ui/admin/security/security_rights_look.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/open_databases.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

std::string SecAnswerName(const std::string& text) { return text.substr(0, text.find(' ')); }

const char* const kSecRightsHelpKeys[] = {
    "TfrmSecurityMng4.lblShortCutClass.Caption", "TfrmSecurityMng4.lblShortCutProp.Caption",
    "TfrmSecurityMng4.lblShortCutRel.Caption",   "TfrmSecurityMng4.lblShortCutTempl.Caption",
    "TfrmSecurityMng4.lblShortCutSol.Caption",   "TfrmSecurityMng4.lblShortCutObj.Caption"};
const char* const kSecRightsHelpDefaults[] = {"Přístup R, Zápis W, Vkládání a Mazání I D, Přesouvání M", "Přístup R, Zápis W",
                                     "Přístup R, Zápis W",
                                     "Přístup R",
                                     "Přístup R",
                                     "Přístup R, Zápis W, Vkládání a Mazání I D, Přesouvání M"};

}  // namespace

TfrmSecurityRights4::TfrmSecurityRights4(QWidget* parent) : TQVC_Frame(parent) {
    setObjectName("frmSecurityRights4");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstRights = new QTreeWidget(this);
    vstRights->setObjectName("vstRights");
    hdrRights = new TRightsHeaderView(vstRights, 1);
    vstRights->setHeader(hdrRights);
    vstRights->setColumnCount(2);
    vstRights->setRootIsDecorated(false);
    vstRights->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstRights->setItemDelegate(new TRightsFrameDelegate(vstRights, 1));
    // The row under the mouse is drawn hot.
    vstRights->setMouseTracking(true);
    vstRights->viewport()->setAttribute(Qt::WA_Hover);
    vstRights->viewport()->installEventFilter(this);
    vstRights->installEventFilter(this);
    layout->addWidget(vstRights);
    lblShortCutHelp = new QLabel(this);
    lblShortCutHelp->setObjectName("lblShortCutHelp");
    lblShortCutHelp->setTextFormat(Qt::PlainText);
    layout->addWidget(lblShortCutHelp);
    acPost = new QAction(this);
    acPost->setObjectName("acPost");
    connect(acPost, &QAction::triggered, this, [this] { Post(); });
    UpdateTexts();
}

void TfrmSecurityRights4::Init(TConnectionRec* connection, const TRPL_KEY& recordKey, std::function<void()> onPosted,
                               QWidget*, bool readOnly, TSecurityTableType pageKind) {
    RecordKey = recordKey;
    OnPosted = std::move(onPosted);
    ReadOnly = readOnly;
    PageKind = pageKind;
    Modified = false;
    SetConnection(connection);
    UpdateTexts();
    LoadRights();
}

void TfrmSecurityRights4::LoadRights() {
    Posted = false;
    if (Connection) SendCommand("getSecurity", RightsParams());
}

std::string TfrmSecurityRights4::RightsParams() const { return kx::RightsParams(SolId, PageKind, RecordKey); }

void TfrmSecurityRights4::SetReadOnly(bool value) {
    ReadOnly = value;
    UpdateHelpLine();
}

bool TfrmSecurityRights4::IsReadOnly() const {
    return ReadOnly || (PageKind == TSecurityTableType::Object && !EditAllowed);
}

bool TfrmSecurityRights4::CanPost() const { return Modified && !IsReadOnly(); }

void TfrmSecurityRights4::Post() {
    if (IsReadOnly()) {
        if (OnPosted) OnPosted();
        return;
    }
    if (!hasRecordEntry_ || !Connection) return;
    const int sol = static_cast<int>(RecordKey.DbID);
    std::string doc = SecurityDocumentHead();
    switch (PageKind) {
    case TSecurityTableType::Class: WriteClassRights(doc, sol, Users, Rights, classEntries_, Groups); break;
    case TSecurityTableType::Prop: WritePropertyRights(doc, Users, Groups, Rights, propEntries_); break;
    case TSecurityTableType::Rel: WriteRelationRights(doc, Users, Groups, Rights, relEntries_); break;
    case TSecurityTableType::Template: WriteTemplateRights(doc, sol, Users, Rights, templateEntries_, Groups); break;
    case TSecurityTableType::Solution: WriteSolutionRights(doc, Users, Groups, Rights, solutionEntries_); break;
    case TSecurityTableType::Object: WriteObjectRights(doc, Users, Groups, Rights, objectEntries_); break;
    }
    doc += SecurityDocumentTail();
    SendStream(SecurityDocumentBytes(doc), "updateSecurity", RightsParams());
    Posted = true;
}

void TfrmSecurityRights4::ProcessStream(TPrcResponse& r) {
    if (SecAnswerName(r.StreamName) != "security") return;
    try {
        LoadRightsDocument(r.Stream);
    } catch (const std::exception& e) {
        Message(mtError, LangConst("MSG_SECURITY_COMMAND_FAILED", "Příkaz selhal"), e.what());
        return;
    }
    if (Posted && OnPosted) OnPosted();
}

void TfrmSecurityRights4::ProcessCommand(TPrcResponse& r) {
    const std::string name = SecAnswerName(r.Event);
    if (name == "commandFail") {
        Users.clear();
        Groups.clear();
        Modified = false;
        RebuildRows();
        Message(mtError, LangConst("MSG_SECURITY_COMMAND_FAILED", "Příkaz selhal"), r.Params);
        return;
    }
    Message(mtInformation, r.Params);
}

size_t TfrmSecurityRights4::ReadEntries(const XmlDocument& doc) {
    classEntries_.clear(), propEntries_.clear(), relEntries_.clear();
    templateEntries_.clear(), solutionEntries_.clear(), objectEntries_.clear();
    switch (PageKind) {
    case TSecurityTableType::Class: ReadClassRights(doc, Rights, classEntries_); return classEntries_.size();
    case TSecurityTableType::Prop: ReadPropertyRights(doc, Rights, propEntries_); return propEntries_.size();
    case TSecurityTableType::Rel: ReadRelationRights(doc, Rights, relEntries_); return relEntries_.size();
    case TSecurityTableType::Template:
        ReadTemplateRights(doc, Rights, templateEntries_);
        return templateEntries_.size();
    case TSecurityTableType::Solution:
        ReadSolutionRights(doc, Rights, solutionEntries_);
        return solutionEntries_.size();
    case TSecurityTableType::Object: ReadObjectRights(doc, Rights, objectEntries_); return objectEntries_.size();
    }
    return 0;
}

void TfrmSecurityRights4::LoadRightsDocument(const std::string& bytes) {
    const XmlDocument doc = XmlDocument::LoadMemory(bytes, "security");
    Users.clear();
    Groups.clear();
    Modified = false;
    ReadSecurityUsers(doc, Users, Groups);
    const size_t count = ReadEntries(doc);
    hasRecordEntry_ = count == 1;
    if (count == 0) Message(mtInformation, LangConst("MSG_NOTFOUND_RECORD", "Záznam nebyl nalezen."), RightsParams());
    if (count > 1)
        Message(mtInformation, LangConst("MSG_INTERNAL_ERROR", "Vnitřní chyba"),
                "result.Count = " + std::to_string(count) + "\\n" + RightsParams());
    if (PageKind == TSecurityTableType::Object) {
        std::vector<TScClass> thrownAway;
        ReadClassRights(doc, ClassRights, thrownAway);
    }
    RebuildRows();
    if (hasRecordEntry_) setWindowTitle(QString::fromStdString(RecordName()));
    EditAllowed = false;
    if (hasRecordEntry_ && OwnGroupRow >= 0) {
        const std::string& own = Groups[OwnGroupRow]->UserName;
        const TSecRightsItem* cls = ClassRightOf(own);
        auto obj = Rights.find(ObjectRightsKey(static_cast<int>(RecordKey.ID), own));
        EditAllowed = PageKind != TSecurityTableType::Object ||
                      ((!cls || cls->Rights[2] == 1) && (obj == Rights.end() || obj->second->Rights[2] == 1));
    }
    UpdateHelpLine();
}

std::string TfrmSecurityRights4::RecordName() const {
    switch (PageKind) {
    case TSecurityTableType::Class: return classEntries_[0].Name;
    case TSecurityTableType::Prop: return propEntries_[0].Name;
    case TSecurityTableType::Rel: return relEntries_[0].Name;
    case TSecurityTableType::Template: return templateEntries_[0].Caption;
    case TSecurityTableType::Solution: return solutionEntries_[0].Name;
    case TSecurityTableType::Object: return objectEntries_[0].Name;
    }
    return {};
}

int TfrmSecurityRights4::EntrySolId() const {
    switch (PageKind) {
    case TSecurityTableType::Class:
    case TSecurityTableType::Template: return static_cast<int>(RecordKey.DbID);
    case TSecurityTableType::Solution: return static_cast<int>(RecordKey.ID);
    default: return 0;
    }
}

int TfrmSecurityRights4::EntryId() const {
    return PageKind == TSecurityTableType::Solution ? 0 : static_cast<int>(RecordKey.ID);
}

const TSecRightsItem* TfrmSecurityRights4::ClassRightOf(const std::string& group) const {
    if (PageKind != TSecurityTableType::Object || objectEntries_.size() != 1) return nullptr;
    const TScObject& o = objectEntries_[0];
    auto found = ClassRights.find(ClassRightsKey(o.ClassSolId, o.ClassId, group));
    return found == ClassRights.end() ? nullptr : found->second.get();
}

TSecRights TfrmSecurityRights4::CellValues(const TScUser& group) const {
    auto found = Rights.find(RightsKeyOf(PageKind, EntrySolId(), EntryId(), group.UserName));
    return RightsCellValues(PageKind, found == Rights.end() ? nullptr : found->second.get(),
                            ClassRightOf(group.UserName));
}

void TfrmSecurityRights4::RebuildRows() {
    vstRights->clear();
    OwnGroupRow = -1;
    const std::string own = OpenDatabase ? OpenDatabase->DbInfo.UserGroupName : std::string();
    for (size_t i = 0; i < Groups.size(); ++i) {
        auto* item = new QTreeWidgetItem(vstRights);
        item->setText(0, QString::fromStdString(Groups[i]->UserName));
        if (!own.empty() && Groups[i]->UserName == own) OwnGroupRow = static_cast<int>(i);
        QFont font = item->font(0);
        font.setBold(OwnGroupRow != static_cast<int>(i));
        item->setFont(0, font);
        item->setForeground(0, OwnGroupRow == static_cast<int>(i) ? QColor(Qt::gray) : QColor(0, 0, 128));
        ShowRow(static_cast<int>(i));
    }
}

void TfrmSecurityRights4::ShowRow(int row) {
    QTreeWidgetItem* item = vstRights->topLevelItem(row);
    if (!item) return;
    const TSecRights values = CellValues(*Groups[row]);
    QVariantList list;
    for (int i = 0; i < SecurityRightsCount(PageKind); ++i) list << values[i];
    item->setData(1, kRightsValuesRole, list);
}

void TfrmSecurityRights4::ToggleRow(int row, int n) {
    if (row < 0 || row >= static_cast<int>(Groups.size())) return;
    const std::string& group = Groups[row]->UserName;
    if (ToggleRightInTable(Rights, PageKind, EntrySolId(), EntryId(), group, n, ClassRightOf(group)))
        Modified = true;
    ShowRow(row);
    UpdateHelpLine();
}

void TfrmSecurityRights4::ClickRight(int row, int n) {
    if (IsReadOnly()) return;
    if (row == OwnGroupRow) {
        const bool yes = ConfirmOwnGroup
                             ? ConfirmOwnGroup()
                             : MsgDlg(mtQuestion, LangConst("QSELF_RIGHTS_SELF",
                                                            "Opravdu chcete nastavit práva sám sobě?")) == IDYES;
        if (!yes) return;
    }
    ToggleRow(row, n);
}

bool TfrmSecurityRights4::KeyRight(int key) {
    int n = -1;
    switch (key) {
    case Qt::Key_R: n = 0; break;
    case Qt::Key_W: n = 1; break;
    case Qt::Key_I:
    case Qt::Key_D: n = 2; break;
    case Qt::Key_M: n = 3; break;
    default: return false;
    }
    // Keys obey the same guards as the mouse: nothing changes while
    // read-only, and the own group is asked for once.
    if (IsReadOnly()) return true;
    std::vector<int> rows;
    const QList<QTreeWidgetItem*> selected = vstRights->selectedItems();
    if (selected.size() > 1)
        for (QTreeWidgetItem* item : selected) rows.push_back(vstRights->indexOfTopLevelItem(item));
    else if (vstRights->currentItem())
        rows.push_back(vstRights->indexOfTopLevelItem(vstRights->currentItem()));
    for (int row : rows) ClickRight(row, n);
    return true;
}

int TfrmSecurityRights4::IconAt(int x) const {
    return RightIconAt(vstRights->header()->sectionPosition(1), x, SecurityRightsCount(PageKind));
}

bool TfrmSecurityRights4::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstRights && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::ShiftModifier) return false;
        return KeyRight(key->key());
    }
    if (watched != vstRights->viewport()) return false;
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        pressRow_ = IsReadOnly() ? -1 : vstRights->indexOfTopLevelItem(vstRights->itemAt(pos));
        pressIcon_ = IconAt(pos.x());
    } else if (event->type() == QEvent::MouseButtonRelease) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const int row = vstRights->indexOfTopLevelItem(vstRights->itemAt(pos));
        if (row >= 0 && row == pressRow_ && pressIcon_ >= 0 && IconAt(pos.x()) == pressIcon_)
            ClickRight(row, pressIcon_);
        pressRow_ = pressIcon_ = -1;
    }
    return false;
}

void TfrmSecurityRights4::UpdateTexts() {
    const int kind = static_cast<int>(PageKind);
    HelpText = LangProperty(kSecRightsHelpKeys[kind], kSecRightsHelpDefaults[kind]);
    vstRights->setHeaderLabels({QString::fromStdString(LangConst("STR_SECURITY_GROUP", "Skupina")),
                                QString::fromStdString(LangConst("STR_SECURITY_RIGHTS", "Práva"))});
    hdrRights->SetKind(PageKind);
    UpdateHelpLine();
}

void TfrmSecurityRights4::UpdateHelpLine() {
    const bool readOnly = IsReadOnly();
    lblShortCutHelp->setText(QString::fromStdString(
        readOnly ? LangConst("STR_INSUFFICIENT_RIGHTS", "Nemáte dostatečná práva pro nastavení práv.") : HelpText));
    QPalette palette = lblShortCutHelp->palette();
    palette.setColor(QPalette::WindowText, readOnly ? QColor(0xFF, 0, 0) : QColor(0x08, 0x37, 0x72));
    lblShortCutHelp->setPalette(palette);
    acPost->setEnabled(!ReadOnly && CanPost() && hasRecordEntry_);
}

void TfrmSecurityRights4::Message(uint8_t type, const std::string& text, const std::string& detail) {
    if (ShowMessage) ShowMessage(type, text, detail);
    else MsgDlg(type, text, detail);
}

}  // namespace kx
