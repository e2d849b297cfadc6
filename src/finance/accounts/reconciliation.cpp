// Balance reconciliation with the company's current accounts: a list of each account's balance in each currency of
// its movements, and the letters that go to the accounts by mail.

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/lookups/special_codes.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "finance/accounts/reconciliation_letters.h"
#include "finance/declarations/babs_letters.h"
#include "forms/slips/slip_form.h"
#include "reports/library/report_ports.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int DebitSide = 552, CreditSide = 551;

int sideOf(double balance) { return balance > 0 ? DebitSide : balance < 0 ? CreditSide : 0; }

/// Each active account with movements in the range, a row a currency of its movements: what it moved in the range,
/// and what it had in that currency before.
const char* const balances = R"(
    SELECT A.ACTID, A.ACTNO, A.ACTNAME, A.TAXOFFICE, A.TAXNO, A.TCNO, A.CONTACTNAME, A.PHONE1, A.PHONE2, A.FAX,
           A.CURRCODE AS ACTCURRCODE, R.CURRCODE AS TRANSCURRCODE, R.CURRDEBIT, R.CURRCREDIT,
           R.CURRDEBIT - R.CURRCREDIT AS CURRREMTOTAL, ISNULL(O.OPENING, 0) AS TRANSFEROR
    FROM ACT A
    JOIN (SELECT ACTID, ISNULL(CURRCODE, '') AS CURRCODE, SUM(ISNULL(CURRDEBIT, 0)) AS CURRDEBIT,
                 SUM(ISNULL(CURRCREDIT, 0)) AS CURRCREDIT
          FROM VE_ACTTRANS WHERE COMPANYID = :CI1 AND CPERIODID = :CP1 AND TRANSDATE >= :FIRST1 AND TRANSDATE < :AFTER
          GROUP BY ACTID, ISNULL(CURRCODE, '')) R ON R.ACTID = A.ACTID
    LEFT JOIN (SELECT ACTID, ISNULL(CURRCODE, '') AS CURRCODE,
                      SUM(ISNULL(CURRDEBIT, 0) - ISNULL(CURRCREDIT, 0)) AS OPENING
               FROM VE_ACTTRANS WHERE COMPANYID = :CI2 AND CPERIODID = :CP2 AND TRANSDATE < :FIRST2
               GROUP BY ACTID, ISNULL(CURRCODE, '')) O ON O.ACTID = A.ACTID AND O.CURRCODE = R.CURRCODE
    WHERE A.COMPANYID = :CI3 AND A.STATUS = 2)";

class TfrmCariMutabakat final : public TfrmupFisForm {
    /// The lines sent before the list was built again, whose accounts stay marked as sent.
    TupMemoryData& tmpSent = add<TupMemoryData>("tmpSent").like(tmpDetail);
    TupFlatButton& btnHazirla = add<TupFlatButton>("btnHazirla");
    TupFlatButton& btnMutabakat = add<TupFlatButton>("btnMutabakat");
    PopupMenu& pmMutabakat = add<PopupMenu>("pmMutabakat");
    PopupMenu& pmTasarla = add<PopupMenu>("pmTasarla");

