// The standard look of a document slip. Fields that a kind's tables lack are left out.
#include "core/data/number_series.h"
#include "core/lookups/lookup_fields.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/last_line_panel.h"
#include "documents/slips/line_menus.h"
#include "documents/slips/linked_documents.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/slip_ports.h"

namespace kavrel {
namespace {

using FieldItems = std::initializer_list<std::pair<const char*, Item>>;

void appendPresent(Container& container, const DataSet& record, FieldItems items) {
    for (const auto& [field, item] : items) {
        if (record.has(field))
            container.append(item);
    }
}

/// Takes away the new columns whose field the record lacks.
void dropMissingColumns(GridView& view, const DataSet& record, const std::vector<GridColumn*>& former) {
    for (GridColumn* column : std::vector(view.columns())) {
        if (!std::ranges::count(former, column) && !column->FieldName().isEmpty() && !record.has(column->FieldName()))
            view.removeColumn(*column);
    }
}

void makeSpecialCode(DataSet& record, const char* name) {
    if (Field* field = record.FindField(name))
        field->LookupKeyFields = "SPECCODE";
}

} // namespace

QString TfrmFISCLASS::slotName(Slot place) {
    static constexpr const char* names[] = {"EDTRECEIPTTYPE",   "EDTTRANSDATE",   "EDTNO",         "EDTDOCUMENTNO",
                                            "EDTDESCRIPTION",   "EDTEMPLOYEEID",  "EDTSTATUS",     "pnlHeaderGroups",
                                            "pnlHeaderDetails", "gbHareket",      "pnlTotals",     "EDTCARDNO",
                                            "EDTCARDNAME",      "EDTCURRCODE",    "EDTCURRDATE",   "EDTCURREXC",
                                            "gbEvrakToplam",    "EDTPAYMENTTYPE", "EDTODEME",      "gbDovizbilgileri",
                                            "EDTKASA",          "EDTBANKA",       "EDTBANKATUTAR", "EDTTAKSITSAYISI"};
    static_assert(std::size(names) == slotCount);
    return names[static_cast<size_t>(place)];
}

void TfrmFISCLASS::fillSlot(Slot place, Control& control) { slots_[static_cast<size_t>(place)] = &control; }

void TfrmFISCLASS::raiseMissingSlot(Slot place) const {
    throw Error(QString("%1: evrakın '%2' yeri yok.").arg(Name, slotName(place)));
}

void TfrmFISCLASS::linesIfPresent(const std::vector<Column>& columns, const QString& before) {
    const std::vector<GridColumn*> former = DBGDetailBand.columns();
    lines(columns, DBGDetailBand.findColumn(before) ? before : QString());
    dropMissingColumns(DBGDetailBand, tmpDetail, former);
}

void TfrmFISCLASS::defineList() {
    list({{"RECEIPTNO", "Fiş No"},
          {"TRANSDATE", "Tarih"},
          Column{"TRANSTYPE"}.hidden(!FisTransTypeList.isEmpty()),
          {"DESCRIPTION", "Açıklama"},
          {"GROUPCODE", "Grup Kodu"},
          {"DOCUMENTNO", "Evrak No"},
          Column{"STATUS", "Durum"}.choice(),
          Column{"RECEIPTTYPE", "Evrak Türü"}.choice().hidden()});
    for (const QString& field :
         splitNames(MasterAutoIncName + ";CPERIODID;SPECCODE1;SPECCODE2;CANCELDATE;NOTEID;"
                                        "EMPLOYEEID;GLBALERTID;PROJECTID;PROJECTNO;PROJECTNAME;SID"))
        list({Column{field}.hidden()});
    dropMissingColumns(dbgSorgulaTv, qryMaster, {});
}

void TfrmFISCLASS::defineHeader() {
    const auto reloadsTypes = [this](CustomEdit& edit) {
        edit.Properties.OnInitPopup += [this] { ReceiptTypeCombosunuDoldur(Root.Root); };
    };
    fillSlot(Slot::HeaderGroups, headerGroups());
    fillSlot(Slot::Totals, totalsBand());
    appendPresent(
        group(documentGroup), qryMaster,
        {{"RECEIPTTYPE", inSlot(Slot::ReceiptType, Choice{"RECEIPTTYPE", "Evrak Türü"}.with(reloadsTypes))},
         {"TRANSDATE", inSlot(Slot::TransDate, DateEdit{"TRANSDATE", "Tarih"}.required())},
         {"RECEIPTNO", inSlot(Slot::Number, Edit{"RECEIPTNO", "Fiş No"}.menu(get<PopupMenu>("pmGetMaxNo")))}});
    defineMainGroups();

    const bool crowded = slot<Container>(Slot::HeaderGroups).controls().size() > 1;
    TabSheet& details = page(headerPage);
    details.Name = "cxTabSheet1";
    auto& columns = static_cast<Container&>(details.append(inSlot(Slot::HeaderDetails, Columns{})));
    Container& codes = crowded ? static_cast<Container&>(columns.append(Group{"Özel Kodlar"})) : group("Özel Kodlar");
    appendPresent(codes, qryMaster,
                  {{"SPECCODE1", Lookup{"SPECCODE1", "Özel 1"}},
                   {"SPECCODE2", Lookup{"SPECCODE2", "Özel 2"}},
                   {"GROUPCODE", Lookup{"GROUPCODE", "Grup Kodu"}}});
    appendPresent(static_cast<Container&>(columns.append(inSlot(Slot::Movements, Group{"Hareket Bilgileri"}))),
                  qryMaster,
                  {{"TRANSCODE", Lookup{"TRANSCODE", "Hareket Kodu"}},
                   {"PROJECTNO", Lookup{"PROJECTNO", "Proje No"}},
                   {"SID", Choice{"SID", "Şube"}}});
    appendPresent(group(otherGroup), qryMaster,
                  {{"DESCRIPTION", inSlot(Slot::Description, Edit{"DESCRIPTION", "Açıklama"})},
                   {"EMPLOYEENAME", inSlot(Slot::Employee, Lookup{"EMPLOYEENAME", "Personel"})},
                   {"STATUS", inSlot(Slot::Status, Choice{"STATUS", "Durum"})}});

    makeSpecialCode(qryMaster, "TRANSCODE");
    for (const auto& [name, definition] : {std::pair{"SID", "SUBEID"}, {"STATUS", "DOCUMENTSTATUS"}}) {
        if (Field* field = qryMaster.FindField(name))
            field->LookupKeyFields = definition;
    }
    if (Field* employee = qryMaster.FindField("EMPLOYEENAME"))
        employee->Origin = "ISNULL(STATUS, 0) = 2";
}

void TfrmFISCLASS::chooseLineCard() {
    if (Root.DetayCard.isEmpty() && tmpDetail.has("STOCKID"))
        Root.DetayCard = "STOCK";
    const bool ofOneKind = !mixesLineCards() && !Root.DetayCard.isEmpty() && tmpDetail.has(Root.DetayCard + "ID");
    lineCardStem = ofOneKind ? Root.DetayCard : "CARD";
    for (const QString& stem : {lineCardStem, QString("CARD")}) {
        for (const FieldDef& field :
             {FieldDef{stem + "ID", ftInteger}, {stem + "NO", ftWideString, 50}, {stem + "NAME", ftWideString, 150}}) {
            if (!tmpDetail.has(field.name))
                tmpDetail.with({field});
        }
    }
    tmpDetail.declare("IsFromDelivery", ftBoolean);
}

void TfrmFISCLASS::defineLines() {
    lines({Column{"ITEMNO", "Sıra No"}.readOnly().hidden()});
    if (!lineCardKind().isEmpty()) {
        lines({Column{lineCardNo().FieldName()}.lookup().width(18),
               Column{lineCardName().FieldName()}.lookup().width(32),
               Column{lineCard().FieldName()}.readOnly().hidden()});
        lineCard().Required = !Root.DetayBos;
    }
    linesIfPresent({Column{"DESCRIPTION", "Açıklama"}.width(28), Column{"GROUPCODE", "Grup Kodu"}.lookup().hidden(),
                    Column{"SPECCODE1", "Özel 1"}.lookup().hidden(), Column{"SPECCODE2", "Özel 2"}.lookup().hidden(),
                    Column{"TRANSCODE", "Hareket Kodu"}.lookup().hidden(),
                    Column{"PROJECTNO", "Proje No"}.lookup().hidden(),
                    Column{"PROJECTNAME", "Proje Adı"}.lookup().hidden(),
                    Column{"ACCCOSTCENTERNO", "Masraf Merkezi No"}.lookup().hidden(),
                    Column{"ACCCOSTCENTERNAME", "Masraf Merkezi Adı"}.lookup().hidden(),
                    Column{"GLBALERTID", "Uyarı Ref."}.readOnly().hidden()});
    makeSpecialCode(tmpDetail, "TRANSCODE");
    lastLine_ = std::make_unique<LastLinePanel>(*this);
    lineMenus_ = std::make_unique<LineMenus>(*this);
}

void TfrmFISCLASS::definePages() {
    linkedDocuments_ = std::make_unique<LinkedDocuments>(*this, page("Bağlı Evrak Detayı"));
    if (qryMaster.has("NOTEID"))
        page("Not", Memo{"NOTES"}.on(tmpNotes).named("memoNot"));
}

void TfrmFISCLASS::defineMenus() {
    miIslemler.item("miIrsaliye", "İrsaliye Seç", [this] { sourceLinePicker->pickDispatchLines(asSlipRecord()); });
    miIslemler.item("miSiparis", "Sipariş Seç");
    miIslemler.item("miStokTalep", "Malzeme Talebi Seç",
                    [this] { sourceLinePicker->pickMaterialRequestLines(asSlipRecord()); });

    pmIslemler.item("miStockSeriBilgi", "Seri Bilgisi",
                    [this] { kindHas(KindTrait::IssuesSerials) ? StokSeriCikForm(true) : StokSeriGirForm(true); });
    pmIslemler.item("miLotlar", "Lot Bilgisi", [this] {
        if (!qryMaster.editing())
            tmpStockLotsDoldur();
        if (kindHas(KindTrait::EntersLots))
            StokLotGirisForm(true);
        if (kindHas(KindTrait::IssuesLots) || (kindHas(KindTrait::SubcontractorUsesOurLots) && CutingType))
            StokLotCikisForm(true);
    });
    pmIslemler.separator("miLotlarCizgi");
    pmIslemler.place(miIslemler);
    get<MenuItem>("miBakiyeKapama").OnClick += [this] { miBakiyeKapamaClick(); };

    const auto proposes = [this](std::function<QString(int type, const QString& typed)> number) {
        return [this, number] {
            if (!qryMaster.editing())
                return;
            commit();
            qryMaster["RECEIPTNO"] = number(qryMaster["RECEIPTTYPE"].AsInteger(), qryMaster["RECEIPTNO"].AsString());
        };
    };
    PopupMenu& numbers = add<PopupMenu>("pmGetMaxNo");
    numbers.item("SonNoGetir1", "Son No Getir", proposes([this](int type, const QString& typed) {
                     return GetKartLastNo(MasterTblName, "RECEIPTNO", typed, type);
                 }));
    numbers.item("SonNoGetirEvrakTuru", "Son No Getir (Evrak Türü)",
                 proposes([](int type, const QString&) { return KartNoDuzenleTipli(type); }));
}

} // namespace kavrel
