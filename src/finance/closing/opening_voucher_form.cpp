#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "finance/closing/year_end.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "posting/vouchers/voucher.h"

namespace kavrel {
namespace {

/// Begins the year of the books with the balances at which an earlier period was closed.
class TfrmMuhAcilis final : public TfrmupDBForm {
    TupMemoryData& tmpAcilis = add<TupMemoryData>("tmpAcilis")
                                   .with({{"COMPANYID", ftInteger},
                                          {"CPERIODID", ftInteger},
                                          {"TRANSDATE", ftDateTime},
                                          {"DESCRIPTION", ftWideString, 200},
                                          {"TRANSTYPE", ftInteger},
                                          {"RECEIPTID", ftInteger},
                                          {"RECEIPTNO", ftWideString, 30}});

    void define() override {
        Caption = "Açılış Fişi Oluştur";
        WindowSize = {620, 360};
        declareLookup(tmpAcilis, "TRANSTYPE", {}, "ACCRECEIPTTRANSTYPE");
        layout({
            Fields{
                Choice{
                    "COMPANYID", "Şirket",
                    readComboValues(
                        nullptr,
                        "SELECT COMPANYID, COMPANYNO + '-' + ISNULL(COMPANYNAME, '')  FROM COMPANY WHERE COMPANYTYPE = 1")},
                Choice{"CPERIODID", "Dönem", {{0, ""}}}, DateEdit{"TRANSDATE", "Tarih"}.required(),
                Edit{"DESCRIPTION", "Açıklama"}, Choice{"TRANSTYPE", "Fiş Tipi"}.named("edtTRANSTYPE"),
                Number{"RECEIPTID", "Fiş Ref."}, Edit{"RECEIPTNO", "Fiş No"}}
                .on(tmpAcilis),
            Stretch{},
            Buttons{Button{"BTNSec", "Açılış Fişini Oluştur", [this] { BTNSecClick(); }}.icon("ledger"),
                    CancelButton{"Kapat"}},
        });
        tmpAcilis["COMPANYID"].OnChange += [this](Field& company) { cbSirketPropertiesEditValueChanged(company); };
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        tmpAcilis.Append();
        tmpAcilis["TRANSDATE"] = session().glbPeriodStart;
        TablesAutoEdit(true);
        enableSource(true);
    }

    /// The periods offered are those of the chosen company.
    void cbSirketPropertiesEditValueChanged(const Field& company) {
        ChoiceItems periods;
        if (!company.IsNull())
            periods = readComboValues(nullptr,
                                      "SELECT COMPANYID, COMPANYNO + '-' + ISNULL(COMPANYNAME, '') FROM COMPANY  WHERE "
                                      "PARENTID = " +
                                          QString::number(company.AsInteger()));
        get<CustomEdit>("edtCPERIODID").Properties.setItems(periods);
    }

    void enableSource(bool enabled) {
        for (const char* edit : {"edtTRANSTYPE", "edtRECEIPTID", "edtRECEIPTNO"})
            get<Control>(edit).Enabled = enabled;
    }

    void setSource(const StoredVoucher& closing) {
        tmpAcilis.Edit();
        tmpAcilis["TRANSTYPE"] = closing.id != 0 ? Value(int(ClosingVoucher)) : Value();
        tmpAcilis["RECEIPTID"] = closing.id != 0 ? Value(closing.id) : Value();
        tmpAcilis["RECEIPTNO"] = closing.id != 0 ? Value(closing.number) : Value();
        enableSource(closing.id == 0);
    }

    void BTNSecClick() {
        commit();
        const OpeningRequest request{tmpAcilis["COMPANYID"].AsInteger(), tmpAcilis["CPERIODID"].AsInteger(),
                                     tmpAcilis["TRANSDATE"].AsDate(), tmpAcilis["DESCRIPTION"].AsString()};
        if (request.day.isValid() && hasVoucherOfYear(OpeningVoucher, request.day)) {
            enableSource(true);
            MessageAbort("Bu Yıla Açılış Fişi Oluşturulmuş.");
        }
        const StoredVoucher closing = latestClosingVoucher(request.companyId, request.periodId);
        setSource(closing);
        if (closing.id == 0)
            MessageAbort("Bu Şirket & Döneme ait Kapanış fişi bulunamadı.");
        if (request.companyId == 0 || request.periodId == 0 || !request.day.isValid())
            MessageAbort("Bilgi tanımlamasında eksiklik var.");
        // A line without its account in this period's chart would carry its balance to nowhere.
        if (const QString missing = accountsMissingForOpening(request, closing.id); !missing.isEmpty())
            MessageAbort("Bu dönemin hesap planında olmayan hesaplar var, önce hesap planına ekleyiniz: " + missing);
        StoredVoucher made;
        try {
            const BusyCursor busy;
            made = makeOpeningVoucher(request, closing.id);
        } catch (const YearVoucherRefused& refused) {
            MessageAbort(refused.message()); // the transaction has rolled back: nothing holds the books now
        } catch (const Error& error) {
            MessageAbort("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        }
        for (const QString& warning : made.warnings)
            MsgUyar(warning);
        MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
    }
};

const RegisterForm<TfrmMuhAcilis> openingVoucher{"TfrmMuhAcilis"};

} // namespace
} // namespace kavrel
