#include "documents/counts/count_filter.h"

#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

constexpr int FilterFormCode = 900070;

// Which movements bring the second and third units in or take them out: the quantity's side, or for rows without a
// quantity (a count that only corrected those units) their kind.
constexpr auto isEntry = "(ST.QENTRY > 0 OR ST.ROOT = 302 OR (ST.TRANSTYPE = 3547 AND ST.ROOT = 325))";
constexpr auto isExit = "(ST.QEXIT > 0 OR ST.ROOT = 303 OR (ST.TRANSTYPE = 3548 AND ST.ROOT = 325))";

QString unitBalance(const char* unit) {
    return QString("SUM(CASE WHEN %1 THEN ISNULL(ST.%3, 0) WHEN %2 THEN -ISNULL(ST.%3, 0) ELSE 0 END)")
        .arg(isEntry, isExit, unit);
}

/// The conditions of the filter's fields, each with its parameter; * stands for any letters.
struct Conditions {
    QString text;
    Values values;

    void add(const QString& condition, const Value& value) {
        text += " AND " + condition + " :P" + QString::number(values.size());
        values.push_back(value);
    }
    void like(const QString& column, const QString& pattern) {
        if (!pattern.trimmed().isEmpty())
            add(column + " LIKE", QString(pattern).replace('*', '%'));
    }
    void equals(const QString& column, const Value& value) {
        const bool empty = value.isNull() || value.toString().trimmed().isEmpty() || value.toString() == "0";
        if (!empty)
            add(column + " =", value);
    }
};

Conditions conditionsOf(const CountFilter& filter) {
    Conditions conditions;
    if (filter.selection == CountFilter::Empty)
        conditions.text = " AND 0 = 1";
    if (filter.selection != CountFilter::Filtered)
        return conditions;
    conditions.like("S.STOCKNO", filter.stockNo);
    conditions.like("S.STOCKNAME", filter.stockName);
    conditions.like("ST.LOTNO", filter.lotNo);
    conditions.equals("ST.DEPOTID", filter.depotId);
    conditions.equals("S.STOCKTYPE", filter.stockType);
    conditions.equals("S.GROUPCODE", filter.groupCode);
    for (int code = 0; code < 4; ++code)
        conditions.equals("S.SPECCODE" + QString::number(code + 1), filter.specCodes[code]);
    conditions.equals("S.STOREHOUSEID", filter.shelfId);
    return conditions;
}

QString balanceCondition(CountFilter::Balance balance) {
    const auto balanceOf = [](const QString& sum) { return "CAST(ISNULL(" + sum + ", 0) AS DECIMAL(18,5))"; };
    const QString first = balanceOf("SUM(ISNULL(ST.QENTRY, 0)) - SUM(ISNULL(ST.QEXIT, 0))"),
                  second = balanceOf(unitBalance("QUANTITY2")), third = balanceOf(unitBalance("QUANTITY3"));
    switch (balance) {
    case CountFilter::Positive:
        return QString(" HAVING %1 > 0 OR %2 > 0 OR %3 > 0").arg(first, second, third);
    case CountFilter::Zero:
        return QString(" HAVING %1 > -0.001 AND %1 < 0.001").arg(first);
    case CountFilter::Negative:
        return QString(" HAVING %1 < 0 OR %2 < 0 OR %3 < 0").arg(first, second, third);
    default:
        return {};
    }
}

/// Stocks taken in without their movements: with the card's own warehouse and nothing on hand.
QString withoutMovements(const QString& condition) {
    return R"(
        SELECT S.STOCKID, S.STOCKNO, S.CURRCODE, S.STOCKNAME, S.STOREHOUSEID, S.DEPOTID, 0 GRADEID, 0 STOCKLOTSID,
               CAST('' AS NVARCHAR(30)) LOTNO, CAST('' AS NVARCHAR(30)) OPPLOTNO, CAST('' AS NVARCHAR(150)) GRADENAME,
               CAST(0 AS FLOAT) BAKIYE, CAST(0 AS FLOAT) BAKIYE2, CAST(0 AS FLOAT) BAKIYE3
        FROM VE_STOCK S WHERE S.COMPANYID = :CI AND )" +
           condition + " ORDER BY S.STOCKNO";
}

} // namespace

