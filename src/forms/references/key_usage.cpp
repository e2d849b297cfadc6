#include "forms/references/key_usage.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/messages/captions.h"
#include "core/messages/dialogs.h"
#include "platform/data/database.h"

#include <optional>

namespace kavrel {
namespace {

/// The caption of the first table that holds the value.
std::optional<QString> tableHolding(const QString& column, const Value& value, bool ofCompany,
                                    const std::function<bool(const QString& table)>& isSkipped) {
    const sql::Result candidates = db().select(R"(
        SELECT T.name, C.name, TYPE_NAME(C.user_type_id) FROM sys.tables T JOIN sys.columns C ON C.object_id = T.object_id
        WHERE C.name LIKE :PATTERN ORDER BY T.name)",
                                               "%" + column + "%");
    for (const Values& candidate : candidates.rows) {
        const QString table = candidate[0].toString();
        // A like-named column of another type, such as a flag, holds no key.
        if (isSkipped(table) || !candidate[2].toString().contains(value.isText() ? "char" : "int"))
            continue;
        const QString scope = ofCompany && tableHasColumn(table, "COMPANYID") ? " AND " + CompanyCond() : QString();
        if (TableHasRecord("[" + table + "]", "[" + candidate[1].toString() + "] = :VALUE" + scope, {value})) {
            const QString caption = GetTableCaption(table);
            return caption.isEmpty() ? table : caption;
        }
    }
    return {};
}

/// By whole names, so that "EMPLOYEESTOCK" does not stand for STOCK as well.
bool isListed(const QString& table, const QString& tables) { return tables.split(u';').contains(table); }

} // namespace

QString deleteRefusal(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger) {
    const auto user = tableHolding(AlanAdi, Deger, true, [&](const QString& table) {
        static const QStringList ignored{"LOGFILE", "PPROCYCLE", "STOCKUNIT", "MUNIT"};
        return isListed(table, GonderenTablo) || ignored.contains(table) || table.startsWith("USRVE_") ||
               (table == "TEAMEMPLOYEE" && AlanAdi == "EMPLOYEEID");
    });
    if (!user)
        return {};
    return "Silmek İstediğiniz Kayıt (" + Deger.toString() + ") \"" + *user + "\" Tablosunda Var Silemezsiniz.";
}

bool KayitVarmi(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger) {
    const QString refusal = deleteRefusal(GonderenTablo, AlanAdi, Deger);
    if (!refusal.isEmpty())
        MsgUyar(refusal);
    return refusal.isEmpty();
}

bool KayitVarmiDegis(const QString& GonderenTablo, const QString& AlanAdi, const Value& Deger) {
    const auto user = tableHolding(AlanAdi, Deger, false, [&](const QString& table) {
        return isListed(table, GonderenTablo) || table == "LOGFILE";
    });
    if (user)
        MsgUyar("Değiştirmek İstediğiniz Kayıt " + *user + " Tablosunda Var Değiştiremezisiniz.");
    return !user;
}

} // namespace kavrel
