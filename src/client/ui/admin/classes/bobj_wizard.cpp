/*
 * Leads the user through choosing an operation between source objects and a target, and writes the
 * choices into the caller's operation record. Execute prepares the list of allowed operations and
 * starts the wizard; if an operation that works on values is allowed, property data is first
 * requested from the server and ReadInfo goes on when it arrives. Next and Back then pick the page
 * by the chosen operation's number, and the last page shows a summary. The record is written while
 * the pages are used, not only at the end, so its contents count only after acceptance.
 */
#include "client/ui/admin/classes/bobj_wizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/records/record_copies.h"
#include "client/core/records/typed_values.h"
#include "client/ui/admin/classes/bobj_wizard_texts.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/lang_text.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "common/text/rtf_html_text.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Holds the operation number in vstAction and the index into Info.Source or Info.Destination in
// the property lists. Rows are identified by this value, not by their position.
constexpr int kBObjRowRole = Qt::UserRole + 1;
// If any of these is among the allowed operations, Prepare sets NeedInfo and Start asks the server
// for the properties before the user can choose.
constexpr uint16_t kValueOperations = 0x1F80;  // bits 7 to 12

// The result is not only for display: FirstCaption hands it to the checks that pair properties and
// hide operations.
std::string BObjCaption(const TObjectData& object) {
    return QString::fromStdString(HtmlToText(object.ClassName + " " + object.Name, true)).trimmed().toStdString();
}

QTreeWidget* BObjList(QWidget* parent, const char* name) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setHeaderHidden(true);
    list->setRootIsDecorated(false);
    return list;
}

}  // namespace

