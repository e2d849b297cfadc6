// The tables of user analyses: designed, rebuilt with their rows, and removed.
#include "platform/data/database.h"
#include "platform/ui/dialogs.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

/// Notes the title of each message on its way to the scripted answers.
class MessageTitles final : public Dialogs {
public:
    MessageTitles() : next_(setDialogs(this)) {}
    ~MessageTitles() override { setDialogs(next_); }
    QStringList titles;

    TModalResult message(const Message& message) override {
        titles << message.title;
        return next_->message(message);
    }
    std::optional<QString> input(const InputRequest& request) override { return next_->input(request); }
    QStringList chooseFiles(const FileRequest& request) override { return next_->chooseFiles(request); }
    std::optional<QColor> chooseColor(const QColor& current) override { return next_->chooseColor(current); }
    MenuItem* chooseFromMenu(PopupMenu& menu, const QPoint& at) override { return next_->chooseFromMenu(menu, at); }
    void runModal(Form& form) override { next_->runModal(form); }
    void notice(Form& form, const QString& text, int milliseconds) override { next_->notice(form, text, milliseconds); }

private:
    Dialogs* next_;
};

class UserTables : public CompanyTest {
protected:
    static QStringList columns(const QString& table) {
        return rows(
            "SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = :T ORDER BY ORDINAL_POSITION",
            {table});
    }
    void inDesigner(const std::function<void(CardDriver&)>& work) {
        whenShown("TfrmJeltUsrTableDesign", [&](Screen shown) {
            CardDriver designer(shown);
            work(designer);
            designer.click("btnKapat");
        });
        makeForm("TfrmJeltUsrTableDesign")->ShowModal();
    }
};

TEST_F(UserTables, AreBuiltFromTheirColumnsAndKeepTheValuesOfThoseThatStay) {
    inDesigner([this](CardDriver& designer) {
        designer.click("btnYeni");
        designer.enter({{"DESCRIPTION", "Hedefler"}});
        designer.addRow("grdColumns", {{"FIELDNAME", "ADI"}, {"FIELDTYPE", "Karakter"}, {"FIELDSIZE", "40"}});
        designer.addRow("grdColumns", {{"FIELDNAME", "TUTAR"}, {"FIELDTYPE", "Uzun Sayı"}});
        designer.screenshot("user_table_designer");
        answer(Ok).to("Hedefler İçin Tablo Oluşturma Tamamlandı..");
        designer.click("btnKaydet");
    });
    const QString table = rows("SELECT TABLENAME FROM JELTUTABLE").value(0);
    EXPECT_TRUE(table.startsWith("USR_ANALIZ_"));
    EXPECT_THAT(columns(table), ElementsAre(table + "ID", "ADI", "TUTAR", "JeltANALIZID"));
    EXPECT_THAT(columns(table + "P"), ElementsAre(table + "PID", "JeltANALIZID"));
    db().execute("INSERT INTO " + table + " (ADI, TUTAR) VALUES ('Ocak', 1500)");

    // A renamed column keeps its values; a removed one loses them; a text without a length is refused.
    inDesigner([this](CardDriver& designer) {
        designer.click("btnDuzelt");
        designer.clickCell("grdColumns", 0, "FIELDNAME").type("UNVAN\n");
        answer(Yes).to("Satır silinsin mi?");
        designer.clickCell("grdColumns", 1, "FIELDNAME").press("Ctrl+Delete");
        designer.addRow("grdColumns", {{"FIELDNAME", "NOTU"}, {"FIELDTYPE", "Karakter"}, {"FIELDSIZE", "0"}});
        expectMessage("NOTU-Uzunluk Girmek Zorundasınız.");
        designer.click("btnKaydet");
        designer.clickCell("grdColumns", 2, "FIELDSIZE").type("20\n");
        answer(Ok).to("Tablo Oluşturma Tamamlandı");
        designer.click("btnKaydet");
    });
    EXPECT_THAT(rows("SELECT UNVAN, ISNULL(NOTU, '-') FROM " + table), ElementsAre("Ocak|-"));
    EXPECT_THAT(rows("SELECT FIELDNAME FROM JELTUTABLEC ORDER BY ITEMNO"),
                ElementsAre("UNVAN", "JeltANALIZID", "NOTU"));

    const MessageTitles shown;
    inDesigner([this](CardDriver& designer) {
        answer(Yes).to("Tablo Silinecek Eminmisiniz?");
        designer.click("btnSil");
    });
    EXPECT_THAT(shown.titles, ElementsAre("Tablo Sil"));
    EXPECT_FALSE(db().tableInfo(table) || db().tableInfo(table + "P"));
    EXPECT_EQ(count("JELTUTABLE") + count("JELTUTABLEC"), 0);
}

} // namespace
} // namespace kavrel
