#include "tools/tour/working_day.h"

#include "core/data/conditions.h"
#include "core/log/log.h"
#include "core/screens/dispatcher.h"
#include "edocuments/outgoing/stored_document.h"
#include "edocuments/rendering/rendering.h"
#include "edocuments/xml/xml_document.h"
#include "platform/data/formats.h"
#include "shell/login/login.h"
#include "shell/main_window/main_window.h"
#include "tests/support/books/books_check.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/ubl/ubl_check.h"
#include "tools/sample/company/cards.h"
#include "tools/sample/company/history.h"
#include "tools/sample/company/sample_company.h"
#include "tools/tour/diary.h"

#include <QPdfDocument>
#include <QTreeWidget>

namespace kavrel {
namespace {

enum MenuCode {
    SalesInvoices = 101,
    PurchaseInvoices = 201,
    Stocks = 301,
    Accounts = 401,
    CashCollections = 406,
    LedgerBooks = 904
};

constexpr QSize ScreenSize{1366, 768};
constexpr auto Customer = "M-006", CustomerName = "Fırat Mimarlık Ltd. Şti.", CustomerTaxNo = "8888888889";
constexpr auto Lamp = "BR-LAMBA", LampName = "Masa Lambası";
const QString InvoiceNo = sample::salesInvoiceNumber(16);

QString stored(const QString& table, const QString& number, const QString& amount, const QString& format = "#,##0.00") {
    const QString select = QString("SELECT %2 FROM %1 WHERE %3 AND %1NO = :NO").arg(table, amount, CompanyCond());
    return formatNumber(db().scalar(select, number).toDouble(), format);
}

QString balanceOf(const QString& table, const QString& number) { return stored(table, number, "DEBIT - CREDIT"); }

QString onHand(const QString& stock) { return stored("STOCK", stock, "QREM", "#,##0.##"); }

QImage firstPageOf(const QString& file) {
    constexpr double Scale = 1.5;
    QPdfDocument pdf;
    pdf.load(file);
    QImage page((pdf.pagePointSize(0) * Scale).toSize(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, pdf.render(0, page.size()));
    return page;
}

class WorkingDay : ScreenScript {
public:
    explicit WorkingDay(const QDir& folder) : diary(folder) {}

    void play() {
        diary.step("Log on");
        answer(No).to("Günlük Yedek");
        whenShown("TfrmKullanici", [this](Screen login) { logOn(login); });
        const auto makeWindow = [this] {
            Owned<> made = makeMainWindow();
            later([this, shown = made.get()] { workIn(*shown); });
            return made;
        };
        EXPECT_EQ(ApplicatioRun({.logOn = showLogin, .makeMainWindow = makeWindow}), 0);
        EXPECT_TRUE(reachedEvening) << "The day was not played to its end.";
    }

private:
    void workIn(Form& shown) {
        try {
            window.emplace(shown);
            lookAround();
            addCustomer();
            addStock();
            buy();
            sell();
            postVoucher();
            takePayment();
            viewStatement();
            viewTrialBalance();
            printBooks();
            printInvoice();
            writeEInvoice();
            closeTheBooks();
        } catch (const std::exception& error) {
            ADD_FAILURE() << error.what();
            diary.keep(shown.widget()->grab().toImage(), "failure");
        }
        QCoreApplication::exit();
    }

    void logOn(Screen login) {
        login.type(QString("%1\n%2\n").arg(sample::UserCode, sample::Password));
        diary.note("User", login.text("edtUserCode"));
        diary.check("Company", login.text("edtCompany"), sample::CompanyCode);
        diary.note("Period", login.text("edtDonem"));
        diary.keep(login, "log_on");
        login.press("Enter");
    }

    void lookAround() {
        QWidget& frame = *window->form().widget()->window();
        frame.showNormal();
        frame.resize(ScreenSize);
        diary.keep(*window, "main_window");
    }

    void addCustomer() {
        diary.step("Add a customer");
        CardDriver card = openFromMenu(Accounts);
        card.add().enter({{"ACTNO", Customer},
                          {"ACTNAME", CustomerName},
                          {"ADDRESS1", "Kavak Sokak No 12"},
                          {"TOWN", "Odunpazarı"},
                          {"CITY", "Eskişehir"},
                          {"COUNTRY", "Türkiye"},
                          {"CONTACTNAME", "Selin Fırat"},
                          {"EMAIL", "selin@firat.example"},
                          {"PAYMENTDAY", "30"},
                          {"TAXOFFICE", "Yunusemre"},
                          {"TAXNO", CustomerTaxNo},
                          {"ACCNO", sample::CustomersAccount}});
        save(card, "account_card");
        diary.check("In the list", card.search("ACTNO", "").listed({"ACTNO", "ACTNAME"}).filter("M-").value(5),
                    Customer + QString("|") + CustomerName);
        diary.keep(card, "account_list");
        card.close();
    }

    void addStock() {
        diary.step("Add a stock");
        CardDriver card = openFromMenu(Stocks);
        card.add().enter({{"STOCKNO", Lamp},
                          {"STOCKNAME", LampName},
                          {"STOCKTYPE", "Ticari Mal"},
                          {"UNITID", "ADET"},
                          {"DEPOTID", "Merkez"},
                          {"VATSALES", "20"},
                          {"VATPURCHASE", "20"},
                          {"PSTOCKPRICETYPEID", "Alış"},
                          {"ACCGROUPCODE", sample::GoodsGroup}});
        card.clickCell("grdStockPrice", 0, "PRICE").type("400\t");
        card.clickCell("grdStockPrice", 1, "PRICE").type("250\t");
        save(card, "stock_card");
        diary.note("Stock", card.text("STOCKNO") + u'|' + card.text("STOCKNAME"));
        diary.check("Prices, and with VAT", card.rows("grdStockPrice", {"STOCKPRICETYPENAME", "PRICE", "PRICEINVAT"}),
                    {"Satış Fiyatı|400,00|480,00", "Alış Fiyatı|250,00|300,00"});
        diary.keep(card.search("STOCKNO", ""), "stock_list");
        card.close();
    }

    void buy() {
        diary.step("Buy 40 lamps");
        CardDriver invoice = openFromMenu(PurchaseInvoices);
        invoice.add().enter({{"ACTNO", "S-002"}});
        enterLine(invoice, {Lamp, 40});
        save(invoice, "purchase_invoice");
        diary.check("Total with VAT", invoice.text("TOTAL"), "12.000,00");
        diary.check("Lamps on hand", onHand(Lamp), "40");
        checkVoucher(invoice, "purchase_voucher",
                     {"153.01|10.000,00|0,00", "191|2.000,00|0,00", "320.01|0,00|12.000,00"});
        invoice.close();
    }

    void sell() {
        diary.step("Sell lamps, paper and notebooks");
        sale = openFromMenu(SalesInvoices);
        sale->add().type(Customer).press("Enter");
        enterLine(*sale, {Lamp, 12, {}, {{"DISCOUNT1", "10"}}});
        enterLine(*sale, {"KG-A4", 20});
        enterLine(*sale, {"KG-DEFTER", 15});
        save(*sale, "sales_invoice");
        diary.check("Number", sale->text("RECEIPTNO"), InvoiceNo);
        diary.check("Lines", sale->lines({"CARDNO", "QUANTITY", "PRICE", "TOTAL"}),
                    {"BR-LAMBA|12|400,00|4.800,00", "KG-A4|20|165,00|3.300,00", "KG-DEFTER|15|48,50|727,50"});
        diary.check("Discount", sale->text("DISCOUNTSUMOUTVAT"), "480,00");
        diary.check("VAT", sale->text("VATSUM"), "1.596,75");
        diary.check("Total", sale->text("TOTAL"), "9.944,25");
        diary.check("Lamps on hand", onHand(Lamp), "28");
        diary.check("The customer owes", balanceOf("ACT", Customer), "9.944,25");
    }

    void postVoucher() {
        diary.step("Post the invoice's voucher");
        checkVoucher(*sale, "sales_voucher", {"120.01|9.944,25|0,00", "600.01|0,00|8.347,50", "391|0,00|1.596,75"});
        diary.keep(sale->toList(), "sales_invoice_list");
    }

    void takePayment() {
        diary.step("Take a part of the payment in cash");
        CardDriver slip = openFromMenu(CashCollections);
        slip.add().enter({{"ACTNO", Customer}, {"DESCRIPTION", "Fatura peşinatı"}});
        slip.addLine({{"CASHNO", sample::CashBox}, {"TOTAL", "6000"}, {"DESCRIPTION", "Peşinat"}});
        save(slip, "payment");
        diary.check("The customer owes", balanceOf("ACT", Customer), "3.944,25");
        diary.check("In the cash box", balanceOf("CASH", sample::CashBox), "6.000,00");
        diary.check("Cheques in the portfolio", balanceOf("CASH", sample::ChequePortfolio), "15.000,00");
        checkVoucher(slip, "payment_voucher", {"100.01|6.000,00|0,00", "120.01|0,00|6.000,00"});
        slip.close();
    }

    void viewStatement() {
        diary.step("View the customer's statement");
        CardDriver accounts = openFromMenu(Accounts);
        accounts.search("ACTNO", "M-");
        showStatement(accounts, Customer, [this](Screen statement) {
            diary.check("Debit, credit", statement.rows("grdHareket", {"DEBIT", "CREDIT"}),
                        {"9.944,25|0,00", "0,00|6.000,00"});
            diary.check("Balance", statement.text("edtBakiye"), "3.944,25");
            diary.keep(statement, "statement");
        });
        showStatement(accounts, "M-004", [this](Screen statement) {
            diary.check("Balance of M-004", statement.text("edtBakiye"), "1.564,00");
            diary.keep(statement, "older_statement");
        });
        accounts.close();
    }

    void showStatement(CardDriver& accounts, const QString& number, const std::function<void(Screen)>& look) {
        whenShown("TfrmCariDurum", [look](Screen statement) {
            look(statement.click("Hareketler"));
            statement.press("Esc");
        });
        accounts.goTo("ACTNO", number).click("btnEkstre");
    }

    void viewTrialBalance() {
        diary.step("View the trial balance");
        Screen books = openFromMenu(LedgerBooks);
        diary.keep(books, "ledger_books");
        whenShown("TfrmSorguSonucu", [this](Screen result) {
            const QStringList rows = result.rows({}, {"HESAPNO", "BORCBAKIYE", "ALACAKBAKIYE"});
            diary.check("Balances: debit, credit", rows.filter(QRegularExpression(R"(^\d{3}\|)")),
                        {"100|6.000,00|0,00", "101|15.000,00|0,00", "102|344.699,84|0,00", "120|48.694,10|0,00",
                         "153|235.588,00|0,00", "191|45.876,80|0,00", "320|0,00|161.464,80", "391|0,00|46.311,19",
                         "500|0,00|250.000,00", "600|0,00|238.082,75"});
            diary.keep(result, "trial_balance");
            result.close();
        });
        books.click("BTNListe");

        books.click("btnYazdir");
        Screen preview = *activeForm();
        diary.checkHolds("Printed total", exportAs(preview, "trial_balance.pdf").join(u' '), {"1.171.558,58"});
        diary.keep(preview, "trial_balance_preview");
        preview.close();
        books.close();
    }

    /// The day's vouchers are numbered with the sample's before the books are printed.
    void printBooks() {
        diary.step("Print the journal and the general ledger");
        sample::numberTheJournal(*this);
        diary.check(
            "Vouchers without a journal number",
            db().scalar("SELECT COUNT(*) FROM ACCRECEIPT WHERE" + CompanyPeriodCond() + " AND ISNULL(ACCBOOKNO, 0) = 0")
                .toString(),
            "0");
        diary.check("Vouchers numbered \"1\"",
                    db().scalar("SELECT COUNT(*) FROM ACCRECEIPT WHERE" + CompanyPeriodCond() +
                                " AND RECEIPTNO IN ('1', '01', '000001')")
                        .toString(),
                    "1");
        Screen books = openFromMenu(LedgerBooks);
        for (const auto& [tab, file] : {std::pair("Yevmiye Defteri", "journal"), {"Defteri Kebir", "general_ledger"}}) {
            books.click(tab).click("btnYazdir");
            Screen preview = *activeForm();
            const QStringList pages = exportAs(preview, file + QString(".pdf"));
            diary.note("Pages", QString::number(pages.size()));
            diary.checkHolds("First page", pages.value(0), {"Nakli Yekün"});
            diary.checkHolds("Second page", pages.value(1), {"Önceki Sayfadan Devreden"});
            diary.check("Unnumbered", QString::number(pages.join(u' ').count("NUMARALANMAMIŞ")), "0");
            diary.keep(firstPageOf(diary.file(file + QString(".pdf"))), file);
            preview.close();
        }
        books.close();
    }

    void printInvoice() {
        diary.step("Print the invoice");
        QStringList pages;
        whenShown("TfrmReportScr", [this](Screen choice) {
            diary.keep(choice, "print_choice");
            choice.click("btnEkran").close();
        });
        whenShown("TfrmReportPreview", [&](Screen preview) {
            diary.keep(preview, "print_preview");
            pages = exportAs(preview, "invoice.pdf");
            preview.close();
        });
        sale->goTo("RECEIPTNO", InvoiceNo).click("BTNYaz");
        diary.check("Pages of invoice.pdf", QString::number(pages.size()), "1");
        diary.checkHolds("Printed", pages.value(0),
                         {InvoiceNo, CustomerName, LampName, "4.320,00", "9.944,25", "Teslim Tarihi",
                          "İrsaliye yerine geçer", "Ankara Ticaret Sicil No: 123456", "MERSİS No: 0123456789000015"});
        diary.keep(firstPageOf(diary.file("invoice.pdf")), "printout");
    }

    /// The sample company has no integrator, so the file is written as for one, and nothing is sent.
    void writeEInvoice() {
        diary.step("Write the e-invoice");
        QFile file(diary.newFile("e_invoice.xml"));
        writeEDocumentFile(dteInvoice, (*sale)["RECEIPTID"].AsInteger(), file.fileName());
        const QByteArray xml = file.open(QFile::ReadOnly) ? file.readAll() : QByteArray();
        const XmlDocument document(xml);
        const XmlNode invoice = document.root();
        diary.check("Number", invoice["ID"].text(), InvoiceNo);
        diary.check("Buyer", invoice["AccountingCustomerParty/Party/PartyIdentification/ID"].text(), CustomerTaxNo);
        diary.check("Lines", QString::number(invoice.children("InvoiceLine").size()), "3");
        diary.check("The lamps after their discount", invoice["InvoiceLine/LineExtensionAmount"].text(), "4320.00");
        diary.check("Goods", invoice["LegalMonetaryTotal/LineExtensionAmount"].text(), "8347.50");
        diary.check("VAT", invoice["TaxTotal/TaxAmount"].text(), "1596.75");
        diary.check("Payable", invoice["LegalMonetaryTotal/PayableAmount"].text(), "9944.25");

        const QString view = diary.newFile("e_invoice.pdf");
        EXPECT_EQ(RenderEDocumentPdf(file.fileName(), {}).toStdString(), "");
        diary.checkHolds("Its own view shows", pdfPages(view).value(0), {CustomerName, "9.944,25"});
        diary.keep(firstPageOf(view), "e_invoice");
        if (!hasUblSchemas())
            return diary.note("UBL-TR schema", "not checked: KAVREL_UBL_SCHEMAS names no folder");
        const QString violations = ublViolations(xml);
        diary.check("UBL-TR schema", violations.isEmpty() ? "valid" : violations, "valid");
    }

    void closeTheBooks() {
        diary.step("Check the books");
        const QStringList findings = disagreementsInBooks();
        diary.check("Cards and movements", findings.isEmpty() ? QStringList{"agree"} : findings, {"agree"});
        sale->close();
        reachedEvening = true;
    }

    /// Puts the cursor of the side bar's tree on the entry, and presses Enter.
    Screen openFromMenu(MenuCode code) {
        auto& tree = *static_cast<QTreeWidget*>(window->control("menuTree").widget());
        const auto entries = tree.findItems(QString("(%1)").arg(code), Qt::MatchEndsWith | Qt::MatchRecursive);
        if (entries.isEmpty())
            throw Error(QString("The menu has no entry %1.").arg(code));
        window->focus("menuTree");
        tree.collapseAll();
        tree.setCurrentItem(entries.first());
        window->press("Enter");
        if (!dispatcher().lastOpened || dispatcher().lastOpened->Tag != code)
            throw Error(entries.first()->text(0) + " did not open.");
        return *dispatcher().lastOpened;
    }

    void save(CardDriver& form, const QString& picture) {
        if (form.save().editing())
            throw Error(form.form().Caption() + " did not save.");
        diary.keep(form, picture);
    }

    /// Answers the text of its pages.
    QStringList exportAs(Screen preview, const QString& name) {
        answerMenu("PDF");
        answerFile(diary.newFile(name));
        preview.click("btnAktar");
        return pdfPages(diary.file(name));
    }

    void checkVoucher(CardDriver& document, const QString& picture, const QStringList& expected) {
        sample::postVoucher(*this, document, [&](Screen voucher) {
            diary.keep(voucher, picture);
            diary.check("Voucher: debit, credit", voucher.rows({}, {"ACCNO", "DEBIT", "CREDIT"}), expected);
        });
        EXPECT_TRUE(document["ACCCHECK"].AsBoolean()) << "The document is not marked as posted.";
    }

    Diary diary;
    std::optional<Screen> window;
    std::optional<CardDriver> sale;
    bool reachedEvening = false;
};

} // namespace

void playWorkingDay(const QDir& folder) {
    const auto watch = failureLoggedEvent() += [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
    const auto unwatch = qScopeGuard([&] { failureLoggedEvent() -= watch; });
    WorkingDay(folder).play();
}

} // namespace kavrel
