/*
 * Gives typed access to the XML of a scheduled task: its plan code, a task part (FILTER or
 * DBSETUP) and a MESSAGE part with condition, recipients, text, report and mail list. Getters read
 * the document without creating elements, while most setters create what they need through
 * ForceRoot and forceMessage. Plan, task kind and condition are cached, so every load and Clear
 * resets them. The mail list is a separate object that moves to and from the document only through
 * GetMailList and SaveMailList. Kinds must be set before the data that depends on them.
 */
#include "common/templates/schedules/sched_task_template.h"

#include <cstdlib>

#include "common/text/str_utils.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

const char* TaskElementName(int kind) { return kind == tkFilter ? "FILTER" : kind == tkDBSetup ? "DBSETUP" : ""; }

}  // namespace

// The sign carries the enabled state and the size the attribute. Since 0 has no sign, -1 stands
// for a disabled 0: 3 and -3 turn into each other, and so do 0 and -1.
int SchedTaskAttr(int attr, bool enabled) {
    if (enabled) return attr == -1 ? 0 : std::abs(attr);
    return attr == 0 ? -1 : -std::abs(attr);
}

// The mail list is not touched here; GetMailList has to be called to read it from the newly loaded
// document.
void TScheduledTaskTemplate::resetCaches() {
    taskKind_ = 0;
    plan_.reset();
    condition_.reset();
}

void TScheduledTaskTemplate::Clear() {
    TTemplate::Clear();
    resetCaches();
}

void TScheduledTaskTemplate::LoadFromStream(std::string_view stream, bool clearLocation) {
    // Resetting before the load means that no value of the former document survives, even if
    // loading throws.
    resetCaches();
    TTemplate::LoadFromStream(stream, clearLocation);
}

void TScheduledTaskTemplate::LoadFromFile(const std::string& fileName) {
    resetCaches();
    TTemplate::LoadFromFile(fileName);
}

void TScheduledTaskTemplate::LoadFromNode(const XmlNode& node, bool clearLocation) {
    resetCaches();
    TTemplate::LoadFromNode(node, clearLocation);
}

std::string TScheduledTaskTemplate::GetPlan() {
    // The optional separates "not read yet" from "read and empty", so a missing PLAN is looked up
    // just once.
    if (!plan_) {
        const XmlNode root = Root();
        const XmlNode plan = root ? root.child("PLAN") : XmlNode();
        plan_ = plan ? plan.text() : std::string();
    }
    return *plan_;
}

void TScheduledTaskTemplate::SetPlan(const std::string& code) {
    // An unchanged code leaves the document alone; in particular, setting an empty plan creates no
    // PLAN element where there was none.
    if (code == GetPlan()) return;
    SelectOrCreateElement(ForceRoot(tkSchedTask), "PLAN").setText(code);
    plan_ = code;
}

// 0 means both "not determined" and "no task part", so the document is searched again on each call
// until a part is found. FILTER wins if both are present.
int TScheduledTaskTemplate::GetTaskKind() {
    if (taskKind_ == 0) {
        if (const XmlNode root = Root()) {
            if (root.child("FILTER")) taskKind_ = tkFilter;
            else if (root.child("DBSETUP")) taskKind_ = tkDBSetup;
        }
    }
    return taskKind_;
}

// Changing the kind removes the old element together with its storage and title, then adds an
// empty one. Setting the same kind again keeps the contents, and any other number leaves the task
// without a task part.
void TScheduledTaskTemplate::SetTaskKind(int kind) {
    const int current = GetTaskKind();
    if (kind == current) return;
    XmlNode root = ForceRoot(tkSchedTask);
    if (current != 0)
        if (XmlNode old = root.child(TaskElementName(current))) old.remove();
    if (kind == tkFilter || kind == tkDBSetup) root.appendChild(TaskElementName(kind));
    taskKind_ = kind == tkFilter || kind == tkDBSetup ? kind : 0;
}

XmlNode TScheduledTaskTemplate::taskElement() {
    const int kind = GetTaskKind();
    // Root() needs no test here, because a kind other than 0 was found in the root or written to
    // it.
    return kind == 0 ? XmlNode() : Root().child(TaskElementName(kind));
}

