// The campaigns of the company as INTER registers read them, the stocks left out of campaigns and points, and the
// special prices of instalment campaigns.
#include "core/messages/status.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "pos/files/record_fields.h"
#include "pos/files/register_files.h"
#include "pos/inter/inter_files.h"
#include "pos/library/pos_library.h"

namespace kavrel::pos {

QString promotionRecord(const Campaign& c) {
    const QString mh = c.mh == "E" ? "M" : "H", nh = c.nh == "E" ? "N" : "H";
    const QString plu = Z(c.plu, 6), promotionPlu = Z(c.promotionPlu, 6);
    const QString quantityLimit = c.quantityLimit < 1 ? QString("--") : Z(c.quantityLimit, 2);
    const QString period = c.start.toString("dd-MM-yyyy HH:mm:ss") + " " + c.stop.toString("dd-MM-yyyy HH:mm:ss");
    QStringList fields;
    switch (c.type) {
    case 1:
        fields = {"P1", mh, Z2(c.limit, 10), Z(c.discount, 2), Z2(c.total, 10), c.actCondition, nh};
        break;
    case 2:
        fields = {"P2", mh, Z(c.quantity, 2), plu, Z(c.discount, 2), Z2(c.total, 10), quantityLimit, c.actCondition};
        break;
    case 3:
    case 10:
        fields = {c.type == 3 ? "P3" : "PA",
                  mh,
                  plu,
                  quantityLimit,
                  promotionPlu,
                  Z(c.quantity, 2),
                  Z2(c.specialPrice, 10),
                  c.actCondition};
        break;
    case 4:
        fields = {"P4", mh, Z2(c.total, 10), Z(c.quantity, 2), promotionPlu, Z2(c.specialPrice, 10), c.actCondition};
        break;
    case 5:
        fields = {"P5",
                  mh,
                  Z2(c.total, 10),
                  "N/" + QString::number(c.cashDiscount),
                  "K/" + QString::number(c.cardDiscount),
                  c.actCondition};
        break;
    case 6:
        fields = {"P6", mh, Z(c.storehouseId, 4), Z(c.discount, 2), Z2(c.total, 10), "E", c.actCondition};
        break;
    case 7:
        // Two characters of the amount: its whole part, as the register takes it.
        fields = {"P7",
                  mh,
                  Z(c.groupCode.left(4), 4),
                  Z2(c.limit, 10),
                  Z(c.discount, 2),
                  Z(priceParts(c.total).integer, 2),
                  promotionPlu,
                  Z(c.quantity, 2),
                  Z2(c.specialPrice, 10),
                  c.actCondition};
        break;
    case 8:
        fields = {"P8",
                  mh,
                  Z(c.specCode4, 4),
                  Z(c.quantity, 2),
                  Z(c.promotionSpecCode4, 4),
                  Z(priceParts(c.limit).integer, 2),
                  c.actCondition};
        break;
    case 9:
        fields = {"P9",
                  mh,
                  Z(c.promotionNo, 4),
                  A(c.description, 25),
                  Z(c.specCode4, 4),
                  Z(c.quantity, 2),
                  Z2(c.limit, 10),
                  Z2(c.total, 10),
                  c.actCondition};
        break;
    default:
        return {};
    }
    fields << period;
    return fields.join(",");
}

namespace {

/// Campaigns without a stock filter give a row per item, the others a row per stock of the filtered group.
QString campaignsSql(const QString& types, const QString& order) {
    const QString columns = "A.PROMOTYPE, A.STOCKIDPROMO AS PROMOPLUNO, A.QTY, A.QTYLIMIT, A.STOREHOUSEID, "
                            "A.NDISCOUNT, A.CDISCOUNT, A.TOTAL, A.DISCOUNT, A.MH, A.NH, A.LIMIT, A.ACTCONDITION, "
                            "A.STARTDATETIME, A.STOPDATETIME, A.SC4, A.PSC4, A.SPECPRICE, A.PROMONO, A.PROMODESC, "
                            "LEFT(A.GROUPCODE, 4) AS GK";
    return "SELECT * FROM (SELECT CASE WHEN ISNULL(A.STOCKID, 0) = 0 THEN B.STOCKID ELSE A.STOCKID END AS PLUNO, " +
           columns +
           " FROM STOCKCAMPAING A INNER JOIN STOCKCAMPAINGITEM B ON B.COMPANYID = A.COMPANYID AND "
           "B.STOCKCAMPAINGID = A.STOCKCAMPAINGID WHERE A.COMPANYID = :CI AND ISNULL(A.STOCKFILTER, '') = '' AND " +
           types + " UNION ALL SELECT S.STOCKID AS PLUNO, " + columns +
           " FROM STOCKCAMPAING A INNER JOIN STOCK S ON S.COMPANYID = A.COMPANYID AND S.GROUPCODE = A.STOCKFILTER "
           "WHERE A.COMPANYID = :CI AND ISNULL(A.STOCKFILTER, '') <> '' AND " +
           types + ") X ORDER BY " + order;
}

std::vector<Campaign> campaigns(const QString& types, const QString& order) {
    const sql::Result found = db().select(campaignsSql(types, order), session().CompanyId);
    const auto at = [&](const char* name) { return found.indexOf(name); };
    std::vector<Campaign> rows;
    for (const Values& row : found.rows)
        rows.push_back({.type = row[at("PROMOTYPE")].toInt(),
                        .plu = row[at("PLUNO")].toInt(),
                        .promotionPlu = row[at("PROMOPLUNO")].toInt(),
                        .quantity = row[at("QTY")].toInt(),
                        .quantityLimit = row[at("QTYLIMIT")].toInt(),
                        .storehouseId = row[at("STOREHOUSEID")].toInt(),
                        .cashDiscount = row[at("NDISCOUNT")].toInt(),
                        .cardDiscount = row[at("CDISCOUNT")].toInt(),
                        .total = row[at("TOTAL")].toDouble(),
                        .discount = row[at("DISCOUNT")].toInt(),
                        .mh = row[at("MH")].toString(),
                        .nh = row[at("NH")].toString(),
                        .limit = row[at("LIMIT")].toDouble(),
                        .actCondition = row[at("ACTCONDITION")].toString(),
                        .start = row[at("STARTDATETIME")].toDateTime(),
                        .stop = row[at("STOPDATETIME")].toDateTime(),
                        .specCode4 = row[at("SC4")].toString(),
                        .promotionSpecCode4 = row[at("PSC4")].toString(),
                        .specialPrice = row[at("SPECPRICE")].toDouble(),
                        .promotionNo = row[at("PROMONO")].toInt(),
                        .description = row[at("PROMODESC")].toString(),
                        .groupCode = row[at("GK")].toString()});
    return rows;
}

} // namespace

void InterFiles::SendPromosyon(const QString& registerNo) {
    const Register kasa = readRegister(registerNo);
    const QString folder = GetPosGenelYol(kasa);

    const sql::Result instalments =
        db().select("SELECT A.STARTDATETIME, A.STOPDATETIME, B.STOCKID, B.STOCKNAME, B.PRICE, B.COUNT FROM "
                    "STOCKCAMPAING A INNER JOIN VE_STOCKCAMPAINGITEM B ON B.COMPANYID = A.COMPANYID AND "
                    "B.STOCKCAMPAINGID = A.STOCKCAMPAINGID WHERE A.COMPANYID = :CI AND A.PROMOTYPE = -1 ORDER BY "
                    "A.STOCKCAMPAINGID, B.ITEMNO",
                    session().CompanyId);
    if (!instalments.rows.empty()) {
        ShowBusyStatus("Promosyon Özel Fiyat Uygulanacak Ürünler Aktarılıyor.");
        RecordFile file(folder + "URUNTKST.DAT");
        int recordNo = 0;
        for (const Values& row : instalments.rows) {
            ++recordNo;
            ShowChildProgress(recordNo, QString::number(recordNo) + ". Promosyon Aktarılıyor",
                              static_cast<int>(instalments.rows.size()));
            file.line(instalmentPriceLine(row[2].toInt(), row[3].toString(), row[4].toDouble(), row[1].toDateTime(),
                                          row[5].toInt()));
        }
        file.close();
        DosyaAdiDegistir(kasa, "URUNTKST.DAT");
    }

    const sql::Result excluded =
        db().select("SELECT STOCKID FROM STOCKNOCAMPAING WHERE COMPANYID = :CI ORDER BY STOCKID", session().CompanyId);
    if (!excluded.rows.empty()) {
        ShowBusyStatus("Promosyon Uygulanmayacak Ürünler Aktarılıyor.");
        RecordFile promotions(folder + "NOPROMO.DAT"), points(folder + "NOPUAN.DAT");
        for (const Values& row : excluded.rows) {
            promotions.line(Z(row[0].toInt(), 6));
            points.line(Z(row[0].toInt(), 6));
        }
        promotions.close();
        points.close();
        DosyaAdiDegistir(kasa, "NOPROMO.DAT");
        DosyaAdiDegistir(kasa, "NOPUAN.DAT");
    }

    const std::vector<Campaign> others = campaigns("ISNULL(A.PROMOTYPE, 0) <> 4", "PLUNO, STOPDATETIME DESC");
    const std::vector<Campaign> totals = campaigns("A.PROMOTYPE = 4", "TOTAL DESC");
    if (others.empty() && totals.empty()) {
        HideBusyStatus();
        return;
    }
    ShowBusyStatus("Promosyonlar Ürünleri Aktarılıyor.");
    RecordFile file(folder + "PROMO.DAT");
    const int count = static_cast<int>(others.size() + totals.size());
    int position = 0;
    for (const std::vector<Campaign>* rows : {&others, &totals})
        for (const Campaign& campaign : *rows) {
            ++position;
            ShowChildProgress(position, recordProgressText(position, QString::number(campaign.plu)), count);
            if (const QString record = campaign.type > 0 ? promotionRecord(campaign) : QString(); !record.isEmpty())
                file.line(record);
        }
    file.close();
    DosyaAdiDegistir(kasa, "PROMO.DAT");
    HideBusyStatus();
}

} // namespace kavrel::pos
