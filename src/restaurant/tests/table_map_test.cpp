// The table map: a box a table with its state, the totals, and reserving a table from it.
#include "core/session/passwords.h"
#include "core/session/system_parameters.h"
#include "core/settings/settings.h"
#include "platform/data/database.h"
#include "platform/ui/controls/control.h"
#include "platform/ui/controls/displays.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/timer.h"
#include "restaurant/orders/order_saving.h"
#include "restaurant/screens/order_window.h"
#include "restaurant/screens/touch_dialogs.h"
#include "restaurant/screens/touch_look.h"
#include "restaurant/tests/touch_screens.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/company/company_test.h"

#include <gmock/gmock.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QListWidget>
#include <QLocalSocket>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace kavrel::restaurant {
namespace {

struct TableMapScreen : CompanyTest {
    TableMapScreen() {
        insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "BAHÇE"}});
        insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 2}, {"CODE", "SALON"}});
        int id = 600;
        for (const auto& [no, group] : {std::pair{"B1", "BAHÇE"}, {"B2", "BAHÇE"}, {"S1", "SALON"}, {"S2", "SALON"}})
            insert("ACT",
                   {{"ACTID", ++id}, {"ACTNO", no}, {"ACTNAME", no}, {"GROUPCODE", group}, {"SPECCODE4", "MASA"}});
        insert("EMPLOYEE", {{"EMPLOYEEID", 7}, {"EMPLOYEENAME", "Ayşe"}});
        const QDateTime opened = QDateTime::currentDateTime().addSecs(-65 * 60);
        insert("ORDERS", {{"RECEIPTID", 90},
                          {"ACTID", 601},
                          {"TRANSTYPE", OrderKind},
                          {"STATUS", OpenOrder},
                          {"TOTAL", 1234.5},
                          {"EMPLOYEEID", 7},
                          {"TRANSCODE", "3"},
                          {"INSERTDATE", opened},
                          {"EDITDATE", opened}});
    }

    static QString box(Screen& map, int actId) { return map.text("XpnlACT" + QString::number(actId)); }
};

TEST_F(TableMapScreen, ShowsEachTableWithItsStateAndTheTotals) {
    Screen map = open("TfrmRestSiparis");
    EXPECT_EQ(box(map, 601), "B1\n1 sa 5 dk\n3 Kişi\n1234,50 TL\nAyşe");
    EXPECT_EQ(box(map, 602), "B2");
    EXPECT_EQ(map.control("XpnlACT601").Color(), QColor(255, 0, 0));
    EXPECT_FALSE(map.control("XpnlACT602").Color().isValid()) << "a free table keeps the theme's colour";
    EXPECT_FALSE(map.control("imgPhone").Visible()) << "no telephone without a caller-identification device";
    EXPECT_EQ(map.text("pnlMasaInfoCaption"), " Toplam \r Toplam Dolu/Boş\r");
    EXPECT_EQ(map.text("pnlMasaInfo"), " : 1234,50 TL\r : 1 / 3\r");
    for (const char* filter : {"cbDoluMasalar", "cbBosMasa", "cbRezerveMasalar"}) {
        const QWidget& tick = *map.control(filter).widget();
        EXPECT_GE(tick.height(), TouchHeight) << filter << " is large enough for a finger";
        EXPECT_EQ(tick.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &tick), TouchTick);
    }
    expectFitsTouchScreens(map, "restaurant_table_map");

    map.click("XpnlMG2");
    EXPECT_EQ(map.text("pnlMasalar"), "MASALAR [SALON]");
    EXPECT_FALSE(map.control("XpnlACT601").Visible()) << "a table of another group is hidden";
    EXPECT_TRUE(map.control("XpnlACT603").Visible());
    EXPECT_TRUE(map.text("pnlMasaInfoCaption").endsWith(" SALON Toplam \r SALON Dolu/Boş\r"));
    EXPECT_TRUE(map.text("pnlMasaInfo").endsWith(" : 0,00 TL\r : 0 / 2\r\r"));

    // A map that cannot be read says so and keeps its boxes, and the next refresh reads it again.
    db().execute("ALTER TABLE REPORTHISTORY DROP COLUMN MASTERKEYVALUE");
    expectMessage("Hata Oluştu. Tekrar deneyiniz.");
    map.click("cbDoluMasalar");
    EXPECT_TRUE(map.control("XpnlACT603").Visible());
    db().execute("ALTER TABLE REPORTHISTORY ADD MASTERKEYVALUE INT");
    map.click("cbDoluMasalar");
    EXPECT_FALSE(map.control("XpnlACT601").Visible());

    map.click("btnMasaGruplari").click("cbBosMasa");
    EXPECT_TRUE(map.control("XpnlACT601").Visible());
    EXPECT_FALSE(map.control("XpnlACT602").Visible()) << "free tables are left out";
}

TEST_F(TableMapScreen, BoxesTakeTheSizeOfTheSalesSettingsUnlessTheWorkstationSetsItsOwn) {
    setParameter("RESTSIPALIMKUTUGENISLIK", "110");
    setParameter("RESTSIPALIMKUTUYUKSEKLIK", "120");
    EXPECT_EQ(open("TfrmRestSiparis").control("XpnlACT602").widget()->size(), QSize(110, 120));
    closeAllForms();
    WriteSystemIni("Restaurant", "KutuGenislik", "80");
    Screen map = open("TfrmRestSiparis");
    EXPECT_EQ(map.control("XpnlACT602").widget()->size(), QSize(80, 120)) << "the workstation's own width";
}

TEST_F(TableMapScreen, AWalkInSeatOpensOnlyWithANote) {
    insert("ACT",
           {{"ACTID", 700}, {"ACTNO", "SB1"}, {"ACTNAME", "SB1"}, {"GROUPCODE", "SERBEST"}, {"SPECCODE4", "MASA"}});
    Screen map = open("TfrmRestSiparis");
    answerInput("Serbest Masa notu", std::nullopt);
    map.click("XpnlACT700");
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "a cancelled note opens nothing";

    answerInput("Serbest Masa notu", " ");
    expectMessage("Lütfen bilgi girişi yapınız!");
    answerInput("Serbest Masa notu", "Bar'ın yanı");
    map.click("XpnlACT700");
    EXPECT_TRUE(map.control("tabStoklar").Visible());
    EXPECT_EQ(rows("SELECT DESCRIPTION FROM ACT WHERE ACTID = 700"), QStringList{"Bar'ın yanı"});
}

TEST_F(TableMapScreen, AFreeTableIsReservedWithANoteAndFreedAgain) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT601");
    EXPECT_FALSE(map.control("btnRezerve").Enabled()) << "a table with an order cannot be reserved";
    map.click("btnMasalar");

    map.click("XpnlACT603");
    answerInput("Açıklama", std::nullopt);
    map.click("btnRezerve");
    EXPECT_EQ(count("ORDERS"), 1) << "a cancelled note reserves nothing";

    answerInput("Açıklama", "Yılmaz 20:00");
    expectMessage("Rezervasyon Yapıldı");
    map.click("btnRezerve");
    EXPECT_EQ(box(map, 603), "S1\nYılmaz 20:00");
    EXPECT_EQ(map.control("XpnlACT603").Color(), QColor(255, 255, 0));
    expectFitsTouchScreens(map, "restaurant_table_map_reserved");

    map.click("XpnlACT603");
    EXPECT_EQ(map.text("btnRezerve"), "Rezerve İptal");
    answer(mrYes).to("Eminmisiniz");
    map.click("btnRezerve");
    EXPECT_EQ(box(map, 603), "S1");
    EXPECT_EQ(count("ORDERS"), 1) << "the reservation's order is gone, the other table's stays";
}

/// Drags a box by a distance with the finger, through the window as the user's touch goes.
QRect dragBox(Screen& map, const QString& name, QPoint by) {
    QWidget& box = *map.control(name).widget();
    QWindow* window = box.window()->windowHandle();
    const QPoint from = box.mapTo(box.window(), box.rect().center());
    QTest::mousePress(window, Qt::LeftButton, {}, from);
    QTest::mouseMove(window, from + by / 2);
    QTest::mouseMove(window, from + by);
    QTest::mouseRelease(window, Qt::LeftButton, {}, from + by);
    settleEvents();
    return box.geometry();
}