    void define() override {
        Caption = "Cari Mutabakat";
        Hint = "Detayda  satır; kırmızı ise ekstre de bir sorun vardır, mutabakat epostası gönderilmez.";
        master({.table = "VE_ACTRECONCILE",
                .key = "ACTRECONCILEID",
                .lines = "VE_ACTRECONCILEITEM",
                .order = "BEGINDATE"});
        group("Mutabakat", DateEdit{"BEGINDATE", "Başlangıç Tarihi"}.required(),
              DateEdit{"FINISHDATE", "Bitiş Tarihi"}.required(), DateEdit{"RECONCILEDATE", "Mutabakat Tarihi"},
              Number{"BALANCELIMIT", "Bakiye Limit"}.format("#,##0.00"));
        group("Cari Süzgeci", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel Kod 1"},
              Choice{"SPECCODE2", "Özel Kod 2"}, Choice{"SPECCODE3", "Özel Kod 3"}, Choice{"SPECCODE4", "Özel Kod 4"},
              Choice{"ACTTYPE", "Cari Tipi"});
        list({{"ACTRECONCILEID", "Ref.No"},
              {"BEGINDATE", "Başlangıç Tarihi"},
              {"FINISHDATE", "Bitiş Tarihi"},
              {"RECONCILEDATE", "Mutabakat Tarihi"}});
        const auto amount = [](const char* field, const char* caption) {
            return Column{field, caption}.format("#,##0.00").width(13).readOnly();
        };
        const ChoiceItems sides{{0, ""}, {DebitSide, "Borç"}, {CreditSide, "Alacak"}};
        lines({Column{"ITEMNO", "Sıra"}.readOnly().width(7),
               Column{"ACTNO", "Cari No"}.readOnly().width(11),
               Column{"ACTNAME", "Cari Adı"}.readOnly().width(26),
               Column{"TAXOFFICE", "Vergi Dairesi"}.readOnly().hidden(),
               Column{"TAXNO", "Vergi No"}.readOnly().hidden(),
               Column{"TCNO", "TC Kimlik No"}.readOnly().hidden(),
               Column{"ACTCURRCODE", "Cari Para Birimi"}.readOnly().width(14),
               Column{"TRANSCURRCODE", "Hareket Para Birimi"}.readOnly().width(17),
               amount("TRANSFEROR", "Devir"),
               Column{"TRANSFERORREMTYPE", "Devir B/A"}.choice(sides).readOnly().width(10),
               amount("CURRDEBIT", "Borç"),
               amount("CURRCREDIT", "Alacak"),
               amount("CURRREMTOTAL", "Bakiye"),
               Column{"REMTYPE", "B/A"}.choice(sides).readOnly().width(7),
               Column{"SENDEDMAILS", "Gönderilen/Gönderilecek Epostalar"}.width(30).readOnly(),
               Column{"SENDED", "Eposta Durumu"}.readOnly(),
               Column{"RECONCILE_STATUS", "Mutabakatlık Durumu"}.choice({{0, "Eposta Gönderilmedi"},
                                                                         {3, "Eposta Gönderildi"},
                                                                         {1, "Onaylandı"},
                                                                         {2, "Red Edildi"},
                                                                         {4, "Kontrol Gerekli"}}),
               Column{"MMESSAGE", "Red Açıklaması "}.width(30),
               Column{"CONTACTNAME", "Yetkili"}.readOnly().hidden(),
               Column{"PHONE1", "Telefon 1"}.readOnly().hidden(),
               Column{"PHONE2", "Telefon 2"}.readOnly().hidden(),
               Column{"FAX", "Faks"}.readOnly().hidden()});
        // Only the account's answer is typed: the rest comes from the books and the letters.
        DBGDetailBand.Inserting = DBGDetailBand.Deleting = false;
        DBGDetailBand.OnCustomDrawCell += [](GridCell& cell) {
            if (cell["ACTCURRCODE"].toString().trimmed() != cell["TRANSCURRCODE"].toString().trimmed()) {
                cell.background = QColor(0xc6, 0x28, 0x28);
                cell.color = Qt::white;
            }
        };
        header(Label{Hint()}.style(TextStyle::Muted));
        toolbar(Button{btnHazirla, "Liste Oluştur", [this] { btnHazirlaClick(); }}.icon("calculator"));
        pmMutabakat.item("miTumListe", "Tüm Listeyi Gönder", [this] { btnMutabakatClick(); });
        pmMutabakat.item("miGonderilmeyen", "Gönderilmeyenlere Gönder", [this] { btnMutabakatClick(); });
        pmTasarla.item("miTasarla", "Tasarla", [this] { btnMutabakatClick(true); }).Enabled = bool(reportDesigner);
        toolbar(Button{btnMutabakat, "Mutabakat Hazırla", [this] { btnMutabakatClick(); }}
                    .icon("print")
                    .tag(RightPrint)
                    .dropDown(pmMutabakat)
                    .menu(pmTasarla));
    }

