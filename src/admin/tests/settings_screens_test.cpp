#include "admin/integrators/view_templates.h"
#include "admin/tests/administration_test.h"
#include "core/settings/cipher.h"
#include "core/settings/settings.h"
#include "platform/os/files.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

using SettingsScreens = AdministrationTest;

TEST_F(SettingsScreens, EachKindOfEDocumentHasOneDefaultAccount) {
    db().execute("UPDATE COMPANY SET TAXNO = '1234567890', ADRESS1 = 'Gül Sk. 5' WHERE COMPANYID = :ID", CompanyId);
    writeFile(
        session().ServerPrgPath + "eFatura/XMLTemp/mavi/a.xslt",
        "<xsl:variable name=\"xsltType\">e-Invoice</xsl:variable>\r\n\t<xsl:variable name=\"ThemeName\">Mavi</xsl:variable>");
    Screen screen = open("TfrmeDocumentEntegrator");
    for (const char* integrator : {"DTP - Digital Planet eArşiv", "FIT - Fitcons eFatura", "ING - ingBank"}) {
        screen.click("BTNYeni")
            .fill("ENTEGRATORCODE", integrator)
            .fill("COMPANYID", "DENEME")
            .fill("edtPASSWORD", "sır");
        screen.click("TEMPMANUAL").click("SERIEFROMGROUP").click("ISDEFAULT").click("BTNKaydet");
    }
    screen.screenshot("e_document_integrators");
    screen.fill("EINVXSLTFILE", "Mavi").click("BTNKaydet").chooseFromMenu("grdEntegrator", "Bu Satırı Çoğalt");

    EXPECT_THAT(
        rows("SELECT UNIID, DATAMAPPER, ISDEFAULT, AUTOSEND, TEMPMANUAL, TCVKN, A_ADDRESS1 FROM EINVENTEGRATOR"),
        ElementsAre(
            "1|DTP_eArsiv-DataMapper.xml|1|1|0|1234567890|Gül Sk. 5", "2|FIT-DataMapper.xml|0|0|0|1234567890|Gül Sk. 5",
            "3|ING-DataMapper.xml|1|0|0|1234567890|Gül Sk. 5", "4|ING-DataMapper.xml|0|0|0|1234567890|Gül Sk. 5"));
    EXPECT_EQ(count("EINVENTEGRATOR", "EINVXSLTFILE = 'a.xslt'"), 2);
    EXPECT_EQ(count("EINVENTEGRATOR", "EARCHXSLTFILE = 'Fatura.gorsel.earsiv.xslt'"), 4);
    for (const QString& stored : rows("SELECT PASSWORD FROM EINVENTEGRATOR"))
        EXPECT_EQ(LibDecryptString(stored), "sır");
}

TEST(ViewTemplates, AreNamedAfterTheirFileWithoutATheme) {
    EXPECT_EQ(themeOfFileName("ozel.xslt"), "ozel - Standart");
    EXPECT_EQ(themeOfFileName("a.b.c.Mavi.fatura.xslt"), "Mavi (Fatura)");
    EXPECT_EQ(themeOfFileName("Fatura.gorsel.earsiv.xslt"), "earsiv - Standart (e-Arşiv)");
}

TEST_F(SettingsScreens, ACompanyHasOneDefaultELedgerAccount) {
    insert("EDEFTERINTEGRATOR", {{"UNIID", 4}, {"COMPANYID", 99}, {"DEFAULTENT", true}});
    Screen screen = open("TfrmEDefterEntegrator");
    for (const char* password : {"bir", "iki"})
        screen.click("BTNYeni").fill("COMPANYID", "DENEME").fill("edtSERVICEPASSWORD", password).click("BTNKaydet");
    screen.clickCell("grdEntegrator", 1, "DEFAULTENT").screenshot("e_ledger_integrators");

    EXPECT_THAT(rows("SELECT UNIID, DEFAULTENT, HOTFOLDERSFTP FROM EDEFTERINTEGRATOR"),
                ElementsAre("4|1|", "5|1|1", "6|0|1"));
    EXPECT_EQ(LibDecryptString(rows("SELECT SERVICEPASSWORD FROM EDEFTERINTEGRATOR WHERE UNIID = 5").at(0)), "bir");
    EXPECT_EQ(screen.edit("edtSERVICEPASSWORD").EditValue(), Value("bir"));
}

TEST_F(SettingsScreens, TheEditorKeepsTheConnectionThatItHides) {
    WriteSystemIni("DataBase", "ServerName", "sunucu");
    writeSqlPassword("gizli");
    WriteSystemIni("Mail", "ServerName", "posta");
    WriteSystemIni("Mail", "Imza", "QQ==");
    WriteSystemIni("Mail", "Port", "25");
    SystemIniOku();

    Screen editor = open("TfrmSystemIni");
    EXPECT_THAT(editor.rows(), ElementsAre("[DataBase]|", "[Mail]|", "Imza|QQ==", "Port|25"));
    editor.clickCell("grdSystemIni", 3, "TEXT").type("587\t").screenshot("settings_editor");
    editor.fill("edtOkunabilen", "metin").click("btnEncode").fill("edtOkunabilen", "").click("btnDecode");
    EXPECT_EQ(editor.text("edtOkunabilen").trimmed(), "metin");
    answer(Yes).to("Kayıt Edilsin mi?");
    editor.click("BTNKaydet");

    SystemIniOku();
    EXPECT_EQ(session().ServerName + session().SQLUserPsw, "sunucugizli");
    EXPECT_EQ(IniReadString("Mail", "ServerName") + IniReadString("Mail", "Imza") + IniReadString("Mail", "Port"),
              "postaQQ==587");
}

} // namespace
} // namespace kavrel
