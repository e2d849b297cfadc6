// Sale files of the label scale read into an order, kept inside their folder, and removed after the save.
#include "platform/os/error.h"
#include "restaurant/orders/scale_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kavrel::restaurant {
namespace {

void write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(ScaleFiles, ASaleFileBecomesLinesOnceAndStaysInItsFolder) {
    QTemporaryDir root;
    const QString folder = root.filePath("scale");
    QDir().mkpath(folder);
    write(folder + "/SS12.xml", R"(<NewDataSet>
        <Table><ITEMNO>9</ITEMNO><STOCKID>4</STOCKID><QUANTITY>1.25</QUANTITY><PRICE>80</PRICE><TOTAL>100.00</TOTAL></Table>
        <Table><STOCKID>5</STOCKID><QUANTITY>0,5</QUANTITY><UNKNOWN>x</UNKNOWN></Table>
    </NewDataSet>)");
    write(root.filePath("secret.xml"), "<NewDataSet><Table><STOCKID>66</STOCKID></Table></NewDataSet>");

    RestaurantOrder order;
    QStringList& read = order.OkutulanBarkod;
    readScaleFile(order, folder, "SS12");
    ASSERT_EQ(order.lines().size(), 2u);
    EXPECT_EQ(order.lines()[0].itemNo, 1) << "the file's own line number is not taken";
    EXPECT_DOUBLE_EQ(order.lines()[0].quantity, 1.25);
    EXPECT_DOUBLE_EQ(order.lines()[0].total, 100);
    EXPECT_DOUBLE_EQ(order.lines()[1].quantity, 0.5);

    for (const auto& [code, message] : {std::pair{"ss12", "Bu Barkod Daha Önce Okundu.."},
                                        {"SS13", "Satış Dosyası Bulunamadı.."},
                                        {"SS/../../secret", "Satış Dosyası Bulunamadı.."},
                                        {"SS..", "Satış Dosyası Bulunamadı.."}}) {
        try {
            readScaleFile(order, folder, code);
            ADD_FAILURE() << code;
        } catch (const Error& error) {
            EXPECT_EQ(error.message(), message) << code;
        }
    }
    EXPECT_EQ(order.lines().size(), 2u);
    EXPECT_TRUE(isScaleCode("ss1"));
    EXPECT_FALSE(isScaleCode("SS"));

    read << "../secret";
    deleteScaleFiles(read, folder);
    EXPECT_FALSE(QFile::exists(folder + "/SS12.xml"));
    EXPECT_TRUE(QFile::exists(root.filePath("secret.xml"))) << "nothing outside the folder is deleted";
    EXPECT_TRUE(read.isEmpty());
}

} // namespace
} // namespace kavrel::restaurant
