#include "platform/ui/forms/kept_forms.h"

#include <typeindex>

namespace kavrel {
namespace {

struct KeptForm {
    Owned<> form;
    QString madeFrom;
};

struct KeptForms {
    std::map<std::type_index, KeptForm> byClass;
    /// Dropped while they were showing; destroyed once they are hidden.
    std::vector<Owned<>> dropped;
};

// Never destroyed, as the forms themselves are not: see forms.cpp.
KeptForms& keptForms() {
    static KeptForms& state = *new KeptForms;
    return state;
}

/// Whether its owner has destroyed it already, as closing all forms does.
bool isGone(const Owned<>& form) { return form.get_deleter().lifetime.expired(); }

/// Also forgets the forms that are gone.
void destroyHiddenDropped() {
    auto& state = keptForms();
    std::erase_if(state.dropped, [](Owned<>& form) {
        if (isGone(form))
            form.release();
        return !form || !form->Showing();
    });
    for (auto kept = state.byClass.begin(); kept != state.byClass.end();) {
        if (isGone(kept->second.form)) {
            kept->second.form.release();
            kept = state.byClass.erase(kept);
        } else {
            ++kept;
        }
    }
}

} // namespace

namespace detail {

Form* takeKeptForm(const std::type_info& type, const QString& madeFrom) {
    destroyHiddenDropped();
    auto& byClass = keptForms().byClass;
    const auto kept = byClass.find(type);
    if (kept == byClass.end() || kept->second.form->Showing())
        return nullptr;
    if (kept->second.madeFrom == madeFrom)
        return kept->second.form.get();
    byClass.erase(kept);
    return nullptr;
}

bool keepForm(const std::type_info& type, Owned<> form, const QString& madeFrom) {
    destroyHiddenDropped();
    auto& byClass = keptForms().byClass;
    if (byClass.contains(type)) {
        // The one kept is in use further up; this one lives as long as its caller holds it.
        form.release();
        return false;
    }
    form->keep();
    byClass.emplace(type, KeptForm{std::move(form), madeFrom});
    return true;
}

} // namespace detail

void dropKeptForms() {
    destroyHiddenDropped();
    auto& state = keptForms();
    for (auto& [type, kept] : state.byClass) {
        if (kept.form->Showing())
            state.dropped.push_back(std::move(kept.form));
    }
    state.byClass.clear();
    destroyHiddenDropped();
}

bool isFormKept(const QString& className) {
    destroyHiddenDropped();
    return std::ranges::any_of(keptForms().byClass,
                               [&](const auto& kept) { return kept.second.form->ClassName() == className; });
}

} // namespace kavrel
