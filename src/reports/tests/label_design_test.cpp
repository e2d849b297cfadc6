// Label definitions and their pictures, kept per company and printed as a test; and the information slip's settings.
#include "core/messages/catalogue.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_registry.h"
#include "core/settings/settings.h"
#include "platform/data/dataset.h"
#include "platform/os/files.h"
#include "platform/ui/controls/menu.h"
#include "platform/ui/edits/edits.h"
#include "shell/menu/menu_library.h"
#include "tests/support/cards/card_driver.h"
#include "tests/support/shell/main_window_driver.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

namespace kavrel {
namespace {

using testing::ElementsAre;

class LabelDesign : public CompanyTest {
protected:
    LabelDesign() {
        IniWriteString("ComPortSetBD", "YaziciVar", "E");
        IniWriteString("ComPortSetBD", "PortNo", printed());
    }

    static CardDriver openDesign() {
        ExecuteForm(nullptr, "actfrmBarkodDizayn", 327);
        return Screen(*findForm("TfrmBarkodDizayn"));
    }
    QString printed() const { return folder.filePath("etiket.prn"); }
    static QString stored(int labelNo) {
        return db().scalar("SELECT DIZANY FROM LABELPRINT WHERE COMPANYID = 11 AND LABELNO = :NO", labelNo).toString();
    }

