#include "stock/status/status_details.h"

#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "forms/grids/saved_views.h"
#include "forms/library/variant_matrix.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"
#include "stock/lots/lot_blockage.h"
#include "stock/status/stock_figures.h"

namespace kavrel {
namespace {

constexpr auto nonZeroLots = " HAVING ISNULL(SUM(isNull(T.QENTRY,0)) - Sum(IsNull(T.QEXIT,0)),0) <> 0";
constexpr auto positiveLots = " HAVING ISNULL(SUM(isNull(T.QENTRY,0)) - Sum(IsNull(T.QEXIT,0)),0) > 0";

QString lotsSql(const QString& having) {
    const bool byPeriod = session().HasOtherPeriods();
    return QString(R"(
        SELECT %1, T.STOCKLOTSID, T.STOCKLOTSID LOTREF, L.DESCRIPTION, T.DEPOTID, L.LOTNO, L.OPPLOTNO, L.BATCHNO, L.ACTID, L.ACTNO, L.ACTNAME,
               L.ROOTPORDERSID, L.GRADEID, L.GRADENAME, L.QUALITYDOCNO, L.OPPQUALITYDOCNO,
               SUM(ISNULL(T.QENTRY, 0)) ENTRYSUM, SUM(ISNULL(T.QEXIT, 0)) EXITSUM,
               SUM(ISNULL(T.QENTRY, 0)) - SUM(ISNULL(T.QEXIT, 0)) QREM, %2
          FROM STOCKTRANS T
          JOIN VE_STOCKLOTS L ON L.STOCKLOTSID = T.STOCKLOTSID AND L.COMPANYID = T.COMPANYID AND L.STOCKID = T.STOCKID
         WHERE L.STOCKID = :STOCKID AND %3
         GROUP BY %4T.STOCKLOTSID, L.DESCRIPTION, T.DEPOTID, L.LOTNO, L.OPPLOTNO, L.BATCHNO, L.ACTID, L.ACTNO, L.ACTNAME,
               L.ROOTPORDERSID, L.GRADEID, L.GRADENAME, L.QUALITYDOCNO, L.OPPQUALITYDOCNO)")
               .arg(byPeriod ? "T.CPERIODID" : "0 CPERIODID", quantitySums(), AliasCompanyCond("L"),
                    byPeriod ? "T.CPERIODID, " : "") +
           having + " ORDER BY L.LOTNO";
}

QString shelvesSql() {
    return R"(
        SELECT T.STOREHOUSEID, L.DESCRIPTION, T.STOCKLOTSID, T.DEPOTID, T.LOTNO, T.OPPLOTNO, T.BATCHNO, T.GRADEID,
               T.GRADENAME, S.STOREHOUSENO, S.STOREHOUSENAME,
               SUM(ISNULL(T.QENTRY, 0)) ENTRYSUM, SUM(ISNULL(T.QEXIT, 0)) EXITSUM,
               SUM(ISNULL(T.QENTRY, 0)) - SUM(ISNULL(T.QEXIT, 0)) QREM
          FROM VE_STOREHOUSETRANS T
          JOIN VE_STOCK L ON L.COMPANYID = T.COMPANYID AND L.STOCKID = T.STOCKID
          LEFT JOIN STOREHOUSE S ON S.COMPANYID = T.COMPANYID AND S.STOREHOUSEID = T.STOREHOUSEID
         WHERE T.STOCKID = :STOCKID AND )" +
           AliasCompanyCond("T") + R"(
         GROUP BY T.COMPANYID, T.STOREHOUSEID, L.DESCRIPTION, T.STOCKLOTSID, T.DEPOTID, T.LOTNO, T.OPPLOTNO, T.BATCHNO,
               T.GRADEID, T.GRADENAME, S.STOREHOUSENO, S.STOREHOUSENAME
        HAVING SUM(ISNULL(T.QENTRY, 0)) - SUM(ISNULL(T.QEXIT, 0)) > 0.0001
         ORDER BY S.STOREHOUSENO)";
}

