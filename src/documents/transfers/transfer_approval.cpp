#include "documents/transfers/transfer_approval.h"

#include "core/lookups/lookup_fields.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "forms/selections/tick_list_form.h"
#include "platform/data/database.h"
#include "platform/ui/controls/pages.h"

namespace kavrel {

bool mayUseDepot(int depotId, const char* right) {
    return db()
        .scalar(QString("SELECT ISNULL(%1, 0) FROM DEPOTTRANSAUTH WITH (NOLOCK) WHERE COMPANYID = :CI AND "
                        "DEPOTID = :DEPOT AND EMPLOYEEID = :EMPLOYEE")
                    .arg(right),
                session().CompanyId, depotId, session().EmployeeId)
        .toBool();
}

namespace {

constexpr int ApprovalListCode = 900082;

/// Unapproved transfers of the company, in every period, whose warehouse on one side the employee has a right on.
QString waiting(const char* depot, const char* right) {
    return QString(R"(
        SELECT T.RECEIPTID, T.RECEIPTNO, T.ACTID, T.ACTNO, T.ACTNAME, T.TRANSDATE, T.DESCRIPTION, T.DOCUMENTNO,
               CAST(NULL AS FLOAT) TOTAL, T.EMPLOYEEID, T.DEPOTIDENTRY, T.DEPOTIDEXIT, T.CPERIODID, T.COMPANYID
        FROM VE_STOCKTRANSREC T WITH (NOLOCK)
        WHERE T.COMPANYID = :QCID AND ISNULL(T.APPROVE, 0) = 0
          AND EXISTS (SELECT 1 FROM DEPOTTRANSAUTH A WHERE A.COMPANYID = T.COMPANYID AND A.DEPOTID = T.%1
                      AND A.EMPLOYEEID = :EMPLOYEE AND A.%2 = 1)
        ORDER BY T.TRANSDATE, T.RECEIPTID)")
        .arg(depot, right);
}

constexpr auto linesOfTransfer = R"(
    SELECT * FROM VE_STOCKTRANSRECITEM WITH (NOLOCK)
    WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND RECEIPTID = :RECEIPTID)";

std::vector<Column> transferColumns() {
    return {{"RECEIPTNO", "Fiş No"},
            {"TRANSDATE", "Tarih"},
            {"DOCUMENTNO", "Evrak No"},
            {"ACTNAME", "Cari Adı"},
            {"DESCRIPTION", "Açıklama"},
            Column{"DEPOTIDENTRY", "Giriş Depo"}.choice(),
            Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice(),
            Column{"CPERIODID", "Dönem Ref"}.hidden()};
}

std::vector<Column> lineColumns() {
    return {{"STOCKNO", "Stok No"},
            {"STOCKNAME", "Stok Adı"},
            Column{"GRADENAME", "Nitelik"}.hidden(),
            Column{"DESCRIPTION", "Açıklama"}.hidden(),
            {"QUANTITY", "Miktar", Footer::Sum},
            Column{"QUANTITY2", "Miktar 2"}.hidden(),
            Column{"QUANTITY3", "Miktar 3"}.hidden(),
            Column{"UNITID", "Birim"}.choice(),
            Column{"PRICE", "Fiyat"}.hidden(),
            Column{"TOTAL", "Tutar"}.hidden(),
            Column{"DEPOTIDEXIT", "Çıkış Depo"}.choice(),
            Column{"DEPOTIDENTRY", "Giriş Depo"}.choice(),
            Column{"PROJECTNO", "Proje No"}.hidden()};
}

class TfrmStokTransferOnay final : public TfrmUpSecimClass {
    TupQuery& qryLines = add<TupQuery>("qryLines").detailOf(tmpSecilen).sql(linesOfTransfer);
    TupQuery& qryOthers = add<TupQuery>("qryOthers");
    TupQuery& qryOthersLines = add<TupQuery>("qryOthersLines").detailOf(qryOthers).sql(linesOfTransfer);

    void define() override {
        Caption = "Stok Transfer Onay Ekranı";
        candidates({.sql = waiting("DEPOTIDENTRY", "ENTRYAPP"),
                    .byId = "SELECT * FROM VE_STOCKTRANSREC WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID "
                            "AND RECEIPTID = :RECEIPTID"});
        qryOthers.SQL = waiting("DEPOTIDEXIT", "QUIT");
        for (DataSet* data : std::initializer_list<DataSet*>{&tmpSecilen, &qryOthers, &qryLines, &qryOthersLines})
            for (const char* depot : {"DEPOTIDEXIT", "DEPOTIDENTRY"})
                declareLookup(*data, depot, {}, "DEPOTID");
        std::vector<Column> ticked{Column{"SEC", "Seç"}.editable().fixed()};
        for (const Column& column : transferColumns())
            ticked.push_back(column);
        insertBefore(get<Control>("pnlButtons"),
                     Pages{Page{"Onayımı Bekleyen Transfer Fişleri", Grid{tmpSecilen, ticked}.readOnly().as(dbgSecilen),
                                Group{" Transfer Fişi Stokları", Grid{qryLines, lineColumns()}.readOnly()}},
                           Page{"Diğer Kullanıcı Onayı Bekleyen Transfer Fişlerim",
                                Grid{qryOthers, transferColumns()}.readOnly().named("dbgOthers"),
                                Group{" Transfer Fişi Stokları",
                                      Grid{qryOthersLines, lineColumns()}.readOnly().named("dbgOthersLines")}}}
                         .named("pcTrans"));
        tmpSecilen["SEC"].OnChange += [this] { tmpSecilen.CheckBrowseMode(); }; // a tick counts at once
        get<TupPageControl>("pcTrans").OnChange += [this](TupPageControl&) { pcTransChange(); };
    }

    void FormShow() override {
        TfrmUpSecimClass::FormShow();
        qryLines.Open();
    }

    void pcTransChange() {
        if (get<TupPageControl>("pcTrans").ActivePageIndex() != 1)
            return;
        qryOthers.open(session().CompanyId, session().EmployeeId);
        qryOthersLines.Open();
    }
};

const RegisterForm<TfrmStokTransferOnay> approvalList{"TfrmStokTransferOnay"};

} // namespace

std::vector<int> chooseTransfersToApprove(Component& opener) {
    const Owned<> form = makeFormWithCode("TfrmStokTransferOnay", ApprovalListCode, &opener);
    auto* list = &roleOf<TfrmStokTransferOnay>(*form);
    list->qrySecilen.ParamByName("EMPLOYEE") = session().EmployeeId;
    list->DosyaHazirla(0, 0, {});
    if (list->ShowModal() != mrOk)
        return {};
    std::vector<int> chosen;
    for (DataRow row : list->tmpSecilen.rows())
        if (row["SEC"].AsBoolean())
            chosen.push_back(row["RECEIPTID"].AsInteger());
    return chosen;
}

} // namespace kavrel