    QTemporaryDir folder;
};

TEST_F(LabelDesign, ADefinitionOfTheCompanyIsTypedSavedAndPrintedAsATest) {
    insert("LABELPRINT", {{"COMPANYID", 99}, {"LABELNO", 1}, {"DESCRIPTION", "Başka şirket"}, {"DIZANY", "YABANCI"}});
    auto design = openDesign();
    EXPECT_THAT(design.rows("dbgSorgula", {"LABELNO"}), ElementsAre());

    design.add().type("1\tRaf Etiketi");
    design.fill("memDizayn", "N\nA10,10,0,3,1,1,N,\"DESCRIPTION\"\nB10,50,0,E30,2,4,50,B,\"LABELNO\"\nP1");
    design.save();
    design.add().type("1\tKoli Etiketi");
    expectMessage("Aynı No'ya ait başka kayıt var.");
    design.save();
    design.clickCell("dbgSorgula", 1, "LABELNO").type("2\t");
    design.fill("memDizayn", "Q0001");
    design.save();
    EXPECT_THAT(rows("SELECT COMPANYID, LABELNO, DESCRIPTION FROM LABELPRINT ORDER BY COMPANYID, LABELNO"),
                ElementsAre("11|1|Raf Etiketi", "11|2|Koli Etiketi", "99|1|Başka şirket"));
    design.screenshot("label_design");

    // The test print fills the layout from the definition's own row, and sends it to the label printer.
    design.clickCell("dbgSorgula", 0, "DESCRIPTION");
    answer(Yes).to("Yazdırma İşlemini onaylayınız.");
    design.command("Yaz");
    EXPECT_EQ(readFile(printed()), "N\nA10,10,0,3,1,1,N,\"Raf Etiketi\"\nB10,50,0,E30,2,4,50,B,\"1\"\nP1");

    // An attached document of the definition is kept under its label number.
    whenShown("TfrmDocuments", [&design](Screen documents) {
        DataSet& attached = *design.form().find<DataSet>("qryDocuments");
        attached.Append();
        attached["DESCRIPTION"] = QString("Yazıcı kılavuzu");
        attached["DOCUMENTPATH"] = QString("/yok/kilavuz.pdf");
        attached.Post();
        documents.close();
    });
    design.click("btnDokuman");
    EXPECT_THAT(rows("SELECT COMPANYID, ROOT, ROOTID, ITEMNO, DESCRIPTION FROM DOCUMENTS"),
                ElementsAre("11|LABELPRINT|1|1|Yazıcı kılavuzu"));
    design.close();
}

TEST_F(LabelDesign, AControlCharacterGoesInAtTheCursorAndTheRichEditorTakesTheLayoutAlone) {
    insert("LABELPRINT", {{"LABELNO", 3}, {"DESCRIPTION", "Fiyat"}, {"DIZANY", "PRICE"}});
    auto design = openDesign();
    design.change();
    auto& layout = dynamic_cast<TupDBMemo&>(design.control("memDizayn"));
    layout.SetFocus();
    layout.SelectAll();
    design.click("btnKarakterEkle");
    design.save();
    EXPECT_EQ(stored(3), QString(QChar(27)) + "PRICE") << "the escape code is chosen first, and the selection stays";

    design.click("chkRichText");
    EXPECT_FALSE(design.control("memDizayn").Visible());
    EXPECT_TRUE(design.control("rchDizayn").Visible());
    EXPECT_TRUE(dynamic_cast<CustomEdit&>(design.control("memDizayn")).DataField().isEmpty());
    design.change().fill("rchDizayn", "Yeni düzen");
    design.save();
    EXPECT_TRUE(Qt::mightBeRichText(stored(3)));
    EXPECT_TRUE(stored(3).contains("Yeni düzen"));
    design.click("chkRichText");
    EXPECT_EQ(dynamic_cast<CustomEdit&>(design.control("memDizayn")).DataField(), "DIZANY");
    design.close();
}

TEST_F(LabelDesign, APictureIsNumberedByItsIdAndTurnedBlackAndWhite) {
    QImage colours(4, 2, QImage::Format_RGB32);
    colours.fill(QColor(200, 40, 40));
    colours.setPixelColor(0, 0, QColor(250, 250, 120));
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    colours.save(&jpeg, "JPG");

    auto design = openDesign();
    DataSet& pictures = *design.form().find<DataSet>("qryPictures");
    const auto enabled = [&design] {
        QStringList commands;
        for (const char* name : {"BTNYeni", "BTNDuzelt", "BTNSil", "BTNYaz", "BTNKaydet", "BTNVazgec"})
            commands << QString::number(design.control(name).Enabled());
        return commands.join("");
    };
    EXPECT_EQ(enabled(), "111100");
    pictures.Append();
    EXPECT_EQ(enabled(), "000011") << "a new picture is saved or given up first";
    answer(Yes).to(messageText("MsgVazgecOnay"));
    design.command("Vazgec");
    EXPECT_EQ(enabled(), "111100");
    EXPECT_EQ(count("LABELPRINTPICTURES"), 0);
    pictures.Append();
    pictures["DESCRIPTION"] = QString("Logo");
    pictures["PICTURE"] = jpeg.data();
    design.command("Kaydet");
    EXPECT_EQ(enabled(), "111100");
    EXPECT_THAT(rows("SELECT COMPANYID, DESCRIPTION, CASE WHEN PICTUREID = PICTURENO AND PICTUREID > 0 THEN 1 END "
                     "FROM LABELPRINTPICTURES"),
                ElementsAre("11|Logo|1"));
    design.screenshot("label_pictures");

    answer(Yes).to("Seçili resmi Siyah-Beyaz formata dönüştürmek istiyormusunuz?");
    design.click("btnSiyahBeyaz");
    EXPECT_EQ(enabled(), "000011");
    design.command("Kaydet");
    const QImage converted = QImage::fromData(db().scalar("SELECT PICTURE FROM LABELPRINTPICTURES").toBytes())
                                 .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(converted.isNull());
    for (int x = 0; x < converted.width(); ++x)
        for (int y = 0; y < converted.height(); ++y) {
            const QColor pixel = converted.pixelColor(x, y);
            EXPECT_TRUE(pixel.lightness() < 40 || pixel.lightness() > 215) << x << "," << y;
        }
    design.close();
}

TEST_F(LabelDesign, TheInformationSlipSettingsAreReadAndWrittenButThePaperWidthStays) {
    IniWriteString("BilgiFisFormu", "FBS1", "   Kavrel Market   ");
    IniWriteString("BilgiFisFormu", "BASX", "400");
    const Owned<> form = makeForm("TfrmBarkodBilFisAyar");
    Screen settings(*form);
    EXPECT_EQ(settings.text("edtFBS1"), "Kavrel Market");
    settings.fill("edtFSS2", "Yine bekleriz").click("edtFBCB");
    settings.screenshot("information_slip_settings");
    expectMessage("Kayıt İşlemi Tamamlandı.");
    settings.click("btnKaydet");
    EXPECT_EQ(IniReadString("BilgiFisFormu", "FSS2"), "Yine bekleriz");
    EXPECT_EQ(IniReadString("BilgiFisFormu", "FBS1"), "Kavrel Market");
    EXPECT_TRUE(IniReadBool("BilgiFisFormu", "FBCB", false));
    EXPECT_EQ(IniReadString("BilgiFisFormu", "FONT"), "2");
    EXPECT_EQ(IniReadString("BilgiFisFormu", "LOGO"), "Logo");
    EXPECT_EQ(IniReadString("BilgiFisFormu", "BASX"), "400");

    // The test slip goes to the label printer with the stored lines.
    settings.click("btnTest");
    const QString slip = QString::fromLatin1(readFile(folder.filePath("etiket.prn")));
    EXPECT_TRUE(slip.contains("Yine bekleriz"));
    EXPECT_TRUE(slip.contains("URUN5678901234567890"));
}

// The slip's settings have no menu entry: they open from the barcode printer's part of the peripherals.
TEST_F(LabelDesign, TheInformationSlipSettingsOpenFromThePeripheralsOfTheMenu) {
    IniWriteString("BilgiFisFormu", "FBS1", "Kavrel Market");
    Screen window = openMainWindow();
    ExecuteMenu(*mnuMenu().find("actfrmCevreBirimler_3"));
    Screen devices(*findForm("TfrmCevreBirimler"));
    QString shown;
    whenShown("TfrmBarkodBilFisAyar", [&shown](Screen settings) {
        shown = settings.form().Caption() + " / " + settings.text("edtFBS1");
        settings.close();
    });
    devices.click("btnBilgiFisi");
    EXPECT_EQ(shown, "Barkodla Perakende Bilgi Fişi Tasarımı / Kavrel Market");
    devices.close();
    answer(Yes).to("Program Kapatılacak");
    window.close();
}

} // namespace
} // namespace kavrel