TfrmBObjWiz::TfrmBObjWiz() {
    setObjectName("frmBObjWiz");
    setWindowFlag(Qt::Dialog);
    resize(520, 420);
    auto* layout = new QVBoxLayout(this);
    lbPage = new QLabel(this);
    lbPage->setObjectName("lbPage");
    lbPageHint = new QLabel(this);
    lbPageHint->setObjectName("lbPageHint");
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    // ShowPage and Page convert directly between TPage and the index in this stack, so the pages
    // must be added in the order of the TPage values.
    pages = new QStackedWidget(this);
    layout->addWidget(pages, 1);
    // progress
    auto* progress = new QWidget(pages);
    lbProgress = new QLabel(progress);
    lbProgress->setObjectName("lbProgress");
    lbProgress->setTextFormat(Qt::PlainText);
    lbProgress->setWordWrap(true);
    (new QVBoxLayout(progress))->addWidget(lbProgress);
    pages->addWidget(progress);
    // operations
    vstAction = BObjList(pages, "vstAction");
    // Rows exist for every operation from 1 on, as 0 means none. Later code only hides rows, so
    // one missing from the choice can still be found by OperationRow.
    for (int op = 1; op < kBObjOperationCount; ++op) {
        auto* row = new QTreeWidgetItem(vstAction);
        row->setData(0, kBObjRowRole, op);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(0, Qt::Unchecked);
        if (BObjOperationImage(op) >= 0) row->setIcon(0, frmDM().ilActions.Image(BObjOperationImage(op)));
    }
    pages->addWidget(vstAction);
    // relation
    auto* relation = new QWidget(pages);
    auto* relationLine = new QHBoxLayout(relation);
    edRelation = new QLineEdit(relation);
    edRelation->setObjectName("edRelation");
    edRelation->setReadOnly(true);
    sbRelation = new QPushButton("...", relation);
    sbRelation->setObjectName("sbRelation");
    relationLine->addWidget(edRelation, 1);
    relationLine->addWidget(sbRelation);
    pages->addWidget(relation);
    // copies
    auto* copies = new QWidget(pages);
    auto* copiesLine = new QHBoxLayout(copies);
    edCopies = new QLineEdit(copies);
    edCopies->setObjectName("edCopies");
    udCopies = new QSpinBox(copies);
    udCopies->setObjectName("udCopies");
    // The upper limit also keeps the number within int16_t, to which Next converts it.
    udCopies->setRange(1, 32000);
    udCopies->setValue(2);
    // Set by hand, because the connection that copies the spin box's number into the text is made
    // only further down.
    edCopies->setText("2");
    copiesLine->addWidget(edCopies, 1);
    copiesLine->addWidget(udCopies);
    pages->addWidget(copies);
    // properties
    auto* properties = new QWidget(pages);
    auto* propLayout = new QVBoxLayout(properties);
    vstSrcProps = BObjList(properties, "vstSrcProps");
    vstDstProps = BObjList(properties, "vstDstProps");
    auto* valueLine = new QHBoxLayout();
    edValue = new QLineEdit(properties);
    edValue->setObjectName("edValue");
    edValueTo = new QLineEdit(properties);
    edValueTo->setObjectName("edValueTo");
    lbPropExt = new QLabel(properties);
    lbPropExt->setObjectName("lbPropExt");
    valueLine->addWidget(edValue);
    valueLine->addWidget(edValueTo);
    valueLine->addWidget(lbPropExt);
    propLayout->addWidget(vstSrcProps);
    propLayout->addLayout(valueLine);
    propLayout->addWidget(vstDstProps);
    pages->addWidget(properties);
    // confirmation
    auto* confirm = new QWidget(pages);
    auto* confirmLayout = new QVBoxLayout(confirm);
    vstTree = BObjList(confirm, "vstTree");
    confirmLayout->addWidget(vstTree);
    imResult = new QLabel(confirm);
    imResult->setObjectName("imResult");
    confirmLayout->addWidget(imResult);
    // The pairs hold the addresses of the member pointers, so the loop both creates the labels and
    // stores them in the form.
    for (auto [label, name] : {std::pair{&lbResultInfo1, "lbResultInfo1"}, {&lbResultRP, "lbResultRP"},
                               {&lbResultInfo2, "lbResultInfo2"}, {&lbResultInfo3, "lbResultInfo3"}}) {
        *label = new QLabel(confirm);
        (*label)->setObjectName(name);
        (*label)->setTextFormat(Qt::PlainText);
        (*label)->setWordWrap(true);
        confirmLayout->addWidget(*label);
    }
    confirmLayout->addStretch();
    pages->addWidget(confirm);
    auto* buttons = new QHBoxLayout();
    sbBack = new QPushButton(this);
    sbBack->setObjectName("sbBack");
    sbNext = new QPushButton(this);
    sbNext->setObjectName("sbNext");
    sbNext->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(sbBack);
    buttons->addWidget(sbNext);
    layout->addLayout(buttons);

    connect(sbNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(sbBack, &QPushButton::clicked, this, [this] { Back(); });
    connect(sbRelation, &QPushButton::clicked, this, [this] { ChooseRelation(); });
    connect(edCopies, &QLineEdit::editingFinished, this, [this] { CopiesEdited(); });
    connect(udCopies, &QSpinBox::valueChanged, this, [this](int v) { edCopies->setText(QString::number(v)); });
    for (QLineEdit* e : {edValue, edValueTo}) connect(e, &QLineEdit::editingFinished, this, [this] { StoreValues(); });
    // The check marks behave like radio buttons that follow the current row. Without a current row
    // sbNext is disabled, also when code and not the user clears it.
    connect(vstAction, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now) {
        for (int i = 0; i < vstAction->topLevelItemCount(); ++i)
            vstAction->topLevelItem(i)->setCheckState(0, vstAction->topLevelItem(i) == now ? Qt::Checked : Qt::Unchecked);
        sbNext->setEnabled(now != nullptr);
    });
    for (QTreeWidget* list : {vstSrcProps, vstDstProps})
        connect(list, &QTreeWidget::currentItemChanged, this, [this, list](QTreeWidgetItem* now) {
            if (!now) return;
            const bool source = list == vstSrcProps;
            // A hidden row or list gives null here, so the value fields keep their text.
            const TObjPropData* d = FocusedData(list, source);
            if (!d) return;
            lbPropExt->setText(QString::fromStdString(d->Extension));
            if (source) {
                edValue->setText(QString::fromStdString(FormatValueText(d->Data, d->Kind, d->SpecialKind, false)));
                if (edValueTo->isVisible())
                    edValueTo->setText(QString::fromStdString(FormatValueText(d->DataTo, d->Kind, d->SpecialKind, false)));
            }
            // Selecting a row in the other list fires this same handler for that list. The flag is
            // down during that time, so the selection does not bounce back.
            if (!coupled_) return;
            // The matching row of the other list follows.
            coupled_ = false;
            QTreeWidget* other = source ? vstDstProps : vstSrcProps;
            const TBObjPropRow& mine = (source ? Info.Source : Info.Destination)[now->data(0, kBObjRowRole).toUInt()];
            for (int i = 0; i < other->topLevelItemCount(); ++i) {
                QTreeWidgetItem* row = other->topLevelItem(i);
                const TBObjPropRow& theirs = (source ? Info.Destination : Info.Source)[row->data(0, kBObjRowRole).toUInt()];
                // BObjIsPair takes the source row first, hence the swapped arguments for the
                // destination list. Hidden rows are passed over, and as the loop does not stop,
                // the last matching row is the one that stays current.
                if (!row->isHidden() && (source ? BObjIsPair(mine, theirs, mine.Data.SpecialKind, FirstCaption())
                                                : BObjIsPair(theirs, mine, mine.Data.SpecialKind, FirstCaption())))
                    other->setCurrentItem(row);
            }
            coupled_ = true;
        });
    // Comes last because it writes into the rows, buttons and labels created above.
    AfterLanguageChange();
}

