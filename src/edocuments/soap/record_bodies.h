#pragma once
// The reading and writing of records' members, which a source file of messages compiles once for each of its
// records: `SOAP_DEFINE_RECORD(INVOICE)`, inside the record's namespace.

#include "edocuments/soap/members.h"

namespace kavrel::soap {

template <class T>
struct IsRepeated : std::false_type {};
template <class T, ItemNames names>
struct IsRepeated<Repeated<T, names>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

/// How a member is written as an attribute: the text that its element would hold, `write(element, member)`.
QString textOf(void (*write)(XmlNode, const void*), const void* member);
/// Reads a member from the text of an attribute or of its element, `read(element, member)`.
void readText(const QString& text, void (*read)(XmlNode, void*), void* member);

template <class Member>
void writeErased(XmlNode element, const void* member) {
    write(element, *static_cast<const Member*>(member));
}
template <class Member>
void readErased(XmlNode element, void* member) {
    read(element, *static_cast<Member*>(member));
}

bool isAttribute(const char* attributeNames, const QString& memberName);

template <class T>
constexpr const char* attributesOf() {
    if constexpr (requires { T::attributeNames; })
        return T::attributeNames;
    else
        return "";
}

/// Calls `visit(name, member)` for each member, those of the record that it extends first.
template <class T, class Visit>
void eachMember(T& record, Visit visit) {
    if constexpr (!std::is_void_v<typename T::Extends>) {
        using Base = std::conditional_t<std::is_const_v<T>, const typename T::Extends, typename T::Extends>;
        eachMember(static_cast<Base&>(record), visit);
    }
    static const QStringList names = listedNames(T::memberNames);
    auto name = names.begin();
    record.visitMembers([&](auto& member) { visit(*name++, member); });
}

/// Writes one member of a record whose attributes `attributes` names. A record leaves out its empty texts, lists and
/// bytes; a request writes all its members. A function of the member's type alone, so that a file of messages
/// compiles it once for each type rather than once for each record.
template <class Member>
void writeMember(XmlNode element, const QString& name, const Member& member, const char* attributes, bool request) {
    if constexpr (IsOptional<Member>::value) {
        if (!member)
            return;
    }
    if (name == "Text")
        return write(element, member);
    if (isAttribute(attributes, name)) {
        element.setAttribute(wireName(name), textOf(&writeErased<Member>, &member));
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
    if constexpr (requires { member.size(); }) {
        if (!request && member.size() == 0)
            return;
    }
    write(element.add(wireName(name)), member);
}

template <class Member>
void readMember(XmlNode element, const QString& name, Member& member, const char* attributes) {
    if (name == "Text") {
        if constexpr (IsOptional<Member>::value)
            member.emplace();
        readText(element.text(), &readErased<Member>, &member);
    } else if (isAttribute(attributes, name)) {
        const QString value = element.attribute(wireName(name));
        if constexpr (IsOptional<Member>::value) {
            if (value.isEmpty())
                return;
        }
        readText(value, &readErased<Member>, &member);
    } else if constexpr (IsRepeated<Member>::value) {
        for (const XmlNode child : element.children(Member::anyName ? QString() : wireName(name)))
            read(child, member.emplace_back());
    } else {
        read(element[wireName(name)], member);
    }
}

template <Record T>
void writeMembers(XmlNode element, const T& record) {
    constexpr bool request = requires { typename T::Reply; };
    eachMember(record, [&](const QString& name, const auto& member) {
        writeMember(element, name, member, attributesOf<T>(), request);
    });
}

template <Record T>
void readMembers(XmlNode element, T& record) {
    eachMember(record,
               [&](const QString& name, auto& member) { readMember(element, name, member, attributesOf<T>()); });
}

} // namespace kavrel::soap

#define SOAP_DEFINE_RECORD(Type)                                                                                       \
    void writeRecord(::kavrel::XmlNode element, const Type& record) { ::kavrel::soap::writeMembers(element, record); } \
    void readRecord(::kavrel::XmlNode element, Type& record) { ::kavrel::soap::readMembers(element, record); }
