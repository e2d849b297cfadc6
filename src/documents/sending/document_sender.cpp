#include "documents/sending/document_sender.h"

#include "core/data/conditions.h"
#include "core/data/keys.h"
#include "core/documents/root_record.h"
#include "core/messages/dialogs.h"
#include "core/session/connection.h"
#include "core/session/session.h"
#include "documents/saving/document_save.h"
#include "platform/data/query.h"
#include "platform/os/error.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

const QList<int> sendableKinds{101, 103, 201, 203, 104, 204, 322, 802, 803,
                               804, 806, 602, 603, 604, 605, 606, 611, 613};
constexpr int OnAccount = 5000;
constexpr int BankExpenses = 611, BankIncome = 613;

/// The cards whose ids are matched in the target by their numbers.
const QStringList headerCards{"ACT", "CASH", "BANK", "EMPLOYEE", "DEPOT"};
const QStringList lineCards{"ACT", "EMPLOYEE", "DEPOT", "STOCK", "EXPREV", "FIXTURE", "BANK", "ACCCOSTCENTER"};
/// Balances of a card, which the copy starts without: its movements there make them.
const QStringList balances{"QREM",   "QEXIT",     "QENTRY",     "QDEPOT",  "DEBIT",
                           "CREDIT", "CURRDEBIT", "CURRCREDIT", "REMTYPE", "REMTOTAL"};
/// Columns of the company that mean nothing in another one, and that no card matching gives again.
const QStringList companyBound{"ACCCHECK",   "ACCRECEIPTID", "SENDDOC",   "RECEIPTTYPE",       "EDITDATE", "EDITUSERID",
                               "GLBALERTID", "PROJECTID",    "ADDRESSID", "DELIVERYADDRESSID", "NOTEID"};

QString baseTable(const QString& table) {
    static const QRegularExpression view("^VE_", QRegularExpression::CaseInsensitiveOption);
    return QString(table).remove(view);
}

/// The columns of the row that hold a value, but for the keys that tie it to its company, period and document, which
/// the save gives. The copy carries no change: its change stamp stays empty, where the save would stamp it.
Record givenColumnsOf(DataSet& row) {
    static const QStringList keys{"COMPANYID", "CPERIODID", "RECEIPTID"};
    Record given;
    for (Field* field : row.Fields())
        if (!field->IsNull() && !keys.contains(field->FieldName().toUpper()))
            given.set(field->FieldName().toUpper(), field->value());
    for (const char* stamp : {"EDITDATE", "EDITUSERID"})
        if (row.has(stamp))
            given.set(stamp, Value());
    return given;
}

void copySameNamed(DataSet& from, DataSet& into) {
    for (Field* field : from.Fields())
        if (Field* target = into.FindField(field->FieldName()); target && !field->IsNull())
            *target = field->value();
}

class Sender {
public:
    explicit Sender(const SendRequest& request) : request(request) {}

