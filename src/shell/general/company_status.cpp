// The open balances of one or more companies by due date, in the local currency and in one that the user chooses.

#include "core/data/conditions.h"
#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/numbers/rounding.h"
#include "core/screens/form_registry.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/lists/list_form.h"
#include "platform/data/memory_data.h"
#include "shell/login/choice_dialogs.h"

namespace kavrel {
namespace {

constexpr int CreditCardAccount = 1410;

/// What each credit-card debt of a bank has had paid of it: the payments fill the debts in the order they fall due.
void recomputeCardDebts(const QString& companies) {
    const TupQuery banks("SELECT COMPANYID, BANKID FROM BANK WHERE COMPANYID IN (" + companies +
                             ") AND BILLTYPE = :TYPE",
                         CreditCardAccount);
    for (DataRow bank : banks.rows()) {
        const int company = bank["COMPANYID"].AsInteger(), id = bank["BANKID"].AsInteger();
        double remaining = db().scalar("SELECT ISNULL(SUM(DEBIT), 0) FROM BANKTRANS WHERE COMPANYID = :C AND "
                                       "BANKID = :B AND DEBIT > 0",
                                       company, id)
                               .toDouble();
        db().execute("UPDATE BANKTRANS SET PAYMENTTOTAL = 0 WHERE COMPANYID = :C AND BANKID = :B", company, id);
        const TupQuery debts("SELECT CPERIODID, TRANSDATE, ITEMNO, CREDIT FROM BANKTRANS WHERE COMPANYID = :C AND "
                             "BANKID = :B AND CREDIT > 0 ORDER BY DUEDATE, TRANSDATE, ITEMNO",
                             company, id);
        for (DataRow debt : debts.rows()) {
            if (MyRound(remaining, RoundToKurus) == 0)
                break;
            const double credit = debt["CREDIT"].AsFloat();
            const double paid = MyRound(credit, RoundToKurus) > remaining ? remaining : credit;
            // A line number counts within its day and period only.
            db().execute("UPDATE BANKTRANS SET PAYMENTTOTAL = :PAID WHERE COMPANYID = :C AND CPERIODID = :P AND "
                         "BANKID = :B AND TRANSDATE = :D AND ITEMNO = :I",
                         paid, company, debt["CPERIODID"].value(), id, debt["TRANSDATE"].value(),
                         debt["ITEMNO"].value());
            remaining -= paid;
        }
    }
}

class TfrmGenelDurum2 final : public TfrmUpListForm {
    TupMemoryData& tmpVeri = add<TupMemoryData>("tmpVeri").with(
        {{"CURRCODE", ftWideString, 5}, {"CURRDATE", ftDateTime}, {"CURREXC", ftFloat}});
    TupDBCheckBox& cbKasaBanka = add<TupDBCheckBox>("cbKasaBanka");

    void define() override {
        Caption = "Şirket Genel Durum 2";
        master({.table = "QGENELDURUM", .where = "1 = 0"});
        qryMaster.calculated("TOTAL", ftFloat);
        qryMaster.calculated("CURRTOTAL", ftFloat);
        list({Column{"GRUP", "Grup"}.width(14), Column{"DUEDATE", "Vade"}, Column{"YIL", "Yıl"}, Column{"AY", "Ay"},
              Column{"GUN", "Gün"}, Column{"COMPANYID", "Şirket Ref"}.hidden(), Column{"ACTID", "Cari Ref"}.hidden(),
              Column{"ACTNO", "Cari No"}.width(14), Column{"ACTNAME", "Cari Ünvanı"}.width(22),
              Column{"CURRCODE", "Döviz"}, Column{"BAKIYE", "Bakiye", Footer::Sum}.format("#,##0.00").width(14),
              Column{"TOTAL", "TL Bakiye", Footer::Sum}.format("#,##0.00").width(14),
              Column{"CURRTOTAL", "Seçilen Döviz", Footer::Sum}.format("#,##0.00").width(14),
              Column{"DESCRIPTION", "Kaynak"}.width(20)});
        header(Inline{Choice{"CURRCODE", "Döviz"}.width(8), DateEdit{"CURRDATE", "Döviz Tarih"},
                      Number{"CURREXC", "Döviz Kur"}.format("#,##0.0000").width(10),
                      Check{cbKasaBanka, "Kasa - Banka Dahil"},
                      Button{"btnHazirla", "Hazırla", [this] { prepare(); }}.icon("refresh"), Stretch{}}
                   .on(tmpVeri));
        dbgSorgulaTv.Editing = dbgSorgulaTv.Inserting = dbgSorgulaTv.Deleting = false;
        for (Control* command : {&BTNYeni, &BTNDuzelt, &BTNSil, &BTNKaydet, &BTNVazgec})
            command->Visible = false;
        qryMaster.OnCalcFields += [this](DataSet& row) { convert(row); };
        for (const char* field : {"CURRCODE", "CURRDATE"})
            tmpVeri[field].OnChange += [this] { takeRate(); };
    }

    void FormShow() override {
        TfrmUpListForm::FormShow();
        tmpVeri.CloseOpen();
        tmpVeri.Append();
        tmpVeri["CURRDATE"] = ServerDate();
        tmpVeri["CURRCODE"] = session().CompanyCurrCode;
        tmpVeri["CURREXC"] = 1;
    }

    void takeRate() {
        if (!tmpVeri.editing())
            return;
        const QString code = tmpVeri["CURRCODE"].AsString();
        tmpVeri["CURREXC"] =
            isLocalCurrency(code) ? 1.0 : DovizKur(tmpVeri["CURRDATE"].value(), code, session().KurFieldParam);
    }

    void convert(DataSet& row) {
        if (!row.has("TOTAL") || !row.has("BAKIYE"))
            return;
        const QString code = row["CURRCODE"].AsString();
        const double rate = isLocalCurrency(code) ? 1.0 : storedRate(ServerNow(), code);
        const double balance = row["BAKIYE"].AsFloat(), chosen = tmpVeri.Active() ? tmpVeri["CURREXC"].AsFloat() : 0;
        row["TOTAL"] = balance * rate;
        row["CURRTOTAL"] = balance == 0 || rate == 0 || chosen == 0 ? 0.0 : balance * rate / chosen;
    }

    void prepare() {
        commit();
        QList<int> chosen;
        {
            Owned<TfrmSirketSecim> picker = makeForm<TfrmSirketSecim>(this);
            if (picker->ShowModal() == mrOk)
                chosen = picker->chosenCompanies();
        }
        if (chosen.isEmpty())
            chosen << session().CompanyId;
        QStringList ids;
        for (const int id : chosen)
            ids += QString::number(id);
        const QString companies = ids.join(u',');
        recomputeCardDebts(companies);
        qryMaster.sql(
            "SELECT QG.*,TR.DESCRIPTION FROM QGENELDURUM QG LEFT JOIN TRANSROOT TR ON QG.ROOT = TR.ROOT WHERE "
            "COMPANYID IN (" +
            companies + ") AND " +
            (cbKasaBanka.EditValue().toBool() ? QString(" 1=1 ") : QString(" GRUP NOT LIKE '00%' ")));
        qryMaster.Requery();
        dbgSorgulaTv.column("CURRTOTAL").Caption = tmpVeri["CURRCODE"].AsString() + "Tutarı";
    }
};

const RegisterForm<TfrmGenelDurum2> companyStatus2{"TfrmGenelDurum2"};

} // namespace
} // namespace kavrel