/// The open lines of one kind of document, with what is still to be delivered.
QString openLinesSql(const QString& table, const QString& number, int kind, const QString& own,
                     const QString& condition) {
    return QString(R"(
        SELECT %5 ROOT, H.RECEIPTID, H.%2 RECEIPTNO, H.TRANSDATE, I.ITEMNO, I.QUANTITY, ISNULL(I.DQUANTITY, 0) DQUANTITY,
               I.QUANTITY - ISNULL(I.DQUANTITY, 0) BAKIYE, %3
          FROM VE_%1 H
          JOIN VE_%1ITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
         WHERE I.STOCKID = :STOCKID AND H.STATUS = 2 AND I.STATUS = 2 AND %4 AND %6
         ORDER BY H.TRANSDATE, H.RECEIPTID, I.ITEMNO)")
        .arg(table, number, own, condition, QString::number(kind), AliasCompanyCond("H"));
}

std::vector<Column> openLineColumns(const QString& numberCaption, std::vector<Column> own) {
    std::vector<Column> columns{{"RECEIPTNO", numberCaption},
                                {"TRANSDATE", "Tarih"},
                                {"ITEMNO", "Sıra No"},
                                Column{"QUANTITY", "Miktar", Footer::Sum}.format(quantityFormat),
                                Column{"DQUANTITY", "Teslim Miktar", Footer::Sum}.format(quantityFormat),
                                Column{"BAKIYE", "Bakiye", Footer::Sum}.format(quantityFormat)};
    columns.insert(columns.end(), own.begin(), own.end());
    return columns;
}

TupQuery& query(Form& window, const QString& name, const QString& sql) { return window.add<TupQuery>(name).sql(sql); }

Grid listOf(TupQuery& rows, const std::vector<Column>& columns) {
    rows.describe();
    return Grid{rows, columns}.readOnly().named("grd" + rows.Name.mid(3));
}

} // namespace

struct StatusDetails::Parts {
    Form& window;
    int stockId = 0, matrixStockId = 0, matrixId = 0;
    TupQuery& qryLot;
    TupQuery& qryRaf;
    TupQuery& qrySeri;
    TupQuery& qrySeriHar;
    TupQuery& qryMatrix;
    TupQuery& qryRezerv;
    TupQuery& qryBlok;
    TupQuery& qrySatisSip;
    TupQuery& qryAlisSip;
    TupQuery& qryTalep;
    TupQuery& qryMalzeme;
    TupQuery& qryBoyut1;
    TupMemoryData& tmpMatrix;
    TupAdvGrid& grdMatrixGrid;
    TupCheckBox& chkBakiyesiz;
    TupTextEdit& edtSeriNo;
    TupRadioGroup& rgBlok;
    std::set<TupQuery*> everyTime;

