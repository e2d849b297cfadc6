#include "tools/sample/company/history.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/screens/dispatcher.h"
#include "platform/data/formats.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tools/sample/company/cards.h"
#include "tools/sample/company/sample_company.h"

namespace kavrel::sample {
namespace {

constexpr int Months = 3, DaysInMonth = 30;
constexpr double Capital = 250'000;
constexpr int VoucherForm = 901;
enum MoneySlip { BankPayment = 404, BankCollection = 407 };
constexpr int CustomerChequeEntry = 503;

/// Enters the documents of one month after the other. Quantities follow from the month and the card, so that every
/// copy of the company has the same figures.
class Clerk {
public:
    explicit Clerk(ScreenScript& user) : user(user) {}

    void work(int ofMonth) {
        month = ofMonth;
        buyGoods();
        sellGoods();
        collect();
        paySuppliers();
    }

private:
    /// Each supplier delivers one half of the range.
    void buyGoods() {
        const size_t share = stocks().size() / suppliers().size();
        for (int index = 0; const Account& supplier : suppliers()) {
            TradeLines lines;
            for (const Stock& stock : stocks().subspan(index * share, share))
                lines.push_back({stock.number, 120.0 - 10 * month});
            invoice(purchases, index++, supplier, lines);
        }
    }

    void sellGoods() {
        for (int index = 0; const Account& customer : customers()) {
            TradeLines lines;
            for (int line = 0; line < 3; ++line)
                lines.push_back({stocks()[(3 * index + line + month) % stocks().size()].number,
                                 30.0 + 5 * ((index + 2 * line + month) % 5)});
            invoice(sales, 3 + 4 * index++, customer, lines);
        }
    }

    /// One customer a month leaves his debt open, and one pays a part of it by a cheque, which goes to the portfolio.
    void collect() {
        const auto customer = [this](int index) { return customers()[(month + index) % customers().size()]; };
        receiveCheque(21, customer(1), 5000);
        for (int index = 2; index < std::ssize(customers()); ++index)
            settle(bankCollections, 21 + index, customer(index), "BANKNO", Bank, balanceOf(customer(index)));
    }

    /// The cheques fall due after today, one month after the other, so that the portfolio still holds them.
    void receiveCheque(int day, const Account& account, double amount) {
        const QString date = dateOf(day);
        const qint64 dueIn = QDate::fromString(date, "dd.MM.yyyy").daysTo(QDate::currentDate()) + 30 * (month + 1);
        chequeEntries.add().enter({{"TRANSDATE", date}, {"ACTNO", account.number}, {"CASHNO", ChequePortfolio}});
        chequeEntries.addLine({{"CSNO", QString("MÇ-%1").arg(month + 1, 3, 10, QChar('0'))},
                               {"DUEDAY", QString::number(dueIn)},
                               {"TOTAL", formatNumber(amount, "0.00")}});
        saveWithVoucher(chequeEntries);
    }

