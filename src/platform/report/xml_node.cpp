#include "platform/report/xml_node.h"

#include "platform/os/files.h"

#include <QXmlStreamReader>

namespace kavrel::report {
namespace {

constexpr int DeepestNesting = 40;

Node readDocument(const QByteArray& xml, const QString& fileName, const QString& folder, int depth);

std::vector<Node> included(const Node& include, const QString& folder, int depth) {
    const QString file = include["file"];
    if (file.contains("..") || !fileExists(folder + '/' + file))
        include.fail(QString("'%1' rapor klasöründe bulunamadı.").arg(file));
    return readDocument(readFile(folder + '/' + file), file, folder, depth).children;
}

Node readElement(QXmlStreamReader& xml, const QString& fileName, const QString& folder, int depth) {
    Node node{.tag = xml.name().toString(), .place = QString("%1, satır %2").arg(fileName).arg(xml.lineNumber())};
    if (depth > DeepestNesting)
        node.fail("Öğeler çok fazla iç içe.");
    for (const QXmlStreamAttribute& attribute : xml.attributes())
        node.attributes.insert(attribute.name().toString(), attribute.value().toString());

    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::EndElement) {
        if (xml.isCharacters())
            node.text += xml.text();
        if (!xml.isStartElement())
            continue;
        Node child = readElement(xml, fileName, folder, depth + 1);
        if (child.tag == "Include")
            std::ranges::move(included(child, folder, depth + 1), std::back_inserter(node.children));
        else
            node.children.push_back(std::move(child));
    }
    node.text = node.text.trimmed();
    return node;
}

Node readDocument(const QByteArray& text, const QString& fileName, const QString& folder, int depth) {
    QXmlStreamReader xml(text);
    Node root;
    if (xml.readNextStartElement())
        root = readElement(xml, fileName, folder, depth);
    if (xml.hasError())
        Node{.place = QString("%1, satır %2").arg(fileName).arg(xml.lineNumber())}.fail("XML okunamadı. " +
                                                                                        xml.errorString());
    return root;
}

} // namespace

bool Node::flag(const QString& attribute) const { return (*this)[attribute] == "1" || (*this)[attribute] == "true"; }

double Node::number(const QString& attribute, double otherwise) const {
    const auto list = numbers(attribute);
    return list.empty() ? otherwise : list.front();
}

std::vector<double> Node::numbers(const QString& attribute) const {
    std::vector<double> list;
    for (const QString& word : (*this)[attribute].split(' ', Qt::SkipEmptyParts)) {
        bool valid = false;
        list.push_back(word.toDouble(&valid));
        if (!valid || !(list.back() >= 0 && list.back() <= 5000))
            fail(QString("%1=\"%2\" geçerli bir ölçü değil.").arg(attribute, (*this)[attribute]));
    }
    return list;
}

const Node* Node::child(const QString& childTag) const {
    const auto found = std::ranges::find(children, childTag, &Node::tag);
    return found == children.end() ? nullptr : &*found;
}

void Node::fail(const QString& message) const {
    throw Error(QString("Rapor şablonu hatalı (%1): %2").arg(place, message));
}

Node readTemplate(const QByteArray& xml, const QString& fileName, const QString& folder) {
    Node root = readDocument(xml, fileName, folder, 0);
    if (root.tag != "Report")
        root.fail("Dosya bir <Report> öğesiyle başlamalı.");
    return root;
}

} // namespace kavrel::report
