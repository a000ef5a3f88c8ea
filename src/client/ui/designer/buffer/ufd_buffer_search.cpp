// The searches of the component tree and of the code tree: a repeated
// search goes on after the last find and wraps around to the first node.
#include <Qsci/qsciscintilla.h>

#include "client/core/forms/code_gen_entries.h"
#include "client/ui/designer/buffer/ufd_buffer.h"
#include "client/ui/designer/buffer/ufd_buffer_nodes.h"
#include "common/text/text_case.h"
#include "common/ui/designer/form_designer.h"

namespace kx {

namespace {

bool UfdContains(const std::string& text, const std::string& upperPart) {
    return AsciiUpperCase(text).find(upperPart) != std::string::npos;
}

// The first node after start (or from the first node when start is null)
// that matches, wrapping around and stopping before start.
PVirtualNode UfdFindWrapping(TVirtualStringTree* tree, PVirtualNode start, const std::function<bool(PVirtualNode)>& match) {
    for (PVirtualNode node = start ? tree->GetNext(start) : tree->GetFirst(); node; node = tree->GetNext(node))
        if (match(node)) return node;
    for (PVirtualNode node = tree->GetFirst(); node && node != start; node = tree->GetNext(node))
        if (match(node)) return node;
    return start && match(start) ? start : nullptr;
}

void UfdFocusOnly(TVirtualStringTree* tree, PVirtualNode node) {
    for (PVirtualNode selected : tree->SelectedNodes()) tree->SetSelected(selected, false);
    tree->SetSelected(node, true);
    tree->SetFocusedNode(node);
}

}  // namespace

bool TfrmBuffer::CodeItemMatches(PVirtualNode node, const std::string& upperText) const {
    const TUfdNodeObject* object = NodeObject(node);
    if (!object || !object->Entry) return false;
    switch (object->Kind) {
    case TUfdNodeObject::nkSelect:
    case TUfdNodeObject::nkUpdate:
    case TUfdNodeObject::nkControlScript: return UfdContains(object->Entry->GetText(), upperText);
    case TUfdNodeObject::nkScript: {
        const auto* script = static_cast<const TScript*>(object->Entry);
        std::string depends;
        for (const std::string& name : script->FDependencies) depends += (depends.empty() ? "" : ",") + name;
        return UfdContains(script->FName, upperText) || UfdContains(script->GetText(), upperText) ||
               UfdContains(depends, upperText);
    }
    default: return false;
    }
}

void TfrmBuffer::SearchCodes(const std::string& text) {
    const std::string upper = AsciiUpperCase(text);
    if (upper.size() <= 2) return;
    PVirtualNode start = vstCodes->FocusedNode();
    PVirtualNode found = upper != FLastSearchText && CodeItemMatches(start, upper)
                             ? start
                             : UfdFindWrapping(vstCodes, start, [&](PVirtualNode n) { return CodeItemMatches(n, upper); });
    if (found) FocusFoundCode(found, upper);
    // Showing the find switches the left page, which forgets the text; the
    // next search with it still goes on from the find.
    FLastSearchText = upper;
}

void TfrmBuffer::FocusFoundCode(PVirtualNode node, const std::string& upperText) {
    UfdFocusOnly(vstCodes, node);
    if (FCurrentCodeNode != node) ShowCodeEntry(node);
    const QStringList lines = seEditor->text().split('\n');
    for (int line = 0; line < lines.size(); ++line)
        if (UfdContains(lines[line].toStdString(), upperText)) {
            seEditor->setCursorPosition(line, 0);
            break;
        }
}

void TfrmBuffer::SearchComponents(const std::string& text) {
    const std::string lower = AsciiLowerCase(text);
    if (lower.empty()) return;
    PVirtualNode start = lower == FLastSearchText ? vstComponents->FocusedNode() : nullptr;
    FLastSearchText = lower;
    const auto match = [&](PVirtualNode node) {
        return AsciiLowerCase(vstComponents->Text(node, -1)).compare(0, lower.size(), lower) == 0;
    };
    PVirtualNode found = UfdFindWrapping(vstComponents, start, match);
    if (!found) return;
    elDesigner->ClearSelection();
    UfdFocusOnly(vstComponents, found);
}

}  // namespace kx
