#include "documents/items/carriage.h"

#include "core/data/conditions.h"
#include "core/data/transactions.h"
#include "core/edocuments/checks.h"
#include "core/lookups/lookup_fields.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "documents/items/carriage_rules.h"
#include "documents/items/e_document_rules.h"
#include "documents/items/item_document.h"
#include "forms/base/record_names.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

const FieldDef chosen{"Sec", ftBoolean, 0, "Seç"};
const FieldDef itemNumber{"ITEMNO", ftInteger, 0, "Sıra Ref."};

/// A driver's field in the lists, in the account's contacts and in the header.
constexpr struct {
    const char *listed, *contact, *header;
} driverFields[] = {
    {"SURUCUTCNO", "TCNO", "DEFDRVTCNO"},
    {"SURUCUADI", "NAME", "DEFDRVNAME"},
    {"SURUCUSOYADI", "SURNAME", "DEFDRVSURNAME"},
};

TupQuery& addPrintQuery(Component& form, const QString& name) {
    TupQuery& query = form.add<TupQuery>(name);
    query.Tag = PrintedWithRecord;
    return query;
}

TupMemoryData& addList(Component& form, const QString& name, const std::vector<FieldDef>& fields) {
    TupMemoryData& list = form.add<TupMemoryData>(name).with(fields);
    list.Tag = ManagedByScreen;
    list.Open();
    return list;
}

std::vector<FieldDef> driverList(const FieldDef& key) {
    return {key,
            {"SURUCUTCNO", ftWideString, 11, "Sürücü TC No"},
            {"SURUCUADI", ftWideString, 50, "Sürücü Adı"},
            {"SURUCUSOYADI", ftWideString, 50, "Sürücü Soyadı"},
            chosen};
}

std::vector<FieldDef> plateList(const QString& caption) {
    return {itemNumber, {"PLATENUMBER", ftWideString, 20, caption}, chosen};
}

Grid tickList(DataSet& list, std::vector<Column> columns) {
    columns.insert(columns.begin(), Column{"Sec"}.editable().width(5));
    return Grid{list, std::move(columns)}.readOnly().fitColumns().named("dbg" + list.Name);
}

/// "3,12"
QString chosenItems(const DataSet& list) {
    QStringList numbers;
    for (int row = 0; row < list.rowCount(); ++row) {
        if (list.valueAt(row, list["Sec"]).toBool())
            numbers << list.valueAt(row, list["ITEMNO"]).toString();
    }
    return numbers.join(',');
}

QString ofAccount() { return CompanyCond() + " AND ACTID = :ACTID"; }

} // namespace

Carriage::Carriage(TfrmFISPARAMIKTARCLASS& document, TabSheet& page)
    : document(document), CarrierDrivers(addList(document, "CarrierDrivers", driverList(itemNumber))),
      CarrierVehicles(addList(document, "CarrierVehicles", plateList("Araç Plaka No"))),
      CarrierDorse(addList(document, "CarrierDorse", plateList("Dorse Plaka No"))),
      ActContactsDrivers(
          addList(document, "ActContactsDrivers", driverList({"ACTCONTACTID", ftInteger, 0, "İlgili Kişiler Ref."}))),
      QCarrierDrivers(addPrintQuery(document, "QCarrierDrivers")),
      QCarrierVehicles(addPrintQuery(document, "QCarrierVehicles")),
      QCarrierDorse(addPrintQuery(document, "QCarrierDorse")), page(page) {
    DataSet& header = document.qryMaster;
    declareLookup(header, "CARRIERID", {{"CARRIERNO", "ACTNO"}, {"CARRIERNAME", "ACTNAME"}});
    header["CARRIERID"].OnChange += [this] { CARRIERIDChange(); };
    layOut();

    ActContactsDrivers.BeforePost += [this] { refuseKnownDriver(); };
    ActContactsDrivers["Sec"].OnChange += [this] { takeChosenDriver(); };
    ActContactsDrivers.BeforeDelete += [this] {
        if (const int id = ActContactsDrivers["ACTCONTACTID"].AsInteger(); id > 0)
            ActContactsDriversDeleteList << id;
    };
}