TEST_F(TableMapScreen, BoxesDraggedByHandKeepTheirPlacesForEveryoneUntilTheDefaultOrderReturns) {
    Screen map = open("TfrmRestSiparis");
    const QRect ordered = map.control("XpnlACT602").widget()->geometry();
    dragBox(map, "XpnlACT602", {300, 10});
    EXPECT_EQ(map.control("XpnlACT602").widget()->geometry(), ordered) << "boxes stay put unless arranged by hand";
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "a drag is no touch on the table";
    EXPECT_EQ(count("USERDESKTOP"), 0);

    MenuItem& arrange = map.form().get<MenuItem>("miMasaKutularnSrala");
    EXPECT_EQ(arrange.Caption(), "Masa Kutularını Manuel Sırala");
    arrange.Click();
    ASSERT_TRUE(arrange.Checked());
    const QRect moved = dragBox(map, "XpnlACT602", {300, 10});
    EXPECT_EQ(moved.topLeft(), ordered.topLeft() + QPoint(300, 10));
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "the dragged table is not opened";
    const QRect corner = dragBox(map, "XpnlACT601", {-2000, -2000});
    EXPECT_EQ(corner.topLeft(), QPoint(1, 1)) << "a box dragged out of its page is kept at its corner";
    EXPECT_THAT(rows("SELECT USERID, FORMNAME, CAPTION, FORMTAG, BUTTONLEFT, BUTTONTOP, FD FROM USERDESKTOP "
                     "ORDER BY FORMNAME"),
                testing::ElementsAre("-1|XpnlACT601||4155|1|1|0",
                                     QString("-1|XpnlACT602||4155|%1|%2|0").arg(moved.left()).arg(moved.top())));
    dragBox(map, "XpnlACT602", {-10, -5});
    EXPECT_EQ(count("USERDESKTOP"), 2) << "a box moved again keeps one place";

    map.click("cbBosMasa").click("cbBosMasa");
    expectFitsTouchScreens(map, "restaurant_table_map_arranged");
    EXPECT_EQ(map.control("XpnlACT602").widget()->geometry().topLeft(), moved.topLeft() - QPoint(10, 5))
        << "the state refresh keeps the place";
    map.click("XpnlACT602");
    EXPECT_TRUE(map.control("tabStoklar").Visible()) << "a touch that does not move still opens the table";
    map.click("btnMasalar");

    // Another user, on another workstation, finds the boxes where they were left.
    closeAllForms();
    session().UserId += 1;
    Screen other = open("TfrmRestSiparis");
    EXPECT_EQ(other.control("XpnlACT601").widget()->geometry().topLeft(), QPoint(1, 1));

    answer(mrNo).to("Varsayılan Sıralamaya Dönülecek! Eminmisiniz?");
    other.form().get<MenuItem>("VarsaylanMasaveStokSralamasnaDn1").Click();
    EXPECT_EQ(count("USERDESKTOP"), 2) << "HAYIR keeps the places";
    answer(mrYes).to("Varsayılan Sıralamaya Dönülecek! Eminmisiniz?");
    expectMessage("İşlem Başarı İle Tamamlandı");
    other.form().get<MenuItem>("VarsaylanMasaveStokSralamasnaDn1").Click();
    EXPECT_EQ(count("USERDESKTOP"), 0);
    other.click("cbBosMasa").click("cbBosMasa");
    EXPECT_EQ(other.control("XpnlACT601").widget()->geometry().topLeft(), QPoint(8, 8))
        << "the boxes return to the order of their page once built again";
}

TEST_F(TableMapScreen, TheMenusOpenTheReportsMinimiseTheScreenAndCloseOnlyWhenAsked) {
    Screen map = open("TfrmRestSiparis");
    for (int time = 0; time < 2; ++time) {
        answerMenu("Raporlar");
        map.click("btnIslemler");
    }
    int reports = 0;
    for (Form* form : allForms())
        reports += form->ClassName() == "TfrmReportClassFast" && form->Showing();
    EXPECT_EQ(reports, 1) << "the open report window comes to the front";
    EXPECT_EQ(findForm("TfrmReportClassFast")->Caption(), "Raporlar - 4160");
    expectFitsTouchScreens(map, "restaurant_table_map_menus");

    // A table's box offers the same commands on its own menu.
    whenShown("TfrmRestAdisyonList", [](Screen list) { list.click("btnCancel"); });
    map.chooseFromMenu("XpnlACT602", "Son 50 Adisyon");

    answerMenu("Ekranı Küçült");
    map.click("btnCikis");
    EXPECT_TRUE(map.form().widget()->window()->isMinimized());
    map.form().widget()->window()->showNormal();

    answer(mrNo).to("Emin misiniz ?");
    answerMenu("Kapat");
    map.click("btnCikis");
    EXPECT_TRUE(map.isOpen()) << "HAYIR keeps the program open";
    answer(mrYes).to("Emin misiniz ?");
    answerMenu("Kapat");
    map.click("btnCikis");
    EXPECT_FALSE(map.isOpen());
}

struct OrderTaking : TableMapScreen {
    OrderTaking() {
        insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 5}, {"CODE", "IZGARA"}});
        insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 6}, {"CODE", "ICECEK"}});
        int id = 40;
        for (const auto& [name, group, price] :
             {std::tuple{"Köfte", "IZGARA", 250.0}, {"Adana Kebap", "IZGARA", 320.0}, {"Ayran", "ICECEK", 15.0}}) {
            insert("STOCK", {{"STOCKID", ++id},
                             {"STOCKNO", QString::number(id)},
                             {"STOCKNAME", name},
                             {"GROUPCODE", group},
                             {"SPECCODE4", "ADİSYON"},
                             {"STATUS", 2},
                             {"VATSALES", 10}});
            insert("STOCKPRICE", {{"STOCKID", id}, {"STOCKPRICETYPEID", 0}, {"PRICE", price}});
        }
        session().EmployeeId = 7;
        // The kitchen's tickets go into a folder, without asking.
        insert("STOCKPRINTERS", {{"STOCKID", 0}, {"GROUPCODE", "IZGARA"}, {"ACTGROUPCODE", ""}, {"PRINTER", "MUTFAK"}});
        WriteSystemIni("Printers", "AdisyonKlasoru", kitchen.path());
        setParameter("YESNO_KOMIADISYONYAZ", "20");
    }

    int tickets() const { return int(QDir(kitchen.path()).entryList({"*.pdf"}, QDir::Files).size()); }

    QTemporaryDir kitchen;

    QStringList lines(Screen& map) { return map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "TOTAL"}); }
};

TEST_F(OrderTaking, AWaiterTakesAnOrderWithATreatAndSavesIt) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604");
    map.click("XpnlSG5");
    map.click("XpnlSTOCK41").click("XpnlSTOCK41").click("XpnlSTOCK42");
    map.click("XpnlSG6").click("XpnlSTOCK43");
    whenShown("TfrmRestArttir", [](Screen dialog) {
        EXPECT_EQ(dialog.edit("edtTOTAL").Text(), "1,00") << "one unit proposed";
        dialog.click("btnOk");
    });
    map.click("btnIkram");
    EXPECT_EQ(lines(map), (QStringList{"Köfte|2|500,00", "Adana Kebap|1|320,00", "Ayran (İkram)|1|0,00"}));
    expectFitsTouchScreens(map, "restaurant_order");

    map.click("btnKaydet");
    EXPECT_EQ(rows("SELECT TOTAL, EMPLOYEEID FROM ORDERS WHERE ACTID = 604"), QStringList{"820.00|7"});
    EXPECT_EQ(count("ORDERSITEM"), 3);
    EXPECT_TRUE(box(map, 604).contains("820,00 TL")) << "back on the map, the table shows its order";

    map.click("XpnlACT604");
    EXPECT_EQ(lines(map).size(), 3) << "the open order comes back";
    map.click("XpnlSG5").click("XpnlSTOCK41");
    EXPECT_EQ(map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "ILAVE", "EMPLOYEENAME"}),
              (QStringList{"Köfte|3|1|Ayşe", "Adana Kebap|1|0|Ayşe", "Ayran (İkram)|1|0|Ayşe"}))
        << "a unit added since the save, and who added each line";
    map.click("btnUrunSil").click("btnUrunSil").click("btnUrunSil");
    EXPECT_EQ(lines(map), (QStringList{"Adana Kebap|1|320,00", "Ayran (İkram)|1|0,00"}));
}

