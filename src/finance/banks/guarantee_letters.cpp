#include "finance/banks/guarantee_letters.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/selections/tick_list_form.h"
#include "platform/ui/screen.h"
#include "stock/cards/card_class.h"

namespace kavrel {

GuaranteeCommission guaranteeCommission(double amount, double periodRate, double taxRate, double minimum) {
    GuaranteeCommission commission;
    commission.beforeTax = periodRate / 100 * amount;
    commission.tax = taxRate / 100 * commission.beforeTax;
    commission.total = commission.beforeTax + commission.tax;
    if (minimum > commission.total)
        commission.total = minimum + minimum * taxRate / 100;
    return commission;
}

std::vector<QDate> commissionDays(const QDate& issued, const QDate& termEnd) {
    constexpr int DaysOfPeriod = 90;
    std::vector<QDate> days;
    for (QDate day = issued; day.isValid();) {
        day = day.addDays(DaysOfPeriod);
        if (day.dayOfWeek() == Qt::Sunday)
            day = day.addDays(1);
        else if (day.dayOfWeek() == Qt::Saturday)
            day = day.addDays(2);
        if (day > termEnd)
            break;
        days.push_back(day);
    }
    return days;
}

namespace {

/// The letters of guarantee that banks gave on the company's behalf, with the schedule of their commission.
class TfrmBankaTeminat final : public TfrmCardParaClass {
    TupMemoryData& tmpSchedule = detail("BankGuaranteeItem", R"(
        SELECT * FROM VE_BANKGUARANTEEITEM WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
        AND BANKGUARANTEEID = :BANKGUARANTEEID ORDER BY ITEMNO)");
    bool changingAmounts = false;

    void define() override {
        Caption = "Banka Teminat Mektubu";
        qryMaster.calculated("BSMV", ftFloat);
        qryMaster.calculated("ODENECEK", ftFloat);
        qryMaster.calculated("BSMVTOTAL", ftFloat);
        qryMaster.calculated("TOPLAMKOM", ftFloat);
        card({.table = "VE_BANKGUARANTEE", .key = "BANKGUARANTEEID", .noun = "Evrak", .name = "DOCUMENTNO"});
        const auto amount = [](const char* field, const char* caption) {
            return Number{field, caption}.format("#,##0.00");
        };
        qryMaster["DOCUMENTNO"].DisplayLabel = "Mektup No";
        header(Columns{
            Group{"Mektup", Columns{Fields{Choice{"TRANSTYPE", "Teminat Tipi"},
                                           Inline{Lookup{"BANKNO", "Banka"}.width(12), Lookup{"BANKNAME"}},
                                           Inline{Lookup{"ACTNO", "Verilen Yer"}.width(12), Lookup{"ACTNAME"}},
                                           Inline{Lookup{"EXPREVNO", "Gider"}.width(12), Lookup{"EXPREVNAME"}},
                                           Choice{"TRANSCODE", "Veriliş Nedeni"}}
                                        .weight(2),
                                    Fields{DateEdit{"TRANSDATE", "Alınış Tarihi"}, DateEdit{"TERMINATEDATE", "Süresi"},
                                           DateEdit{"RETURNDATE", "İade Tarihi"}}}}
                .weight(3),
            Group{"Tutar", amount("TOTAL", "Mektup Tutar"), Choice{"CURRCODE", "Döviz"},
                  DateEdit{"CURRDATE", "Döviz Tarihi"}, Number{"CURREXC", "Döviz Kuru"}.format("#,##0.0000"),
                  amount("CURRTOTAL", "Döviz Tutar")},
            Group{"Komisyon",
                  Columns{Fields{Number{"YEARRATE", "Yıllık Kom.Oranı %"}, Number{"PERIODRATE", "Dön.Kom.Oranı %"},
                                 amount("MINEXPENSE", "Asgari Kom.Tutarı"), Number{"BSMV", "BSMV %"}.readOnly()},
                          Fields{amount("ODENECEK", "Ödenecek Tutar").readOnly(),
                                 amount("BSMVTOTAL", "BSMV Tutar").readOnly(),
                                 amount("TOPLAMKOM", "TOPLAM KOM. TUTARI").readOnly(),
                                 amount("PAYMENTTOTAL", "Ödenen Komisyon").readOnly()}}}
                .weight(2)});
        list({"DOCUMENTNO", "BANKNAME", Column{"ACTNAME", "Verilen Cari"}, "TRANSDATE", "TERMINATEDATE",
              Column{"TOTAL"}.width(14), "CURRCODE"});
        page("İrtifa Tablosu",
             Inline{Button{"btnOdemeTablosu", "Ödeme Tablosu Oluştur", [this] { btnOdemeTablosuClick(); }}.icon(
                        "calendar"),
                    Stretch{}},
             Grid{tmpSchedule,
                  {Column{"ITEMNO", "Sıra No"}.readOnly().width(8), Column{"TRANSDATE", "Tarih"},
                   Column{"PAYMENTTOTAL", "Ödenecek Tutar", Footer::Sum}.format("#,##0.00").width(16)}}
                 .named("grdIrtifa"));
        page("Ayrıntı", Memo{"DESCRIPTIONI", "Açıklama 2"}.height(4));
        for (const char* field : {"TOTAL", "CURRTOTAL", "CURREXC"})
            qryMaster[field].OnChange += [this](Field& changed) { qryMasterTOTALChange(changed); };
    }

    void qryMasterAfterInsert() override {
        TfrmCardParaClass::qryMasterAfterInsert();
        qryMaster["CURRDATE"] = ServerDate();
        qryMaster["CURREXC"] = 1;
    }

