#include "core/lookups/lookup_fields.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// Where a serial-numbered unit has been: the serials found by number and stock, the movements of the first of them,
/// and every serial movement of the document of the movement in focus.
class TfrmSeriTakip final : public TfrmupDBForm {
    TupMemoryData& tmpSorgula = add<TupMemoryData>("tmpSorgula")
                                    .with({{"SERIESNO", ftWideString, 30, "Seri No"},
                                           {"STOCKID", ftInteger},
                                           {"STOCKNO", ftWideString, 50, "Stok No"},
                                           {"STOCKNAME", ftWideString, 100, "Stok Adı"}});
    TupQuery& qryStockSeries = ownQuery("qryStockSeries", "SELECT TOP 0 * FROM VE_STOCKSERIES");
    TupQuery& qryStockSeriesTrans = ownQuery("qryStockSeriesTrans", R"(
        SELECT T.*,
               (SELECT A.REGION FROM ACT A WHERE A.COMPANYID = T.COMPANYID AND A.ACTID = T.ACTID) AS REGION,
               CASE WHEN T.ROOT = 101 THEN
                   ISNULL((SELECT I.EMPLOYEEID FROM INVOICE I WHERE I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID
                             AND I.TRANSTYPE = 101 AND I.RECEIPTID = T.ROOTID), 0)
               ELSE 0 END AS EMPLOYEEID
        FROM VE_STOCKSERIESTRANS T
        WHERE T.COMPANYID = :COMPANYID AND T.STOCKID = :STOCKID AND T.STOCKSERIESID = :STOCKSERIESID
        ORDER BY T.TRANSDATE)");
    TupQuery& qryOtherStockSeriesTrans = ownQuery("qryOtherStockSeriesTrans", R"(
        SELECT T.*, CASE WHEN T.ENTRYEXIT = 2 THEN 'Çıkış' ELSE 'Giriş' END AS TIP
        FROM VE_STOCKSERIESTRANS T
        WHERE T.COMPANYID = :COMPANYID AND T.CPERIODID = :CPERIODID AND T.ROOT = :ROOT AND T.ROOTID = :ROOTID
        ORDER BY T.STOCKID, T.SERIESNO)");

    void define() override {
        Caption = "Seri Sorgula";
        WindowSize = {1200, 700};
        tmpSorgula.Open();
        tmpSorgula.Append();
        declareLookup(tmpSorgula, "STOCKID", {"STOCKNO", "STOCKNAME"});
        const auto query = [this] { btnSorguClick(); };
        layout({
            Toolbar{Button{"btnSorgu", "Sorgula [F5]", query}.icon("search").primary().shortcut("F5"), Stretch{},
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Inline{Edit{"SERIESNO", "Seri No"}.width(20).named("edtSeriNo"), Lookup{"STOCKNO", "Stok"}.width(16),
                   Lookup{"STOCKNAME", ""}.noLabel().width(30), Stretch{}}
                .on(tmpSorgula),
            Columns{
                Group{" Seriler ", Grid{qryStockSeries,
                                        {Column{"STOCKSERIESID", "Seri Ref."}, Column{"SERIESNO", "Seri No"}.width(20),
                                         Column{"STATUS", "Durum"}.choice({{2, "Stokta"}, {3, "Çıktı"}})}}
                                       .readOnly()
                                       .named("grdSeriler")}
                    .weight(1),
                Group{" Seri Hareketleri ",
                      Grid{qryStockSeriesTrans,
                           {Column{"ROOT", "Kaynak"}.choice().width(16), Column{"DEPOTID", "Depo"}.choice(),
                            Column{"WARRANTYSTART", "Garanti Başlangıç"}, Column{"WARRANTYEND", "Garanti Bitiş"},
                            Column{"ACTNAME", "Cari Adı"}.width(22), Column{"REGION", "Cari Bölgesi"}.width(14),
                            Column{"EMPLOYEEID", "Satış Yapan"}.choice(), Column{"ROOTID", "Kaynak Ref."},
                            Column{"ROOTRECEIPTNO", "Kaynak No"}, Column{"ROOTRECEIPTITEMNO", "Kaynak Sıra No"},
                            Column{"CPERIODID"}.hidden(), Column{"ACTNO", "Cari No"}.hidden(),
                            Column{"STOCKSERIESID", "Seri Ref."}.hidden()}}
                          .readOnly()
                          .named("grdHareketler")}
                    .weight(3)},
            Group{" Aynı Kaynak İle Yapılan Diğer Stok Seri Hareketleri ",
                  Grid{qryOtherStockSeriesTrans,
                       {Column{"STOCKNAME", "Stok Adı"}.width(24), Column{"STOCKSERIESID", "Seri Ref."},
                        Column{"SERIESNO", "Seri No"}.width(18), Column{"STOCKID", "Stok Ref."},
                        Column{"STOCKNO", "Stok No"}, Column{"DEPOTID", "Depo"}.choice(),
                        Column{"ROOT", "Kaynak"}.choice().width(16), Column{"ROOTID", "Kaynak Ref."},
                        Column{"ROOTRECEIPTNO", "Kaynak No"}, Column{"ROOTRECEIPTITEMNO", "Kaynak Sıra No"},
                        Column{"TIP", "Hareket"}}}
                      .readOnly()
                      .named("grdAyniKaynak")},
        });
        TablesAutoEdit(true);
        get<CustomEdit>("edtSeriNo").OnKeyDown += [query](Control&, KeyEvent& key) {
            if (key.Key == Qt::Key_Return)
                query();
        };
        qryStockSeriesTrans.AfterScroll += [this] { followMovement(); };
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
    }

    void btnSorguClick() {
        tmpSorgula.CheckBrowseMode();
        QString condition = "COMPANYID = :COMPANYID";
        Values parameters{session().CompanyId};
        const QString serial = tmpSorgula["SERIESNO"].AsString().trimmed(),
                      stock = tmpSorgula["STOCKNO"].AsString().trimmed();
        if (!serial.isEmpty()) {
            condition += " AND SERIESNO = :SERIESNO";
            parameters.push_back(serial);
        }
        if (!stock.isEmpty()) {
            condition += " AND STOCKNO = :STOCKNO";
            parameters.push_back(stock);
        }
        if (serial.isEmpty() && stock.isEmpty())
            condition += " AND STATUS = 2";
        qryStockSeries.Close();
        qryStockSeries.SQL = "SELECT * FROM VE_STOCKSERIES WHERE " + condition + " ORDER BY STOCKSERIESID";
        qryStockSeries.setParams(parameters);
        qryStockSeries.Open();
        qryStockSeries.First();
        qryStockSeriesTrans.Close();
        qryStockSeriesTrans.open(session().CompanyId, qryStockSeries["STOCKID"].AsInteger(),
                                 qryStockSeries["STOCKSERIESID"].AsInteger());
        followMovement();
    }

    /// The third grid lists what the document of the movement in focus did with serials, that movement too.
    void followMovement() {
        qryOtherStockSeriesTrans.Close();
        if (qryStockSeriesTrans.IsEmpty())
            return;
        qryOtherStockSeriesTrans.open(session().CompanyId, qryStockSeriesTrans["CPERIODID"].AsInteger(),
                                      qryStockSeriesTrans["ROOT"].AsInteger(),
                                      qryStockSeriesTrans["ROOTID"].AsInteger());
    }
};

const RegisterForm<TfrmSeriTakip> serialTracking{"TfrmSeriTakip"};

} // namespace
} // namespace kavrel
