#pragma once

#include <QString>
#include <memory>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

namespace kavrel {

/// An element of an `XmlDocument`, or none. On none, reading gives nothing and changing does nothing,
/// so that an optional element needs no test.
class XmlNode {
public:
    explicit XmlNode(_xmlNode* node = nullptr) : node(node) {}
    explicit operator bool() const { return node != nullptr; }

    QString name() const; ///< without its prefix
    QString text() const;
    QString attribute(const QString& name) const;

    /// The first element on a path of names without prefixes: "Party/PostalAddress/CityName".
    XmlNode operator[](const QString& path) const;
    XmlNode parent() const;
    /// The child elements of a name, or all of them.
    std::vector<XmlNode> children(const QString& name = {}) const;

    /// Appends new nested elements, "cac:Country/cbc:Name", and answers the innermost, which gets the text.
    /// Raises for a text that XML cannot hold.
    XmlNode add(const QString& path, const QString& text = {}) const;
    XmlNode addAfter(const QString& path, const QString& text = {}) const;
    XmlNode addBefore(const QString& path, const QString& text = {}) const;

    XmlNode setText(const QString& text) const;
    XmlNode setAttribute(const QString& name, const QString& value) const;
    XmlNode clear() const;
    void remove() const;

    _xmlNode* raw() const { return node; }

private:
    XmlNode insert(const QString& path, const QString& text, _xmlNode* (*link)(_xmlNode*, _xmlNode*)) const;

    _xmlNode* node;
};

class XmlDocument {
public:
    /// Of the white space between elements.
    enum Blanks { DropBlanks, KeepBlanks };

    /// Fit for outside input: it loads nothing else, and refuses a document type declaration. Raises for bad XML.
    explicit XmlDocument(const QByteArray& xml, Blanks blanks = DropBlanks);

    XmlNode root() const;
    /// Indented UTF-8, without a declaration.
    QByteArray toBytes() const;

    _xmlDoc* raw() const { return document.get(); }

private:
    std::shared_ptr<_xmlDoc> document;
};

} // namespace kavrel