    void qryMasterTOTALChange(const Field& changed) {
        if (changingAmounts || !qryMaster.editing())
            return;
        const Override guard(changingAmounts, true);
        const double rate = qryMaster["CURREXC"].AsFloat();
        if (changed.FieldName() == "TOTAL")
            qryMaster["CURRTOTAL"] = rate != 0 ? qryMaster["TOTAL"].AsFloat() / rate : 0.0;
        else
            qryMaster["TOTAL"] = qryMaster["CURRTOTAL"].AsFloat() * rate;
    }

    void qryMasterCalcFields(DataSet& data) override {
        TfrmCardParaClass::qryMasterCalcFields(data);
        if (!data.has("TOPLAMKOM") || !data.has("BANKID"))
            return;
        const double tax =
            db().scalar("SELECT BSMV FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID", data["BANKID"].AsInteger())
                .toDouble();
        const GuaranteeCommission commission = guaranteeCommission(
            data["TOTAL"].AsFloat(), data["PERIODRATE"].AsFloat(), tax, data["MINEXPENSE"].AsFloat());
        data["BSMV"] = tax;
        data["ODENECEK"] = commission.beforeTax;
        data["BSMVTOTAL"] = commission.tax;
        data["TOPLAMKOM"] = commission.total;
    }

    void SetButtons() override {
        TfrmCardParaClass::SetButtons();
        get<Control>("btnOdemeTablosu").Enabled = qryMaster.editing();
    }

    void btnOdemeTablosuClick() {
        commit();
        if (qryMaster["TERMINATEDATE"].IsNull())
            MessageAbort(QString(" '%S' Alanını Boş Geçemezsiniz.").replace("%S", "Süresi"));
        if (!tmpSchedule.IsEmpty() && !MsgSor("Aşağıdaki Ödeme Planı İptal Edilecek. Eminmisiniz?"))
            return;
        tmpSchedule.CloseOpen();
        const double total = qryMaster["TOPLAMKOM"].AsFloat();
        int item = 0;
        for (const QDate& day : commissionDays(qryMaster["TRANSDATE"].AsDate(), qryMaster["TERMINATEDATE"].AsDate())) {
            tmpSchedule.Append();
            tmpSchedule["ITEMNO"] = ++item;
            tmpSchedule["TRANSDATE"] = day;
            tmpSchedule["PAYMENTTOTAL"] = total;
            tmpSchedule.Post();
        }
        MsgUyar("Ödeme Tablosu Oluşturuldu.", mtInformation);
    }
};

/// The active letters of a bank up to a day, with the commission of a period, from which an expense document takes
/// its commission lines. After OK, `tmpSecilen` holds the ticked letters; `ODENECEK` is the commission.
class TfrmBankaTeminatSecim final : public TfrmUpSecimClass {
    TupLabel& lblNo = add<TupLabel>("lblNo");

    void define() override {
        Caption = "Teminat Mektubu Seç";
        candidates({.sql = R"(
            SELECT * FROM VE_BANKGUARANTEE WHERE BANKID = :BANKID AND COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID
              AND STATUS = 2 AND TRANSDATE <= :TRANSDATE ORDER BY TRANSDATE, BANKGUARANTEEID)",
                    .key = "BANKGUARANTEEID",
                    .number = "DOCUMENTNO"});
        tmpSecilen.calculated("ODENECEK", ftFloat);
        tmpSecilen.OnCalcFields += [](DataSet& letter) { tmpSecilenCalcFields(letter); };
        header(Label{lblNo, ""}.style(TextStyle::Heading));
        list({Column{"DOCUMENTNO", "Mektup No"}.width(14), Column{"BANKNAME", "Banka"}.width(18),
              Column{"ACTNAME", "Verilen Cari"}.width(22), Column{"TRANSDATE", "Alınış Tarihi"}.width(11),
              Column{"TERMINATEDATE", "Süresi"}.width(11),
              Column{"TOTAL", "Teminat Tutarı"}.format("#,##0.00").width(14),
              Column{"ODENECEK", "Komisyon Tutarı", Footer::Sum}.format("#,##0.00").width(14)});
        get<Control>("edtFisNo").Visible = false;
    }

    static void tmpSecilenCalcFields(DataSet& letter) {
        if (!letter.has("ODENECEK"))
            return;
        const double tax = db().scalar("SELECT BSMV FROM BANK WHERE" + CompanyCond() + " AND BANKID = :ID",
                                       letter["BANKID"].AsInteger())
                               .toDouble();
        letter["ODENECEK"] = guaranteeCommission(letter["TOTAL"].AsFloat(), letter["PERIODRATE"].AsFloat(), tax,
                                                 letter["MINEXPENSE"].AsFloat())
                                 .total;
    }

public:
    /// The letters of the bank `ACTID` issued up to the day.
    void DosyaHazirla(int ACTID, int, const QDateTime& TRANSDATE) override {
        const Quiet quiet(tmpSecilen);
        const Override loading(OnLoadTmp, true);
        qrySecilen.Close();
        qrySecilen.open(ACTID, session().CompanyId, session().CPeriodId, TRANSDATE);
        tmpSecilen.EmptyTable();
        tmpSecilen.LoadFromDataSet(qrySecilen);
        lstFisId.clear();
        tmpSecilen.First();
        lblNo.Caption = dbgSecilenBand.column("DOCUMENTNO").Caption();
    }
};

const RegisterForm<TfrmBankaTeminat> guaranteeLetters{"TfrmBankaTeminat"};
const RegisterForm<TfrmBankaTeminatSecim> guaranteeLetterPicker{"TfrmBankaTeminatSecim"};

} // namespace
} // namespace kavrel