    explicit Parts(Form& window)
        : window(window), qryLot(query(window, "qryLot", lotsSql(nonZeroLots))),
          qryRaf(query(window, "qryRaf", shelvesSql())), qrySeri(query(window, "qrySeri",
                                                                       R"(
              SELECT A.STOCKSERIESID, A.SERIESNO, A.STATUS,
                     (SELECT TOP 1 DEPOTID FROM STOCKSERIESTRANS X WHERE X.COMPANYID = A.COMPANYID
                         AND X.STOCKID = A.STOCKID AND X.STOCKSERIESID = A.STOCKSERIESID ORDER BY X.ID DESC) DEPOTID
                FROM VE_STOCKSERIES A
                JOIN STOCKSERIESTRANS B ON B.COMPANYID = A.COMPANYID AND B.STOCKID = A.STOCKID
                 AND B.STOCKSERIESID = A.STOCKSERIESID
               WHERE A.STOCKID = :STOCKID AND A.SERIESNO = :SERIESNO AND )" +
                                                                           AliasCompanyCond("A") + R"(
               GROUP BY A.COMPANYID, A.STOCKID, A.STOCKSERIESID, A.SERIESNO, A.STATUS)")),
          qrySeriHar(query(window, "qrySeriHar",
                           "SELECT * FROM VE_STOCKSERIESTRANS WHERE " + CompanyCond() +
                               " AND STOCKID = :STOCKID AND STOCKSERIESID = :STOCKSERIESID "
                               "ORDER BY TRANSDATE, ID")),
          qryMatrix(query(window, "qryMatrix",
                          R"(
              SELECT S.MATRIXUNIQID MATRIXITEMID, S.MATRIXUNIQID2 MATRIXITEMID2, S.MATRIXUNIQID3 MATRIXITEMID3,
                     T.DEPOTID, SUM(ISNULL(T.QENTRY, 0) - ISNULL(T.QEXIT, 0)) ELDEKI_MIKTAR
                FROM STOCK S JOIN STOCKTRANS T ON T.COMPANYID = S.COMPANYID AND T.STOCKID = S.STOCKID
               WHERE S.MATRIXSTOCKID = :MATRIXSTOCKID AND )" +
                              AliasCompanyCond("S") + R"(
               GROUP BY S.MATRIXUNIQID, S.MATRIXUNIQID2, S.MATRIXUNIQID3, T.DEPOTID
               ORDER BY 1, 2, 3, 4)")),
          qryRezerv(query(window, "qryRezerv",
                          R"(
              SELECT STOCKRESERVEID, TRANSDATE, WARRANTYSTART, WARRANTYEND, EMPLOYEEID, DEPOTID, ACTID, ACTNAME, ROOT,
                     ROOTID, ROOTRECEIPTNO, ROOTRECEIPTITEMNO, LOTNO, STATUS, GRADENAME,
                     ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0) QUANTITY, ISNULL(QENTRY2, 0) - ISNULL(QEXIT2, 0) QUANTITY2,
                     ISNULL(QENTRY3, 0) - ISNULL(QEXIT3, 0) QUANTITY3
                FROM VE_STOCKRESERVE
               WHERE STOCKID = :STOCKID AND STATUS = 2 AND )" +
                              CompanyCond() + " ORDER BY TRANSDATE")),
          qryBlok(query(window, "qryBlok",
                        R"(
              SELECT 103 ROOT, B.RECEIPTID ROOTID, H.ACTNO, H.ACTNAME, B.STOCKID, B.STOCKNO, B.STOCKNAME,
                     B.QUANTITY - ISNULL(I.DQUANTITY, 0) QUANTITY, B.QUANTITY2, B.QUANTITY3, B.LASTDATE
                FROM VE_STOCKBLOCKAGE B
                JOIN ORDERSITEM I ON I.COMPANYID = B.COMPANYID AND I.CPERIODID = B.CPERIODID
                 AND I.RECEIPTID = B.RECEIPTID AND I.ITEMNO = B.ITEMNO
                JOIN VE_ORDERS H ON H.COMPANYID = B.COMPANYID AND H.CPERIODID = B.CPERIODID AND H.RECEIPTID = B.RECEIPTID
               WHERE (:STOCKID = 0 OR B.STOCKID = :STOCKID) AND H.STATUS = 2 AND I.STATUS = 2
                 AND B.QUANTITY - ISNULL(I.DQUANTITY, 0) > 0 AND ISNULL(B.LASTDATE, GETDATE()) >= GETDATE() AND )" +
                            AliasCompanyPeriodCond("B") + " ORDER BY B.LASTDATE")),
          qrySatisSip(
              query(window, "qrySatisSip",
                    openLinesSql("ORDERS", "RECEIPTNO", 103, "H.ACTNAME, I.DELIVERYDATE", "H.TRANSTYPE = 103"))),
          qryAlisSip(query(window, "qryAlisSip",
                           openLinesSql("ORDERS", "RECEIPTNO", 203, "H.ACTNAME, I.DELIVERYDATE", "H.TRANSTYPE = 203"))),
          qryTalep(query(window, "qryTalep",
                         openLinesSql("REQUEST", "RECEIPTNO", 322,
                                      "I.REQUIREDDATE, H.DEPARTMANNAME, I.PROJECTNO, I.PROJECTNAME, "
                                      "I.PJOBORDERID",
                                      "H.TRANSTYPE = 322"))),
          qryMalzeme(
              query(window, "qryMalzeme",
                    openLinesSql("STOCKREQ", "RECEIPTNO", 315, "I.REQUIREDDATE, I.PROJECTNO, I.PROJECTNAME", "1 = 1"))),
          qryBoyut1(query(window, "qryMatrixBoyut1", R"(
              SELECT MATRIXUNIQID, CONCAT(MATRIXNO, ' - [', MATRIXUNIQID, ']') MATRIXNAME FROM MATRIXITEM I
               WHERE COMPANYID = :COMPANYID AND MATRIXID = :MATRIXID AND MATRIXUNIQID IN (
                     SELECT MATRIXUNIQID FROM STOCKMATRIXACCESS A WHERE A.COMPANYID = I.COMPANYID
                        AND A.STOCKID = :MATRIXSTOCKID)
               ORDER BY MATRIXNO)")),
          tmpMatrix(window.add<TupMemoryData>("tmpMatrixStatus")),
          grdMatrixGrid(window.add<TupAdvGrid>("grdMatrixStatus")),
          chkBakiyesiz(window.add<TupCheckBox>("chkBakiyesiz")), edtSeriNo(window.add<TupTextEdit>("edtSeriNo")),
          rgBlok(window.add<TupRadioGroup>("rgBlok")) {
        everyTime.insert(&qryBlok);
        for (TupQuery* depots : {&qryLot, &qryRaf, &qrySeri, &qrySeriHar, &qryRezerv})
            declareLookup(*depots, "DEPOTID");
    }

    // Lots

    void rereadLots() {
        qryLot.Close();
        qryLot.sql(lotsSql(chkBakiyesiz.Checked() ? QString() : positiveLots));
        qryLot.ParamByName("STOCKID") = stockId;
        qryLot.Open();
    }

    // Serials

    void findSerial() {
        qrySeri.Close();
        qrySeri.ParamByName("STOCKID") = stockId;
        qrySeri.ParamByName("SERIESNO") = edtSeriNo.Text().trimmed();
        qrySeri.Open();
        showSerialMovements();
    }

    void showSerialMovements() {
        qrySeriHar.Close();
        qrySeriHar.ParamByName("STOCKID") = stockId;
        qrySeriHar.ParamByName("STOCKSERIESID") = qrySeri.IsEmpty() ? 0 : qrySeri["STOCKSERIESID"].AsInteger();
        qrySeriHar.Open();
    }

    // The variant matrix

    void buildMatrix() {
        GridView& grid = grdMatrixGrid.view();
        tmpMatrix.filterBy(nullptr);
        tmpMatrix.Close();
        tmpMatrix.clearFields();
        grid.ClearItems();
        Field& depot = TableAddField(tmpMatrix, "DEPOTID", ftInteger, 0);
        depot.DisplayLabel = "Depo";
        depot.LookupKeyFields = "DEPOTID";
        MatrixOlustur(grid, matrixStockId, tmpMatrix, ftFloat, nullptr, true);
        GridColumn* shown = grid.findColumn("DEPOTID");
        GridColumn& depotColumn = shown ? *shown : grid.addColumn("DEPOTID", "Depo");
        ChoiceItems depots;
        for (const Values& row :
             db().select("SELECT DEPOTID,DEPOTNO + ' - ' + DEPOTNAME AS DEPOTNO,DEPOTNAME FROM DEPOT WHERE " +
                         CompanyCond() + " ORDER BY DEPOTNO")
                 .rows)
            depots.push_back({row[0], row[1].toString()});
        depotColumn.Properties.Kind = EditKind::Choice;
        depotColumn.Properties.setItems(std::move(depots));
        depotColumn.setIndex(grid.column("BOYUT3").Index() + 1);
        for (int row = 0; row < tmpMatrix.rowCount(); ++row) {
            tmpMatrix.moveTo(row);
            tmpMatrix.Edit();
            tmpMatrix["DEPOTID"] = 0;
            tmpMatrix.Post();
        }
        for (const DataSet& balance : qryMatrix)
            FillMatrixStatus(balance);
        grid.sortBy({{&grid.column("BOYUT3"), SortOrder::Ascending}, {&depotColumn, SortOrder::Ascending}});
        SetViewGrid(grid, window.Tag);
        qryBoyut1.ParamByName("COMPANYID") = session().CompanyId;
        qryBoyut1.ParamByName("MATRIXID") = matrixId;
        qryBoyut1.ParamByName("MATRIXSTOCKID") = matrixStockId;
        qryBoyut1.CloseOpen();
        showFirstValue();
    }

    void FillMatrixStatus(const DataSet& balance) {
        Field* cell = nullptr;
        for (Field* field : tmpMatrix.Fields())
            if (isMatrixCell(*field) && field->Tag == balance["MATRIXITEMID2"].AsInteger())
                cell = field;
        if (!cell || !LocateMatrixRow(balance))
            return;
        tmpMatrix.Edit();
        *cell = balance["ELDEKI_MIKTAR"].AsFloat();
        tmpMatrix["DEPOTID"] = balance["DEPOTID"].AsInteger();
        tmpMatrix.Post();
    }

    /// The row of the balance's values and depot, or one of those values without a depot yet, or a copy of such a
    /// row for the new depot.
    bool LocateMatrixRow(const DataSet& balance) {
        const Value first = balance["MATRIXITEMID"].AsInteger(), third = balance["MATRIXITEMID3"].AsInteger();
        if (tmpMatrix.Locate("MATRIXUNIQID;MATRIXUNIQID3;DEPOTID",
                             Values{first, third, balance["DEPOTID"].AsInteger()}))
            return true;
        if (tmpMatrix.Locate("MATRIXUNIQID;MATRIXUNIQID3;DEPOTID", Values{first, third, 0}))
            return true;
        if (!tmpMatrix.Locate("MATRIXUNIQID;MATRIXUNIQID3", Values{first, third}))
            return false;
        AppendMatrixRowCopy();
        return true;
    }

    void AppendMatrixRowCopy() {
        const Values copied{tmpMatrix["MATRIXUNIQID"].value(), tmpMatrix["MATRIXUNIQID3"].value(),
                            tmpMatrix["BOYUT3"].value()};
        tmpMatrix.append(
            {{"MATRIXUNIQID", copied[0]}, {"MATRIXUNIQID3", copied[1]}, {"BOYUT3", copied[2]}, {"DEPOTID", 0}});
        tmpMatrix.Last();
        tmpMatrix.Locate("MATRIXUNIQID;MATRIXUNIQID3;DEPOTID", Values{copied[0], copied[1], 0});
    }

    void showFirstValue() {
        if (!tmpMatrix.Active())
            return;
        const Value first = qryBoyut1.IsEmpty() ? Value() : qryBoyut1["MATRIXUNIQID"].value();
        tmpMatrix.filterBy([this, first] { return tmpMatrix["MATRIXUNIQID"].value() == first; });
    }
};

