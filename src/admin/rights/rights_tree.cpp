#include "admin/rights/rights_tree.h"

#include "core/messages/translation.h"
#include "shell/menu/menu_library.h"

#include <QRegularExpression>

namespace kavrel {

QString withoutAccelerator(QString caption) {
    static const QRegularExpression marked("&(.)");
    return caption.replace(marked, "\\1");
}

std::vector<MenuNode> readMenuNodes(MenuDepth depth) {
    Component owner;
    auto& menu = owner.add<MenuItem>("mnuMenu");
    addModulesWithRights(menu);
    std::vector<MenuNode> nodes;
    MenuToNode(nodes, menu, depth);
    return nodes;
}

void MenuToNode(std::vector<MenuNode>& nodes, const MenuItem& item, MenuDepth depth, int parent) {
    for (const MenuItem* child : item.Items()) {
        const int code = child->Tag;
        const bool isRight = code > LastEntryCode;
        if (child->Caption() == "-" || code < 0 || code == LastEntryCode)
            continue;
        if (isRight && (parent < 0 || depth == MenuDepth::Entries))
            continue;
        const QString key = isRight ? "frmDorvMain" + QString::number(code) : child->Name;
        const int node = int(nodes.size());
        nodes.push_back({TranslateText(withoutAccelerator(child->Caption), "frmDorvMain", 0, -1, key),
                         isRight ? Right{nodes[parent].right.formCode, code} : Right{code, 0}, parent});
        if (parent >= 0)
            nodes[parent].children.push_back(node);
        if (!isRight)
            MenuToNode(nodes, *child, depth, node);
    }
}

RightsTree::RightsTree()
    : TupMemoryData({{"NODE", ftInteger},
                     {"PARENT", ftInteger},
                     {"CAPTION", ftWideString},
                     {"ALLOWED", ftBoolean},
                     {"BYROLES", ftBoolean}}),
      allowed(FieldByName("ALLOWED")) {}

void RightsTree::fill(std::vector<MenuNode> menu) {
    nodes_ = std::move(menu);
    const Quiet quiet(*this);
    EmptyTable();
    for (int node = 0; node < std::ssize(nodes_); ++node)
        append({{"NODE", node + 1},
                {"PARENT", nodes_[node].parent + 1},
                {"CAPTION", nodes_[node].caption},
                {"ALLOWED", false},
                {"BYROLES", false}});
    First();
}

void RightsTree::MenuGuncelle(const QString& tick, const std::function<bool(const MenuNode&)>& isOn) {
    CheckBrowseMode();
    const KeepPosition keep(*this);
    Field& field = FieldByName(tick);
    for (int node = 0; node < std::ssize(nodes_); ++node)
        set(node, field, isOn(nodes_[node]));
}

void RightsTree::spreadDown(int node) {
    CheckBrowseMode();
    const KeepPosition keep(*this);
    setBranch(node, ticked(node));
}

void RightsTree::NodeYetki(int node) {
    spreadDown(node);
    const KeepPosition keep(*this);
    for (int above = nodes_[node].parent; above >= 0 && !anyTicked(nodes_[above].children);
         above = nodes_[above].parent)
        set(above, allowed, false);
}

void RightsTree::setAll(bool on, const QString& caption) {
    CheckBrowseMode();
    const KeepPosition keep(*this);
    for (int node = 0; node < std::ssize(nodes_); ++node) {
        if (caption.isEmpty() || nodes_[node].caption == caption)
            set(node, allowed, on);
    }
}

Rights RightsTree::denied() const {
    Rights rights;
    for (int node = 0; node < std::ssize(nodes_); ++node) {
        if (!ticked(node))
            rights.insert(nodes_[node].right);
    }
    return rights;
}

void RightsTree::set(int node, Field& tick, bool on) {
    if (valueAt(node, tick).toBool() == on)
        return;
    moveTo(node);
    Edit();
    tick = on;
    Post();
}

void RightsTree::setBranch(int node, bool on) {
    set(node, allowed, on);
    for (const int child : nodes_[node].children)
        setBranch(child, on);
}

bool RightsTree::anyTicked(const std::vector<int>& some) const {
    return std::ranges::any_of(some, [this](int node) { return ticked(node); });
}

} // namespace kavrel
