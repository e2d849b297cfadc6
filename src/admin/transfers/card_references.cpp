#include "admin/transfers/card_references.h"

#include <QStringList>

namespace kavrel {

const std::map<QString, QString>& cardReferences(bool withParentStocks) {
    static const auto make = [](bool parents) {
        const std::pair<const char*, QStringList> cards[] = {
            {"ACC",
             {"ACCID", "ACCIDSEMIFINPROC", "ACCIDMATEXPREV", "ACCIDMATREFLECT", "TAKEACCID", "DIFFACCID", "ACCIDEXP",
              "ACCIDOPP"}},
            {"STOCK",
             {"STOCKID", "RAWMATERIALID", "REVSTOCKID", "STOCKIDALTER", "STOCKIDOTHER", "STOCKIDMAT", "OUTSTOCKID",
              "STOCKIDLOSS", "STOCKIDRELATION"}},
            {"BANK", {"PARENTBANK", "PARENTID", "BANKIDOPPOSITE", "PARENTBILLID", "PARENTBRANCH", "BANKID"}},
            {"ACT",
             {"ACTID", "DELIVERYACTID", "ACTIDBROKER", "EMPACTID", "ACTIDSELLER", "ACTIDSUPPLIER", "ACTIDCUSTOMER",
              "ACTIDTRANSPORT", "ACTIDDELIVERY", "REQACTID", "ACTIDENDORSE", "ACTIDOPP"}},
            {"CASH", {"CASHID"}},
            {"EXPREV", {"EXPREVID"}},
        };
        std::map<QString, QString> map;
        for (const auto& [card, columns] : cards)
            for (const QString& column : columns)
                map[column] = card;
        if (parents)
            map["MATRIXSTOCKID"] = map["PARENTSTOCKID"] = "STOCK";
        return map;
    };
    static const std::map<QString, QString> plain = make(false), withParents = make(true);
    return withParentStocks ? withParents : plain;
}

} // namespace kavrel
