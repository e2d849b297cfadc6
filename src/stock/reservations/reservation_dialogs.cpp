#include "stock/reservations/reservation_dialogs.h"

#include "core/data/conditions.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/numbers.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "platform/data/memory_data.h"
#include "platform/ui/screen.h"
#include "stock/units/unit_conversion.h"

namespace kavrel {
namespace {

/// The balance of each lot, and what reservations other than the line's own hold of it.
const QString balances = R"(
    SELECT B.*,
        (SELECT SUM(ISNULL(R.QENTRY, 0) - ISNULL(R.QEXIT, 0)) FROM STOCKRESERVE R
         WHERE R.COMPANYID = :COMPANYID AND R.STOCKID = B.STOCKID AND ISNULL(R.STOCKLOTSID, 0) = B.STOCKLOTSID
           AND ISNULL(R.GRADEID, 0) = B.GRADEID AND ISNULL(R.STATUS, 0) IN (0, 2)
           AND NOT (R.ROOT = :ROOT AND R.ROOTID = :ROOTID AND R.ROOTRECEIPTITEMNO = :ROOTITEMNO)) QRESERVE,
        (SELECT SUM(ISNULL(R.QENTRY2, 0) - ISNULL(R.QEXIT2, 0)) FROM STOCKRESERVE R
         WHERE R.COMPANYID = :COMPANYID AND R.STOCKID = B.STOCKID AND ISNULL(R.STOCKLOTSID, 0) = B.STOCKLOTSID
           AND ISNULL(R.GRADEID, 0) = B.GRADEID AND ISNULL(R.STATUS, 0) IN (0, 2)
           AND NOT (R.ROOT = :ROOT AND R.ROOTID = :ROOTID AND R.ROOTRECEIPTITEMNO = :ROOTITEMNO)) QRESERVE2,
        (SELECT SUM(ISNULL(R.QENTRY3, 0) - ISNULL(R.QEXIT3, 0)) FROM STOCKRESERVE R
         WHERE R.COMPANYID = :COMPANYID AND R.STOCKID = B.STOCKID AND ISNULL(R.STOCKLOTSID, 0) = B.STOCKLOTSID
           AND ISNULL(R.GRADEID, 0) = B.GRADEID AND ISNULL(R.STATUS, 0) IN (0, 2)
           AND NOT (R.ROOT = :ROOT AND R.ROOTID = :ROOTID AND R.ROOTRECEIPTITEMNO = :ROOTITEMNO)) QRESERVE3
    FROM (SELECT T.STOCKID, S.STOCKNO, S.STOCKNAME, ISNULL(T.GRADEID, 0) GRADEID, T.DEPOTID,
              ISNULL(T.STOCKLOTSID, 0) STOCKLOTSID, MAX(L.LOTNO) LOTNO, MIN(T.TRANSDATE) TRANSDATE,
              CAST(SUM(ISNULL(T.QENTRY, 0)) - SUM(ISNULL(T.QEXIT, 0)) AS DECIMAL(18, 2)) QUANTITY,
              CAST(SUM(CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR T.TRANSTYPE = 3547 THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END)
                   - SUM(CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR T.TRANSTYPE = 3548 THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END)
                   AS DECIMAL(18, 2)) QUANTITY2,
              CAST(SUM(CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR T.TRANSTYPE = 3547 THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END)
                   - SUM(CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR T.TRANSTYPE = 3548 THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END)
                   AS DECIMAL(18, 2)) QUANTITY3
          FROM STOCKTRANS T
          JOIN STOCK S ON S.COMPANYID = T.COMPANYID AND S.STOCKID = T.STOCKID
          LEFT JOIN STOCKLOTS L ON L.COMPANYID = T.COMPANYID AND L.STOCKLOTSID = T.STOCKLOTSID
          WHERE T.COMPANYID = :COMPANYID AND T.STOCKID = :STOCKID AND T.DEPOTID = :DEPOTID
            AND ISNULL(T.GRADEID, 0) = :GRADEID
          GROUP BY T.STOCKID, S.STOCKNO, S.STOCKNAME, ISNULL(T.GRADEID, 0), T.DEPOTID, ISNULL(T.STOCKLOTSID, 0)) B
    WHERE B.QUANTITY > 0
    ORDER BY B.TRANSDATE, B.STOCKLOTSID)";

} // namespace

