#include "platform/data/component.h"

#include <QStringList>
#include <cxxabi.h>

namespace kavrel {

bool sameName(QAnyStringView left, QAnyStringView right) {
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

Component::~Component() {
    aliveToken.reset();
    destroyComponents();
}

void Component::destroyComponents() {
    while (!ownedComponents.empty()) {
        const auto newest = std::move(ownedComponents.back());
        ownedComponents.pop_back();
        newest->aliveToken.reset();
    }
}

QString Component::ClassName() const {
    const std::unique_ptr<char, decltype(&std::free)> full(
        abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, nullptr), &std::free);
    return QString::fromUtf8(full.get()).section('<', 0, 0).section("::", -1);
}

Component& Component::adopt(std::unique_ptr<Component> component, const QString& name) {
    Component& added = *ownedComponents.emplace_back(std::move(component));
    added.Name = name;
    added.ownedBy = this;
    added.adopted();
    return added;
}

std::unique_ptr<Component> Component::release(Component& component) {
    const auto place =
        std::ranges::find_if(ownedComponents, [&](const auto& owned) { return owned.get() == &component; });
    if (place == ownedComponents.end())
        return nullptr;
    auto released = std::move(*place);
    ownedComponents.erase(place);
    released->ownedBy = nullptr;
    return released;
}

std::vector<Component*> Component::Components() const { return all<Component>(); }

Component* Component::FindComponent(QAnyStringView name) const {
    const QString wanted = name.toString();
    for (const auto& component : ownedComponents) {
        if (component->Name.size() == wanted.size() && !wanted.isEmpty() && sameName(component->Name, wanted))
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
