#include "platform/report/xml_node.h"

#include "platform/sql/error.h"

#include <QFile>
#include <QXmlStreamReader>

namespace kavrel::report {
namespace {

constexpr int DeepestNesting = 40;

Node readDocument(const QByteArray& xml, const QString& fileName, const QStringList& folders, int depth);

std::vector<Node> included(const Node& include, const QStringList& folders, int depth) {
    const QString file = include["file"];
    for (const QString& folder : folders) {
        if (QFile found(folder + '/' + file); !file.contains("..") && found.open(QIODevice::ReadOnly))
            return readDocument(found.readAll(), file, folders, depth).children;
    }
    include.fail(QString("'%1' rapor klasöründe bulunamadı.").arg(file));
}

Node readElement(QXmlStreamReader& xml, const QString& fileName, const QStringList& folders, int depth) {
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
        Node child = readElement(xml, fileName, folders, depth + 1);
        if (child.tag == "Include")
            std::ranges::move(included(child, folders, depth + 1), std::back_inserter(node.children));
        else
            node.children.push_back(std::move(child));
    }
    node.text = node.text.trimmed();
    return node;
}

Node readDocument(const QByteArray& text, const QString& fileName, const QStringList& folders, int depth) {
    QXmlStreamReader xml(text);
    Node root;
    if (xml.readNextStartElement())
        root = readElement(xml, fileName, folders, depth);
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

Node readTemplate(const QByteArray& xml, const QString& fileName, const QStringList& folders) {
    Node root = readDocument(xml, fileName, folders, 0);
    if (root.tag != "Report")
        root.fail("Dosya bir <Report> öğesiyle başlamalı.");
    return root;
}

} // namespace kavrel::report
