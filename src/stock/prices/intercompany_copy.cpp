#include "stock/prices/intercompany_copy.h"

#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// Copies a list of stock cards into other companies of the database.
class TfrmSirketlerArasiStokEslestir final : public TfrmupDBForm {
public:
    DataSet* IslemData = nullptr; ///< the stocks to send, by STOCKNO

private:
    TupMemoryData& tmpSirketler = add<TupMemoryData>("tmpSirketler")
                                      .with({{"SEC", ftBoolean, 0, "Seç"},
                                             {"COMPANYID", ftInteger, 0, "Şirket Ref."},
                                             {"COMPANYNO", ftWideString, 30, "Şirket"}});
    TupDataSource& dsSirketler = add<TupDataSource>("dsSirketler", tmpSirketler);
    TupLabel &lbSirket = add<TupLabel>("lbSirket"), &lbStok = add<TupLabel>("lbStok");
    ProgressBar &pbSirket = add<ProgressBar>("pbSirket"), &pbStok = add<ProgressBar>("pbStok");
    int source = 0, target = 0; ///< the companies of the run's current step

    void define() override {
        Caption = "Şirketler Arası Stok Eşleştir";
        WindowSize = {560, 460};
        Tag = 99;
        tmpSirketler.Open();
        for (DataSet& company : TupQuery("SELECT COMPANYID, COMPANYNO FROM COMPANY WHERE COMPANYTYPE = 1 AND COMPANYID "
                                         "<> :COMPANYID ORDER BY 2",
                                         session().CompanyId)) {
            tmpSirketler.Append();
            tmpSirketler["SEC"] = true;
            tmpSirketler["COMPANYID"] = company["COMPANYID"].AsInteger();
            tmpSirketler["COMPANYNO"] = company["COMPANYNO"].AsString();
            tmpSirketler.Post();
        }
        tmpSirketler.First();
        layout({
            Label{"Gönderilecek Şirketler"}.bold(),
            Grid{dsSirketler, {Column{"SEC"}.editable().width(6), Column{"COMPANYNO"}.readOnly().width(30)}}.named(
                "grdSirketler"),
            Inline{Button{"btnTumunuSec", "Tümünü Seç", [this] { btnTumunuSecClick(true); }}.icon("check"),
                   Button{"btnTumunuKaldir", "Tümünü Kaldır", [this] { btnTumunuSecClick(false); }}.icon("remove"),
                   Stretch{}},
            Inline{Label{lbSirket}, Stretch{}},
            pbSirket,
            Inline{Label{lbStok}, Stretch{}},
            pbStok,
            Toolbar{Stretch{},
                    Button{"btnStokEslestir", "G Ö N D E R", [this] { btnStokEslestirClick(); }}.icon("send").primary(),
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
        });
        dsSirketler.AutoEdit = true;
    }

    void btnTumunuSecClick(bool tick) {
        tmpSirketler.CheckBrowseMode();
        for (DataSet& company : tmpSirketler) {
            company.Edit();
            company["SEC"] = tick;
            company.Post();
        }
        tmpSirketler.First();
    }

    void btnStokEslestirClick() {
        tmpSirketler.CheckBrowseMode();
        if (!IslemData || !MsgSor("Eminmisiniz?"))
            return;
        source = session().CompanyId;
        std::vector<std::pair<int, QString>> companies;
        for (DataSet& company : tmpSirketler)
            if (company["SEC"].AsBoolean())
                companies.emplace_back(company["COMPANYID"].AsInteger(), company["COMPANYNO"].AsString());
        QStringList numbers;
        for (DataSet& stock : *IslemData)
            numbers << stock["STOCKNO"].AsString();

        pbSirket.Max = static_cast<int>(companies.size());
        pbStok.Max = static_cast<int>(numbers.size());
        const auto resetting = qScopeGuard([this] {
            pbStok.Position = pbSirket.Position = 0;
            lbStok.Caption = lbSirket.Caption = "";
        });
        try {
            for (const auto& [company, number] : companies) {
                lbSirket.Caption = number;
                pbSirket.Position = pbSirket.Position() + 1;
                pbStok.Position = 0;
                QApplication::processEvents();
                target = company;
                // The codes and price types are replaced together, so that a failure keeps the former ones.
                inTransaction([this] {
                    OzelKodlariKopyala("VE_STOCK");
                    FiyatTipleriniKopyala();
                });
                for (const QString& stockNo : numbers) {
                    pbStok.Position = pbStok.Position() + 1;
                    lbStok.Caption = stockNo;
                    QApplication::processEvents();
                    inTransaction([&] { copyStock(stockNo); });
                }
            }
        } catch (const Abort&) {
            throw;
        } catch (const std::exception& error) {
            MsgUyar(" Hata Oluştu. Tekrar deneyiniz.\rHata : " + QString::fromUtf8(error.what()), mtError, {mrOk});
        }
    }

    void copyStock(const QString& stockNo) {
        const TupQuery sourceStock("SELECT * FROM VE_STOCK WHERE COMPANYID = :S AND STOCKNO = :STOCKNO", source,
                                   stockNo);
        if (sourceStock.IsEmpty())
            return;
        const int sourceId = sourceStock["STOCKID"].AsInteger();
        const int targetId = KartEslestir("STOCK", "STOCKNO", "STOCKID", stockNo);
        const int depot = KartEslestir("DEPOT", "DEPOTNO", "DEPOTID", sourceStock["DEPOTNO"].AsString());
        const int unit = KartEslestir("STOCKUNIT", "UNITNAME", "UNITID", sourceStock["UNITNAME"].AsString());
        db().execute("UPDATE STOCK SET DEPOTID = :DEPOT, UNITID = :UNIT WHERE COMPANYID = :T AND STOCKID = :ID", depot,
                     unit, target, targetId);
        const QString units = unitsThere(sourceId);
        StokAltTabloKopyala("STOCKPRICE", sourceId, targetId);
        for (const char* table : {"STOCKBARCODES", "STOCKUNITS"})
            StokAltTabloKopyala(table, sourceId, targetId, {{"UNITID", units}});
        db().execute("EXEC [dbo].[SP_UPDATESTOCKALL] :T, :ID, :GRADED", target, targetId,
                     GetSysParam("YESNO_NITELIKHAR") == "20" ? 1 : 0);
    }

    /// The target company's row of the same code, made or overwritten with the source's columns; returns its key.
    int KartEslestir(const QString& table, const QString& codeColumn, const QString& keyColumn, const QString& code) {
        const QString select = "SELECT * FROM " + table + " WHERE COMPANYID = :C AND " + codeColumn + " = :CODE";
        TupQuery from(select, source, code), to(select, target, code);
        if (from.IsEmpty())
            return 0;
        int key = 0;
        if (to.IsEmpty()) {
            to.Append();
            key = GetMaxId(table, keyColumn);
        } else {
            to.Edit();
            key = to[keyColumn].AsInteger();
        }
        KarsilikliAlanYaz(from, to);
        to["COMPANYID"] = target;
        to[keyColumn] = key;
        to.Post();
        return key;
    }

    QStringList columnsOf(const QString& table) const {
        QStringList names;
        for (const sql::Column& column : db().tableInfo(table)->columns)
            if (!column.identity)
                names << column.name.toUpper();
        return names;
    }

    /// The source company's rows of the root, in place of the target's.
    void OzelKodlariKopyala(const QString& root) {
        db().execute("DELETE FROM GLBSPECDEF WHERE COMPANYID = :T AND ROOT = :ROOT", target, root);
        db().execute(R"(
            INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION)
            SELECT :T, S.ROOT, S.ROOTFIELD,
                   ISNULL((SELECT MAX(ITEMNO) FROM GLBSPECDEF X WHERE X.COMPANYID = :T AND X.ROOT = S.ROOT
                             AND X.ROOTFIELD = S.ROOTFIELD), 0) + S.ITEMNO, S.CODE, S.DESCRIPTION
            FROM GLBSPECDEF S
            WHERE S.COMPANYID = :S AND S.ROOT = :ROOT
              AND NOT EXISTS (SELECT 1 FROM GLBSPECDEF X WHERE X.COMPANYID = :T AND X.ROOT = S.ROOT
                                AND X.ROOTFIELD = S.ROOTFIELD AND X.CODE = S.CODE))",
                     target, source, root);
    }

    /// The price types keep their ids, so that the copied prices name the same types.
    void FiyatTipleriniKopyala() {
        db().execute("DELETE FROM STOCKPRICETYPE WHERE COMPANYID = :T", target);
        copyRows("STOCKPRICETYPE", "COMPANYID = :S", {source}, {});
    }

    /// Units are numbered by each company: the units that the stock's barcodes and conversions name become those
    /// of the same name in the target company, made there when it lacks them. An expression over UNITID.
    QString unitsThere(int sourceId) {
        QStringList cases;
        for (DataSet& unit : TupQuery(R"(
                 SELECT U.UNITID, U.UNITNAME FROM STOCKUNIT U WHERE U.COMPANYID = :S AND U.UNITID IN (
                   SELECT UNITID FROM STOCKBARCODES WHERE COMPANYID = :S AND STOCKID = :ID
                   UNION SELECT UNITID FROM STOCKUNITS WHERE COMPANYID = :S AND STOCKID = :ID))",
                                      source, sourceId))
            if (const int there = KartEslestir("STOCKUNIT", "UNITNAME", "UNITID", unit["UNITNAME"].AsString()); there)
                cases << QString("WHEN %1 THEN %2").arg(unit["UNITID"].AsInteger()).arg(there);
        return cases.isEmpty() ? QString("UNITID") : "CASE UNITID " + cases.join(' ') + " ELSE UNITID END";
    }

    void StokAltTabloKopyala(const QString& table, int sourceId, int targetId,
                             std::vector<std::pair<QString, QString>> replaced = {}) {
        db().execute("DELETE FROM " + table + " WHERE COMPANYID = :T AND STOCKID = :ID", target, targetId);
        replaced.emplace_back("STOCKID", QString::number(targetId));
        copyRows(table, "COMPANYID = :S AND STOCKID = :ID", {source, sourceId}, replaced);
    }

    /// Inserts the source rows that `condition` selects into the target company, with some columns replaced by
    /// expressions over the source row.
    void copyRows(const QString& table, const QString& condition, Values parameters,
                  const std::vector<std::pair<QString, QString>>& replaced) {
        const QStringList columns = columnsOf(table);
        QStringList values;
        for (const QString& column : columns) {
            if (column == "COMPANYID") {
                values << QString::number(target);
                continue;
            }
            const auto found = std::ranges::find(replaced, column, &std::pair<QString, QString>::first);
            values << (found != replaced.end() ? found->second : column);
        }
        db().run("INSERT INTO " + table + " (" + columns.join(", ") + ") SELECT " + values.join(", ") + " FROM " +
                     table + " WHERE " + condition,
                 parameters);
    }
};

const RegisterForm<TfrmSirketlerArasiStokEslestir> intercompanyCopy{"TfrmSirketlerArasiStokEslestir"};

} // namespace

void copyStocksToOtherCompanies(Component* owner, DataSet& stocks) {
    const auto form = makeForm<TfrmSirketlerArasiStokEslestir>(owner);
    form->IslemData = &stocks;
    form->ShowModal();
}

} // namespace kavrel
