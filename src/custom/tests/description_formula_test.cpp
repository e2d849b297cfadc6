// The formulas by which the movements of a document describe themselves.
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/grid/grid_view.h"
#include "tests/support/cards/card_driver.h"

namespace kavrel {
namespace {

using testing::ElementsAre;

class DescriptionFormulas : public CompanyTest {};

TEST_F(DescriptionFormulas, OfferTheFieldsOfTheScreensTablesAndKeepTheItems) {
    CardDriver formulas = openCard("frmAciklamaOlustur", 33);
    formulas.add();
    EXPECT_FALSE(formulas.grid("DBGDetail").column("BA").Visible());
    QString accountNote;
    for (const ChoiceItem& item : formulas.edit("FORMID").choices())
        accountNote = item.value.toInt() == 414 ? item.description : accountNote;
    formulas.enter({{"FORMID", accountNote}, {"TRANSTABLE", "Muhasebe"}});
    QStringList offered;
    for (const ChoiceItem& item : formulas.grid("DBGDetail").column("FIELDNAME").choices())
        offered << item.value.toString() + "=" + item.description;
    EXPECT_EQ(offered.filter(QRegularExpression("^DESCRIPTION-B=.* - Başlık$")).size(), 1);
    EXPECT_EQ(offered.filter(QRegularExpression("^DESCRIPTION-D=.* - Detay$")).size(), 1);
    EXPECT_TRUE(formulas.grid("DBGDetail").column("BA").Visible());
    const QString lineDescription = offered.filter(QRegularExpression("^DESCRIPTION-D=")).value(0).section('=', 1);
    formulas.addLine({{"BA", "Borç"}, {"FIELDNAME", lineDescription}, {"LENGTH", "10"}});
    formulas.screenshot("description_formula");
    formulas.save();
    EXPECT_THAT(rows("SELECT F.FORMID, F.TRANSTABLE, I.ITEMNO, I.BA, I.FIELDNAME, I.LENGTH FROM DESCFORMULA F JOIN "
                     "DESCFORMULAITEM I ON I.DESCFORMULAID = F.DESCFORMULAID"),
                ElementsAre("414|ACCRECEIPTITEM|1|B|DESCRIPTION-D|10"));

    formulas.change().enter({{"TRANSTABLE", "Cari Hareket"}});
    EXPECT_FALSE(formulas.grid("DBGDetail").column("BA").Visible());
}

} // namespace
} // namespace kavrel