TEST_F(OrderTaking, OptionsNotesQuantityAndGuestsGoWithTheOrder) {
    int item = 0;
    for (const auto& [text, price] : {std::pair{"Acılı", 5.0}, {"Az pişmiş", 0.0}})
        insert("GLBSPECDEF", {{"ROOT", "4156"},
                              {"ROOTFIELD", "OZELLIK"},
                              {"ITEMNO", ++item},
                              {"CODE", QString::number(item)},
                              {"DESCRIPTION", text},
                              {"PRICE", price},
                              {"GROUPCODE1", "IZGARA"}});
    db().execute("UPDATE ACT SET ACTNAME = 'Salon İki' WHERE ACTID = 604");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41");

    whenShown("TfrmRestMiktarYaz", [this](Screen pad) {
        pad.fill("edtMIKTAR", "0");
        expectMessage("Sıfır Miktar Giremezsiniz!");
        pad.click("btnTamam");
        EXPECT_TRUE(pad.isOpen());
        pad.fill("edtMIKTAR", "2").click("cbYarim").click("btnArttir");
        expectFitsTouchScreens(pad, "restaurant_quantity_pad");
        pad.click("btnEkle");
    });
    map.click("btnMiktarYaz");
    EXPECT_EQ(lines(map), QStringList{"Köfte|3,5|875,00"}) << "2.5 added to the one";
    whenShown("TfrmRestMiktarYaz", [](Screen pad) { pad.click("cbTutar").fill("edtTUTAR", "750").click("btnTamam"); });
    map.click("btnMiktarYaz");

    whenShown("TfrmUrunOzellik", [](Screen chooser) {
        dynamic_cast<ListBox&>(chooser.control("lstSecim")).setChecked(0, true);
        expectFitsTouchScreens(chooser, "restaurant_options");
        chooser.click("btnOk");
    });
    map.click("btnOzellik");
    answerInput("Notunuzu Yazınız [Adana Kebap]", "soğansız");
    map.click("XpnlSTOCK42").click("btnSatirNot");
    answerInput("Kaç Kişi", "4");
    map.click("btnKisiSayisi");
    EXPECT_EQ(map.text("lblMasa"), "S2/Salon İki (4 Kişi)") << "the table's number and name, then its guests";
    EXPECT_EQ(lines(map), (QStringList{"Köfte|3|750,00", "  > Acılı|1|5,00", "Adana Kebap [soğansız]|1|320,00"}));
    expectFitsTouchScreens(map, "restaurant_order_options");

    map.click("btnKaydet");
    EXPECT_EQ(rows("SELECT TRANSCODE FROM ORDERS WHERE ACTID = 604"), QStringList{"4"});
    EXPECT_EQ(rows("SELECT DESCRIPTION2 FROM ORDERSITEM WHERE STOCKID = 42"), QStringList{"soğansız"});
    EXPECT_TRUE(box(map, 604).contains("4 Kişi"));
}

TEST_F(OrderTaking, TakingBackWhatWasSavedNeedsTheRightAndThePasswordAndTheLastLineTakesTheOrder) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK41").click("btnKaydet");
    ASSERT_EQ(count("ORDERS", "ACTID = 604"), 1);

    deny(103, 1000024); // an ordinary user, whom the removal password binds
    setParameter("STOKONAYSIFRESI", storedParameterValue("STOKONAYSIFRESI", "1234"));
    map.click("XpnlACT604");
    for (const char* typed : {"12", "1234"}) {
        whenShown("TfrmSifreGiris", [typed](Screen password) { password.fill("edtSifre", typed).click("btnOk"); });
        map.click("btnUrunSil");
    }
    EXPECT_EQ(lines(map), QStringList{"Köfte|1|250,00"}) << "a wrong password takes nothing";

    whenShown("TfrmSifreGiris", [](Screen password) { password.fill("edtSifre", "1234").click("btnOk"); });
    answer(mrNo).to("Sipariş Tamamen Silinecek, eminmisiniz?");
    map.click("btnUrunSil");
    EXPECT_EQ(lines(map), QStringList{"Köfte|1|250,00"});
    whenShown("TfrmSifreGiris", [](Screen password) { password.fill("edtSifre", "1234").click("btnOk"); });
    answer(mrYes).to("Sipariş Tamamen Silinecek, eminmisiniz?");
    map.click("btnUrunSil");
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "the emptied order is gone, and the table is free";
    EXPECT_EQ(count("ORDERS", "ACTID = 604"), 0);
    EXPECT_EQ(count("ORDERSITEM", "RECEIPTID NOT IN (SELECT RECEIPTID FROM ORDERS)"), 0);
    EXPECT_EQ(rows("SELECT QUANTITY FROM DORDERSITEM WHERE ACTID = 604"), QStringList{"2"})
        << "the saved line is archived as removed";

    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK41").click("btnKaydet");
    deny(103, 1000017);
    map.click("XpnlACT604");
    expectMessage("Yetkiniz Yok");
    map.click("btnUrunSil");
    EXPECT_EQ(lines(map), QStringList{"Köfte|2|500,00"}) << "without the right, nothing saved is taken back";
    whenShown("TfrmSifreGiris", [](Screen password) { password.fill("edtSifre", "1234").click("btnOk"); });
    map.click("XpnlSTOCK42").click("btnUrunSil");
    EXPECT_EQ(lines(map), QStringList{"Köfte|2|500,00"}) << "a line not saved yet goes without the right";
}

TEST_F(OrderTaking, TheWindowFillsTheScreenAndItsCommandsMenusAndNamesSuitAFinger) {
    {
        // As the program shows it at its first start.
        const Owned<> program = makeOrderWindow();
        program->Show();
        QApplication::processEvents();
        const QWidget& window = *program->widget();
        EXPECT_TRUE(window.windowState().testFlag(Qt::WindowFullScreen));
        EXPECT_EQ(window.geometry(), window.screen()->geometry());
        Screen(*program).screenshot("masara_first_start");
        answer(mrYes).to("Emin misiniz");
        program->Close();
    }

    db().execute("UPDATE STOCK SET STOCKNAME = 'Mercimek çorbası' WHERE STOCKID = 41");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5");
    const QWidget& product = *map.control("XpnlSTOCK41").widget();
    EXPECT_EQ(map.text("XpnlSTOCK41"), "Mercimek\nçorbası") << "the name goes on to a second line";
    for (const QString& line : map.text("XpnlSTOCK41").split('\n'))
        EXPECT_LE(product.fontMetrics().horizontalAdvance(line), product.width() - 8) << qPrintable(line);
    for (const char* name : {"btnMasalar", "btnKaydet", "btnTahsilat", "btnUrunSil", "btnTahsilatIptal", "XpnlSG5"})
        EXPECT_GE(map.control(name).widget()->height(), product.height()) << name;
    expectFitsTouchScreens(map, "restaurant_order_touch");

    for (const char* name : {"pmKapat", "pmIslemler"}) {
        QMenu menu;
        map.form().get<PopupMenu>(name).fill(menu, [](MenuItem&) {});
        menu.ensurePolished();
        for (QAction* item : menu.actions())
            if (!item->isSeparator()) {
                const QRect place = menu.actionGeometry(item);
                EXPECT_GE(place.height(), product.height()) << qPrintable(item->text());
                // The label whole, beside the column of the tick, which the style draws as wide as four fifths of
                // the item's height.
                EXPECT_GE(place.width(), menu.fontMetrics().horizontalAdvance(QString(item->text()).remove('&')) +
                                             int(place.height() * 0.79))
                    << qPrintable(item->text());
            }
    }
}

TEST_F(OrderTaking, ThePadRefusesANegativeQuantityAsSuchAndKeepsARefusedText) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41");
    whenShown("TfrmRestMiktarYaz", [this](Screen pad) {
        pad.fill("edtMIKTAR", "-2");
        expectMessage("Miktar Eksi Olamaz!");
        pad.click("btnTamam");
        EXPECT_TRUE(pad.isOpen());
        pad.click("btnArttir").click("btnArttir").click("btnArttir");
        EXPECT_EQ(pad.edit("edtMIKTAR").Text(), "1");

        // Typed on the on-screen keyboard, which Masara gives every box of its dialogs, as by the keys.
        giveKeyboards(pad.form());
        whenShown("TfrmKlavye", [](Screen keyboard) { keyboard.fill("edtText", "abc").click("ENTER"); });
        expectMessage("geçerli bir sayı değil");
        pad.clickPicker("edtMIKTAR");
        EXPECT_EQ(pad.edit("edtMIKTAR").Text(), "abc");
        pad.click("btnTamam");
        EXPECT_TRUE(pad.isOpen());
        EXPECT_EQ(pad.edit("edtMIKTAR").Text(), "abc") << "the text stays to be corrected";
        expectMessage("geçerli bir sayı değil");
        // Letters typed by the keys do not go into a number's box; the refused text stays as it was.
        pad.fill("edtMIKTAR", "abd");
        pad.click("btnTamam");
        EXPECT_EQ(pad.edit("edtMIKTAR").Text(), "abc");
        pad.fill("edtMIKTAR", "3").click("btnTamam");
    });
    map.click("btnMiktarYaz");
    EXPECT_EQ(lines(map), QStringList{"Köfte|3|750,00"});

    whenShown("TfrmRestArttir", [this](Screen dialog) {
        whenShown("TfrmKlavye", [](Screen keyboard) { keyboard.fill("edtText", "abc").click("ENTER"); });
        expectMessage("geçerli bir sayı değil");
        dialog.click("btnKlavye");
        EXPECT_EQ(dialog.edit("edtTOTAL").Text(), "abc") << "the dialog's own keyboard keeps it too";
        dialog.close();
    });
    map.click("btnIkram");
    EXPECT_EQ(lines(map), QStringList{"Köfte|3|750,00"});
}