TfrmBObjWiz::~TfrmBObjWiz() = default;

void TfrmBObjWiz::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(LangText("STR_BOA_CAPTION", "Operace mezi objekty"));
    sbBack->setText(LangText("MB_BPRIOR", "< Zpět"));
    // The caption depends on the page, so a language change on the confirmation page must keep the
    // finish text; ShowPage uses the same rule.
    sbNext->setText(Page() == tsConfirm ? LangText("MB_BFINISH", "Dokončit") : LangText("MB_BNEXT", "Další >"));
    // Indexed by operation number, so the order must match the numbers used in Next and
    // StoreValues. Entry 0 only fills the place of "none", which has no row.
    static const char* const kDefaults[kBObjOperationCount] = {
        "žádná",           "změnit pořadí",        "přesunout",       "vytvořit vazbu",    "synchronizovat",
        "kopírovat",       "kopírovat vícekrát",   "převod množství", "příjem na sklad",   "výdej ze skladu",
        "rozdělit množství", "převod intervalu",   "rozdělit interval"};
    for (int i = 0; i < vstAction->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = vstAction->topLevelItem(i);
        const int op = row->data(0, kBObjRowRole).toInt();
        row->setText(0, QString::fromStdString(LangConst("STR_BOA_" + std::to_string(op), kDefaults[op])));
    }
    lbProgress->setText(LangText("PG_LOADINGDATA", "Načítání dat..."));
}

QTreeWidgetItem* TfrmBObjWiz::OperationRow(int operation) const {
    for (int i = 0; i < vstAction->topLevelItemCount(); ++i)
        if (vstAction->topLevelItem(i)->data(0, kBObjRowRole).toInt() == operation) return vstAction->topLevelItem(i);
    return nullptr;
}

// Builds the same kind of mask as the allowed parameter: with only rows 1 and 3 visible the result
// is 2 + 8 = 10.
uint16_t TfrmBObjWiz::VisibleOperations() const {
    uint16_t mask = 0;
    for (int i = 0; i < vstAction->topLevelItemCount(); ++i)
        if (!vstAction->topLevelItem(i)->isHidden())
            mask |= static_cast<uint16_t>(1u << vstAction->topLevelItem(i)->data(0, kBObjRowRole).toInt());
    return mask;
}

// Gives 0 when no row is current, which is also the number for no operation.
int TfrmBObjWiz::FocusedOperation() const {
    const QTreeWidgetItem* row = vstAction->currentItem();
    return row ? row->data(0, kBObjRowRole).toInt() : 0;
}

void TfrmBObjWiz::FocusOperation(int operation) {
    QTreeWidgetItem* row = OperationRow(operation);
    // An unknown or hidden operation clears the current row, and the handler of vstAction then
    // disables sbNext.
    vstAction->setCurrentItem(row && !row->isHidden() ? row : nullptr);
}

TfrmBObjWiz::TPage TfrmBObjWiz::Page() const { return static_cast<TPage>(pages->currentIndex()); }