TfrmStokRezervasyon::TfrmStokRezervasyon()
    : tmpStokList(add<TupMemoryData>("tmpStokList")), qryStokList(add<TupQuery>("qryStokList")) {}

void TfrmStokRezervasyon::define() {
    Caption = "Stok Rezervasyon";
    WindowSize = {1100, 480};
    qryStokList.sql(balances);
    tmpStokList.like(qryStokList).describe();
    tmpStokList.with({{"NEWRESERVE", ftFloat, 0, "Rezervasyon"},
                      {"NEWRESERVE2", ftFloat, 0, "Rezervasyon2"},
                      {"NEWRESERVE3", ftFloat, 0, "Rezervasyon3"},
                      {"STATUS", ftInteger},
                      {"EMPLOYEEID", ftInteger}});
    for (const auto& [name, caption] : {std::pair{"QUANTITY", "Eldeki Miktar"},
                                        {"QUANTITY2", "Eldeki Miktar2"},
                                        {"QUANTITY3", "Eldeki Miktar3"},
                                        {"QRESERVE", "Rezerve Miktar"},
                                        {"QRESERVE2", "Rezerve Miktar2"},
                                        {"QRESERVE3", "Rezerve Miktar3"}})
        tmpStokList[name].DisplayLabel = caption;
    for (const auto& [name, caption] : {std::pair{"KULMIKTAR", "Kullanılabilir Miktar"},
                                        {"KULMIKTAR2", "Kullanılabilir Miktar2"},
                                        {"KULMIKTAR3", "Kullanılabilir Miktar3"}})
        tmpStokList.calculated(name, ftFloat).DisplayLabel = caption;
    tmpStokList.OnCalcFields += [this] {
        double pending = 0;
        if (tempRezerve) {
            const int row = tempRezerve->findRow("STOCKID;STOCKLOTSID",
                                                 {tmpStokList["STOCKID"].value(), tmpStokList["STOCKLOTSID"].value()});
            pending = row < 0 ? 0 : tempRezerve->valueAt(row, (*tempRezerve)["QENTRY"]).toDouble();
        }
        tmpStokList["KULMIKTAR"] = tmpStokList["QUANTITY"].AsFloat() - tmpStokList["QRESERVE"].AsFloat() - pending;
        tmpStokList["KULMIKTAR2"] = tmpStokList["QUANTITY2"].AsFloat() - tmpStokList["QRESERVE2"].AsFloat();
        tmpStokList["KULMIKTAR3"] = tmpStokList["QUANTITY3"].AsFloat() - tmpStokList["QRESERVE3"].AsFloat();
    };
    tmpStokList.BeforePost += [this] {
        if (tmpStokList["STATUS"].AsInteger() == 0)
            tmpStokList["STATUS"] = 2;
        if (tmpStokList["EMPLOYEEID"].IsNull())
            tmpStokList["EMPLOYEEID"] = session().EmployeeId;
    };
    for (const char* name : {"NEWRESERVE", "NEWRESERVE2", "NEWRESERVE3"})
        tmpStokList[name].OnChange += [this, name] { reserveChanged(name); };

    layout({
        Grid{tmpStokList,
             {{"STOCKNO", "Stok No"},
              {"STOCKNAME", "Stok Adı"},
              {"LOTNO", "Lot No"},
              {"TRANSDATE", "Tarih"},
              {"QUANTITY", "Eldeki Miktar", Footer::Sum},
              Column{"QUANTITY2", "Eldeki Miktar2"}.hidden(),
              Column{"QUANTITY3", "Eldeki Miktar3"}.hidden(),
              {"QRESERVE", "Rezerve Miktar", Footer::Sum},
              Column{"QRESERVE2", "Rezerve Miktar2"}.hidden(),
              Column{"QRESERVE3", "Rezerve Miktar3"}.hidden(),
              {"KULMIKTAR", "Kullanılabilir Miktar", Footer::Sum},
              Column{"KULMIKTAR2", "Kullanılabilir Miktar2"}.hidden(),
              Column{"KULMIKTAR3", "Kullanılabilir Miktar3"}.hidden(),
              Column{"NEWRESERVE", "Rezervasyon", Footer::Sum}.editable(),
              Column{"NEWRESERVE2", "Rezervasyon2"}.editable().hidden(),
              Column{"NEWRESERVE3", "Rezervasyon3"}.editable().hidden()}}
            .fitColumns()
            .named("dbgStokList"),
        Inline{Button{"btnIptal", "Rezervasyonları İptal Et",
                      [this] {
                          for (DataSet& row : tmpStokList) {
                              row.Edit();
                              for (const char* name : {"NEWRESERVE", "NEWRESERVE2", "NEWRESERVE3"})
                                  row[name] = 0;
                              row.Post();
                          }
                      }}
                   .icon("cancel"),
               Stretch{}, OkButton{[this] { refuseBeyondAvailable(); }}, CancelButton{}},
    });
}