StatusDetails::StatusDetails(Form& window, const AddTab& addTab) : parts(std::make_unique<Parts>(window)) {
    Parts& p = *parts;
    p.chkBakiyesiz.Properties.OnEditValueChanged += [&p] { p.rereadLots(); };
    addTab("Lot Bilgileri", {&p.qryLot},
           Rows{Check{p.chkBakiyesiz, "Bakiyesi olmayanları da göster."},
                listOf(p.qryLot, {Column{"LOTREF", "Lot Ref."},
                                  Column{"DEPOTID", "Depo"}.choice(),
                                  Column{"LOTNO", "Lot No"}.width(14),
                                  Column{"BATCHNO", "Ana Parti No"},
                                  Column{"OPPLOTNO", "Karşı Lot No"},
                                  Column{"ENTRYSUM", "Giriş Miktar", Footer::Sum}.format(quantityFormat),
                                  Column{"EXITSUM", "Çıkış Miktar", Footer::Sum}.format(quantityFormat),
                                  Column{"QREM", "Kalan", Footer::Sum}.format(quantityFormat),
                                  {"GRADENAME", "Nitelik"},
                                  Column{"DESCRIPTION", "Açıklama"}.width(24),
                                  Column{"CPERIODID", "Dönem"}.choice().hidden(),
                                  Column{"QENTRY2", "Giriş Miktar 2"}.format(quantityFormat).hidden(),
                                  Column{"QEXIT2", "Çıkış Miktar 2"}.format(quantityFormat).hidden(),
                                  Column{"QREM2", "Kalan 2"}.format(quantityFormat).hidden(),
                                  Column{"QENTRY3", "Giriş Miktar 3"}.format(quantityFormat).hidden(),
                                  Column{"QEXIT3", "Çıkış Miktar 3"}.format(quantityFormat).hidden(),
                                  Column{"QREM3", "Kalan 3"}.format(quantityFormat).hidden(),
                                  Column{"ACTNAME", "Cari Adı"}.hidden(),
                                  Column{"ROOTPORDERSID", "Ürt.Sip.Ref."}.hidden(),
                                  Column{"QUALITYDOCNO", "Kalite Dök.No"}.hidden(),
                                  Column{"OPPQUALITYDOCNO", "Karşı Kalite Dök.No"}.hidden()})});
    addTab("Raf Hareketleri", {&p.qryRaf},
           listOf(p.qryRaf, {Column{"STOCKLOTSID", "Lot ref."},
                             {"STOREHOUSENO", "Raf No"},
                             Column{"STOREHOUSENAME", "Raf Adı"}.width(20),
                             {"LOTNO", "Lot No"},
                             Column{"DEPOTID", "Depo"}.choice(),
                             Column{"ENTRYSUM", "Giriş", Footer::Sum}.format(quantityFormat),
                             Column{"EXITSUM", "Çıkış", Footer::Sum}.format(quantityFormat),
                             Column{"QREM", "Bakiye", Footer::Sum}.format(quantityFormat),
                             {"GRADEID", "Nitelik Ref."},
                             {"GRADENAME", "Nitelik Adı"}}));
    p.edtSeriNo.Properties.OnChange += [&p] { p.findSerial(); };
    p.qrySeri.AfterScroll += [&p](DataSet&) { p.showSerialMovements(); };
    addTab("Seri Bilgileri", {&p.qrySeri},
           Rows{Inline{Edit{p.edtSeriNo, "Seri No"}.width(30), Stretch{}},
                listOf(p.qrySeri, {{"STOCKSERIESID", "Seri Ref."},
                                   Column{"SERIESNO", "Seri No"}.width(24),
                                   Column{"STATUS", "Durum"}.choice(),
                                   Column{"DEPOTID", "Depo"}.choice()})
                    .height(6),
                Group{"Seri Hareketleri", listOf(p.qrySeriHar, {Column{"CPERIODID", "Dönem"}.choice(),
                                                                {"WARRANTYSTART", "Garanti Başlangıç"},
                                                                {"WARRANTYEND", "Garanti Bitiş"},
                                                                {"ACTNO", "Cari No"},
                                                                Column{"ACTNAME", "Cari Adı"}.width(24),
                                                                Column{"ROOT", "Kaynak"}.choice(),
                                                                {"ROOTID", "Kaynak Ref."},
                                                                {"ROOTRECEIPTNO", "Kaynak No"},
                                                                {"ROOTRECEIPTITEMNO", "Kaynak Sıra No"},
                                                                Column{"DEPOTID", "Depo"}.choice()})}});
    p.qryBoyut1.AfterScroll += [&p](DataSet&) { p.showFirstValue(); };
    addTab("Matriks Stok Durumu", {&p.qryMatrix},
           Split{Grid{p.qryBoyut1, {Column{"MATRIXNAME", "1. Boyut"}.width(22)}}
                     .readOnly()
                     .named("grdMatrixBoyut1")
                     .weight(1),
                 Grid{p.tmpMatrix}.as(p.grdMatrixGrid).readOnly().weight(4)});
    addTab("Rezervasyonlar", {&p.qryRezerv},
           listOf(p.qryRezerv, {{"TRANSDATE", "Tarih"},
                                {"GRADENAME", "Nitelik"},
                                Column{"QUANTITY", "Miktar", Footer::Sum}.format(quantityFormat),
                                Column{"QUANTITY2", "Miktar 2"}.format(quantityFormat),
                                Column{"QUANTITY3", "Miktar 3"}.format(quantityFormat),
                                Column{"DEPOTID", "Depo"}.choice(),
                                Column{"ACTNAME", "Cari Adı"}.width(24),
                                Column{"STATUS", "Durum"}.choice(),
                                Column{"ROOT", "Kaynak"}.choice(),
                                {"ROOTID", "Kaynak Ref."},
                                {"ROOTRECEIPTNO", "Kaynak Fiş No"},
                                {"ROOTRECEIPTITEMNO", "Kaynak Sıra No"}}));
    addTab("Stok Blok Bilgisi", {&p.qryBlok},
           Rows{Radio{p.rgBlok, "", {{0, "Seçili Stok"}, {1, "Tüm Stoklar"}}}.value(0).onChange([&p] {
                    p.qryBlok.Close();
                    p.qryBlok.ParamByName("STOCKID") = p.rgBlok.EditValue().toInt() == 1 ? 0 : p.stockId;
                    p.qryBlok.Open();
                }),
                listOf(p.qryBlok, {Column{"ROOT", "Kaynak"}.choice(),
                                   {"ROOTID", "Sipariş Ref."},
                                   {"ACTNAME", "Cari Adı"},
                                   {"STOCKNO", "Stok No"},
                                   Column{"STOCKNAME", "Stok Adı"}.width(24),
                                   Column{"QUANTITY", "Miktar", Footer::Sum}.format(quantityFormat),
                                   Column{"QUANTITY2", "Miktar 2"}.format(quantityFormat),
                                   Column{"QUANTITY3", "Miktar 3"}.format(quantityFormat),
                                   {"LASTDATE", "Geçerlilik Tarihi"}})});
    const std::vector<Column> orderColumns{Column{"ACTNAME", "Cari Adı"}.width(24), {"DELIVERYDATE", "Teslim Tarihi"}};
    addTab("Satış Siparişleri", {&p.qrySatisSip}, listOf(p.qrySatisSip, openLineColumns("Sipariş No", orderColumns)));
    addTab("Satınalma Siparişleri", {&p.qryAlisSip}, listOf(p.qryAlisSip, openLineColumns("Sipariş No", orderColumns)));
    addTab("Aktif Talepler", {&p.qryTalep},
           listOf(p.qryTalep, openLineColumns("Fiş No", {{"REQUIREDDATE", "Gerekli Tarih"},
                                                         {"DEPARTMANNAME", "Departman Adı"},
                                                         {"PROJECTNO", "Proje No"},
                                                         {"PROJECTNAME", "Proje Adı"},
                                                         {"PJOBORDERID", "İşemri No"}})));
    addTab("Malzeme Talepleri", {&p.qryMalzeme},
           listOf(p.qryMalzeme, openLineColumns("Fiş No", {{"REQUIREDDATE", "Gerekli Tarih"},
                                                           {"PROJECTNO", "Proje No"},
                                                           {"PROJECTNAME", "Proje Adı"}})));
}

