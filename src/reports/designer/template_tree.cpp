#include "reports/designer/template_tree.h"

#include "platform/os/error.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace kavrel::designer {

using report::Node;

namespace {

Node readElement(QXmlStreamReader& reader) {
    Node node;
    node.tag = reader.name().toString();
    node.place = QString("satır %1").arg(reader.lineNumber());
    for (const QXmlStreamAttribute& attribute : reader.attributes())
        node.attributes.insert(attribute.name().toString(), attribute.value().toString());
    while (reader.readNext() != QXmlStreamReader::EndElement && !reader.atEnd()) {
        if (reader.isStartElement())
            node.children.push_back(readElement(reader));
        else if (reader.isCharacters() && !reader.isWhitespace())
            node.text += reader.text();
    }
    return node;
}

void writeElement(QXmlStreamWriter& writer, const Node& node) {
    writer.writeStartElement(node.tag);
    for (auto attribute = node.attributes.begin(); attribute != node.attributes.end(); ++attribute)
        writer.writeAttribute(attribute.key(), attribute.value());
    if (!node.text.isEmpty())
        writer.writeCharacters(node.text);
    for (const Node& child : node.children)
        writeElement(writer, child);
    writer.writeEndElement();
}

} // namespace

Node readTree(const QByteArray& xml) {
    QXmlStreamReader reader(xml);
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (reader.atEnd() || reader.hasError())
        throw Error(QString("Şablon okunamadı (satır %1): %2").arg(reader.lineNumber()).arg(reader.errorString()));
    Node root = readElement(reader);
    if (reader.hasError())
        throw Error(QString("Şablon okunamadı (satır %1): %2").arg(reader.lineNumber()).arg(reader.errorString()));
    return root;
}

QByteArray writeTree(const Node& root) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(2);
    writeElement(writer, root);
    writer.writeEndDocument();
    return xml;
}

Node& embeddedQuery(Node& root) {
    for (Node& child : root.children) {
        if (child.tag == "Memo" && child["name"].compare("frxRaporSql", Qt::CaseInsensitive) == 0)
            return child;
    }
    Node memo{.tag = "Memo"};
    memo.attributes.insert("name", "frxRaporSql");
    const auto firstPage =
        std::find_if(root.children.begin(), root.children.end(), [](const Node& child) { return child.tag == "Page"; });
    return *root.children.insert(firstPage, memo);
}

void raiseVersion(Node& root) {
    const QStringList parts = root["version"].split('.');
    const int build = parts.size() == 4 ? parts[3].toInt() : 0;
    root.attributes.insert("version", QString("1.1.1.%1").arg(build + 1));
}

} // namespace kavrel::designer
