#include "finance/declarations/babs_lines.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace kavrel {
namespace {

constexpr auto Domestic = "Türkiye";

bool isDomestic(const BabsDocument& document) { return document.country.trimmed() == Domestic; }

/// A foreign counterparty is reported under one number a side, unless its country code is Turkey's.
QString reportedNumber(const BabsDocument& document) {
    if (isDomestic(document) || document.countryCode == "052" || document.countryCode == "52")
        return document.number;
    return document.side == "BA" ? "1111111111" : "2222222222";
}

using Key = std::tuple<QString, QString, QString, QString, QString, QString, QString, QString>;

} // namespace

bool isEDocumentNumber(const QString& number) {
    static const QRegularExpression pattern("^[A-Za-z0-9]{3}[0-9]{13}$");
    return pattern.match(number).hasMatch();
}

std::vector<BabsLine> babsLines(const std::vector<BabsDocument>& documents, int year, int month, double threshold,
                                const std::function<QString(const QString&)>& nameOf) {
    // Per counterparty and kind of document: the count, and the sum cut to whole liras.
    struct Sum {
        int count = 0;
        double amount = 0;
    };
    std::map<std::pair<Key, bool>, Sum> byKind;
    std::map<QString, QString> names;
    for (const BabsDocument& document : documents) {
        if (document.date.year() != year || document.date.month() != month || document.countryCode.isEmpty())
            continue;
        const bool domestic = isDomestic(document);
        QString name = document.accountName.trimmed();
        if (domestic) {
            if (!names.contains(document.number))
                names[document.number] = nameOf(document.number);
            name = names[document.number];
        }
        const Key key{document.side,     document.countryCode, name,
                      document.country,  document.currency,    reportedNumber(document),
                      document.idNumber, document.taxOffice};
        Sum& sum = byKind[{key, isEDocumentNumber(document.documentNo)}];
        ++sum.count;
        sum.amount += document.amount + document.stoppage + document.withholding - document.vat;
    }
    std::map<Key, BabsLine> byParty;
    for (const auto& [kind, sum] : byKind) {
        const auto& [key, electronic] = kind;
        BabsLine& line = byParty[key];
        std::tie(line.side, line.countryCode, line.name, line.country, std::ignore, line.number, line.idNumber,
                 line.taxOffice) = key;
        // 999.60 and 0.70 make 1000, not 1001: the sum is cut, not its parts.
        const double whole = std::trunc(std::round(sum.amount * 100) / 100);
        (electronic ? line.eCount : line.paperCount) += sum.count;
        (electronic ? line.eAmount : line.paperAmount) += whole;
        line.allCount += sum.count;
    }
    std::vector<BabsLine> lines;
    for (auto& [key, line] : byParty) {
        line.group = line.eAmount + line.paperAmount >= threshold ? 0 : 1;
        lines.push_back(line);
    }
    std::stable_sort(lines.begin(), lines.end(), [](const BabsLine& a, const BabsLine& b) {
        return std::tie(a.side, a.group, a.name) < std::tie(b.side, b.group, b.name);
    });
    std::map<std::pair<QString, int>, int> serials;
    for (BabsLine& line : lines)
        line.serial = ++serials[{line.side, line.group}];
    return lines;
}

} // namespace kavrel
