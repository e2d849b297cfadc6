#include "edocuments/eledger/ledger_rows.h"

#include "core/data/queries.h"
#include "core/log/log.h"
#include "core/session/session.h"
#include "documents/saving/document_marks.h"

#include <set>

namespace kavrel {

namespace {

bool among(int value, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

QString isoDate(const QDate& day) { return day.toString("yyyy-MM-dd"); }

/// A column's text cut to its width, null where the column is: a voucher without a description lacks its comment
/// whatever its kind, where an empty one may be excused.
QString textOrNull(const Field& field, int width) {
    if (field.IsNull())
        return {};
    const QString text = field.AsString().left(width);
    return text.isNull() ? QString("") : text;
}

/// Upper case as the vouchers' comments are compared: "i" becomes the plain "I".
QString plainUpper(QString text) { return text.replace(u'i', u'I').replace(u'ı', u'I').replace(u'İ', u'I').toUpper(); }

} // namespace

QString DocumentTypeOfRoot(const QString& kind) {
    if (kind.isEmpty())
        return {};
    bool digits = true;
    for (const QChar c : kind)
        digits = digits && c.isDigit();
    if (!digits)
        return kind;
    const int code = kind.toInt();
    if (among(code, {0, 408, 710, 604}))
        return {};
    if (among(code, {101, 104, 112, 201, 204}))
        return "invoice";
    if (among(code, {105, 219, 403, 406, 703, 705, 707, 709}))
        return "receipt";
    if (among(code, {503, 504, 507, 508, 511, 512, 515, 516, 7040}))
        return "other;";
    return (code >= 403 && code <= 884) || code == 302 || code == 303 ? "other;" : "other";
}

QString DocumentTypeDescriptionOfRoot(int kind) {
    if (among(kind, {404, 407}) || (kind >= 602 && kind <= 606))
        return "Banka Ekstresi";
    if (among(kind, {503, 504, 507, 508}))
        return "Çek Bordrosu";
    if (among(kind, {511, 512, 515, 516}))
        return "Senet Bordrosu";
    if (among(kind, {611, 705, 803}))
        return "Masraf Formu";
    if (kind == 804)
        return "Masraf İade Formu";
    if (among(kind, {809, 811}))
        return "Serbest Meslek Makbuzu";
    if (kind >= 882 && kind <= 884)
        return "Ücret Bordrosu İcmali";
    return {};
}

QString deriveLedgerRow(LedgerRow& row) {
    QString voucherDescription;
    QString type = DocumentTypeOfRoot(row.documentType);
    const auto finish = [&row] {
        if (row.documentType == "invoice" || row.paymentMethod == "Diğer")
            row.paymentMethod.clear();
    };
    if (type.trimmed().isEmpty()) {
        row.documentType.clear();
        row.documentDate.clear();
        row.documentNumber.clear();
        finish();
        return {};
    }
    if (row.tag == "852" && (row.entryComment.trimmed().isEmpty() || plainUpper(row.entryComment) == "MUHASEBE FIŞI")) {
        row.documentType.clear();
        row.documentDate.clear();
        row.documentNumber.clear();
        row.paymentMethod.clear();
        row.documentTypeDescription.clear();
        finish();
        return {};
    }
    if (type == "other;") {
        type += row.entryComment;
        if (type.trimmed() == "other;") {
            voucherDescription = DocumentTypeDescriptionOfRoot(row.tag.toInt());
            type += voucherDescription;
        }
    }
    const qsizetype split = type.indexOf(u';');
    if (split >= 0) {
        row.documentTypeDescription = type.mid(split + 1, 1024);
        row.documentType = type.left(split);
    } else {
        row.documentType = type;
    }
    finish();
    return voucherDescription;
}

std::vector<LedgerRow> readLedgerRows(const QDate& firstDay, const QDate& lastDay) {
    const int companyId = session().CompanyId;
    const int start = SqlSelectInt("SELECT EDEFTER_DEVAM_NO FROM COMPANY WHERE COMPANYID = :CI", {companyId});
    const qint64 offset = start < 1 ? 0 : start - 1;
    const QString creator = GetDataAsString("SELECT USERNAME FROM AUTUSERS WHERE USERCODE = :UC", {session().UserCode});
    std::vector<LedgerRow> rows;
    // A month is a hundred thousand lines, and the statement is written for that. The lines of the voucher itself
    // (kind 0) describe themselves, and only the lines whose kind needs it call the functions that look their document
    // up (the payment method is looked up for income and expense documents alone, as GET_CEK_EXPREV does);
    // the lock is asked plainly, so that the server counts the month's vouchers rather than guessing at a few; and the
    // main accounts' names are joined as one table of numbers, which a guess of few vouchers would otherwise have
    // looked up among all the company's accounts again for each line.
    TupQuery lines(R"(
        SELECT H.ACCBOOKNO, H.DESCRIPTION AS ENTRYCOMMENT, U.USERNAME AS ENTEREDBY, H.TRANSDATE, H.RECEIPTNO,
               H.RECEIPTID, H.DEBIT AS TOTALDEBIT, H.CREDIT AS TOTALCREDIT, I.MAINCODE1,
               M.ACCNAME AS MAINNAME,
               A.ACCNO, A.ACCNAME, I.DEBIT, I.CREDIT, I.ROOT,
               CASE WHEN I.ROOT = 0 THEN I.ROOTRECEIPTNO
                    ELSE dbo.GET_CEK_BELGENO(H.COMPANYID, H.CPERIODID, I.ROOTID, I.ROOT, I.ROOTRECEIPTNO)
               END AS SOURCENUMBER,
               CASE WHEN I.ROOT = 0 THEN CONVERT(CHAR(10), H.TRANSDATE, 126)
                    ELSE dbo.GET_CEK_VADE(H.COMPANYID, I.ROOTID, I.ROOT, I.ROOTRECEIPTITEMNO,
                                          CONVERT(CHAR(10), H.TRANSDATE, 126))
               END AS SOURCEDATE,
               CASE WHEN I.ROOT IN (802, 803, 804, 806)
                    THEN dbo.GET_CEK_EXPREV(H.COMPANYID, I.ROOT, I.ROOTID, I.EDEFTEROT)
                    WHEN I.EDEFTEROT = N'Diğer' THEN ''
                    ELSE I.EDEFTEROT
               END AS PAYMENTMETHOD,
               I.DESCRIPTION AS DETAILCOMMENT,
               S.SOURCES
        FROM ACCRECEIPT H
        JOIN ACCRECEIPTITEM I ON I.COMPANYID = H.COMPANYID AND I.CPERIODID = H.CPERIODID AND I.RECEIPTID = H.RECEIPTID
        JOIN ACC A ON A.COMPANYID = H.COMPANYID AND A.ACCID = I.ACCID
        JOIN (SELECT RECEIPTID, CPERIODID, COUNT(DISTINCT ROOTID) AS SOURCES FROM ACCRECEIPTITEM
              WHERE COMPANYID = :CI2 GROUP BY RECEIPTID, CPERIODID) S
          ON S.RECEIPTID = H.RECEIPTID AND S.CPERIODID = H.CPERIODID
        LEFT JOIN (SELECT F.ACCNO, M.ACCNAME
                   FROM (SELECT ACCNO, MIN(ACCID) AS ACCID FROM ACC WHERE COMPANYID = :CI3 GROUP BY ACCNO) F
                   JOIN ACC M ON M.COMPANYID = :CI4 AND M.ACCID = F.ACCID) M
          ON M.ACCNO = I.MAINCODE1
        LEFT JOIN AUTUSERS U ON U.USERID = I.INSERTUSERID
        WHERE H.COMPANYID = :CI AND (H.EDEFTERLOCKED IS NULL OR H.EDEFTERLOCKED = 0)
          AND H.TRANSDATE >= :FIRST AND H.TRANSDATE < :AFTER
        ORDER BY CAST(H.TRANSDATE AS DATE), H.ACCBOOKNO, I.MAINCODE1, A.ACCNO, H.RECEIPTID, I.ITEMNO)",
                   companyId, companyId, companyId, companyId, firstDay, lastDay.addDays(1));
    // Each column looked up once, rather than by name on every one of the month's lines.
    const Field& fAccbookno = lines["ACCBOOKNO"];
    const Field& fAccname = lines["ACCNAME"];
    const Field& fAccno = lines["ACCNO"];
    const Field& fCredit = lines["CREDIT"];
    const Field& fDebit = lines["DEBIT"];
    const Field& fDetailcomment = lines["DETAILCOMMENT"];
    const Field& fPaymentmethod = lines["PAYMENTMETHOD"];
    const Field& fEnteredby = lines["ENTEREDBY"];
    const Field& fEntrycomment = lines["ENTRYCOMMENT"];
    const Field& fMaincode1 = lines["MAINCODE1"];
    const Field& fMainname = lines["MAINNAME"];
    const Field& fReceiptid = lines["RECEIPTID"];
    const Field& fReceiptno = lines["RECEIPTNO"];
    const Field& fRoot = lines["ROOT"];
    const Field& fSourcenumber = lines["SOURCENUMBER"];
    const Field& fSourcedate = lines["SOURCEDATE"];
    const Field& fSources = lines["SOURCES"];
    const Field& fTotalcredit = lines["TOTALCREDIT"];
    const Field& fTotaldebit = lines["TOTALDEBIT"];
    const Field& fTransdate = lines["TRANSDATE"];
    rows.reserve(size_t(lines.RecordCount()));
    qint64 number = offset;
    for (lines.First(); !lines.Eof(); lines.Next()) {
        LedgerRow row;
        row.entryNumberCounter = fAccbookno.AsInteger();
        row.lineNumberCounter = row.entryNumberCounter;
        row.entryComment = textOrNull(fEntrycomment, 64);
        row.enteredBy = fEnteredby.AsString().left(32);
        if (row.enteredBy.isEmpty())
            row.enteredBy = creator.left(32);
        const QDate day = fTransdate.value().toDate();
        row.enteredDate = row.postingDate = isoDate(day);
        row.entryNumber = row.documentReference = fReceiptno.AsString().left(30);
        row.rootId = fReceiptid.AsInteger();
        row.totalDebit = fTotaldebit.AsFloat();
        row.totalCredit = fTotalcredit.AsFloat();
        row.lineNumber = ++number;
        row.accountMainID = fMaincode1.AsString().left(50);
        row.accountMainDescription = fMainname.AsString().left(100);
        row.accountSubID = fAccno.AsString().left(50);
        row.accountSubDescription = fAccname.AsString().left(100);
        row.debit = fDebit.AsFloat();
        row.credit = fCredit.AsFloat();
        row.amount = row.debit > 0 ? row.debit : row.credit;
        row.debitCreditCode = row.debit > 0 ? "D" : "C";
        row.tag = row.documentType = fRoot.AsString().left(20);
        row.documentNumber = fSourcenumber.AsString().left(31);
        row.documentDate = fSourcedate.AsString().left(30);
        row.paymentMethod = fPaymentmethod.AsString().left(24);
        row.detailComment = fDetailcomment.AsString().left(64);
        row.farkliADET = fSources.AsInteger();
        rows.push_back(std::move(row));
    }
    for (LedgerRow& row : rows) {
        try {
            const QString description = deriveLedgerRow(row);
            if (!description.isEmpty())
                markDocuments("ACCRECEIPT", "RECEIPTID = :ID AND ISNULL(DESCRIPTION, '') = ''", {row.rootId},
                              {{"DESCRIPTION", description}});
        } catch (const std::exception& error) {
            WriteLog(QString("DefterListele :") + error.what());
        }
    }
    return rows;
}

QString LedgerFault::text() const {
    switch (code) {
    case 0:
        return "Hata Yok";
    case 1:
        return "Yevmiye Açıklaması Eksik";
    case 2:
        return "Yevmiye kaydında 1.den fazla kaynak";
    case 3:
        return "Yevmiye Kaynak Evrak No Eksik";
    case 4:
        return "Ana Hesap Adı Eksik";
    case 5:
        return "Yevmiye Numarası Olmayan Kayıt";
    default:
        return "Bilinmeyen Hata";
    }
}

namespace {

bool missesComment(const LedgerRow& row) {
    return row.documentType == "other" &&
           (row.entryComment.isNull() || (row.entryComment.trimmed().isEmpty() && row.tag.trimmed() != "0"));
}

bool missesDocumentNumber(const LedgerRow& row) {
    return !among(row.tag.toInt(), {0, 403, 406, 408, 604, 703, 707, 710}) && row.entryComment != "Muhasebe Fişi" &&
           row.documentNumber.trimmed().isEmpty();
}

} // namespace

int ledgerRowFault(const LedgerRow& row) {
    int code = 0;
    if (missesComment(row))
        code = 1;
    if (row.farkliADET > 1)
        code = 2;
    if (missesDocumentNumber(row))
        code = 3;
    return code;
}

std::vector<LedgerFault> checkLedgerRows(const std::vector<LedgerRow>& rows) {
    std::vector<LedgerFault> faults;
    std::set<std::pair<int, int>> seen;
    const auto add = [&](int code, int entry, int position) {
        if (seen.insert({code, entry}).second)
            faults.push_back({code, entry, position});
    };
    for (int position = 0; position < int(rows.size()); ++position) {
        const LedgerRow& row = rows[position];
        const int entry = row.entryNumberCounter;
        if (missesComment(row))
            add(1, entry, position);
        if (row.farkliADET > 1)
            add(2, entry, position);
        if (missesDocumentNumber(row))
            add(3, entry, position);
        if (row.accountMainDescription.isEmpty())
            add(4, entry, position);
        if (entry == 0)
            add(5, entry, position);
    }
    return faults;
}

int ledgerGate(const std::vector<LedgerFault>& faults) {
    int gate = 0;
    for (const LedgerFault& fault : faults)
        if (fault.code >= 1 && fault.code <= 3)
            gate = fault.code;
    return gate;
}

} // namespace kavrel
