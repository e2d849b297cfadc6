// The look of a card form, and the words with which its descendants add to it.
#include "core/lookups/lookup_editors.h"
#include "core/messages/translation.h"
#include "core/screens/shortcuts.h"
#include "forms/base/row_editing_form.h"
#include "forms/cards/card_form.h"
#include "forms/cards/card_tools.h"
#include "forms/cards/user_fields.h"
#include "forms/search/list_search.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr std::pair<const char*, const char*> auditCaptions[] = {
    {"INSERTDATE", "Kayıt Zamanı"},
    {"INSERTUSERID", "Kayıt Eden"},
    {"EDITDATE", "Düzenleme Zamanı"},
    {"EDITUSERID", "Düzenleyen"},
};

/// " [F2]" for "BTNYeni" or "miYeni"; empty when the command has no key.
QString ShortcutSuffix(const QString& name) {
    const QString key = keyOfCommand(name.mid(name.startsWith("mi") ? 2 : 3));
    return key.isEmpty() ? key : " [" + key + "]";
}

Container* childWithCaption(const Container& parent, const QString& caption) {
    for (Control* child : parent.controls()) {
        if (child->Caption->trimmed() == caption.trimmed())
            return dynamic_cast<Container*>(child);
    }
    return nullptr;
}

} // namespace

void TfrmUpKartForm::saveRecord() {
    reportingFailure(*this, [this] {
        // What settling the last line and the checks before the save give the header, its controls show once: as the
        // save shows the record stored, or as it ends, or before it asks the user.
        commit();
        dsMaster.holdUntilAsked();
        const auto shown = qScopeGuard([source = Watched<TupDataSource>(&dsMaster)] {
            if (source)
                source->releaseHeldUntilAsked();
        });
        settleDetailRows();
        btnKaydetClick();
    });
}

Item TfrmUpKartForm::toolbarLayout() {
    const auto on = [this](void (TfrmUpKartForm::*handler)()) { return [this, handler] { (this->*handler)(); }; };
    const auto move = [this](bool forward, bool toTheEnd) { return [=, this] { moveInList(forward, toTheEnd); }; };
    // Each selected record passes through the descendants' own checks.
    const auto remove = [this] { dbgSorgulaTv.selectedRecords().size() > 1 ? DeleteSelectedRecords() : BTNSilClick(); };
    using Self = TfrmUpKartForm;
    return Toolbar{
        Button{BTNYeni, "Yeni", on(&Self::BTNYeniClick)}.icon("new").hint("Yeni Kayıt").tag(RightAdd),
        Button{BTNDuzelt, "Düzelt", on(&Self::BTNDuzeltClick)}.icon("edit").hint("Kayıt Değişikliği").tag(RightEdit),
        Button{BTNSil, "Sil", remove}.icon("delete").hint("Kayıt Sil").tag(RightDelete),
        Separator{},
        Button{BTNKaydet, "Kaydet", on(&Self::saveRecord)}.icon("save").hint("Kaydet").tag(RightSave),
        Button{BTNVazgec, "Vazgeç", on(&Self::btnVazgecClick)}.icon("undo").cancels().hint("Vazgeç"),
        Separator{},
        Button{BTNYaz, "Yazdır", on(&Self::BTNYazClick)}.icon("print").hint("Yazdır").tag(RightPrint),
        Button{BTNDocuments, "Dökümanlar", on(&Self::BTNDocumentsClick)}
            .icon("attachment")
            .hint("Bağlı Dökümanlar")
            .tag(RightDocuments),
        Button{btnMuhKayitAt, "Muhasebeleştir"}
            .icon("ledger")
            .hint("Muhasebe Fişi Oluştur")
            .tag(RightPostVoucher)
            .hidden(),
        Button{btnMuhKayitSil, ""}.icon("cancel").hint("Muhasebe Fişi Sil").tag(RightRemoveVoucher).hidden(),
        Button{btnMuhFisBul, ""}.icon("link").hint("Muhasebe Fişi").tag(RightOpenVoucher).hidden(),
        Button{lbEkranId, "Fişi Hesapla"}.icon("calculator").hidden(),
        Button{BTNSec, "Seç", on(&Self::BTNSecClick)}.icon("select").hint("Seç").hidden(),
        Stretch{}.named("endOfTools"),
        Button{btnDetayAc, "DETAY", on(&Self::btnDetayAcClick)}.icon("detail").hint("Kayit Detaylari "),
        Button{btnListe, "LİSTE", on(&Self::btnDetayAcClick)}.icon("list").hint("Liste Görünüm").hidden(),
        Separator{},
        Button{BTNFirst, "", move(false, true)}.icon("first").hint("İlk Kayıt").hidden(),
        Button{BTNPrior, "", move(false, false)}.icon("prior").hint("Önceki Kayıt"),
        Button{BTNNext, "", move(true, false)}.icon("next").hint("Sonraki Kayıt"),
        Button{BTNLast, "", move(true, true)}.icon("last").hint("Son Kayıt").hidden(),
        Separator{},
        Button{BTNKapat, "Kapat", [this] { Close(); }}.icon("close").cancels().hint("Kapat"),
    }
        .named("pnlNav")
        .menu(pmFirmaTanimAlan);
}

