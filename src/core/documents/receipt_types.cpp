#include "core/documents/receipt_types.h"

#include "core/screens/rights.h"
#include "core/session/session.h"
#include "platform/data/query.h"
#include "platform/ui/edits/editor.h"

namespace kavrel {
namespace {

int usersDefault(const QString& column, int root) {
    return db()
        .scalar("SELECT TOP 1 " + column +
                    " FROM USERDEFAULT "
                    "WHERE ISNULL(COMPANYID, 0) IN (0, :CI) AND USERID = :USERID AND FORMID = :ROOT AND " +
                    column + " > 0 ORDER BY COMPANYID DESC",
                session().CompanyId, session().UserId, root)
        .toInt();
}

int firstTypeWhere(const QString& condition, int root) {
    return db()
        .scalar("SELECT MIN(DOCUMENTTYPEID) FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND ROOT = :ROOT AND " + condition,
                session().CompanyId, root)
        .toInt();
}

int eDocumentDefault(const QString& column, int root, EDocumentFlag flag) {
    const int own = usersDefault(column, root);
    return own ? own : GetDefaultEDocumentType(root, flag);
}

} // namespace

void LoadReceiptType(EditProperties& Sender, int VRoot) {
    ChoiceItems items{{"", ""}};
    for (DataSet& type : TupQuery("SELECT DOCUMENTTYPEID, DOCUMENTTYPE, DESCRIPTION, ROOT FROM DOCUMENTTYPE "
                                  "WHERE COMPANYID = :CI AND (ROOT = :ROOT OR :ROOT = 101 AND ROOT IN (105, 112)) AND" +
                                      DocTypeAccessCond() + "ORDER BY DOCUMENTTYPEID",
                                  session().CompanyId, VRoot)) {
        QString text = type["DOCUMENTTYPE"].AsString();
        if (const QString description = type["DESCRIPTION"].AsString(); !description.isEmpty())
            text += u'-' + description + "-(" + type["ROOT"].AsString() + u')';
        items.push_back({type["DOCUMENTTYPEID"].AsString(), text});
    }
    Sender.setItems(std::move(items));
}

int GetDefaultReceiptType(int Root) {
    // A row without a type is no stale one: it holds the user's report or e-document defaults.
    db().execute(R"(
        DELETE USERDEFAULT WHERE COMPANYID = :CI AND FORMID = :ROOT AND DOCUMENTTYPEID > 0
           AND DOCUMENTTYPEID NOT IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND ROOT = :ROOT))",
                 session().CompanyId, Root);
    const int own = usersDefault("DOCUMENTTYPEID", Root);
    return own ? own : firstTypeWhere("DEFAULTDOCUMENTTYPE = 1 AND" + DocTypeAccessCond(), Root);
}

int GetDefaultReceiptTypeEFat(int Root) {
    return eDocumentDefault("DOCUMENTTYPEIDEFAT", Root, EDocumentFlag::EInvoice);
}

int GetDefaultReceiptTypeEArs(int Root) {
    return eDocumentDefault("DOCUMENTTYPEIDEARS", Root, EDocumentFlag::EArchive);
}

int GetDefaultReceiptTypeEIrs(int Root) {
    return eDocumentDefault("DOCUMENTTYPEIDEIRS", Root, EDocumentFlag::EDispatch);
}

int GetDefaultEDocumentType(int Root, EDocumentFlag flag) {
    static const QStringList Columns{"EFAT", "EARS", "EDESPATCH", "EGROWER"};
    return firstTypeWhere(Columns.at(int(flag)) + " = 1", Root);
}

} // namespace kavrel
