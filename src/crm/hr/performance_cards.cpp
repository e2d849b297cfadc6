// Performance criteria, the form groups that gather them, and the evaluations of employees on those forms.
#include "core/messages/dialogs.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "crm/cards/record_card.h"
#include "crm/hr/performance_scores.h"
#include "platform/data/query.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int StatusPlanned = 2630301;

std::vector<Column> rangeColumns() {
    return {Column{"ITEMNO", "S.No"}.readOnly(),
            {"FIRSTRANGE", "1.Değer"},
            {"LASTRANGE", "2.Değer"},
            Column{"AWARDAMOUNT", "Tutar"}.format("#,##0"),
            Column{"DESCRIPTION", "Açıklama"}.width(24),
            {"AWARDADD", "Eklenti"},
            Column{"HRMPERFAWARDID", "Ödül/Ceza"}.choice().width(24)};
}

/// The criterion's type and description follow the criterion chosen.
void criteriaLookedUp(TupMemoryData& rows) {
    rows["HRMPERFTYPE"].LookupKeyFields = "HRMPERFTYPE";
    rows["HRMPERFTYPEDEFID"].OnChange += [&rows] {
        const TupQuery criterion("SELECT HRMPERFTYPE, DESCRIPTION FROM HRMPERFTYPEDEF WHERE COMPANYID = :CI AND "
                                 "HRMPERFTYPEDEFID = :ID",
                                 session().CompanyId, rows["HRMPERFTYPEDEFID"].value());
        rows["HRMPERFTYPE"] = criterion.IsEmpty() ? Value() : criterion["HRMPERFTYPE"].value();
        rows["HRMPERFTYPEDEFDESCRIPTION"] = criterion.IsEmpty() ? Value() : criterion["DESCRIPTION"].value();
    };
}

void numberItems(TupMemoryData& rows) {
    rows.BeforePost += [&rows] {
        if (rows["ITEMNO"].AsInteger() == 0)
            rows["ITEMNO"] = TfrmUpKartForm::DetailMaxNoFromGrid(rows, "ITEMNO");
    };
}

/// A criterion or a form group: a new one starts with the default result ranges.
class RangedCard : public RecordCard {
public:
    RangedCard(const RecordCardRow& row, const QString& results) : RecordCard(row), results_(results) {}

protected:
    TupMemoryData& tmpResult = detail("Result", {});

    void define() override {
        RecordCard::define();
        const QString key = row().table.key;
        stored(tmpResult).sql("SELECT * FROM " + results_ + " WHERE COMPANYID = :COMPANYID AND " + key + " = :" + key +
                              " ORDER BY ITEMNO");
        numberItems(tmpResult);
    }

    void definePages() override { page("Sonuç", Grid{tmpResult, rangeColumns()}.named("grdResult")); }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        const Quiet quiet(tmpResult);
        OnLoadTmp = true;
        for (const ResultRange& range : DefaultResultRanges()) {
            tmpResult.Append();
            tmpResult["ITEMNO"] = range.itemNo;
            if (range.last > 0) {
                tmpResult["FIRSTRANGE"] = range.first;
                tmpResult["LASTRANGE"] = range.last;
                tmpResult["DESCRIPTION"] = range.description;
            }
            tmpResult["AWARDADD"] = range.add;
            tmpResult.Post();
        }
        OnLoadTmp = false;
        tmpResult.First();
    }

private:
    QString results_;
};

