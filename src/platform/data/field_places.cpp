#include "platform/data/field_places.h"

#include <array>

namespace kavrel {

std::shared_ptr<const std::vector<int>> placesByName(const DataSet& from, const DataSet& to) {
    struct Kept {
        quint64 from = 0, to = 0;
        std::shared_ptr<const std::vector<int>> places;
    };
    thread_local std::array<Kept, 16> kept;
    thread_local size_t next = 0;
    for (const Kept& each : kept) {
        if (each.places && each.from == from.namesStamp() && each.to == to.namesStamp())
            return each.places;
    }
    auto places = std::make_shared<std::vector<int>>();
    places->reserve(from.Fields().size());
    // The fields that pair mostly stand in the same order in both: each place is sought from the one after the last.
    const std::vector<Field*>& fields = to.Fields();
    size_t after = 0;
    for (const Field* field : from.Fields()) {
        const Field* found = to.FindField(field->FieldName());
        int place = -1;
        for (size_t step = 0; found && step < fields.size(); ++step) {
            if (const size_t at = (after + step) % fields.size(); fields[at] == found) {
                place = int(at);
                after = at + 1;
                break;
            }
        }
        places->push_back(place);
    }
    kept[next] = {from.namesStamp(), to.namesStamp(), places};
    next = (next + 1) % kept.size();
    return places;
}

} // namespace kavrel
