#include "core/lookups/lookup_fields.h"
#include "core/lookups/value_lists.h"
#include "core/messages/dialogs.h"
#include "core/messages/status.h"
#include "core/screens/form_registry.h"
#include "core/session/session.h"
#include "finance/closing/year_end.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "posting/vouchers/voucher.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// Ends the year of the books: the income statement's accounts go into the result, and then every account's balance
/// comes back to nothing.
class TfrmMuhKapanis final : public TfrmupDBForm {
    TupMemoryData& tmpKapanis = add<TupMemoryData>("tmpKapanis")
                                    .with({{"COMPANYID", ftInteger},
                                           {"CPERIODID", ftInteger},
                                           {"TRANSDATE", ftDateTime},
                                           {"DESCRIPTION", ftWideString, 100},
                                           {"TRANSTYPE", ftInteger},
                                           {"RECEIPTID", ftInteger},
                                           {"RECEIPTNO", ftWideString, 30}});
    TupDBCheckBox &cbDovizDikkateAlma = add<TupDBCheckBox>("cbDovizDikkateAlma"),
                  &cbDovizAktarma = add<TupDBCheckBox>("cbDovizAktarma");

    void define() override {
        Caption = "Kapanış Fişi Oluştur";
        WindowSize = {620, 400};
        declareLookup(tmpKapanis, "TRANSTYPE", {}, "ACCRECEIPTTRANSTYPE");
        const ChoiceItems companies = readComboValues(
            nullptr, "SELECT COMPANYID, COMPANYNO + '-' + ISNULL(COMPANYNAME, '')  FROM COMPANY WHERE COMPANYTYPE = 1");
        const ChoiceItems periods = readComboValues(
            nullptr, "SELECT COMPANYID, COMPANYNO + '-' + ISNULL(COMPANYNAME, '') FROM COMPANY  WHERE PARENTID = " +
                         QString::number(session().CompanyId));
        layout({
            Fields{Choice{"COMPANYID", "Şirket", companies}.disabled(),
                   Choice{"CPERIODID", "Dönem", periods}.disabled(), DateEdit{"TRANSDATE", "Tarih"}.required(),
                   Edit{"DESCRIPTION", "Açıklama"}, Choice{"TRANSTYPE", "Fiş Tipi"}.readOnly(),
                   Number{"RECEIPTID", "Kapanış Fiş Ref."}.readOnly(), Edit{"RECEIPTNO", "Kapanış Fiş No"}.readOnly()}
                .on(tmpKapanis),
            Check{cbDovizDikkateAlma, "Döviz Bakiyelerini Dikkate Alma"},
            Check{cbDovizAktarma, "Döviz Bakiyelerini Aktarma"},
            Stretch{},
            Buttons{Button{"BTNSec", "Kapanış Fişi Oluştur", [this] { BTNSecClick(); }}.icon("ledger"),
                    CancelButton{"Kapat"}},
        });
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        tmpKapanis.Append();
        tmpKapanis["COMPANYID"] = session().CompanyId;
        tmpKapanis["CPERIODID"] = session().CPeriodId;
        tmpKapanis["TRANSDATE"] = session().glbPeriodFinish;
        TablesAutoEdit(true);
        giveDefaultRateKinds();
    }

    void BTNSecClick() {
        commit();
        if (const QString unrated = accountsWithoutRateKind(); !unrated.isEmpty())
            MessageAbort(unrated);
        const QDate day = tmpKapanis["TRANSDATE"].AsDate();
        if (tmpKapanis["COMPANYID"].AsInteger() == 0 || tmpKapanis["CPERIODID"].AsInteger() == 0 || !day.isValid())
            MessageAbort("Bilgi tanımlamasında eksiklik var.");
        if (hasVoucherOfYear(ClosingVoucher, day))
            MessageAbort("Bu Yıla ait Kapanış fişi vardır!");
        if (const QString reason = whyYearCannotClose(day); !reason.isEmpty())
            MessageAbort(reason);
        const ClosingRequest request{day, tmpKapanis["DESCRIPTION"].AsString(), cbDovizDikkateAlma.EditValue().toBool(),
                                     cbDovizAktarma.EditValue().toBool()};
        if (!request.carriesNoCurrency && !MsgSor("Dövizli çalışan hesaplarla ilgili kur değerlemesi yaptınız mı?"))
            return;
        YearClosing closed;
        try {
            const BusyCursor busy;
            ProgressShow("Kapanış Fişi Oluşturuluyor");
            const auto progressClosed = qScopeGuard([] { ProgressClose(); });
            closed = makeClosingVoucher(request);
        } catch (const YearVoucherRefused& refused) {
            MessageAbort(refused.message()); // the transaction has rolled back: nothing holds the books now
        } catch (const Error& error) {
            MessageAbort("İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n" + error.message());
        }
        const StoredVoucher& made = closed.balanceSheet;
        get<Control>("BTNSec").Enabled = false;
        tmpKapanis.Edit();
        tmpKapanis["RECEIPTID"] = made.id;
        tmpKapanis["RECEIPTNO"] = made.number;
        tmpKapanis["TRANSTYPE"] = int(ClosingVoucher);
        tmpKapanis.Post();
        for (const StoredVoucher* voucher : {&closed.incomeStatement, &closed.balanceSheet})
            for (const QString& warning : voucher->warnings)
                MsgUyar(warning);
        MsgUyar("İşlem Başarıyla Tamamlandı", mtInformation);
    }
};

const RegisterForm<TfrmMuhKapanis> closingVoucher{"TfrmMuhKapanis"};

} // namespace
} // namespace kavrel
