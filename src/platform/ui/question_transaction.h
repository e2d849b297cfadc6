#pragma once

namespace kavrel {

/// The transaction that is open when the program begins to wait for the user.
///
/// While a question or a modal form waits, other events run, and one of them may end that transaction: the handler
/// of a lost connection rolls it back and connects again. The work that asked would then go on outside of any
/// transaction and report success. Neither step costs a round trip.
class QuestionTransaction {
public:
    QuestionTransaction();
    /// Raises, once the answer is in, when a transaction was open at the question and is no longer the one open.
    void requireOpen() const;

private:
    int processId_ = 0; ///< of the connection that held it; 0 when none was open
};

} // namespace kavrel
