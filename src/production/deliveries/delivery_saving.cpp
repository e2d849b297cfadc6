// What the save of a production delivery does beside its header and lines, whoever saves it: its number, the content
// that its package type asks for, its packages and their rolls delivered while it holds them, and the packing materials
// of its package type, which leave stock once a delivery.
#include "production/deliveries/delivery_saving.h"

#include "core/data/number_series.h"
#include "core/documents/root_record.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/saving/document_rules.h"
#include "documents/saving/document_save.h"
#include "documents/saving/kind_rules.h"
#include "forms/library/card_facts.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/data/query.h"
#include "posting/engine/movement_rows.h"
#include "posting/engine/undo.h"
#include "production/deliveries/delivery_rules.h"

#include <cmath>

namespace kavrel::production {
namespace {

constexpr int PackingMaterial = 3540;
enum PackageState { NotDelivered = 2, Delivered = 3 };

/// The packages that the delivery stored under `id` holds, as a condition on PPACKAGEID.
const char* packagesOfDelivery = R"(
    PPACKAGEID IN (SELECT PPACKAGEID FROM PDELIVERYPACK WHERE COMPANYID = :CI AND CPERIODID = :PI
        AND PDELIVERYID = :ID))";

/// The rolls of the packages on the stored delivery, and then the packages themselves.
void setStateOfPackagesOn(int delivery, PackageState state) {
    for (const char* table : {"PROLLPRO", "PTHREADROLL", "PPACKAGE"})
        db().execute(
            QString("UPDATE %1 SET STATUS = :STATUS WHERE COMPANYID = :CI AND CPERIODID = :PI AND ").arg(table) +
                packagesOfDelivery,
            int(state), session().CompanyId, session().CPeriodId, delivery);
}

/// A package that the delivery holds, which another delivery or package holds meanwhile, goes on no second one.
void refuseClosedPackages(int delivery) {
    const TupQuery closed(QString("SELECT TOP 1 PPACKAGENO FROM PPACKAGE WHERE COMPANYID = :CI AND CPERIODID = :PI "
                                  "AND STATUS <> 2 AND ") +
                              packagesOfDelivery,
                          session().CompanyId, session().CPeriodId, delivery);
    if (!closed.IsEmpty())
        throw SaveRefused(closed["PPACKAGENO"].AsString() + " Nolu Paket Sevk Edilmiş. Kaydedemezsiniz");
}

bool takenOver(int delivery) {
    return db().scalar("SELECT COUNT(*) FROM PDELIVERYTRANS WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                       "RECEIPTID = :ID",
                       session().CompanyId, session().CPeriodId, delivery)
               .toInt() > 0;
}

/// A package type names how much of each stock one delivery holds: the first stock that differs refuses.
void checkContent(const DocumentDraft& draft, std::vector<SaveFinding>& findings) {
    const int type = draft.header["STOCKPACKAGEID"].toInt();
    if (type <= 0)
        return;
    const TupQuery content("SELECT * FROM VE_STOCKPACKAGESTOCK WHERE COMPANYID = :CI AND STOCKPACKAGEID = :ID "
                           "AND PACKAGESTOCK = 1",
                           session().CompanyId, type);
    for (DataRow row : content.rows()) {
        double inside = 0;
        for (const Record& line : draft.lines)
            if (line["STOCKID"].toInt() == row["STOCKID"].AsInteger() &&
                line["GRADEID"].toInt() == row["GRADEID"].AsInteger())
                inside += line["QUANTITY"].toDouble();
        if (std::abs(inside - row["QUANTITY"].AsFloat()) > 1e-9) {
            findings.push_back({.text = "Paketleme Tanımlarında " + row["STOCKNO"].AsString() + " " +
                                        row["GRADENAME"].AsString() + " Stoğun Paket İçi Miktarı " +
                                        row["QUANTITY"].DisplayText() + " Olmalı. \r Paket İçinde " +
                                        formatNumber(inside, "###,##0.#") + " Var."});
            return;
        }
    }
}

/// The number of the document type's series; else the next free one, or the next of the dated series of the
/// delivery's day.
QString numberOf(const DataSet& header) {
    if (const int type = header["RECEIPTTYPE"].AsInteger(); type > 0)
        if (const QString typed = KartNoDuzenleTipli(type); !typed.trimmed().isEmpty())
            return typed;
    if (isSwitchOn("YESNO_PDELNOAUTOINC")) {
        const QString next = GetKartLastNo("VE_PDELIVERY", "PDELIVERYNO");
        return next.isEmpty() ? QString("00000001") : next;
    }
    return GetKartLastNoTarih("VE_PDELIVERY", "PDELIVERYNO", header["TRANSDATE"].AsDate());
}

/// The materials that the package type wraps one delivery in leave stock once a delivery, however many packages it
/// holds, and replace those of an earlier save.
void postPackingMaterials(const TRootRecord& delivery, const DataSet& header) {
    EntegreGeriAl(DeliveryKind, delivery.RootId, {"STOCKTRANS"});
    const int type = header["STOCKPACKAGEID"].AsInteger();
    if (type <= 0)
        return;
    const TupQuery materials("SELECT * FROM VE_STOCKPACKAGESTOCK WHERE COMPANYID = :CI AND STOCKPACKAGEID = :ID "
                             "AND ISNULL(PACKAGESTOCK, 0) = 0",
                             session().CompanyId, type);
    MovementRows rows("STOCK");
    for (DataRow material : materials.rows())
        rows.append({{"STOCKID", material["STOCKID"].value()},
                     {"GRADEID", material["GRADEID"].value()},
                     {"DEPOTID", material["DEPOTID"].value()},
                     {"TRANSDATE", header["TRANSDATE"].value()},
                     {"QEXIT", material["QUANTITY"].value()},
                     {"QENTRY", 0},
                     {"DESCRIPTION", delivery.RootNo + " Nolu Üretim Sevkiyatta Kullanıldı"},
                     {"TRANSTYPE", PackingMaterial},
                     {"ROOT", DeliveryKind},
                     {"ROOTID", delivery.RootId},
                     {"ROOTRECEIPTNO", delivery.RootNo},
                     {"ROOTRECEIPTITEMNO", -1}});
    rows.write();
}

const KindRulesRegistration deliveries{{
    .kinds = {DeliveryKind},
    .checksNoStock = true,
    .check = checkContent,
    // A delivery that a dispatch or a transfer took over stays; the packages and rolls of one that goes or changes are
    // open again until the change holds them anew.
    .withdraw =
        [](const StoredDocument& stored) {
            if (stored.why != Withdrawal::Change && takenOver(stored.id))
                throw SaveRefused("Bu Sevkiyat İrsaliyelere Alınmış Silemezsiniz");
            setStateOfPackagesOn(stored.id, NotDelivered);
            if (stored.why == Withdrawal::Change)
                return;
            for (const char* table : {"PDELIVERYPACK", "PDELIVERYORDERS", "PDELIVERYPLANTRANS"})
                db().execute(QString("DELETE FROM %1 WHERE COMPANYID = :CI AND CPERIODID = :PI AND PDELIVERYID = :ID")
                                 .arg(table),
                             session().CompanyId, session().CPeriodId, stored.id);
        },
    // With the books held, so that a save that fails takes no number from the document type's series.
    .number = [](const QString&, const DocumentInSave& delivery) { return numberOf(delivery.header); },
    // Whether a dispatch ships the delivery is the dispatch's to say: a change keeps the state stored, which one may
    // have given it while the delivery was being changed.
    .beforeHeader =
        [](const DocumentInSave& delivery) {
            if (delivery.draft.id > 0)
                delivery.header["DELIVERYSTATUS"] =
                    db().scalar("SELECT DELIVERYSTATUS FROM PDELIVERY WHERE COMPANYID = :CI AND CPERIODID = :PI AND "
                                "PDELIVERYID = :ID",
                                session().CompanyId, session().CPeriodId, delivery.draft.id);
        },
    // With the books held, the packages of a change given back: each is still open.
    .afterLines =
        [](const WrittenDocument& written, const DocumentInSave&) {
            refuseClosedPackages(written.id);
            setStateOfPackagesOn(written.id, Delivered);
        },
    // It moves only its packing materials; its goods leave stock with the dispatch that takes it over.
    .posts = [](const TRootRecord& delivery,
                const DocumentInSave& document) { postPackingMaterials(delivery, document.header); },
}};

} // namespace

