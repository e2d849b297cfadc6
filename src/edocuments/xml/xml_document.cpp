#include "edocuments/xml/xml_document.h"

#include "platform/sql/error.h"

#include <QStringList>
#include <libxml/parser.h>

namespace kavrel {
namespace {

/// Lives until the end of the call that it is passed to.
struct Utf8 {
    QByteArray bytes;
    Utf8(const QString& text) : bytes(text.toUtf8()) {}
    operator const xmlChar*() const { return reinterpret_cast<const xmlChar*>(bytes.constData()); }
};

QString taken(xmlChar* text) {
    const QString copy = QString::fromUtf8(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return copy;
}

bool isForbidden(QChar letter) {
    return (letter.unicode() < 0x20 && !QStringView(u"\t\r\n").contains(letter)) || letter.unicode() >= 0xFFFE;
}

} // namespace

QString XmlNode::name() const {
    return node ? QString::fromUtf8(reinterpret_cast<const char*>(node->name)) : QString();
}

QString XmlNode::text() const { return node ? taken(xmlNodeGetContent(node)) : QString(); }

QString XmlNode::attribute(const QString& name) const { return node ? taken(xmlGetProp(node, Utf8(name))) : QString(); }

XmlNode XmlNode::operator[](const QString& path) const {
    xmlNode* found = node;
    for (const QString& step : path.split('/')) {
        const Utf8 name(step);
        for (found = xmlFirstElementChild(found); found && !xmlStrEqual(found->name, name);)
            found = xmlNextElementSibling(found);
    }
    return XmlNode(found);
}

XmlNode XmlNode::parent() const { return XmlNode(node ? node->parent : nullptr); }

std::vector<XmlNode> XmlNode::children(const QString& name) const {
    std::vector<XmlNode> found;
    const Utf8 wanted(name);
    for (xmlNode* child = xmlFirstElementChild(node); child; child = xmlNextElementSibling(child)) {
        if (name.isEmpty() || xmlStrEqual(child->name, wanted))
            found.emplace_back(child);
    }
    return found;
}

XmlNode XmlNode::insert(const QString& path, const QString& text, xmlNode* (*link)(xmlNode*, xmlNode*)) const {
    if (!node)
        return XmlNode();
    xmlNode* last = node;
    for (const QString& step : path.split('/')) {
        const QString prefix = step.section(':', -2, -2);
        xmlNode* made = xmlNewDocNode(node->doc, nullptr, Utf8(step.section(':', -1)), nullptr);
        last = std::exchange(link, xmlAddChild)(last, made);
        xmlSetNs(made,
                 prefix.isEmpty() ? xmlSearchNs(node->doc, made, nullptr) : xmlSearchNs(node->doc, made, Utf8(prefix)));
    }
    return XmlNode(last).setText(text);
}

XmlNode XmlNode::add(const QString& path, const QString& text) const { return insert(path, text, xmlAddChild); }

XmlNode XmlNode::addAfter(const QString& path, const QString& text) const {
    return insert(path, text, xmlAddNextSibling);
}

XmlNode XmlNode::addBefore(const QString& path, const QString& text) const {
    return insert(path, text, xmlAddPrevSibling);
}

XmlNode XmlNode::setText(const QString& text) const {
    if (std::ranges::any_of(text, isForbidden)) {
        throw Error("Metin geçersiz bir karakter içeriyor. - (MA: ACN)\n\n XML Düğüm Adı : " + name() +
                    "\n Atanmaya Çalışılan Değer : " + text);
    }
    if (clear() && !text.isEmpty())
        xmlNodeAddContent(node, Utf8(text));
    return *this;
}

XmlNode XmlNode::setAttribute(const QString& name, const QString& value) const {
    if (node)
        xmlSetProp(node, Utf8(name), Utf8(QString(value).removeIf(isForbidden)));
    return *this;
}

XmlNode XmlNode::clear() const {
    if (node)
        xmlNodeSetContent(node, nullptr);
    return *this;
}

void XmlNode::remove() const {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

XmlDocument::XmlDocument(const QByteArray& xml, Blanks blanks) {
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(xmlNewParserCtxt(), &xmlFreeParserCtxt);
    parser->sax->internalSubset = [](void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
        xmlStopParser(static_cast<xmlParserCtxt*>(context));
    };
    const int options = XML_PARSE_NONET | XML_PARSE_NOCDATA | (blanks == DropBlanks ? XML_PARSE_NOBLANKS : 0) |
                        XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    document.reset(
        xmlCtxtReadMemory(parser.get(), xml.constData(), static_cast<int>(xml.size()), nullptr, nullptr, options),
        xmlFreeDoc);
    if (!root())
        throw Error(QString("XML okunamadı. %1").arg(parser->lastError.message).trimmed());
}

XmlNode XmlDocument::root() const { return XmlNode(xmlDocGetRootElement(document.get())); }

QByteArray XmlDocument::toBytes() const {
    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document.get(), &text, &size, "utf-8", 1);
    const QByteArray declared(reinterpret_cast<const char*>(text), size);
    xmlFree(text);
    return declared.mid(declared.indexOf('\n') + 1);
}

} // namespace kavrel
