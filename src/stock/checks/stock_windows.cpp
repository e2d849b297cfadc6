// The windows that show where a stock is when a check has found too little of it.
#include "stock/checks/stock_windows.h"

#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "stock/checks/stock_limits.h"
#include "stock/library/dialog_making.h"
#include "stock/library/quantities.h"

namespace kavrel {
namespace {

constexpr int onHandWindowCode = 900106;
constexpr int minimumWindowCode = 900047;

Column quantity(const QString& field, const QString& caption, const QString& format = QuantityFormat) {
    return Column{field, caption, Footer::Sum}.format(format);
}

/// The minimum-stock window shows its quantities, and their sums, to two decimals.
Column inHundredths(const QString& field, const QString& caption) { return quantity(field, caption, "###,##0.00"); }

Button closeKey() {
    return Button{"btnKapat", "Kapat"}.icon("close").hint("[F3] Kapat").shortcut("F3").cancels().result(mrCancel);
}

} // namespace

class TfrmEldekiStokMiktarlari final : public TfrmupDBForm {
public:
    TfrmEldekiStokMiktarlari(DataSet& shortages, int root, int rootId, ShortageOutcome outcome)
        : tmpStokUyariListesi(add<TupMemoryData>("tmpStokUyariListesi")), Root(root), RootId(rootId), Outcome(outcome) {
        tmpStokUyariListesi.Tag = ManagedByScreen;
        tmpStokUyariListesi.LoadFromDataSet(shortages);
    }

private:
    TupMemoryData& tmpStokUyariListesi;
    const int Root, RootId;
    const ShortageOutcome Outcome;

    TupQuery& qryExtreDepo = ownQuery("qryExtreDepo", R"(
        SELECT B.*, D.DEPOTNO, D.DEPOTNAME, G.GRADENAME, L.LOTNO, B.QENTRY - B.QEXIT AS QREMINDER,
               B.QENTRY2 - B.QEXIT2 AS QREM2, B.QENTRY3 - B.QEXIT3 AS QREM3
        FROM (SELECT COMPANYID, CPERIODID, DEPOTID, GRADEID, STOCKLOTSID,
                     ISNULL(SUM(QENTRY), 0) AS QENTRY, ISNULL(SUM(QEXIT), 0) AS QEXIT,
                     ISNULL(SUM(CASE WHEN QENTRY > 0 THEN QUANTITY2 END), 0) AS QENTRY2,
                     ISNULL(SUM(CASE WHEN QEXIT > 0 THEN QUANTITY2 END), 0) AS QEXIT2,
                     ISNULL(SUM(CASE WHEN QENTRY > 0 THEN QUANTITY3 END), 0) AS QENTRY3,
                     ISNULL(SUM(CASE WHEN QEXIT > 0 THEN QUANTITY3 END), 0) AS QEXIT3
              FROM STOCKTRANS
              WHERE COMPANYID = :QCID AND STOCKID = :QSID AND (ISNULL(ROOT, 0) <> :ROOT OR ISNULL(ROOTID, 0) <> :ROOTID)
              GROUP BY COMPANYID, CPERIODID, DEPOTID, GRADEID, STOCKLOTSID) B
        LEFT JOIN DEPOT D ON D.COMPANYID = B.COMPANYID AND D.DEPOTID = B.DEPOTID
        LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = B.COMPANYID AND G.GRADEID = B.GRADEID
        LEFT JOIN STOCKLOTS L ON L.COMPANYID = B.COMPANYID AND L.STOCKLOTSID = B.STOCKLOTSID
        ORDER BY D.DEPOTNO, G.GRADENAME, L.LOTNO, B.CPERIODID)");

    void define() override {
        Caption = "Stok Eldeki Miktarlar";
        WindowSize = {820, 540};
        layout({Label{explanation()}.wrap().named("lblAciklama"),
                SplitRows{shortageGrid(), Group{" Depo Bazında Bakiyeler ", balanceGrid()}},
                Buttons{closeButton(closeKey())}});
        tmpStokUyariListesi.AfterScroll += [this] { showBalances(); };
        showBalances();
    }

    /// What the window shows, and what happens once it is closed.
    QString explanation() const {
        const QString shown = "Bu belge, aşağıdaki stokların bakiyesini eksiye düşürüyor; altta seçili stokun depo "
                              "bazında bakiyeleri görünür. ";
        if (Outcome.stored)
            return shown + "Belge kaydedildi.";
        if (Outcome.goesOn)
            return shown + (Outcome.deleting ? "Kapattığınızda silme sürer." : "Kapattığınızda kayıt sürer.");
        return shown + (Outcome.deleting ? "Kapattığınızda belge silinmez."
                                         : "Kapattığınızda belge kaydedilmez; miktarları düzeltip yeniden kaydedin.");
    }

    Grid shortageGrid() {
        return Grid{tmpStokUyariListesi,
                    {{"STOCKNO", "Stok No"},
                     Column{"STOCKNAME", "Stok Adı"}.hidden(),
                     {"DEPOTNO", "Depo No"},
                     {"LOTNO", "Lot No"},
                     {"GRADENAME", "Nitelik Adı"},
                     quantity("QREM", "Bakiye"),
                     quantity("QEXIT", "Çıkılan"),
                     Column{"STOCKID", "Stok Ref."}.hidden(),
                     Column{"DEPOTID", "Depo Ref."}.hidden(),
                     Column{"STOCKLOTSID", "Stok Lot Ref."}.hidden(),
                     Column{"GRADEID", "Nitelik Ref"}.hidden()}}
            .readOnly()
            .fitColumns()
            .named("grdUyari");
    }

