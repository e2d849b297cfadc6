// The statements of current accounts, cash boxes, bank accounts, income and expense cards and personnel accounts.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "finance/statements/statement_form.h"
#include "platform/data/database.h"
#include "platform/pivot/pivot_grid.h"

namespace kavrel {
namespace {

/// A statement with a page that sums the card's movements by month and type.
class AnalysedStatement : public TfrmClassExtre {
protected:
    PivotGrid& pivot = add<PivotGrid>("pvtAnaliz");
    QString typeCaption = "İşlemler"; ///< of the movement types in the analysis

    void define() override {
        TfrmClassExtre::define();
        pcGenel.append(Page{"Analizler", pivot}.named("tsAnaliz"));
    }

    virtual void showAnalysis() {
        TupQuery qryDesCube(QString(R"(
            SELECT YEAR(TRANSDATE) TRANSDATEYEAR, MONTH(TRANSDATE) TRANSDATEMONTH, TRANSTYPENAME, SUM(DEBIT + CREDIT) TOTAL
            FROM VE_%1TRANS WHERE %2 AND %1ID = :ID
            GROUP BY YEAR(TRANSDATE), MONTH(TRANSDATE), TRANSTYPENAME ORDER BY YEAR(TRANSDATE), MONTH(TRANSDATE))")
                                .arg(TableName, CompanyCond()),
                            CardId);
        pivot.load(qryDesCube, {{"TRANSDATEYEAR", "Yıl", PivotArea::Column, 0},
                                {"TRANSDATEMONTH", "Ay", PivotArea::Column, 1},
                                {"TRANSTYPENAME", typeCaption, PivotArea::Row},
                                {"TOTAL", "Tutar", PivotArea::Data}});
    }

private:
    void pcGenelChange() override {
        TfrmClassExtre::pcGenelChange();
        if (pcGenel.ActivePage() == &get<TabSheet>("tsAnaliz"))
            showAnalysis();
    }
};

class TfrmCariDurum final : public AnalysedStatement {
    /// One layout of the analysis serves all users and accounts.
    static constexpr int AllUsers = -778;
    static constexpr auto ofLayout = " WHERE USERID = :USERID AND TABLENAME = :NAME AND QRYNAME = :NAME";

    QString layoutName() const { return "qryDesCube" + QString::number(Tag); }

    void define() override {
        AnalysedStatement::define();
        movementColumns({{"DUEDATE", "Vade"}, {"DUEDAY", "Vade Gün"}, {"DUEOPSDATE", "Opsiyon Tarih"}});
        views = {"CARIID", "CARIKART", "CARIHAREKET"};
        usualPrintouts("CariEkstre");
        get<Control>("btnEkstreDvzDinamikYaz").Caption = "Özel Ekstre";
        printout("btnEkstreSt", "CariEkstreSt.fr3", Order::ByDate, "Ekstre Stoklu");
        printout("btnEkstreDvzSt", "CariEkstreStDvz.fr3", Order::ByCurrency, "Ekstre Dövizli && Stoklu ");
        get<Container>("tsAnaliz")
            .append(
                Buttons{Button{"btnAnalizKaydet", "Analizi Kaydet", [this] { btnAnalizKaydetClick(); }}.icon("save")});
    }

    void showAnalysis() override {
        try {
            AnalysedStatement::showAnalysis();
            applySavedLayout();
        } catch (const Error& error) {
            MsgUyar(error.message(), mtError);
            MsgUyar("Boyutları Oluşturacak Yeterli Kayıt Yok.");
        }
    }

    void applySavedLayout() {
        TupQuery saved(QString("SELECT * FROM GLBPIVOTDISP") + ofLayout, AllUsers, layoutName());
        std::vector<PivotField> fields = pivot.fields();
        for (PivotField& field : fields) {
            if (!saved.Locate("FIELDNAME", field.FieldName))
                continue;
            field.Visible = saved["VISIBLE"].AsBoolean();
            field.Width = saved["WIDTH"].AsInteger();
            field.Area = static_cast<PivotArea>(saved["AREA"].AsInteger());
            field.AreaIndex = saved["AREAINDEX"].AsInteger();
            field.GroupInterval = GetGroupInterval(saved["GROUPINTERVAL"].AsInteger());
        }
        pivot.setFields(fields);
    }

    void btnAnalizKaydetClick() {
        std::vector<Values> rows;
        for (const PivotField& field : pivot.fields())
            rows.push_back({AllUsers, layoutName(), layoutName(), "", field.FieldName, field.Visible, field.Area,
                            field.AreaIndex, field.GroupInterval, field.Width});
        // An account without movements has no layout to put in the place of everybody's.
        if (rows.empty())
            MessageAbort("Boyutları Oluşturacak Yeterli Kayıt Yok.");
        inTransaction([&] {
            db().execute(QString("DELETE FROM GLBPIVOTDISP") + ofLayout, AllUsers, layoutName());
            db().insertRows("GLBPIVOTDISP",
                            {"USERID", "TABLENAME", "QRYNAME", "PIVOTNAME", "FIELDNAME", "VISIBLE", "AREA", "AREAINDEX",
                             "GROUPINTERVAL", "WIDTH"},
                            rows);
        });
    }
};

class TfrmKasaDurum final : public AnalysedStatement {
    void define() override {
        AnalysedStatement::define();
        views = {"KASAID", "KASAKARTI", "KASAHAREKET"};
        usualPrintouts("KasaEkstre");
    }
};

class TfrmBankaDurum final : public TfrmClassExtre {
    void define() override {
        TfrmClassExtre::define();
        movementColumns({{"DUEDATE", "Valör"}, Column{"CUTTOTAL", "Kesinti", Footer::Sum}});
        views = {"BANKAID", "BANKAKARTI", "BANKAHAREKET"};
        usualPrintouts("BankaEkstre");
    }
};

class TfrmExprevDurum final : public AnalysedStatement {
    void define() override {
        AnalysedStatement::define();
        typeCaption = "Tip";
        views = {"GGID", "GGKARTI", "GGHAREKET"};
        usualPrintouts("GGEkstre");
    }
};

class TfrmPersonelDurum final : public TfrmClassExtre {
    void define() override {
        TfrmClassExtre::define();
        views = {"WORKERID", "WORKER", "WORKERTRANS"};
        printout("btnEkstreYaz", "PersonelEkstre.fr3");
    }
};

const RegisterForm<TfrmCariDurum> accountStatement{"TfrmCariDurum"};
const RegisterForm<TfrmKasaDurum> cashStatement{"TfrmKasaDurum"};
const RegisterForm<TfrmBankaDurum> bankStatement{"TfrmBankaDurum"};
const RegisterForm<TfrmExprevDurum> incomeExpenseStatement{"TfrmExprevDurum"};
const RegisterForm<TfrmPersonelDurum> workerStatement{"TfrmPersonelDurum"};

} // namespace
} // namespace kavrel