TEST_F(OrderTaking, TheOptionsNamedForACodeAreThoseOfTheProductTouchedLast) {
    insert("GLBSPECDEF", {{"ROOT", "4156"},
                          {"ROOTFIELD", "OZELLIK"},
                          {"ITEMNO", 1},
                          {"CODE", "1"},
                          {"DESCRIPTION", "Acılı"},
                          {"GROUPCODE1", "IZGARA"}});
    insert("GLBSPECDEF", {{"ROOT", "4156"},
                          {"ROOTFIELD", "OZELLIK"},
                          {"ITEMNO", 2},
                          {"CODE", "2"},
                          {"DESCRIPTION", "Buzlu"},
                          {"DESCRIPTION2", "43 içecekler"}});
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSG6").click("XpnlSTOCK43");
    map.clickCell("grdSiparis", 0, "STOCKNAME");
    whenShown("TfrmUrunOzellik", [](Screen chooser) {
        EXPECT_EQ(dynamic_cast<ListBox&>(chooser.control("lstSecim")).Count(), 1)
            << "only the options named for the code of the product touched last";
        dynamic_cast<ListBox&>(chooser.control("lstSecim")).setChecked(0, true);
        chooser.click("btnOk");
    });
    map.click("btnOzellik");
    EXPECT_EQ(lines(map), (QStringList{"Köfte|1|250,00", "  > Buzlu|1|0,00", "Ayran|1|15,00"}))
        << "the option goes with the current line";
    EXPECT_EQ(map.form().widget()->window()->pos(), QPoint(0, 0)) << "the order window keeps the screen's corner";
}

TEST_F(OrderTaking, ANoteADiscountASurchargeAndAHalfPortionChangeTheOrder) {
    insert("GLBSPECDEF", {{"ROOT", "4156"}, {"ROOTFIELD", "FISACIKLAMA"}, {"ITEMNO", 1}, {"DESCRIPTION", "Paket"}});
    insert("STOCK", {{"STOCKID", 44}, {"STOCKNO", "44"}, {"STOCKNAME", "Yarım Köfte"}, {"GROUPCODE", "IZGARA"}});
    insert("STOCKPRICE", {{"STOCKID", 44}, {"STOCKPRICETYPEID", 0}, {"PRICE", 150.0}});
    insert("STOCKALTER", {{"STOCKID", 41}, {"STOCKIDALTER", 44}, {"PRIORITY", 1}});
    db().execute("UPDATE ACT SET SALESDISCRATE = 10 WHERE ACTID = 604");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK42");
    EXPECT_FALSE(map.control("btnYarim").Enabled()) << "the kebap has no half portion";
    map.click("XpnlSTOCK41");
    ASSERT_TRUE(map.control("btnYarim").Enabled());
    map.click("btnYarim");

    whenShown("TfrmUrunOzellik", [](Screen chooser) {
        dynamic_cast<ListBox&>(chooser.control("lstSecim")).ItemIndex = 0;
        chooser.click("btnOk");
    });
    answerInput("Ürün Açıklaması", "Servis hızlı");
    map.click("btnAciklama");

    whenShown("TfrmRestArttir", [](Screen dialog) {
        EXPECT_EQ(dialog.edit("edtTOTAL").Text(), "10,00") << "the table's discount rate";
        EXPECT_FALSE(dialog.control("edtDESCRIPTION").Visible());
        dialog.click("btnOk");
    });
    map.click("btnIndirim");
    whenShown("TfrmRestArttir", [this](Screen dialog) {
        dialog.click("rdTutar").fill("edtTOTAL", "30").focus("edtDESCRIPTION");
        whenShown("TfrmKlavye", [](Screen keyboard) { keyboard.fill("edtText", "Servis").click("ENTER"); });
        dialog.click("btnKlavye");
        expectFitsTouchScreens(dialog, "restaurant_value_dialog");
        dialog.click("btnOk");
    });
    map.click("btnArttir");
    EXPECT_EQ(lines(map), (QStringList{"Adana Kebap|1|320,00", "Yarım Köfte|1|150,00", "Servis|1|30,00"}));
    EXPECT_EQ(map.text("lblFisIndirim"), "İNDİRİM 50,00 TL");
    EXPECT_EQ(map.text("lblKalanTutar"), "Kalan Tutar 450,00 TL");
    expectFitsTouchScreens(map, "restaurant_order_modifiers");

    map.click("btnKaydet");
    EXPECT_EQ(rows("SELECT DESCRIPTION2, DISCOUNT1 FROM ORDERS WHERE ACTID = 604"),
              QStringList{"Servis hızlı|10.00000"});
}

TEST_F(OrderTaking, TickedLinesMoveToTheOrderOfAnotherTable) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK42");
    answer(mrYes).to("Kaydedilecek");
    whenShown("TfrmRestMasaAktar", [](Screen dialog) {
        auto& tables = dynamic_cast<ListBox&>(dialog.control("dbgCari"));
        const auto& list = *qobject_cast<QListWidget*>(tables.widget());
        EXPECT_GE(list.visualItemRect(list.item(0)).height(), TouchHeight) << "a row is large enough for a finger";
        EXPECT_EQ(list.item(0)->background().color(), QColor(255, 0, 0));
        EXPECT_GE(list.verticalScrollBar()->sizeHint().width(), 34) << "and so is the scroll bar";
        EXPECT_EQ(tables.Items().front().text, "B1");
        EXPECT_EQ(tables.Items().front().color, QColor(255, 0, 0)) << "an occupied table is drawn on red";
        EXPECT_FALSE(tables.Items()[1].color.isValid()) << "a free one in the list's own colours";
        dynamic_cast<ListBox&>(dialog.control("grdSiparis")).setChecked(0, false);
        expectFitsTouchScreens(dialog, "restaurant_transfer");
        tables.ItemIndex = 0;
        dialog.click("btnOk");
    });
    const int printed = tickets();
    map.click("btnMasaAktar");
    EXPECT_EQ(tickets(), printed + 1) << "the kitchen gets the target order whole";
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "back on the map";
    EXPECT_EQ(rows("SELECT O.ACTID, I.STOCKID FROM ORDERSITEM I JOIN ORDERS O ON O.RECEIPTID = I.RECEIPTID "
                   "WHERE O.STATUS = 2 ORDER BY O.ACTID"),
              (QStringList{"601|42", "604|41"}))
        << "the kebap joins the open order of B1, the köfte stays";
    EXPECT_TRUE(box(map, 601).contains("320,00 TL")) << "the target's total is that of its lines";
}

TEST_F(OrderTaking, PartOfALineMovesAndATablesOrdersMergeOrOneIsCancelled) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK41");
    answer(mrYes).to("Kaydedilecek");
    whenShown("TfrmRestMasaAktar", [this](Screen dialog) {
        auto& tables = dynamic_cast<ListBox&>(dialog.control("dbgCari"));
        tables.ItemIndex = 1; // B2, free
        dialog.click("rbYeniSiparis");
        dynamic_cast<ListBox&>(dialog.control("grdSiparis")).ItemIndex = 0;
        whenShown("TfrmRestArttir", [](Screen quantity) { quantity.fill("edtTOTAL", "1").click("btnOk"); });
        dialog.click("btnMiktar");
        EXPECT_EQ(dynamic_cast<ListBox&>(dialog.control("grdSiparis")).Items().front().text,
                  "Köfte   1 / 2 x   250,00 TL");
        dialog.click("btnOk");
    });
    map.click("btnMasaAktar");
    EXPECT_EQ(rows("SELECT O.ACTID, I.QUANTITY FROM ORDERSITEM I JOIN ORDERS O ON O.RECEIPTID = I.RECEIPTID "
                   "WHERE O.STATUS = 2 ORDER BY O.ACTID"),
              (QStringList{"602|1", "604|1"}))
        << "one köfte goes to B2, one stays";

    insert("ORDERS", {{"RECEIPTID", 91}, {"ACTID", 601}, {"TRANSTYPE", OrderKind}, {"STATUS", OpenOrder}});
    insert("ORDERSITEM",
           {{"RECEIPTID", 91}, {"ITEMNO", 1}, {"STOCKID", 43}, {"QUANTITY", 2}, {"PRICE", 15.0}, {"TOTAL", 30.0}});
    answer(mrYes).to("ilk siparişte birleşecek");
    whenShown("TfrmRestSiparisSec", [](Screen chooser) {
        EXPECT_EQ(chooser.grid("grdBaslik").rowCount(), 2);
        expectFitsTouchScreens(chooser, "restaurant_order_choice");
        chooser.click("btnSiparisBirlestir");
        EXPECT_EQ(chooser.grid("grdBaslik").rowCount(), 1) << "one order is left on the table";
        EXPECT_EQ(chooser.rows("grdDetay", {"STOCKNAME", "QUANTITY"}), (QStringList{"Ayran|2"}));
        chooser.click("btnOk");
    });
    map.click("XpnlACT601");
    EXPECT_EQ(lines(map), (QStringList{"Ayran|2|30,00"})) << "the merged order is loaded";

    insert("GLBSPECDEF",
           {{"ROOT", "4156"}, {"ROOTFIELD", "IPTALSEBEP"}, {"ITEMNO", 1}, {"DESCRIPTION", "Müşteri vazgeçti"}});
    setUserPassword(session().UserId, "Garson.2026");
    whenShown("TfrmSifreGiris", [](Screen password) { password.fill("edtSifre", "yanlış").click("btnOk"); });
    expectMessage("Hatalı Şifre");
    map.click("btnSiparisIptal");
    whenShown("TfrmSifreGiris", [](Screen password) { password.fill("edtSifre", "Garson.2026").click("btnOk"); });
    whenShown("TfrmRestMasaIptal", [this](Screen cancel) {
        EXPECT_EQ(cancel.grid("grdOrders").rowCount(), 1);
        whenShown("TfrmUrunOzellik", [](Screen reasons) {
            dynamic_cast<ListBox&>(reasons.control("lstSecim")).ItemIndex = 0; // the empty reason
            reasons.click("btnOk");
        });
        cancel.click("btnSil");
        EXPECT_TRUE(cancel.isOpen()) << "without a reason nothing is cancelled";
        whenShown("TfrmUrunOzellik", [](Screen reasons) {
            auto& list = dynamic_cast<ListBox&>(reasons.control("lstSecim"));
            list.ItemIndex = 1;
            expectFitsTouchScreens(reasons, "restaurant_cancel_reasons");
            list.OnDblClick(list); // a double touch takes the reason
        });
        expectFitsTouchScreens(cancel, "restaurant_cancel");
        cancel.click("btnSil");
    });
    map.click("btnSiparisIptal");
    EXPECT_TRUE(map.control("tabMasalar").Visible());
    EXPECT_EQ(rows("SELECT STATUS, DESCRIPTION2 FROM ORDERS WHERE ACTID = 601"), QStringList{"4|Müşteri vazgeçti"});
}

