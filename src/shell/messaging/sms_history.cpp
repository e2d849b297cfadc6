// The company's sent messages, and the delivery report of one of them per number with the account that owns it.

#include "core/session/session.h"
#include "core/sms/sms_gateway.h"
#include "core/sms/sms_messages.h"
#include "forms/base/data_form.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

class TfrmSmsTarihceDurum final : public TfrmupDBForm {
public:
    TupMemoryData& tmpDurum = add<TupMemoryData>("tmpDurum")
                                  .with({{"TELNO", ftWideString, 20},
                                         {"ACTNO", ftWideString, 50},
                                         {"ACTNAME", ftWideString, 100},
                                         {"DURUM", ftInteger}});

    void show(const QString& reply) {
        for (const SmsDelivery& line : classicReportLines(reply)) {
            // A number too short to leave a digit in the pattern would match every account.
            const QString pattern = gsmLikePattern(line.number);
            TupQuery account("SELECT ACTNO, ACTNAME FROM ACT WHERE COMPANYID = :CI AND GSM LIKE :GSM AND :DIGITS > 0",
                             session().CompanyId, pattern, int(QString(pattern).remove('%').size()));
            tmpDurum.append({{"TELNO", line.number},
                             {"ACTNO", account.IsEmpty() ? Value() : account["ACTNO"].value()},
                             {"ACTNAME", account.IsEmpty() ? Value() : account["ACTNAME"].value()},
                             {"DURUM", line.state.trimmed().toInt()}});
        }
        tmpDurum.First();
    }

private:
    void define() override {
        Caption = "Mesaj Durumu";
        Tag = 0;
        WindowSize = {620, 360};
        layout({Grid{tmpDurum,
                     {Column{"TELNO", "Telefon"}.width(14), Column{"ACTNO", "Müşteri No"}.width(14),
                      Column{"ACTNAME", "Müşteri Adı"}.width(30),
                      Column{"DURUM", "Durum"}.choice({{1, "1-Beklemede"}, {2, "2-Gönderildi"}, {3, "3-İletilmedi"}})}}
                    .named("grdDurum")
                    .readOnly(),
                Buttons{CancelButton{"Kapat"}}});
    }
};

class TfrmSMSGonderimTarihce final : public TfrmupDBForm {
    TupQuery& qryLog = add<TupQuery>("qryLog").sql("SELECT * FROM VE_SMSLOG WHERE COMPANYID = :CID ORDER BY TRANSDATE");

    void define() override {
        Caption = "SMS Gönderim Tarihçesi";
        Icon = "message";
        WindowSize = {960, 520};
        qryLog.BeforeOpen += [this](DataSet&) { qryLog.ParamByName("CID") = session().CompanyId; };
        layout({Toolbar{Button{"btnDurum", "Mesaj Durumu Sorgula", [this] { askReport(); }}.icon("search"),
                        closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("exit").cancels())},
                Grid{qryLog,
                     {Column{"TRANSDATE", "Tarih"}.width(16), Column{"GSM", "GSM"}.width(14),
                      Column{"EMPLOYEENAME", "Personel"}.width(20), Column{"PSTOPCAUSENAME", "Duruş"}.width(16),
                      Column{"DESCRIPTION", "Açıklama"}.width(50), Column{"ID", "ID"}.width(12)}}
                    .named("grdLog")
                    .readOnly()});
    }

    void askReport() {
        if (!SmsSettings::read().stored || qryLog.IsEmpty())
            return;
        const QString reply = GetSmsReport(qryLog["ID"].AsString());
        const auto dialog = makeForm<TfrmSmsTarihceDurum>(this);
        dialog->show(reply);
        dialog->ShowModal();
    }
};

const RegisterForm<TfrmSMSGonderimTarihce> history{"TfrmSMSGonderimTarihce"};
const RegisterForm<TfrmSmsTarihceDurum> report{"TfrmSmsTarihceDurum"};

} // namespace
} // namespace kavrel