    std::optional<SavedDocument> send() {
        if (alreadySent()) {
            MsgUyar("Bu evrak daha önce gönderilmiş.", mtWarning);
            return std::nullopt;
        }
        if (!isSendable(request.VTag))
            return std::nullopt;
        const QString header = baseTable(request.VMasterTblName), lines = baseTable(request.VDetailTblName);
        const QString where = " WHERE " + CompanyPeriodCond() + " AND " + request.VMasterAutoIncName + " = :ID";
        TupQuery sourceHeader("SELECT * FROM VE_" + header + where, request.VMasterAutoIncValue);
        TupQuery sourceLines("SELECT * FROM VE_" + lines + where + " ORDER BY ITEMNO", request.VMasterAutoIncValue);
        if (sourceHeader.IsEmpty())
            throw Error("Gönderilecek evrak bulunamadı.");

        // The copy arrives as a document typed there: a draft of the target's kind, saved into its company and
        // period, which gives it its key there and posts it as that company posts its documents.
        DocumentDraft draft{.kind = request.VTag,
                            .company = request.HedefCompanyId,
                            .period = request.HedefPeriodId,
                            .table = header,
                            .takenNumber = TakenNumber::Keep};
        TupQuery target("SELECT * FROM " + header + " WHERE 0 = 1");
        target.Append();
        copySameNamed(sourceHeader, target);
        clearCompanyBound(target);
        chosenAccount(sourceHeader, target);
        if (Field* type = target.FindField("TRANSTYPE"))
            *type = request.VTag;
        for (const QString& card : headerCards)
            if (card != "ACT" || request.TargetACTID == 0)
                match(card, sourceHeader, target);
        copyAddresses(sourceHeader, target);
        if (sourceHeader.has("NOTEID"))
            copyNote(sourceHeader["NOTEID"].AsInteger(), draft);
        for (const QString& table :
             {request.VMasterTblName, request.VDetailTblName, QString("VE_STOCK"), QString("VE_EMPLOYEE")})
            copySpecialCodes(table);
        if (request.VTag != BankExpenses && request.VTag != BankIncome && target.has("PAYMENTTYPE")) {
            target["PAYMENTTYPE"] = OnAccount;
            for (const char* column : {"CASHID", "BANKID"})
                if (Field* field = target.FindField(column))
                    field->Clear();
        }
        draft.header = givenColumnsOf(target);
        target.Cancel();

        TupQuery targetLines("SELECT * FROM " + lines + " WHERE 0 = 1");
        sourceLines.forEach([&] {
            targetLines.Append();
            copySameNamed(sourceLines, targetLines);
            clearCompanyBound(targetLines);
            chosenAccount(sourceLines, targetLines);
            for (const QString& card : lineCards)
                if (card != "ACT" || request.TargetACTID == 0)
                    match(card, sourceLines, targetLines);
            if (sourceLines.has("UNITNAME") && targetLines.has("UNITID"))
                targetLines["UNITID"] = unitNamed(sourceLines["UNITNAME"].AsString());
            draft.lines.push_back(givenColumnsOf(targetLines));
            targetLines.Cancel();
        });
        if (sourceHeader.has("STATUS") && sourceHeader["STATUS"].AsInteger() != 2)
            draft.posting = PostingMode::None;

        SavedDocument saved = saveDocument(draft);
        db().execute("INSERT INTO SENDDOCLIST (COMPANYID, CPERIODID, ROOT, KEYVALUE, SROOT, SCOMPANYID, SCPERIODID, "
                     "SKEYVALUE) VALUES (:CI, :CPI, :ROOT, :KEY, :SROOT, :SCI, :SCPI, :SKEY)",
                     session().CompanyId, session().CPeriodId, request.KaynakRoot, request.VMasterAutoIncValue,
                     request.VTag, request.HedefCompanyId, request.HedefPeriodId, saved.id);
        return saved;
    }

private:
    bool alreadySent() {
        return db().scalar("SELECT COUNT(*) FROM SENDDOCLIST WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ROOT = "
                           ":ROOT AND KEYVALUE = :KEY AND SCOMPANYID = :SCI AND SCPERIODID = :SCPI",
                           session().CompanyId, session().CPeriodId, request.KaynakRoot, request.VMasterAutoIncValue,
                           request.HedefCompanyId, request.HedefPeriodId)
                   .toInt() > 0;
    }

    /// The account that the user chose in the target company, in place of the document's own.
    void chosenAccount(DataSet& source, DataSet& target) const {
        if (request.TargetACTID <= 0 || !source.has("ACTNO"))
            return;
        for (const auto& [column, value] : {std::pair<const char*, Value>{"ACTID", request.TargetACTID},
                                            {"ACTNO", request.TargetACTNO},
                                            {"ACTNAME", request.TargetACTNAME}})
            if (Field* field = target.FindField(column))
                *field = value;
    }