TEST_F(OrderTaking, ADeliveryOrderIsTakenForACustomerFoundByTelephoneAndGoesOutWithACourier) {
    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 3}, {"CODE", "PAKET"}});
    insert("ACT", {{"ACTID", 901}, {"ACTNO", "C1"}, {"ACTNAME", "Ali Veli"}, {"GSM", "0532 111 22 33"}});
    insert("ACT", {{"ACTID", 902}, {"ACTNO", "C2"}, {"ACTNAME", "Ayşe Kaya"}, {"GSM", "0533 999 88 77"}});
    insert("GLBADDRESS",
           {{"GLBADDRESSID", 31}, {"CARDTYPE", 1}, {"CARDID", 901}, {"ADDRESS1", "Gül Sok. 5"}, {"TOWN", "Bornova"}});
    insert("EMPLOYEE", {{"EMPLOYEEID", 12},
                        {"EMPLOYEENAME", "Kurye Can"},
                        {"EMPLOYEETYPE", 1104},
                        {"STATUS", 2},
                        {"SALESEMPLOYEE", true}});
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlMG3");
    ASSERT_TRUE(map.control("tabPaket").Visible());

    whenShown("TfrmRestMusteriAra", [](Screen search) {
        search.fill("edtAra", "111 22");
        EXPECT_EQ(search.rows("grdAra", {"ACTNAME"}), QStringList{"Ali Veli"}) << "found by the mobile number";
        EXPECT_EQ(search.rows("grdAra", {"ACTNAME"}).size(), 1) << "a table is no customer";
        expectFitsTouchScreens(search, "restaurant_customer_search");
        search.click("BTNOK");
    });
    map.click("btnPaketEkle");
    ASSERT_TRUE(map.control("tabStoklar").Visible()) << "the new order is taken on the order page";
    EXPECT_EQ(map.text("lblMasa"), "C1/Ali Veli");
    whenShown("TfraAdresForm", [this](Screen picker) {
        EXPECT_EQ(dynamic_cast<ListBox&>(picker.control("EDTADRESLIST")).Items().front().text, "Gül Sok. 5/Bornova");
        picker.click("btnAdresEkle").fill("edtADDRESS1", "Çiçek Sok. 3").fill("edtTOWN", "Karşıyaka");
        answer(mrYes).to("Yeni Adres kayıt edilsin mi");
        expectFitsTouchScreens(picker, "restaurant_address_picker");
        picker.click("btnKaydet");
    });
    map.click("btnAdres");
    EXPECT_EQ(map.text("lblAddress"), "Çiçek Sok. 3  Karşıyaka") << "the address text ends without a mobile number";
    EXPECT_EQ(rows("SELECT G.ADDRESS1, G.GLBADDRESSTYPE, G.GLBADDRESSNAME, CASE WHEN G.GLBADDRESSNO = 'TA' + "
                   "CONVERT(NVARCHAR(20), G.GLBADDRESSID) THEN 1 ELSE 0 END FROM ORDERS O JOIN GLBADDRESS G ON "
                   "G.GLBADDRESSID = O.ADDRESSID WHERE O.ACTID = 901"),
              QStringList{"Çiçek Sok. 3|3004|Teslimat Adresi|1"})
        << "the order being edited takes the new address";
    map.click("btnKisiSayisi"); // asks nothing: the transaction code marks the delivery order
    map.click("XpnlSG5").click("XpnlSTOCK41").click("btnKaydet");
    ASSERT_TRUE(map.control("tabPaket").Visible()) << "saving leads back to the delivery orders";
    EXPECT_EQ(rows("SELECT TRANSCODE FROM ORDERS WHERE ACTID = 901"), QStringList{"PAKET"});
    EXPECT_EQ(map.rows("grdPaketler", {"ACTNAME", "TOTAL", "ADRES"}),
              QStringList{"Ali Veli|250,00|Çiçek Sok. 3   Karşıyaka"});
    EXPECT_EQ(map.rows("grdPaketSatir", {"STOCKNAME", "QUANTITY"}), QStringList{"Köfte|1"});
    expectFitsTouchScreens(map, "restaurant_delivery");

    whenShown("TfrmRestMusteriAra", [this](Screen search) {
        whenShown("TfrmKlavye", [](Screen keyboard) { keyboard.fill("edtText", "Ayşe").click("ENTER"); });
        search.click("btnKlavye");
        EXPECT_EQ(search.rows("grdAra", {"ACTNAME"}), QStringList{"Ayşe Kaya"}) << "typed on the on-screen keyboard";
        search.click("BTNOK");
    });
    map.click("btnPaketEkle").click("btnMasalar");
    EXPECT_EQ(map.rows("grdPaketler", {"ACTNAME"}), QStringList{"Ali Veli"}) << "an order left empty goes";

    const QString id = map.rows("grdPaketler", {"RECEIPTID"}).value(0);
    map.focus("edtPaketBarkod").type("999999\n");
    EXPECT_EQ(map.rows("grdPaketler", {"SECIM"}), QStringList{"Hayır"}) << "a number not in the list changes nothing";
    map.focus("edtPaketBarkod").type(id + "\n");
    EXPECT_EQ(map.rows("grdPaketler", {"SECIM"}), QStringList{"Evet"}) << "the scanned order is ticked";
    whenShown("TfrmRestPersonelSec", [](Screen couriers) { couriers.click("imgPER12"); });
    map.click("btnPaket");
    EXPECT_EQ(map.text("btnPaket"), "Teslim Edildi");
    EXPECT_EQ(map.rows("grdPaketSevk", {"ACTNAME", "PERSONEL"}), QStringList{"Ali Veli|Kurye Can"});
    EXPECT_EQ(rows("SELECT DELIVERYACTID FROM ORDERS WHERE ACTID = 901 AND DUEDATE IS NOT NULL"), QStringList{"12"});
    const auto slips = [this] { return int(QDir(kitchen.path()).entryList({"*PaketAdres*.pdf"}, QDir::Files).size()); };
    EXPECT_EQ(slips(), 1) << "the courier's slip is printed at once";
    EXPECT_EQ(map.rows("grdPaketSevk", {"SECIM", "YAZDIRILDI"}), QStringList{"Hayır|Evet"})
        << "printed, no longer ticked";

    whenShown("PersonelSec_", [this](Screen couriers) {
        EXPECT_EQ(couriers.text("cbPersonel_"), "Kurye Can") << "the courier of the orders on the way, taken";
        expectFitsTouchScreens(couriers, "restaurant_slip_courier");
        expectMessage("Yazdılacak herhangi bir siparis kayıdı bulunamadı.");
        couriers.click("btnOK");
        EXPECT_FALSE(couriers.isOpen()) << "the window closes once the slip is done";
    });
    map.click("btnSevkFisiYaz");
    whenShown("PersonelSec_", [](Screen couriers) { couriers.click("btnVazgec"); });
    map.click("btnSevkFisiYaz");
    map.click("btnTumunuSec");
    whenShown("PersonelSec_", [this](Screen couriers) {
        answer(mrNo).to("daha önceden yazdırılmış");
        couriers.click("btnOK");
    });
    map.click("btnSevkFisiYaz");
    EXPECT_EQ(slips(), 1) << "only printed orders are ticked, and they are not printed again";
    map.click("btnTumunuSec").click("btnPaket");
    EXPECT_EQ(count("ORDERS", "ACTID = 901 AND DELIVERYDATE IS NOT NULL"), 1) << "delivered";
}

