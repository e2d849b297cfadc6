#include "core/screens/screen_roles.h"

#include "platform/ui/forms/form.h"

namespace kavrel {

int formCodeOf(const Component& component) {
    const Form* form = component.ownerOfType<Form>();
    return form ? form->Tag : 0;
}

} // namespace kavrel
