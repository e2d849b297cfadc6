#include "documents/numbering/e_document_numbers.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/number_series.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "core/edocuments/checks.h"
#include "core/edocuments/provider_filters.h"
#include "core/edocuments/tax_numbers.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "forms/base/form_rules.h"
#include "platform/data/memory_data.h"

#include <QRegularExpression>

namespace kavrel {
namespace {

enum SalesType { OnPaper = 0, EInvoiceSale = 4, EArchiveSale = 5 };

constexpr int seriesLength = 3, yearLength = 4, sequenceLength = 9;

/// The documents that count in one sequence.
struct Sequence {
    QString table;
    QString kinds;
};

bool isOutgoingInvoice(int root) { return hasTrait(root, KindTrait::NumberedAsEInvoice); }

Sequence sequenceOf(int root) {
    if (isOutgoingInvoice(root))
        return {"INVOICE", "101,104,204"};
    if (kind::among(root, {kind::SalesDispatch, kind::SalesReturnDispatch, kind::PurchaseReturnDispatch}))
        return {"DELIVERY", "102,120,220"};
    return {root == kind::ProducerReceipt ? "MUSTAHSIL" : "INVOICE", QString::number(root)};
}

QString nameOfKind(int root) {
    static const std::map<int, QString> names{
        {kind::SalesInvoice, "Satış Faturası"},
        {kind::SalesReturn, "Satış İade Faturası"},
        {kind::PurchaseReturn, "Satınalma İade Faturası"},
        {kind::SalesDispatch, "Satış İrsaliyesi"},
        {kind::SalesReturnDispatch, "Satış İade İrsaliyesi"},
        {kind::PurchaseReturnDispatch, "Satınalma İade İrsaliyesi"},
    };
    return names.contains(root) ? names.at(root) : QString();
}

/// Counts up the digits and letters at the end: A9 gives B0, Az gives Ba.
QString counted(QString number) {
    for (qsizetype place = number.size() - 1; place >= 0; --place) {
        const char16_t character = number[place].unicode();
        if (character > 127 || !number[place].isLetterOrNumber())
            continue;
        const qsizetype wraps = QStringView(u"9Zz").indexOf(character);
        number[place] = wraps < 0 ? QChar(character + 1) : QStringView(u"0Aa")[wraps];
        if (wraps < 0)
            break;
    }
    return number.rightJustified(yearLength + sequenceLength, u'0');
}

QString seriesOf(const DataSet& type, const EDocumentNumbering& numbering) {
    const bool ofKind = type["ROOT"].AsInteger() == numbering.kind;
    const QString series = numbering.seriesFromGroup ? type["ESERI"].AsString().trimmed()
                           : ofKind                  ? type["DOCUMENTTYPE"].AsString().left(seriesLength).trimmed()
                                                     : QString();
    if (series.isEmpty())
        return numbering.seriesFromGroup ? "AAA" : "DDD";
    return series.leftJustified(seriesLength, u'0');
}

QString nextNumber(const DataSet& header, const Sequence& sequence, const QString& series, int leftOutId) {
    lockUntilCommit("e-document series " + sequence.table + " " + upperTurkish(series));
    TupQuery last(QString(R"(
        SELECT TOP 1 RECEIPTNO, TRANSTYPE FROM %1
        WHERE %2 AND RECEIPTNO LIKE :SERIES AND TRANSTYPE IN (%3) AND RECEIPTID <> :ID
        ORDER BY RECEIPTNO DESC)")
                      .arg(sequence.table, CompanyCond(), sequence.kinds),
                  likePrefix(series), leftOutId);
    const int year = header["TRANSDATE"].AsDate().year();
    const QString startOfYear = series + QString::number(year) + QString(sequenceLength, u'0');
    if (last.IsEmpty())
        return counted(startOfYear);

    const QString number = last["RECEIPTNO"].AsString().trimmed();
    const QString itsYear = number.mid(series.size(), yearLength);
    if (!itsYear.contains(QRegularExpression(R"(^\d{4}$)")))
        MessageAbort(QString("Fiş No'su kuralına uyman bir fiş mevcut.(%1-%2)")
                         .arg(nameOfKind(last["TRANSTYPE"].AsInteger()), number));
    return counted(itsYear.toInt() < year ? startOfYear : number);
}

/// The way in which an invoice goes out.
TDocumentType invoiceKind(const DataSet& header, const DataSet& account, int root, bool hasEArchive) {
    const auto filled = [&](const char* field) { return !FieldValueOrDefault(header, field, "").toString().isEmpty(); };
    const bool toUnlistedReceiver = root != kind::SalesReturn && filled("RECEIVER_NAME") && filled("RECEIVER_TAXNO") &&
                                    !filled("RECEIVER_GIBINVTAG");
    const bool identified = !account["TCNO"].AsString().isEmpty() || IsValidTaxNo(account["TAXNO"].AsString(), true);
    const bool archived = hasEArchive && (toUnlistedReceiver || (identified && !account["EFATURA"].AsBoolean()));
    return archived ? dteArchiveInvoice : dteInvoice;
}

SalesType salesTypeOf(const DataSet& type) {
    return type["EFAT"].AsBoolean() ? EInvoiceSale : type["EARS"].AsBoolean() ? EArchiveSale : OnPaper;
}

TupQuery typeOf(const DataSet& header) {
    return TupQuery("SELECT * FROM DOCUMENTTYPE WHERE " + CompanyCond() + " AND DOCUMENTTYPEID = :ID",
                    header["RECEIPTTYPE"].AsInteger());
}

/// The series that an e-document's number is drawn in; nothing for a document that is no e-document and keeps its
/// number.
std::optional<QString> seriesToNumberIn(const DataSet& header, const DataSet& type,
                                        const EDocumentNumbering& numbering) {
    const Sequence sequence = sequenceOf(numbering.kind);
    if (sequence.table == "INVOICE" && salesTypeOf(type) == OnPaper)
        return std::nullopt;
    const bool dispatched =
        header.has("EGROWER") || sequence.table == "DELIVERY" || dynamic_cast<const TupMemoryData*>(&header);
    const bool invoiced = numbering.eInvoiceUser && numbering.kind != kind::ProducerReceipt;
    if (!(invoiced || dispatched || numbering.eArchiveCount > 0) ||
        !(numbering.seriesFromGroup || numbering.seriesFromReceiptType))
        return std::nullopt;
    return seriesOf(type, numbering);
}

/// The numbering of the company's default provider for the document; nothing without one.
std::optional<EDocumentNumbering> numberingOfDefaultProvider(const DataSet& header, int root) {
    const int eArchiveCount = eArchiveRegistrations();
    TupQuery account("SELECT EFATURA, TCNO, TAXNO FROM ACT WHERE " + CompanyCond() + " AND ACTID = :ID",
                     FieldValueOrDefault(header, "ACTID", 0));
    const TDocumentType kind = isOutgoingInvoice(root)         ? invoiceKind(header, account, root, eArchiveCount > 0)
                               : root == kind::ProducerReceipt ? dteGrowers
                                                               : dteDespatch;
    TupQuery provider("SELECT TOP 1 SERIEFROMGROUP, SERIEFROMRECEIPTTYPE FROM EINVENTEGRATOR WHERE " + CompanyCond() +
                      providerFilters[kind] + " ORDER BY CASE WHEN ISDEFAULT = 1 THEN 0 ELSE 1 END, UNIID");
    if (provider.IsEmpty())
        return std::nullopt;
    return EDocumentNumbering{.kind = root,
                              .eInvoiceUser = account["EFATURA"].AsBoolean(),
                              .eArchiveCount = eArchiveCount,
                              .seriesFromGroup = provider["SERIEFROMGROUP"].AsBoolean(),
                              .seriesFromReceiptType = provider["SERIEFROMRECEIPTTYPE"].AsBoolean()};
}

class ActiveDocumentSeries final : public EDocumentSeries {
    QString numberActiveDocument() override {
        Form* form = AktifForm();
        auto* screen = dynamic_cast<DataScreen*>(form);
        DataSet* header = screen ? screen->masterRecord() : nullptr;
        return header ? numberByDefaultProvider(*header, form->Tag) : QString();
    }
};

[[maybe_unused]] const auto& connected = eDocumentSeries.connect<ActiveDocumentSeries>();

} // namespace

void EvrakNoOlustur(DataSet& header, const EDocumentNumbering& numbering) {
    if (!header.editing())
        return;
    const TupQuery type = typeOf(header);
    if (header.has("SALESTYPE"))
        header["SALESTYPE"] = salesTypeOf(type);
    const std::optional<QString> series = seriesToNumberIn(header, type, numbering);
    if (!series)
        return;
    const int numberedFrom = yearLength + sequenceLength + (numbering.seriesFromGroup ? 0 : seriesLength);
    if (numbering.renumber || header["RECEIPTNO"].AsString().size() < numberedFrom) {
        const int ownId = numbering.seriesFromGroup ? FieldValueOrDefault(header, "RECEIPTID", 0).toInt() : 0;
        header["RECEIPTNO"] = nextNumber(header, sequenceOf(numbering.kind), *series, ownId);
    }
}

QString numberByDefaultProvider(DataSet& header, int root) {
    std::optional<EDocumentNumbering> numbering = numberingOfDefaultProvider(header, root);
    if (!numbering)
        return {};
    numbering->renumber = header.State() == dsInsert;
    EvrakNoOlustur(header, *numbering);
    return header["RECEIPTNO"].AsString();
}

std::optional<QString> seriesOfDefaultProvider(const DataSet& header, int root) {
    const std::optional<EDocumentNumbering> numbering = numberingOfDefaultProvider(header, root);
    return numbering ? seriesToNumberIn(header, typeOf(header), *numbering) : std::nullopt;
}

QString seriesDateRefusal(const QString& table, const QString& series, int root, const QDate& date) {
    const QDate last = db().scalar("SELECT MAX(TRANSDATE) FROM " + checkedName(table) + " WHERE " +
                                       CompanyPeriodCond() + " AND RECEIPTNO LIKE :SERIES AND TRANSTYPE = :KIND",
                                   likePrefix(series), root)
                           .toDate();
    if (!last.isValid() || date >= last)
        return {};
    return QString("%1 Serili %2 için girdiğiniz %2 Tarihi,\r\n%3 tarihinden küçük olamaz !")
        .arg(series, table == "INVOICE" ? "fatura" : "irsaliye", last.toString("dd.MM.yyyy"));
}

} // namespace kavrel
