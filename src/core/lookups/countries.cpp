#include "core/lookups/countries.h"

#include <QFile>

namespace kavrel {

const std::vector<Country>& countryList() {
    static const std::vector<Country> countries = [] {
        QFile file(":/core/lookups/countries.tsv");
        file.open(QIODevice::ReadOnly);
        std::vector<Country> read;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList cells = line.split('\t');
            read.push_back({cells.value(0), cells.value(1), cells.value(2)});
        }
        return read;
    }();
    return countries;
}

} // namespace kavrel