    void paySuppliers() {
        for (int day = 27; const Account& supplier : suppliers())
            settle(bankPayments, day++, supplier, "BANKNO", Bank, 20'000);
    }

    void invoice(CardDriver& form, int day, const Account& account, const TradeLines& lines) {
        form.add().enter({{"TRANSDATE", dateOf(day)}, {"ACTNO", account.number}});
        for (const TradeLine& line : lines)
            enterLine(form, line);
        saveWithVoucher(form);
    }

    void settle(CardDriver& form, int day, const Account& account, const char* field, const char* card, double amount) {
        form.add().enter({{"TRANSDATE", dateOf(day)}, {"ACTNO", account.number}});
        form.addLine({{field, card}, {"TOTAL", formatNumber(amount, "0.00")}});
        saveWithVoucher(form);
    }

    void saveWithVoucher(CardDriver& form) {
        if (form.save().editing())
            throw Error(form.form().Caption() + " refused a document.");
        postVoucher(user, form);
    }

    /// Early in a year its months are fewer than three so far: the days are drawn closer, so that the history keeps
    /// to the calendar year that is the company's period, and to the days already past.
    QString dateOf(int day) const {
        const int span = Months * DaysInMonth;
        const qint64 past = firstTradingDay().daysTo(QDate::currentDate());
        const qint64 offset = month * DaysInMonth + day;
        return firstTradingDay().addDays(past < span ? offset * past / span : offset).toString("dd.MM.yyyy");
    }

    static double balanceOf(const Account& account) {
        return db()
            .scalar("SELECT DEBIT - CREDIT FROM ACT WHERE" + CompanyCond() + " AND ACTNO = :NO", account.number)
            .toDouble();
    }

    static CardDriver openSlips(MoneySlip kind) { return openCard(QString("frmFISPARACLASS_%1").arg(kind), kind); }

    ScreenScript& user;
    int month = 0;
    CardDriver purchases = openDocuments(kind::PurchaseInvoice), sales = openDocuments(kind::SalesInvoice);
    CardDriver bankCollections = openSlips(BankCollection), bankPayments = openSlips(BankPayment);
    CardDriver chequeEntries = openCard("frmCekMusGiris", CustomerChequeEntry);
};

/// The partners pay the capital into the bank on the first day, before anything is traded.
void openTheBooks() {
    CardDriver voucher = openCard("frmMUHFIS", VoucherForm);
    voucher.add().enter({{"TRANSDATE", firstTradingDay().toString("dd.MM.yyyy")},
                         {"TRANSTYPE", "Açılış"},
                         {"EDTDESCRIPTION", "Açılış fişi"}});
    voucher.addLine({{"ACCNO", "102.01"}, {"DEBIT", formatNumber(Capital, "0.00")}, {"DESCRIPTION", "Sermaye ödemesi"}})
        .addLine(
            {{"ACCNO", CapitalAccount}, {"CREDIT", formatNumber(Capital, "0.00")}, {"DESCRIPTION", "Ödenmiş sermaye"}});
    if (voucher.save().editing())
        throw Error("The opening voucher was refused.");
    voucher.close();
}

} // namespace

QDate firstTradingDay() {
    const QDate today = QDate::currentDate();
    return std::max(QDate(today.year(), 1, 1), today.addDays(-Months * DaysInMonth));
}

void enterHistory(ScreenScript& user) {
    openTheBooks();
    Clerk clerk(user);
    for (int month = 0; month < Months; ++month)
        clerk.work(month);
    user.closeAllForms();
    numberTheJournal(user);
}

void numberTheJournal(ScreenScript& user) {
    enum Numbering { VoucherNumbers = 0, JournalNumbers = 1 };
    constexpr int Yearly = 3, LedgerBooks = 904;
    ExecuteForm(nullptr, "frmMuhRapor", LedgerBooks);
    if (!dispatcher().lastOpened)
        throw Error("The books did not open.");
    Screen books = *dispatcher().lastOpened.get();
    books.click("Yevmiye Defteri").click("Fiş Numaralandır");
    for (const Numbering numbering : {VoucherNumbers, JournalNumbers}) {
        books.edit("rgSiralamaTip").setEditValue(numbering);
        if (numbering == VoucherNumbers)
            books.edit("rgNumaraTipi").setEditValue(Yearly);
        books.edit("edNo").setEditValue(1);
        user.answer(Yes).to("Numaralandırma İşlemini Yapmak İstediğinize Eminmisiniz?");
        user.expectMessage("Numarlandırma Tamamlandı!");
        books.click("btnNumarala");
    }
    books.close();
}

void postVoucher(ScreenScript& user, CardDriver& document, const std::function<void(Screen)>& review) {
    user.whenShown("TfrmMuhFisTmp", [review](Screen voucher) {
        if (review)
            review(voucher);
        voucher.click("BTNKaydet");
    });
    document.click("btnMuhKayitAt");
}

} // namespace kavrel::sample