TEST_F(OrderTaking, AnIncomingCallBecomesADeliveryOrderForTheCallersAddress) {
    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 3}, {"CODE", "PAKET"}});
    insert("ACT", {{"ACTID", 901}, {"ACTNO", "C1"}, {"ACTNAME", "Ali Veli"}, {"GSM", "0532 111 22 33"}});
    insert("GLBADDRESS", {{"GLBADDRESSID", 31},
                          {"CARDTYPE", 1},
                          {"CARDID", 901},
                          {"GLBADDRESSNO", "1"},
                          {"GLBADDRESSNAME", "Ev"},
                          {"ADDRESS1", "Gül Sok. 5"},
                          {"TOWN", "Bornova"}});
    insert("GLBADDRESS", {{"GLBADDRESSID", 32},
                          {"CARDTYPE", 1},
                          {"CARDID", 901},
                          {"GLBADDRESSNO", "2"},
                          {"GLBADDRESSNAME", "İş"},
                          {"ADDRESS1", "İş yeri"},
                          {"TOWN", "Alsancak"}});
    const QTemporaryDir folder;
    const QString socket = folder.filePath("cid");
    WriteSystemIni("Restaurant", "CallerIdSocket", socket);
    Screen map = open("TfrmRestSiparis");
    EXPECT_TRUE(map.control("imgPhone").Visible()) << "the telephone shows that calls are heard";
    expectFitsTouchScreens(map, "restaurant_table_map_calls");

    QLocalSocket device;
    device.connectToServer(socket);
    ASSERT_TRUE(device.waitForConnected(2000));
    device.write("01\t1\t5329998877\t30.12 20:14\t\n01\t1\t05321112233\t30.12 20:15\t\n");
    device.flush();
    Form* panel = nullptr;
    for (QDeadlineTimer until(3000); count("RESTCALLLOG") < 2 && !until.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(count("RESTCALLLOG"), 2);
    panel = findForm("frmArayanPanel");
    ASSERT_TRUE(panel);
    Screen calls{*panel};
    // Each call has a panel of its own under its header, the newest on top; "+" marks an open one.
    const auto callPanels = [panel] {
        QStringList shown;
        for (const Control* call : panel->get<Container>("_PanelGroup").controls())
            shown << call->get<Control>("btnBaslik").Caption() +
                         (call->get<Control>("pnlIcerik").Visible() ? " +" : "");
        return shown;
    };
    EXPECT_EQ(callPanels(), (QStringList{"Tel : 05321112233 - (Ali Veli) +", "Tel : 5329998877 - ()"}))
        << "the newest call is open, the older one folded";
    auto& blink = panel->get<Timer>("glbTimer");
    blink.OnTimer(blink);
    const auto ringing = [panel](size_t call) {
        return panel->get<Container>("_PanelGroup").controls().at(call)->get<TupLabel>("pLabel").FontColor();
    };
    EXPECT_EQ(ringing(0), QColor(Qt::white)) << "the open call blinks";
    EXPECT_EQ(ringing(1), QColor(Qt::black)) << "a folded one does not";
    EXPECT_FALSE(calls.control("btnCariKartAc").Enabled()) << "the caller has an account";
    EXPECT_EQ(calls.text("EDTADRESLIST"), "1-Ev") << "the caller's first address is taken";
    calls.fill("EDTADRESLIST", "2-İş");
    EXPECT_EQ(calls.text("pnlArayanBilgisi"), "05321112233\nAli Veli\nİş yeri")
        << "the address chosen shows with the caller";
    expectFitsTouchScreens(calls, "restaurant_call_panel");
    calls.click("btnSiparisAl");
    ASSERT_TRUE(map.control("tabStoklar").Visible());
    EXPECT_EQ(map.text("lblMasa"), "C1/Ali Veli");
    EXPECT_EQ(rows("SELECT ACTID, ADDRESSID, TRANSCODE FROM ORDERS WHERE ACTID = 901"), QStringList{"901|32|PAKET"});
    EXPECT_EQ(callPanels(), QStringList{"Tel : 5329998877 - ()"}) << "the call of the order is gone without a question";
    answer(mrNo).to("Tüm çağrılar listeden silinsin mi ?");
    calls.click("Button1");
    EXPECT_EQ(callPanels(), QStringList{"Tel : 5329998877 - ()"}) << "closing the list asks about the call left";
    panel->Show();

    whenShown("TfrmCariKart", [](Screen card) {
        EXPECT_EQ(CardDriver{card}["GSM"].AsString(), "5329998877") << "the caller's number";
        expectFitsTouchScreens(card, "restaurant_account_card");
        CardDriver{card}.enter({{"ACTNO", "120.050"}, {"ACTNAME", "Yeni Arayan"}}).save().close();
    });
    calls.click("Tel : 5329998877 - ()").click("btnCariKartAc"); // the unknown first caller is the one left
    EXPECT_EQ(rows("SELECT A.ACTNAME, O.TRANSCODE FROM ORDERS O JOIN ACT A ON A.ACTID = O.ACTID WHERE A.ACTNO = "
                   "'120.050'"),
              QStringList{"Yeni Arayan|PAKET"})
        << "saving the card makes the delivery order at once";
    map.click("btnMasalar").click("btnPaketMasalar").click("XpnlACT601");
    Control& address = map.control("lblAddress");
    address.OnDblClick(address); // on a table's order: a test call
    EXPECT_EQ(callPanels(), QStringList{"Tel : 5333xxxxxx - () +"});
    answer(mrNo).to("\"Tel : 5333xxxxxx - () listeden silinsin mi ?");
    calls.click("btnKapat");
    EXPECT_EQ(callPanels(), QStringList{"Tel : 5333xxxxxx - ()"}) << "a call kept stays, folded";
    answer(mrYes).to("Tüm çağrılar listeden silinsin mi ?");
    calls.click("Button1");
    EXPECT_TRUE(callPanels().isEmpty()) << "closing the list asks, and clears it";
    map.click("btnMasalar").click("XpnlMG3");
    whenShown("TfrmResLogKayitlar", [](Screen log) {
        EXPECT_EQ(log.rows("grdLog", {"PHONENUMBER", "OTHERTEXT"}),
                  (QStringList{"5329998877|Bulunamadı...", "05321112233|Ali Veli", "5333xxxxxx|Bulunamadı..."}));
        expectFitsTouchScreens(log, "restaurant_call_log");
        log.click("btnCancel");
    });
    map.click("btnAramaKayitlari");
}

TEST_F(OrderTaking, ACommandNeedsItsRightOfTheRestaurant) {
    for (const int code : {1000014, 1000015, 1000016, 1000019, 1000021, 1000023})
        deny(103, code);
    Screen map = open("TfrmRestSiparis");
    EXPECT_FALSE(map.control("pnlSatisBilgi").Visible()) << "the sales of the tables are not shown";
    map.click("XpnlACT604");
    for (const char* name : {"btnRezerve", "btnTahsilat", "btnAdisyon"})
        EXPECT_FALSE(map.control(name).Enabled()) << name;
    EXPECT_FALSE(map.control("btnSiparisIptal").Enabled());
    EXPECT_FALSE(map.control("btnIndirim").Enabled());
    EXPECT_TRUE(map.control("btnArttir").Enabled()) << "the surcharge has a right of its own";
}

TEST_F(OrderTaking, APrintedBillTakesNoMoreProducts) {
    insert("REPORTHISTORY", {{"MASTERKEYVALUE", 90}, {"REPORTNAME", "Adisyon.fr3"}});
    Screen map = open("TfrmRestSiparis");
    EXPECT_EQ(map.control("XpnlACT601").Color(), QColor(0, 255, 0));
    map.click("XpnlACT601").click("XpnlSG5");
    expectMessage("masaya ürün ilavesi yapamazsınız");
    map.click("XpnlSTOCK41");
    EXPECT_TRUE(lines(map).isEmpty());
    expectMessage("Hesap zaten kaydedilmiş. \r\nÖnceki hesabı tahsil etmeden, mevcut hesabı kaydemezsiniz.");
    map.click("btnKaydet");
    EXPECT_TRUE(map.control("tabStoklar").Visible()) << "nothing is saved over the printed bill";

    setParameter("YESNO_HESSIPARISAL", "20");
    map.click("XpnlSTOCK41");
    EXPECT_EQ(lines(map), QStringList{"Köfte|1|250,00"}) << "the company takes orders after the bill";
}

