// The day's service visits typed straight into a list, and the review of service hours and job plans.
#include "core/data/keys.h"
#include "core/lookups/lookup_fields.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/service/agreement_hours.h"
#include "crm/service/service_columns.h"
#include "forms/base/data_form.h"
#include "forms/lists/list_form.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int ListEntry = 7529;
constexpr int NoRequestOfAListEntry = 12999;

/// Each row a visit of today, with whether its customer has a maintenance agreement.
class TfrmServisListeGiris final : public TfrmUpListForm {
    void define() override {
        Caption = "Servis Liste Girişi";
        master({.table = "VE_DORVSERVICE",
                .key = "DORVSERVICEID",
                .where = "ISNULL(ROOT, 0) <> 7525 AND TRANSDATE = '" + QDate::currentDate().toString("yyyyMMdd") + "'",
                .order = "DORVSERVICEID"});
        qryMaster.calculated("BAKIMANLASMALI", ftString, 20);
        for (const char* code : {"ACTGC", "ACTSC2", "ACTSC3"})
            qryMaster.calculated(code, ftString, 30);
        std::vector<Column> columns{Column{"DORVSERVICEID", "Servis Ref."}.readOnly(),
                                    {"DORVSERVICENO", "Servis No"},
                                    {"TRANSDATE", "Tarih"},
                                    Column{"EMPLOYEEID", "Personel"}.choice().width(18),
                                    Column{"ACTID", "Müşteri Ref."}.hidden(),
                                    Column{"ACTNO", "Müşteri No"}.lookup().width(12),
                                    Column{"ACTNAME", "Müşteri Adı"}.lookup().width(22),
                                    Column{"ACTIDSELLER", "Bayi Ref."}.hidden(),
                                    Column{"ACTNOSELLER", "Bayi No"}.lookup().width(12),
                                    Column{"ACTNAMESELLER", "Bayi Adı"}.lookup().width(20),
                                    Column{"BAKIMANLASMALI", "Bakım Anlaşmalı"}.readOnly().width(16),
                                    Column{"STARTTIME", "Başlangıç Saati"}.kind(EditKind::Time),
                                    Column{"FINISHTIME", "Bitiş Saati"}.kind(EditKind::Time),
                                    Column{"HOUR", "Saat"}.readOnly(),
                                    Column{"MIN", "Dakika"}.readOnly(),
                                    Column{"SERVICESUBJECT", "Yapılanlar"}.width(30),
                                    Column{"DESCRIPTION", "Açıklama"}.width(20),
                                    Column{"CONTACT", "İlgili"}.width(16),
                                    Column{"PROGRAMID", "Program"}.hidden(),
                                    Column{"CONTACTDEPART", "Departman"}.hidden(),
                                    Column{"SERVICEWHR", "Yapıldığı Yer"}.width(12),
                                    Column{"WHOISERROR", "Servis Nedeni"}.hidden(),
                                    Column{"STOCKSERIESNO", "Seri No"}.hidden(),
                                    Column{"DEFECTSTOCK", "Arızalı Ürün"}.hidden(),
                                    Column{"DEFECTDESC", "Arıza"}.width(20).hidden(),
                                    Column{"UGY", "Ü/G/Y"}.width(10),
                                    Column{"DEFECTPRICE", "Fiyat"}.format("#,##0.00"),
                                    Column{"DEFECTCAUSE", "Arıza Nedeni"}.hidden(),
                                    Column{"ACTGC", "Müşteri Tipi"}.readOnly().hidden(),
                                    Column{"ACTSC2", "Bayi Kodu"}.readOnly().hidden(),
                                    Column{"ACTSC3", "Ürün Kodu"}.readOnly().hidden()};
        std::ranges::copy(furtherServiceColumns(), std::back_inserter(columns));
        list(columns);
        declareLookup(qryMaster, "ACTIDSELLER", {{"ACTNOSELLER", "ACTNO"}, {"ACTNAMESELLER", "ACTNAME"}}, "ACTID");
        for (const char* employee : {"EMPLOYEEID1", "EMPLOYEEID2", "EMPLOYEEID3", "EMPLOYEEID4"})
            declareLookup(qryMaster, employee, {}, "EMPLOYEEID");
        qryMaster.OnCalcFields += [](DataSet& row) {
            const TupQuery account(
                "SELECT GROUPCODE, SPECCODE2, SPECCODE3 FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                session().CompanyId, row["ACTID"].AsInteger());
            if (!account.IsEmpty()) {
                row["ACTGC"] = account["GROUPCODE"].value();
                row["ACTSC2"] = account["SPECCODE2"].value();
                row["ACTSC3"] = account["SPECCODE3"].value();
            }
            row["BAKIMANLASMALI"] = QString(
                hasAgreement(row["ACTID"].AsInteger(), row["TRANSDATE"].AsDate()) ? "Anlaşma Var" : "Anlaşma Yok");
        };
        qryMaster["ACTID"].OnChange += [this] {
            const TupQuery account("SELECT CONTACTNAME FROM ACT WHERE COMPANYID = :CI AND ACTID = :ID",
                                   session().CompanyId, qryMaster["ACTID"].AsInteger());
            if (!account.IsEmpty())
                qryMaster["CONTACT"] = account["CONTACTNAME"].value();
        };
        qryMaster["FINISHTIME"].OnChange += [this] {
            const qint64 seconds = qryMaster["STARTTIME"].AsDateTime().secsTo(qryMaster["FINISHTIME"].AsDateTime());
            const QTime span = QTime(0, 0).addSecs(static_cast<int>((seconds % 86400 + 86400) % 86400));
            qryMaster["HOUR"] = span.hour();
            qryMaster["MIN"] = span.minute();
        };
    }

    void qryMasterAfterInsert() override {
        TfrmUpListForm::qryMasterAfterInsert();
        const QDate today = ServerDate();
        qryMaster["TRANSDATE"] = today;
        qryMaster["STARTTIME"] = QDateTime(today, QTime(0, 0));
        qryMaster["FINISHTIME"] = QDateTime(today, QTime(0, 0));
        qryMaster["ROOT"] = ListEntry;
    }

    void qryMasterBeforePost() override {
        if (qryMaster["DORVSERVICENO"].AsString().trimmed().isEmpty())
            qryMaster["DORVSERVICENO"] = QString::number(GetMaxId("DORVSERVICE", "DORVSERVICEID"));
        TfrmUpListForm::qryMasterBeforePost();
        if (qryMaster["DORVREQID"].AsInteger() == 0) {
            qryMaster["DORVREQID"] = NoRequestOfAListEntry;
            qryMaster["ITEMNO"] = qryMaster["DORVSERVICEID"].value();
        }
    }
};

/// Service rows with their durations, and the lines of the job plans; read only.
class TfrmDorvSorguInceleme final : public TfrmupDBForm {
    TupQuery& qryServices = add<TupQuery>("qryServices").sql(R"(
        SELECT DORVSERVICEID, TRANSDATE, EMPLOYEENAME, ACTNAME, SERVICESUBJECT, CONTACT, SERVICEWHR, HOUR, MIN,
               CAST(ROUND((ISNULL(HOUR, 0) * 60 + ISNULL(MIN, 0)) / 60.0, 2) AS DECIMAL(18, 2)) AS SURE
        FROM VE_DORVSERVICE WHERE COMPANYID = :COMPANYID ORDER BY TRANSDATE, DORVSERVICEID)");
    TupQuery& qryPlans = add<TupQuery>("qryPlans").sql(R"(
        SELECT P.TRANSDATE, P.EMPLOYEENAME, P.EDITDATE, P.INSERTDATE, I.ITEMNO, I.ACTNAME, I.CONTACT, I.CONTACTNOTE,
               I.ACTREQUEST, I.RESULTNOTE, I.STATUS, I.INSERTDATE AS ITEMINSERTDATE, I.EDITDATE AS ITEMEDITDATE
        FROM VE_DORVJOBPLANITEM I JOIN VE_DORVJOBPLAN P ON P.COMPANYID = I.COMPANYID
             AND P.DORVJOBPLANID = I.DORVJOBPLANID
        WHERE I.COMPANYID = :COMPANYID ORDER BY P.TRANSDATE, I.DORVJOBPLANID, I.ITEMNO)");