    Grid balanceGrid() {
        std::vector<Column> columns{Column{"CPERIODID", "Dönem"}.hidden(),
                                    {"DEPOTNO", "Depo No"},
                                    Column{"DEPOTNAME", "Depo Adı"}.hidden(),
                                    Column{"GRADEID", "Nitelik Ref."}.hidden(),
                                    {"GRADENAME", "Nitelik"},
                                    Column{"STOCKLOTSID", "Stok Lot Ref."}.hidden(),
                                    {"LOTNO", "Lot No"},
                                    quantity("QENTRY", "Giriş Miktar"),
                                    quantity("QEXIT", "Çıkış Miktar"),
                                    quantity("QREMINDER", "Bakiye")};
        for (const QString unit : {"2", "3"})
            columns.insert(columns.end(), {quantity("QENTRY" + unit, "Giriş Miktar " + unit).hidden(),
                                           quantity("QEXIT" + unit, "Çıkış Miktar " + unit).hidden(),
                                           quantity("QREM" + unit, "Bakiye Miktar " + unit).hidden()});
        return Grid{qryExtreDepo, columns}.readOnly().fitColumns().named("grdExtreDepo");
    }

    void showBalances() { qryExtreDepo.open(session().CompanyId, tmpStokUyariListesi["STOCKID"], Root, RootId); }
};

class TfrmStokMiktarUyarisi final : public TfrmupDBForm {
public:
    explicit TfrmStokMiktarUyarisi(int stockId) : StokId(stockId) {}

private:
    const int StokId;

    TupQuery& qryQuantities = ownQuery("qryQuantities", R"(
        SELECT Q.*, G.GRADENAME, D.DEPOTNO, MIKTAR - RESERVE AS QREM, MIKTAR2 - RESERVE2 AS QREM2, MIKTAR3 - RESERVE3 AS QREM3
        FROM (SELECT GRADEID, DEPOTID, SUM(M1) AS MIKTAR, SUM(M2) AS MIKTAR2, SUM(M3) AS MIKTAR3,
                     SUM(R1) AS RESERVE, SUM(R2) AS RESERVE2, SUM(R3) AS RESERVE3
              FROM (SELECT ISNULL(GRADEID, 0) AS GRADEID, ISNULL(DEPOTID, 0) AS DEPOTID,
                           ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0) AS M1,
                           SIGN(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) * ISNULL(QUANTITY2, 0) AS M2,
                           SIGN(ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0)) * ISNULL(QUANTITY3, 0) AS M3, 0 AS R1, 0 AS R2, 0 AS R3
                    FROM STOCKTRANS WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID
                    UNION ALL
                    SELECT ISNULL(GRADEID, 0), ISNULL(DEPOTID, 0), 0, 0, 0, ISNULL(QENTRY, 0) - ISNULL(QEXIT, 0),
                           ISNULL(QENTRY2, 0) - ISNULL(QEXIT2, 0), ISNULL(QENTRY3, 0) - ISNULL(QEXIT3, 0)
                    FROM STOCKRESERVE WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID AND STATUS = 2) R
              GROUP BY GRADEID, DEPOTID) Q
        LEFT JOIN STOCKGRADEDEF G ON G.COMPANYID = :COMPANYID AND G.GRADEID = Q.GRADEID
        LEFT JOIN DEPOT D ON D.COMPANYID = :COMPANYID AND D.DEPOTID = Q.DEPOTID
        ORDER BY G.GRADENAME, D.DEPOTNO)");

    void define() override {
        Caption = "Stok Miktarı Yetersiz [Son Durum]";
        WindowSize = {860, 400};
        GetStockBilgi(StokId);
        qryQuantities.open(session().CompanyId, StokId);
        layout({Fields{Inline{Edit{"STOCKNO", "Stok No"}.width(20), Edit{"STOCKNAME"}}}.on(qryStock).disabled(),
                Grid{qryQuantities,
                     {{"GRADENAME", "Nitelik"},
                      {"DEPOTNO", "Depo No"},
                      inHundredths("MIKTAR", "Eldeki Miktar"),
                      inHundredths("MIKTAR2", "Eldeki Miktar2"),
                      inHundredths("MIKTAR3", "Eldeki Miktar3"),
                      inHundredths("RESERVE", "Rezerve Miktar"),
                      inHundredths("RESERVE2", "Rezerve Miktar2").hidden(),
                      inHundredths("RESERVE3", "Rezerve Miktar3").hidden(),
                      inHundredths("QREM", "Bakiye"),
                      inHundredths("QREM2", "Bakiye2").hidden(),
                      inHundredths("QREM3", "Bakiye3").hidden()}}
                    .readOnly()
                    .fitColumns()
                    .named("grdMiktarlar"),
                Buttons{closeButton(closeKey())}});
    }
};

void ShowStokBakiyeUyariListesi(DataSet& shortages, int Root, int RootId, ShortageOutcome outcome) {
    makeDialog<TfrmEldekiStokMiktarlari>(onHandWindowCode, nullptr, shortages, Root, RootId, outcome)->ShowModal();
}

void StokMiktarUyarisi(int StokId) {
    if (StokId != 0)
        makeDialog<TfrmStokMiktarUyarisi>(minimumWindowCode, nullptr, StokId)->ShowModal();
}

} // namespace kavrel
