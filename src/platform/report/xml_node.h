#pragma once

#include <QMap>
#include <QStringList>
#include <vector>

namespace kavrel::report {

/// An element of a template file.
struct Node {
    QString tag;
    QMap<QString, QString> attributes;
    QString text;
    std::vector<Node> children;
    QString place; ///< its file and line, for messages

    QString operator[](const QString& attribute) const { return attributes.value(attribute); }
    bool has(const QString& attribute) const { return attributes.contains(attribute); }
    bool flag(const QString& attribute) const;
    double number(const QString& attribute, double otherwise = 0) const;
    std::vector<double> numbers(const QString& attribute) const;
    const Node* child(const QString& childTag) const;

    [[noreturn]] void fail(const QString& message) const;
};

/// Reads a template with everything that it includes from the first of `folders` that has it.
Node readTemplate(const QByteArray& xml, const QString& fileName, const QStringList& folders);

} // namespace kavrel::report