TTemplateStorage TScheduledTaskTemplate::GetTaskStorage() {
    const XmlNode task = taskElement();
    return task ? ReadTemplateStorage(task) : TTemplateStorage();
}

void TScheduledTaskTemplate::SetTaskStorage(const TTemplateStorage& storage) {
    // Does nothing without a task part, so SetTaskKind must come first. SetTaskTitle behaves the
    // same.
    if (XmlNode task = taskElement()) WriteTemplateStorage(task, storage);
}

std::string TScheduledTaskTemplate::GetTaskTitle() {
    const XmlNode task = taskElement();
    if (!task) return {};
    const std::string title = task.attr("special_title");
    // An empty title falls back to the storage location, so setting an empty title brings the
    // location back.
    return title.empty() ? ReadTemplateStorage(task).Location : title;
}

void TScheduledTaskTemplate::SetTaskTitle(const std::string& title) {
    if (XmlNode task = taskElement()) task.setAttr("special_title", title);
}

// Returns an empty node when there is no MESSAGE, which lets the const getters look without
// changing the document. Setters that have something to store use forceMessage.
XmlNode TScheduledTaskTemplate::message() const {
    const XmlNode root = Root();
    return root ? root.child("MESSAGE") : XmlNode();
}

XmlNode TScheduledTaskTemplate::forceMessage() {
    return SelectOrCreateElement(ForceRoot(tkSchedTask), "MESSAGE");
}

int TScheduledTaskTemplate::GetMessageKind() const {
    const XmlNode msg = message();
    return msg ? GetAttributeInt(msg, "kind", 0) : 0;
}

void TScheduledTaskTemplate::SetMessageKind(int kind) {
    XmlNode msg = forceMessage();
    msg.setAttr("kind", std::to_string(kind));
    // A report belongs only to the report kind, so changing to another kind discards it. Set the
    // kind before the report storage and title.
    if (kind != kSchedMessageReport)
        if (XmlNode report = msg.child("REPORT")) report.remove();
}

std::string TScheduledTaskTemplate::messageChildText(std::string_view name) const {
    const XmlNode msg = message();
    const XmlNode child = msg ? msg.child(name) : XmlNode();
    return child ? std::string(TrimIsSpaceView(child.text())) : std::string();
}

void TScheduledTaskTemplate::setMessageChildText(std::string_view name, const std::string& text) {
    const std::string value(TrimIsSpaceView(text));
    // Blank text removes the element rather than storing it empty, and does not create a MESSAGE
    // for that purpose.
    if (value.empty()) {
        if (XmlNode msg = message())
            if (XmlNode child = msg.child(name)) child.remove();
        return;
    }
    SelectOrCreateElement(forceMessage(), name).setText(value);
}

std::string TScheduledTaskTemplate::GetCondition() {
    if (!condition_) condition_ = messageChildText("MSG_CONDITION");
    return *condition_;
}

void TScheduledTaskTemplate::SetCondition(const std::string& text) {
    setMessageChildText("MSG_CONDITION", text);
    // Caches the trimmed text, the same form GetCondition would read from the document.
    condition_ = std::string(TrimIsSpaceView(text));
}

std::string TScheduledTaskTemplate::GetRecipients() const { return messageChildText("MSG_RECEPIENTS"); }

void TScheduledTaskTemplate::SetRecipients(const std::string& text) { setMessageChildText("MSG_RECEPIENTS", text); }

std::string TScheduledTaskTemplate::GetMessageText() const {
    const XmlNode msg = message();
    const XmlNode text = msg ? msg.child("MSG_TEXT") : XmlNode();
    return text ? std::string(TrimIsSpaceView(ReadCDATAText(text))) : std::string();
}

// Unlike the other message texts, an empty one keeps its MSG_TEXT element. The text is stored
// untrimmed; GetMessageText trims it on reading.
void TScheduledTaskTemplate::SetMessageText(const std::string& text) {
    XmlNode element = SelectOrCreateElement(forceMessage(), "MSG_TEXT");
    SetCDATAText(element, text, text.empty());
}

