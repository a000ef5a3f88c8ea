#include "client/ui/scripting/bindings/tree/virtual_tree_node_stream.h"

#include <cstdint>
#include <cstring>
#include <optional>

namespace kx {

namespace {

constexpr char kMagic[4] = {'V', 'T', 'K', 'X'};
constexpr uint32_t kVersion = 2;
constexpr uint32_t kDepthLimit = 1000;

void PutInt(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutNode(std::string& out, PVirtualNode node) {
    PutInt(out, static_cast<uint32_t>(node->CheckState) | (node->Expanded ? 0x100 : 0) | (node->Visible ? 0x200 : 0) |
                    (node->Disabled ? 0x400 : 0));
    PutInt(out, static_cast<uint32_t>(node->Data));
    PutInt(out, static_cast<uint32_t>(node->Texts.size()));
    for (const std::string& t : node->Texts) {
        PutInt(out, static_cast<uint32_t>(t.size()));
        out += t;
    }
    PutInt(out, node->ChildCount());
    for (const auto& child : node->Children) PutNode(out, child.get());
}

// A node read into memory first, so that bad bytes add nothing to the tree.
struct TReadNode {
    uint32_t flags = 0, data = 0;
    std::vector<std::string> texts;
    std::vector<TReadNode> children;
};

class TReader {
public:
    TReader(const std::string& bytes, size_t pos) : bytes_(bytes), pos_(pos) {}
    std::optional<uint32_t> Int() {
        if (pos_ > bytes_.size() || bytes_.size() - pos_ < 4) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
        pos_ += 4;
        return v;
    }
    bool Node(TReadNode& n, uint32_t depth) {
        if (depth > kDepthLimit) return false;
        auto flags = Int(), data = Int(), texts = Int();
        if (!flags || !data || !texts || (*flags & 0xFF) > csMixedPressed) return false;
        n.flags = *flags;
        n.data = *data;
        for (uint32_t i = 0; i < *texts; ++i) {
            auto size = Int();
            if (!size || *size > bytes_.size() - pos_) return false;
            n.texts.push_back(bytes_.substr(pos_, *size));
            pos_ += *size;
        }
        auto count = Int();
        // Every node takes at least 16 bytes: a count beyond that is a lie.
        if (!count || *count > (bytes_.size() - pos_) / 16) return false;
        n.children.resize(*count);
        for (TReadNode& child : n.children)
            if (!Node(child, depth + 1)) return false;
        return true;
    }
    size_t Pos() const { return pos_; }

private:
    const std::string& bytes_;
    size_t pos_;
};

void AddNode(TVirtualStringTree& tree, PVirtualNode parent, const TReadNode& n) {
    PVirtualNode node = tree.AddChild(parent);
    for (size_t c = 0; c < n.texts.size(); ++c) tree.SetText(node, static_cast<int>(c), n.texts[c]);
    node->Data = static_cast<intptr_t>(n.data);
    tree.SetCheckState(node, static_cast<TCheckState>(n.flags & 0xFF));
    tree.SetDisabled(node, (n.flags & 0x400) != 0);
    tree.SetVisible(node, (n.flags & 0x200) != 0);
    for (const TReadNode& child : n.children) AddNode(tree, node, child);
    if (n.flags & 0x100) tree.SetExpanded(node, true);
}

}  // namespace

std::string SaveTreeNodes(const std::vector<PVirtualNode>& nodes) {
    std::string out(kMagic, sizeof kMagic);
    PutInt(out, kVersion);
    PutInt(out, static_cast<uint32_t>(nodes.size()));
    for (PVirtualNode n : nodes) PutNode(out, n);
    return out;
}

bool LoadTreeNodes(TVirtualStringTree& tree, PVirtualNode parent, const std::string& bytes, size_t& pos,
                   const std::function<void()>& beforeAdd) {
    if (pos > bytes.size() || bytes.size() - pos < 12 || std::memcmp(bytes.data() + pos, kMagic, 4) != 0) return false;
    TReader reader(bytes, pos + 4);
    auto version = reader.Int(), count = reader.Int();
    if (!version || *version != kVersion || !count || *count > (bytes.size() - reader.Pos()) / 16) return false;
    std::vector<TReadNode> nodes(*count);
    for (TReadNode& n : nodes)
        if (!reader.Node(n, 0)) return false;
    if (beforeAdd) beforeAdd();
    tree.BeginUpdate();
    for (const TReadNode& n : nodes) AddNode(tree, parent ? parent : tree.RootNode(), n);
    tree.EndUpdate();
    pos = reader.Pos();
    return true;
}

}  // namespace kx