TEST_F(OrderTaking, AProductWithGradesIsTakenByTheGradesCounted) {
    for (const auto& [id, name, price] : {std::tuple{1, "Tek", 250.0}, {2, "Duble", 450.0}}) {
        insert("STOCKGRADEDEF", {{"GRADEID", id}, {"GRADENAME", name}});
        insert("STOCKGRADE", {{"STOCKID", 41}, {"GRADEID", id}, {"PRICE", price}, {"QUANTITY", 1.0}});
    }
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5");
    whenShown("TfrmUrunOzellik", [](Screen grades) {
        auto& list = dynamic_cast<ListBox&>(grades.control("lstSecim"));
        list.ItemIndex = 1;
        grades.click("btnArti").click("btnArti");
        list.ItemIndex = 0;
        grades.click("btnArti").click("btnArti").click("btnEksi");
        EXPECT_EQ(list.Items()[1].text, "2 x  Duble   450,00 TL");
        expectFitsTouchScreens(grades, "restaurant_grades");
        grades.click("btnOk");
    });
    map.click("XpnlSTOCK41");
    EXPECT_EQ(lines(map), (QStringList{"Köfte Tek|1|250,00", "Köfte Duble|2|900,00"}));
    whenShown("TfrmUrunOzellik", [](Screen grades) {
        dynamic_cast<ListBox&>(grades.control("lstSecim")).ItemIndex = 1;
        grades.click("btnArti").click("btnOk");
    });
    map.click("XpnlSTOCK41");
    EXPECT_EQ(lines(map), (QStringList{"Köfte Tek|1|250,00", "Köfte Duble|3|1.350,00"})) << "the grade's line grows";
    whenShown("TfrmUrunOzellik", [](Screen grades) { grades.click("btnArti").click("btnCancel"); });
    map.click("XpnlSTOCK41");
    EXPECT_EQ(lines(map).size(), 2) << "ÇIKIŞ takes nothing";
    map.click("btnKaydet");
    EXPECT_THAT(rows("SELECT GRADEID, QUANTITY FROM ORDERSITEM WHERE STOCKID = 41 ORDER BY GRADEID"),
                testing::ElementsAre("1|1", "2|3"));
}

TEST_F(OrderTaking, AGroupsSubgroupsNarrowItsProducts) {
    insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "SPECCODE1"}, {"ITEMNO", 3}, {"CODE", "ACILI"}});
    db().execute("UPDATE STOCK SET SPECCODE1 = 'ACILI' WHERE STOCKID = 42");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5");
    EXPECT_TRUE(map.control("pnlStokAltGrup").Visible());
    EXPECT_TRUE(map.control("XpnlSTOCK41").Visible());
    map.click("XpnlSGA3");
    EXPECT_EQ(map.text("lblUrunGrup"), "ÜRÜN ALT GRUPLARI [ACILI]");
    EXPECT_FALSE(map.control("XpnlSTOCK41").Visible());
    EXPECT_TRUE(map.control("XpnlSTOCK42").Visible());
    expectFitsTouchScreens(map, "restaurant_subgroups");
    map.click("XpnlSTOCK42");
    EXPECT_EQ(lines(map), QStringList{"Adana Kebap|1|320,00"});
    map.click("XpnlSG6");
    EXPECT_FALSE(map.control("pnlStokAltGrup").Visible()) << "a group without subgroups shows none";
}

TEST_F(OrderTaking, AnOrderWithPaymentsMovesOnlyOnceTheyAreCancelled) {
    insert("ORDERSITEM",
           {{"RECEIPTID", 90}, {"ITEMNO", 1}, {"STOCKID", 41}, {"QUANTITY", 2}, {"PRICE", 250.0}, {"TOTAL", 500.0}});
    insert("RESTTAHSIL", {{"RECEIPTID", 90}, {"TRANSTYPE", 103}});
    insert("RESTTAHSILPARA", {{"RECEIPTID", 90}, {"TRANSTYPE", 103}, {"ITEMNO", 1}, {"TOTAL", 100.0}});
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT601");
    const QString question =
        "Masada tahsilat olduğu için aktarma yapılamaz!\rTahsilatları iptal edip aktarmak istiyormuzunuz!";
    answer(mrNo).to(question);
    map.click("btnMasaAktar");
    EXPECT_EQ(count("RESTTAHSILPARA"), 1) << "HAYIR keeps the payments and moves nothing";

    answer(mrYes).to(question);
    answer(mrYes).to("Kaydedilecek");
    whenShown("TfrmRestMasaAktar", [](Screen dialog) { dialog.click("btnCancel"); });
    map.click("btnMasaAktar");
    EXPECT_EQ(count("RESTTAHSILPARA") + count("RESTTAHSIL"), 0) << "EVET cancels them before the transfer";
}

TEST_F(OrderTaking, TheBillAndTheKitchenTicketsOpenInTheDesignerWithTheOrdersData) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41");
    for (const char* entry : {"miAdisyonTasarla", "miYeniAdisyon"}) {
        QStringList elements;
        whenShown("TfrmReportDesigner", [&elements, entry](Screen designer) {
            elements = designer.rows("tvOgeler", {"CAPTION"});
            expectFitsTouchScreens(designer, QString("restaurant_designer_") + entry);
            designer.click("btnKapat");
        });
        map.form().get<MenuItem>(entry).Click();
        EXPECT_FALSE(elements.isEmpty()) << entry << " opened no template in the designer";
    }
    EXPECT_EQ(count("ORDERS", "ACTID = 604"), 1) << "a new order is saved before its ticket is designed";
}

TEST_F(OrderTaking, AFailedSaveStaysOnTheOrder) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK41");
    db().execute("ALTER TABLE ORDERSITEM ADD CONSTRAINT CK_TEST_QUANTITY CHECK (QUANTITY < 2)");
    expectMessage("Hata");
    map.click("btnKaydet");
    EXPECT_EQ(count("ORDERS"), 1) << "nothing of the order is saved";
    EXPECT_EQ(lines(map), QStringList{"Köfte|2|500,00"}) << "the order stays on the screen";
    EXPECT_EQ(tickets(), 0) << "the kitchen hears of nothing that was not saved";

    db().execute("ALTER TABLE ORDERSITEM DROP CONSTRAINT CK_TEST_QUANTITY");
    map.click("btnKaydet");
    EXPECT_EQ(count("ORDERSITEM"), 1);
    EXPECT_EQ(tickets(), 1);
}

TEST_F(OrderTaking, TypedLinesStayUntilTheyAreSavedOrGivenUp) {
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("btnMasalar");
    EXPECT_TRUE(map.control("tabMasalar").Visible()) << "a table left as it was opened asks nothing";

    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK41");
    answer(mrNo).to("Masaya eklenenler kaydedilmedi. Kaydedilsin mi?");
    answer(mrNo).to("Kaydedilmeyenler silinecek. Emin misiniz?");
    map.click("btnMasalar");
    EXPECT_TRUE(map.control("tabStoklar").Visible()) << "HAYIR twice stays on the order";
    EXPECT_EQ(lines(map), QStringList{"Köfte|2|500,00"});

    answer(mrYes).to("Masaya eklenenler kaydedilmedi. Kaydedilsin mi?");
    map.click("btnMasalar");
    EXPECT_TRUE(map.control("tabMasalar").Visible());
    EXPECT_EQ(tickets(), 1) << "saved as KAYDET saves, with the kitchen's ticket";
    map.click("XpnlACT604");
    EXPECT_EQ(lines(map), QStringList{"Köfte|2|500,00"}) << "the table comes back with its lines";

    map.click("XpnlSTOCK42");
    answer(mrNo).to("Masaya eklenenler kaydedilmedi. Kaydedilsin mi?");
    answer(mrYes).to("Kaydedilmeyenler silinecek. Emin misiniz?");
    map.click("btnMasalar");
    map.click("XpnlACT604");
    EXPECT_EQ(lines(map), QStringList{"Köfte|2|500,00"}) << "what was given up is gone, what was saved stays";
}

