#include "edocuments/providers/xml_tables.h"

#include "platform/sql/error.h"

namespace kavrel {
namespace {

// Flattening

constexpr int LeafLength = 500;

using Leaves = std::vector<std::pair<QString, Value>>;

/// `taxGroup` is given below a taxes element.
void collectLeaves(XmlNode element, const QString& parentPath, Leaves& leaves, std::optional<int> taxGroup = {}) {
    const QString path = parentPath + '_' + element.name();
    const std::vector<XmlNode> children = element.children();
    if (children.empty())
        leaves.push_back({taxGroup ? path + QString::number(*taxGroup) : path, element.text().left(LeafLength)});
    if (!taxGroup && (element.name() == "Taxes" || element.name() == "TaxTotal"))
        taxGroup = 0;
    for (const XmlNode child : children) {
        if (taxGroup && child.name() == "TaxSubTotals")
            ++*taxGroup;
        if (child.name() != "InvoiceLines")
            collectLeaves(child, path, leaves, taxGroup);
    }
}

void rebuild(TupMemoryData& table, const std::vector<Leaves>& rows) {
    table.Close();
    table.clearFields();
    for (const Leaves& row : rows) {
        for (const auto& [column, text] : row)
            table.declare(column, ftWideString, LeafLength);
    }
    table.Open();
    for (const Leaves& row : rows)
        table.append(row);
    table.First();
}

} // namespace

void LoadXmlToDataSet(const XmlDocument& xml, TupMemoryData& header, TupMemoryData& lines) {
    const std::vector<XmlNode> documents = xml.root().children();
    if (documents.empty())
        throw Error("LoadXmlToDataSet : Dosyada belge yok.");
    const XmlNode document = documents.front();
    Leaves headerLeaves;
    collectLeaves(document, xml.root().name(), headerLeaves);
    rebuild(header, {headerLeaves});

    // A row for each line that is there, whatever LineCount claims.
    std::vector<XmlNode> elements = document["InvoiceLines"].children();
    std::ranges::stable_sort(elements, {}, [](XmlNode line) { return line["ID"].text().toInt(); });
    std::vector<Leaves> rows;
    for (const XmlNode line : elements)
        collectLeaves(line, xml.root().name() + '_' + document.name() + "_InvoiceLines", rows.emplace_back());
    rebuild(lines, rows);
}

} // namespace kavrel
