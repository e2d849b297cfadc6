#include "documents/items/carriage_rules.h"

#include "core/data/conditions.h"
#include "documents/items/e_document_rules.h"
#include "documents/saving/document_draft.h"
#include "platform/data/query.h"

#include <algorithm>

namespace kavrel {

QString CheckCarrierDriverChosen(int carrierId, const QString& driverIds) {
    const QStringList chosen = driverIds.split(',', Qt::SkipEmptyParts);
    TupQuery items("SELECT ITEMNO, SURUCUTCNO, SURUCUADI, SURUCUSOYADI FROM CARRIERITEM WHERE " + CompanyCond() +
                       " AND CARRIERID = :ID",
                   carrierId);
    const auto filled = [&](const char* name) { return !items[name].AsString().trimmed().isEmpty(); };
    for (DataSet& item : items) {
        if (filled("SURUCUTCNO") && filled("SURUCUADI") && filled("SURUCUSOYADI") &&
            chosen.contains(item["ITEMNO"].AsString()))
            return {};
    }
    return "<b>Taşıyıcı firma bilgisi tanımlanmış ancak \r\n"
           "Taşıyıcı firma bilgisinden <u>en az bir sürücü</u> seçmelisiniz.</b>";
}

QString carriageRefusal(const Record& header) {
    if (const int carrier = header["CARRIERID"].toInt(); carrier > 0) {
        const QString unchosen = CheckCarrierDriverChosen(carrier, header["DRIVERIDS"].toString());
        return unchosen.isEmpty() ? QString() : "e-İrsaliye de; " + unchosen;
    }
    // A value of blanks names nobody.
    const auto named = [&](const char* column) {
        return !header[column].isNull() && !header[column].toString().trimmed().isEmpty();
    };
    constexpr const char* driver[] = {"DEFDRVNAME", "DEFDRVSURNAME", "DEFDRVTCNO"};
    if (std::ranges::any_of(driver, named))
        return {};
    return "e-İrsaliye de " + alarming("taşıyıcı firma") + " veya en az bir " + alarming("sürücü bilgilsi") +
           " tanımlamalısınız.";
}

} // namespace kavrel
