#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace kavrel::pos {

/// What the user chose to send to the ticked registers.
struct SendOptions {
    enum Products { NoProducts = 0, AllProducts = 1, ChangedProducts = 2, WholesalePrices = 3, InstalmentPrices = 4 };
    enum ProgramFile { NoProgram = -1, Program = 0, Program2 = 1 };

    int products = NoProducts;
    QDateTime from, to; ///< the edit dates of changed products
    bool customers = false;
    bool eInvoiceCustomers = false;
    bool cashiers = false;
    bool promotions = false;
    bool points = false;
    bool mixedBoxes = false;
    bool currencies = false;
    bool instalments = false;
    bool messages = false;
    int programFile = NoProgram;
    QString customerMessage;
    QString messageToAll;
};

/// The line of an INTER register's message file that names the files waiting for it; empty when nothing waits.
/// `holdsData` tells whether a file of the register (a stem such as "URUN") exists and is not empty, and
/// `isMissing` whether it does not exist.
QString interMessageLine(const SendOptions& options, const std::function<bool(const QString& stem)>& holdsData,
                         const std::function<bool(const QString& stem)>& isMissing);

/// The message code that tells an ENPOS register what waits for it; 0 for none.
int enposMessageCode(const SendOptions& options);

} // namespace kavrel::pos
