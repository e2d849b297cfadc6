#pragma once

#include "admin/rights/stored_rights.h"
#include "platform/ui/screen.h"

namespace kavrel {

/// A menu entry, or one of the rights below it.
struct MenuNode {
    QString caption;
    Right right;
    int parent = -1;
    std::vector<int> children = {};
};

enum class MenuDepth { Entries, EntriesAndRights };

/// The complete menu, parents before their children.
std::vector<MenuNode> readMenuNodes(MenuDepth depth);
/// Adds the sub-entries of a menu item below a node.
void MenuToNode(std::vector<MenuNode>& nodes, const MenuItem& item, MenuDepth depth, int parent = -1);

/// The menu as rows for a tree list, each with a tick `ALLOWED` and a second one, `BYROLES`.
class RightsTree : public TupMemoryData {
public:
    RightsTree();

    void fill(std::vector<MenuNode> menu);
    Tree layout(std::vector<Column> columns) { return {*this, "NODE", "PARENT", std::move(columns)}; }
    const std::vector<MenuNode>& nodes() const { return nodes_; }

    bool ticked(int node) const { return valueAt(node, allowed).toBool(); }
    /// Sets one of the two ticks of every node.
    void MenuGuncelle(const QString& tick, const std::function<bool(const MenuNode&)>& isOn);

    /// Gives a node's tick to its branch.
    void spreadDown(int node);
    /// The same, and unticks the parents that are left without a ticked child.
    void NodeYetki(int node);
    /// Ticks or unticks the nodes with this caption; without one, all.
    void setAll(bool on, const QString& caption = {});

    /// The rights whose nodes are not ticked.
    Rights denied() const;

private:
    void set(int node, Field& tick, bool on);
    void setBranch(int node, bool on);
    bool anyTicked(const std::vector<int>& some) const;

    std::vector<MenuNode> nodes_;
    Field& allowed;
};

/// "Dökümanlar && Sorgu" gives "Dökümanlar & Sorgu".
QString withoutAccelerator(QString caption);

} // namespace kavrel
