#include "common/templates/homepage/hp_buttons.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "common/streams/crc32.h"
#include "common/templates/homepage/hp_documents.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/xml/xml_cdata.h"

namespace kx {

namespace {

// The live icon lists of this process, by id.
std::mutex& IconListsLock() {
    static std::mutex lock;
    return lock;
}
std::map<uint32_t, THEIconList*>& LiveIconLists() {
    static std::map<uint32_t, THEIconList*> lists;
    return lists;
}
uint32_t NextIconListId() {
    static uint32_t next = 0x4845'0000u;
    return ++next;
}

bool IsButtonCall(const XmlNode& node) {
    if (!IsXslElement(node, "call-template")) return false;
    const std::string called = node.attr("name");
    return called == "createButton" || called == "createDoubleButton";
}

// The top-level button template's call, or a null node.
XmlNode ButtonCall(const XmlNode& node) {
    if (!IsXslElement(node, "template") || !node.attr("name").starts_with("create")) return {};
    const XmlNode first = node.child();
    return IsButtonCall(first) ? first : XmlNode();
}

// Elements with markup inside keep it verbatim; plain text is its text, so
// that what the writer escaped comes back as it was.
std::string ActionValue(const XmlNode& param) {
    return param.child() ? InnerMarkup(param) : param.text();
}

void AppendParam(XmlNode& call, std::string_view name, const std::string& value) {
    XmlNode param = AppendXslElement(call, "with-param");
    param.setAttr("name", name);
    if (!value.empty()) param.setText(value);
}

}  // namespace

// ------------------------------------------------------------------ icons

THEIconList::THEIconList() : id_(0) {
    std::lock_guard<std::mutex> guard(IconListsLock());
    id_ = NextIconListId();
    LiveIconLists()[id_] = this;
}

THEIconList::~THEIconList() {
    std::lock_guard<std::mutex> guard(IconListsLock());
    LiveIconLists().erase(id_);
}

THEIconList* THEIconList::FindById(uint32_t id) {
    std::lock_guard<std::mutex> guard(IconListsLock());
    const auto it = LiveIconLists().find(id);
    return it == LiveIconLists().end() ? nullptr : it->second;
}

void THEIconList::Add(const std::string& fileName, std::string bytes) {
    if (!Find(fileName)) entries_.emplace_back(fileName, std::move(bytes));
}

std::string* THEIconList::Find(std::string_view fileName, int* index) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (SameTextAscii(entries_[i].first, fileName)) {
            if (index) *index = static_cast<int>(i);
            return &entries_[i].second;
        }
    if (index) *index = -1;
    return nullptr;
}

const std::string* THEIconList::Find(std::string_view fileName) const {
    return const_cast<THEIconList*>(this)->Find(fileName, nullptr);
}

std::string* THEIconList::Get(int index, std::string* fileName) {
    if (index < 0 || index >= Count()) return nullptr;
    auto& entry = entries_[static_cast<size_t>(index)];
    if (fileName) *fileName = entry.first;
    return &entry.second;
}

std::string IconFileName(std::string_view reference) {
    const size_t at = reference.find_last_of("/\\");
    return std::string(at == std::string_view::npos ? reference : reference.substr(at + 1));
}

// ------------------------------------------------------------------ buttons

std::string HomeButtonName(std::string_view owner, std::string_view caption) {
    const uint32_t crc = Crc32(Utf8ToCp1250Lenient(std::string(owner) + "." + std::string(caption)));
    const uint32_t reversed = (crc >> 24) | ((crc >> 8) & 0xFF00u) | ((crc << 8) & 0xFF0000u) | (crc << 24);
    return Crc32Hex(reversed);
}

THEButton::THEButton(std::string name, THEIconList* icons, std::string owner)
    : Name(std::move(name)), Owner(std::move(owner)), Icons(icons) {}

void THEButton::SetCaption(const std::string& text) {
    if (!Caption.empty() || text.empty()) return;
    Caption = text;
    if (Name.empty()) Name = HomeButtonName(Owner, Caption);
}

