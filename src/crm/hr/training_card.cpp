// Trainings and seminars: their lessons, participants and departments, what they cost, and when they begin.
#include "core/data/number_series.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "crm/hr/training_totals.h"
#include "documents/items/item_ports.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int TrainingFormCode = 2621;
constexpr int Pending = 2520320;

const RecordCardRow trainings{
    .className = "TfrmHRMEDUC",
    .caption = "Eğitim Kayıtları",
    .table = {.table = "VE_HRMEDUC", .key = "HRMEDUCID"},
    .list = {{"HRMEDUCNO", "Eğitim No"},
             Column{"HRMEDUCNAME", "Eğitim Adı"}.width(30),
             Column{"HRMEDUCTYPE", "Eğitim Tipi"}.choice().width(14),
             {"BEGINDATE", "Baş.Tarih"},
             {"TOTALDAY", "Gün"},
             Column{"TOTALHOURS", "Saat"}.format("#,##0.##"),
             Column{"TOTAL", "Toplam", Footer::Sum}.format("#,##0.00"),
             Column{"ATODO", "Durum"}.choice()},
    .header = {{"Eğitim",
                {Edit{"HRMEDUCNO", "Eğitim No"}, Edit{"HRMEDUCNAME", "Eğitim Adı"}.required(),
                 Choice{"HRMEDUCTYPE", "Eğitim Tipi"}, Choice{"ATODO", "Durum"}, DateEdit{"BEGINDATE", "Baş.Tarih"},
                 Choice{"HRMEDUCCOMPID", "Eğitim Kurumu"},
                 Choice{"PLANNED", "Planlı/Plansız", {{0, ""}, {1, "Planlı"}, {2, "Plansız"}}},
                 Choice{"DEPARTMANID", "Departman"}, Number{"PLANWEEK", "Plan Hafta"}}},
               {"Fiyat",
                {Number{"PRICE", "Fiyat"}.format("#,##0.00"), Choice{"HRMEDUCPRICETYPE", "Fiyat Tipi"},
                 Choice{"CURRCODE", "Döviz"}, DateEdit{"CURRDATE", "Döviz Tarih"},
                 Number{"CURREXC", "Döviz Kuru"}.format("#,##0.0000"), Number{"TOTALDAY", "Gün"}.readOnly(),
                 Number{"TOTALHOURS", "Saat"}.format("#,##0.##").readOnly(),
                 Number{"CURRTOTAL", "Döviz Toplam"}.format("#,##0.00").readOnly(),
                 Number{"TOTAL", "Toplam"}.format("#,##0.00").readOnly()}},
               {"Diğer",
                {Edit{"DESCRIPTION", "Açıklama"}, Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"},
                 Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

/// A training's cost follows its lessons and participants; a pending one waits in the work calendar.
class TfrmHRMEDUC final : public RecordCard {
public:
    TfrmHRMEDUC() : RecordCard(trainings) {}

private:
    TupMemoryData& tmpHRMEDUCITEM = detail("HRMEDUCITEM", R"(
        SELECT * FROM VE_HRMEDUCITEM WHERE COMPANYID = :COMPANYID AND HRMEDUCID = :HRMEDUCID ORDER BY ITEMNO)");
    TupMemoryData& tmpHRMEDUCEMP = detail("HRMEDUCEMP", R"(
        SELECT * FROM VE_HRMEDUCEMP WHERE COMPANYID = :COMPANYID AND HRMEDUCID = :HRMEDUCID ORDER BY ITEMNO)");
    TupMemoryData& tmpHRMEDUCDEPT = detail("HRMEDUCDEPT", R"(
        SELECT * FROM VE_HRMEDUCDEPT WHERE COMPANYID = :COMPANYID AND HRMEDUCID = :HRMEDUCID)");

    void define() override {
        RecordCard::define();
        for (TupMemoryData* rows : {&tmpHRMEDUCITEM, &tmpHRMEDUCEMP})
            rows->BeforePost += [rows] {
                if ((*rows)["ITEMNO"].AsInteger() == 0)
                    (*rows)["ITEMNO"] = DetailMaxNoFromGrid(*rows, "ITEMNO");
            };
        for (TupMemoryData* rows : {&tmpHRMEDUCITEM, &tmpHRMEDUCEMP, &tmpHRMEDUCDEPT}) {
            rows->AfterPost += [this] { recalculate(); };
            rows->AfterDelete += [this] { recalculate(); };
        }
        for (const char* field : {"PRICE", "CURREXC", "HRMEDUCPRICETYPE"})
            qryMaster[field].OnChange += [this] { recalculate(); };
        tmpHRMEDUCEMP["ACTID"].OnValidate += [this] { offerContacts(); };
    }

    void definePages() override {
        page("Eğitim Günleri", Grid{tmpHRMEDUCITEM,
                                    {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                     Column{"EDUCDATE", "Tarih"}.required(),
                                     {"DURATION", "Süre"},
                                     Column{"DURATIONTYPE", "Birim"}.choice().width(10),
                                     Column{"BEGINTIME", "Baş.Saat"}.kind(EditKind::Time),
                                     Column{"ENDTIME", "Bit.Saat"}.kind(EditKind::Time),
                                     Column{"HRMEDUCINSTID", "Eğitmen"}.choice().width(22),
                                     Column{"HRMEDUCPLACEID", "Eğitim Yeri"}.choice().width(22),
                                     Column{"DESCRIPTION", "Açıklama"}.width(24)}}
                                   .navigator()
                                   .named("grdHRMEDUCITEM"));
        page("Katılımcılar", Grid{tmpHRMEDUCEMP,
                                  {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                   Column{"EMPLOYEEID", "Personel"}.choice().width(20),
                                   Column{"ACTID", "Firma"}.hidden(),
                                   Column{"ACTNO", "No"}.lookup().width(12),
                                   Column{"ACTNAME", "Adı"}.lookup().width(20),
                                   Column{"ACTCONTACTID", "İlgili Kişi"}.choice().width(24),
                                   Column{"EDUCEXIST", "E.K."},
                                   Column{"TESTEXIST", "S.K."},
                                   {"RANGE", "Puan"},
                                   Column{"EDUCRESULT", "Sonuç"}.choice().width(10),
                                   Column{"INSTCOMMENT", "Eğitmenin Yorumu"}.width(20),
                                   Column{"EMPCOMMENT", "Personelin Yorumu"}.width(20),
                                   Column{"DESCRIPTION", "Açıklama"}.width(20)}}
                                 .navigator()
                                 .named("grdHRMEDUCEMP"));
        page("Eğitim Alacak Departmanlar", Grid{tmpHRMEDUCDEPT,
                                                {Column{"DEPARTMANID", "Departman"}.choice().required().width(30),
                                                 Column{"DESCRIPTION", "Açıklama"}.width(40)}}
                                               .navigator()
                                               .named("grdHRMEDUCDEPT"));
    }

    void recalculate() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        HRMSureHesapla(qryMaster, tmpHRMEDUCITEM, tmpHRMEDUCEMP);
    }

    /// A participant of a customer firm is one of the contacts of the company's firms.
    void offerContacts() {
        ChoiceItems contacts{{0, ""}};
        const TupQuery found("SELECT ACTCONTACTID, NAME, SURNAME, ACTNAME FROM VE_ACTCONTACTS WHERE COMPANYID = :CI "
                             "ORDER BY NAME, SURNAME",
                             session().CompanyId);
        for (DataRow contact : found.rows())
            contacts.push_back({contact["ACTCONTACTID"].value(), contact["NAME"].AsString() + " " +
                                                                     contact["SURNAME"].AsString() + " (" +
                                                                     contact["ACTNAME"].AsString() + ")"});
        viewOf(tmpHRMEDUCEMP)->column("ACTCONTACTID").Properties.setItems(contacts);
    }

    void prepareSave() override {
        if (qryMaster.State() == dsInsert && qryMaster["HRMEDUCNO"].AsString().trimmed().isEmpty())
            qryMaster["HRMEDUCNO"] = GetKartLastNo("HRMEDUC", "HRMEDUCNO", qryMaster["HRMEDUCNO"].AsString());
        RecordCard::prepareSave();
    }

    void writeWithRecord() override {
        RecordCard::writeWithRecord();
        if (!documentCalendar || qryMaster["BEGINDATE"].IsNull() || qryMaster["ATODO"].AsInteger() != Pending)
            return;
        const QString text =
            qryMaster["HRMEDUCNO"].AsString() + " - " + qryMaster["HRMEDUCNAME"].AsString() + " Eğitim Zamanı.";
        documentCalendar->SaveDocSchedulerEvent(qryMaster, {.root = TrainingFormCode,
                                                            .rootId = masterKey().AsInteger(),
                                                            .date = qryMaster["BEGINDATE"].AsDateTime(),
                                                            .caption = text,
                                                            .message = text});
    }

    void qryMasterBeforeDelete() override {
        RecordCard::qryMasterBeforeDelete();
        if (documentCalendar)
            documentCalendar->DeleteDocSchedulerEvents(TrainingFormCode, masterKey().AsInteger(), 0);
    }
};

const RegisterForm<TfrmHRMEDUC> registration{"TfrmHRMEDUC"};

} // namespace
} // namespace kavrel
