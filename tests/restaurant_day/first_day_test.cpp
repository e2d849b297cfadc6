// A restaurant's first day on a new company: Masara is opened, set up as its screens say, and a table is served,
// split and paid by touch, with the invoice, the cash and the card in the books.
#include "admin/startup/first_start.h"
#include "admin/users/users.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "core/startup/startup.h"
#include "forms/definitions/document_type_form.h"
#include "platform/data/database.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms/forms.h"
#include "restaurant/screens/touch_dialogs.h"
#include "shell/login/login.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

#include <QWidget>

namespace kavrel {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct RestaurantDay : CompanyTest {
    Dialogs* harness = nullptr;
    int step = 0;

    RestaurantDay() {
        // A fresh machine: Vovudiv's first start asks for ADMIN's password and leads through a company and its
        // period, as its screens say.
        db().execute("DELETE FROM AUTUSERSPERIOD");
        db().execute("DELETE FROM COMPANY");
        session().ProgramName = "VOVUDIV";
        session().CompanyId = session().CPeriodId = 0;
        loadSession();
        whenShown("TfrmIlkSifre", [this](Screen password) {
            password.fill("edtSifre", "gizli").fill("edtSifreOnayi", "gizli");
            shot(password, "first_password");
            password.click("btnOk");
        });
        EXPECT_TRUE(logOnToAdministration());
        int ready = 0;
        guideToFirstCompany([&ready] { ++ready; });
        CardDriver companies = Screen(*findForm("TfrmSirketTanimlari"));
        EXPECT_THAT(companies.text("lblRehber").toStdString(), HasSubstr("Adım 1 / 2"));
        companies.type("LK\tLokanta Kırk Ambar\t");
        shot(companies, "first_company");
        companies.save();
        EXPECT_THAT(companies.text("lblRehber").toStdString(), HasSubstr("Adım 2 / 2"));
        // The dates are checked against the workstation's calendar, which the restaurant dates its bills by.
        const QString year = QString::number(QDate::currentDate().year());
        companies.enter({{"COMPANYNO", year}, {"STARTDATE", "01.01." + year}, {"FINISHDATE", "31.12." + year}});
        shot(companies, "first_period");
        companies.save();
        EXPECT_EQ(ready, 1) << "the company and its period are stored";
        closeAllForms();
        session().ProgramName = "KAVREL";
        // Masara's own dialogs: messages in its touch window, text on its on-screen keyboard.
        harness = restaurant::installTouchDialogs();
    }
    ~RestaurantDay() override { setDialogs(harness); }

    /// Keeps a picture of the step as the touch screen of 1366 by 768 shows it.
    void shot(Screen& screen, const QString& name) {
        QWidget& window = *screen.form().widget()->window();
        if (!screen.form().isModal())
            window.resize(1366, 768);
        screen.screenshot(QString("restaurant_day_%1_%2").arg(++step, 2, 10, QChar('0')).arg(name));
    }

    /// The next message of the touch window says this, and is answered by touch.
    void touchMessage(const QString& part, bool yes = true, const QString& picture = {}) {
        whenShown("TfrmOnayMesajEkrani", [this, part, yes, picture](Screen box) {
            EXPECT_THAT(box.text("lblMesaj").toStdString(), HasSubstr(part.toStdString()));
            if (!picture.isEmpty())
                shot(box, picture);
            box.click(yes || !box.control("btnHayir").Visible() ? "btnEvet" : "btnHayir");
        });
    }

    /// Types on the on-screen keyboard that the box's button opens.
    void typeOnKeyboard(Screen& screen, const QString& box, const QString& text, const QString& picture = {}) {
        whenShown("TfrmKlavye", [this, text, picture](Screen keyboard) {
            keyboard.fill("edtText", text);
            if (!picture.isEmpty())
                shot(keyboard, picture);
            keyboard.click("ENTER");
        });
        screen.clickPicker(box);
    }

    static void refresh(Screen& map) { map.click("cbBosMasa").click("cbBosMasa"); }