void THEButton::SetIcon(const std::string& reference) {
    const std::string file = IconFileName(reference);
    if (file.empty()) {
        Icon.clear();
        return;
    }
    Icon = (Icons ? Icons->Base : std::string()) + "/" + file;
    if (Icons) Icons->Add(file, {});
}

std::string* THEButton::GetIconStream() { return Icons ? Icons->Find(IconFileName(Icon)) : nullptr; }

bool THEButton::IsFlat() const { return (" " + StyleClass + " ").find(" flat ") != std::string::npos; }

void THEButton::SetFlat(bool flat) {
    if (flat) {
        if (!IsFlat()) StyleClass += " flat";
        return;
    }
    std::string lower = AsciiLowerCase(StyleClass);
    for (size_t at = lower.find("flat"); at != std::string::npos; at = lower.find("flat")) {
        lower.erase(at, 4);
        StyleClass.erase(at, 4);
    }
    for (size_t at = StyleClass.find("  "); at != std::string::npos; at = StyleClass.find("  ")) StyleClass.erase(at, 1);
    const size_t begin = StyleClass.find_first_not_of(' ');
    StyleClass = begin == std::string::npos ? std::string() : StyleClass.substr(begin, StyleClass.find_last_not_of(' ') - begin + 1);
}

void THEButton::AssignForCopy(const THEButton& other) {
    SetCaption(other.Caption);
    Description = other.Description;
    Action = other.Action;
}

// ------------------------------------------------------------------ lists

bool THEButtonList::Add(std::unique_ptr<THEButton> button) {
    if (!button || Find(button->Name)) return false;
    buttons_.push_back(std::move(button));
    return true;
}

void THEButtonList::Delete(int index) {
    if (index >= 0 && index < Count()) buttons_.erase(buttons_.begin() + index);
}

THEButton* THEButtonList::Get(int index) const {
    return index >= 0 && index < Count() ? buttons_[static_cast<size_t>(index)].get() : nullptr;
}

THEButton* THEButtonList::Find(std::string_view name) const {
    for (const auto& b : buttons_)
        if (SameTextAscii(b->Name, name)) return b.get();
    return nullptr;
}

std::unique_ptr<THEButton> THEButtonList::NewButton() { return std::make_unique<THEButton>("", &Icons, Name); }

void THEButtonList::LoadFromStream(std::string_view bytes) {
    Clear();
    Icons.Clear();
    Document.assign(bytes);
    StyleSheet.clear();
    const XmlDocument doc = ParseHomePageDocument(bytes);
    for (XmlNode element : doc.root().children()) {
        const std::string name = AsciiUpperCase(element.name());
        if (name == "MAIN") {
            StyleSheet = ElementBytes(element);
        } else if (name == "EXTERNAL" && element.attr("kind") == "image") {
            std::string picture;
            if (TryDecodeBase64(element.text(), picture)) Icons.Add(element.attr("name"), std::move(picture));
        }
    }
    const XmlDocument sheet = ParseHomePageDocument(StyleSheet);
    try {
        for (XmlNode node : sheet.root().children()) {
            const XmlNode call = ButtonCall(node);
            // A call without parameters is not a button.
            if (!call || !call.child()) continue;
            auto button = std::make_unique<THEButton>(node.attr("name").substr(6), &Icons, Name);
            button->Double = call.attr("name") == "createDoubleButton";
            for (XmlNode param : call.children()) {
                if (!IsXslElement(param, "with-param")) continue;
                const std::string key = AsciiUpperCase(param.attr("name"));
                if (key == "BUTTONNAME") button->SetCaption(param.text());
                else if (key == "BUTTONDESC") button->Description = param.text();
                else if (key == "BUTTONCLASS") button->StyleClass = param.text();
                else if (key == "BUTTONICON") button->SetIcon(param.text());
                else if (key == "BUTTONACTION") button->Action = ActionValue(param);
            }
            Add(std::move(button));
        }
    } catch (const std::exception&) {
        // The buttons read so far stay.
    }
}

