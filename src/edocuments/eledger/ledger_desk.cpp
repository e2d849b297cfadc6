#include "core/data/queries.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "edocuments/eledger/ledger_sending.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"

namespace kavrel {
namespace {

/// The e-ledger desk: a month of the journal listed as ledger rows, checked, and built and sent as the month's ledger.
class TfrmEDefterTakip final : public TfrmupDBForm {
    TupMemoryData& tmpParams = add<TupMemoryData>("tmpParams")
                                   .with({{"cxMaliYil", ftInteger},
                                          {"cxComboAy", ftInteger},
                                          {"cxGunStart", ftInteger},
                                          {"cxGunEnd", ftInteger},
                                          {"ENTEGRATOR", ftInteger}});
    TupMemoryData& dxDefter = add<TupMemoryData>("dxDefter")
                                  .with({{"entryNumberCounter", ftInteger},
                                         {"enteredDate", ftWideString, 10},
                                         {"entryNumber", ftWideString, 30},
                                         {"entryComment", ftWideString, 64},
                                         {"accountMainID", ftWideString, 50},
                                         {"accountSubID", ftWideString, 50},
                                         {"accountSubDescription", ftWideString, 100},
                                         {"debit", ftFloat},
                                         {"credit", ftFloat},
                                         {"documentType", ftWideString, 20},
                                         {"documentNumber", ftWideString, 31},
                                         {"documentTypeDescription", ftWideString, 127},
                                         {"paymentMethod", ftWideString, 24},
                                         {"detailComment", ftWideString, 64}});
    TupMemoryData& dxFisDBList = add<TupMemoryData>("dxFisDBList")
                                     .with({{"No", ftInteger},
                                            {"UNIID", ftInteger},
                                            {"PERIODSTART", ftWideString, 10},
                                            {"PERIODEND", ftWideString, 10},
                                            {"DEFTER", ftWideString, 24},
                                            {"USERNAME", ftWideString, 32},
                                            {"INSERTDATE", ftDate},
                                            {"FIRSTYEVMIYE", ftInteger},
                                            {"LASTYEVMIYE", ftInteger}});
    TupLabel& lblHatalar = add<TupLabel>("lblHatalar");

