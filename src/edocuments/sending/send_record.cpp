#include "edocuments/sending/send_record.h"

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/documents/document_kinds.h"
#include "documents/saving/document_marks.h"

#include <QHash>

namespace kavrel {
namespace {

// What an integrator writes is cut to its column: a long text must not cost the record of the send.
constexpr int IdLength = 50, StateLength = 40, StateTextLength = 250;

QString otherUuidColumn(TDocumentType kind) {
    if (kind != dteInvoice && kind != dteArchiveInvoice)
        return {};
    return kindOf(kind == dteInvoice ? dteArchiveInvoice : dteInvoice).uuidColumn;
}

using Assignments = ColumnValues;

/// Columns without a name are those that the kind lacks.
Assignments named(const Assignments& assignments) {
    Assignments kept;
    std::ranges::copy_if(assignments, std::back_inserter(kept), [](const auto& pair) { return !pair.first.isEmpty(); });
    return kept;
}

} // namespace

QString holderOfNumber(TDocumentType type, int receiptId, const QString& number) {
    static const QHash<int, QString> names{{kind::SalesInvoice, "Satış Faturası"},
                                           {kind::PurchaseReturn, "Satınalma İade Faturası"},
                                           {kind::SalesDispatch, "Satış İrsaliyesi"},
                                           {kind::PurchaseReturnDispatch, "Satınalma İade İrsaliyesi"}};
    const EDocumentKind& columns = kindOf(type);
    const TupQuery holder(QString("SELECT TRANSTYPE, RECEIPTID FROM %1 WHERE %2 AND DOCUMENTNO = :NO AND %3 <> '' "
                                  "AND NOT (%4 AND RECEIPTID = :ID)")
                              .arg(columns.table, CompanyCond(),
                                   type == dteDespatch ? columns.uuidColumn : columns.envelopeColumn, PeriodCond()),
                          number, receiptId);
    if (holder.IsEmpty())
        return {};
    return "\r\n(İlgili Fiş Ref. : " + holder["RECEIPTID"].AsString() + "," +
           names.value(holder["TRANSTYPE"].AsInteger()) + ")";
}

QString sendFailure(const QString& reason) { return FailureMark + ' ' + reason; }

bool isSendFailure(const QString& result) { return result.contains(FailureMark) || result.contains("* Hata :"); }

SendRecord::SendRecord(TDocumentType kind, int receiptId) : kind_(kind), columns_(kindOf(kind)), receiptId_(receiptId) {
    const TupQuery stored("SELECT * FROM " + columns_.table + " WHERE " + row());
    if (stored.IsEmpty())
        throw Error(QString("%1 bulunamadı (Fiş Ref. : %2).").arg(columns_.displayName).arg(receiptId));
    const auto text = [&](const QString& column) { return column.isEmpty() ? QString() : stored[column].AsString(); };
    uuid_ = text(columns_.uuidColumn);
    uuidWasNull_ = columns_.uuidColumn.isEmpty() || stored[columns_.uuidColumn].IsNull();
    otherUuid_ = text(otherUuidColumn(kind));
    state_ = text(columns_.stateColumn);
    stateWasNull_ = columns_.stateColumn.isEmpty() || stored[columns_.stateColumn].IsNull();
    envelope_ = text(columns_.envelopeColumn);
    number_ = text("DOCUMENTNO");
}

int SendRecord::mark(const ColumnValues& assignments, const ColumnValues& when) const {
    return markDocument(columns_.table, receiptId_, named(assignments), named(when));
}

QString SendRecord::row() const { return CompanyPeriodCond() + " AND RECEIPTID = " + QString::number(receiptId_); }

bool SendRecord::wasSent() const {
    return !(uuid_.isEmpty() && otherUuid_.isEmpty()) && state_ != OfflineState && !isUnanswered();
}

void SendRecord::takeOver(const QString& uuid, const QString& state, const QString& envelope) {
    // Only while the columns hold what this record read: another workstation's claim changes them.
    const int changed = mark({{columns_.uuidColumn, uuid},
                              {otherUuidColumn(kind_), ""},
                              {columns_.stateColumn, state},
                              {columns_.envelopeColumn, envelope}},
                             {{columns_.uuidColumn, uuidWasNull_ ? Value() : Value(uuid_)},
                              {columns_.stateColumn, stateWasNull_ ? Value() : Value(state_)}});
    if (changed != 1)
        throw Error("Belge bu sırada başka bir kullanıcı tarafından gönderildi veya silindi.");
}

void SendRecord::markOffline(const QString& uuid) {
    takeOver(uuid, OfflineState, kind_ == dteDespatch ? envelope_ : uuid);
}

void SendRecord::claim(const QString& uuid) {
    if (InTransaction())
        throw Error("Kaydı tamamlanmamış bir belge gönderilemez.");
    takeOver(uuid, UnansweredState, envelope_);
}

void SendRecord::release() {
    mark({{columns_.uuidColumn, uuid_}, {otherUuidColumn(kind_), otherUuid_}, {columns_.stateColumn, state_}},
         {{columns_.stateColumn, UnansweredState}});
}

void SendRecord::markSent(const Acceptance& acceptance) {
    const auto written = [](const Value& given, int length) -> Value {
        return given.isNull() ? given : given.toString().left(length);
    };
    const bool ownMark = state_ == OfflineState || state_ == UnansweredState;
    // The claim changed the state; an acceptance without one gives back what was there before it.
    Assignments assignments{{columns_.stateColumn, acceptance.state           ? written(*acceptance.state, StateLength)
                                                   : ownMark || stateWasNull_ ? Value()
                                                                              : Value(state_)}};
    // The claim left the envelope as it was; only one that the acceptance gives replaces it.
    if (acceptance.envelope)
        assignments.push_back({columns_.envelopeColumn, written(*acceptance.envelope, IdLength)});
    if (!acceptance.uuid.trimmed().isEmpty())
        assignments.push_back({columns_.uuidColumn, acceptance.uuid.left(IdLength)});
    if (!acceptance.number.trimmed().isEmpty())
        assignments.push_back({"DOCUMENTNO", acceptance.number.left(IdLength)});
    mark(assignments);
}

void SendRecord::storeState(int code, const QString& text, bool lost) { storeState(QString::number(code), text, lost); }

void SendRecord::storeState(const QString& state, const QString& text, bool lost) {
    Assignments assignments{{columns_.stateColumn, state.left(StateLength)},
                            {columns_.stateTextColumn, text.left(StateTextLength)}};
    if (lost)
        assignments.insert(assignments.end(), {{columns_.uuidColumn, ""}, {columns_.envelopeColumn, ""}});
    mark(assignments);
}

} // namespace kavrel
