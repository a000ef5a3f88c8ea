#pragma once
// Home page buttons: one button, the icon pictures of a buttons document,
// the buttons of one document with their reading and writing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/xml/xml_document.h"

namespace kx {

// The icon pictures of one buttons document, by file name (case ignored).
class THEIconList {
public:
    THEIconList();
    ~THEIconList();
    THEIconList(const THEIconList&) = delete;
    THEIconList& operator=(const THEIconList&) = delete;

    std::string Base;
    void SetBase(const std::string& base) { Base = base; }
    // Adding a file name already present does nothing.
    void Add(const std::string& fileName, std::string bytes);
    void Clear() { entries_.clear(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    // Null when missing; index receives the position (-1 when missing).
    std::string* Find(std::string_view fileName, int* index = nullptr);
    const std::string* Find(std::string_view fileName) const;
    std::string* Get(int index, std::string* fileName = nullptr);

    // The id that names the list inside this process (clipboard records);
    // FindById gives null for an id of no live list.
    uint32_t Id() const { return id_; }
    static THEIconList* FindById(uint32_t id);

private:
    std::vector<std::pair<std::string, std::string>> entries_;
    uint32_t id_;
};

// The file name of an icon reference: the part after the last "/" or "\".
std::string IconFileName(std::string_view reference);

class THEButton {
public:
    THEButton(std::string name, THEIconList* icons, std::string owner);

    std::string Name, Owner, Caption, Description, Icon, Action, StyleClass;
    bool Double = false;
    THEIconList* Icons = nullptr;

    // Once set, the caption stays; the first one derives an empty Name.
    void SetCaption(const std::string& text);
    void SetIcon(const std::string& reference);
    // The picture bytes of the Icon, null when the list has none.
    std::string* GetIconStream();
    bool IsFlat() const;
    void SetFlat(bool flat);
    void AssignForCopy(const THEButton& other);
};

// Owner + "." + Caption in windows-1250, CRC-32 with its bytes reversed.
std::string HomeButtonName(std::string_view owner, std::string_view caption);

class THEButtonList {
public:
    explicit THEButtonList(std::string name) : Name(std::move(name)) {}

    std::string Name;
    std::string Document;    // bytes of the document as last loaded
    std::string StyleSheet;  // bytes of its MAIN style sheet
    THEIconList Icons;

    // Dropped (and false) when a button of that Name is there.
    bool Add(std::unique_ptr<THEButton> button);
    void Delete(int index);
    void Clear() { buttons_.clear(); }
    int Count() const { return static_cast<int>(buttons_.size()); }
    THEButton* Get(int index) const;
    THEButton* Find(std::string_view name) const;
    std::unique_ptr<THEButton> NewButton();

    void LoadFromStream(std::string_view bytes);
    // Rewrites the button templates of the style sheet bytes in place.
    void SaveStyleSheet(std::string& styleSheet);
    // Writes the used icons as EXTERNAL elements of the document.
    void SaveImages(XmlDocument& doc);
    void SetBase(const std::string& base);
    void BuildDefaultLayout(std::string_view defaults, std::string_view user, std::string& output) const;
    bool IsIconUsed(std::string_view fileName) const;

private:
    std::vector<std::unique_ptr<THEButton>> buttons_;
};

// A whole buttons document saved from the list's document (its MAIN
// rewritten, its icons written), as the editor stores it.
std::string SaveButtonsDocument(THEButtonList& list, std::string_view document);

}  // namespace kx
