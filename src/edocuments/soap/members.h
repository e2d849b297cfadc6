#pragma once
// How the members of a message are written to XML and read from it. A record is a plain struct whose members are
// described once, in the order of their elements, in groups of a type and the names of its members; the macro declares
// them, each initialised to its type's empty value, and names them for reading and writing:
//
//     struct InvoiceOption {
//         SOAP_RECORD(InvoiceOption, (int)(index), (QString)(Key, Value))
//     };
//
// A member that the service may leave out is a `std::optional`: it is written only when it holds a value, and holds
// one after reading only when the element was there. A member named `Text` is the element's own text, the members
// that `SOAP_ATTRIBUTES` names are its attributes, and a trailing "_" of a member's name is not written ("TO_").
//
// The reading and writing of a record is compiled once, in the source file of its messages, which names it with
// `SOAP_DEFINE_RECORD` (`soap/record_bodies.h`); the header only declares it, so that a file that sends or answers
// a message does not compile the members of every record that it holds. A record that no source file names fails
// to link where it is first read or written.

#include "edocuments/soap/member_lists.h"
#include "edocuments/xml/xml_document.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

#define SOAP_RECORD(Type, ...) SOAP_RECORD_OF(Type, Type, void, __VA_ARGS__)

/// Of a record whose element is named otherwise than its struct: `SOAP_RECORD_AS(HEADER2, HEADER, ...)`.
#define SOAP_RECORD_AS(Type, Name, ...) SOAP_RECORD_OF(Type, Name, void, __VA_ARGS__)

/// Of a record that has the members of the record that it derives from first, and then its own:
/// `SOAP_RECORD_EXTENDING(INVOICE_STATUS, INVOICE, (Opt<QString>)(STATUS), ...)`. Their attributes are those of the
/// base unless it names its own.
#define SOAP_RECORD_EXTENDING(Type, Base, ...) SOAP_RECORD_OF(Type, Type, Base, __VA_ARGS__)

// `visitMembers(visit)` calls `visit(member)` for each member in their order: a template, so that only the source
// file that reads and writes the record compiles it.
#define SOAP_RECORD_OF(Type, Name, Base, ...)                                                                          \
    __VA_OPT__(SOAP_EACH(SOAP_DECLARE, SOAP_NOTHING, __VA_ARGS__))                                                     \
    static constexpr const char* recordName = #Name;                                                                   \
    static constexpr const char* memberNames =                                                                         \
        "" __VA_OPT__(SOAP_EACH(SOAP_GROUP_TEXT, SOAP_TEXT_COMMA, __VA_ARGS__));                                       \
    using Extends = Base;                                                                                              \
    template <class Visit>                                                                                             \
    void visitMembers([[maybe_unused]] Visit&& visit) {                                                                \
        __VA_OPT__(SOAP_EACH(SOAP_VISIT_GROUP, SOAP_NOTHING, __VA_ARGS__))                                             \
    }                                                                                                                  \
    template <class Visit>                                                                                             \
    void visitMembers([[maybe_unused]] Visit&& visit) const {                                                          \
        __VA_OPT__(SOAP_EACH(SOAP_VISIT_GROUP, SOAP_NOTHING, __VA_ARGS__))                                             \
    }                                                                                                                  \
    friend void writeRecord(::kavrel::XmlNode element, const Type& record);                                            \
    friend void readRecord(::kavrel::XmlNode element, Type& record);

/// Of a request whose operation's SOAP action is not its own name: `SOAP_ACTION("SendDespatchUblResponseRequest")`.
#define SOAP_ACTION(name) static constexpr const char* actionName = name;

/// Of a request whose parameters are in the namespace that its binding gives for the role:
/// `SOAP_PARAMETERS_IN("archive")`.
#define SOAP_PARAMETERS_IN(role) static constexpr const char* parametersRole = role;

/// Of a reply that is a list: a missing or empty result is a list of nothing.
#define SOAP_MAY_BE_EMPTY static constexpr bool mayBeEmpty = true;

/// Of a record whose element carries some of its members as attributes: `SOAP_ATTRIBUTES(vkn, alias)`.
/// A name that is none of the record's members does not compile.
#define SOAP_ATTRIBUTES(...)                                                                                           \
    static constexpr const char* attributeNames = #__VA_ARGS__;                                                        \
    static void attributesAreMembers() { SOAP_EACH(SOAP_IS_MEMBER, SOAP_NOTHING, __VA_ARGS__) }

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

/// A record is written by the function that its messages' source file compiled.
template <Record T>
void write(XmlNode element, const T& record) {
    writeRecord(element, record);
}
template <Record T>
void read(XmlNode element, T& record) {
    readRecord(element, record);
}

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
