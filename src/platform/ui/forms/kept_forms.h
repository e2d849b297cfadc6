#pragma once

#include "platform/ui/forms/forms.h"

#include <typeinfo>

namespace kavrel {

/// Keeps a form that is costly to make and shown again and again, hidden between its showings, for as long as what
/// it was made from holds. `madeFrom` names all of that: the user, the company, the settings that its definition
/// reads and the marks of the tables that its making read. The form kept of the class is handed back, put back as a
/// new one would be (Form::reuse()), when it was made from the same; otherwise it is destroyed and `make` makes the
/// next one. While a pointer to the kept form lives, or it shows, it is in use: a caller further up holds it, so the
/// next caller gets a new form, which is not kept.
///
/// The pointer that it returns destroys only a form that is not kept.
template <class T>
Owned<T> keptForm(const QString& madeFrom, const std::function<Owned<T>()>& make);

/// Destroys the kept forms: at log-off and when the company changes. One that is in use is destroyed by a later call
/// here, once it is not.
void dropKeptForms();
/// Whether a form of that class is kept, for tests.
bool isFormKept(const QString& className);

namespace detail {
/// The kept form, put back for its next showing and lent to the caller; null when there is none to hand out.
Owned<> takeKeptForm(const std::type_info& type, const QString& madeFrom);
/// The new form, kept and lent to the caller when no other of its class is kept, else as it was.
Owned<> keepForm(const std::type_info& type, Owned<> form, const QString& madeFrom);
} // namespace detail

template <class T>
Owned<T> keptForm(const QString& madeFrom, const std::function<Owned<T>()>& make) {
    Owned<> form = detail::takeKeptForm(typeid(T), madeFrom);
    if (!form) {
        Owned<T> made = make();
        const FormDeleter deleter = made.get_deleter();
        form = detail::keepForm(typeid(T), Owned<>(made.release(), deleter), madeFrom);
    }
    FormDeleter deleter = std::move(form.get_deleter());
    return Owned<T>(static_cast<T*>(form.release()), std::move(deleter));
}

} // namespace kavrel