void Carriage::focusDespatchTime() { document.get<Control>("edSevkZamani").SetFocus(); }

void Carriage::layOut() {
    const std::vector<Column> driver{"SURUCUTCNO", "SURUCUADI", "SURUCUSOYADI"};
    page.append(Columns{
        Group{"Taşıyıcı Firma Bilgileri",
              Inline{Lookup{"CARRIERNO", "Taşıyıcı No"}.named("EdtCarrierNo").width(14),
                     Lookup{"CARRIERNAME", "Taşıyıcı Adı"}.named("EdtCarrierName")},
              DateEdit{"ACTUALDESPATCHTIME", "Sevk Zamanı"}.kind(EditKind::DateTime).named("edSevkZamani"),
              Pages{Page{"Şoför Tanımları", tickList(CarrierDrivers, driver)},
                    Page{"Araç Plakaları", tickList(CarrierVehicles, {"PLATENUMBER"})},
                    Page{"Dorse Plakaları", tickList(CarrierDorse, {"PLATENUMBER"})}}},
        Group{"Sürücü Bilgisi (Taşıyıcı Firma Girilmeyecekse)",
              Grid{ActContactsDrivers, {Column{"Sec"}.width(5), "SURUCUTCNO", "SURUCUADI", "SURUCUSOYADI"}}
                  .fitColumns()
                  .navigator()
                  .named("dbgActContactsDrivers")},
    });
}

bool Carriage::SetEDispatchCarrierTab() {
    if (!IsEDocCompany())
        return false;
    const bool isEDispatch = document.documentType().eDispatch;
    page.TabVisible = isEDispatch;
    if (document.qryMaster.editing())
        document.qryMaster["ISEDOC"] = isEDispatch;
    return isEDispatch;
}

void Carriage::showDocument() {
    loadCarrierItems();
    LoadAccountDrivers();
}

// The carrier

void Carriage::CARRIERIDChange() {
    DataSet& header = document.qryMaster;
    loadCarrierItems();
    if (!header.editing() || header["CARRIERID"].AsInteger() < 1 || document.screenHas(FormRule::CarrierWithoutDrivers))
        return;
    for (const auto& field : driverFields)
        header[field.header].Clear();
    const Override unticking(filling, true);
    if (ActContactsDrivers.Locate("Sec", true)) {
        ActContactsDrivers.Edit();
        ActContactsDrivers["Sec"] = false;
        ActContactsDrivers.Post();
    }
}

void Carriage::loadCarrierItems() {
    SetCarrierPrintQueries();
    for (TupMemoryData* list : {&CarrierDrivers, &CarrierVehicles, &CarrierDorse})
        list->EmptyTable();
    const DataSet& header = document.qryMaster;
    if (header["CARRIERID"].AsInteger() < 1)
        return;

    TupQuery items("SELECT * FROM CARRIERITEM WHERE " + CompanyCond() + " AND CARRIERID = :ID ORDER BY ITEMNO",
                   header["CARRIERID"]);
    const auto filled = [&](const char* name) { return !items[name].AsString().trimmed().isEmpty(); };
    const auto offer = [&](TupMemoryData& list, const char* choices) {
        list.Append();
        list.copyRecordFrom(items);
        list["Sec"] = header[choices].AsString().split(',').contains(items["ITEMNO"].AsString());
        list.Post();
        list.First();
    };
    for (DataSet& item : items) {
        if (filled("SURUCUTCNO") && filled("SURUCUADI") && filled("SURUCUSOYADI"))
            offer(CarrierDrivers, "DRIVERIDS");
        if (filled("PLATENUMBER") && item["KTIP"].AsString() == "A")
            offer(CarrierVehicles, "VECHICLEIDS");
        if (filled("PLATENUMBER") && item["KTIP"].AsString() == "D")
            offer(CarrierDorse, "DORSEIDS");
    }
}

