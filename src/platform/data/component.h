#pragma once

#include "platform/data/event.h"
#include "platform/sql/error.h"

#include <QString>

namespace kavrel {

/// Whether two names of components, fields or tables are the same, ignoring the case of ASCII letters.
bool sameName(QAnyStringView left, QAnyStringView right);

/// The names of a list separated by semicolons.
QStringList splitNames(const QString& list);

/// A named object in a tree of owners. An owner destroys its components, the newest first.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    QString Name;
    int Tag = 0;

    Component* Owner() const { return ownedBy; }
    QString ClassName() const; ///< without the namespace

    /// Creates a component that this one owns. Its name and owner are set after its constructor.
    template <class T, class... Arguments>
    T& add(const QString& name, Arguments&&... arguments) {
        return static_cast<T&>(adopt(std::make_unique<T>(std::forward<Arguments>(arguments)...), name));
    }
    Component& adopt(std::unique_ptr<Component> component, const QString& name);
    std::unique_ptr<Component> release(Component& component);
    void destroy(Component& component) { release(component); }

    /// The owned components, in the order of their creation.
    std::vector<Component*> Components() const;
    Component* FindComponent(QAnyStringView name) const;

    /// The owned component of this name and class, or null.
    template <class T>
    T* find(QAnyStringView name) const {
        return dynamic_cast<T*>(FindComponent(name));
    }

    /// As `find`, but raises when there is none.
    template <class T>
    T& get(QAnyStringView name) const {
        T* found = find<T>(name);
        if (!found)
            raiseMissingComponent(name);
        return *found;
    }

    /// The owned components of a class.
    template <class T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (const auto& component : ownedComponents) {
            if (auto* typed = dynamic_cast<T*>(component.get()))
                found.push_back(typed);
        }
        return found;
    }

    /// The nearest owner of a class, or null.
    template <class T>
    T* ownerOfType() const {
        for (Component* owner = ownedBy; owner; owner = owner->ownedBy) {
            if (auto* typed = dynamic_cast<T*>(owner))
                return typed;
        }
        return nullptr;
    }

    /// Expires when this component is destroyed.
    std::weak_ptr<void> lifetime() const;

protected:
    /// Called once the name and the owner are set.
    virtual void adopted() {}

    /// For a class whose components must go while it is still whole.
    void destroyComponents();

private:
    [[noreturn]] void raiseMissingComponent(QAnyStringView name) const;

    Component* ownedBy = nullptr;
    std::vector<std::unique_ptr<Component>> ownedComponents;
    mutable std::shared_ptr<void> aliveToken;
};

/// A pointer to a component that becomes null when the component is destroyed.
template <class T>
class Watched {
public:
    Watched(T* component = nullptr) : component(component) {
        if (component)
            lifetime = component->lifetime();
    }

    T* get() const { return lifetime.expired() ? nullptr : component; }
    operator T*() const { return get(); }
    T* operator->() const { return get(); }

private:
    T* component;
    std::weak_ptr<void> lifetime;
};

} // namespace kavrel