void draftAsDelivery(DocumentDraft& draft, std::vector<Record> packages, std::vector<Record> orderLinks,
                     std::vector<Record> planLinks) {
    draft.kind = DeliveryKind;
    draft.table = "PDELIVERY";
    // Noted in the change log as its screen reads it.
    if (draft.headerLogTable.isEmpty())
        draft.headerLogTable = "VE_PDELIVERY";
    if (draft.linesLogTable.isEmpty())
        draft.linesLogTable = "VE_PDELIVERYITEM";
    int transItemNo = 0;
    for (Record& link : planLinks)
        link["TRANSITEMNO"] = ++transItemNo;
    draft.rows.push_back(
        {.table = "PDELIVERYPACK", .rows = std::move(packages), .byColumn = "PDELIVERYID", .name = "qryPDeliveryPack"});
    draft.rows.push_back(
        {.table = "PDELIVERYORDERS", .rows = std::move(orderLinks), .byColumn = "PDELIVERYID", .name = "qryDOrders"});
    draft.rows.push_back({.table = "PDELIVERYPLANTRANS",
                          .rows = std::move(planLinks),
                          .byColumn = "PDELIVERYID",
                          .name = "qryPDeliveryPlanTrans"});
}

std::vector<Record> linesOfPackages(const QList<int>& packageIds) {
    if (packageIds.isEmpty())
        return {};
    QStringList ids;
    for (const int id : packageIds)
        ids << QString::number(id);
    const bool perPackageLine = isSwitchOn("YESNO_STOCKMERGEPACK");
    const QString groups = perPackageLine ? "I.PPACKAGEID, I.ITEMNO, I.STOCKID, I.GRADEID" : "I.STOCKID, I.GRADEID";
    const TupQuery sums(QString(R"(
        SELECT %1, MAX(S.STOCKNO) STOCKNO, MAX(S.STOCKNAME) STOCKNAME, MAX(S.STOCKTYPE) STOCKTYPE,
            SUM(I.QUANTITY) AS QUANTITY, SUM(I.QUANTITY2) AS QUANTITY2, SUM(I.QUANTITY3) AS QUANTITY3
        FROM PPACKAGEITEM I JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
        WHERE I.COMPANYID = :CI AND I.CPERIODID = :PI AND I.PPACKAGEID IN (%2)
        GROUP BY %1 ORDER BY %1)")
                            .arg(groups, ids.join(',')),
                        session().CompanyId, session().CPeriodId);
    std::vector<Record> lines;
    for (DataRow sum : sums.rows()) {
        Record line;
        for (const char* name :
             {"STOCKID", "STOCKNO", "STOCKNAME", "STOCKTYPE", "GRADEID", "QUANTITY", "QUANTITY2", "QUANTITY3"})
            line[name] = sum[name].value();
        line["ITEMNO"] = static_cast<int>(lines.size()) + 1;
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<Record> orderLinksOfPackageRows(const QList<int>& packageIds, const std::vector<Record>& lines) {
    std::vector<PackedItems> packages;
    for (const int package : packageIds) {
        const TupQuery rows("SELECT STOCKID, ORDERSID, ORDERSITEMNO, QUANTITY, QUANTITY2, QUANTITY3 FROM "
                            "VE_PPACKAGEITEM WHERE COMPANYID = :CI AND CPERIODID = :PI AND PPACKAGEID = :ID "
                            "ORDER BY ITEMNO",
                            session().CompanyId, session().CPeriodId, package);
        PackedItems& items = packages.emplace_back();
        for (DataRow item : rows.rows())
            items.push_back({item["STOCKID"].AsInteger(), item["ORDERSID"].AsInteger(),
                             item["ORDERSITEMNO"].AsInteger(), item["QUANTITY"].AsFloat(), item["QUANTITY2"].AsFloat(),
                             item["QUANTITY3"].AsFloat()});
    }
    std::vector<DeliveryLine> numbered;
    for (const Record& line : lines)
        numbered.push_back({line["ITEMNO"].toInt(), line["STOCKID"].toInt()});
    std::vector<Record> links;
    for (const OrderLink& link : orderLinksOfPackages(packages, numbered))
        links.push_back({{"ITEMNO", link.itemNo},
                         {"ORDERSID", link.orderId},
                         {"ORDERSITEMNO", link.orderItemNo},
                         {"QUANTITY", link.quantity},
                         {"QUANTITY2", link.quantity2},
                         {"QUANTITY3", link.quantity3}});
    return links;
}

} // namespace kavrel::production
