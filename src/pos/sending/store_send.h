#pragma once

#include "pos/sending/send_options.h"

#include <QString>
#include <vector>

namespace kavrel::pos {

/// A register of the sending list.
struct ListedRegister {
    QString number;
    QString type;
    int branchId = 0;
    bool ticked = false;
};

/// Sends what the options ask to each ticked register, in one transaction. Raises when a send ends with an error;
/// the transaction is then rolled back.
void sendToRegisters(const SendOptions& options, const std::vector<ListedRegister>& registers);

/// Tells the system's own POS program of a register that data waits for it.
void flagTolvane(const QString& registerNo);
/// "İşlem Başarılı" once the POS program took the data, else "Yazar Kasanın İşlem Yapması Bekleniyor".
QString tolvaneState(const QString& registerNo);

} // namespace kavrel::pos
