#include "platform/report/columns.h"

namespace kavrel::report {
namespace {

Node textCell(const Node& column, const QString& text) {
    Node cell{"Text", column.attributes, text, {}, column.place};
    for (const char* onlyOfRows : {"name", "link"})
        cell.attributes.remove(onlyOfRows);
    cell.attributes["style"] = "cell";
    return cell;
}

/// Adds a line of cells to the band, which is made when `owner` has none.
void addLine(Node& owner, const QString& tag, const QString& style, std::vector<Node> cells) {
    if (!owner.child(tag))
        owner.children.push_back({.tag = tag, .place = owner.place});
    Node& band = *std::ranges::find(owner.children, tag, &Node::tag);
    const Node line{"Line", {{"style", style}}, {}, std::move(cells), owner.place};
    band.children.insert(tag == "Header" ? band.children.end() : band.children.begin(), line);
}

/// "[DEBIT|0.00]" becomes "[SUM(DEBIT)|0.00]".
QString totalText(const Node& column) {
    if (column["total"] != "sum")
        return column["total"];
    const QString inner = column.text.mid(1).chopped(column.text.size() > 1);
    if (!column.text.startsWith('[') || !column.text.endsWith(']'))
        column.fail("total=\"sum\" için sütun tek bir [ifade] olmalı.");
    return "[SUM(" + inner.section('|', 0, 0) + ')' + (inner.contains('|') ? '|' + inner.section('|', 1) : "") + ']';
}

void addTotals(Node& owner, const std::vector<Node>& columns) {
    const auto firstTotal = std::ranges::find_if(columns, [](const Node& column) { return column.has("total"); });
    if (firstTotal == columns.end() || (owner.has("totalCaption") && owner["totalCaption"].isEmpty()))
        return;
    std::vector<Node> cells;
    if (firstTotal != columns.begin()) {
        // One cell spans the columns before the first total.
        cells.push_back(
            {"Text", {{"style", "cell"}}, owner.attributes.value("totalCaption", "Toplam"), {}, owner.place});
        QStringList widths;
        for (auto column = columns.begin(); column != firstTotal; ++column)
            widths << column->attributes.value("width", "*");
        cells.back().attributes["width"] = widths.join('+');
    }
    for (auto column = firstTotal; column != columns.end(); ++column)
        cells.push_back(textCell(*column, totalText(*column)));
    addLine(owner, "Footer", "total", std::move(cells));
}

} // namespace

Node withColumnsAsBands(Node data) {
    std::vector<Node> columns, captions, cells;
    std::ranges::copy_if(data.children, std::back_inserter(columns),
                         [](const Node& child) { return child.tag == "Column"; });
    if (columns.empty())
        return data;
    std::erase_if(data.children, [](const Node& child) { return child.tag == "Column"; });

    for (const Node& column : columns) {
        captions.push_back(textCell(column, column["caption"]));
        cells.push_back(column);
        cells.back().tag = column.children.empty() ? "Text" : "Stack";
        cells.back().attributes["style"] = "cell " + column["style"];
    }
    addLine(data, "Header", "caption", std::move(captions));
    addLine(data, "Row", "row " + data["rowStyle"], std::move(cells));
    for (Node& group : data.children) {
        if (group.tag != "Group")
            continue;
        if (group.has("caption")) {
            addLine(group, "Header", "group", {{"Text", {{"style", "cell"}}, group["caption"], {}, group.place}});
            std::ranges::find(group.children, "Header", &Node::tag)->attributes["outline"] = group["caption"];
        }
        addTotals(group, columns);
    }
    addTotals(data, columns);
    return data;
}

std::vector<Node> columnStyles() {
    return readTemplate(R"(<Report>
        <Style name="cell" padding="1.2 0.7"/>
        <Style name="caption" bold="1" fill="#e8edf3" border="b" borderColor="#44546a"/>
        <Style name="row" border="b" borderColor="#d9dee5" borderWidth="0.1"/>
        <Style name="group" bold="1" fill="#f5f7fa"/>
        <Style name="total" bold="1" border="t" borderColor="#44546a"/>
    </Report>)",
                        {}, {})
        .children;
}

} // namespace kavrel::report