void TfrmUpKartForm::layOut() {
    WindowSize = {1180, 680};
    layout({toolbarLayout(), pcMain});

    ContainerItem searchBar = search_->layout().named("pnlSorgu1");
    searchBar
        .add(Button{"btnSorgula", "Sorgulama", [this] { btnSorgulaClick(); }}
                 .icon("filter")
                 .hint("Sorgulama")
                 .tag(RightDocuments))
        .add(Button{"button_Acilis", "Açılış Sorgusu", [this] { dropOpeningQuery(*this); }}.icon("close").hidden())
        .add(Stretch{});
    pcMain.addPage("tsTabSorgula", " Sorgula ").append({searchBar, dbgSorgula});

    TabSheet& detailPage = pcMain.addPage("tsTabAyrinti", "Kayit Girisi");
    detailPage.setDefaultSource(&dsMaster);
    detailPage.append(
        {upPanel4, pcAyrinti, Inline{Stretch{}}.named("pnlTotals").hidden(), Pages{}.named("pcBilgi").hidden()});
    upPanel4.append(Columns{}.named("pnlHeaderGroups"));
    pcMain.setHideTabs(true);
}

void TfrmUpKartForm::addMenuItems() {
    const auto click = [](TupFlatButton& button) { return [&button] { button.Click(); }; };
    pmIslemler.item("miDetayGoster", "Detaylari Göster", click(btnDetayAc)).icon("detail");
    pmIslemler.separator("miKayitCizgi");
    pmIslemler.item("miKayitYeni", "Yeni Kayit", click(BTNYeni)).icon("new");
    pmIslemler.item("miKayitDuzelt", "Düzelt", click(BTNDuzelt)).icon("edit");
    pmIslemler.item("miKayitSil", "Sil", click(BTNSil)).icon("delete");
    pmIslemler.item("miKayitDokuman", "Dökümanlar", click(BTNDocuments)).icon("attachment");
    pmIslemler.item("miFirmaTanimliAlanlar", "Firma Tanımlı Alan", [this] { miFirmaTanimliAlanlarClick(); }).Enabled =
        bool(cardCustomiser);
    pmIslemler.item("miFirmaTanimliTablo", "Firma Tanımlı Tablo", [this] { cardCustomiser->defineTables(*this); })
        .Enabled = bool(cardCustomiser);
    pmIslemler.item("miDegerYay", "Değer Yay", [this] { spreadValueDown(*currentView()); }).hidden();
    pmIslemler.separator("miKayitCizgi2");
    printsAtOnce = &pmIslemler.item("miKayitYazdir", "Yazdir", [this] { miKayitYazdirClick(); }).icon("print");

    PopupMenu& bulk = pmFirmaTanimAlan;
    bulk.item("miTopluIslem", "Toplu Düzelt && Kaydet Islemi", [this] { editAndSaveAll(*this); }).hidden();
    bulk.item("mniTopluSil", "Toplu Sil",
              [this] {
                  if (SilmeOnay())
                      deleteEachSelected();
              })
        .hidden();
    bulk.item("miTopluMuhasebelestir", "Toplu Muhasebelestir", [this] { postAllVouchers(*this); });
    bulk.item("miTopluMuhasebeGeriAl", "Toplu Muhasebe Geri Al", [this] { removeAllVouchers(*this); });
    bulk.item("miTopluYazdir", "Toplu Yazdır");
    bulk.OnPopup += [this] {
        for (const char* name : {"miTopluMuhasebelestir", "miTopluMuhasebeGeriAl"})
            showMenuItem(name, btnMuhKayitAt.Visible && !qryMaster.editing());
        showMenuItem("miTopluYazdir", get<MenuItem>("miTopluYazdir").OnClick.assigned());
    };
}

