// What a document's serial numbers may do, whoever saves or withdraws it: a serial number once on a document's side,
// only a serial number in stock goes out, and a serial number brought in stays with its document once it has gone out.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "forms/base/form_rules.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "stock/serials/serial_numbers.h"

#include <set>
#include <tuple>

namespace kavrel {
namespace {

constexpr int Entry = 1, Exit = 2;

/// The stock of a serial row: its own, else its line's.
int stockOf(const Record& serial, const DocumentDraft& draft) {
    if (const int own = serial["STOCKID"].toInt(); own != 0)
        return own;
    for (const Record& line : draft.lines)
        if (line["ITEMNO"].toInt() == serial["ROOTRECEIPTITEMNO"].toInt())
            return line["STOCKID"].toInt();
    return 0;
}

/// A serial row names its serial number by key, else by number.
QString serialOf(const Record& serial) {
    const int key = serial["STOCKSERIESID"].toInt();
    return key != 0 ? QString::number(key) : serial["SERIESNO"].toString().trimmed();
}

/// The entry and exit dialogs take a serial number once: a draft that brings one twice on a side of the document is
/// refused as they refuse it.
void refuseRepeatedSerials(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    std::set<std::tuple<int, int, QString>> seen;
    for (const Record& serial : draft.serials) {
        const QString named = serialOf(serial);
        if (named.isEmpty())
            continue;
        if (!seen.emplace(stockOf(serial, draft), serial["ENTRYEXIT"].toInt(), named).second) {
            const QString number = serial["SERIESNO"].toString().trimmed();
            findings.push_back({.text = "Seri No Seri eklenmiş: " + (number.isEmpty() ? named : number)});
            return;
        }
    }
}

/// How often a serial number of the document moved on other documents: exits and entries alternate, so an odd count
/// means that it has gone out since this document brought it in.
const QString movedElsewhere = R"(
    (SELECT COUNT(*) FROM STOCKSERIESTRANS O
     WHERE O.COMPANYID = T.COMPANYID AND O.STOCKSERIESID = T.STOCKSERIESID
       AND NOT (ISNULL(O.ROOT, 0) = :ROOT AND ISNULL(O.ROOTID, 0) = :ID)))";

/// The exit dialog offers only serial numbers in stock: an exit of one that has gone out is refused, but of one that
/// the stored document that the draft changes took out itself.
void refuseSerialsNotInStock(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    QStringList keys;
    for (const Record& serial : draft.serials)
        if (serial["ENTRYEXIT"].toInt() == Exit && serial["STOCKSERIESID"].toInt() != 0)
            keys << QString::number(serial["STOCKSERIESID"].toInt());
    if (keys.isEmpty())
        return;
    TupQuery gone("SELECT S.SERIESNO FROM STOCKSERIES S WHERE" + AliasCompanyCond("S") + " AND S.STOCKSERIESID IN (" +
                      keys.join(',') +
                      ") AND S.STATUS = :GONE AND NOT EXISTS (SELECT 1 FROM STOCKSERIESTRANS T WHERE T.COMPANYID = "
                      "S.COMPANYID AND T.STOCKSERIESID = S.STOCKSERIESID AND T.ROOT = :KIND AND T.ROOTID = :ID AND "
                      "T.ENTRYEXIT = :EXIT) ORDER BY S.SERIESNO",
                  SerialGone, draft.kind, draft.id, Exit);
    if (!gone.IsEmpty())
        findings.push_back({.text = gone["SERIESNO"].AsString() + " Nolu Seri Stokta Yok. Çıkış Yapamazsınız"});
}

void checkSerials(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    const size_t found = findings.size();
    refuseRepeatedSerials(draft, findings);
    if (findings.size() == found)
        refuseSerialsNotInStock(draft, findings);
}

/// A document that brought serial numbers in may not go while one of them has gone out; a change may not let go of
/// such a serial number, as the entry dialog refuses to delete it.
void refuseLettingGoOfUsedSerials(const StoredDocument& stored) {
    if (stored.why != Withdrawal::Change) {
        if (hasTrait(stored.kind, KindTrait::CreatesSerials) && stored.holdsRowsOf("STOCKSERIESTRANS") &&
            TableHasRecord("STOCKSERIESTRANS A JOIN STOCKSERIES B ON B.COMPANYID = A.COMPANYID AND B.STOCKSERIESID "
                           "= A.STOCKSERIESID",
                           AliasCompanyPeriodCond("A") + " AND A.ROOT = :ROOT AND A.ROOTID = :ID AND B.STATUS = :GONE",
                           {stored.kind, stored.id, SerialGone}))
            throw SaveRefused("Kullanılan Seriler Var. Silemezsiniz");
        return;
    }
    if (!stored.replacement || !hasTrait(stored.kind, KindTrait::RefusesDeletingUsedSerials) ||
        !stored.holdsRowsOf("STOCKSERIESTRANS"))
        return;
    std::set<QString> kept;
    for (const Record& serial : stored.replacement->serials)
        if (serial["ENTRYEXIT"].toInt() == Entry)
            kept.insert(serialOf(serial)), kept.insert(serial["SERIESNO"].toString().trimmed());
    TupQuery entered("SELECT T.STOCKSERIESID, S.SERIESNO, " + movedElsewhere +
                         " ELSEWHERE FROM STOCKSERIESTRANS T JOIN STOCKSERIES S ON S.COMPANYID = T.COMPANYID AND "
                         "S.STOCKSERIESID = T.STOCKSERIESID WHERE" +
                         AliasCompanyPeriodCond("T") + " AND T.ROOT = :KIND AND T.ROOTID = :DOC AND T.ENTRYEXIT = :IN",
                     stored.kind, stored.id, stored.kind, stored.id, Entry);
    entered.forEach([&] {
        if (entered["ELSEWHERE"].AsInteger() % 2 == 1 && !kept.contains(entered["STOCKSERIESID"].AsString()) &&
            !kept.contains(entered["SERIESNO"].AsString().trimmed()))
            throw SaveRefused("Bu Seri Kullanılmış Silemezsiniz.");
    });
}

const KindRulesRegistration serialRules{{.check = checkSerials, .withdraw = refuseLettingGoOfUsedSerials}};

} // namespace
} // namespace kavrel
