#include "forms/lookups/card_cells.h"

#include "core/data/conditions.h"
#include "core/data/select_text.h"
#include "core/lookups/definitions.h"
#include "core/lookups/picker.h"
#include "core/lookups/quick_search.h"
#include "core/screens/dispatcher.h"
#include "forms/lookups/quick_search_window.h"
#include "platform/data/dataset.h"

namespace kavrel {
namespace {

/// Lines post to bank accounts, not to the banks and branches above them.
constexpr auto onlyBankAccounts = "BANKTYPE = 602";

/// CARDNO of the kind STOCK is STOCKNO.
QString columnOfKind(const Field& cell, const QString& kind) {
    return kind + cell.FieldName().mid(QString("CARD").size());
}

} // namespace

void DBGDetailBandCARDNOPropertiesButtonClick(Editor& Sender, const Field& tmpDetailTRANSCODE) {
    const QString kind = tmpDetailTRANSCODE.AsString().trimmed();
    const LookupDefinition definition = lookupDefinition(kind + "ID");
    if (!Sender.field() || !Sender.canModify() || definition.formname.isEmpty())
        return;
    Field& cell = *Sender.field();
    const QString picked = ExecuteModalFormParam({.FormName = definition.formname,
                                                  .FormParam = definition.formparam,
                                                  .SendValues = Sender.Text(),
                                                  .SendField = columnOfKind(cell, kind),
                                                  .ResultField = kind + "ID"});
    DataSet& line = cell.dataSet();
    Field& card = line["CARDID"];
    if (picked.contains('|')) {
        Field& stock = line.has("STOCKID") ? line["STOCKID"] : card;
        const int tag = card.Tag == 0 ? MultipleChoiceTag : card.Tag;
        const Override cardTag(card.Tag, tag);
        const Override stockTag(stock.Tag, tag == MultipleChoiceTag ? tag : stock.Tag);
        storePicks(Sender, card, picked, cell.FieldName());
    } else if (!picked.isEmpty()) {
        storePick(Sender, card, picked);
    }
}

void DBGDetailBandCARDNOPropertiesChange(Editor& Sender, const Field& tmpDetailTRANSCODE) {
    const QString kind = tmpDetailTRANSCODE.AsString().trimmed();
    const QString typed = Sender.Text();
    if (kind.isEmpty() || typed.size() < 2 || !typed.endsWith('*') || !Sender.field())
        return;
    Field& cell = *Sender.field();
    const LookupDefinition definition = lookupDefinition(checkedName(kind) + "ID");
    const QString result = columnOfKind(cell, kind);
    QStringList columns{kind + "ID", result, kind + (result.endsWith("NAME") ? "NO" : "NAME"),
                        kind == "FIXTURE" ? "FIXTURETYPENAME" : quickSearchExtraColumns("VE_" + kind)};
    columns.removeAll(QString());
    SelectText select("SELECT " + columns.join(", ") + " FROM VE_" + kind + " (NOLOCK)");
    select.addCondition(allOf({quickSearchCondition(cell, definition), kind == "BANK" ? onlyBankAccounts : ""}));
    ShowQuickSearch(select.text(), Sender, cell, result, "VE_" + kind);
}

void attachCardPicker(Editor& column, const QString& kindField) {
    const auto withKind = [kindField](void (*handler)(Editor&, const Field&)) {
        return [kindField, handler](Editor& sender) {
            if (sender.field())
                handler(sender, sender.field()->dataSet()[kindField]);
        };
    };
    column.Properties.PickerButton = true;
    column.Properties.OnButtonClick += withKind(DBGDetailBandCARDNOPropertiesButtonClick);
    column.Properties.OnChange += withKind(DBGDetailBandCARDNOPropertiesChange);
}

} // namespace kavrel
