// The set-up of a document slip, and the events of its header.
#include "documents/slips/document_slip.h"

#include "core/data/field_copy.h"
#include "core/data/keys.h"
#include "core/data/select_text.h"
#include "core/documents/receipt_types.h"
#include "core/lookups/definitions.h"
#include "core/messages/translation.h"
#include "core/screens/shortcuts.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/links/line_links.h"
#include "documents/slips/approvals.h"
#include "documents/slips/last_line_panel.h"
#include "documents/slips/line_menus.h"
#include "documents/slips/linked_documents.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/slip_lots.h"
#include "documents/slips/slip_serials.h"
#include "forms/base/form_ports.h"
#include "forms/cards/kept_detail_rows.h"
#include "forms/library/source_links.h"
#include "platform/data/database.h"

namespace kavrel {
namespace {

using namespace kind;

/// Stands for the document's kind in the statements of its link tables, until that is certain.
const QString kindPlaceholder = ":QROOT";

const std::vector<FieldDef> subcontractLinkFields{
    {"COMPANYID", ftInteger},     {"CPERIODID", ftInteger},
    {"RECEIPTID", ftInteger},     {"TRANSDATE", ftDateTime},
    {"ITEMNO", ftInteger},        {"TRANSTYPE", ftInteger},
    {"ROOT", ftInteger},          {"ROOTID", ftInteger},
    {"ROOTRECEIPTNO", ftString},  {"ROOTRECEIPTITEMNO", ftInteger},
    {"QUANTITY", ftFloat},        {"QUANTITY2", ftFloat},
    {"QUANTITY3", ftFloat},       {"INSERTUSERID", ftInteger},
    {"INSERTDATE", ftDateTime},   {"EDITUSERID", ftInteger},
    {"EDITDATE", ftDateTime},     {"DELIVERYDATE", ftDateTime},
    {"PROVIDEDURATION", ftFloat}, {"OTHERPROITEMNO", ftInteger},
};

QString ofKind(const char* parameter, int root) { return parameter + QString::number(root); }

} // namespace

TfrmFISCLASS::TfrmFISCLASS()
    : lots_(std::make_unique<SlipLots>(*this)), serials_(std::make_unique<SlipSerials>(*this)) {
    if (ARoot == 0)
        Root.Root = ARoot = Tag;
    tmpFasonTrans.with(subcontractLinkFields).Tag = ManagedByScreen;
    qryDetail.BatchUpdates = true;
    defineMenus();
    wireLinks();
}

TfrmFISCLASS::~TfrmFISCLASS() = default;

// Creation

void TfrmFISCLASS::define() {
    IslemFisiniDuzenle();
    if (MasterTblName.isEmpty())
        throw Error(QString("Evrak tanımı bulunamadı: %1").arg(Root.Root));
    chooseLineCard();
    defineList();
    defineHeader();
    defineLines();
    definePages();
    ReceiptTypeCombosunuDoldur(Root.Root);
    wireEvents();
    wireLineEvents();
}

void TfrmFISCLASS::IslemFisiniDuzenle() {
    const DataSet& definition = IslemlerQuery(Root.Root);
    DefTransType = definition.IsEmpty() ? Tag : Root.Root;
    if (definition.IsEmpty())
        return;
    Root.BaslikCard = definition["BASLIKCARD"].AsString().trimmed();
    Root.DetayCard = definition["DETAYCARD"].AsString().trimmed();
    Root.IslemDoviz = definition["ISLEMDOVIZ"].AsBoolean();
    Root.IslemDetayDoviz = definition["DETAYDOVIZ"].AsBoolean();
    Root.DetayBos = definition["DETAYBOS"].AsBoolean();
    Root.Girismi = definition["GIRISMI"].AsBoolean();
    FisTransTypeList = definition["KAYNAK"].AsString();
    Caption = TranslateText(definition["ISLEMADI"].AsString(), ClassName(), Tag, -1, "Caption");

    if (MasterTblName.isEmpty())
        master({.table = definition["BASLIKTABLO"].AsString(),
                .key = "RECEIPTID",
                .lines = definition["DETAYTABLO"].AsString(),
                .where = allOf({MasterWhere, "TRANSTYPE = " + FisTransTypeList})});
    if (qryMaster.has("ACCCHECK") && kindHas(KindTrait::GetsNoVoucher))
        qryMaster.calculated("ACCCHECK", ftBoolean);
}

void TfrmFISCLASS::ReceiptTypeCombosunuDoldur(int root) {
    if (!hasSlot(Slot::ReceiptType))
        return;
    auto& types = slot<CustomEdit>(Slot::ReceiptType);
    LoadReceiptType(types.Properties, root);
    if (GridColumn* column = dbgSorgulaTv.findColumn("RECEIPTTYPE"))
        column->Properties.setItems(types.Properties.Items());
}

TupMemoryData& TfrmFISCLASS::linkTable(const QString& name, const QString& table) {
    TupMemoryData& links = detail(name, QString(R"(
        SELECT * FROM %1 WHERE COMPANYID = :COMPANYID AND CPERIODID = :CPERIODID AND ROOT = %2 AND ROOTID = :RECEIPTID)")
                                            .arg(table, kindPlaceholder));
    stored(links).BeforePost +=
        [this, table](DataSet& row) { FillLinkRowBeforePost(qryMaster, row, table, Root.Root); };
    return withRole(DataRole::SourceLinks, links);
}

void TfrmFISCLASS::wireLinks() {
    tmpDeliveryTrans.BeforePost += [this](DataSet& link) {
        if (OnLoadTmp)
            return;
        for (const auto& [table, root] : {std::pair{"REQUESTTRANS", PurchaseOffer},
                                          {"PURCHTRANS", PurchaseOrder},
                                          {"ORDERSTRANS", PurchaseDispatch}})
            TopRootAd(link, table, root, link["RECEIPTID"].AsInteger(), link["ROOTRECEIPTITEMNO"].AsInteger());
    };
    qryNotes.BeforePost += [this] {
        if (qryNotes["NOTESID"].AsInteger() == 0)
            qryNotes["NOTESID"] = GetMaxId("NOTES", "NOTESID");
        NoteId = qryNotes["NOTESID"].AsInteger();
        qryNotes["NOTES2"] = Notes2;
    };
}

void TfrmFISCLASS::wireEvents() {
    const std::pair<const char*, void (TfrmFISCLASS::*)()> changes[] = {
        {"RECEIPTTYPE", &TfrmFISCLASS::qryMasterRECEIPTTYPEChange},
        {"TRANSDATE", &TfrmFISCLASS::qryMasterTRANSDATEChange},
        {"PROJECTID", &TfrmFISCLASS::qryMasterPROJECTIDChange},
    };
    for (const auto& change : changes) {
        if (Field* field = qryMaster.FindField(change.first))
            field->OnChange += [this, handler = change.second] { (this->*handler)(); };
    }
    btnMuhKayitAt.OnClick += [this] { btnMuhKayitAtClick(); };
    btnMuhKayitSil.OnClick += [this] { btnMuhKayitSilClick(); };
    btnMuhFisBul.OnClick += [this] { btnMuhFisBulClick(); };
    lbEkranId.OnClick += [this] {
        if (!qryMaster.editing())
            return;
        const BusyCursor busy;
        const Override asWhenSaving(InKaydet, true);
        BaslikHesapla();
    };
}

void TfrmFISCLASS::FormCreate() {
    trace("FisClass Show Başı");
    StokKontol = GetSysParam("STOKMIKTARKONTROL_SMK");
    upFormBeforeCreate();
    for (TupQuery* query : all<TupQuery>()) {
        if (query->master() == &qryMaster)
            query->SQL.replace(kindPlaceholder, QString::number(Root.Root));
    }
    trace("FisClass Show Başı 1");
    TfrmupFisForm::FormCreate();
    pcMain.OnChange += [this] { pcMainChange(); };
    pcAyrinti.OnChange += [this] { pcAyrintiChange(); };
    linkedDocuments_->dropGridMenus();
    for (DataSet* rows : {&tmpStockLots, &tmpStockSeries, &tmpFasonTrans})
        rows->Open();

    trace("FisClass Show Başı 3");
    upFormAfterCreate();
    const bool cardMayLack = Root.DetayBos || kindHas(KindTrait::LineCardOptional);
    if (!cardMayLack && !lineCardKind().isEmpty())
        lineCard().Required = true;
    trace("FisClass Show Sonu");
}

void TfrmFISCLASS::upFormBeforeCreate() {
    showMenuItem("miSiparis", kindHas(KindTrait::TakesLinesFromOrders));
    showMenuItem("miIrsaliye", kindHas(KindTrait::TakesLinesFromDispatches));
    showMenuItem("miStokTalep", kindHas(KindTrait::TakesLinesFromMaterialRequests));
    offerTakeOversOnTheNewLine();
    readKindSettings();
    DefStockPriceTypeAyar = priceTypeOf(Root.Root, DocumentType{});
    restrictProjects();
}

namespace {

/// The lines' menu items that take lines over from other documents, with their commands.
struct TakeOver {
    const char *item, *command, *caption;
};
constexpr TakeOver takeOvers[] = {{"miSiparis", "Siparis", "Sipariş Seç"},
                                  {"miIrsaliye", "Irsaliye", "İrsaliye Seç"},
                                  {"miStokTalep", "StokTalep", "Malzeme Talebi Seç"}};

} // namespace

/// The lines' menu takes lines over from other documents; the row of a new line names those takings and their keys,
/// so that a clerk at the lines finds them without the menu.
void TfrmFISCLASS::offerTakeOversOnTheNewLine() {
    QStringList offered;
    for (const TakeOver& takeOver : takeOvers) {
        const QString key = keyOfCommand(takeOver.command);
        if (get<MenuItem>(takeOver.item).Visible && !key.isEmpty())
            offered << TranslateText(takeOver.caption, ClassName()) + " [" + key + "]";
    }
    if (!offered.isEmpty())
        DBGDetailBand.NewItemRowText = DBGDetailBand.NewItemRowText() + " · " + offered.join(" · ");
}

/// A take-over's key works wherever its hint, on the row of a new line, is in sight: from the header too, and before
/// the lines were ever entered.
bool TfrmFISCLASS::takeOverByKey(KeyEvent& key) {
    const QString command = commandOfKey(key);
    for (const TakeOver& takeOver : takeOvers) {
        if (command != takeOver.command)
            continue;
        auto& item = get<MenuItem>(takeOver.item);
        if (!item.Visible || !qryMaster.editing() || !isDetailPageShown())
            return false;
        // Its menu is the lines' and is not usable from the header: the item is clicked as the menu would.
        key.swallow(); // first: the picker may end in an abort
        item.Click();
        return true;
    }
    return false;
}

void TfrmFISCLASS::readKindSettings() {
    DefDepotID = depotOfKind(Root.Root);
    DefStockPriceTypeEvrak = 0;
    DefMergeSameStockDel = isSwitchOn(ofKind("YESNO_MERGESAMESTOCKDEL_", Root.Root));
}

void TfrmFISCLASS::restrictProjects() {
    enum ProjectUse { Any, Purchases, Sales };
    const ProjectUse use = kindHas(KindTrait::UsesSalesProjects)      ? Sales
                           : kindHas(KindTrait::UsesPurchaseProjects) ? Purchases
                                                                      : Any;
    for (Field* number : {qryMaster.FindField("PROJECTNO"), tmpDetail.FindField("PROJECTNO")}) {
        if (number && use != Any)
            number->Origin = QString(" (SALESPURCHASE = %1 OR ISNULL(SALESPURCHASE, 0) = 0)").arg(use);
    }
}

void TfrmFISCLASS::upFormAfterCreate() {
    BaslikHesaplama = isSwitchOn("YESNO_BASLIKHESAPLA");
    PYESNO_MOVEDUEDATE = isSwitchOn("YESNO_MOVEDUEDATE_203");
    DefMalzemeTalepOnay = isSwitchOn("YESNO_APPROVE_315");
    GradeLotSel = isSwitchOn("YESNO_GRADELOTSELECT");
    LotNoFisNoDan = kindHas(KindTrait::NumbersLotsAfterDocument) && isSwitchOn("YESNO_LOTNODOCITEM202");
    Root.FasonDepotId = FasonDepotID = GetSysParamInt("DEPOTID_FASON_IMALAT");
}

// The document type

const DocumentType& TfrmFISCLASS::documentType() const {
    static const DocumentType none;
    const int type = integerIn(qryMaster, "RECEIPTTYPE");
    if (type == 0)
        return none;
    if (!qryDocumentType.Active() || qryDocumentType.ParamByName("ID").toInt() != type) {
        documentTypeMark = db().rowsChangeMark({"DOCUMENTTYPE"});
        qryDocumentType.open(session().CompanyId, type);
        documentType_ = qryDocumentType.IsEmpty() ? DocumentType{} : DocumentType::of(qryDocumentType);
    }
    return documentType_;
}

void TfrmFISCLASS::handOnDocumentType(TRootRecord& document) const {
    const bool read = integerIn(qryMaster, "RECEIPTTYPE") != 0 && qryDocumentType.Active() &&
                      qryDocumentType.ParamByName("ID").toInt() == integerIn(qryMaster, "RECEIPTTYPE");
    document.DocumentType = read ? &qryDocumentType : nullptr;
    document.DocumentTypeMark = read ? documentTypeMark : 0;
}

SlipRecord TfrmFISCLASS::asSlipRecord() {
    return {.kind = Root.Root,
            .id = documentId(),
            .header = qryMaster,
            .lines = tmpDetail,
            .dispatchLinks = tmpDeliveryTrans,
            .requestLinks = tmpStokTalepTrans};
}

int TfrmFISCLASS::GetDefaultReceiptType() { return kavrel::GetDefaultReceiptType(Root.Root); }

int TfrmFISCLASS::GetDefaultPriceType() {
    const bool ofType = integerIn(qryMaster, "RECEIPTTYPE") != 0 && DefStockPriceTypeEvrak != 0;
    return DefStockPriceType = ofType ? DefStockPriceTypeEvrak : DefStockPriceTypeAyar;
}

void TfrmFISCLASS::SetDefaultSetting() {
    // The type may have been redefined meanwhile, here or on another workstation.
    if (const quint64 mark = db().rowsChangeMark({"DOCUMENTTYPE"}); mark == 0 || mark != documentTypeMark)
        qryDocumentType.Close();
    if (integerIn(qryMaster, "RECEIPTTYPE") == 0) {
        readKindSettings();
    } else {
        DefMergeSameStockDel = documentType().mergesDispatchLines;
        DefStockPriceTypeEvrak = documentType().stockPriceType;
        DefDepotID = documentType().depotId;
    }
    const DocumentType& type = documentType();
    DefCashId = type.cashId;
    CutingType = type.subcontracting;
    LotMerge = type.mergesLots;
    IslemsizKayitYok = type.stockLinesNeedSource;
    IslemsizEvrakYok = type.linesNeedSource;
}

void TfrmFISCLASS::qryMasterRECEIPTTYPEChange() {
    SetDefaultSetting();
    if (integerIn(qryMaster, "RECEIPTTYPE") == 0)
        return;
    const Record places = placesOfType(documentType());
    for (const auto& [field, id] : places.columns())
        assignIfPresent(qryMaster, field, id);
    if (!InKayitYapistir)
        takeNoteOfDocumentType();
}

void TfrmFISCLASS::takeNoteOfDocumentType() {
    const QString standard = documentType().notes;
    if (standard.isEmpty() || !tmpNotes.Active())
        return;
    const QString present = tmpNotes["NOTES"].AsString();
    if (present == standard || (!present.isEmpty() && !MsgSor("Evrak türüne bağlı Not bilgisi Değiştirilsin mi?")))
        return;
    tmpNotes.Edit();
    tmpNotes["NOTES"] = standard;
    tmpNotes.Post();
}

// The header

void TfrmFISCLASS::qryMasterBeforeInsert() {
    TfrmupFisForm::qryMasterBeforeInsert();
    RiskKontrolYapildi = false;
    EskiTutar = EskiKurTutar = 0;
}

void TfrmFISCLASS::qryMasterAfterInsert() {
    TfrmupFisForm::qryMasterAfterInsert();
    NoteId = 0;
    Notes2.clear();
    const Override lookingUp(OnInsert, false); // so that the warehouses' names show
    assignIfPresent(qryMaster, "RECEIPTTYPE", GetDefaultReceiptType());
    assignIfPresent(qryMaster, "DEPOTID", DefDepotID);
    assignIfPresent(qryMaster, "TRANSTYPE", DefTransType);
}

void TfrmFISCLASS::qryMasterBeforeEdit() {
    TfrmupFisForm::qryMasterBeforeEdit();
    RiskKontrolYapildi = false;
    EskiTutar = FieldValueOrDefault(qryMaster, "TOTAL", 0).toDouble();
    EskiKurTutar = FieldValueOrDefault(qryMaster, "CURRTOTAL", 0).toDouble();
}

void TfrmFISCLASS::qryMasterAfterEdit() {
    TfrmupFisForm::qryMasterAfterEdit();
    NoteId = integerIn(qryMaster, "NOTEID");
    Notes2 = FieldValueOrDefault(qryNotes, "NOTES2", "").toString();
}

void TfrmFISCLASS::qryMasterAfterPost() {
    TfrmupFisForm::qryMasterAfterPost();
    RiskKontrolYapildi = false;
    BagliDosyalariGetir();
}

void TfrmFISCLASS::qryMasterTRANSDATEChange() {
    const QDateTime date = qryMaster["TRANSDATE"].AsDateTime();
    if (!kindHas(KindTrait::FallsDueFromDelivery))
        assignIfPresent(qryMaster, "DUEDATE", date.addDays(integerIn(qryMaster, "DUEDAY")));
    // An incoming e-invoice states its own rate.
    if (!Owner() || !hasRule(Owner()->Tag, FormRule::KeepsStatedRates))
        assignIfPresent(qryMaster, "CURRDATE", date);
}

void TfrmFISCLASS::qryMasterPROJECTIDChange() {
    DetaydakiAlaniDegistir("PROJECTID", "Detaydaki Projeler Değişsin mi?");
}

void TfrmFISCLASS::OnayKontrol(Field& approval) {
    if (!CanChange)
        return;
    const Override once(CanChange, false);
    keepApprovalOrder(approval, finalApprovalBox && !finalApprovalBox->Enabled);
}

// Showing a document

void TfrmFISCLASS::OnAfterScroll(DataSet& data) {
    if (!isDetailPageShown())
        return;
    SetDefaultSetting();
    TfrmupFisForm::OnAfterScroll(data);
    BagliDosyalariGetir();
}

void TfrmFISCLASS::TableLoadAllTemp() {
    TfrmupFisForm::TableLoadAllTemp();
    // Like the lines, those who keep them keep the lots and serial numbers that were read with them. Those read
    // again go to the server together, unless they went with the record's details.
    db().readAhead(storedAttachments());
    lots_->load(KeepsLoadedTempTables);
    serials_->load(KeepsLoadedTempTables);
    lastLine_->hide();
}

std::vector<sql::Connection::Batch> TfrmFISCLASS::storedAttachments() const {
    std::vector<sql::Connection::Batch> readings;
    for (const LineAttachments* attached : std::initializer_list<const LineAttachments*>{lots_.get(), serials_.get()})
        if (auto reading = attached->storedReading(KeepsLoadedTempTables))
            readings.push_back(std::move(*reading));
    return readings;
}

/// The lots and serial numbers of the lines are read as the record is shown, when the lines have been copied.
std::vector<sql::Connection::Batch> TfrmFISCLASS::readingsAfterDetails() {
    return isDetailPageShown() ? storedAttachments() : std::vector<sql::Connection::Batch>{};
}

void TfrmFISCLASS::pcAyrintiChange() { BagliDosyalariGetir(); }

void TfrmFISCLASS::BagliDosyalariGetir() { linkedDocuments_->refresh(); }

void TfrmFISCLASS::ShowSonIslem() { lastLine_->show(); }

void TfrmFISCLASS::SetButtons() {
    TfrmupFisForm::SetButtons();
    lbEkranId.Visible = lbEkranId.Enabled = BaslikHesaplama && isDetailPageShown();
}

void TfrmFISCLASS::BaslikFocus() {
    if (hasSlot(Slot::ReceiptType) && slot(Slot::ReceiptType).CanFocus())
        slot(Slot::ReceiptType).SetFocus();
    else
        TfrmupFisForm::BaslikFocus();
}

void TfrmFISCLASS::MainPopupMenuOnPopup() {
    TfrmupFisForm::MainPopupMenuOnPopup();
    for (const char* picker : {"miSiparis", "miIrsaliye", "miStokTalep"})
        enableMenuItem(picker, qryMaster.editing());

    const bool onStockLine = currentView() == &DBGDetailBand && tmpDetail.has("STOCKID");
    const bool lacksLots =
        kindHas(KindTrait::KeepsNoLots) || (kindHas(KindTrait::LotsOnlyWhenSubcontracted) && !CutingType);
    showMenuItem("miLotlar", onStockLine && !lacksLots);
    showMenuItem("miLotlarCizgi", onStockLine && !lacksLots);
    showMenuItem("miStockSeriBilgi",
                 onStockLine && (kindHas(KindTrait::EntersSerials) || kindHas(KindTrait::IssuesSerials)));
    if (onStockLine) {
        GetStockBilgi(tmpDetail["STOCKID"].AsInteger());
        enableMenuItem("miStockSeriBilgi", qryStock["FOLLOWSERIAL"].AsBoolean());
        enableMenuItem("miLotlar", LotluTakip());
    }
}

void TfrmFISCLASS::KayitYapistir(int kayitsayisi, bool yazdir) {
    TfrmupFisForm::KayitYapistir(kayitsayisi, yazdir);
    // The rates of a copy are today's.
    if (qryMaster.editing() && !tmpDetail.editing())
        TmpDetailSatirTopla();
}

} // namespace kavrel
