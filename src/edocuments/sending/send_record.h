#pragma once

#include "documents/saving/document_marks.h"
#include "edocuments/providers/kinds.h"
#include "platform/sql/value.h"

#include <optional>

namespace kavrel {

/// The state of a document that was handed to an integrator whose answer has not come.
inline const QString UnansweredState = "YANITSIZ";

/// What marks the result of a send as a failure.
inline const QString FailureMark = "* Hata:";
QString sendFailure(const QString& reason);

/// A line that names the company's other document that went out under this number; empty without one.
QString holderOfNumber(TDocumentType type, int receiptId, const QString& number);
bool isSendFailure(const QString& result);

/// The columns of a stored document that say whether it went out, and the only steps that change them.
///
/// A send is `claim`, the call, and then `markSent` or `release`. The claim is stored first, so that after a time-out
/// or a crash the document still has the UUID under which it may have arrived, and nobody sends it under another.
class SendRecord {
public:
    /// Raises when the company has no such document.
    SendRecord(TDocumentType kind, int receiptId);

    // As it was read
    bool wasSent() const;
    bool isUnanswered() const { return !uuid_.isEmpty() && state_ == UnansweredState; }
    const QString& uuid() const { return uuid_; }
    const QString& number() const { return number_; }
    const QString& envelope() const { return envelope_; }

    /// Both raise when the document has changed hands since it was read; `claim` also inside a transaction.
    void markOffline(const QString& uuid);
    void claim(const QString& uuid);
    /// For a document that certainly did not arrive: it is as it was before the claim.
    void release();

    /// What an acceptance writes into the column of the state or of the envelope: a text, `Null`, or `AsBefore`, what
    /// the column held before the send, where the mark of an offline or unanswered document becomes NULL.
    using Written = std::optional<Value>;
    static inline const Written Null = Value(), AsBefore = std::nullopt;
    struct Acceptance {
        QString uuid, number;
        Written envelope = QString(), state = QString();
    };
    /// An empty UUID or number leaves the stored one.
    void markSent(const Acceptance& acceptance);

    /// What the integrator says of it later. A `lost` document counts as unsent again.
    void storeState(int code, const QString& text, bool lost);
    /// The same for an integrator whose states are words.
    void storeState(const QString& state, const QString& text, bool lost);

private:
    void takeOver(const QString& uuid, const QString& state, const QString& envelope);
    /// Marks the stored document where the columns of `when` hold their values; answers the rows changed.
    int mark(const ColumnValues& assignments, const ColumnValues& when = {}) const;
    QString row() const;

    TDocumentType kind_;
    const EDocumentKind& columns_;
    int receiptId_;
    QString uuid_, state_, envelope_, number_;
    bool uuidWasNull_ = true, stateWasNull_ = true;
    QString otherUuid_; ///< an invoice may have gone out as the other of its two kinds
};

} // namespace kavrel
