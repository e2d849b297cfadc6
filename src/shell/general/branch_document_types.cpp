#include "shell/general/branch_document_types.h"

#include "core/data/keys.h"
#include "core/data/standard_columns.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/session/session.h"
#include "platform/data/query.h"

namespace kavrel {
namespace {

/// The type's columns, and the branch's that they follow.
constexpr std::pair<const char*, const char*> fromBranch[] = {
    {"DEPOTID", "DEPOTID"},     {"CURRCASHID", "CURRCASHID"},
    {"CASHID", "CASHID"},       {"ACTID", "ACTID"},
    {"DOCUMENTTYPE", "SUBENO"}, {"DESCRIPTION", "SUBEADI"},
    {"SUBEID", "SUBEID"},       {"STOCKPRICETYPE", "STOCKPRICETYPEID"},
};

void writeType(TupQuery& types, const DataSet& branch, int root) {
    types.Locate("ROOT", root) ? types.Edit() : types.Append();
    TableMaxValue(types, "DOCUMENTTYPE", "DOCUMENTTYPEID");
    types["ROOT"] = root;
    for (const auto& [own, branchs] : fromBranch)
        types[own] = branch[branchs];
    if (types["RECEIPTNO"].AsString().isEmpty())
        types["RECEIPTNO"] = "0000000";
    if (root == kind::StockEntry || root == kind::StockExit)
        types["ACTENT"] = true;
    DNTableBeforePostEvent(types);
    types.Post();
}

/// Everybody's rows go first, so that a user who has changed branch keeps nothing of the old one.
void handTypesToUsers(int branchId) {
    db().execute(R"(
        DELETE FROM DOCUMENTTYPEACCESS WHERE COMPANYID = :CI
          AND DOCUMENTTYPEID IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND SUBEID = :SID)
        DELETE FROM USERDEFAULT WHERE COMPANYID = :CI AND REPORTNAME = ''
          AND DOCUMENTTYPEID IN (SELECT DOCUMENTTYPEID FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND SUBEID = :SID)

        INSERT INTO DOCUMENTTYPEACCESS (COMPANYID, USERID, DOCUMENTTYPEID)
        SELECT T.COMPANYID, U.USERID, T.DOCUMENTTYPEID FROM DOCUMENTTYPE T, AUTUSERS U
        WHERE T.COMPANYID = :CI AND T.SUBEID = :SID AND ISNULL(U.ADMIN, 0) = 0 AND ISNULL(U.ROLES, 0) = 0
          AND NOT EXISTS (SELECT 1 FROM SUBEUSERS WHERE COMPANYID = :CI AND SUBEID = :SID AND USERID = U.USERID)

        INSERT INTO USERDEFAULT (COMPANYID, USERID, FORMID, REPORTNAME, DOCUMENTTYPEID)
        SELECT DISTINCT T.COMPANYID, U.USERID, T.ROOT, '', T.DOCUMENTTYPEID
        FROM DOCUMENTTYPE T JOIN SUBEUSERS U ON U.COMPANYID = T.COMPANYID AND U.SUBEID = T.SUBEID
        WHERE T.COMPANYID = :CI AND T.SUBEID = :SID)",
                 session().CompanyId, branchId);
}

} // namespace

void buildBranchDocumentTypes(const DataSet& branch) {
    const int branchId = branch["SUBEID"].AsInteger();
    inTransaction([&] {
        TupQuery types("SELECT * FROM DOCUMENTTYPE WHERE COMPANYID = :CI AND SUBEID = :SUBEID", session().CompanyId,
                       branchId);
        for (DataSet& kind : TupQuery("SELECT ROOT FROM TRANSROOT"))
            writeType(types, branch, kind["ROOT"].AsInteger());
        handTypesToUsers(branchId);
    });
}

} // namespace kavrel
