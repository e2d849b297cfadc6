#pragma once
// How the members of a message are written to XML and read from it. A record is a plain struct that lists its
// members once, in the order of their elements:
//
//     struct InvoiceOption {
//         int index = 0;
//         QString Key, Value;
//         SOAP_RECORD(InvoiceOption, index, Key, Value)
//     };
//
// A member that the service may leave out is a `std::optional`: it is written only when it holds a value, and holds
// one after reading only when the element was there. A member named `Text` is the element's own text, the members
// that `SOAP_ATTRIBUTES` names are its attributes, and a trailing "_" of a member's name is not written ("TO_").

#include "edocuments/xml/xml_document.h"

#include <QDateTime>
#include <QStringList>
#include <optional>
#include <tuple>

#define SOAP_RECORD(Type, ...)                                                                                         \
    static constexpr const char* recordName = #Type;                                                                   \
    static constexpr const char* memberNames = #__VA_ARGS__;                                                           \
    auto members() { return std::tie(__VA_ARGS__); }                                                                   \
    auto members() const { return std::tie(__VA_ARGS__); }

/// Of a request whose operation's SOAP action is not its own name: `SOAP_ACTION("SendDespatchUblResponseRequest")`.
#define SOAP_ACTION(name) static constexpr const char* actionName = name;

/// Of a request whose parameters are in the namespace that its binding gives for the role:
/// `SOAP_PARAMETERS_IN("archive")`.
#define SOAP_PARAMETERS_IN(role) static constexpr const char* parametersRole = role;

/// Of a reply that is a list: a missing or empty result is a list of nothing.
#define SOAP_MAY_BE_EMPTY static constexpr bool mayBeEmpty = true;

/// Of a record whose element carries some of its members as attributes: `SOAP_ATTRIBUTES(vkn, alias)`.
#define SOAP_ATTRIBUTES(...) static constexpr const char* attributeNames = #__VA_ARGS__;

/// An enumeration that travels as the names of its values.
#define SOAP_ENUM(Type, ...)                                                                                           \
    enum class Type { __VA_ARGS__ };                                                                                   \
    constexpr const char* valueNames(Type) { return #__VA_ARGS__; }

namespace kavrel::soap {

template <class T>
concept Record = requires { T::memberNames; };

template <class T>
concept Enumeration = std::is_enum_v<T>;

/// A list whose items follow one another inside the record, each under the member's name, with no element around
/// them. `Repeated<T, AnyName>` takes every child of the record, whatever its name: a reply that is nothing but a list.
enum ItemNames { MemberName, AnyName };
template <class T, ItemNames names = MemberName>
struct Repeated : std::vector<T> {
    using std::vector<T>::vector;
    static constexpr bool anyName = names == AnyName;
};

template <class T>
struct IsRepeated : std::false_type {};
template <class T, ItemNames names>
struct IsRepeated<Repeated<T, names>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// "a, b" as a list.
QStringList listedNames(const char* names);
/// The name under which a member or a value travels: without a trailing "_".
QString wireName(const QString& memberName);
int valueIndex(const char* names, XmlNode element);

// Each `write` fills an element. Each `read` raises for a text of the wrong kind, and takes a missing element as empty.

void write(XmlNode element, const QString& text);
void write(XmlNode element, int number);
void write(XmlNode element, qint64 number);
void write(XmlNode element, bool flag);
void write(XmlNode element, double number);
void write(XmlNode element, const QDateTime& moment);
void write(XmlNode element, const QByteArray& bytes);
void write(XmlNode element, QDate date);

void read(XmlNode element, QString& text);
void read(XmlNode element, int& number);
void read(XmlNode element, qint64& number);
void read(XmlNode element, bool& flag);
void read(XmlNode element, double& number);
void read(XmlNode element, QDateTime& moment);
void read(XmlNode element, QByteArray& bytes);
void read(XmlNode element, QDate& date);

template <Enumeration T>
void write(XmlNode element, T value) {
    element.setText(wireName(listedNames(valueNames(value))[static_cast<int>(value)]));
}

template <Enumeration T>
void read(XmlNode element, T& value) {
    value = static_cast<T>(valueIndex(valueNames(value), element));
}

template <class T>
void write(XmlNode element, const std::vector<T>& items);
template <class T>
void read(XmlNode element, std::vector<T>& items);
template <Record T>
void write(XmlNode element, const T& record);
template <Record T>
void read(XmlNode element, T& record);

template <class T>
void write(XmlNode element, const std::optional<T>& value) {
    if (value)
        write(element, *value);
}
template <class T>
void read(XmlNode element, std::optional<T>& value) {
    if (element)
        read(element, value.emplace());
}

/// How a member is written as an attribute: the text that its element would hold.
QString textOf(const std::function<void(XmlNode)>& write);
void readText(const QString& text, const std::function<void(XmlNode)>& read);

bool isAttribute(const char* attributeNames, const QString& memberName);

template <class T>
constexpr const char* attributesOf() {
    if constexpr (requires { T::attributeNames; })
        return T::attributeNames;
    else
        return "";
}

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
        using Member = std::decay_t<decltype(member)>;
        if constexpr (IsOptional<Member>::value) {
            if (!member)
                return;
        }
        if (name == "Text")
            return write(element, member);
        if (isAttribute(attributesOf<T>(), name)) {
            element.setAttribute(wireName(name), textOf([&](XmlNode scratch) { write(scratch, member); }));
            return;
        }
        if constexpr (IsRepeated<Member>::value) {
            for (const auto& item : member) {
                if constexpr (Member::anyName && Record<std::decay_t<decltype(item)>>)
                    write(element.add(item.recordName), item);
                else
                    write(element.add(wireName(name)), item);
            }
            return;
        }
        if constexpr (
            requires { member.size(); } && !requires { typename T::Reply; }) {
            if (member.size() == 0)
                return;
        }
        write(element.add(wireName(name)), member);
    });
}

template <Record T>
void read(XmlNode element, T& record) {
    eachMember(record, [&](const QString& name, auto& member) {
        using Member = std::decay_t<decltype(member)>;
        if (name == "Text") {
            if constexpr (IsOptional<Member>::value)
                member.emplace();
            readText(element.text(), [&](XmlNode scratch) { read(scratch, member); });
        } else if (isAttribute(attributesOf<T>(), name)) {
            const QString value = element.attribute(wireName(name));
            if constexpr (IsOptional<Member>::value) {
                if (value.isEmpty())
                    return;
            }
            readText(value, [&](XmlNode scratch) { read(scratch, member); });
        } else if constexpr (IsRepeated<Member>::value) {
            for (const XmlNode child : element.children(Member::anyName ? QString() : wireName(name)))
                read(child, member.emplace_back());
        } else {
            read(element[wireName(name)], member);
        }
    });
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
