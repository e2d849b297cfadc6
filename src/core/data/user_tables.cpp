#include "core/data/user_tables.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/log/log.h"
#include "core/screens/rights.h"
#include "platform/data/component.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

void logging(const QString& tag, const std::function<void()>& step) {
    try {
        step();
    } catch (const Error& error) {
        logFailure(tag, error);
        throw;
    }
}

void copyFieldDefinitions(const QString& from, const QString& to) {
    QStringList columns;
    for (const sql::Column& column : db().tableInfo("KULLANICIALANLAR")->columns) {
        if (!sameName(column.name, "TABLOADI"))
            columns << column.name;
    }
    db().execute("DELETE FROM KULLANICIALANLAR WHERE TABLOADI = :NAME", to);
    db().execute(QString("INSERT INTO KULLANICIALANLAR (TABLOADI, %1) SELECT :TARGET, %1 FROM KULLANICIALANLAR "
                         "WHERE TABLOADI = :SOURCE")
                     .arg(columns.join(", ")),
                 to, from);
}

} // namespace

bool FirmaTanimliTabloOlustur(const QString& AEskiTablo, const QString& AYeniTablo) {
    if (!DBObjectExists(AEskiTablo))
        return false;
    if (DBObjectExists(AYeniTablo))
        return true;
    inTransaction([&] {
        logging("ExFTO001 :", [&] { copyFieldDefinitions(AEskiTablo.mid(3), AYeniTablo.mid(3)); });
        logging("ExFTO002 :", [&] {
            db().execute("SELECT * INTO " + checkedName(AYeniTablo) + " FROM " + checkedName(AEskiTablo) +
                         " WHERE 0=1");
        });
    });
    return true;
}

} // namespace kavrel
