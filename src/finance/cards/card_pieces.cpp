#include "finance/cards/card_pieces.h"

#include "core/messages/dialogs.h"
#include "core/screens/navigation.h"
#include "forms/cards/card_form.h"
#include "platform/os/programs.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

QString withWebScheme(const QString& address) {
    return address.startsWith("http") || address.startsWith("ftp") ? address : "http://" + address;
}

/// An edit whose button opens what `target` makes of its text.
Item addressEdit(Form& form, const QString& fieldName, const QString& caption, const QString& icon,
                 QString (*target)(const QString&)) {
    const auto open = [&form, fieldName, target] {
        const QString address = form.get<CustomEdit>("edt" + fieldName).Text().trimmed();
        if (!address.isEmpty() && !openWithDesktop(target(address)))
            MsgUyar(address + " açılamadı.");
    };
    return Edit{fieldName, caption}.onButton(open).with(
        [icon](CustomEdit& edit) { edit.Properties.PickerIcon = icon; });
}

void untickOthers(TupMemoryData& rows, const QString& fieldName) {
    const Bookmark ticked = rows.GetBookmark();
    rows.forEach([&] {
        if (rows.GetBookmark() == ticked || !rows[fieldName].AsBoolean())
            return;
        const auto once = rows.AfterPost.suspend();
        rows.Edit();
        rows[fieldName] = false;
        rows.Post();
    });
}

void addPicture(TupMemoryData& pictures, TupDBImage& image) {
    const QString file =
        dialogs().chooseFile({.title = "Resim Seçin", .filter = "Resimler (*.jpg *.jpeg *.png *.bmp *.gif)"});
    if (file.isEmpty())
        return;
    pictures.Append();
    const auto unlessPosted = qScopeGuard([&] { pictures.Cancel(); });
    image.LoadFromFile(file);
    pictures.Post();
}

} // namespace

std::vector<Column> balanceColumns() {
    // A balance is kept without its sign, beside the side that it falls on.
    static constexpr int debitSide = 552, creditSide = 551;
    const auto signedBy = [](const char* side) {
        return [side](GridColumn& balance) { balance.SummarySides = {{side, debitSide, creditSide}}; };
    };
    return {{"DEBIT", "Borç", Footer::Sum},
            {"CREDIT", "Alacak", Footer::Sum},
            Column{"REMTOTAL", "Bakiye", Footer::Sum}.with(signedBy("REMTYPE")),
            Column{"REMTYPE", "Bakiye Adı", Footer::Sum}.choice(),
            Column{"CURRDEBIT", "Döviz Borç"}.hidden(),
            Column{"CURRCREDIT", "Döviz Alacak"}.hidden(),
            Column{"CURRREMTOTAL", "Döviz Bakiye"}.hidden(),
            Column{"CURRREMTYPE", "Döviz Bakiye Adı"}.choice().hidden()};
}

Item balanceLine() {
    const auto figure = [](const char* field, const char* caption) {
        return Number{field, caption}.readOnly().noTabStop().width(14);
    };
    const auto side = [](const char* field) { return Choice{field}.readOnly().noTabStop().width(8); };
    return Inline{figure("DEBIT", "Borç"),
                  figure("CREDIT", "Alacak"),
                  figure("REMTOTAL", "Bakiye").bold(),
                  side("REMTYPE"),
                  figure("CURRREMTOTAL", "Döviz Bakiye"),
                  side("CURRREMTYPE")};
}

ContainerItem addressFields() {
    return Fields{Edit{"ADDRESS1", "Adres 1"}, Edit{"ADDRESS2", "Adres 2"}, Edit{"ADDRESS3", "Adres 3"},
                  Edit{"TOWN", "İlçe"},        Edit{"CITY", "İl"},          Edit{"POSTALCODE", "Posta Kodu"},
                  Edit{"COUNTRY", "Ülke"},     Edit{"REGION", "Bölge"}};
}

ContainerItem contactGroup(Form& form, const QString& caption, const QString& contactCaption) {
    return Group{
        caption,
        Edit{"CONTACTNAME", contactCaption},
        Edit{"PHONE1", "Telefon 1"},
        Edit{"PHONE2", "Telefon 2"},
        Edit{"FAX", "Faks"},
        Edit{"GSM", "Cep Tel."},
        addressEdit(form, "EMAIL", "E-Posta", "mail", [](const QString& to) -> QString { return "mailto:" + to; }),
        addressEdit(form, "WEB", "Web Adresi", "globe", withWebScheme)};
}

void numberRows(TupMemoryData& rows) {
    rows.BeforePost += [&rows] {
        if (rows["ITEMNO"].AsInteger() == 0)
            rows["ITEMNO"] = TfrmUpKartForm::DetailMaxNoFromGrid(rows, "ITEMNO");
    };
}

Column singleChoice(TupMemoryData& rows, const QString& fieldName, const QString& caption) {
    rows.AfterPost += [&rows, fieldName] {
        if (!screenOf<DataScreen>(rows)->OnLoadTmp && rows[fieldName].AsBoolean())
            untickOthers(rows, fieldName);
    };
    // A row that is still being entered takes the tick from the others once it is complete.
    return Column{fieldName, caption}.onChange([&rows] {
        if (rows.State() == dsEdit)
            rows.Post();
    });
}

Item pictureList(TfrmUpKartForm& card, TupMemoryData& pictures, const QString& imageField,
                 std::initializer_list<Item> tools) {
    numberRows(pictures);
    const auto add = [&card, &pictures, imageField] { addPicture(pictures, card.get<TupDBImage>("edt" + imageField)); };
    const auto remove = [&card, &pictures] {
        if (!pictures.IsEmpty() && card.SilmeOnay())
            pictures.Delete();
    };
    ContainerItem buttons =
        Toolbar{Button{"btnResimEkle", "Ekle", add}.icon("add"), Button{"btnResimSil", "Sil", remove}.icon("remove")}
            .named("pnlResim")
            .disabled();
    for (const Item& tool : tools)
        buttons.add(tool);
    card.dsMaster.OnStateChange += [&card] { card.get<Control>("pnlResim").Enabled = card.qryMaster.editing(); };

    return Rows{buttons, Grid{pictures, {Column{"ITEMNO", "Sıra No"}.readOnly(), {"STRETCH", "Sığdır"}}}
                             .fixedRows()
                             .named("grdResim")
                             .view("grdResimTv")};
}

Item statementButton(TfrmUpKartForm& card, const QString& table) {
    const auto show = [&card, table] {
        card.DetayKayitAc();
        const auto kinds = statementKinds();
        const auto kind =
            std::ranges::find(kinds, table, [](const StatementKind& each) { return QString(each.table); });
        if (const int id = card.masterKey().AsInteger(); id > 0)
            ExtreCagir(kind->formName, table, id);
    };
    return Button{"btnEkstre", "Ekstre", show}.icon("ledger");
}

} // namespace kavrel