void readCountCandidates(const CountFilter& filter, TupQuery& into) {
    const int company = session().CompanyId;
    if (filter.selection == CountFilter::StocksWithDepot) {
        into.sql(withoutMovements("S.DEPOTID > 0")).open(company);
        return;
    }
    if (filter.selection == CountFilter::StocksWithoutMovements) {
        into.sql(withoutMovements("NOT EXISTS (SELECT 1 FROM STOCKTRANS T WHERE T.COMPANYID = S.COMPANYID AND "
                                  "T.STOCKID = S.STOCKID)"))
            .open(company);
        return;
    }
    Conditions conditions = conditionsOf(filter);
    QString supplier;
    if (filter.subcontracted) {
        conditions.add("ISNULL(ST.ACTID, 0) =", filter.supplierId);
        supplier = ", ST.ACTID, ST.ACTNO, ST.ACTNAME";
    }
    QString missing;
    if (filter.missingFrom > 0) {
        missing = R"(
            LEFT JOIN STOCKCOUNTITEM F ON F.COMPANYID = S.COMPANYID AND F.STOCKCOUNTID = :MISSING
                AND F.STOCKID = S.STOCKID AND ISNULL(F.DEPOTID, 0) = ISNULL(ST.DEPOTID, 0)
                AND ISNULL(F.STOCKLOTSID, 0) = ISNULL(ST.STOCKLOTSID, 0) AND ISNULL(F.GRADEID, 0) = ISNULL(ST.GRADEID, 0))";
        conditions.text += " AND F.STOCKID IS NULL AND ST.DEPOTID = :MISSINGDEPOT";
    }
    const QString grouped = "S.STOCKID, S.STOCKNO, S.CURRCODE, S.STOCKNAME, S.STOREHOUSEID, ST.DEPOTID, "
                            "ISNULL(ST.GRADEID, 0), ISNULL(ST.STOCKLOTSID, 0), ST.LOTNO, ST.OPPLOTNO, ST.GRADENAME" +
                            supplier;
    const QString text =
        "SELECT S.STOCKID, S.STOCKNO, S.CURRCODE, S.STOCKNAME, S.STOREHOUSEID, ST.DEPOTID, ISNULL(ST.GRADEID, 0) "
        "GRADEID, ISNULL(ST.STOCKLOTSID, 0) STOCKLOTSID, ST.LOTNO, ST.OPPLOTNO, ST.GRADENAME" +
        supplier + ", SUM(ISNULL(ST.QENTRY, 0)) - SUM(ISNULL(ST.QEXIT, 0)) BAKIYE, " + unitBalance("QUANTITY2") +
        " BAKIYE2, " + unitBalance("QUANTITY3") +
        " BAKIYE3 FROM VE_STOCK S LEFT JOIN VE_STOCKTRANS ST ON ST.COMPANYID = S.COMPANYID AND ST.STOCKID = S.STOCKID" +
        missing + " WHERE S.COMPANYID = :CI" + conditions.text +
        " AND ST.TRANSDATE <= :COUNTDATE AND ISNULL(S.STATUS, 0) <> 3 GROUP BY " + grouped +
        balanceCondition(filter.balance) + " ORDER BY S.STOCKNO, ST.DEPOTID, ST.LOTNO";
    into.sql(text);
    into.ParamByName("CI") = company;
    for (int value = 0; value < std::ssize(conditions.values); ++value)
        into.ParamByName("P" + QString::number(value)) = conditions.values[value];
    if (filter.missingFrom > 0) {
        into.ParamByName("MISSING") = filter.missingFrom;
        into.ParamByName("MISSINGDEPOT") = filter.missingDepot;
    }
    into.ParamByName("COUNTDATE") = QDateTime(filter.date, QTime());
    into.open();
}

std::array<double, 3> bookQuantities(int stockId, int gradeId, int lotId, int depotId, const QDate& date) {
    const sql::Result balance = db().select(
        "SELECT SUM(ISNULL(ST.QENTRY, 0)) - SUM(ISNULL(ST.QEXIT, 0)), "
        "SUM(CASE WHEN " +
            QString(isEntry) +
            " THEN ISNULL(ST.QUANTITY2, 0) ELSE -ISNULL(ST.QUANTITY2, 0) END), "
            "SUM(CASE WHEN " +
            QString(isEntry) +
            " THEN ISNULL(ST.QUANTITY3, 0) ELSE -ISNULL(ST.QUANTITY3, 0) END) "
            "FROM STOCKTRANS ST JOIN STOCK S ON S.COMPANYID = ST.COMPANYID AND S.STOCKID = ST.STOCKID "
            "WHERE ST.COMPANYID = :CI AND ISNULL(S.STATUS, 0) <> 3 AND ST.STOCKID = :STOCK AND ISNULL(ST.GRADEID, 0) = "
            ":GRADE AND ISNULL(ST.STOCKLOTSID, 0) = :LOT AND ISNULL(ST.DEPOTID, 0) = :DEPOT AND ST.TRANSDATE <= :COUNTDATE",
        session().CompanyId, stockId, gradeId, lotId, depotId, QDateTime(date, QTime()));
    std::array<double, 3> quantities{};
    if (!balance.rows.empty())
        for (int unit = 0; unit < 3; ++unit)
            quantities[unit] = balance.rows.front()[unit].toDouble();
    return quantities;
}

