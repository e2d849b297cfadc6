#include "platform/ui/element.h"

#include "platform/ui/forms/form.h"

namespace kavrel {

Form* Element::form() const {
    if (const auto* self = dynamic_cast<const Form*>(this))
        return const_cast<Form*>(self);
    // A control may be lent to another form's layout; it then answers to that form.
    if (const auto* control = dynamic_cast<const Control*>(this); control && control->parent())
        return control->parent()->form();
    return ownerOfType<Form>();
}

} // namespace kavrel
