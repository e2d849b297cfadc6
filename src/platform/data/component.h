#pragma once

#include "platform/data/event.h"
#include "platform/sql/error.h"

#include <QString>

#include <typeinfo>

namespace kavrel {

/// Whether two names of components, fields or tables are the same, ignoring the case of ASCII letters.
bool sameName(QAnyStringView left, QAnyStringView right);

/// The names of a list separated by semicolons.
QStringList splitNames(const QString& list);

/// A named object in a tree of owners. An owner destroys its components, the newest first.
class Component {
public:
    Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    QString Name;
    int Tag = 0;

    Component* Owner() const { return ownedBy; }
    /// Without the namespace; a form registered with `RegisterFormAs` answers to the name it was registered under.
    QString ClassName() const;
    void answerToClassName(const QString& name) { registeredClass = name; }

    /// Creates a component that this one owns. Its name and owner are set after its constructor.
    template <class T, class... Arguments>
    T& add(const QString& name, Arguments&&... arguments) {
        return static_cast<T&>(adoptNew(new T(std::forward<Arguments>(arguments)...), name));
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

    /// The owned components of a class, in the order of their creation.
    template <class T>
    std::vector<T*> all() const {
        const std::vector<void*>& found =
            ownedOfClass(typeid(T), [](Component* component) -> void* { return dynamic_cast<T*>(component); });
        std::vector<T*> typed;
        typed.reserve(found.size());
        for (void* component : found)
            typed.push_back(static_cast<T*>(component));
        return typed;
    }

    /// Moves whenever a component is added to this one or leaves it, and is never the same for two owners.
    quint64 componentsStamp() const { return listStamp; }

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
    QString registeredClass;
    /// `adopt` for a component that `add` has just made: taking the bare pointer spares every file that adds a class of
    /// component the instantiation of a smart pointer for it.
    Component& adoptNew(Component* component, const QString& name);
    [[noreturn]] void raiseMissingComponent(QAnyStringView name) const;
    void componentsChanged();
    /// The owned components that `cast` takes, as it gives them; kept until the list changes.
    const std::vector<void*>& ownedOfClass(const std::type_info& kind, void* (*cast)(Component*)) const;

    /// The answers of `all` by class, kept for as long as `listStamp` stays the same: adopting, releasing (and so
    /// moving to another owner) and destroying a component move it. A component's class does not change while it is
    /// listed, since it joins the list once built and leaves it before it is destroyed, and a rename changes no
    /// answer. `all` hands out copies, so that a caller may add or remove components while it goes through one.
    struct CachedAll {
        const std::type_info* type;
        std::vector<void*> components;
    };

    Component* ownedBy = nullptr;
    std::vector<std::unique_ptr<Component>> ownedComponents;
    quint64 listStamp;
    mutable quint64 allCacheStamp = 0;
    mutable std::vector<CachedAll> allCache;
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