    /// The invoice and delivery addresses go with the account's number; a delivery to the invoice address stays one
    /// address there too.
    void copyAddresses(DataSet& source, DataSet& target) {
        const bool chosen = request.TargetACTID > 0;
        const QString ownNumber = source.has("ACTNO") ? source["ACTNO"].AsString() : QString();
        const QString number = chosen ? request.TargetACTNO : ownNumber;
        if (target.has("ADDRESSID") && (chosen || source.has("ADDRESSID")))
            target["ADDRESSID"] = copyAddress(source.has("ADDRESSID") ? source["ADDRESSID"].AsInteger() : 0, number);
        if (source.has("DELIVERYADDRESSID") && target.has("DELIVERYADDRESSID")) {
            const int delivery = source["DELIVERYADDRESSID"].AsInteger();
            const bool same = source.has("ADDRESSID") && delivery == source["ADDRESSID"].AsInteger();
            target["DELIVERYADDRESSID"] =
                same && target.has("ADDRESSID") ? target["ADDRESSID"].AsInteger() : copyAddress(delivery, number);
        }
    }

    /// A copy of the company's address of the account of that number, for the target's account of that number; 0
    /// when there is nothing to copy, so that no id points at an address that was never written.
    int copyAddress(int addressId, const QString& accountNumber) {
        if (addressId == 0 || accountNumber.trimmed().isEmpty())
            return 0;
        const QString accountOf = "SELECT ACTID FROM ACT WHERE COMPANYID = :C AND ACTNO = :NO";
        const int sourceCard = db().scalar(accountOf, session().CompanyId, accountNumber).toInt();
        const int targetCard = db().scalar(accountOf, request.HedefCompanyId, accountNumber).toInt();
        TupQuery address("SELECT * FROM GLBADDRESS WHERE COMPANYID = :CI AND GLBADDRESSID = :ID AND CARDID = :CARD",
                         session().CompanyId, addressId, sourceCard);
        if (address.IsEmpty() || targetCard == 0)
            return 0;
        return copyWithNewKey(address, "GLBADDRESS", "GLBADDRESSID",
                              {{"COMPANYID", request.HedefCompanyId}, {"CARDID", targetCard}});
    }

    /// The document's note, whole, which the save writes as the copy's own note there under a key of that company's:
    /// its text, its second text and its stamps as they stand. A note that is not there gives the copy none.
    static void copyNote(int noteId, DocumentDraft& draft) {
        if (noteId == 0)
            return;
        const TupQuery note("SELECT * FROM NOTES WHERE " + CompanyPeriodCond() + " AND NOTESID = :ID", noteId);
        if (note.IsEmpty())
            return;
        draft.notes = note["NOTES"].AsString();
        draft.noteCopy = Record::of(note);
        // An alert is the company's own, as it is of the header and the lines.
        draft.noteCopy.remove("GLBALERTID");
    }

    /// Writes the row again under a new key, with the values given in place of its own; answers the key.
    static int copyWithNewKey(DataSet& source, const QString& table, const QString& key,
                              const std::vector<std::pair<QString, Value>>& changed) {
        TupQuery copy("SELECT * FROM " + table + " WHERE 0 = 1");
        copy.Append();
        copySameNamed(source, copy);
        const int id = GetMaxId(table, key);
        for (const auto& [column, value] : changed)
            copy[column] = value;
        copy[key] = id;
        copy.Post();
        return id;
    }

