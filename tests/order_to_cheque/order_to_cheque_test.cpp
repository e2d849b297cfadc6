#include "core/screens/dispatcher.h"
#include "platform/data/formats.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/grid/grid_view.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/printing/printed_pdf.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

namespace kavrel {
namespace {

using testing::ElementsAre;

class OrderToCheque : public TradingTest {
protected:
    /// Every letter and every named key or chord counts as one keystroke.
    Screen& type(Screen& screen, const QString& text) {
        keystrokes += int(text.size());
        return screen.type(text);
    }
    Screen& press(Screen& screen, const QString& keys) {
        keystrokes += int(keys.split(' ', Qt::SkipEmptyParts).size());
        return screen.press(keys);
    }

    /// The entry of the main menu by Alt and the letters of the module, its submenus and the entry.
    void openFromMenu(const QStringList& path) {
        auto& bar = *qobject_cast<QMenuBar*>(mainWindow.control("menuBar").widget());
        QList<QAction*> actions = bar.actions();
        for (int level = 0; level < path.size(); ++level) {
            const auto found = std::ranges::find_if(actions, [&](const QAction* action) {
                return action->iconText() == path[level] || QString(action->text()).remove('&') == path[level];
            });
            ASSERT_NE(found, actions.end()) << path[level].toStdString();
            const QString text = (*found)->text();
            const QString letter = text.mid(text.indexOf(QRegularExpression("&[^&]")) + 1, 1);
            if (level == 0)
                press(mainWindow, "Alt+" + letter.toUpper());
            else
                type(mainWindow, letter);
            if (level + 1 < path.size()) {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                ASSERT_TRUE(menu) << path[level].toStdString() << " did not open";
                actions = menu->actions();
            }
        }
        settleEvents();
    }

    /// F5 prints the document type's template, into a PDF at home as there is no printer; Shift+F5 opens the list of
    /// templates, where F4 previews. Each message that the clerk closes costs its Enter.
    void printAndPreview(Screen document, const QString& name, const QStringList& texts) {
        const QStringList pages = printedHome.pagesOf(
            *this, [&] { press(document, "F5"); }, name);
        ++keystrokes;
        for (const QString& text : texts)
            EXPECT_TRUE(pages.join(' ').contains(text))
                << text.toStdString() << " is not on the printed " << name.toStdString();
        // A dispatch or an invoice once printed warns that it was.
        expectMessage("daha önce yazdırılmış");
        ++keystrokes;
        whenShown("TfrmReportScr", [&](Screen choice) {
            whenShown("TfrmReportPreview", [&](Screen preview) {
                preview.screenshot(name + "_preview");
                press(preview, "Esc");
            });
            press(choice, "F4");
            press(choice, "Esc");
        });
        press(document, "Shift+F5");
    }