/// What depends on all that the descendants have declared.
void TfrmUpKartForm::finishLayout() {
    if (Field* alert = qryMaster.FindField("GLBALERTID"))
        alert->DisplayLabel = "Uyarı Ref.";
    for (const auto& [name, caption] : auditCaptions) {
        Field* field = qryMaster.FindField(name);
        if (!field)
            continue;
        field->DisplayLabel = TranslateText(caption, "TfrmUpKartForm", 0, -1, "qryMaster" + field->FieldName());
        if (field->isInteger())
            field->LookupKeyFields = "USERID";
    }

    const bool listsEdits = dbgSorgulaTv.visibleColumns().empty();
    const auto offerColumn = [this](const QString& name, bool visible) {
        if (qryMaster.has(name) && qryMaster[name].DataType != ftBlob && !dbgSorgulaTv.findColumn(name))
            dbgSorgulaTv.addColumn(name).Visible = visible;
    };
    for (CustomEdit* edit : all<CustomEdit>()) {
        if (edit->dataSet() != &qryMaster || edit->kind() == EditKind::Password)
            continue;
        // A slip without a number gets one when it is saved.
        if (upFis && edit->DataField() == numberFieldOf(MasterAutoIncName))
            edit->Required = false;
        offerColumn(edit->DataField(), listsEdits && upPanel4.contains(edit));
        // A list shows a choice as its edit does.
        GridColumn* column = dbgSorgulaTv.findColumn(edit->DataField());
        if (column && !edit->Properties.Items().empty() && column->Properties.Items().empty()) {
            column->Properties.Kind = EditKind::Choice;
            column->Properties.setItems(edit->Properties.Items());
        }
        // Only for showing the codes behind the texts.
        if (edit->kind() == EditKind::Choice && !edit->Menu)
            edit->Menu = &valueCodesMenu(*this);
    }
    for (const auto& audit : auditCaptions)
        offerColumn(audit.first, false);

    TsTabAyrinti1.TabVisible = TsTabAyrinti1.TabVisible && !TsTabAyrinti1.controls().empty();
    pcAyrinti.Visible = pcAyrinti.Visible && (pcAyrinti.PageCount() > 1 || TsTabAyrinti1.TabVisible);

    showFirstPage();

    joinGridMenu(*this, pmIslemler);
}

// The buttons show their keys themselves (keyOfButton); the menu items carry them in their captions.
void TfrmUpKartForm::ButonHintKisayolYaz() {
    for (MenuItem* item : all<MenuItem>())
        item->Caption = item->Caption() + ShortcutSuffix(item->Name);
    const std::pair<const char*, const TupFlatButton&> twins[] = {
        {"miKayitYeni", BTNYeni},         {"miKayitDuzelt", BTNDuzelt}, {"miKayitSil", BTNSil},
        {"miKayitDokuman", BTNDocuments}, {"miKayitYazdir", BTNYaz},
    };
    for (const auto& [item, button] : twins)
        get<MenuItem>(item).Caption = button.Hint() + ShortcutSuffix(button.Name);
}

QString TfrmUpKartForm::keyOfButton(const TupFlatButton& button) const {
    // The print button opens the list of templates; F5, the key of printing, prints at once without it.
    if (&button == &BTNYaz)
        return chooserKey;
    // Both open and close the detail page.
    return &button == &btnListe ? TfrmupDBForm::keyOfButton(btnDetayAc) : TfrmupDBForm::keyOfButton(button);
}

// The words of define()

void TfrmUpKartForm::list(const std::vector<Column>& columns) {
    for (const Column& column : columns)
        column.build(dbgSorgulaTv);
}

Control& TfrmUpKartForm::header(const Item& item) { return upPanel4.append(item); }

Container& TfrmUpKartForm::headerGroups() const { return get<Container>("pnlHeaderGroups"); }

Container& TfrmUpKartForm::totalsBand() const { return get<Container>("pnlTotals"); }

Control& TfrmUpKartForm::totals(const Item& item) {
    Container& band = totalsBand();
    band.Visible = true;
    Control& column = band.append(item);
    column.Weight = 0;
    return column;
}

Control& TfrmUpKartForm::toolbar(const Item& item) { return insertBefore(get<Control>("endOfTools"), item); }

Container& TfrmUpKartForm::filled(Container& container, std::initializer_list<Item> items) {
    container.append(items);
    return container;
}

Container& TfrmUpKartForm::groupNamed(const QString& caption) {
    Container& groups = headerGroups();
    Container* found = childWithCaption(groups, caption);
    return found ? *found : static_cast<Container&>(groups.append(Group{caption}));
}

TabSheet& TfrmUpKartForm::pageNamed(const QString& caption) {
    if (Container* found = childWithCaption(pcAyrinti, caption))
        return static_cast<TabSheet&>(*found);
    if (!TsTabAyrinti1.controls().empty())
        return pcAyrinti.addPage(QString("TsTabAyrinti%1").arg(pcAyrinti.PageCount() + 1), caption);
    TsTabAyrinti1.Caption = caption;
    return TsTabAyrinti1;
}

} // namespace kavrel
