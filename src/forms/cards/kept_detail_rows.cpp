#include "forms/cards/kept_detail_rows.h"

namespace kavrel {
namespace {

Values parametersOf(TupQuery& query) {
    Values values;
    for (const QString& name : query.ParamNames())
        values.push_back(query.ParamByName(name));
    return values;
}

} // namespace

KeptDetailRows::KeptDetailRows(std::vector<TupQuery*> kept) {
    for (TupQuery* query : kept) {
        queries.emplace_back(query, parametersOf(*query));
        query->KeepsRowsWithMaster = true;
    }
}

KeptDetailRows::~KeptDetailRows() { release(); }

void KeptDetailRows::release() {
    for (const auto& [query, before] : queries)
        query->KeepsRowsWithMaster = false;
}

void KeptDetailRows::readChanged() {
    release();
    for (const auto& [query, before] : std::exchange(queries, {})) {
        if (parametersOf(*query) != before)
            query->Requery();
    }
}

} // namespace kavrel