StatusDetails::~StatusDetails() = default;

void StatusDetails::showStock(int stockId, const DataSet& stock, bool mayView) {
    Parts& p = *parts;
    p.stockId = stockId;
    if (stock["MATRIX"].AsBoolean()) {
        p.matrixStockId = stockId;
        p.matrixId = stock["MATRIXID"].AsInteger();
    } else if (const int main = stock["MATRIXSTOCKID"].AsInteger(); main > 0) {
        p.matrixStockId = main;
        p.matrixId =
            db().scalar("SELECT MATRIXID FROM STOCK WHERE " + CompanyCond() + " AND STOCKID = :ID", main).toInt();
    } else {
        p.matrixStockId = p.matrixId = 0;
    }
    const auto show = [&](const char* page, bool shown) { p.window.get<TabSheet>(page).TabVisible = mayView && shown; };
    show("tsLot", stock["FOLLOWLOT"].AsBoolean());
    show("tsRaf", stock["FOLLOWSTOREHOUSE"].AsBoolean());
    show("tsSeri", stock["FOLLOWSERIAL"].AsBoolean() || stock["FOLLOWSERIALFREE"].AsBoolean());
    show("tsMatrix", p.matrixStockId > 0);
    p.qryLot.sql(lotsSql(nonZeroLots));
    p.qryMatrix.ParamByName("MATRIXSTOCKID") = p.matrixStockId;
    p.qrySeri.ParamByName("SERIESNO") = p.edtSeriNo.Text().trimmed();
    p.rgBlok.setEditValue(0);
}

