#include "platform/data/component.h"

#include <QStringList>
#include <atomic>
#include <cxxabi.h>

namespace kavrel {

namespace {

bool isUtf8(QAnyStringView text) {
    return text.visit([](auto view) { return std::is_same_v<decltype(view), QUtf8StringView>; });
}

uint unitAt(QAnyStringView text, qsizetype place) {
    if (text.size_bytes() != text.size())
        return static_cast<const char16_t*>(text.data())[place];
    return static_cast<const uchar*>(text.data())[place];
}

/// Two ASCII characters that differ by more than their case differ in every case. A unit below 0x80 is an ASCII
/// character in every encoding.
bool differAsAscii(uint left, uint right) { return left < 0x80 && right < 0x80 && (left | 0x20) != (right | 0x20); }

} // namespace

bool sameName(QAnyStringView left, QAnyStringView right) {
    // Without regard to case a character still matches one character: texts of one unit a character, as Latin-1 and
    // UTF-16 are, differ when their lengths do. Only UTF-8 gives a character more units.
    if (!isUtf8(left) && !isUtf8(right) && left.size() != right.size())
        return false;
    // Most names asked about are not the one compared, and most of those differ in their first or last character.
    if (!left.empty() && !right.empty() &&
        (differAsAscii(unitAt(left, 0), unitAt(right, 0)) ||
         differAsAscii(unitAt(left, left.size() - 1), unitAt(right, right.size() - 1))))
        return false;
    return QAnyStringView::compare(left, right, Qt::CaseInsensitive) == 0;
}

QStringList splitNames(const QString& list) {
    QStringList names;
    for (const QString& name : list.split(';')) {
        if (!name.trimmed().isEmpty())
            names << name.trimmed();
    }
    return names;
}

namespace {

quint64 newStamp() {
    static std::atomic<quint64> lastStamp = 0;
    return ++lastStamp;
}

} // namespace

Component::Component() : listStamp(newStamp()) {}

Component::~Component() {
    aliveToken.reset();
    destroyComponents();
}

void Component::destroyComponents() {
    while (!ownedComponents.empty()) {
        const auto newest = std::move(ownedComponents.back());
        ownedComponents.pop_back();
        componentsChanged();
        newest->aliveToken.reset();
    }
}

QString Component::ClassName() const {
    if (!registeredClass.isEmpty())
        return registeredClass;
    const std::unique_ptr<char, decltype(&std::free)> full(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), &std::free);
    return QString::fromUtf8(full.get()).section('<', 0, 0).section("::", -1);
}

Component& Component::adopt(std::unique_ptr<Component> component, const QString& name) {
    Component& added = *ownedComponents.emplace_back(std::move(component));
    added.Name = name;
    added.ownedBy = this;
    componentsChanged();
    added.adopted();
    return added;
}

Component& Component::adoptNew(Component* component, const QString& name) {
    return adopt(std::unique_ptr<Component>(component), name);
}

std::unique_ptr<Component> Component::release(Component& component) {
    const auto place =
        std::ranges::find_if(ownedComponents, [&](const auto& owned) { return owned.get() == &component; });
    if (place == ownedComponents.end())
        return nullptr;
    auto released = std::move(*place);
    ownedComponents.erase(place);
    componentsChanged();
    released->ownedBy = nullptr;
    return released;
}

std::vector<Component*> Component::Components() const {
    std::vector<Component*> owned;
    owned.reserve(ownedComponents.size());
    for (const auto& component : ownedComponents)
        owned.push_back(component.get());
    return owned;
}

void Component::componentsChanged() { listStamp = newStamp(); }

const std::vector<void*>& Component::ownedOfClass(const std::type_info& kind, void* (*cast)(Component*)) const {
    if (allCacheStamp != listStamp) {
        allCache.clear();
        allCacheStamp = listStamp;
    }
    for (const CachedAll& cached : allCache) {
        if (*cached.type == kind)
            return cached.components;
    }
    CachedAll& found = allCache.emplace_back(&kind);
    for (const auto& component : ownedComponents) {
        if (void* typed = cast(component.get()))
            found.components.push_back(typed);
    }
    return found.components;
}

Component* Component::FindComponent(QAnyStringView name) const {
    const QString wanted = name.toString();
    if (wanted.isEmpty())
        return nullptr;
    // A form owns hundreds of components, many of names as long as this one: most are refused by their last
    // character, since two ASCII characters that differ by more than their case differ in every case.
    const char16_t last = wanted.back().unicode();
    for (const auto& component : ownedComponents) {
        const QString& own = component->Name;
        if (own.size() != wanted.size())
            continue;
        const char16_t ownLast = own.back().unicode();
        if (ownLast != last && ownLast < 0x80 && last < 0x80 && (ownLast | 0x20) != (last | 0x20))
            continue;
        if (own == wanted || sameName(own, wanted))
            return component.get();
    }
    return nullptr;
}

std::weak_ptr<void> Component::lifetime() const {
    if (!aliveToken)
        aliveToken = std::make_shared<bool>();
    return aliveToken;
}

void Component::raiseMissingComponent(QAnyStringView name) const {
    throw Error(QString("%1: '%2' bileşeni bulunamadı.").arg(Name, name.toString()));
}

} // namespace kavrel