std::string TfrmBObjWiz::FirstCaption() const {
    return Operation && !Operation->SourceObjects.empty() ? BObjCaption(Operation->SourceObjects.front()) : std::string();
}

// Keeps a pointer to the caller's record, which must therefore live as long as the wizard. It has
// to run before Start, which relies on the focus and on NeedInfo set here.
void TfrmBObjWiz::Prepare(TBObjWizOperation& operation, uint16_t allowed, int defaultOperation) {
    Operation = &operation;
    DefaultOperation = defaultOperation;
    for (int i = 0; i < vstAction->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = vstAction->topLevelItem(i);
        row->setHidden(!(allowed & (1u << row->data(0, kBObjRowRole).toInt())));
    }
    // Without a preset operation the first allowed row is made current, but Start does not step on
    // from it by itself.
    if (defaultOperation == 0) {
        for (int i = 0; i < vstAction->topLevelItemCount(); ++i)
            if (!vstAction->topLevelItem(i)->isHidden()) {
                vstAction->setCurrentItem(vstAction->topLevelItem(i));
                break;
            }
    } else {
        // A preset operation that is not allowed becomes -1, for which no row exists, so nothing
        // is selected and the user has to choose.
        FocusOperation(allowed & (1u << defaultOperation) ? defaultOperation : -1);
    }
    FillConfirmation();
    NeedInfo = (allowed & kValueOperations) != 0;
}

void TfrmBObjWiz::FillConfirmation() {
    vstTree->clear();
    if (!Operation) return;
    // Operation 8 concerns only source objects of the target's class. Next fills the list again
    // after each choice, so the filter follows the chosen operation.
    const bool onlyTargetClass = Chosen == 8;
    for (const TObjectData& object : Operation->SourceObjects) {
        if (onlyTargetClass && !(object.ClassKey == Operation->TargetObject.ClassKey)) continue;
        auto* row = new QTreeWidgetItem(vstTree);
        row->setText(0, QString::fromStdString(BObjCaption(object)));
        row->setToolTip(0, QString::fromStdString(object.Note));
    }
}

void TfrmBObjWiz::Start() {
    // Without a connection or source objects there is nothing to ask for, so the wizard opens
    // directly on the operations page.
    if (NeedInfo && Connection && Operation && !Operation->SourceObjects.empty()) {
        ShowPage(tsProgress);
        const TRPL_KEY& src = Operation->SourceObjects.front().Key;
        const TRPL_KEY& dst = Operation->TargetObject.Key;
        // Each key goes out as database id and id, so a source key with DbID 3 and ID 17 gives
        // "srcKey=3,17". The pairs contain commas themselves, which is why they are joined quoted.
        SendCommand("getBOInfo", JoinCommaQuoted({"srcKey=" + std::to_string(src.DbID) + "," + std::to_string(src.ID),
                                                  "dstKey=" + std::to_string(dst.DbID) + "," + std::to_string(dst.ID)}));
        return;
    }
    ShowPage(tsOperation);
    // Skips the operations page only if the preset operation really got the focus; one that is not
    // allowed leaves the user there.
    if (DefaultOperation != 0 && FocusedOperation() == DefaultOperation) Next();
}

// Continues what Start began. If the dataset cannot be read, the message is shown, Info keeps what
// it held before, and the wizard still goes on to the operations page.
void TfrmBObjWiz::ReadInfo(const std::string& dataset) {
    try {
        Info = ReadBObjInfo(dataset, DbGenerationOf(Connection));
    } catch (const EKxError& e) {
        MsgDlg(mtError, e.what());
    }
    vstSrcProps->clear();
    vstDstProps->clear();
    for (size_t i = 0; i < Info.Source.size(); ++i) {
        auto* row = new QTreeWidgetItem(vstSrcProps, {QString::fromStdString(Info.Source[i].Data.Name)});
        // The row remembers its index in Info, so Info must not be replaced without filling the
        // lists again.
        row->setData(0, kBObjRowRole, static_cast<uint>(i));
    }
    for (size_t i = 0; i < Info.Destination.size(); ++i) {
        auto* row = new QTreeWidgetItem(vstDstProps, {QString::fromStdString(Info.Destination[i].Data.Name)});
        row->setData(0, kBObjRowRole, static_cast<uint>(i));
    }
    ShowPage(tsOperation);
    // Needs the new Info and must come before the step below, so that an operation the properties
    // rule out is not entered. It moves DefaultOperation along with the focus where it finds a
    // substitute, and the test below then still matches.
    ApplyVisibility();
    if (DefaultOperation != 0 && FocusedOperation() == DefaultOperation) Next();
}