/// The stored document's choices while it is shown or changed, the carrier's items while a new one is entered.
void Carriage::SetCarrierPrintQueries() {
    const DataSet& header = document.qryMaster;
    const QString carrier = QString::number(header["CARRIERID"].AsInteger());
    const auto set = [](TupQuery& query, const QString& text, const QString& table) {
        query.Close();
        query.sql(text);
        query.UpdateTable = table;
    };
    if (header.State() == dsBrowse || header.State() == dsEdit) {
        const QString ofDocument = "\r\nWHERE " + AliasCompanyCond("D") +
                                   " AND D.RECEIPTID = " + QString::number(document.documentId()) + "\r\n" +
                                   " AND D.CARRIERID = " + carrier + "\r\n";
        const auto chosen = [&](const QString& columns, const QString& list, const QString& separator) {
            return "SELECT " + columns + " FROM VE_DELIVERY D" + separator +
                   "\r\nINNER JOIN VE_CARRIERITEM I ON I.CARRIERID = D.CARRIERID AND I.ITEMNO \r\nIN(SELECT * FROM "
                   "_STRSPLITTOLIST(D." +
                   list + ")) AND D.COMPANYID = I.COMPANYID " + ofDocument;
        };
        set(QCarrierDrivers,
            chosen("I.ITEMNO,I.SURUCUTCNO,I.SURUCUADI,I.SURUCUSOYADI", "DRIVERIDS", " ") +
                " ORDER BY I.SURUCUTCNO,I.SURUCUADI,I.SURUCUSOYADI",
            "VE_DELIVERY");
        set(QCarrierVehicles, chosen("I.ITEMNO,I.PLATENUMBER", "VECHICLEIDS", "") + "ORDER BY I.PLATENUMBER",
            "VE_DELIVERY");
        set(QCarrierDorse, chosen("I.ITEMNO,I.PLATENUMBER", "DORSEIDS", "") + "ORDER BY I.PLATENUMBER", "VE_DELIVERY");
    } else if (header.State() == dsInsert) {
        const QString ofCarrier = "\r\nWHERE " + CompanyCond() + " AND CARRIERID = " + carrier;
        set(QCarrierDrivers,
            "SELECT ITEMNO,SURUCUTCNO,SURUCUADI,SURUCUSOYADI FROM VE_CARRIERITEM" + ofCarrier +
                "\r\nAND ISNULL(SURUCUTCNO,'') <> ''\r\nAND ISNULL(SURUCUADI,'') <> ''\r\nAND ISNULL(SURUCUSOYADI,'') <> ''",
            "VE_CARRIER");
        for (const auto& [query, type] : {std::pair{&QCarrierVehicles, "A"}, {&QCarrierDorse, "D"}}) {
            set(*query,
                "SELECT ITEMNO,PLATENUMBER FROM VE_CARRIERITEM" + ofCarrier +
                    "\r\nAND ISNULL(PLATENUMBER,'') <> ''\r\nAND KTIP = '" + type + "'",
                "VE_CARRIER");
        }
    } else {
        for (TupQuery* query : {&QCarrierDrivers, &QCarrierVehicles, &QCarrierDorse})
            set(*query, {}, {});
    }
}

// The account's drivers