namespace {

ChoiceItems specialCodes(const QString& field) {
    ChoiceItems items;
    const sql::Result codes = db().select("SELECT CODE, DESCRIPTION FROM GLBSPECDEF WHERE COMPANYID = :CI AND ROOT = "
                                          "'VE_STOCK' AND ROOTFIELD = :FIELD ORDER BY CODE",
                                          session().CompanyId, field);
    for (const Values& code : codes.rows)
        items.push_back({code[0], code[0].toString()});
    return items;
}

/// The choice of the stocks, warehouses and lots that a new count takes in.
class TfrmStokSayimFiltre final : public TfrmupDBForm {
public:
    TupMemoryData& tmpFilter = add<TupMemoryData>("tmpFilter")
                                   .with({{"STOCKNO", ftWideString, 50},
                                          {"STOCKNAME", ftWideString, 100},
                                          {"DEPOTID", ftInteger},
                                          {"GROUPCODE", ftWideString, 50},
                                          {"SPECCODE1", ftWideString, 50},
                                          {"SPECCODE2", ftWideString, 50},
                                          {"SPECCODE3", ftWideString, 50},
                                          {"SPECCODE4", ftWideString, 50},
                                          {"LOTNO", ftWideString, 30},
                                          {"STOCKTYPE", ftInteger},
                                          {"STOREHOUSEID", ftInteger},
                                          {"ACTID", ftInteger},
                                          {"ACTNO", ftWideString, 30},
                                          {"ACTNAME", ftWideString, 100},
                                          {"COUNTDATE", ftDateTime},
                                          {"SELECTION", ftInteger},
                                          {"BALANCE", ftInteger},
                                          {"SUBCONTRACTED", ftBoolean}});
    TupQuery& qryPreview = add<TupQuery>("qryPreview");