    void define() override {
        Caption = "e-Defter Takip";
        WindowSize = {1100, 640};
        ChoiceItems months, integrators;
        for (int month = 1; month <= 12; ++month)
            months.push_back({month, QLocale(QLocale::Turkish).standaloneMonthName(month)});
        integrators = readComboValues(
            nullptr, "SELECT E.UNIID, E.INTEGRATORCODE + ' - ' + ISNULL(E.CORPORATECODE, '') + ' - ' + C.COMPANYNO "
                     "FROM EDEFTERINTEGRATOR E JOIN COMPANY C ON C.COMPANYID = E.COMPANYID WHERE E.COMPANYID = " +
                         QString::number(session().CompanyId));
        layout({
            Columns{Fields{Number{"cxMaliYil", "Mali Yıl"}.width(6), Choice{"cxComboAy", "Ay", months}.width(12),
                           Number{"cxGunStart", "İlk Gün"}.width(4), Number{"cxGunEnd", "Son Gün"}.width(4)},
                    Fields{Choice{"ENTEGRATOR", "eDefter Entegratörü", integrators}.width(40)}}
                .on(tmpParams),
            Pages{Page{
                      "eDefter Oluştur",
                      Toolbar{Button{"cxButtonDefterListele", "Listele ...", [this] { listRows(); }}.icon("table"),
                              Button{"actHataDenetle", "Hata Denetle", [this] { showFaults(); }}.icon("check"),
                              Button{"actDefterOlustur", "...Defteri Oluştur", [this] { build(); }}.icon("ledger"),
                              Stretch{}, Button{"BTNOK", "Kapat", [this] { Close(); }}.icon("close").cancels()},
                      Grid{dxDefter,
                           {{"entryNumberCounter", "Yevmiye No"},
                            {"enteredDate", "Tarih"},
                            {"entryNumber", "Fiş No"},
                            Column{"entryComment", "Fiş Açıklaması"}.width(24),
                            {"accountMainID", "Ana Hesap"},
                            {"accountSubID", "Hesap"},
                            Column{"accountSubDescription", "Hesap Adı"}.width(22),
                            Column{"debit", "Borç"}.format("#,##0.00"),
                            Column{"credit", "Alacak"}.format("#,##0.00"),
                            {"documentType", "Belge Tipi"},
                            {"documentNumber", "Belge No"},
                            {"documentTypeDescription", "Belge Tipi Açıklaması"},
                            {"paymentMethod", "Ödeme Tipi"},
                            Column{"detailComment", "Satır Açıklaması"}.width(22)}}
                          .readOnly()
                          .named("GrideDefter"),
                      Label{lblHatalar}.wrap(),
                  },
                  Page{"Kayıtlı Defterler",
                       Toolbar{Button{"cxListFiscalYear", "Listele ...", [this] { listLedgers(); }}.icon("table"),
                               Button{"miYevAc", "Yevmiye Kayıtlarını Aç", [this] { reopen(); }}.icon("undo")},
                       Grid{dxFisDBList,
                            {{"No", "No"},
                             {"PERIODSTART", "Başlangıç"},
                             {"PERIODEND", "Bitiş"},
                             Column{"DEFTER", "Defter"}.width(18),
                             {"USERNAME", "Kullanıcı"},
                             {"INSERTDATE", "Tarih"},
                             {"FIRSTYEVMIYE", "İlk Yevmiye"},
                             {"LASTYEVMIYE", "Son Yevmiye"}}}
                           .readOnly()
                           .named("gridFisDBList")}},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        const QDate today = QDate::currentDate();
        const QDate start = session().glbPeriodStart.date().isValid() ? session().glbPeriodStart.date() : today;
        tmpParams.Append();
        tmpParams["cxMaliYil"] = start.year();
        tmpParams["cxComboAy"] = today.month();
        tmpParams["cxGunStart"] = 1;
        tmpParams["cxGunEnd"] = QDate(start.year(), today.month(), 1).daysInMonth();
        const int chosen = SqlSelectInt("SELECT TOP 1 UNIID FROM EDEFTERINTEGRATOR WHERE COMPANYID = :CI AND "
                                        "DEFAULTENT = 1 ORDER BY UNIID",
                                        {session().CompanyId});
        if (chosen > 0)
            tmpParams["ENTEGRATOR"] = chosen;
        TablesAutoEdit(true);
    }

    int param(const char* name) { return tmpParams[name].AsInteger(); }

    QDate day(const char* name) {
        const QDate first(param("cxMaliYil"), std::clamp(param("cxComboAy"), 1, 12), 1);
        return first.addDays(std::clamp(param(name), 1, first.daysInMonth()) - 1);
    }

    void listRows() {
        commit();
        const std::vector<LedgerRow> rows = readLedgerRows(day("cxGunStart"), day("cxGunEnd"));
        dxDefter.EmptyTable();
        for (const LedgerRow& row : rows) {
            dxDefter.Append();
            dxDefter["entryNumberCounter"] = row.entryNumberCounter;
            dxDefter["enteredDate"] = row.enteredDate;
            dxDefter["entryNumber"] = row.entryNumber;
            dxDefter["entryComment"] = row.entryComment;
            dxDefter["accountMainID"] = row.accountMainID;
            dxDefter["accountSubID"] = row.accountSubID;
            dxDefter["accountSubDescription"] = row.accountSubDescription;
            dxDefter["debit"] = row.debit;
            dxDefter["credit"] = row.credit;
            dxDefter["documentType"] = row.documentType;
            dxDefter["documentNumber"] = row.documentNumber;
            dxDefter["documentTypeDescription"] = row.documentTypeDescription;
            dxDefter["paymentMethod"] = row.paymentMethod;
            dxDefter["detailComment"] = row.detailComment;
            dxDefter.Post();
        }
        dxDefter.First();
        if (rows.empty())
            MsgUyar("Listelenecek Yevmiye kaydı bulunamadı !");
        describeFaults(checkLedgerRows(rows));
    }

    void describeFaults(const std::vector<LedgerFault>& faults) {
        if (faults.empty()) {
            lblHatalar.Caption = "Defter kaydı hatasız görünüyor.";
            return;
        }
        QStringList lines{QString::number(faults.size()) +
                          " adet Hatalı Kayıt bulundu. Lütfen Hatalı yevmiyeleri düzeltiniz."};
        for (const LedgerFault& fault : faults)
            lines << "Yevmiye No   : " + QString::number(fault.entryNumber) + "  Açıklama     : " + fault.text();
        lblHatalar.Caption = lines.join(u'\n');
    }

    void showFaults() {
        commit();
        describeFaults(checkLedgerRows(readLedgerRows(day("cxGunStart"), day("cxGunEnd"))));
    }

    void listLedgers() {
        dxFisDBList.EmptyTable();
        int number = 0;
        for (DataSet& ledger : TupQuery("SELECT L.UNIID, L.PERIODSTART, L.PERIODEND, L.DEFTER, U.USERNAME, "
                                        "L.INSERTDATE, L.FIRSTYEVMIYE, L.LASTYEVMIYE FROM EDEFTERLIST L "
                                        "LEFT JOIN AUTUSERS U ON U.USERID = L.USERID WHERE L.COMPANYID = :CI "
                                        "ORDER BY L.PERIODSTART",
                                        session().CompanyId)) {
            dxFisDBList.Append();
            dxFisDBList["No"] = ++number;
            for (const char* column : {"UNIID", "PERIODSTART", "PERIODEND", "DEFTER", "USERNAME", "INSERTDATE",
                                       "FIRSTYEVMIYE", "LASTYEVMIYE"})
                dxFisDBList[column] = ledger[column].value();
            dxFisDBList.Post();
        }
        dxFisDBList.First();
    }

    /// Opens the vouchers of the chosen ledger's days again, and forgets the entries it had sent.
    void reopen() {
        if (dxFisDBList.IsEmpty())
            return;
        const QString start = dxFisDBList["PERIODSTART"].AsString(), end = dxFisDBList["PERIODEND"].AsString();
        const QDate first = QDate::fromString(start, "yyyy-MM-dd"), last = QDate::fromString(end, "yyyy-MM-dd");
        if (!first.isValid() || !last.isValid() ||
            !MsgSor("İlgili yevmiye kayıtları Açılsın mı?\n\n(" + start + ") - (" + end + ") Tarih aralığı "))
            return;
        db().execute("UPDATE ACCRECEIPT SET EDEFTERLOCKED = 0 WHERE COMPANYID = :CI AND TRANSDATE >= :pBAS AND "
                     "TRANSDATE < :pBIT",
                     session().CompanyId, first, last.addDays(1));
        db().execute("UPDATE EDEFTERLIST SET FIRSTYEVMIYE = 0, LASTYEVMIYE = 0 WHERE COMPANYID = :CI AND "
                     "PERIODSTART = :S AND PERIODEND = :E",
                     session().CompanyId, start, end);
        listLedgers();
    }

    void build() {
        commit();
        const teDefterProvider integrator = readLedgerIntegrator(param("ENTEGRATOR"));
        Caption = "e-Defter Takip";
        if (buildAndSendLedger(integrator, param("cxMaliYil"), param("cxComboAy"), param("cxGunStart"),
                               param("cxGunEnd")))
            dxDefter.EmptyTable();
    }
};

const RegisterForm<TfrmEDefterTakip> desk{"TfrmEDefterTakip"};

} // namespace
} // namespace kavrel