    void FormCreate() override {
        CopySpecCodes("VE_ACT", "VE_ACTRECONCILE", {"GROUPCODE", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"});
        TfrmupFisForm::FormCreate();
    }

    void qryMasterAfterInsert() override {
        TfrmupFisForm::qryMasterAfterInsert();
        qryMaster["BEGINDATE"] = session().glbPeriodStart;
        qryMaster["RECONCILEDATE"] = ServerDate().startOfDay();
    }

    // Building the list

    void btnHazirlaClick() {
        if (qryMaster.State() == dsBrowse)
            BTNDuzeltClick();
        if (!qryMaster.editing())
            return;
        commit();
        if (!tmpDetail.IsEmpty()) {
            if (!MsgSor("Daha Önce Hazırlanmış Liste Silinecek \n    ve Yeniden Oluşturulacak"))
                return;
            keepSentLines();
            while (!tmpDetail.IsEmpty()) {
                tmpDetail.First();
                tmpDetail.Delete();
            }
        }
        const QString caption = Caption();
        const auto restore = qScopeGuard([&] {
            Caption = caption;
            tmpDetail.First();
        });
        TupQuery rows;
        rows.sql(balanceStatement());
        rows.openWith(balanceParameters());
        int done = 0;
        const int count = rows.rowCount();
        for (DataRow row : rows.rows()) {
            append(row);
            Caption = caption + " - (" + QString::number(count) + "/" + QString::number(++done) +
                      ". işlem yapıldı. Lütfen bekleyiniz.)";
        }
    }

    QString balanceStatement() {
        QString statement = balances;
        for (const char* code : {"GROUPCODE", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"})
            if (!qryMaster[code].AsString().trimmed().isEmpty())
                statement += QString(" AND A.%1 = :%1").arg(code);
        if (qryMaster["ACTTYPE"].AsInteger() > 0)
            statement += " AND A.ACTTYPE = :ACTTYPE";
        // A credit balance counts as negative against the limit.
        if (qryMaster["BALANCELIMIT"].AsFloat() > 0)
            statement += " AND R.CURRDEBIT - R.CURRCREDIT + ISNULL(O.OPENING, 0) >= :LIMIT";
        return statement + " ORDER BY A.ACTNAME, R.CURRCODE";
    }

    Values balanceParameters() {
        const int company = session().CompanyId, period = session().CPeriodId;
        const QDateTime first = qryMaster["BEGINDATE"].AsDate().startOfDay();
        Values values{company, period, first, qryMaster["FINISHDATE"].AsDate().addDays(1).startOfDay(),
                      company, period, first, company};
        for (const char* code : {"GROUPCODE", "SPECCODE1", "SPECCODE2", "SPECCODE3", "SPECCODE4"})
            if (!qryMaster[code].AsString().trimmed().isEmpty())
                values.push_back(qryMaster[code].AsString().trimmed());
        if (qryMaster["ACTTYPE"].AsInteger() > 0)
            values.push_back(qryMaster["ACTTYPE"].AsInteger());
        if (qryMaster["BALANCELIMIT"].AsFloat() > 0)
            values.push_back(qryMaster["BALANCELIMIT"].AsFloat());
        return values;
    }

    void keepSentLines() {
        if (!tmpSent.Active())
            tmpSent.Open();
        for (DataRow line : tmpDetail.rows()) {
            if (!line["SENDED"].AsBoolean())
                continue;
            tmpSent.Append();
            tmpSent["ACTNAME"] = line["ACTNAME"].value();
            tmpSent.Post();
        }
    }

    void append(const DataRow& row) {
        tmpDetail.Append();
        for (const char* field :
             {"ACTID", "ACTNO", "ACTNAME", "TAXOFFICE", "TAXNO", "TCNO", "CONTACTNAME", "PHONE1", "PHONE2", "FAX",
              "ACTCURRCODE", "TRANSCURRCODE", "CURRDEBIT", "CURRCREDIT", "TRANSFEROR"})
            tmpDetail[field] = row[field].value();
        const double opening = row["TRANSFEROR"].AsFloat();
        tmpDetail["TRANSFERORREMTYPE"] = sideOf(opening);
        double balance = row["CURRREMTOTAL"].AsFloat();
        if (row["ACTCURRCODE"].AsString().trimmed() == row["TRANSCURRCODE"].AsString().trimmed())
            balance += opening;
        tmpDetail["CURRREMTOTAL"] = balance;
        tmpDetail["REMTYPE"] = sideOf(balance);
        tmpDetail["RECONCILE_STATUS"] = 0;
        const auto [addresses, account] =
            contactsOf(row["TAXNO"].AsString().trimmed(), row["TCNO"].AsString().trimmed());
        tmpDetail["SENDED"] = false;
        if (!addresses.isEmpty()) {
            tmpDetail["SENDEDMAILS"] = addresses.left(250);
            tmpDetail["ACTID"] = account;
            tmpDetail["SENDED"] = tmpSent.Active() && tmpSent.findRow("ACTNAME", {row["ACTNAME"].value()}) >= 0;
        }
        tmpDetail.Post();
    }

    /// The addresses of the statement contacts of the company's accounts with these numbers, and the account.
    static std::pair<QString, int> contactsOf(const QString& taxNumber, const QString& idNumber) {
        static const QStringList repeated{"1111111111", "2222222222", "3333333333", "4444444444", "5555555555",
                                          "6666666666", "7777777777", "8888888888", "9999999999"};
        if ((taxNumber.isEmpty() && idNumber.isEmpty()) || repeated.contains(taxNumber))
            return {};
        const TupQuery contacts(R"(
            SELECT A.ACTID, C.EMAIL FROM ACT A
            JOIN ACTCONTACTS C ON C.COMPANYID = A.COMPANYID AND C.ACTID = A.ACTID
            WHERE A.COMPANYID = :CI AND ISNULL(A.TAXNO, '') = :TAXNO AND ISNULL(A.TCNO, '') = :TCNO
              AND C.SEND_EXTRE = 1 AND ISNULL(C.EMAIL, '') <> ''
            ORDER BY A.ACTID, C.ACTCONTACTID)",
                                session().CompanyId, taxNumber, idNumber);
        QStringList addresses;
        int account = 0;
        for (DataRow contact : contacts.rows()) {
            addresses << contact["EMAIL"].AsString().trimmed();
            account = contact["ACTID"].AsInteger();
        }
        return {addresses.join(','), account};
    }

    // The letters

    void btnMutabakatClick(bool design = false) {
        requireRight(Tag, RightPrint);
        if (qryMaster.editing())
            btnKaydetClick();
        if (qryMaster.IsEmpty() || qryMaster.editing())
            return;
        const int reconciliation = qryMaster["ACTRECONCILEID"].AsInteger();
        const auto reload = qScopeGuard([this] { reloadLetterLines(*this); });
        runReconciliation(
            {.reconciliationId = reconciliation,
             .markedOnly = markShownLines(DBGDetailBand, "ACTRECONCILEITEM", "ACTRECONCILEID", reconciliation),
             .date = qryMaster["RECONCILEDATE"].AsDate().toString("dd.MM.yyyy"),
             .design = design,
             .mailed = [screen = Watched<TfrmCariMutabakat>(this)] {
                 if (screen)
                     reloadLetterLines(*screen);
             }});
    }
};

const RegisterForm<TfrmCariMutabakat> reconciliation{"TfrmCariMutabakat"};

} // namespace
} // namespace kavrel
