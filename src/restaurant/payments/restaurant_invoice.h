#pragma once

#include "documents/saving/document_save.h"
#include "restaurant/payments/bill_payment.h"

#include <chrono>
#include <optional>
#include <vector>

/// A settled restaurant order becomes a retail sales invoice: written, handed to the fiscal register when one is in
/// use, posted, and the order archived and removed, all in one transaction.
namespace kavrel::restaurant {

inline constexpr int AccountLater = 5000, PaidAtOnce = 5001;

/// A card amount of the invoice: the first goes into its header, the others into INVOICEPAYMENTBANK.
struct CardShare {
    int itemNo = 0, bankId = 0, partCount = 1;
    double total = 0;
};

/// What the invoice of one order carries besides the order itself.
struct InvoiceDraft {
    int orderId = 0;
    int actId = 0, cashId = 0, depotId = 0;
    int employeeId = -1;           ///< the order's waiter when below 0
    bool numberedByItself = false; ///< DOCUMENTNO is the invoice's own id rather than the order's
    QString specCode1, groupCode, description;
    double discount1 = 0, discountTotal1 = 0;
    int paymentType = PaidAtOnce;
    bool partyPay = false;
    std::optional<double> cashTotal; ///< CASHTOTAL and CASHTRANSTOTAL, when set
    CurrencyCash currency;           ///< foreign cash, or the cash details of a courier's settlement
    bool currencyDetails = false;    ///< copy `currency` into the header
    std::vector<CardShare> cards;
    bool lineDepotsFromHeader = true;   ///< a header depot above 0 replaces the lines'
    bool lineNamesFromStock = false;    ///< the lines are named by their stock rather than by the order's text
    std::optional<QDate> date, dueDate; ///< the order's date when not set
    /// The fiscal register prints the stored invoice before it is posted, waited for so long; unset for none.
    std::optional<std::chrono::milliseconds> fiscalRegisterWait;
};

/// Writes and posts the invoice of the draft's order and removes the order, in the caller's transaction; answers the
/// saved invoice, for what follows the commit (`afterDocumentCommit`). A register that fails to print it refuses it
/// with "Yazar Kasaya Fiş Yazdırılamadı".
SavedDocument writeRestaurantInvoice(const InvoiceDraft& draft);

/// Creates the archive of settled orders, with the columns of the open ones, when the database lacks it.
void ensureOrderArchive();

/// The button that asked for the invoice: the remainder goes to the account, or the bill is settled.
enum class InvoiceSource { RemainderToAccount, Settled, SaveAndPrint };

/// Checks the bill and makes its invoice, with the fiscal register when `fiscalRegister`. A failed check raises with
/// its message and writes nothing; a failure while writing raises "Entegrasyon Sırasında Hata Oluştu..." and leaves the
/// order and its payments as they were. Answers the invoice's RECEIPTID.
int FaturaOlustur(const BillPayment& bill, InvoiceSource source, bool fiscalRegister, bool eDocuments = false,
                  std::chrono::milliseconds registerWait = std::chrono::seconds(300));

} // namespace kavrel::restaurant