TEST_F(OrderTaking, ANewOrderTakesTheDiscountOfItsTablesAccount) {
    db().execute("UPDATE ACT SET SALESDISCRATE = 10, INVOICEDISCRATE2 = 5 WHERE ACTID = 604");
    db().execute("UPDATE ACT SET INVOICEDISCRATE2 = 5 WHERE ACTID = 603");
    Screen map = open("TfrmRestSiparis");
    for (const int table : {604, 603}) {
        map.click("XpnlACT" + QString::number(table)).click("XpnlSG5").click("XpnlSTOCK41");
        map.click("btnKaydet");
    }
    EXPECT_EQ(rows("SELECT ACTID, DISCOUNT1 FROM ORDERS WHERE ACTID IN (603, 604) ORDER BY ACTID"),
              (QStringList{"603|5.00000", "604|10.00000"}));
    map.click("XpnlACT604");
    EXPECT_EQ(map.text("lblFisIndirim"), "İNDİRİM 25,00 TL");
}

TEST_F(OrderTaking, TheBarcodeBoxTakesAProductsCodeOrAScalesSaleFile) {
    QTemporaryDir scale;
    WriteSystemIni("Tolvane", "DosyaYoluTerazi", scale.path() + "/");
    QFile file(scale.filePath("SS7.xml"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<NewDataSet><Table><STOCKID>43</STOCKID><STOCKNAME>Ayran</STOCKNAME><QUANTITY>2</QUANTITY>"
               "<PRICE>15</PRICE><TOTAL>30</TOTAL></Table></NewDataSet>");
    file.close();
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604");
    map.focus("edtBarkod").type("41").press("Enter");
    EXPECT_EQ(lines(map), QStringList{"Köfte|1|250,00"}) << "by its number, at the program's price";
    EXPECT_EQ(map.edit("edtBarkod").Text(), "") << "the box is ready for the next code";
    expectMessage("Stok Bulunamadı");
    map.focus("edtBarkod").type("XYZ").press("Enter");
    map.focus("edtBarkod").type("SS7").press("Enter");
    EXPECT_EQ(lines(map), (QStringList{"Köfte|1|250,00", "Ayran|2|30,00"}));
    expectMessage("Bu Barkod Daha Önce Okundu..");
    map.focus("edtBarkod").type("ss7").press("Enter");
    map.click("btnKaydet");
    EXPECT_FALSE(QFile::exists(scale.filePath("SS7.xml"))) << "the sale file goes once its lines are saved";
    EXPECT_EQ(count("ORDERSITEM"), 2);
}

TEST_F(OrderTaking, WithTheSwitchATablesAccountGivesThePriceOfItsPriceType) {
    insert("STOCKPRICE", {{"STOCKID", 41}, {"STOCKPRICETYPEID", 4}, {"PRICE", 200.0}});
    db().execute("UPDATE ACT SET STOCKPRICETYPEID = 4 WHERE ACTID IN (603, 604)");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK42");
    EXPECT_EQ(lines(map), (QStringList{"Köfte|1|250,00", "Adana Kebap|1|320,00"})) << "the switch is off";
    map.click("btnKaydet");
    setParameter("YESNO_FIYATLARICARIDENGETIR", "20");
    map.click("XpnlACT603").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK42");
    EXPECT_EQ(lines(map), (QStringList{"Köfte|1|200,00", "Adana Kebap|1|320,00"}))
        << "the account's type where it prices the product, the program's elsewhere";
}

TEST_F(OrderTaking, APriceKeptWithoutVatIsSoldWithItsVat) {
    for (const auto& [id, vatIncluded] : {std::pair{3, false}, {4, true}})
        insert("STOCKPRICETYPE", {{"STOCKPRICETYPEID", id},
                                  {"STOCKPRICETYPENO", QString::number(id)},
                                  {"STOCKPRICETYPENAME", QString::number(id)},
                                  {"STOCKPRICETYPETYPE", 1700},
                                  {"VATINOUT", vatIncluded}});
    insert("STOCKPRICE", {{"STOCKID", 41}, {"STOCKPRICETYPEID", 3}, {"PRICE", 450.0}});
    insert("STOCKPRICE", {{"STOCKID", 42}, {"STOCKPRICETYPEID", 4}, {"PRICE", 300.0}});
    insert("STOCKPRICE", {{"STOCKID", 43}, {"STOCKPRICETYPEID", 3}, {"PRICE", 4.55}});
    db().execute("UPDATE ACT SET STOCKPRICETYPEID = 4 WHERE ACTID = 604");
    setParameter("STOCKPRICETYPE_101", "3");
    setParameter("YESNO_FIYATLARICARIDENGETIR", "20");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5").click("XpnlSTOCK41").click("XpnlSTOCK42");
    map.click("XpnlSG6").click("XpnlSTOCK43");
    EXPECT_EQ(map.rows("grdSiparis", {"STOCKNAME", "QUANTITY", "PRICE", "TOTAL"}),
              (QStringList{"Köfte|1|495,00|495,00", "Adana Kebap|1|300,00|300,00", "Ayran|1|5,01|5,01"}))
        << "450,00 and its 10 % of VAT; the account's type holds its price with VAT; 5,005 rounds up to the kuruş";
    map.form().widget()->window()->resize(1366, 768);
    map.screenshot("restaurant_price_without_vat");
}

TEST_F(OrderTaking, AMissingWaiterOrPriceTypeIsToldWhereItIsSetAndCountsWithoutARestart) {
    session().EmployeeId = 0;
    db().execute("UPDATE STOCKPRICE SET STOCKPRICETYPEID = 3 WHERE STOCKID = 41");
    Screen map = open("TfrmRestSiparis");
    map.click("XpnlACT604").click("XpnlSG5");
    expectMessage(
        "Kullanıcıya Bağlı Personel Tanımı Bulunamadı\r\nSipariş, kullanıcıya bağlı personel adına alınır: "
        "Genel > Tanımlar > Personel Tanımları'nda personelin \"Kullanıcısı\" alanına bu kullanıcıyı seçiniz.");
    map.click("XpnlSTOCK41");
    EXPECT_TRUE(lines(map).isEmpty());

    db().execute("UPDATE EMPLOYEE SET USERID = :UI WHERE EMPLOYEEID = 7", session().UserId);
    for (int touch = 0; touch < 2; ++touch) {
        expectMessage("Satış Yönetimi > Ayarlar, \"Satış Fatura\" sayfasındaki \"Fiyat Tipi\" ile seçilir.");
        map.click("XpnlSTOCK41");
    }
    EXPECT_TRUE(lines(map).isEmpty()) << "no line at no price";

    db().execute("UPDATE UPSYSPARAM SET PARAMVALUE = '3' WHERE PARAMNAME = 'STOCKPRICETYPE_101'");
    map.click("XpnlSTOCK41");
    EXPECT_EQ(lines(map), QStringList{"Köfte|1|250,00"});
    EXPECT_EQ(rows("SELECT EMPLOYEEID FROM ORDERS WHERE ACTID = 604"), QStringList{}) << "nothing was saved";
}

struct NewRestaurant : CompanyTest {};

TEST_F(NewRestaurant, AnEmptyMapSaysHowTablesAndProductsAreDefinedAndTakesThemWithoutARestart) {
    Screen map = open("TfrmRestSiparis");
    EXPECT_TRUE(map.control("lblMasaYok").Visible());
    EXPECT_TRUE(map.text("lblMasaYok").contains("Restaurant Takip > Masa Tanımları'nda \"Yeni\" ile oluşturulur"));
    expectFitsTouchScreens(map, "restaurant_empty_map");

    insert("GLBSPECDEF", {{"ROOT", "VE_ACT"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 1}, {"CODE", "SALON"}});
    insert("ACT", {{"ACTID", 1}, {"ACTNO", "S1"}, {"ACTNAME", "S1"}, {"GROUPCODE", "SALON"}, {"SPECCODE4", "MASA"}});
    map.click("cbBosMasa").click("cbBosMasa");
    EXPECT_FALSE(map.control("lblMasaYok").Visible());
    EXPECT_TRUE(map.control("XpnlMG1").Visible()) << "the new group is offered";
    map.click("XpnlACT1");
    ASSERT_TRUE(map.control("tabStoklar").Visible());
    EXPECT_TRUE(map.control("lblUrunYok").Visible());
    EXPECT_TRUE(map.text("lblUrunYok").contains("\"Özel Kod 4\" alanına ADİSYON yazılır"));
    expectFitsTouchScreens(map, "restaurant_empty_products");

    insert("GLBSPECDEF", {{"ROOT", "VE_STOCK"}, {"ROOTFIELD", "GROUPCODE"}, {"ITEMNO", 5}, {"CODE", "ÇORBA"}});
    insert("STOCK", {{"STOCKID", 1},
                     {"STOCKNO", "1"},
                     {"STOCKNAME", "Mercimek çorbası"},
                     {"GROUPCODE", "ÇORBA"},
                     {"SPECCODE4", "ADİSYON"},
                     {"STATUS", 2}});
    map.click("btnMasalar").click("XpnlACT1");
    EXPECT_FALSE(map.control("lblUrunYok").Visible());
    EXPECT_TRUE(map.control("XpnlSG5").Visible());
}

} // namespace
} // namespace kavrel::restaurant
