// Every stock card of the company on one row with its price in each price type, its entries, exits and balances in
// each warehouse and its first three barcodes. The wide row is a view of the company; the warehouse figures come from a
// second view, which stays empty until someone asks for them.

#include "core/messages/status.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "forms/base/form_ports.h"
#include "forms/lists/list_form.h"
#include "forms/search/list_search.h"
#include "platform/data/database.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// The rows of a query; a range-for over the query's own result would outlive it.
std::vector<Values> selectRows(const QString& text, const Values& parameters) {
    return db().run(text, parameters).results.at(0).rows;
}

constexpr int StockCardCode = 301;

bool viewExists(const QString& name) { return !db().scalar("SELECT OBJECT_ID(:NAME, 'V')", name).isNull(); }

/// The warehouse balances of every stock, without graded movements; or, in its empty form, no rows at all.
void CreateStockDepotView(bool WithDepot) {
    const QString body = WithDepot ? R"(
        SELECT COMPANYID, CPERIODID, STOCKID, DEPOTID, DEPOTNO, DEPOTNAME, QENTRY, QEXIT, QENTRY2, QEXIT2, QENTRY3, QEXIT3,
               QENTRY - QEXIT AS QBAKIYE, QENTRY2 - QEXIT2 AS QBAKIYE2, QENTRY3 - QEXIT3 AS QBAKIYE3
        FROM (SELECT T.COMPANYID, T.CPERIODID, T.STOCKID, ISNULL(T.DEPOTID, 0) AS DEPOTID, D.DEPOTNO, D.DEPOTNAME,
                     SUM(ISNULL(T.QENTRY, 0)) AS QENTRY, SUM(ISNULL(T.QEXIT, 0)) AS QEXIT,
                     SUM(CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR (T.ROOT = 325 AND T.TRANSTYPE = 3547)
                              THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END) AS QENTRY2,
                     SUM(CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR (T.ROOT = 325 AND T.TRANSTYPE = 3548)
                              THEN ISNULL(T.QUANTITY2, 0) ELSE 0 END) AS QEXIT2,
                     SUM(CASE WHEN T.QENTRY > 0 OR T.ROOT = 302 OR (T.ROOT = 325 AND T.TRANSTYPE = 3547)
                              THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END) AS QENTRY3,
                     SUM(CASE WHEN T.QEXIT > 0 OR T.ROOT = 303 OR (T.ROOT = 325 AND T.TRANSTYPE = 3548)
                              THEN ISNULL(T.QUANTITY3, 0) ELSE 0 END) AS QEXIT3
              FROM STOCKTRANS T WITH (NOLOCK)
              LEFT JOIN DEPOT D ON D.COMPANYID = T.COMPANYID AND D.DEPOTID = T.DEPOTID
              WHERE ISNULL(T.GRADEID, 0) = 0
              GROUP BY T.COMPANYID, T.CPERIODID, T.STOCKID, ISNULL(T.DEPOTID, 0), D.DEPOTNO, D.DEPOTNAME) B)"
                                   : R"(
        SELECT COMPANYID, 0 AS CPERIODID, STOCKID, 0 AS DEPOTID, '' AS DEPOTNO, '' AS DEPOTNAME, 0.0 AS QENTRY,
               0.0 AS QEXIT, 0.0 AS QBAKIYE, 0.0 AS QBAKIYE2, 0.0 AS QBAKIYE3
        FROM STOCK WHERE 1 = 0)";
    db().execute(QString(viewExists("VE_STOCK_DEPOT_ALL") ? "ALTER" : "CREATE") + " VIEW VE_STOCK_DEPOT_ALL AS " +
                 body);
}

/// A column that the view adds, with its caption; all are hidden until the user shows them.
struct Added {
    QString field, caption;
    bool number = true;
};

class TfrmStokKartDetay final : public TfrmUpListForm {
    std::vector<Added> added;

    void define() override {
        Caption = "Stok Kartı Detaylı Liste";
        // An opening leaves the warehouse figures as another user asked for them; only a new database starts empty.
        if (!viewExists("VE_STOCK_DEPOT_ALL"))
            CreateStockDepotView(false);
        MasterSqlHazirla();
        master({.table = companyView(), .key = "STOCKID"});
        std::vector<Column> columns{Column{"STOCKNO", "Stok No"}.width(14), Column{"STOCKNAME", "Stok Adı"}.width(30),
                                    Column{"STOCKTYPE", "Stok Tipi"}.choice(),
                                    Column{"GROUPCODE", "Grup Kodu"}.choice(codesOf("GROUPCODE"))};
        for (int i = 1; i <= 10; ++i)
            columns.push_back(Column{QString("SPECCODE%1").arg(i), QString("Özel Kod %1").arg(i)}
                                  .choice(codesOf(QString("SPECCODE%1").arg(i)))
                                  .hidden(i > 2));
        for (const auto& [field, caption] :
             {std::pair{"QENTRY", "Giriş Miktar"}, {"QEXIT", "Çıkış Miktar"}, {"QREM", "Kalan Miktar"}})
            columns.push_back(Column{field, caption}.format("##0.00"));
        for (const Added& column : added) {
            Column shown{column.field, column.caption};
            if (column.number)
                shown.format("##0.00");
            columns.push_back(shown.hidden().width(10).named("dbgSorgulaTv" + column.field));
        }
        list(columns);
        dbgSorgulaTv.Editing = false;
        for (const char* name : {"BTNKaydet", "BTNSil", "BTNVazgec"})
            get<Control>(name).Visible = false;
        toolbar(Button{
            "btnDepoluBakiyeHesapla", "Depo Bakiyelerini Hesapla", [this] {
                btnDepoluBakiyeHesaplaClick();
            }}.icon("calculator"));
    }

