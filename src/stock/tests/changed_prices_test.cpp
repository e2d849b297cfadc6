#include "core/settings/settings.h"
#include "platform/data/memory_data.h"
#include "platform/os/files.h"
#include "stock/prices/changed_prices.h"
#include "stock/tests/stock_test.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace kavrel {
namespace {

using ChangedPrices = StockScreens;

TEST_F(ChangedPrices, TheListGoesToTheMailClientAsAnHtmlFile) {
    QTemporaryDir folder;
    const QString client = folder.filePath("mail-client"), received = folder.filePath("received.txt");
    // The client is started on its own, so it writes aside and renames: the file appears whole or not at all.
    writeFile(client, ("#!/bin/sh\nprintf '%s\\n' \"$@\" > " + received + ".part && mv " + received + ".part " +
                       received + "\n")
                          .toUtf8());
    QFile::setPermissions(client, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    IniWriteString("AlertService", "MailClient", client);

    TupMemoryData lines({{"STOCKNO", ftWideString, 30, "Stok No"}, {"PRICE", ftFloat, 0, "Fiyat"}});
    lines.append({{"STOCKNO", "KALEM"}, {"PRICE", 12.5}});
    whenShown("TfrmChangedTransPrice", [&](Screen window) {
        EXPECT_EQ(window.text("edtKime"), "b@ornek.com;a@ornek.com;");
        EXPECT_EQ(window.text("edtKonu"), "Sipariş 12");
        window.screenshot("changed_prices");
        window.click("btnOutlook");
        window.click("btnOutlook");
        window.close();
    });
    ShowChangedPricesForm(lines, "Sipariş 12", {"a@ornek.com", "b@ornek.com"});
    for (int wait = 0; wait < 50 && !fileExists(received); ++wait)
        QTest::qWait(100);
    const QStringList arguments = QString::fromUtf8(readFile(received)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 6);
    EXPECT_EQ(arguments.mid(0, 3), (QStringList{"--subject", "Sipariş 12", "--attach"}));
    EXPECT_THAT(QString::fromUtf8(readFile(arguments[3])).toStdString(), testing::HasSubstr("KALEM"));
    EXPECT_EQ(arguments.mid(4), (QStringList{"b@ornek.com", "a@ornek.com"}));

    whenShown("TfrmChangedTransPrice", [](Screen window) {
        EXPECT_FALSE(window.control("pnlMail").Visible) << "nobody to mail";
        window.close();
    });
    ShowChangedPricesForm(lines, "Hatırlatma", {});
}

} // namespace
} // namespace kavrel
