// Products under warranty: where each is, at the company, at the supplier or closed, and which fault it came with.
#include "core/data/conditions.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int AtTheCompany = 1;

const ChoiceItems warrantyStates{{1, "Şirkette"}, {2, "Garantide"}, {3, "Pasif"}};

const RecordCardRow warranties{
    .className = "TfrmGarantiTakip",
    .caption = "Garanti Takibi",
    .table = {.table = "VE_DORVGUARANT", .key = "DORVGUARANTID", .order = "TRANSDATE"},
    .list = {{"DORVGUARANTID", "Ref. No"},
             {"TRANSDATE", "Tarih"},
             {"DORVSERVICENO", "Arıza No"},
             Column{"STOCKNAME", "Ürün Adı"}.width(26),
             {"SERIESNO", "Seri No"},
             Column{"ACTNAME", "Satıcı Adı"}.width(24),
             {"COMPLETEDATE", "Termin Tarihi"},
             Column{"STATE", "Durum"}.choice(warrantyStates)},
    .header = {{"Ürün",
                {DateEdit{"TRANSDATE", "Tarih"}.required(), Edit{"DORVSERVICENO", "Arıza No"},
                 Edit{"SERIESNO", "Seri No"},
                 Inline{Lookup{"STOCKNO", "Stok No"}.width(14), Lookup{"STOCKNAME", "Stok Adı"}},
                 Choice{"STATE", "Durum", warrantyStates}, DateEdit{"COMPLETEDATE", "Termin Tarihi"}}},
               {"Satıcı ve Müşteri",
                {Inline{Lookup{"ACTNO", "Satıcı No"}.required().width(14), Lookup{"ACTNAME", "Satıcı Adı"}},
                 Inline{Lookup{"ACTNOSELLER", "Müşteri No"}.readOnly().width(14),
                        Lookup{"ACTNAMESELLER", "Müşteri Adı"}.readOnly()},
                 Choice{"EMPLOYEEID", "Personel"}, Edit{"DESCRIPTION", "Açıklama"}, Edit{"GROUPCODE", "Grup Kodu"},
                 Edit{"SPECCODE1", "Özel 1"}, Edit{"SPECCODE2", "Özel 2"}}}},
};

class TfrmGarantiTakip final : public RecordCard {
public:
    TfrmGarantiTakip() : RecordCard(warranties) {}

private:
    void define() override {
        RecordCard::define();
        declareLookup(qryMaster, "ACTIDSELLER", {{"ACTNOSELLER", "ACTNO"}, {"ACTNAMESELLER", "ACTNAME"}}, "ACTID");
        qryMaster["DORVSERVICENO"].OnChange += [this] {
            const TupQuery fault("SELECT ACTID FROM DORVSERVICE WHERE COMPANYID = :CI AND DORVSERVICENO = :NO",
                                 session().CompanyId, qryMaster["DORVSERVICENO"].AsString());
            qryMaster["ACTIDSELLER"] = fault.IsEmpty() ? 0 : fault["ACTID"].AsInteger();
        };
        qryMaster["SERIESNO"].OnChange += [this] {
            const QString serial = qryMaster["SERIESNO"].AsString().trimmed();
            if (serial.isEmpty())
                return;
            const TupQuery series("SELECT STOCKID FROM STOCKSERIES WHERE COMPANYID = :CI AND SERIESNO = :NO",
                                  session().CompanyId, serial);
            qryMaster["STOCKID"] = series.IsEmpty() ? 0 : series["STOCKID"].AsInteger();
        };
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["STATE"] = AtTheCompany;
        qryMaster["SERIESNO"] = QString();
        qryMaster["TRANSDATE"] = ServerDate();
    }

    /// The fault record tells where its product went.
    void writeWithRecord() override {
        RecordCard::writeWithRecord();
        const QString note =
            qryMaster["TRANSDATE"].AsDate().toString("dd.MM.yyyy") + "-" + qryMaster["ACTNAME"].AsString() + "|" +
            (qryMaster["EMPLOYEEID"].AsInteger() == 0 ? QString() : qryMaster["EMPLOYEEID"].DisplayText()) + "-" +
            qryMaster["STOCKNAME"].AsString();
        db().execute("UPDATE DORVSERVICE SET DESCRIPTION4 = :NOTE WHERE " + CompanyCond() + " AND DORVSERVICENO = :NO",
                     note, qryMaster["DORVSERVICENO"].AsString());
    }

    bool mayDelete() override {
        if (qryMaster["STATE"].AsInteger() != AtTheCompany) {
            MsgUyar("Durumu uygun değil");
            return false;
        }
        return RecordCard::mayDelete();
    }
};

const RegisterForm<TfrmGarantiTakip> registration{"TfrmGarantiTakip"};

} // namespace
} // namespace kavrel