void TfrmBObjWiz::ApplyVisibility() {
    bool sameClass = false;
    if (Operation)
        for (const TObjectData& o : Operation->SourceObjects)
            sameClass = sameClass || o.ClassKey == Operation->TargetObject.ClassKey;
    // Taken before rows are hidden, so the test below judges the operation that was selected up to
    // now.
    const int focused = FocusedOperation();
    const uint16_t hidden = BObjHiddenOperations(Info, FirstCaption(), sameClass);
    for (int op = 7; op <= 12; ++op)
        if (hidden & (1u << op))
            if (QTreeWidgetItem* row = OperationRow(op)) row->setHidden(true);
    const uint16_t visible = VisibleOperations();
    // The focused operation has just been hidden. A substitute is taken over as the new preset;
    // without one the first visible row becomes current, or none if all are hidden.
    if (focused >= 7 && (hidden & (1u << focused))) {
        const int fallback = BObjFallback(focused, visible);
        if (fallback > 0) {
            FocusOperation(fallback);
            DefaultOperation = fallback;
        } else {
            vstAction->setCurrentItem(nullptr);
            for (int i = 0; i < vstAction->topLevelItemCount(); ++i)
                if (!vstAction->topLevelItem(i)->isHidden()) {
                    vstAction->setCurrentItem(vstAction->topLevelItem(i));
                    break;
                }
        }
    }
    // A preset operation can give way to a preferred one among those still visible. A choice that
    // was not preset is left alone.
    if (DefaultOperation != 0) {
        const int preferred = BObjPreferred(FocusedOperation(), VisibleOperations());
        if (preferred != FocusedOperation()) {
            FocusOperation(preferred);
            DefaultOperation = preferred;
        }
    }
}

void TfrmBObjWiz::ShowPage(TPage page) {
    pages->setCurrentIndex(page);
    sbNext->setText(page == tsConfirm ? LangText("MB_BFINISH", "Dokončit") : LangText("MB_BNEXT", "Další >"));
    const bool props = page == tsProperties;
    // The title and the hint belong to the properties page only; other pages clear them.
    lbPage->setText(props && OperationRow(Chosen) ? OperationRow(Chosen)->text(0) : QString());
    lbPageHint->setText(props ? QString::fromStdString(BObjPropertiesHint(Chosen)) : QString());
    // The summary is composed at each visit, so values changed after going back show up in it.
    if (page == tsConfirm) FillSummary();
    switch (page) {
        case tsProgress:
            // While the answer is pending both buttons are off. ReadInfo or a failure in
            // ProcessCommand ends this state.
            sbNext->setEnabled(false);
            sbBack->setEnabled(false);
            break;
        case tsRelation:
            // A relation key already in the record enables the button, so coming back to this page
            // needs no new choice.
            sbNext->setEnabled(Operation && !Operation->FirstKey.IsEmpty());
            sbBack->setEnabled(true);
            break;
        case tsProperties:
            // A list the operation does not use is hidden and counts as satisfied; a list in use
            // needs a current row.
            sbNext->setEnabled((vstSrcProps->isHidden() || vstSrcProps->currentItem()) &&
                               (vstDstProps->isHidden() || vstDstProps->currentItem()));
            sbBack->setEnabled(true);
            break;
        case tsOperation:
            sbNext->setEnabled(vstAction->currentItem() != nullptr);
            sbBack->setEnabled(true);
            break;
        default:
            sbNext->setEnabled(true);
            sbBack->setEnabled(true);
    }
}