    static int account(const QString& number) {
        return rows("SELECT ACCID FROM ACC WHERE ACCNO = :NO", {number}).value(0).toInt();
    }
    static QString stockBox(const QString& number) {
        return "XpnlSTOCK" + rows("SELECT STOCKID FROM STOCK WHERE STOCKNO = :NO", {number}).value(0);
    }
    static QString tableBox(const QString& number) {
        return "XpnlACT" + rows("SELECT ACTID FROM ACT WHERE ACTNO = :NO", {number}).value(0);
    }
    static QString groupBox(const QString& code) {
        return "XpnlSG" +
               rows("SELECT ITEMNO FROM GLBSPECDEF WHERE ROOT = 'VE_STOCK' AND ROOTFIELD = 'GROUPCODE' AND CODE = :C",
                    {code})
                   .value(0);
    }
};

TEST_F(RestaurantDay, ANewCompanyIsSetUpAsTheScreensSayAndATableIsServedSplitAndPaidByTouch) {
    // The log-on, typed on the on-screen keyboard.
    whenShown("TfrmKullanici", [this](Screen login) {
        shot(login, "log_on");
        typeOnKeyboard(login, "edtUserCode", "ADMIN");
        // The password's own button changes it; a touch on its text opens the keyboard.
        whenShown("TfrmKlavye", [this](Screen keyboard) {
            keyboard.fill("edtText", "gizli");
            shot(keyboard, "log_on_keyboard");
            keyboard.click("ENTER");
        });
        login.click("edtSifre");
        EXPECT_EQ(login.edit("edtUserCode").Text(), "ADMIN");
        EXPECT_EQ(login.edit("edtSifre").Text(), "gizli");
        login.click("btnKapat");
    });
    showLogin();
    ASSERT_TRUE(logOnAutomatically({.userCode = "ADMIN", .password = "gizli"}));
    loadSession();
    const int company = session().CompanyId;
    ASSERT_EQ(session().CompanyName, "LK") << "the company of the first start";

    // An empty map says where tables are made: Tavelo's table definitions, whose wizard says where groups come from.
    Screen map = open("TfrmRestSiparis");
    EXPECT_TRUE(map.control("lblMasaYok").Visible());
    EXPECT_THAT(map.text("lblMasaYok").toStdString(), HasSubstr("Restaurant Takip > Masa Tanımları"));
    shot(map, "empty_map");
    Screen tables = (ExecuteForm(nullptr, "frmMasaTanimRest", 4170), Screen(*dispatcher().lastOpened));
    whenShown("TfrmMasaWizardRest", [this](Screen wizard) {
        EXPECT_TRUE(wizard.control("lblGrupYok").Visible());
        wizard.edit("edtMASAON").setEditValue("M");
        wizard.edit("edtMASAARKA").setEditValue("1");
        wizard.edit("edtMASAADET").setEditValue(4);
        wizard.click("btnOnizleme");
        shot(wizard, "table_wizard");
        wizard.click("btnOk");
    });
    tables.click("BTNYeni");
    tables.close();
    EXPECT_EQ(count("ACT", "SPECCODE4 = 'MASA'"), 4);

    // The map takes the new tables without a restart; the first table's order page says where products come from.
    refresh(map);
    EXPECT_FALSE(map.control("lblMasaYok").Visible());
    shot(map, "tables");
    map.click(tableBox("M1"));
    EXPECT_TRUE(map.control("lblUrunYok").Visible());
    shot(map, "no_products");
    // The products as the stock cards give them: "ADİSYON" in special code 4, a group, and a price of the sales type.
    const int salesPrices =
        rows("SELECT STOCKPRICETYPEID FROM STOCKPRICETYPE WHERE STOCKPRICETYPETYPE = 1700").value(0).toInt();
    int item = 0, stock = 0;
    for (const char* group : {"ÇORBA", "İÇECEK"})
        insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", ++item}, {"CODE", group}});
    for (const auto& [number, name, group, price] : {std::tuple{"C1", "Mercimek çorbası", "ÇORBA", 90.0},
                                                     {"C2", "Ezogelin çorbası", "ÇORBA", 85.0},
                                                     {"I1", "Ayran", "İÇECEK", 35.0}}) {
        insert("STOCK", {{"STOCKID", ++stock},
                         {"STOCKNO", number},
                         {"STOCKNAME", name},
                         {"GROUPCODE", group},
                         {"SPECCODE4", "ADİSYON"},
                         {"STATUS", 2},
                         {"STOCKTYPE", 900},
                         {"UNITID", 1},
                         {"CURRCODE", "TL"},
                         {"VATSALES", 10},
                         {"VATPURCHASE", 10},
                         {"FOLLOWSTOCK", true}});
        insert("STOCKPRICE", {{"STOCKID", stock}, {"STOCKPRICETYPEID", salesPrices}, {"PRICE", price}});
        // The sales account of its "Muhasebe Kodları".
        insert("STOCKCARDACC", {{"STOCKID", stock}, {"TRANSTYPE", 3701}, {"ACCID", account("600")}});
    }
    // The sales invoice's "Oto.Muh.Fişi", as the sales settings store it.
    setSwitch("YESNO_AUTOACC_101");
    map.click("btnMasalar").click(tableBox("M1")).click(groupBox("ÇORBA"));
    EXPECT_FALSE(map.control("lblUrunYok").Visible());
    shot(map, "products");

    // Nothing is taken until an employee is linked to the user, and the screen says where.
    touchMessage("Genel > Tanımlar > Personel Tanımları", true, "no_employee");
    map.click(stockBox("C1"));
    EXPECT_TRUE(map.rows("grdSiparis").isEmpty());
    insert("EMPLOYEE",
           {{"EMPLOYEEID", 1}, {"EMPLOYEENAME", "Selin Garson"}, {"USERID", session().UserId}, {"STATUS", 2}});
    // Nothing is sold at no price until the sales invoice's price type is chosen, and the screen says where.
    touchMessage("\"Satış Fatura\" sayfasındaki \"Fiyat Tipi\"", true, "no_price_type");
    map.click(stockBox("C1"));
    EXPECT_TRUE(map.rows("grdSiparis").isEmpty());
    // As the sales settings store it.
    ASSERT_EQ(db().execute("UPDATE UPSYSPARAM SET PARAMVALUE = :V WHERE COMPANYID = :CI AND CPERIODID = :CPI "
                           "AND PARAMNAME = 'STOCKPRICETYPE_101'",
                           QString::number(salesPrices), session().CompanyId, session().CPeriodId),
              1);
    // The new company's sales prices are kept without VAT: the order takes them with their 10 %.
    map.click(stockBox("C1")).click(stockBox("C2"));
    map.click(groupBox("İÇECEK")).click(stockBox("I1"));
    const QStringList lines{"Mercimek çorbası|1|99,00", "Ezogelin çorbası|1|93,50", "Ayran|1|38,50"};
    EXPECT_EQ(map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "TOTAL"}), lines);
    shot(map, "three_items");
    touchMessage("Masaya eklenenler kaydedilmedi. Kaydedilsin mi?");
    touchMessage("Adisyon Yazdırılsınmı?", false);
    map.click("btnMasalar");
    EXPECT_TRUE(map.control("tabMasalar").Visible());
    shot(map, "table_taken");
    map.click(tableBox("M1"));
    EXPECT_EQ(map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "TOTAL"}), lines);
    shot(map, "table_again");

    // The payment says at once that the sales order's document type has no cash box, and where it is set.
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        shot(pay, "payment_without_cash_box");
        pay.click("BTNTamam");
    });
    touchMessage("\"Satış Siparişi\" sayfasında varsayılan evrak türüne \"Kasa\" seçiniz", true, "no_cash_box");
    map.click("btnTahsilat");
    EXPECT_EQ(count("RESTTAHSILPARA"), 0);
    // The cash box on its card, booked to the chart's cash account, picked from the chart that its button opens.
    CardDriver boxes = openCard("frmKASA", 701);
    boxes.add().enter({{"CASHNO", "K1"}, {"CASHNAME", "Salon Kasası"}});
    whenShown("TfrmMuhHesap", [](Screen chart) {
        CardDriver accounts(chart);
        EXPECT_THAT(accounts.listed({"ACCNO", "ACCNAME"}).mid(0, 3),
                    ElementsAre("1|DÖNEN VARLIKLAR", "10|HAZIR DEĞERLER", "100|KASA"));
        chart.screenshot("restaurant_day_cash_account_picker");
        accounts.goTo("ACCNO", "100");
        chart.click("BTNSec");
    });
    boxes.clickPicker("edtACCNO");
    EXPECT_EQ(boxes.text("edtACCNAME"), "KASA");
    boxes.save();
    boxes.screenshot("restaurant_day_cash_card");
    const QString cashId = rows("SELECT CASHID FROM CASH WHERE CASHNO = 'K1'").value(0);
    Screen types = (ExecuteForm(nullptr, "frmSatisTanimlari", 116), Screen(*dispatcher().lastOpened));
    types.as<TfrmUpEvrakTanim>().SayfaGoster("DocumentType_103");
    types.click("BTNDuzelt").fill("edtCASHID_103", "K1").click("BTNKaydet");
    shot(types, "order_type_cash_box");
    types.close();
    EXPECT_THAT(rows("SELECT CASHID FROM DOCUMENTTYPE WHERE ROOT = 103 AND DEFAULTDOCUMENTTYPE = 1"),
                ElementsAre(cashId));

    // Half in cash; the card asks for a POS account first, and says where one is opened.
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        pay.click("btnYarim").click("pnlKisiBasi");
        EXPECT_EQ(pay.text("pnlKisiBasi"), "KİŞİ BAŞI\n115,50");
        pay.click("btnNakit");
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n115,50");
        shot(pay, "half_in_cash");
        touchMessage("Banka Kartları'nda \"Hesap Tipi\" Pos Hesabı olan bir banka hesabı açınız", true, "no_pos");
        pay.click("btnTumu").click("btnKrediKarti");
        pay.click("BTNTamam");
    });
    map.click("btnTahsilat");
    EXPECT_EQ(count("INVOICE"), 0) << "the table stays open, half paid";
    // The bank card says what comes before the POS account: its bank, and the bank's branch.
    CardDriver banks = openCard("frmBANKA", 601);
    const CardDriver::Entries pos{{"BANKNAME", "Salon POS"}, {"BANKTYPE", "Hesap"}};
    touchMessage("Bankalar bu ekranda açılır: önce \"Tip\" alanı Banka olan bir kart kaydediniz");
    banks.add().enter(pos).save();
    touchMessage("Vazgeçmek");
    banks.cancel();
    banks.add().enter({{"BANKNAME", "Ege Bankası"}, {"BANKTYPE", "Banka"}}).save();
    banks.add()
        .enter({{"BANKNAME", "Konak"}, {"BANKTYPE", "Şube"}, {"PARENTBANK", "Ege Bankası"}, {"BRANCHCODE", "35"}})
        .save();
    banks.add().enter(pos).enter(
        {{"PARENTBANK", "Ege Bankası"}, {"PARENTBRANCH", "Konak"}, {"BILLTYPE", "Pos Hesabı"}, {"BILLNO", "1"}});
    // Its own sub-account of 108, which the card offers to open under the card's name.
    touchMessage("Muhasebe Kodu Bulunamadı Tanımlansın mı?");
    banks.enter({{"ACCNO", "108.01"}}).save();
    banks.screenshot("restaurant_day_pos_account");
    const QString posId = rows("SELECT BANKID FROM BANK WHERE BANKNAME = 'Salon POS'").value(0);
    whenShown("TfrmRestFastTahsil", [this](Screen pay) {
        EXPECT_EQ(pay.text("pnlKalanTutar"), "KALAN TUTAR\n115,50");
        whenShown("TfrmRestTahsilKrediKartli", [this](Screen card) {
            EXPECT_EQ(card.text("btnBanka1"), "Salon POS");
            shot(card, "card_bank");
            card.click("btnBanka1");
        });
        pay.click("btnTumu").click("btnKrediKarti");
        EXPECT_EQ(pay.rows("grdTahsilatlar", {"ITEMNO", "ACIKLAMA", "TOTAL"}),
                  (QStringList{"1|NAKIT|115,50", "2|KREDI KARTI|115,50"}));
        EXPECT_EQ(pay.rows("grdDetay", {"DESCRIPTION", "QUANTITY", "DQUANTITY", "FQUANTITY"}),
                  (QStringList{"Mercimek çorbası|1|1|0", "Ezogelin çorbası|1|1|0", "Ayran|1|1|0"}))
            << "the amounts paid the bill whole";
        shot(pay, "paid");
        // The sales invoice's voucher comes to be looked over, and is saved.
        whenShown("TfrmMuhFisTmp", [this](Screen voucher) {
            shot(voucher, "voucher");
            voucher.click("BTNKaydet");
        });
        pay.click("BTNTamam");
    });
    map.click("btnTahsilat");
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "the paid table is closed";
    shot(map, "table_closed");

    // The books: the invoice, the cash taken into the box and the card at the POS account.
    EXPECT_EQ(count("ORDERS"), 0);
    // 210,00 of prices without VAT and its 10 %.
    EXPECT_THAT(rows("SELECT TOTAL, VATSUM, PAYMENTTYPE, BANKTOTAL, BANKID FROM INVOICE WHERE TRANSTYPE = 101"),
                ElementsAre("231.00|21.00|5001|115.50|" + posId));
    EXPECT_THAT(rows("SELECT CASHID, DEBIT FROM CASHTRANS WHERE ROOT = 101"), ElementsAre(cashId + "|115.50"));
    EXPECT_THAT(rows("SELECT BANKID, DEBIT FROM BANKTRANS WHERE ROOT = 101"), ElementsAre(posId + "|115.50"));
    // Its voucher: the cash and the card taken, the sales and their VAT.
    EXPECT_THAT(rows(R"(SELECT A.ACCNO, I.DEBIT, I.CREDIT FROM ACCRECEIPTITEM I
                        JOIN ACC A ON A.COMPANYID = I.COMPANYID AND A.CPERIODID = I.CPERIODID AND A.ACCID = I.ACCID
                        WHERE I.ROOT = 101 ORDER BY A.ACCNO)"),
                ElementsAre("100|115.50|0.00", "108.01|115.50|0.00", "391|0.00|21.00", "600|0.00|210.00"));
    EXPECT_THAT(rows("SELECT ACCNAME FROM ACC WHERE ACCNO = '108.01'"), ElementsAre("Salon POS"));
    EXPECT_EQ(company, session().CompanyId);
}

} // namespace
} // namespace kavrel
