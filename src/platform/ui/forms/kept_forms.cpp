#include "platform/ui/forms/kept_forms.h"

#include <typeindex>

namespace kavrel {
namespace {

struct KeptForm {
    Owned<> form;
    QString madeFrom;
    /// The lease of the pointers that were handed out.
    std::weak_ptr<void> lent;
};

struct KeptForms {
    std::map<std::type_index, KeptForm> byClass;
    /// Dropped while they were in use; destroyed once they are not.
    std::vector<KeptForm> dropped;
};

// Never destroyed, as the forms themselves are not: see forms.cpp.
KeptForms& keptForms() {
    static KeptForms& state = *new KeptForms;
    return state;
}

/// Whether its owner has destroyed it already, as closing all forms does.
bool isGone(const KeptForm& kept) { return kept.form.get_deleter().lifetime.expired(); }

bool isInUse(const KeptForm& kept) { return !kept.lent.expired() || kept.form->Showing(); }

/// Also forgets the forms that are gone.
void destroyDroppedOnes() {
    auto& state = keptForms();
    std::erase_if(state.dropped, [](KeptForm& kept) {
        if (isGone(kept))
            kept.form.release();
        return !kept.form || !isInUse(kept);
    });
    for (auto kept = state.byClass.begin(); kept != state.byClass.end();) {
        if (isGone(kept->second)) {
            kept->second.form.release();
            kept = state.byClass.erase(kept);
        } else {
            ++kept;
        }
    }
}

Owned<> lend(KeptForm& kept) {
    auto lease = std::make_shared<bool>();
    kept.lent = lease;
    return Owned<>(kept.form.get(), FormDeleter{.lease = std::move(lease)});
}

} // namespace

namespace detail {

Owned<> takeKeptForm(const std::type_info& type, const QString& madeFrom) {
    destroyDroppedOnes();
    auto& byClass = keptForms().byClass;
    const auto kept = byClass.find(type);
    if (kept == byClass.end() || isInUse(kept->second))
        return nullptr;
    if (kept->second.madeFrom != madeFrom) {
        byClass.erase(kept);
        return nullptr;
    }
    try {
        kept->second.form->reuse();
    } catch (...) {
        // Half put back, it is not handed out again.
        byClass.erase(kept);
        throw;
    }
    return lend(kept->second);
}

Owned<> keepForm(const std::type_info& type, Owned<> form, const QString& madeFrom) {
    destroyDroppedOnes();
    auto& byClass = keptForms().byClass;
    // The one kept is in use further up; this one lives as long as its caller holds it.
    if (byClass.contains(type))
        return form;
    form->keep();
    return lend(byClass.emplace(type, KeptForm{std::move(form), madeFrom}).first->second);
}

} // namespace detail

void dropKeptForms() {
    destroyDroppedOnes();
    auto& state = keptForms();
    for (auto& [type, kept] : state.byClass) {
        if (isInUse(kept))
            state.dropped.push_back(std::move(kept));
    }
    state.byClass.clear();
}

bool isFormKept(const QString& className) {
    destroyDroppedOnes();
    return std::ranges::any_of(keptForms().byClass,
                               [&](const auto& kept) { return kept.second.form->ClassName() == className; });
}

} // namespace kavrel
