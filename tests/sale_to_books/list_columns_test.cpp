#include "core/data/conditions.h"
#include "core/screens/dispatcher.h"
#include "core/screens/navigation.h"
#include "platform/ui/grid/column_widths.h"
#include "platform/ui/grid/grid_widget.h"
#include "platform/ui/look/text_lines.h"
#include "tests/support/invoices/invoice_driver.h"
#include "tests/support/shell/main_window_driver.h"
#include "tests/support/trading/trading_test.h"

namespace kavrel {
namespace {

/// A clerk on a screen of 1366 by 768 reads every caption and every value of a list whole, scrolling sideways
/// where the columns are more than the window holds.
class ListsOnASmallScreen : public TradingTest {
protected:
    static constexpr auto LongName = "Karadeniz Ereğli Demir Çelik Sanayi ve Ticaret Anonim Şirketi";

    static Screen open(const QString& form, int code) {
        ExecuteForm(nullptr, form, code);
        return *dispatcher().lastOpened.get();
    }

    /// The columns whose caption or a shown value needs more room than the column has, measured from the text.
    static QStringList clipped(Screen& list) {
        GridView& view = list.grid();
        auto& grid = *static_cast<GridWidget*>(view.grid().widget());
        QFont bold = grid.font();
        bold.setBold(true);
        QStringList found;
        for (GridColumn* column : view.visibleColumns()) {
            const int width = grid.revealHeader(*column).width();
            int needed = lineWidth(bold, column->caption());
            for (int row = 0; row < view.rowCount(); ++row)
                needed = std::max(needed,
                                  lineWidth(grid.font(), column->displayText(view.value(view.recordAt(row), *column))));
            if (needed + 2 * cellPadding > width)
                found << QString("%1 (%2 < %3)").arg(column->caption()).arg(width).arg(needed + 2 * cellPadding);
        }
        return found;
    }
};

TEST_F(ListsOnASmallScreen, ShowEveryCaptionAndValueWhole) {
    db().execute("UPDATE ACT SET ACTNAME = :NAME WHERE " + CompanyCond() + " AND ACTNO = '120.001'", LongName);
    sell("120.001", {{"KALEM", 3, 12.5}});
    Screen window = openMainWindow();

    for (const auto& [form, code] : {std::pair{"frmCARIKART", 401}, {"frmStokKart", 301}, {"frmFaturalar_101", 101}}) {
        Screen list = open(form, code);
        EXPECT_THAT(clipped(list), testing::IsEmpty()) << form;
        list.screenshot(QString("small_screen_list_%1").arg(code));
        list.close();
    }
}

} // namespace
} // namespace kavrel
