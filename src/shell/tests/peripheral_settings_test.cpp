#include "core/settings/settings.h"
#include "tests/support/company/company_test.h"

#include <QFile>
#include <QPrinterInfo>
#include <QTest>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

namespace kavrel {
namespace {

class PeripheralSettings : public CompanyTest {
protected:
    PeripheralSettings() { QFile::remove(SettingsFilePath()); }
};

TEST_F(PeripheralSettings, AFileWithoutDevicesShowsTheirDefaultsAndSavingWritesThemAll) {
    Screen devices = open("TfrmCevreBirimler");
    EXPECT_EQ(devices.text("edtDG_PortNo"), "COM4");
    EXPECT_EQ(devices.text("edtCT_Bas"), "4");
    devices.screenshot("peripheral_settings");
    expectMessage("Değişiklikler başarıyla kayıt edildi.");
    devices.click("btnSec");
    const std::pair<const char*, const char*> written[] = {
        {"ComPortSetDG", "PortNo"},       {"ComPortSetYK", "Çarpan"}, {"ComPortSetBD", "YaziciVar"},
        {"ComPortSetCT2", "OndalikHane"}, {"ComPortSetCM", "Tersle"}, {"ComPortSetCE", "VeriDosyasi"}};
    const char* values[] = {"COM4", "100", "E", "2", "E", "C:\\Veri.txt"};
    for (int key = 0; key < 6; ++key)
        EXPECT_EQ(IniReadString(written[key].first, written[key].second, "?"), values[key]) << written[key].second;
    EXPECT_EQ(IniReadString("ComPortSetYK", "SatırSonu", "?"), "Hayır");
}

TEST_F(PeripheralSettings, TheTestLineTalksToTheDeviceAsTheScreenSetsItUp) {
    int device = -1, line = -1;
    char name[64] = {};
    ASSERT_EQ(openpty(&device, &line, name, nullptr, nullptr), 0);
    IniWriteString("ComPortSetCT", "PortNo", name);
    Screen devices = open("TfrmCevreBirimler");
    devices.click("btnPortAc");
    EXPECT_FALSE(devices.control("btnPortAc").Enabled());

    EXPECT_EQ(::write(device, "ST,001250\x03", 10), 10);
    settleTerminal(line);
    EXPECT_TRUE(devices.text("memTerminal").startsWith("ST,001250"));

    devices.fill("edtTest", "P").click("btnGonder");
    char sent[8] = {};
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            pollfd ready{device, POLLIN, 0};
            return ::poll(&ready, 1, 0) == 1;
        },
        10000));
    EXPECT_EQ(::read(device, sent, sizeof sent), 1);
    EXPECT_EQ(sent[0], 'P');
    devices.click("btnPortKapat");
    ::close(device);
    ::close(line);

    devices.fill("edtCT_PortNo", "/dev/kavrel-no-such-scale");
    expectMessage("Port Açılışı Gerçekleşmedi");
    devices.click("btnPortAc");
    EXPECT_EQ(IniReadString("ComPortSetCT", "PortNo"), name) << "the settings are not touched";
}

TEST_F(PeripheralSettings, ThePrinterChoiceStoresNothingWithoutAPrinter) {
    whenShown("TfrmGnlYaziciAyar", [](Screen printers) {
        printers.screenshot("printer_settings");
        EXPECT_EQ(printers.rows("grdYazicilar").size(), QPrinterInfo::availablePrinterNames().size());
        if (QPrinterInfo::availablePrinterNames().isEmpty())
            printers.click("btnEtiket").click("btnVarsayilan");
        printers.close();
    });
    makeForm("TfrmGnlYaziciAyar")->ShowModal();
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        EXPECT_EQ(IniReadString("Printers", "BarkodDefault", "-"), "-");
        EXPECT_EQ(IniReadString("Printers", "Default", "-"), "-");
    }
}

} // namespace
} // namespace kavrel
