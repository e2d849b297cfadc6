// Customer surveys: questions, the groups that gather them, and the contacts' answers.
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

void numberRows(TupMemoryData& rows) {
    rows.BeforePost += [&rows] {
        if (rows["ITEMNO"].AsInteger() == 0)
            rows["ITEMNO"] = TfrmUpKartForm::DetailMaxNoFromGrid(rows, "ITEMNO");
    };
}

const RecordCardRow questions{
    .className = "TfrmCRMPOOLDEF",
    .caption = "Anket Soruları",
    .table = {.table = "VE_CRMPOOLDEF", .key = "CRMPOOLDEFID", .order = "DESCRIPTION"},
    .list = {Column{"DESCRIPTION", "Soru"}.width(50), Column{"STATUS", "Durum"}.choice()},
    .header = {{"Soru", {Edit{"DESCRIPTION", "Soru"}.required(), Choice{"STATUS", "Durum"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

const RecordCardRow groups{
    .className = "TfrmCRMPOOLGRP",
    .caption = "Anket Grupları",
    .table = {.table = "VE_CRMPOOLGRP", .key = "CRMPOOLGRPID"},
    .list = {{"CRMPOOLGRPNO", "Anket Grup No"},
             Column{"CRMPOOLGRPNAME", "Anket Grup Adı"}.width(36),
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Anket Grubu",
                {Edit{"CRMPOOLGRPNO", "Anket Grup No"}, Edit{"CRMPOOLGRPNAME", "Anket Grup Adı"}.required(),
                 Choice{"STATUS", "Durum"}, Edit{"DESCRIPTION", "Açıklama"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

class TfrmCRMPOOLGRP final : public RecordCard {
public:
    TfrmCRMPOOLGRP() : RecordCard(groups) {}

private:
    TupMemoryData& tmpItems = detail("CRMPOOLGRPITEM", R"(
        SELECT * FROM VE_CRMPOOLGRPITEM WHERE COMPANYID = :COMPANYID AND CRMPOOLGRPID = :CRMPOOLGRPID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        numberRows(tmpItems);
    }

    void definePages() override {
        page("Sorular", Grid{tmpItems,
                             {Column{"ITEMNO", "Sıra No"}.readOnly(),
                              Column{"CRMPOOLDEFID", "Anket Sorusu"}.choice().required().width(50)}}
                            .navigator()
                            .named("grdItems"));
    }
};

const RecordCardRow surveys{
    .className = "TfrmCRMPOOL",
    .caption = "Müşteri Anketleri",
    .table = {.table = "VE_CRMPOOL", .key = "CRMPOOLID", .order = "POOLDATE"},
    .list = {{"POOLDATE", "Anket Tarihi"},
             Column{"CRMPOOLGRPID", "Anket Grubu"}.choice().width(26),
             Column{"CRMCONTACTSFULLNAME", "Müşteri"}.width(28),
             Column{"ACTNAME", "Cari Adı"}.width(24),
             Column{"EMPLOYEEID", "Sorumlu Pers."}.choice().width(20),
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Anket",
                {DateEdit{"POOLDATE", "Anket Tarihi"}.required(), Choice{"CRMPOOLGRPID", "Anket Grubu"},
                 Lookup{"CRMCONTACTSFULLNAME", "Müşteri"}, Inline{Lookup{"ACTNO", "Cari"}.width(14), Lookup{"ACTNAME"}},
                 Choice{"EMPLOYEEID", "Sorumlu Pers."}, Choice{"STATUS", "Durum"}}},
               {"Diğer",
                {Edit{"DESCRIPTION", "Açıklama"}, Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"},
                 Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

/// A contact's answers to the questions of a survey group.
class TfrmCRMPOOL final : public RecordCard {
public:
    TfrmCRMPOOL() : RecordCard(surveys) {}

private:
    TupMemoryData& tmpItems = detail("CRMPOOLITEM", R"(
        SELECT * FROM VE_CRMPOOLITEM WHERE COMPANYID = :COMPANYID AND CRMPOOLID = :CRMPOOLID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        declareLookup(qryMaster, "CRMCONTACTSID", {"CRMCONTACTSFULLNAME"});
        numberRows(tmpItems);
        qryMaster["CRMPOOLGRPID"].OnChange += [this] {
            if (!OnLoadTmp)
                CRMPOOLGrupItems(qryMaster["CRMPOOLGRPID"].AsInteger());
        };
    }

    void definePages() override {
        page("Sorular",
             Grid{tmpItems,
                  {Column{"ITEMNO", "Sıra No"}.readOnly(),
                   Column{"CRMPOOLDEFID", "Anket Sorusu"}.choice().required().width(40),
                   Column{"CRMPOOLRATING", "Cevap"}.choice().width(14), Column{"DESCRIPTION", "Açıklama"}.width(30)}}
                 .navigator()
                 .named("grdItems"));
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["POOLDATE"] = ServerDate();
    }

    /// Replaces the lines with the questions of a group, when the user agrees.
    void CRMPOOLGrupItems(int group) {
        if (!MsgSor("Satırlardaki Anket Soruları Silinsinmi."))
            return;
        const Quiet quiet(tmpItems);
        OnLoadTmp = true;
        tmpItems.EmptyTable();
        const TupQuery questions("SELECT CRMPOOLDEFID FROM CRMPOOLGRPITEM WHERE COMPANYID = :CI AND CRMPOOLGRPID = "
                                 ":ID ORDER BY ITEMNO",
                                 session().CompanyId, group);
        for (DataRow question : questions.rows()) {
            tmpItems.Append();
            tmpItems["CRMPOOLDEFID"] = question["CRMPOOLDEFID"].value();
            tmpItems.Post();
        }
        OnLoadTmp = false;
        tmpItems.First();
    }
};

const RegisterFormAs registrations[] = {
    {questions.className, [] { return std::make_unique<RecordCard>(questions); }},
    {groups.className, [] { return std::make_unique<TfrmCRMPOOLGRP>(); }},
    {surveys.className, [] { return std::make_unique<TfrmCRMPOOL>(); }},
};

} // namespace
} // namespace kavrel
