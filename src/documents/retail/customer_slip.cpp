// The retail slip of known customers who buy on credit: what is left of their credit shows as they buy.
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/retail/retail_slip.h"
#include "platform/data/database.h"
#include "platform/data/formats.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int Credit = 551, Debt = 552;

/// The Monday that began the week of the day.
QDate mondayOf(QDate day) { return day.addDays(1 - day.dayOfWeek()); }

class TfrmSatisFisiOzel final : public TfrmSatisFisi {
    TupQuery& qryActPicture =
        add<TupQuery>("qryActPicture").sql("SELECT * FROM ACTPICTURE WHERE COMPANYID = :COMPANYID AND ACTID = :ACTID");
    bool PHaftalikHesapla = false; ///< the credit is a weekly allowance
    double EskiBakiye = 0;         ///< the slip's total when its edit began
    double YeniBakiye = 0;         ///< what this slip takes of the credit
    double DebitRisk = 0;

    void define() override {
        TfrmSatisFisi::define();
        Caption = "Perakende Satış Özel";
        qryMaster.calculated("REMTOTAL", ftFloat).DisplayLabel = "Bakiye";
        qryMaster.calculated("REMTYPE", ftInteger).DisplayLabel = "Bakiye Tipi";
        get<Control>("edtBonus").Visible = false;
        get<Control>("edtToplam").Caption = "FİŞ TOPLAMI";
        get<Container>("gbPerakende")
            .append({Number{"REMTOTAL", "Kalan Kredi"}.named("edtKalanKredi").readOnly().bold().width(10),
                     Choice{"REMTYPE", "Bakiye Tipi", {{Credit, "Alacak"}, {Debt, "Borç"}}}.readOnly().width(10)});
        page(" Resimler ", Columns{Picture{"ACTPICTURE"}.named("imgActPicture").readOnly()}.on(qryActPicture));
        qryActPicture.Tag = 1; // opened for the customer shown
        headerCard().Required = true;
    }

    void FormCreate() override {
        TfrmSatisFisi::FormCreate();
        PHaftalikHesapla = GetSysParam("YESNO_POZELHAFTALIK") == "20";
    }

    void openPictures() { qryActPicture.open(session().CompanyId, headerCard().AsInteger()); }

    /// The customer's account debits from the Monday of this week to today.
    double HaftalikAlisveris() {
        const QDate today = ServerDate();
        return db()
            .scalar("SELECT SUM(DEBIT) FROM ACTTRANS WHERE COMPANYID = :CI AND ACTID = :ACTID AND TRANSDATE >= "
                    ":FROM AND TRANSDATE <= :TO",
                    session().CompanyId, headerCard().AsInteger(), QDateTime(mondayOf(today), QTime(0, 0)),
                    QDateTime(today, QTime(23, 59, 59)))
            .toDouble();
    }

    void BakiyeHesapla() {
        // A stored slip that is only shown is in the account's balance already.
        const double total = qryMaster["TOTAL"].AsFloat();
        YeniBakiye = qryMaster.State() == dsInsert ? total : qryMaster.State() == dsEdit ? total - EskiBakiye : 0;
        if (qryMaster["PAYMENTTYPE"].AsInteger() == PaymentAtOnce)
            YeniBakiye = EskiBakiye;
        const sql::Result account = db().select(
            "SELECT REMTYPE, REMTOTAL, DEBITRISK, CREDITLIMIT FROM ACT WHERE COMPANYID = :CI AND ACTID = :ACTID",
            session().CompanyId, headerCard().AsInteger());
        if (account.rows.empty())
            return;
        const Values& row = account.rows.front();
        DebitRisk = row[2].toDouble();
        double left = PHaftalikHesapla ? row[3].toDouble() : row[1].toDouble();
        if (PHaftalikHesapla) {
            left -= HaftalikAlisveris();
            if (qryMaster.State() != dsInsert)
                left += EskiBakiye; // the slip's own earlier total is among this week's purchases
        }
        const int type = row[0].toInt();
        qryMaster["REMTYPE"] = type;
        if (type == Debt)
            qryMaster["REMTOTAL"] = -(left + YeniBakiye);
        else if (type == Credit || type == 0)
            qryMaster["REMTOTAL"] = left - YeniBakiye;
    }

    void qryMasterCalcFields(DataSet& data) override {
        TfrmSatisFisi::qryMasterCalcFields(data);
        if (&data == &qryMaster)
            BakiyeHesapla();
    }

    void qryMasterAfterInsert() override {
        EskiBakiye = 0;
        TfrmSatisFisi::qryMasterAfterInsert();
    }

    void qryMasterAfterEdit() override {
        EskiBakiye = qryMaster["TOTAL"].AsFloat();
        TfrmSatisFisi::qryMasterAfterEdit();
    }

    void qryMasterCARDIDChange(Field& Sender) override {
        TfrmSatisFisi::qryMasterCARDIDChange(Sender);
        openPictures();
    }

    void OnAfterScroll(DataSet& data) override {
        TfrmSatisFisi::OnAfterScroll(data);
        if (&data == &qryMaster)
            openPictures();
    }

    void prepareSave() override {
        BakiyeHesapla();
        const double left = qryMaster["REMTOTAL"].AsFloat();
        if (DebitRisk > 0 && left < 0 && -left > DebitRisk) {
            MsgUyar(formatNumber(DebitRisk, "#,##0.00") + " Olan Borç Riski Aşıldı İşlem Yapamazsınız");
            throw Abort();
        }
        if (headerCard().AsInteger() == 0) {
            MsgUyar("Eksik Bilgi. Kayıt Yapamazsınız!");
            throw Abort();
        }
        TfrmSatisFisi::prepareSave();
    }

    void FormKeyDown(KeyEvent& key) override {
        if (!key.is("Enter") || !slot(Slot::CardNo).Focused())
            return TfrmSatisFisi::FormKeyDown(key);
        key.swallow();
        focus(&DBGDetail);
        DBGDetailBand.setFocusedColumn(DBGDetailBand.column("BARCODE"));
    }

    void BTNYeniClick() override {
        TfrmSatisFisi::BTNYeniClick();
        focus(&slot(Slot::CardNo));
    }
};

const RegisterForm<TfrmSatisFisiOzel> customerSlip{"TfrmSatisFisiOzel"};

} // namespace
} // namespace kavrel
