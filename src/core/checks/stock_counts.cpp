#include "core/checks/stock_counts.h"

#include "core/data/field_copy.h"
#include "core/data/id_parameter.h"
#include "core/data/kept_select.h"
#include "core/data/queries.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"

#include <map>
#include <set>

namespace kavrel {
namespace {

constexpr int AnyDepot = -1;

/// Stock and warehouse.
using Places = std::set<std::pair<int, int>>;

/// By DocumentAction.
constexpr struct {
    const char* flag;
    const char* refusal;
} Locks[] = {{"SCHANGE", "Değiştiremezsiniz"}, {"SDELETION", "Silemezsiniz"}, {"SSAVE", "Kaydedemezsiniz"}};

bool isUnchanged(const DataSet& lines, int row, const DataSet* unchangedRows) {
    return unchangedRows && unchangedRows->has("QUANTITY") && lines.has("QUANTITY") && lines.has("ITEMNO") &&
           unchangedRows->findRow("ROOTRECEIPTITEMNO;QUANTITY",
                                  {lines.valueAt(row, lines["ITEMNO"]), lines.valueAt(row, lines["QUANTITY"])}) >= 0;
}

void addPlace(Places& places, const DataSet& data, int row) {
    const Field* depot = data.has("DEPOTID") ? data.FindField("DEPOTID") : data.FindField("DEPOTIDEXIT");
    if (const int stockId = data.has("STOCKID") && row >= 0 ? data.valueAt(row, data["STOCKID"]).toInt() : 0)
        places.emplace(stockId, depot ? data.valueAt(row, *depot).toInt() : AnyDepot);
}

/// A day, and the minute of that day at which the record was written.
QDateTime momentOf(QDate day, const QDateTime& written) {
    return {day, QTime(written.time().hour(), written.time().minute())};
}

/// The approved counts of these stocks from a day on.
std::pair<QString, Values> countsReading(QDate day, const Places& places) {
    std::set<int> stockIds;
    for (const auto& [stockId, depotId] : places)
        stockIds.insert(stockId);
    // The stock's number and name from its card, not through the lines' view, whose every other lookup the server
    // would set up at each save for nothing.
    return {R"(
            SELECT S.TRANSDATE, ISNULL(S.EDITDATE, S.TRANSDATE) AS EDITDATE, SI.STOCKID, SI.DEPOTID, K.STOCKNO, K.STOCKNAME
            FROM STOCKCOUNT S JOIN STOCKCOUNTITEM SI ON S.COMPANYID = SI.COMPANYID AND S.STOCKCOUNTID = SI.STOCKCOUNTID
            LEFT JOIN STOCK K ON K.COMPANYID = SI.COMPANYID AND K.STOCKID = SI.STOCKID
            WHERE S.COMPANYID = :CI AND S.APPROVE = 1 AND S.TRANSDATE >= :DAY AND SI.STOCKID IN )" +
                idsFrom(":STOCKS") + " ORDER BY S.TRANSDATE DESC",
            {session().CompanyId, day, idsValue(stockIds)}};
}

/// The latest approved count at or after the moment that covers one of the places; empty when there is none.
QString countSince(const QDateTime& moment, const Places& places) {
    const auto [text, values] = countsReading(moment.date(), places);
    TupQuery items;
    items.sql(text).openWith(values);
    for (DataSet& item : items) {
        const int stockId = item["STOCKID"].AsInteger();
        if ((places.contains({stockId, item["DEPOTID"].AsInteger()}) || places.contains({stockId, AnyDepot})) &&
            momentOf(item["TRANSDATE"].AsDate(), item["EDITDATE"].AsDateTime()) >= moment)
            return item["TRANSDATE"].AsString() + " Tarihli Sayımda " + item["STOCKNO"].AsString() + " : " +
                   item["STOCKNAME"].AsString();
    }
    return {};
}

/// Whether the kind's counts lock the action. The locks change only when the built-in rows are loaded, so the
/// answer is kept until the rows of STOCKCOUNTLOOK change.
bool countsLock(const QString& flag, int root) {
    thread_local std::map<QString, KeptSelect> locks;
    KeptSelect& lock =
        locks
            .try_emplace(flag, QStringList{"STOCKCOUNTLOOK"},
                         QString("SELECT TOP 1 1 FROM STOCKCOUNTLOOK WHERE ROOT = :ROOT AND %1 = 1").arg(flag))
            .first->second;
    return !lock.rows({QString::number(root)}).rows.empty();
}

/// The stocks and warehouses of the lines that the action concerns, and of the header.
Places placesOf(DocumentAction Islem, const DataSet& header, const DataSet* savedLines, const DataSet* editedLines,
                const DataSet* unchangedRows) {
    Places places;
    const DataSet* lines = Islem == DocumentAction::Save ? editedLines : savedLines;
    for (int row = 0; lines && row < lines->rowCount(); ++row)
        if (!isUnchanged(*lines, row, unchangedRows))
            addPlace(places, *lines, row);
    addPlace(places, header, header.currentRow());
    return places;
}

} // namespace

std::optional<std::pair<QString, Values>> stockCountReading(int zuqRoot, DocumentAction Islem, DataSet& header,
                                                            DataSet* savedLines, DataSet* editedLines,
                                                            DataSet* unchangedRows) {
    const Places places = placesOf(Islem, header, savedLines, editedLines, unchangedRows);
    if (places.empty() || !countsLock(Locks[int(Islem)].flag, zuqRoot))
        return {};
    // The day of the document, whatever minute of it the record was written at.
    return countsReading(header["TRANSDATE"].AsDate(), places);
}

void zuqSayimVarmi(int zuqRoot, DocumentAction Islem, DataSet& header, DataSet* savedLines, DataSet* editedLines,
                   DataSet* unchangedRows) {
    const Places places = placesOf(Islem, header, savedLines, editedLines, unchangedRows);
    const auto& [flag, refusal] = Locks[int(Islem)];
    if (places.empty() || !countsLock(flag, zuqRoot))
        return;
    const QDateTime inserted = FieldValueOrDefault(header, "INSERTDATE", Null).toDateTime();
    const QString count =
        countSince(momentOf(header["TRANSDATE"].AsDate(), inserted.isValid() ? inserted : ServerNow()), places);
    if (!count.isEmpty())
        MessageAbort(QString(refusal) +
                     ", Nedeni: Bu Evrak Tarihi veya Sonrasında\n Aşağıdaki Stokların Sayımları Var "
                     "Önce Onları İptal ediniz.\n \n" +
                     count);
}

} // namespace kavrel
