#pragma once

#include "core/lookups/lookup_fields.h"
#include "platform/data/dataset.h"
#include "platform/ui/layout.h"

namespace kavrel {

/// The eight accounts of a fixed asset, as the card and the company's defaults show them: ACCID, and ACCID1 to ACCID7
/// with their number and name ending in the same digit.
inline Item assetAccountEdits(DataSet& data) {
    static const char* const captions[] = {
        "Muhasebe Gider Kodu",          "Duran Varlık Hesap Kodu",       "Birikmiş Amortisman Hesap Kodu",
        "Yeniden Değerleme Hesap Kodu", "Maliyet Artış Fonu Hesap Kodu", "Yenileme Fonu Hesap Kodu",
        "Satış Kârı Hesap Kodu",        "Satış Zararı Hesap Kodu"};
    std::vector<Item> columns[2];
    for (int i = 0; i < 8; ++i) {
        const QString digit = i == 0 ? QString() : QString::number(i);
        const QString number = "ACCNO" + digit, name = "ACCNAME" + digit;
        declareLookup(data, "ACCID" + digit, {{number, "ACCNO"}, {name, "ACCNAME"}}, "ACCID");
        columns[i / 4].push_back(Inline{Lookup{number, captions[i]}.width(14), Lookup{name}.width(28)});
    }
    const auto rows = [](const std::vector<Item>& items) {
        Rows column;
        for (const Item& item : items)
            column.add(item);
        return column;
    };
    return Columns{rows(columns[0]), rows(columns[1])}.on(data);
}

} // namespace kavrel
