#include "core/messages/small_windows.h"
#include "core/messages/status.h"
#include "forms/addresses/address_frame.h"
#include "forms/dialogs/report_name_dialog.h"
#include "forms/dialogs/value_search.h"
#include "forms/pictures/magnifier.h"
#include "forms/pictures/picture_window.h"
#include "tests/support/company/company_test.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>

namespace kavrel {
namespace {

using testing::ElementsAre;

struct Host final : Form {
    TupMemoryData& record = add<TupMemoryData>("record").with({{"ACTID", ftInteger}, {"ADDRESSID", ftInteger}});
    TupTextEdit& edit = add<TupTextEdit>("edtText");
    TfraAdresFrame& address = add<TfraAdresFrame>("fraAdres");

    void define() override {
        record.Open();
        address.bind(record["ADDRESSID"], record["ACTID"]);
        layout({Edit{edit, "Metin"}, address});
    }
};

using SmallWindows = CompanyTest;

TEST_F(SmallWindows, ProgressCanBeStoppedUntilItCloses) {
    TupQuery units("SELECT * FROM STOCKUNIT");
    ProgressShow({.caption = "Çalışıyor", .max = 3, .data = &units});
    ProgressStep("Çalışıyor", 1, &units);
    EXPECT_FALSE(ProgressStopRequested());
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == "frmProgressForm")
            window->findChild<QPushButton*>()->click();
    }
    ProgressStep("Çalışıyor", 2, &units);
    EXPECT_TRUE(ProgressStopRequested());
    ProgressStep("Çalışıyor", 3, &units);
    EXPECT_FALSE(ProgressStopRequested());
}

TEST_F(SmallWindows, TheChildLineShowsTheRecordsOfAStepOnlyInAnOpenWindow) {
    const auto shownWindow = []() -> QWidget* {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "frmProgressForm" && window->isVisible())
                return window;
        return nullptr;
    };
    ProgressChild("1 - 120.01 Aktarılıyor", 1, 2);
    EXPECT_EQ(shownWindow(), nullptr);
    ProgressShow("Yazar Kasaya Veri Gönderiliyor", 2);
    ProgressChild("1 - 120.01 Aktarılıyor", 1, 2);
    ASSERT_NE(shownWindow(), nullptr);
    const auto* line = shownWindow()->findChild<QLabel*>("lblChild");
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text(), "1 - 120.01 Aktarılıyor");
    ProgressShow("Sonraki adım", 2);
    EXPECT_FALSE(line->isVisible()) << "a new step starts without the records of the one before";
    ProgressClose();
}

TEST_F(SmallWindows, TheCharacterMapTypesIntoTheFocusedEdit) {
    auto host = open<Host>().focus("edtText");
    whenShown("TfrmSimgeler", [](Screen map) {
        map.clickCell("grdSimge", 3, "F6").screenshot("character_map");
        EXPECT_EQ(map.text("lblKisayol"), "Kısayolu : Alt + 0066");
        map.click("btnOk");
    });
    ShowIconPicker();
    EXPECT_EQ(host.text("edtText"), "B");
}

TEST_F(SmallWindows, AReportNameIsAPlainFileName) {
    for (const auto& [typed, file] : {std::pair{"Ekstre", "Ekstre.fr3"}, {"A.FR3", "A.FR3"}}) {
        whenShown("TfrmReportName", [name = typed](Screen dialog) { dialog.fill("REPORTNAME", name).click("btnOk"); });
        EXPECT_EQ(askReportNames()->fileName, file);
    }
}

TEST_F(SmallWindows, TheValueSearchListsEachMatchOnce) {
    int id = 0;
    for (const char* name : {"Kalem", "Kalem", "Kasım", "Silgi"})
        insert("STOCK", {{"STOCKID", ++id}, {"STOCKNO", QString::number(id)}, {"STOCKNAME", name}});
    auto host = open<Host>().fill("edtText", "ka*m");
    CustomEdit& edit = host.edit("edtText");
    ShowReportQuickSearch("SELECT STOCKNAME FROM STOCK", edit, "STOCKNAME", edit);
    Screen list(*findForm("TfrmReportQuickSearch"));
    EXPECT_THAT(list.rows(), ElementsAre("Kalem", "Kasım"));
    EXPECT_THAT(list.fill("EDTSEARCHTEXT", "si").click("BTNSEARCH").rows("grdHizli"), ElementsAre("Silgi"));
    EXPECT_THAT(list.fill("EDTSEARCHTEXT", "").click("BTNSEARCH").rows("grdHizli"), ElementsAre("Silgi"))
        << "an empty box searches for what was searched last";
    list.focus("grdHizli").press("Enter");
    EXPECT_EQ(edit.Text(), "Silgi");
}

TEST_F(SmallWindows, TheAddressFrameShowsOnlyTheCardsAddresses) {
    for (const auto& [id, card, city] : {std::tuple{1, 7, "Bursa"}, {2, 7, "İzmir"}, {3, 8, "Van"}})
        insert("GLBADDRESS", {{"GLBADDRESSID", id},
                              {"CARDTYPE", 1},
                              {"CARDID", card},
                              {"CITY", city},
                              {"GLBADDRESSNAME", QString(city) + " şubesi"}});
    auto screen = open<Host>();
    Host& host = screen.as<Host>();
    host.record.append({{"ACTID", 7}, {"ADDRESSID", 3}});
    host.address.AdresDuzenle();
    EXPECT_EQ(host.address.qryAdres["CITY"].AsString(), "");
    host.address.EDTADRESLIST.SetFocus();
    screen.type("İzmir şubesi\t").screenshot("address_frame");
    EXPECT_EQ(host.record["ADDRESSID"].AsInteger(), 2);
    EXPECT_EQ(host.address.qryAdres["CITY"].AsString(), "İzmir");
}

TEST_F(SmallWindows, PicturesAreShownInTurn) {
    for (const auto& [number, colour] : {std::pair{1, Qt::red}, {2, Qt::blue}}) {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(colour);
        QBuffer bytes;
        picture.save(&bytes, "PNG");
        insert("GLBPICTURES", {{"ROOT", 401}, {"ROOTID", 7}, {"ITEMNO", number}, {"PICTURE", bytes.data()}});
    }
    whenShown("TfrmResimZoomGlb", [](Screen window) {
        const QImage shown = window.click("BTNNext").screenshot("picture_window");
        EXPECT_EQ(shown.pixelColor(shown.rect().center()), QColor(Qt::blue));
        window.click("BTNKapat");
    });
    ResimAcG(401, 7);
    EXPECT_EQ(magnifiedPart({0, 0}, {147, 144}, 8, {800, 600}), QRect(0, 0, 18, 18));
    EXPECT_EQ(magnifiedPart({400, 300}, {154, 150}, 2, {800, 600}), QRect(362, 262, 76, 76)) << "38.5 and 37.5 give 38";
}

} // namespace
} // namespace kavrel