void Carriage::LoadAccountDrivers() {
    const Override loading(filling, true);
    ActContactsDrivers.EmptyTable();
    ActContactsDriversDeleteList.clear();
    const DataSet& header = document.qryMaster;
    if (document.accountId() < 1 || header["CARRIERID"].AsInteger() > 0)
        return;

    for (DataSet& contact : TupQuery("SELECT ACTCONTACTID, TCNO, NAME, SURNAME FROM ACTCONTACTS WHERE " + ofAccount() +
                                         " AND DESPATCHDRIVER = 1 ORDER BY NAME, SURNAME",
                                     document.accountId())) {
        ActContactsDrivers.Append();
        ActContactsDrivers["ACTCONTACTID"] = contact["ACTCONTACTID"];
        bool drives = true;
        for (const auto& field : driverFields) {
            ActContactsDrivers[field.listed] = contact[field.contact];
            // The header has less room for a name than the contact.
            const Field& noted = header[field.header];
            drives = drives && noted.AsString() == contact[field.contact].AsString().left(noted.Size);
        }
        ActContactsDrivers["Sec"] = drives;
        ActContactsDrivers.Post();
    }
    ActContactsDrivers.First();
}

void Carriage::refuseKnownDriver() {
    if (filling)
        return;
    const auto anotherHas = [this](std::initializer_list<const char*> names) {
        const DataSet& drivers = ActContactsDrivers;
        for (int row = 0; row < drivers.rowCount(); ++row) {
            const auto same = [&](const char* name) {
                return compareText(drivers.valueAt(row, drivers[name]).toString(), drivers[name].AsString()) == 0;
            };
            if (row != drivers.currentRow() && std::ranges::all_of(names, same))
                return true;
        }
        return false;
    };
    if (anotherHas({"SURUCUTCNO", "SURUCUADI", "SURUCUSOYADI"}))
        refuse("Eklenmek istenen " + alarming("sürücü bilgisi") + " zaten tanımlı.");
    if (anotherHas({"SURUCUTCNO"}))
        refuse("Eklenmek istenen " + alarming("sürücünün TC NO bilgisi") + " zaten tanımlı.");
}

/// One driver at most is ticked, and takes the place of a carrier.
void Carriage::takeChosenDriver() {
    if (filling)
        return;
    DataSet& drivers = ActContactsDrivers;
    drivers.Post();
    const Override ticking(filling, true);
    const Bookmark current = drivers.GetBookmark();
    drivers.forEach([&] {
        if (drivers.GetBookmark() != current && drivers["Sec"].AsBoolean()) {
            drivers.Edit();
            drivers["Sec"] = false;
            drivers.Post();
        }
    });

    DataSet& header = document.qryMaster;
    if (!header.editing())
        return;
    header["CARRIERID"] = 0;
    if (document.screenHas(FormRule::CarrierWithoutDrivers))
        return;
    for (const auto& field : driverFields)
        header[field.header] = drivers["Sec"].AsBoolean() ? drivers[field.listed].value() : Null;
}

// Saving

void Carriage::refuse(const QString& message) {
    ShowCustomMessageDlg(message, mtError, {mrOk});
    document.pcAyrinti.setActivePage(page);
    throw Abort();
}

void Carriage::requireDriver() {
    Record header = Record::of(document.qryMaster);
    header["DRIVERIDS"] = chosenItems(CarrierDrivers);
    if (const QString refusal = carriageRefusal(header); !refusal.isEmpty()) {
        CarrierDrivers.First();
        refuse(refusal);
    }
}

void Carriage::noteChoicesInHeader() {
    DataSet& header = document.qryMaster;
    header["DRIVERIDS"] = chosenItems(CarrierDrivers);
    header["VECHICLEIDS"] = chosenItems(CarrierVehicles);
    header["DORSEIDS"] = chosenItems(CarrierDorse);
}

DocumentDraft::AccountDrivers Carriage::drafted() {
    DocumentDraft::AccountDrivers drivers{.gone = ActContactsDriversDeleteList};
    for (DataRow driver : ActContactsDrivers.rows())
        drivers.drivers.push_back({{"ACTCONTACTID", driver["ACTCONTACTID"].value()},
                                   {"TCNO", driver["SURUCUTCNO"].value()},
                                   {"NAME", driver["SURUCUADI"].value()},
                                   {"SURNAME", driver["SURUCUSOYADI"].value()}});
    return drivers;
}

} // namespace kavrel