    void define() override {
        Caption = "Sorgu Ve İncelemeler";
        layout({Toolbar{Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
                Pages{Page{"Servis Hizmetleri", Grid{qryServices,
                                                     {{"TRANSDATE", "Tarih"},
                                                      Column{"EMPLOYEENAME", "Personel"}.width(18),
                                                      Column{"ACTNAME", "Müşteri"}.width(24),
                                                      Column{"SERVICESUBJECT", "Yapılanlar"}.width(34),
                                                      Column{"CONTACT", "İlgili"}.width(16),
                                                      Column{"SERVICEWHR", "Yapıldığı Yer"}.width(12),
                                                      Column{"HOUR", "Saat", Footer::Sum},
                                                      Column{"MIN", "Dakika", Footer::Sum},
                                                      Column{"SURE", "Süre", Footer::Sum}.format("#,##0.00")}}
                                                    .readOnly()
                                                    .groupBox()
                                                    .named("grdServices")},
                      Page{"İş Planları", Grid{qryPlans,
                                               {{"TRANSDATE", "Tarih"},
                                                Column{"EMPLOYEENAME", "Personel"}.width(18),
                                                Column{"ACTNAME", "Müşteri"}.width(22),
                                                Column{"CONTACT", "Yetkili"}.width(14),
                                                Column{"CONTACTNOTE", "Görüşme Notu"}.width(22),
                                                Column{"ACTREQUEST", "İstekler"}.width(20),
                                                Column{"RESULTNOTE", "Sonuç"}.width(20),
                                                Column{"STATUS", "Durum"},
                                                Column{"ITEMINSERTDATE", "D.Ekleme Tarihi"},
                                                Column{"ITEMEDITDATE", "D.Değişiklik Tarihi"},
                                                Column{"INSERTDATE", "Ekleme Tarihi"}.hidden(),
                                                Column{"EDITDATE", "Değişiklik Tarihi"}.hidden()}}
                                              .readOnly()
                                              .named("grdPlans")}}});
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        qryServices.open(session().CompanyId);
        qryPlans.open(session().CompanyId);
    }
};

const RegisterForm<TfrmServisListeGiris> listEntry{"TfrmServisListeGiris"};
const RegisterForm<TfrmDorvSorguInceleme> review{"TfrmDorvSorguInceleme"};

} // namespace
} // namespace kavrel