    CountFilter filter() const {
        const DataSet& f = tmpFilter;
        CountFilter chosen{.selection = static_cast<CountFilter::Selection>(f["SELECTION"].AsInteger()),
                           .stockNo = f["STOCKNO"].AsString(),
                           .stockName = f["STOCKNAME"].AsString(),
                           .lotNo = f["LOTNO"].AsString(),
                           .groupCode = f["GROUPCODE"].AsString(),
                           .depotId = f["DEPOTID"].AsInteger(),
                           .stockType = f["STOCKTYPE"].AsInteger(),
                           .shelfId = f["STOREHOUSEID"].AsInteger(),
                           .subcontracted = f["SUBCONTRACTED"].AsBoolean(),
                           .supplierId = f["ACTID"].AsInteger(),
                           .balance = f["BALANCE"].IsNull()
                                          ? CountFilter::AnyBalance
                                          : static_cast<CountFilter::Balance>(f["BALANCE"].AsInteger()),
                           .date = f["COUNTDATE"].AsDateTime().date()};
        for (int code = 0; code < 4; ++code)
            chosen.specCodes[code] = f["SPECCODE" + QString::number(code + 1)].AsString();
        const auto shown = [this](const char* name) { return get<CustomEdit>(name).Text(); };
        chosen.description =
            shown("edtSTOCKTYPE") + "-" + chosen.stockNo + "-" + shown("edtDEPOTID") + "-" + f["ACTNO"].AsString();
        return chosen;
    }

private:
    void define() override {
        Caption = "Stok Sayım Filtresi";
        WindowSize = {1000, 620};
        tmpFilter.Open();
        tmpFilter.Append();
        tmpFilter["COUNTDATE"] = QDateTime(ServerDate(), QTime());
        tmpFilter["SELECTION"] = CountFilter::Filtered;
        tmpFilter["SUBCONTRACTED"] = false;
        declareLookup(tmpFilter, "ACTID", {"ACTNO", "ACTNAME"});
        tmpFilter["SELECTION"].OnChange += [this] { selectionChanged(); };
        tmpFilter["SUBCONTRACTED"].OnChange += [this] { subcontractingChanged(); };
        layout({
            Columns{
                Fields{DateEdit{"COUNTDATE", "Sayım Tarihi"},
                       Radio{"SELECTION",
                             "Seçim",
                             {{0, "Seçim yok"},
                              {1, "Boş Sayım Fişi Aç"},
                              {2, "Tüm Stokları Getir"},
                              {3, "Depo Tanımı Olan Tüm Stokları Getir"},
                              {4, "Hareket Görmeyenleri Getirsin"}},
                             1},
                       Radio{"BALANCE", " Bakiye Durumu ", {{0, "> 0"}, {1, "= 0"}, {2, "< 0"}}, 3}},
                Group{"Filtre", Columns{Fields{Edit{"STOCKNO", "Stok No"}, Edit{"STOCKNAME", "Stok Adı"},
                                               Choice{"DEPOTID", "Depo"}.named("edtDEPOTID"), Edit{"LOTNO", "Lot No"},
                                               Choice{"STOCKTYPE", "Stok Tipleri"}.named("edtSTOCKTYPE"),
                                               Choice{"STOREHOUSEID", "Raf"}},
                                        Fields{Choice{"GROUPCODE", "Grup Kodu", specialCodes("GROUPCODE")},
                                               Choice{"SPECCODE1", "Özel Kod 1", specialCodes("SPECCODE1")},
                                               Choice{"SPECCODE2", "Özel Kod 2", specialCodes("SPECCODE2")},
                                               Choice{"SPECCODE3", "Özel Kod 3", specialCodes("SPECCODE3")},
                                               Choice{"SPECCODE4", "Özel Kod 4", specialCodes("SPECCODE4")}},
                                        Fields{Check{"SUBCONTRACTED", "Fasonları Getir"}.named("chkFason"),
                                               Lookup{"ACTNO", "Müşteri No"}.named("edtACTNO"),
                                               Edit{"ACTNAME", "Tedarikçi Adı"}.readOnly().named("edtACTNAME")}}}
                    .named("pnlFilter")}
                .on(tmpFilter),
            Grid{qryPreview,
                 {{"STOCKNO", "Stok No"},
                  {"STOCKNAME", "Stok Adı"},
                  Column{"DEPOTID", "Depo"}.choice(),
                  {"GRADENAME", "Nitelik"},
                  {"LOTNO", "Lot No"},
                  {"BAKIYE", "Eldeki Miktar", Footer::Sum}}}
                .readOnly()
                .named("dbgPreview"),
            Buttons{Button{"btnOnizleme", "Önizleme", [this] { preview(); }}.icon("search"),
                    OkButton{[this] { tmpFilter.CheckBrowseMode(); }, "S a y ı m   F i ş i   O l u ş t u r"}.named(
                        "btnOlustur"),
                    CancelButton{"Kapat"}},
        });
        declareLookup(qryPreview, "DEPOTID");
        readCountCandidates({.selection = CountFilter::Empty, .date = ServerDate()}, qryPreview);
        for (const char* name : {"chkFason", "edtACTNO", "edtACTNAME"})
            get<Control>(name).Visible = false;
    }

    void selectionChanged() {
        const bool filtered = tmpFilter["SELECTION"].AsInteger() == CountFilter::Filtered;
        get<Control>("pnlFilter").Enabled = filtered;
        get<Control>("dbgPreview").Enabled = filtered;
    }

    void subcontractingChanged() {
        const bool shown = tmpFilter["SUBCONTRACTED"].AsBoolean();
        for (const char* name : {"edtACTNO", "edtACTNAME"})
            get<Control>(name).Visible = shown;
        if (!shown)
            for (const char* name : {"ACTID", "ACTNO", "ACTNAME"})
                tmpFilter[name] = Value();
    }

    void preview() {
        tmpFilter.CheckBrowseMode();
        tmpFilter.Edit();
        readCountCandidates(filter(), qryPreview);
    }
};

const RegisterForm<TfrmStokSayimFiltre> countFilter{"TfrmStokSayimFiltre"};

} // namespace

std::optional<CountFilter> askCountFilter(Component& opener, bool quietly) {
    const Owned<> form = makeFormWithCode("TfrmStokSayimFiltre", FilterFormCode, &opener);
    auto& dialog = static_cast<TfrmStokSayimFiltre&>(*form);
    if (quietly) {
        dialog.Show();
        dialog.Hide();
    } else if (dialog.ShowModal() != mrOk) {
        return std::nullopt;
    }
    dialog.tmpFilter.CheckBrowseMode();
    return dialog.filter();
}

} // namespace kavrel
