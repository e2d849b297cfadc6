#include "documents/slips/price_checks.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/numbers/rounding.h"
#include "core/session/session.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/record_fields.h"
#include "platform/data/formats.h"
#include "stock/prices/line_price.h"

namespace kavrel {
namespace {

constexpr TModalResult Update = mrYes, Keep = mrNo, UpdateAll = mrNoToAll, KeepAll = mrYesToAll;

/// Tells the item documents that the price was set by code, on a line that may not be in edit yet.
constexpr int PriceSetByCodeTag = 16;

TModalResult askAbout(const DataSet& line, double price, const QString& currency) {
    const auto amount = [](double number, const QString& code) {
        return formatNumber(number, "#,###.00") + " " + code;
    };
    const QString text =
        "Sözleşme Fiyatı ile Satırdaki Fiyat Farklı. Sözleşmedeki Fiyat Uygulansın mı?\r\n\r\n" +
        QString("<b>Stok Adı</b> '%1'\r\n\r\n<font color=Green><b>Yeni Fiyat</b> %2</font>\r\nSatır Fiyatı %3")
            .arg(StripTags(line["STOCKNAME"].AsString()), amount(price, currency),
                 amount(line["CURRPRICE"].AsFloat(), line["CURRCODE"].AsString()));
    return ShowCustomMessageDlg(text, mtWarning, {Update, Keep, UpdateAll, KeepAll}, Keep,
                                {"Güncelle", "Güncelleme", "Tümünü Güncelle", "Tümünü Güncelleme"});
}

/// The line's stock by its number: as the screen's line shows it, or of its card where the lines carry none (those of
/// a save hold the stock's key alone).
QString stockNoOf(const DataSet& lines, int row) {
    if (lines.has("STOCKNO"))
        return lines.valueAt(row, lines["STOCKNO"]).toString();
    const int stock = lines.has("STOCKID") ? lines.valueAt(row, lines["STOCKID"]).toInt() : 0;
    return stock > 0 ? GetCardNoById("STOCK", stock) : QString();
}

} // namespace

void offerContractPrice(TfrmFISCLASS& slip, DataSet& line, TModalResult& answerForAllLines) {
    const DataSet& contract = validContracts(integerIn(slip.qryMaster, "ACTID"), integerIn(line, "STOCKID"),
                                             slip.qryMaster["TRANSDATE"].AsDateTime());
    if (contract.IsEmpty())
        return;
    const double price = contract[contract["PRICE"].AsFloat() > 0 ? "PRICE" : "CURRPRICE"].AsFloat();
    const QString stated = contract["CURRCODE"].AsString();
    const QString currency = stated.isEmpty() ? session().SystemDoviz : stated;
    if (price == line["CURRPRICE"].AsFloat() && currency == line["CURRCODE"].AsString())
        return;

    TModalResult& remembered = answerForAllLines;
    const TModalResult answer =
        remembered == UpdateAll || remembered == KeepAll ? remembered : askAbout(line, price, currency);
    if (answer == Update || answer == UpdateAll) {
        line.Edit();
        line["CURRCODE"] = currency;
        line["CURRPRICE"] = price;
        const Override byCode(line["CURRPRICE"].Tag, PriceSetByCodeTag);
        slip.TmpDetailSatirAlanDegisti(line["CURRPRICE"]);
    }
    remembered = answer == UpdateAll || answer == KeepAll ? answer : mrNone;
}

QStringList unequalLiraPrices(const DataSet& lines, bool leftOutAgrees) {
    QStringList findings;
    for (int row = 0; row < lines.rowCount(); ++row) {
        const auto value = [&](const char* field) { return lines.valueAt(row, lines[field]); };
        if (leftOutAgrees && value("CURRPRICE").toDouble() == 0)
            continue;
        if (value("CURRCODE").toString().toUpper().contains("TL") &&
            withoutBinaryNoise(value("PRICE").toDouble()) != withoutBinaryNoise(value("CURRPRICE").toDouble()))
            findings << stockNoOf(lines, row) +
                            " Nolu stoğun doviz fiyatı TL oldğundan, Fiyat ve doviz fiyatı aynı olmalıdır";
    }
    return findings;
}

bool reportUnequalLiraPrices(const DataSet& lines) {
    const QStringList findings = unequalLiraPrices(lines);
    if (!findings.isEmpty())
        TopluMsgUyarGoster(findings.join(u'\n'));
    return !findings.isEmpty();
}

} // namespace kavrel