void TfrmStokRezervasyon::Acilis() {
    // The rows are the lots that there are; none is added or removed.
    GridView& grid = get<TupAdvGrid>("dbgStokList").view();
    grid.Inserting = false;
    grid.Deleting = false;
    qryStokList.open(session().CompanyId, Root, RootId, RootReceiptItemNo, StokId, DepotId, GradeId);
    const Override quiet(converting_, true);
    tmpStokList.LoadFromDataSet(qryStokList);
}

void TfrmStokRezervasyon::refuseBeyondAvailable() {
    const double available = tmpStokList["KULMIKTAR"].AsFloat(), reserving = tmpStokList["NEWRESERVE"].AsFloat();
    if (!SameFloat(available, reserving) && available < reserving) {
        MsgUyar("Seçilen Depoda Rezerve edilecek miktar bulunamadı.");
        tmpStokList.Cancel();
        throw Abort();
    }
    tmpStokList.CheckBrowseMode();
}

/// A reservation beyond what is available is refused; the other two units follow from the one typed.
void TfrmStokRezervasyon::reserveChanged(const QString& fieldName) {
    if (converting_ || !Showing())
        return;
    refuseBeyondAvailable();
    if (!tmpStokList.editing())
        tmpStokList.Edit();
    const Override once(converting_, true);
    BirimCevrimleri(tmpStokList, fieldName);
}

// Blocking the stock of an order's lines

namespace {

class TfrmStokBlok final : public Form {
public:
    int receiptId = 0;

private:
    void define() override {
        Caption = "Stok Bloklama";
        WindowSize = {900, 460};
        lines.with({{"ITEMNO", ftSmallint, 0, "Sıra No"},
                    {"STOCKID", ftInteger, 0, "Stok Ref."},
                    {"STOCKNO", ftWideString, 50, "Stok No"},
                    {"STOCKNAME", ftWideString, 150, "Stok Adı"},
                    {"QUANTITY", ftFloat, 0, "Miktar"},
                    {"QUANTITY2", ftFloat, 0, "Miktar 2"},
                    {"QUANTITY3", ftFloat, 0, "Miktar 3"},
                    {"LASTDATE", ftDateTime, 0, "Geçerlilik Tarihi"},
                    {"SEC", ftBoolean, 0, "Seç"}});
        lines["LASTDATE"].Required = true;
        lines.BeforePost += [this] {
            if (lines["LASTDATE"].IsNull())
                lines["LASTDATE"] = QDateTime(ServerDate(), {});
        };
        choice.with({{"ALL", ftBoolean, 0, "Tümünü Seç"}, {"LASTDATE", ftDateTime, 0, "Geçerlilik Tarihi"}});
        choice["ALL"].OnChange += [this] {
            for (DataSet& line : lines) {
                line.Edit();
                line["SEC"] = choice["ALL"].AsBoolean();
                line.Post();
            }
        };
        choice["LASTDATE"].OnChange += [this] {
            for (DataSet& line : lines) {
                line.Edit();
                line["LASTDATE"] = choice["LASTDATE"];
                line.Post();
            }
        };
        layout({
            Inline{Check{"ALL", "Tümünü Seç"}.on(choice), DateEdit{"LASTDATE", "Geçerlilik Tarihi"}.on(choice),
                   Stretch{}},
            Grid{lines,
                 {Column{"SEC", "Seç"}.editable(),
                  {"ITEMNO", "Sıra No"},
                  {"STOCKNO", "Stok No"},
                  {"STOCKNAME", "Stok Adı"},
                  {"QUANTITY", "Miktar"},
                  Column{"QUANTITY2", "Miktar 2"}.hidden(),
                  Column{"QUANTITY3", "Miktar 3"}.hidden(),
                  Column{"LASTDATE", "Geçerlilik Tarihi"}.editable()}}
                .fitColumns()
                .named("dbgOrdersItem"),
            Buttons{OkButton{[this] { SaveBlockages(); }}, CancelButton{}},
        });
    }

