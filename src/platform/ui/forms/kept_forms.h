#pragma once

#include "platform/ui/forms/forms.h"

#include <typeinfo>

namespace kavrel {

/// Keeps a form that is costly to make and shown again and again, hidden between its showings, for as long as what
/// it was made from holds. `madeFrom` names all of that: the user, the company, the settings that its definition
/// reads and the marks of the tables that its making read. The form kept of the class is handed back, put back as a
/// new one would be (Form::reuse()), when it was made from the same; otherwise it is destroyed and `make` makes the
/// next one. One that is showing still, for a caller further up, stays theirs, and the new one is not kept.
///
/// The pointer that it returns destroys only a form that is not kept.
template <class T>
Owned<T> keptForm(const QString& madeFrom, const std::function<Owned<T>()>& make);

/// Destroys the kept forms: at log-off and when the company changes. One that is showing goes once it is hidden.
void dropKeptForms();
/// Whether a form of that class is kept, for tests.
bool isFormKept(const QString& className);

namespace detail {
Form* takeKeptForm(const std::type_info& type, const QString& madeFrom);
/// Returns whether the form is kept now.
bool keepForm(const std::type_info& type, Owned<> form, const QString& madeFrom);
} // namespace detail

template <class T>
Owned<T> keptForm(const QString& madeFrom, const std::function<Owned<T>()>& make) {
    if (Form* kept = detail::takeKeptForm(typeid(T), madeFrom)) {
        kept->reuse();
        return Owned<T>(static_cast<T*>(kept), FormDeleter{});
    }
    Owned<T> made = make();
    T* form = made.get();
    const FormDeleter deleter = made.get_deleter();
    if (!detail::keepForm(typeid(T), Owned<>(made.release(), deleter), madeFrom))
        return Owned<T>(form, deleter);
    return Owned<T>(form, FormDeleter{});
}

} // namespace kavrel
