#include "core/lookups/quick_search.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/lookups/definitions.h"
#include "core/lookups/lookup_ports.h"
#include "core/lookups/typed_codes.h"
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "platform/data/dataset.h"
#include "platform/ui/forms/form.h"

namespace kavrel {
namespace {

constexpr int everyUser = 0;

/// What the search shows beside number and name. Balances need the statement right of the card form.
constexpr struct {
    const char* view;
    int cardFormCode;
    const char* columns;
} extraColumns[] = {
    {"VE_ACT", formcode::AccountCard, "REMTOTAL, CURRREMTOTAL, REMTYPENAME"},
    {"VE_STOCK", formcode::StockCard, "QREM"},
    {"VE_CASH", formcode::CashCard, "REMTOTAL, CURRREMTOTAL, REMTYPENAME"},
    {"VE_BANK", formcode::BankCard, "REMTOTAL, CURRREMTOTAL, REMTYPENAME"},
    {"VE_EXPREV", formcode::IncomeExpenseCard, "REMTOTAL, CURRREMTOTAL, REMTYPENAME"},
    {"VE_ACC", formcode::ChartOfAccounts,
     "REMTOTAL, CURRREMTOTAL, REMTYPENAME,dbo.GETACCUPACC(COMPANYID,CPERIODID,ACCID) USTHESAPVAR"},
    {"VE_PJOBORDERPROT", everyUser, "STOCKNO,STOCKNAME,PPROCESSNAME"},
    {"VE_STOCKLOTS", everyUser, "STOCKNAME,GRADENAME"},
};

QChar erpTypeLetter() {
    switch (GetSysParamInt("ERPTYPE")) {
    case 5911:
        return 'T';
    case 5912:
        return 'D';
    case 5913:
        return 'B';
    default:
        return 'E';
    }
}

/// The name beside a number, or the number beside a name.
QString companionColumn(Field& field, const QString& view) {
    if (sameName(view, "VE_PPROCONFOPSPRO"))
        return "STOCKNAME,ACTNAME,PPROCONFOPSPROID";
    const Field& key = keyFieldOf(field);
    const Field* nearest = nullptr;
    const auto distance = [&field](const Field* other) { return std::abs(other->Index() - field.Index()); };
    for (const Field* other : field.dataSet().Fields()) {
        if (other == &field || other == &key || field.KeyFields.isEmpty() || other->KeyFields != field.KeyFields)
            continue;
        const bool isBetter = !nearest || (other->Tag == TagTypedLookup) > (nearest->Tag == TagTypedLookup) ||
                              (other->Tag == nearest->Tag && distance(other) <= distance(nearest));
        if (isBetter)
            nearest = other;
    }
    return nearest ? nearest->LookupResultField : QString();
}

/// The lookups of a form that sends records to another company search there.
int searchedCompany(const Field& field) {
    const auto* sending = screenOf<OtherCompanyScreen>(field.dataSet());
    return sending && originCondition(field).isEmpty() ? sending->searchedCompanyId() : session().CompanyId;
}

QString columnsFor(Field& field, const QString& view) {
    const QString stem = RemovePrefix(view, "VE_");
    const QString keyColumn = keyFieldOf(field).LookupResultField;
    QStringList columns{stem + "ID", stem + "NO", keyColumn};
    if (keyColumn != field.LookupResultField)
        columns = {keyColumn.isEmpty() ? stem + "ID" : keyColumn, field.LookupResultField};
    columns << companionColumn(field, view) << quickSearchExtraColumns(view);
    columns.removeAll(QString());
    columns.removeDuplicates();
    return columns.join(',');
}

} // namespace

bool IsErpTypeIn(const QString& letters) { return letters.contains(erpTypeLetter()); }

QString quickSearchCondition(const Field& field, const LookupDefinition& definition) {
    QStringList conditions;
    if (definition.perCompany())
        conditions << QString("(COMPANYID = %1)").arg(searchedCompany(field));
    if (definition.perPeriod())
        conditions << PeriodInCond();
    conditions << definition.baglialanlar << GetAcilisSorgusu(definition.tablename, true) << GetOriginWhere(field);
    // A weaving mill keeps textile stock only as variants.
    if (sameName(definition.tablename, "VE_STOCK") && IsErpTypeIn("D"))
        conditions << "((TEKSSTOCK = 1 AND ISNULL(PARENTID, 0) <> 0) OR ISNULL(TEKSSTOCK, 0) = 0)";
    return allOf(conditions);
}

QString quickSearchExtraColumns(const QString& view) {
    for (const auto& extra : extraColumns) {
        const int card = extra.cardFormCode;
        if (sameName(view, extra.view) && (card == everyUser || GetYetki(card, statementCodeOf(card))))
            return extra.columns;
    }
    return {};
}

QuickSearchSource quickSearchSourceOf(Field& field) {
    const Field& key = keyFieldOf(field);
    if (field.Origin.contains("SELECT %s")) {
        const bool showsKey = key.LookupResultField == field.LookupResultField;
        return {QString(field.Origin).replace("%s", showsKey ? "CONCAT(NAME, ' ', SURNAME) DRIVER" : "NAME"),
                "CARDRIVERS"};
    }
    const LookupDefinition definition = lookupDefinition(key.LookupKeyFields);
    const QString& view = definition.tablename;
    if (view.isEmpty())
        return {};
    const QString condition = quickSearchCondition(field, definition);
    // The search window finds the end of the columns by " From ", in this spelling.
    return {"Select " + columnsFor(field, view) + " From " + view + " (NOLOCK) " +
                (condition.isEmpty() ? QString() : " WHERE " + condition),
            view};
}

bool openQuickSearch(Editor& editor) {
    const Form* form = editor.element().form();
    if (!editor.field() || editor.Text().isEmpty() || (form && sameName(form->Name, "frmGenelAyarlar")))
        return false;
    Field& field = IslemTipineGoreAlanDegistir(*editor.field());
    if (field.Tag == 0 || !field.dataSet().editing())
        return false;
    const QuickSearchSource source = quickSearchSourceOf(field);
    if (!source.sql.isEmpty())
        quickSearch->ShowCRMQuickSearch(source.sql, editor, field, source.view);
    return !source.sql.isEmpty();
}

} // namespace kavrel