    void FormShow() override {
        for (TupMemoryData* table : {&lines, &choice})
            if (!table->Active())
                table->Open();
        choice.Append();
        const bool blocked =
            db().scalar("SELECT COUNT(*) FROM STOCKBLOCKAGE WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID",
                        receiptId)
                .toInt() > 0;
        TupQuery items("SELECT * FROM VE_ORDERSITEM WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID" +
                           (blocked ? "" : " AND STATUS = 2") + " ORDER BY ITEMNO",
                       receiptId);
        lines.LoadFromDataSet(items);
        LoadBlockages();
        GridView& grid = get<TupAdvGrid>("dbgOrdersItem").view();
        grid.Inserting = false;
        grid.Deleting = false;
    }

    void LoadBlockages() {
        for (DataSet& stored : TupQuery("SELECT ITEMNO, LASTDATE FROM STOCKBLOCKAGE WHERE " + CompanyPeriodCond() +
                                            " AND RECEIPTID = :ID",
                                        receiptId)) {
            if (!lines.Locate("ITEMNO", stored["ITEMNO"].value()))
                continue;
            lines.Edit();
            lines["SEC"] = true;
            if (stored["LASTDATE"].AsDateTime().isValid())
                lines["LASTDATE"] = stored["LASTDATE"];
            lines.Post();
        }
        lines.First();
    }

    /// The stored blockages are replaced at once, so that none is lost or doubled by a failure halfway.
    void SaveBlockages() {
        lines.CheckBrowseMode();
        inTransaction([this] {
            db().execute("DELETE FROM STOCKBLOCKAGE WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID", receiptId);
            TupQuery stored;
            stored.sql("SELECT * FROM STOCKBLOCKAGE WHERE " + CompanyPeriodCond() + " AND RECEIPTID = :ID")
                .open(receiptId);
            for (int row = 0; row < lines.rowCount(); ++row) {
                if (!lines.valueAt(row, lines["SEC"]).toBool())
                    continue;
                stored.Append();
                for (Field* field : lines.Fields())
                    if (stored.has(field->FieldName()))
                        stored[field->FieldName()] = lines.valueAt(row, *field);
                stored["RECEIPTID"] = receiptId;
                stored["COMPANYID"] = session().CompanyId;
                stored["CPERIODID"] = session().CPeriodId;
                DNTableBeforePostEvent(stored);
                stored.Post();
            }
        });
    }

    TupMemoryData& lines = add<TupMemoryData>("tmpOrdersItem");
    TupMemoryData& choice = add<TupMemoryData>("tmpChoice");
};

const RegisterForm<TfrmStokBlok> blockage{"TfrmStokBlok"};
const RegisterForm<TfrmStokRezervasyon> reservation{"TfrmStokRezervasyon"};

} // namespace

void ShowOrderStockBlockForm(int receiptId) {
    const Owned<> form = makeFormWithCode("TfrmStokBlok", OrderStockBlockCode);
    auto& window = dynamic_cast<TfrmStokBlok&>(*form);
    window.receiptId = receiptId;
    window.ShowModal();
}

} // namespace kavrel