const RecordCardRow criteria{
    .className = "TfrmHRMPERFTYPEDEF",
    .caption = "Performans Kriterleri",
    .table = {.table = "VE_HRMPERFTYPEDEF", .key = "HRMPERFTYPEDEFID", .order = "DESCRIPTION"},
    .list = {Column{"DESCRIPTION", "Açıklama"}.width(40), Column{"HRMPERFTYPE", "Tip"}.choice().width(20),
             Column{"STATUS", "Durum"}.choice()},
    .header = {{"Kriter",
                {Edit{"DESCRIPTION", "Açıklama"}.required(), Choice{"HRMPERFTYPE", "Tip"}.required(),
                 Choice{"STATUS", "Durum"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

const RecordCardRow groups{
    .className = "TfrmHRMPERFGRP",
    .caption = "Performans Form Grupları",
    .table = {.table = "VE_HRMPERFGRP", .key = "HRMPERFGRPID", .order = "DESCRIPTION"},
    .list = {Column{"DESCRIPTION", "Açıklama"}.width(40), Column{"HRMPERFPERIODID", "Dönem"}.choice().width(24),
             Column{"EVALEMPLOYEEID", "Değerlendiren"}.choice().width(24), Column{"STATUS", "Durum"}.choice()},
    .header = {{"Form Grubu",
                {Edit{"DESCRIPTION", "Açıklama"}.required(), Choice{"HRMPERFPERIODID", "Dönem"},
                 Choice{"EVALEMPLOYEEID", "Değerlendiren"}, Choice{"STATUS", "Durum"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

class TfrmHRMPERFGRP final : public RangedCard {
public:
    TfrmHRMPERFGRP() : RangedCard(groups, "HRMPERFGRPRESULT") {}

private:
    TupMemoryData& tmpItems = detail("Items", R"(
        SELECT * FROM VE_HRMPERFGRPITEM WHERE COMPANYID = :COMPANYID AND HRMPERFGRPID = :HRMPERFGRPID ORDER BY ITEMNO)");

    void define() override {
        RangedCard::define();
        numberItems(tmpItems);
        chooseEmployees(tmpItems, {"EVALEMPLOYEEID"});
        criteriaLookedUp(tmpItems);
        tmpItems.AfterInsert += [this] { tmpItems["GRAVITY"] = 1; };
    }

    void definePages() override {
        page("Kriterler", Grid{tmpItems,
                               {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                Column{"HRMPERFTYPEDEFID", "Per.Kriter Ref."}.choice().required().width(30),
                                Column{"HRMPERFTYPE", "Perf.Kriter Tipi"}.choice().readOnly().width(18),
                                Column{"HRMPERFTYPEDEFDESCRIPTION", "Perf.Kriter Açıklaması"}.readOnly().hidden(),
                                Column{"EVALEMPLOYEEID", "Değerlendiren"}.choice().width(24),
                                {"GRAVITY", "Ağırlık"}}}
                              .named("grdItems"));
        RangedCard::definePages();
    }
};

const RecordCardRow evaluations{
    .className = "TfrmHRMPERF",
    .caption = "Performans Değerlendirme Formları",
    .table = {.table = "VE_HRMPERF", .key = "HRMPERFID", .order = "EVALDATE"},
    .list = {Column{"EMPLOYEEID", "Personel"}.choice().width(24),
             Column{"EVALEMPLOYEEID", "Değerlendiren"}.choice().width(24),
             {"EVALDATE", "Değ.Tarihi"},
             Column{"HRMPERFGRPID", "Perf.Grubu"}.choice().width(24),
             {"EXPVALUE", "Hes.Puan"},
             {"PERVALUE", "Puan"},
             Column{"AWARDDESC", "Sonuç"}.width(16),
             Column{"PERFSTATUS", "Durum"}.choice()},
    .header = {{"Değerlendirme",
                {Choice{"EMPLOYEEID", "Personel"}.required(), Choice{"EVALEMPLOYEEID", "Değerlendiren"},
                 DateEdit{"EVALDATE", "Değ.Tarihi"}.required(), Choice{"HRMPERFGRPID", "Perf.Grubu"},
                 Choice{"HRMPERFPERIODID", "Dönem"}, Choice{"PERFSTATUS", "Durum"}, Edit{"DESCRIPTION", "Açıklama"}}},
               {"Puan ve Sonuç",
                {Check{"GRAVITYAVG", "Ağırlıklı Ort."}, Number{"EXPVALUE", "Hes.Puan"}.readOnly(),
                 Number{"PERVALUE", "Puan"}, Edit{"AWARDDESC", "Sonuç"}, Choice{"HRMPERFAWARDID", "Ödül/Ceza"},
                 Number{"AWARDITEMNO", "Ödül/Ceza Sıra"}.readOnly(), Number{"AWARDAMOUNT", "Tutar"}.format("#,##0"),
                 Check{"AWARDADD", "Eklentimi?"}, Check{"AWARDAPPLY", "Ödül/Ceza Uygulandımı"}}},
               {"Kodlar",
                {Edit{"GROUPCODE", "Grup Kodu"}, Edit{"SPECCODE1", "Özel Kod 1"}, Edit{"SPECCODE2", "Özel Kod 2"}}}},
};

/// An employee's evaluation: each criterion is scored, and the scores give the form's result and award.
class TfrmHRMPERF final : public RecordCard {
public:
    TfrmHRMPERF() : RecordCard(evaluations) {}

    /// Finds the result of a score: for the current criterion row (`Tip` 1, the ranges of criterion `VKriterId`) or
    /// for the form (`Tip` 0, the ranges of group `VKriterId`).
    void HRMPerfSonucBul(int Tip, int VKriterId, int VPuan) {
        const bool ofRow = Tip == 1;
        DataSet& target = ofRow ? static_cast<DataSet&>(tmpItems) : qryMaster;
        const QString text = ofRow ? "DESCRIPTION" : "AWARDDESC";
        target["HRMPERFAWARDID"] = 0;
        target["AWARDITEMNO"] = 0;
        target["AWARDADD"] = true;
        target[text] = QString();
        if (VKriterId == 0 || VPuan == 0)
            return;
        const std::optional<ResultRange> range = rangeOf(rangesOf(ofRow, VKriterId), VPuan);
        if (!range)
            return;
        target["HRMPERFAWARDID"] = range->awardId;
        target["AWARDITEMNO"] = range->itemNo;
        target["AWARDAMOUNT"] = static_cast<int>(range->amount);
        target["AWARDADD"] = range->add;
        target[text] = range->description;
    }

    /// Replaces the criterion rows with those of a group, when the user agrees.
    void HRMPerfGrupItems(int vgroupid) {
        if (!MsgSor("Satırlardaki Performans Kriterleri Silinsinmi."))
            return;
        const Quiet quiet(tmpItems);
        OnLoadTmp = true;
        tmpItems.EmptyTable();
        if (vgroupid != 0) {
            const TupQuery group("SELECT EVALEMPLOYEEID, HRMPERFPERIODID FROM HRMPERFGRP WHERE COMPANYID = :CI AND "
                                 "HRMPERFGRPID = :ID",
                                 session().CompanyId, vgroupid);
            if (!group.IsEmpty()) {
                qryMaster["EVALEMPLOYEEID"] = group["EVALEMPLOYEEID"].value();
                qryMaster["HRMPERFPERIODID"] = group["HRMPERFPERIODID"].value();
            }
            const TupQuery criteria("SELECT HRMPERFTYPEDEFID, GRAVITY FROM HRMPERFGRPITEM WHERE COMPANYID = :CI AND "
                                    "HRMPERFGRPID = :ID ORDER BY ITEMNO",
                                    session().CompanyId, vgroupid);
            for (DataRow criterion : criteria.rows()) {
                tmpItems.Append();
                tmpItems["HRMPERFTYPEDEFID"] = criterion["HRMPERFTYPEDEFID"].value();
                tmpItems["GRAVITY"] = criterion["GRAVITY"].value();
                tmpItems["EVALEMPLOYEEID"] = qryMaster["EVALEMPLOYEEID"].value();
                tmpItems.Post();
            }
        }
        OnLoadTmp = false;
        tmpItems.First();
    }

private:
    TupMemoryData& tmpItems = detail("Items", R"(
        SELECT * FROM VE_HRMPERFITEM WHERE COMPANYID = :COMPANYID AND HRMPERFID = :HRMPERFID ORDER BY ITEMNO)");

    void define() override {
        RecordCard::define();
        numberItems(tmpItems);
        chooseEmployees(tmpItems, {"EVALEMPLOYEEID"});
        criteriaLookedUp(tmpItems);

        tmpItems.AfterInsert += [this] {
            tmpItems["EVALEMPLOYEEID"] = qryMaster["EVALEMPLOYEEID"].value();
            tmpItems["GRAVITY"] = 1;
        };
        for (const char* field : {"PERVALUE", "HRMPERFTYPEDEFID"})
            tmpItems[field].OnChange += [this] {
                if (!OnLoadTmp)
                    HRMPerfSonucBul(1, tmpItems["HRMPERFTYPEDEFID"].AsInteger(), tmpItems["PERVALUE"].AsInteger());
            };
        tmpItems.AfterPost += [this] { recalculate(); };
        tmpItems.AfterDelete += [this] { recalculate(); };
        qryMaster["GRAVITYAVG"].OnChange += [this] { recalculate(); };
        qryMaster["PERVALUE"].OnChange +=
            [this] { HRMPerfSonucBul(0, qryMaster["HRMPERFGRPID"].AsInteger(), qryMaster["PERVALUE"].AsInteger()); };
        qryMaster["HRMPERFGRPID"].OnChange += [this] {
            if (!OnLoadTmp)
                HRMPerfGrupItems(qryMaster["HRMPERFGRPID"].AsInteger());
        };
        // The rows are stored with the form's evaluator.
        stored(tmpItems).BeforePost +=
            [this] { stored(tmpItems)["EVALEMPLOYEEID"] = qryMaster["EVALEMPLOYEEID"].value(); };
    }

    void definePages() override {
        page("Kriterler", Grid{tmpItems,
                               {Column{"ITEMNO", "Sıra No"}.readOnly(),
                                Column{"HRMPERFTYPEDEFID", "Per.Kriter Ref."}.choice().required().width(30),
                                Column{"HRMPERFTYPE", "Perf.Kriter Tipi"}.choice().readOnly().width(18),
                                Column{"HRMPERFTYPEDEFDESCRIPTION", "Perf.Kriter Açıklaması"}.readOnly().hidden(),
                                {"PERVALUE", "Puan"},
                                {"GRAVITY", "Ağırlık"},
                                Column{"EVALEMPLOYEEID", "Değerlendiren"}.choice().width(22),
                                Column{"DESCRIPTION", "Açıklama"}.width(18),
                                Column{"AWARDAMOUNT", "Tutar"}.format("#,##0"),
                                Column{"HRMPERFAWARDID", "Ödül/Ceza"}.choice().width(20),
                                {"AWARDADD", "Eklentimi?"},
                                {"AWARDAPPLY", "Uygulandımı"}}}
                              .navigator()
                              .named("grdItems"));
    }

    void qryMasterAfterInsert() override {
        RecordCard::qryMasterAfterInsert();
        qryMaster["AWARDAPPLY"] = false;
        qryMaster["EVALDATE"] = ServerDate();
        qryMaster["GRAVITYAVG"] = true;
        qryMaster["PERFSTATUS"] = StatusPlanned;
    }

    /// The computed score follows the rows, except while they are replaced.
    void recalculate() {
        if (OnLoadTmp || !qryMaster.editing())
            return;
        qryMaster["EXPVALUE"] = PuanHesapla(tmpItems, qryMaster["GRAVITYAVG"].AsBoolean());
    }

    static std::vector<ResultRange> rangesOf(bool ofCriterion, int id) {
        const QString table = ofCriterion ? "HRMPERFTYPEDEFRESULT" : "HRMPERFGRPRESULT";
        const QString key = ofCriterion ? "HRMPERFTYPEDEFID" : "HRMPERFGRPID";
        const TupQuery rows("SELECT * FROM " + table + " WHERE COMPANYID = :CI AND " + key + " = :ID",
                            session().CompanyId, id);
        std::vector<ResultRange> ranges;
        for (DataRow row : rows.rows())
            ranges.push_back({.itemNo = row["ITEMNO"].AsInteger(),
                              .first = row["FIRSTRANGE"].AsInteger(),
                              .last = row["LASTRANGE"].AsInteger(),
                              .description = row["DESCRIPTION"].AsString(),
                              .awardId = row["HRMPERFAWARDID"].AsInteger(),
                              .amount = row["AWARDAMOUNT"].AsFloat(),
                              .add = row["AWARDADD"].AsBoolean()});
        return ranges;
    }
};

const RegisterFormAs registrations[] = {
    {criteria.className, [] { return std::make_unique<RangedCard>(criteria, "HRMPERFTYPEDEFRESULT"); }},
    {groups.className, [] { return std::make_unique<TfrmHRMPERFGRP>(); }},
    {evaluations.className, [] { return std::make_unique<TfrmHRMPERF>(); }},
};

} // namespace
} // namespace kavrel
