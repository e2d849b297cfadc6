#pragma once
// How the members of a message are written to XML and read from it. A record is a plain struct that lists its
// members once, in the order of their elements:
//
//     struct InvoiceOption {
//         int index = 0;
//         QString Key, Value;
//         SOAP_RECORD(InvoiceOption, index, Key, Value)
//     };

#include "edocuments/xml/xml_document.h"

#include <QDateTime>
#include <QStringList>
#include <tuple>

#define SOAP_RECORD(Type, ...)                                                                                         \
    static constexpr const char* recordName = #Type;                                                                   \
    static constexpr const char* memberNames = #__VA_ARGS__;                                                           \
    auto members() { return std::tie(__VA_ARGS__); }                                                                   \
    auto members() const { return std::tie(__VA_ARGS__); }

/// An enumeration that travels as the names of its values.
#define SOAP_ENUM(Type, ...)                                                                                           \
    enum class Type { __VA_ARGS__ };                                                                                   \
    constexpr const char* valueNames(Type) { return #__VA_ARGS__; }

namespace kavrel::soap {

template <class T>
concept Record = requires { T::memberNames; };

template <class T>
concept Enumeration = std::is_enum_v<T>;

/// "a, b" as a list.
QStringList listedNames(const char* names);
int valueIndex(const char* names, XmlNode element);

// Each `write` fills an element. Each `read` raises for a text of the wrong kind, and takes a missing element as empty.

void write(XmlNode element, const QString& text);
void write(XmlNode element, int number);
void write(XmlNode element, qint64 number);
void write(XmlNode element, bool flag);
void write(XmlNode element, double number);
void write(XmlNode element, const QDateTime& moment);
void write(XmlNode element, const QByteArray& bytes);

void read(XmlNode element, QString& text);
void read(XmlNode element, int& number);
void read(XmlNode element, qint64& number);
void read(XmlNode element, bool& flag);
void read(XmlNode element, double& number);
void read(XmlNode element, QDateTime& moment);
void read(XmlNode element, QByteArray& bytes);

template <Enumeration T>
void write(XmlNode element, T value) {
    element.setText(listedNames(valueNames(value))[static_cast<int>(value)]);
}

template <Enumeration T>
void read(XmlNode element, T& value) {
    value = static_cast<T>(valueIndex(valueNames(value), element));
}

template <class T>
void write(XmlNode element, const std::vector<T>& items);
template <class T>
void read(XmlNode element, std::vector<T>& items);

/// Calls `visit(name, member)` for each member.
template <class T, class Visit>
void eachMember(T& record, Visit visit) {
    static const QStringList names = listedNames(T::memberNames);
    auto name = names.begin();
    std::apply([&](auto&... member) { (visit(*name++, member), ...); }, record.members());
}

/// A record leaves out its empty texts, lists and bytes; a request writes all its members.
template <Record T>
void write(XmlNode element, const T& record) {
    eachMember(record, [&](const QString& name, const auto& member) {
        if constexpr (
            requires { member.size(); } && !requires { typename T::Reply; }) {
            if (member.size() == 0)
                return;
        }
        write(element.add(name), member);
    });
}

template <Record T>
void read(XmlNode element, T& record) {
    eachMember(record, [&](const QString& name, auto& member) { read(element[name], member); });
}

template <class T>
void write(XmlNode element, const std::vector<T>& items) {
    for (const T& item : items) {
        if constexpr (Record<T>)
            write(element.add(T::recordName), item);
        else
            write(element.add("string"), item);
    }
}

template <class T>
void read(XmlNode element, std::vector<T>& items) {
    for (const XmlNode child : element.children())
        read(child, items.emplace_back());
}

} // namespace kavrel::soap
