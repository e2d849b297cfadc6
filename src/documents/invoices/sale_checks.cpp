#include "documents/invoices/sale_checks.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/numbers/currency.h"
#include "documents/items/line_card_kinds.h"
#include "platform/data/dataset.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

const QString socialSecurityTaxNumber = "7750409379";
constexpr int basicScenario = 1; ///< EINVTYPE

bool lacks(const DataSet& header, const char* column) {
    const Field& field = header[column];
    return field.isNumber() ? field.AsInteger() == 0 : field.AsString().isEmpty();
}

/// A column that the screen labels with the caption, which the text names.
std::optional<SaleFinding> required(const DataSet& header, const char* column, const QString& caption) {
    if (!lacks(header, column))
        return std::nullopt;
    return SaleFinding{column, caption + " belirtmelisiniz."};
}

double lineSum(const DataSet& lines, const QString& column) {
    double sum = 0;
    for (int row = 0; row < lines.rowCount(); ++row)
        sum += lines.valueAt(row, lines[column]).toDouble();
    return sum;
}

std::optional<SaleFinding> exportFinding(const DataSet& header) {
    if (!header["EXWITHPASSENGER"].AsBoolean()) {
        if (auto missing = required(header, "INCOTERMS", "Teslim Şartı"))
            return missing;
        return required(header, "TRANSPORTMODE", "Gönderilme Şekli");
    }
    constexpr std::pair<const char*, const char*> traveller[] = {{"PASSANGERFIRSTNAME", "Adı "},
                                                                 {"PASSANGERFAMILYNAME", "Soyadı"},
                                                                 {"NATIONALITYID", "Uyruğu"},
                                                                 {"PASSPORTNO", "Pasaport No"},
                                                                 {"PASSPORTDATE", "Pasaport Tarihi"}};
    for (const auto& [column, caption] : traveller)
        if (auto missing = required(header, column, caption))
            return missing;
    return intermediaryFinding(header);
}

} // namespace

std::optional<SaleFinding> saleFinding(DataSet& header, const DataSet& lines, bool isExport) {
    if (ExemptionReasonMissing(header, lines, {kind::SalesInvoice}))
        return SaleFinding{"EXCLUDEREASON", "İstisna nedeni boş geçilemez."};
    if (lacks(header, "OTVTURU") && (header["TAXPRIVATESUM"].AsFloat() > 0 || lineSum(lines, "TAXPRIVATETOTAL") > 0))
        return SaleFinding{"OTVTURU", "ÖTV'li faturada ÖTV Türü girilmelidir!"};
    if (goesToSocialSecurity(header)) {
        if (lacks(header, "FILENUMBER"))
            return SaleFinding{"FILENUMBER", "SGK'ya kesilen faturalarda dosya numarası girilmesi zorunludur."};
        header["EINVTYPE"] = basicScenario;
    }
    if (header["EXPORTENTRY"].AsBoolean())
        if (auto missing = required(header, "IHRACATREASON", "İhraç Kayıt Şekli"))
            return missing;
    return isExport ? exportFinding(header) : std::nullopt;
}

std::optional<SaleFinding> currencyFinding(const DataSet& header, const DataSet& lines) {
    const QString currency = header["CURRCODE"].AsString();
    if (isLocalCurrency(currency) || !TupQuery("SELECT EFATURA FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                                               header["ACTID"].AsInteger())["EFATURA"]
                                          .AsBoolean())
        return std::nullopt;
    for (int row = 0; row < lines.rowCount(); ++row)
        if (compareText(lines.valueAt(row, lines["CURRCODE"]).toString(), currency) != 0)
            return SaleFinding{"CURRCODE", "EFatura'da Başlıkta seçtiğniz döviz türü ile detayda belirtilen döviz türü "
                                           "aynı döviz türü olmalıdır."};
    return std::nullopt;
}

QStringList unclassifiedLines(const DataSet& lines) {
    QStringList findings;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const QString card = cardKindOfLine(lines, row);
        if (card != "STOCK" && card != "EXPREV")
            continue;
        const TupQuery found(
            QString("SELECT %1NO NO, CLASSIFICATIONCODE FROM %1 WHERE %2 AND %1ID = :ID").arg(card, CompanyCond()),
            lines.valueAt(row, lines[card + "ID"]).toInt());
        if (found["CLASSIFICATIONCODE"].AsString().isEmpty())
            findings << found["NO"].AsString() + " Nolu" + (card == "STOCK" ? " stoğun " : " gelir/gider kartının ") +
                            " Kamuya kesilen faturalar için Kamu Sınıflandırma Kodu boş olamaz!";
    }
    return findings;
}

bool goesToSocialSecurity(const DataSet& header) { return header["TAXNO"].AsString() == socialSecurityTaxNumber; }

std::optional<SaleFinding> intermediaryFinding(const DataSet& header) {
    const TupQuery broker("SELECT EFATURA FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                          header["ACTIDBROKER"].AsInteger());
    if (broker.IsEmpty())
        return SaleFinding{"ACTNOBROKER", "Aracı No belirtmelisiniz."};
    if (!broker["EFATURA"].AsBoolean())
        return SaleFinding{"ACTNOBROKER", "Seçtiğiniz Aracı Kurum EFatura Mükellefi Olmalıdır."};
    return std::nullopt;
}

} // namespace kavrel