    QString companyView() const { return "VE_STOCK_" + QString::number(session().CompanyId); }

    static ChoiceItems codesOf(const QString& column) {
        ChoiceItems codes;
        for (const Values& row :
             selectRows("SELECT CODE FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = 'VE_STOCK' AND "
                        "ROOTFIELD = :FIELD ORDER BY CODE",
                        {session().CompanyId, column}))
            codes.push_back({row[0], row[0].toString()});
        return codes;
    }

    /// The view of the company: the stock view with a price column a price type, five figures a warehouse and three
    /// barcodes. It follows the price types and warehouses of the day it is opened.
    void MasterSqlHazirla() {
        const int company = session().CompanyId;
        QStringList select{"S.*"}, joins;
        int n = 0;
        for (const Values& type : selectRows("SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM VE_STOCKPRICETYPE WHERE "
                                             "COMPANYID = :CI ORDER BY STOCKPRICETYPEID",
                                             {company})) {
            const QString alias = QString("STOCKPRICE%1").arg(++n);
            select << alias + ".PRICE AS F" + alias;
            joins << QString(
                         "LEFT OUTER JOIN STOCKPRICE %1 WITH (NOLOCK) ON %1.COMPANYID = S.COMPANYID AND %1.STOCKID = "
                         "S.STOCKID AND %1.GRADEID = 0 AND %1.STOCKPRICETYPEID = %2")
                         .arg(alias)
                         .arg(type[0].toInt());
            added.push_back({"F" + alias, type[1].toString()});
        }
        n = 0;
        for (const Values& depot :
             selectRows("SELECT DEPOTID, DEPOTNO FROM DEPOT WHERE COMPANYID = :CI ORDER BY DEPOTID", {company})) {
            const QString alias = QString("STOCKDEPOT_%1_").arg(++n), number = depot[1].toString();
            for (const auto& [column, suffix, caption] : {std::tuple{"QENTRY", "G", " Giriş"},
                                                          {"QEXIT", "C", " Çıkış"},
                                                          {"QBAKIYE", "", " Bakiye"},
                                                          {"QBAKIYE2", "2", " Bakiye2"},
                                                          {"QBAKIYE3", "3", " Bakiye3"}}) {
                select << alias + "." + column + " AS F" + alias + suffix;
                added.push_back({"F" + alias + suffix, number + caption});
            }
            joins << QString("LEFT OUTER JOIN VE_STOCK_DEPOT_ALL %1 WITH (NOLOCK) ON %1.COMPANYID = S.COMPANYID AND "
                             "%1.CPERIODID = %2 AND %1.STOCKID = S.STOCKID AND %1.DEPOTID = %3")
                         .arg(alias)
                         .arg(session().CPeriodId)
                         .arg(depot[0].toInt());
        }
        for (int i = 1; i <= 3; ++i) {
            select << QString(
                          "(SELECT BARCODE FROM (SELECT B.BARCODE, ROW_NUMBER() OVER (ORDER BY B.ITEMNO) AS RN FROM "
                          "STOCKBARCODES B WHERE B.COMPANYID = S.COMPANYID AND B.STOCKID = S.STOCKID) N WHERE "
                          "N.RN = %1) AS BARCODE_%1")
                          .arg(i);
            added.push_back({QString("BARCODE_%1").arg(i), QString("Barkod %1").arg(i), false});
        }
        if (viewExists(companyView()))
            db().execute("DROP VIEW " + companyView());
        db().execute("CREATE VIEW " + companyView() + " AS SELECT " + select.join(", ") +
                     " FROM VE_STOCK S WITH (NOLOCK) " + joins.join(" ") +
                     QString(" WHERE S.COMPANYID = %1").arg(company));
    }

    void btnDepoluBakiyeHesaplaClick() {
        CreateStockDepotView(true);
        ProgressShow("Depolar Hesaplanıyor");
        const auto closing = qScopeGuard([] { ProgressClose(); });
        qryMaster.Close();
        qryMaster.Open();
    }

    void BTNDuzeltClick() override {
        if (qryMaster.IsEmpty())
            return;
        if (const Owned<> card = OpenCardFormByKey(this, "frmStokKart", "STOCKID", true, qryMaster["STOCKID"].value()))
            card->ShowModal();
        ModalResult = mrOk;
        Close();
    }

    void BTNYeniClick() override { ExecuteFormNewRecord("frmStokKart"); }

    /// The stock card's report set prints the list.
    void BTNYazClick() override {
        const auto restoring = qScopeGuard([this, former = MasterTblName] {
            MasterTblName = former;
            Tag = StockCardCode + 17;
        });
        MasterTblName = "VE_STOCK";
        Tag = StockCardCode;
        TfrmUpListForm::BTNYazClick();
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.Key == Qt::Key_Return && !search().edtAraDeger.EditValue().toString().isEmpty()) {
            search().btnGetir.Click();
            return;
        }
        TfrmUpListForm::FormKeyDown(key);
    }

    void MainPopupMenuOnPopup() override {
        TfrmUpListForm::MainPopupMenuOnPopup();
        for (const char* name : {"miKopyalaYapistir", "miDegerYay", "miVeriAlXml"})
            showMenuItem(name, false);
    }
};

const RegisterForm<TfrmStokKartDetay> stockDetailList{"TfrmStokKartDetay"};

} // namespace
} // namespace kavrel