TTemplateStorage TScheduledTaskTemplate::GetReportStorage() const {
    const XmlNode msg = message();
    if (!msg || GetMessageKind() != kSchedMessageReport) return {};
    const XmlNode report = msg.child("REPORT");
    return report ? ReadTemplateStorage(report) : TTemplateStorage();
}

void TScheduledTaskTemplate::SetReportStorage(const TTemplateStorage& storage) {
    // For any other message kind the storage is ignored and a leftover REPORT is removed.
    if (GetMessageKind() != kSchedMessageReport) {
        if (XmlNode msg = message())
            if (XmlNode report = msg.child("REPORT")) report.remove();
        return;
    }
    WriteTemplateStorage(SelectOrCreateElement(forceMessage(), "REPORT"), storage);
}

std::string TScheduledTaskTemplate::GetReportTitle() const {
    const XmlNode msg = message();
    if (!msg || GetMessageKind() != kSchedMessageReport) return {};
    // The title is an attribute of MESSAGE, not of REPORT, and so outlasts the removal of the
    // report. The kind test above keeps it hidden then.
    const std::string title = msg.attr("special_title");
    return title.empty() ? GetReportStorage().Location : title;
}

void TScheduledTaskTemplate::SetReportTitle(const std::string& title) {
    if (GetMessageKind() == kSchedMessageReport) forceMessage().setAttr("special_title", title);
}

void TScheduledTaskTemplate::GetCheckWWW(std::string& www, std::string& service, std::string& remindTo) const {
    const XmlNode msg = message();
    const XmlNode check = msg ? msg.child("CHECK_WWW") : XmlNode();
    // All three outputs are overwritten, with empty strings when there is no CHECK_WWW.
    www = check ? check.attr("WWW") : std::string();
    service = check ? check.attr("service") : std::string();
    remindTo = check ? check.attr("remind_to") : std::string();
}

void TScheduledTaskTemplate::SetCheckWWW(const std::string& www, const std::string& service,
                                         const std::string& remindTo) {
    // Both conditions are tested before anything is written, so a refused call leaves the document
    // as it was.
    if (GetTaskKind() != 0 || GetMessageKind() != kSchedMessageUpdates)
        throw ETemplateError("The update check belongs to a task without a task part and with message kind 4.");
    XmlNode msg = message();
    if (!msg) return;
    XmlNode check = SelectOrCreateElement(msg, "CHECK_WWW");
    check.setAttr("WWW", www);
    check.setAttr("service", service);
    check.setAttr("remind_to", remindTo);
}

// Created on first use and empty until GetMailList fills it. Changes made through the reference
// reach the document only with SaveMailList.
TUserMailList& TScheduledTaskTemplate::MailList() {
    if (!mailList_) mailList_ = std::make_unique<TUserMailList>();
    return *mailList_;
}

void TScheduledTaskTemplate::GetMailList() {
    TUserMailList& list = MailList();
    // Cleared first, so a task without a message or list leaves no users from an earlier read.
    list.Clear();
    const XmlNode msg = message();
    if (!msg) return;
    XmlNode element = msg.child("FWD_REMINDERS");
    if (!element) element = msg.child("MAIL_LIST");
    if (element) list.LoadFromElement(element);
}

// Writes the list as it stands in memory. Call GetMailList before editing, or an unread list
// replaces the stored users with nothing.
void TScheduledTaskTemplate::SaveMailList() {
    XmlNode msg = forceMessage();
    // GetMailList prefers FWD_REMINDERS, so one left behind would hide the MAIL_LIST written
    // below.
    if (XmlNode old = msg.child("FWD_REMINDERS")) old.remove();
    MailList().SaveToElement(SelectOrCreateElement(msg, "MAIL_LIST"));
}

// Tests only that the element exists; a list without users counts as well.
bool TScheduledTaskTemplate::HasMailList() const {
    const XmlNode msg = message();
    return msg && (msg.child("FWD_REMINDERS") || msg.child("MAIL_LIST"));
}

}  // namespace kx