    /// The special codes of a table that the target lacks, each numbered on after the target's own of the same field
    /// by its place among all that the copy brings.
    void copySpecialCodes(const QString& table) {
        db().execute(R"(
            INSERT INTO GLBSPECDEF (COMPANYID, ROOT, ROOTFIELD, ITEMNO, CODE, DESCRIPTION)
            SELECT :TC, S.ROOT, S.ROOTFIELD,
                   ISNULL((SELECT MAX(T.ITEMNO) FROM GLBSPECDEF T WHERE T.COMPANYID = :TC AND T.ROOT = S.ROOT
                           AND T.ROOTFIELD = S.ROOTFIELD), 0)
                     + ROW_NUMBER() OVER (ORDER BY S.ROOTFIELD, S.ITEMNO),
                   S.CODE, S.DESCRIPTION
            FROM GLBSPECDEF S
            WHERE S.COMPANYID = :CI AND S.ROOT = :ROOT
              AND NOT EXISTS (SELECT 1 FROM GLBSPECDEF T WHERE T.COMPANYID = :TC AND T.ROOT = S.ROOT
                              AND T.ROOTFIELD = S.ROOTFIELD AND T.CODE = S.CODE))",
                     request.HedefCompanyId, session().CompanyId, table);
    }

    static void clearCompanyBound(DataSet& row) {
        for (const QString& column : companyBound)
            if (Field* field = row.FindField(column))
                field->Clear();
    }

    /// The target's card of the number that the source row names, into the target row's id column.
    void match(const QString& card, DataSet& source, DataSet& target) {
        const QString idColumn = card + "ID", numberColumn = card + "NO";
        if (!target.has(idColumn))
            return;
        const QString number = source.has(numberColumn) ? source[numberColumn].AsString().trimmed() : QString();
        // Without the number the id means nothing in the target.
        target[idColumn] = number.isEmpty() ? Value() : Value(cardIn(card, number));
    }

    int cardIn(const QString& card, const QString& number) {
        const QString idColumn = card + "ID", numberColumn = card + "NO";
        const QString key = card + "|" + number;
        if (auto known = matched.find(key); known != matched.end())
            return known->second;
        int id = db().scalar("SELECT " + idColumn + " FROM " + card + " WHERE COMPANYID = :TC AND " + numberColumn +
                                 " = :NO",
                             request.HedefCompanyId, number)
                     .toInt();
        if (id == 0)
            id = copyCard(card, number);
        matched[key] = id;
        return id;
    }

    /// Makes the card in the target from the company's own; 0 when the company has none of the number either.
    int copyCard(const QString& card, const QString& number) {
        const QString idColumn = card + "ID", numberColumn = card + "NO";
        TupQuery source("SELECT * FROM " + card + " WHERE COMPANYID = :CI AND " + numberColumn + " = :NO",
                        session().CompanyId, number);
        if (source.IsEmpty())
            return 0;
        TupQuery copy("SELECT * FROM " + card + " WHERE 0 = 1");
        copy.Append();
        for (Field* field : source.Fields())
            if (!balances.contains(field->FieldName().toUpper()))
                copy[field->FieldName()] = field->value();
        copy["COMPANYID"] = request.HedefCompanyId;
        if (copy.has("CPERIODID"))
            copy["CPERIODID"] = request.HedefPeriodId;
        const int id = GetMaxId(card, idColumn);
        copy[idColumn] = id;
        if (card != "STOCKUNIT" && copy.has("UNITID") && !source["UNITID"].IsNull())
            copy["UNITID"] = unitNamed(db().scalar("SELECT UNITNAME FROM STOCKUNIT WHERE COMPANYID = :CI AND "
                                                   "UNITID = :ID",
                                                   session().CompanyId, source["UNITID"].value())
                                           .toString());
        if (card != "DEPOT" && copy.has("DEPOTID") && !source["DEPOTID"].IsNull()) {
            const QString depot = db().scalar("SELECT DEPOTNO FROM DEPOT WHERE COMPANYID = :CI AND DEPOTID = :ID",
                                              session().CompanyId, source["DEPOTID"].value())
                                      .toString();
            copy["DEPOTID"] = depot.isEmpty() ? Value() : Value(cardIn("DEPOT", depot));
        }
        if (card == "ACT" && copy.has("ACCID") && source["ACCID"].AsInteger() > 0) {
            const QString account =
                db().scalar("SELECT ACCNO FROM ACC WHERE " + CompanyPeriodCond() + " AND ACCID = :ID",
                            source["ACCID"].value())
                    .toString();
            copy["ACCID"] = account.isEmpty() ? Value() : Value(cardIn("ACC", account));
        }
        copy.Post();
        return id;
    }

    /// The target company's unit of that name; 0 when it has none.
    int unitNamed(const QString& name) {
        return db()
            .scalar("SELECT UNITID FROM STOCKUNIT WHERE COMPANYID = :TC AND UNITNAME = :NAME", request.HedefCompanyId,
                    name)
            .toInt();
    }

    const SendRequest& request;
    std::map<QString, int> matched;
};

} // namespace

bool isSendable(int kind) { return sendableKinds.contains(kind); }

std::optional<SavedDocument> SendEvrak(const SendRequest& request) { return Sender(request).send(); }

} // namespace kavrel