    PrintedHome printedHome;
    Screen mainWindow = openMainWindow();
    int keystrokes = 0;
};

TEST_F(OrderToCheque, AnOrderOfThreeLinesIsDispatchedInvoicedPrintedAndPaidByChequeByKeysAlone) {
    // The order: a new one, the customer, the lines and the save.
    openFromMenu({"Satış", "Satış Siparişleri"});
    Screen order = *dispatcher().lastOpened.get();
    press(order, "F2");
    type(order, "120.001\t");
    press(order, "Ctrl+D");
    for (const char* line : {"KALEM\t10", "DEFTER\t4", "KAGIT\t2"}) {
        // Tab goes from the known card to its quantity; Down opens the next line.
        type(order, line);
        if (QString(line).startsWith("KAGIT"))
            break;
        press(order, "Down");
    }
    press(order, "F6");
    order.screenshot("story_order");
    ASSERT_THAT(rows("SELECT S.STOCKNO, I.QUANTITY FROM ORDERSITEM I JOIN STOCK S ON S.STOCKID = I.STOCKID "
                     "ORDER BY I.ITEMNO"),
                ElementsAre("KALEM|10", "DEFTER|4", "KAGIT|2"));

    // The dispatch takes the order's lines over.
    openFromMenu({"Satış", "Satış İrsaliyeleri"});
    Screen dispatch = *dispatcher().lastOpened.get();
    press(dispatch, "F2");
    type(dispatch, "120.001\t");
    // The row of a new line names the takings over and their keys, besides the lines' menu.
    EXPECT_THAT(dispatch.grid("DBGDetail").NewItemRowText().toStdString(),
                testing::HasSubstr("Sipariş Seç [Ctrl+Alt+7]"));
    dispatch.screenshot("story_dispatch_new");
    press(dispatch, "Ctrl+D");
    whenShown("TfrmOrderSelection", [&](Screen picker) {
        press(picker, "Space Down Space Down Space");
        EXPECT_EQ(picker.text("BtnTamam"), "Tamam [F6]") << "the button shows the key that takes what is ticked";
        picker.screenshot("story_order_lines_picked");
        press(picker, "F6");
    });
    press(dispatch, "Ctrl+Alt+7");
    press(dispatch, "F6");
    dispatch.screenshot("story_dispatch");
    EXPECT_THAT(rows("SELECT QUANTITY FROM DELIVERYITEM ORDER BY ITEMNO"), ElementsAre("10", "4", "2"));
    EXPECT_EQ(onHand("KALEM"), 90);
    printAndPreview(dispatch, "story_dispatch",
                    {"Satış İrsaliyesi", "Kurşun Kalem", "Çizgili Defter", "Ambalaj Kağıdı"});

    // The invoice takes the dispatch's lines over.
    openFromMenu({"Satış", "Satış Faturaları"});
    Screen invoice = *dispatcher().lastOpened.get();
    press(invoice, "F2");
    type(invoice, "120.001\t");
    EXPECT_THAT(invoice.grid("DBGDetail").NewItemRowText().toStdString(),
                testing::HasSubstr("İrsaliye Seç [Ctrl+Alt+6]"));
    press(invoice, "Ctrl+D");
    whenShown("TfrmDeliverySelect", [&](Screen picker) {
        press(picker, "Space");
        picker.screenshot("story_dispatch_picked");
        press(picker, "F6");
    });
    press(invoice, "Ctrl+Alt+6");
    press(invoice, "F6");
    invoice.screenshot("story_invoice");
    const double total = db().scalar("SELECT TOTAL FROM INVOICE").toDouble();
    EXPECT_GT(total, 0);
    EXPECT_EQ(balanceOf("120.001"), total);
    printAndPreview(invoice, "story_invoice",
                    {"Satış Faturası", "Kurşun Kalem", "Ambalaj Kağıdı", "Genel Toplam",
                     "İrsaliye No: " + db().scalar("SELECT RECEIPTNO FROM DELIVERY").toString()});

    // The customer pays by cheque: the entry slip of customers' cheques, into the portfolio.
    openFromMenu({"Zododo", "Çek Senet", "Müşteri Çekleri", "Müşteri Çek Giriş Bordrosu"});
    Screen cheques = *dispatcher().lastOpened.get();
    press(cheques, "F2");
    // From the type of the slip through the dates, the currency and the notes to the customer.
    press(cheques, QString("Tab ").repeated(11));
    type(cheques, "120.001\t\t100.001\t");
    press(cheques, "Ctrl+D");
    // Its number, no bank number, the due date that its days give, the days and the amount of the invoice.
    type(cheques, "MC-1\t\t\t30\t" + formatNumber(total));
    press(cheques, "F6");
    cheques.screenshot("story_cheque");
    EXPECT_THAT(rows("SELECT CSNO, TOTAL FROM CS"), ElementsAre("MC-1|" + QString::number(total, 'f', 2)));
    EXPECT_EQ(balanceOf("120.001"), 0) << "the invoice is paid";
    EXPECT_EQ(balanceOf("100.001"), total) << "the cheque lies in the portfolio";

    std::cout << "Keystrokes of the story: " << keystrokes << std::endl;
    EXPECT_LE(keystrokes, 150);
}

} // namespace
} // namespace kavrel