const std::set<TupQuery*>& StatusDetails::readOnEachShowing() const { return parts->everyTime; }

void StatusDetails::afterReading(TupQuery& query) {
    Parts& p = *parts;
    if (&query == &p.qryMatrix)
        p.buildMatrix();
    else if (&query == &p.qrySeri)
        p.showSerialMovements();
}

void StatusDetails::blockLotOfRow() {
    Parts& p = *parts;
    const int lot = p.qryLot.Active() && !p.qryLot.IsEmpty() ? p.qryLot["STOCKLOTSID"].AsInteger() : 0;
    blockLot(p.window, lot);
    if (p.qryLot.Active())
        p.qryLot.Requery();
}

void StatusDetails::removeReservation() {
    Parts& p = *parts;
    if (!session().AdminMode)
        return;
    if (ShowCustomMessageDlg("Seçili rezervasyon kaldırılacak,\rEminmisiniz!", mtConfirmation, {mrOk}) != mrOk ||
        !p.qryRezerv.Active() || p.qryRezerv.IsEmpty())
        return;
    db().execute("DELETE FROM STOCKRESERVE WHERE " + CompanyCond() + " AND STOCKRESERVEID = :ID",
                 p.qryRezerv["STOCKRESERVEID"].AsInteger());
    p.qryRezerv.Requery();
}

} // namespace kavrel
