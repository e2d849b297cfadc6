#include "production/packages/package_rules.h"

#include "platform/data/formats.h"

#include <cmath>

namespace kavrel::production {

QString nextPackageNo(const QString& number) {
    qsizetype start = number.size();
    while (start > 0) {
        const QChar digit = number[start - 1];
        const bool counts = (digit >= '1' && digit <= '9') || (digit == '0' && start == number.size());
        if (!counts)
            break;
        --start;
    }
    if (start == number.size())
        return number;
    QString prefix = number.left(start);
    const QString counter = number.mid(start);
    const QString next = QString::number(counter.toLongLong() + 1);
    if (next.size() > counter.size() && prefix.endsWith('0'))
        prefix.chop(1);
    return prefix + next;
}

std::optional<QString> contentRefusal(const std::vector<ExpectedContent>& expected,
                                      const std::vector<PackedLine>& lines) {
    for (const ExpectedContent& content : expected) {
        double packed = 0;
        for (const PackedLine& line : lines) {
            if (line.stockId == content.stockId && line.gradeId == content.gradeId)
                packed += line.quantity;
        }
        if (std::abs(packed - content.quantity) < 1e-9)
            continue;
        return "Paketleme Tanımlarında " + content.stockNo + " " + content.gradeName + " Stoğun Paket İçi Miktarı " +
               formatNumber(content.quantity, "0.#######") + " Olmalı. \r" + " Paket İçinde " +
               formatNumber(packed, "###,##0.#") + " Var.";
    }
    return std::nullopt;
}

double chosenOrderQuantity(double chosen, double remaining) {
    return std::clamp(chosen, 0.0, std::max(remaining, 0.0));
}

double scannedOrderQuantity(double chosen, double remaining) {
    if (std::llround(chosen) == std::llround(remaining))
        return remaining;
    return chosenOrderQuantity(chosen + 1, remaining);
}

} // namespace kavrel::production