// Shows only the properties that fit the chosen operation. Operations 7 to 10 take SpecialKind 1,
// and 11 and 12 take 2; operations 7 and 11 need a property on both sides.
void TfrmBObjWiz::SetupProperties() {
    const int kind = Chosen >= 11 ? 2 : 1;
    const bool pairs = Chosen == 7 || Chosen == 11;
    const bool showSource = Chosen != 8, showDest = Chosen == 7 || Chosen == 8 || Chosen == 11;
    const std::string caption = FirstCaption();
    for (int i = 0; i < vstSrcProps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = vstSrcProps->topLevelItem(i);
        const TBObjPropRow& s = Info.Source[row->data(0, kBObjRowRole).toUInt()];
        bool show = s.Data.SpecialKind == kind;
        // For a pair the property must occur in both objects, so a row without the same
        // PropertyKey on the other side is hidden.
        if (pairs) {
            bool paired = false;
            for (const TBObjPropRow& d : Info.Destination) paired = paired || s.Data.PropertyKey == d.Data.PropertyKey;
            show = show && paired;
        }
        row->setHidden(!show);
    }
    for (int i = 0; i < vstDstProps->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = vstDstProps->topLevelItem(i);
        const TBObjPropRow& d = Info.Destination[row->data(0, kBObjRowRole).toUInt()];
        bool show = d.Data.SpecialKind == kind;
        if (pairs) {
            bool paired = false;
            for (const TBObjPropRow& s : Info.Source) paired = paired || s.Data.PropertyKey == d.Data.PropertyKey;
            show = show && paired;
        }
        row->setHidden(!show);
    }
    // Operation 8 uses just the destination list, 7 and 11 use both, and 9, 10 and 12 only the
    // source list.
    vstSrcProps->setVisible(showSource);
    vstDstProps->setVisible(showDest);
    edValue->setVisible(Chosen != 8);
    edValueTo->setVisible(Chosen >= 11);
    for (QTreeWidget* list : {vstSrcProps, vstDstProps}) {
        // A selection that is still visible is kept. Otherwise the first visible row is taken, or
        // none if the operation fits no property.
        if (list->currentItem() && !list->currentItem()->isHidden()) continue;
        list->setCurrentItem(nullptr);
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (!list->topLevelItem(i)->isHidden()) {
                list->setCurrentItem(list->topLevelItem(i));
                break;
            }
    }
    // Comes last, as ShowPage decides on sbNext from the visibility and the current rows set
    // above.
    ShowPage(tsProperties);
}

void TfrmBObjWiz::FillSummary() {
    TBObjSummaryInput in;
    in.Operation = Chosen;
    // Counts the rows of the confirmation list and not the source objects, because operation 8 may
    // have left some out.
    in.Several = vstTree->topLevelItemCount() > 1;
    if (Operation) in.DropMode = Operation->DropMode;
    in.RelationName = edRelation->text().toStdString();
    // Null when the source list is hidden or has no usable row; the property fields of the summary
    // then stay at their defaults.
    if (const TObjPropData* s = FocusedData(vstSrcProps, true)) {
        in.PropName = s->Name;
        in.Extension = s->Extension;
        in.Value = edValue->text().trimmed().toStdString();
        if (Chosen >= 11) in.ValueTo = edValueTo->text().trimmed().toStdString();
    }
    if (const TObjPropData* d = FocusedData(vstDstProps, false)) in.DestPropName = d->Name;
    in.Copies = udCopies->value();
    const TKartexConf& conf = KartexConf();
    in.PasteProps = conf.PasteProps;
    in.PasteRels = conf.PasteRels;
    in.PasteRelProps = conf.PasteRelProps;
    in.PasteChildren = conf.PasteChildren;
    const int image = BObjOperationImage(Chosen);
    imResult->setPixmap(image >= 0 ? frmDM().ilActions.Pixmap(image) : QPixmap());
    const TBObjSummary summary = BObjSummarise(in, BObjInfoTexts(Chosen));
    for (auto [label, text] : {std::pair{lbResultInfo1, &summary.Info1}, {lbResultRP, &summary.Detail},
                               {lbResultInfo2, &summary.Info2}, {lbResultInfo3, &summary.Info3}}) {
        label->setText(QString::fromStdString(*text));
        // Labels without text are hidden, so they take no space in the layout.
        label->setVisible(!text->empty());
    }
}

// The pointer leads into Info and holds only until ReadInfo replaces it. A missing or hidden row,
// a hidden list or an index out of range gives null.
const TObjPropData* TfrmBObjWiz::FocusedData(QTreeWidget* list, bool source) const {
    const QTreeWidgetItem* row = list->currentItem();
    if (!row || row->isHidden() || list->isHidden()) return nullptr;
    const auto& rows = source ? Info.Source : Info.Destination;
    const size_t index = row->data(0, kBObjRowRole).toUInt();
    return index < rows.size() ? &rows[index].Data : nullptr;
}

