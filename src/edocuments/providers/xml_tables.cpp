#include "edocuments/providers/xml_tables.h"

#include "platform/sql/error.h"

#include <algorithm>
#include <libxml/tree.h>
#include <ranges>

namespace kavrel {
namespace {

// Flattening

constexpr int LeafLength = 500;

using Leaves = std::vector<std::pair<QString, Value>>;

/// What is wrong, told by the step that found it: making the columns, filling the header, or filling the lines.
[[noreturn]] void fail(const char* step, const QString& what) { throw Error(QString(step) + " : " + what); }

int wholeNumber(const XmlNode node, const char* step, const QString& what) {
    bool ok = false;
    const int number = node.text().trimmed().toInt(&ok);
    if (!ok || number < 0)
        fail(step, what + " bir sayı değil: \"" + node.text().trimmed().left(40) + "\"");
    return number;
}

constexpr auto HeaderColumns = "CreateColumsAddNodeListToColumns", HeaderValues = "AddNodeListToColumns",
               LinesAndTaxes = "AddNodeListToDetayColumns";

/// An element that holds text beside its elements would lose the text: a leaf is all that a column takes.
bool textBesideElements(XmlNode element) {
    bool text = false, elements = false;
    for (const xmlNode* node = element.raw()->children; node; node = node->next) {
        elements |= node->type == XML_ELEMENT_NODE;
        if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE)
            text |= !xmlIsBlankNode(node);
    }
    return text && elements;
}

/// `taxGroup` is given below a taxes element.
void collectLeaves(XmlNode element, const QString& parentPath, Leaves& leaves, const char* step,
                   std::optional<int> taxGroup = {}) {
    const QString path = parentPath + '_' + element.name();
    const std::vector<XmlNode> children = element.children();
    if (taxGroup)
        step = LinesAndTaxes;
    if (textBesideElements(element))
        fail(step, "\"" + path + "\" alanında hem değer hem alt alanlar var.");
    if (children.empty())
        leaves.push_back({taxGroup ? path + QString::number(*taxGroup) : path, element.text().left(LeafLength)});
    if (!taxGroup && (element.name() == "Taxes" || element.name() == "TaxTotal"))
        taxGroup = 0;
    for (const XmlNode child : children) {
        if (taxGroup && child.name() == "TaxSubTotals")
            ++*taxGroup;
        if (child.name() != "InvoiceLines")
            collectLeaves(child, path, leaves, step, taxGroup);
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
    // Both tables are worked out before either is touched: a document that cannot be read leaves them as they were.
    Leaves headerLeaves;
    collectLeaves(document, xml.root().name(), headerLeaves, HeaderColumns);
    if (const XmlNode count = document["LineCount"])
        wholeNumber(count, HeaderValues, "Satır sayısı");

    // A row for each line that is there, whatever LineCount claims.
    std::vector<std::pair<int, XmlNode>> elements;
    for (const XmlNode line : document["InvoiceLines"].children()) {
        if (line.children().empty())
            fail(LinesAndTaxes, "Satırın alanı yok: \"" + line.name() + "\"");
        const int id = wholeNumber(line["ID"], LinesAndTaxes, "Satır numarası");
        if (std::ranges::any_of(elements, [id](const auto& known) { return known.first == id; }))
            fail(LinesAndTaxes, QString("%1 numaralı satır iki kez var.").arg(id));
        elements.emplace_back(id, line);
    }
    std::ranges::stable_sort(elements, {}, &std::pair<int, XmlNode>::first);
    std::vector<Leaves> rows;
    for (const XmlNode line : elements | std::views::values)
        collectLeaves(line, xml.root().name() + '_' + document.name() + "_InvoiceLines", rows.emplace_back(),
                      LinesAndTaxes);
    rebuild(header, {headerLeaves});
    rebuild(lines, rows);
}

} // namespace kavrel