void THEButtonList::SaveStyleSheet(std::string& styleSheet) {
    XmlDocument sheet = ParseHomePageDocument(styleSheet);
    for (XmlNode node : sheet.root().children())
        if (const XmlNode call = ButtonCall(node); call && call.child()) node.remove();
    XmlNode root = sheet.root();
    for (const auto& b : buttons_) {
        XmlNode templ = AppendXslElement(root, "template");
        templ.setAttr("name", "create" + b->Name);
        XmlNode call = AppendXslElement(templ, "call-template");
        call.setAttr("name", b->Double ? "createDoubleButton" : "createButton");
        AppendParam(call, "buttonName", b->Caption);
        AppendParam(call, "buttonDesc", b->Description);
        AppendParam(call, "buttonIcon", b->Icon);
        AppendParam(call, "buttonAction", b->Action);
        if (!b->StyleClass.empty()) AppendParam(call, "buttonClass", b->StyleClass);
    }
    StyleSheet.clear();
    styleSheet = SaveHomePageDocument(sheet);
}

bool THEButtonList::IsIconUsed(std::string_view fileName) const {
    if (!Icons.Find(fileName)) return false;
    const std::string reference = Icons.Base + "/" + std::string(fileName);
    return std::any_of(buttons_.begin(), buttons_.end(),
                       [&](const auto& b) { return SameTextAscii(b->Icon, reference); });
}

void THEButtonList::SaveImages(XmlDocument& doc) {
    std::vector<std::string> written;
    for (XmlNode element : doc.root().children()) {
        if (AsciiUpperCase(element.name()) != "EXTERNAL" || element.attr("kind") != "image") continue;
        const std::string file = element.attr("name");
        if (!IsIconUsed(file)) {
            element.remove();
            continue;
        }
        SetCDataText(element, EncodeBase64Lines(*Icons.Find(file, nullptr)));
        written.push_back(AsciiLowerCase(file));
    }
    for (int i = 0; i < Icons.Count(); ++i) {
        std::string file;
        const std::string* bytes = Icons.Get(i, &file);
        if (!IsIconUsed(file) || std::count(written.begin(), written.end(), AsciiLowerCase(file))) continue;
        XmlNode element = doc.root().appendChild("EXTERNAL");
        element.setAttr("kind", "image");
        element.setAttr("name", file);
        element.setAttr("encoded", "1");
        SetCDataText(element, EncodeBase64Lines(*bytes));
    }
}

void THEButtonList::SetBase(const std::string& base) {
    if (Icons.Base == base) return;
    Icons.Base = base;
    for (const auto& b : buttons_) {
        const std::string file = IconFileName(b->Icon);
        if (!file.empty()) b->Icon = base + "/" + file;
    }
}

void THEButtonList::BuildDefaultLayout(std::string_view defaults, std::string_view user, std::string& output) const {
    output = HPELayoutHead(defaults, user);
    const XmlDocument sheet = ParseHomePageDocument(StyleSheet);
    for (XmlNode node : sheet.root().children()) {
        if (!IsXslElement(node, "template") || node.attr("name") != "defaultCreateButtons") continue;
        std::string markup = InnerMarkup(node);
        const std::string ns = " xmlns:xsl=\"" + std::string(kXslNamespace) + "\"";
        for (size_t at = markup.find(ns); at != std::string::npos; at = markup.find(ns)) markup.erase(at, ns.size());
        output += Utf8ToCp1250Lenient(markup);
        break;
    }
    output += HPELayoutEnd();
}

std::string SaveButtonsDocument(THEButtonList& list, std::string_view document) {
    XmlDocument doc = ParseHomePageDocument(document);
    for (XmlNode main : doc.root().children()) {
        if (AsciiUpperCase(main.name()) != "MAIN") continue;
        std::string sheet = ElementBytes(main);
        list.SaveStyleSheet(sheet);
        SetElementBytes(main, sheet);
    }
    list.SaveImages(doc);
    return SaveHomePageDocument(doc);
}

}  // namespace kx