void TfrmBObjWiz::FocusProperty(QTreeWidget* list, int index) {
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->data(0, kBObjRowRole).toInt() == index) list->setCurrentItem(list->topLevelItem(i));
}

// Moves the edits into the caller's record and writes the accepted values back into the fields, so
// the user sees what was stored. It runs when a field loses its edit and again from Next; on other
// pages it does nothing.
void TfrmBObjWiz::StoreValues() {
    if (!Operation || Page() != tsProperties) return;
    const TObjPropData* s = vstSrcProps->isHidden() ? nullptr : FocusedData(vstSrcProps, true);
    const TObjPropData* d = vstDstProps->isHidden() ? nullptr : FocusedData(vstDstProps, false);
    const auto stored = [](QLineEdit* e, const TObjPropData& p, bool to) {
        return ValueTextToStorage(e->text().toStdString(), p.Kind, p.SpecialKind, to);
    };
    const auto show = [](QLineEdit* e, const std::string& value, const TObjPropData& p) {
        e->setText(QString::fromStdString(FormatValueText(value, p.Kind, p.SpecialKind, false)));
    };
    const bool needsBoth = Chosen == 7 || Chosen == 11;
    // Without the rows the operation needs, the fields are emptied, and Next then finds no value
    // and stays on the page.
    if ((Chosen != 8 && !s) || (needsBoth && !d) || (Chosen == 8 && !d)) {
        edValue->clear();
        edValueTo->clear();
        return;
    }
    switch (Chosen) {
        case 8:
            // Here FirstKey is the destination property; in the other cases it is the source
            // property, and SecondKey is set only for 7 and 11.
            Operation->FirstKey = d->Key;
            return;
        case 7:
        case 9:
        case 10:
            Operation->FirstKey = s->Key;
            if (Chosen == 7) Operation->SecondKey = d->Key;
            // The typed text is converted to its stored form before clamping, and the field then
            // shows the clamped amount, not the typed one.
            Operation->Value = BObjClampAmount(stored(edValue, *s, false), *s);
            show(edValue, Operation->Value, *s);
            return;
        case 11:
        case 12: {
            Operation->FirstKey = s->Key;
            if (Chosen == 11) Operation->SecondKey = d->Key;
            // An empty end of the interval is filled from the property's own DataTo before it is
            // read below.
            if (edValueTo->text().isEmpty()) show(edValueTo, s->DataTo, *s);
            std::string value = stored(edValue, *s, false), valueTo = stored(edValueTo, *s, true);
            // Both ends are converted first and adjusted together, as the function may change
            // either of them.
            BObjClampInterval(value, valueTo, *s);
            Operation->Value = value;
            Operation->ValueTo = valueTo;
            show(edValue, value, *s);
            show(edValueTo, valueTo, *s);
            return;
        }
        default:
            return;
    }
}

// Brings the typed text and the spin box to one number, since Next and the summary read the spin
// box. Next calls this again for a text whose editing has not ended yet.
void TfrmBObjWiz::CopiesEdited() {
    const int copies = BObjCopies(edCopies->text().trimmed().toStdString(), udCopies->value());
    udCopies->setValue(copies);
    edCopies->setText(QString::number(copies));
}

void TfrmBObjWiz::ChooseRelation() {
    if (!Operation) return;
    const QPoint at = sbRelation->mapToGlobal(QPoint(0, sbRelation->height()));
    TRelationData relation;
    // The picker is given a rectangle that starts at the lower edge of the button, is as wide as
    // edRelation and is 128 high.
    SelectRelation(Connection, TPickerRect{at.x() - edRelation->width(), at.y(), at.x(), at.y() + 128},
                   &Operation->FirstKey, true, relation);
    // An empty key means no relation was picked, so the displayed name and the button state stay
    // as they are.
    if (relation.Key.IsEmpty()) return;
    edRelation->setText(QString::fromStdString(relation.Name));
    Operation->FirstKey = relation.Key;
    sbNext->setEnabled(true);
}

