/*
 * Cuts a form text into blocks, parses each one and reads it into a live window. MergeFormText
 * drives the loop: SplitFormTextBlocks hands it views into the caller's text, and MergeDescription
 * picks the object a block is read into. A block that throws becomes one error text for the sink.
 * Blocks run in text order, so a later one can update a component that an earlier one created.
 */
#include "common/ui/components/component_merge.h"

#include <typeinfo>

#include "common/logging/class_name.h"
#include "common/text/text_case.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

// The line break starting at pos ("\r\n" or "\n"); 0 when none.
size_t LineBreakAt(std::string_view text, size_t pos) {
    if (text.substr(pos, 2) == "\r\n") return 2;
    if (text.substr(pos, 1) == "\n") return 1;
    return 0;
}

std::string StoredClassOf(const QObject* window) {
    std::string name = StoredClassName(window);
    return name.empty() ? ComponentClassName(window) : name;
}

// Reads description into target under window; target keeps its name.
TComponentNotes ReadKeepingName(QWidget* window, QObject* target, const TComponentText& description) {
    const QString name = target->objectName();
    TComponentNotes notes = ReadComponentInto(window, target, description);
    target->setObjectName(name);
    return notes;
}

// The window's own name is tested first, then its components; a name that matches neither makes a
// new child. The description comes by value because the last case moves it into the holder.
TComponentNotes MergeDescription(QWidget* window, TComponentText description) {
    const std::string windowName = FromQString(window->objectName());
    if (SameTextAscii(description.Name, windowName)) return ReadKeepingName(window, window, description);
    if (QObject* existing = FindComponent(window, description.Name))
        return ReadKeepingName(window, existing, description);
    // A new component: a description of the window that holds it.
    TComponentText holder;
    // The holder carries the window's own name and class and no properties, so the read has just
    // the new child to add.
    holder.Name = windowName;
    holder.ClassName = StoredClassOf(window);
    holder.Children.push_back(std::move(description));
    return ReadKeepingName(window, window, holder);
}

}  // namespace

std::vector<std::string_view> SplitFormTextBlocks(std::string_view text) {
    std::vector<std::string_view> blocks;
    size_t start = 0;
    for (size_t pos = text.find("end"); pos != std::string_view::npos; pos = text.find("end", pos + 1)) {
        // An "end" counts only at the start of a line, which passes over the indented ends of
        // nested objects and words such as "Legend".
        if (pos == 0 || text[pos - 1] != '\n') continue;
        const size_t lineBreak = LineBreakAt(text, pos + 3);
        if (lineBreak == 0 || text.substr(pos + 3 + lineBreak, 7) != "object ") continue;
        const size_t end = pos + 3;
        blocks.push_back(text.substr(start, end - start));
        // For "object A: TA\nend\nobject B: TB\nend" the first piece covers 0 to 16 and start
        // becomes 17. No "object " line follows the last "end", so the push after the loop adds
        // the rest.
        start = end + lineBreak;
    }
    if (start < text.size()) blocks.push_back(text.substr(start));
    return blocks;
}

std::string FormMergeErrorText(std::string_view plugInName, std::string_view windowName,
                               std::string_view exceptionClass, std::string_view message) {
    std::string text = "Vyjímka při připojování pluginu \"";
    text += plugInName;
    text += "\" na formulář ";
    text += windowName;
    text += ".\n\r";
    text += exceptionClass;
    text += "\n\r";
    text += message;
    return text;
}

TComponentNotes MergeFormText(QWidget* window, std::string_view text, std::string_view plugInName,
                              const TFormMergeErrorSink& onError) {
    TComponentNotes notes;
    for (std::string_view block : SplitFormTextBlocks(text)) {
        std::string failedClass, failure;
        try {
            TComponentNotes blockNotes = MergeDescription(window, ParseComponentText(block));
            notes.insert(notes.end(), blockNotes.begin(), blockNotes.end());
        } catch (const std::exception& e) {
            // typeid on the reference names the class that was really thrown, not std::exception.
            failedClass = ClassNameOf(typeid(e));
            failure = e.what();
        } catch (...) {
            failedClass = "Exception";
            failure = "unknown error";
        }
        // failedClass is set only in the catch branches, so empty means the block was merged. The
        // call stands outside the try: an exception from the sink ends the whole merge.
        if (!failedClass.empty() && onError)
            onError(FormMergeErrorText(plugInName, FromQString(window->objectName()), failedClass, failure));
    }
    return notes;
}

}  // namespace kx