void TfrmBObjWiz::Next() {
    // Start and ReadInfo also call this directly. On the operations page the button's state is
    // therefore not asked, and the tests of that page decide.
    if (!sbNext->isEnabled() && Page() != tsOperation) return;
    switch (Page()) {
        case tsOperation: {
            Chosen = FocusedOperation();
            if (Chosen > 12) Chosen = 0;
            // Must follow the change of Chosen, as the filter for operation 8 depends on it. An
            // empty list means there is nothing to work on, and the page stays.
            FillConfirmation();
            if (vstTree->topLevelItemCount() == 0) return;
            // Operation 3 needs a relation, 6 a number of copies and 7 to 12 a property; the
            // others go straight to the confirmation.
            if (Chosen == 3) ShowPage(tsRelation);
            else if (Chosen == 6) ShowPage(tsCopies);
            else if (Chosen >= 7) SetupProperties();
            else ShowPage(tsConfirm);
            return;
        }
        case tsRelation:
        case tsCopies:
            if (Page() == tsCopies) CopiesEdited();
            ShowPage(tsConfirm);
            return;
        case tsProperties: {
            StoreValues();
            // Operation 8 shows no value field, so a current destination row is enough for it.
            // Without that row valueShown is true, both fields are empty, and the page stays; for
            // the other operations some text must remain after StoreValues.
            const bool valueShown = edValue->isVisible() || !vstDstProps->currentItem();
            if (!valueShown || !edValue->text().trimmed().isEmpty() ||
                (edValueTo->isVisible() && !edValueTo->text().trimmed().isEmpty()))
                ShowPage(tsConfirm);
            return;
        }
        case tsConfirm:
            if (Operation) {
                Operation->Action = static_cast<uint8_t>(Chosen);
                // Operation 5 makes exactly one copy, whatever the spin box holds; its starting
                // value is 2.
                Operation->Copies = static_cast<int16_t>(Chosen == 5 ? 1 : udCopies->value());
            }
            SetModalResult(mrOk);
            return;
        default:
            return;
    }
}

// Returns to the page the chosen operation came through, and from the first page cancels the
// wizard. The properties page is only shown again and not set up anew, so its selection and values
// survive.
void TfrmBObjWiz::Back() {
    switch (Page()) {
        case tsOperation:
        case tsProgress:
            SetModalResult(mrCancel);
            return;
        case tsConfirm:
            if (Chosen == 3) ShowPage(tsRelation);
            else if (Chosen == 6) ShowPage(tsCopies);
            else if (Chosen >= 7) ShowPage(tsProperties);
            else ShowPage(tsOperation);
            return;
        default:
            ShowPage(tsOperation);
    }
}

void TfrmBObjWiz::ProcessStream(TPrcResponse& response) {
    // Compares only the part before the first blank, so "BOInfo 12" counts as "BOInfo"; a name
    // without a blank is taken whole.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (SameTextAscii(name, "BOInfo")) ReadInfo(response.Stream);
}

void TfrmBObjWiz::ProcessCommand(TPrcResponse& response) {
    // A failed getBOInfo never leaves the wizard waiting: its text is shown and Back cancels.
    if (Page() != tsProgress || !IsFailureAnswer(response.Event)) return;
    lbProgress->setText(QString::fromStdString(response.Params));
    sbBack->setEnabled(true);
}

// The request leaves in Start, before the modal loop, and its answer is handled while the window
// is open. On cancel the result is false, yet keys and values stored on the way may remain in the
// record, so the caller must not use them.
bool TfrmBObjWiz::Execute(TBObjWizOperation& operation, uint16_t allowed, TConnectionRec* connection,
                          int defaultOperation) {
    if (!connection) return false;
    TfrmBObjWiz wizard;
    wizard.SetConnection(connection);
    wizard.Prepare(operation, allowed, defaultOperation);
    wizard.Start();
    if (wizard.ShowModal() != mrOk) return false;
    operation.Action = static_cast<uint8_t>(wizard.Chosen);
    return true;
}

bool RunBObjWiz(TBObjWizOperation& operation, uint16_t allowed, TConnectionRec* connection, int operationCode) {
    return TfrmBObjWiz::Execute(operation, allowed, connection, operationCode);
}

}  // namespace kx
