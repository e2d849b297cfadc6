// The commands in the menus of a document with priced lines.

#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/rights.h"
#include "documents/items/e_document_port.h"
#include "documents/items/item_document.h"
#include "documents/items/item_ports.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>
#include <QWidget>
#include <optional>

namespace kavrel {
namespace {

/// An item of "İşlemler" that takes lines over, for the kinds that have its trait.
struct TakeOverItem {
    const char* name;
    const char* caption;
    LineSource source;
    std::optional<KindTrait> kind;
};

const std::vector<TakeOverItem>& takeOverItems() {
    using enum KindTrait;
    static const std::vector<TakeOverItem> items{
        {"miTeklif", "Teklif Seç", LineSource::Offers, TakesLinesFromOffers},
        {"miSatinalmaTalep", "Satınalma Talebi Seç", LineSource::PurchaseRequests, TakesLinesFromPurchaseRequests},
        {"miStokTransferFisleri", "Stok Transfer Fişleri", LineSource::Transfers, TakesLinesFromTransfers},
        {"miUretimSevkIslemi", "Sevk İşlemleri", LineSource::DeliveryPlans, TakesLinesFromDeliveryPlans},
        {"miUretimFason", "Fason İşemirleri", LineSource::SubcontractingOrders, {}}, // shown by the document type
        {"miBakimServisi", "Bakım Servisi Seç", LineSource::MaintenanceServices, TakesLinesFromMaintenance},
        {"miFiyatFarki", "Fiyat Farkı Faturası Seç", LineSource::PriceDifferences, TakesLinesFromPriceDifferences},
    };
    return items;
}

} // namespace

void TfrmFISPARAMIKTARCLASS::defineItemMenus() {
    const auto takeOver = [this](LineSource source) {
        return [this, source] { lineTakeOver->takeOver(*this, source); };
    };
    get<MenuItem>("miSiparis").OnClick += takeOver(LineSource::Orders);
    miIslemler.item("miFatura", "Fatura Seç", [this] { miFaturaClick(); }).Visible =
        screenHas(FormRule::TakesLinesFromInvoices);
    for (const TakeOverItem& item : takeOverItems()) {
        miIslemler.item(item.name, item.caption, takeOver(item.source)).Visible = item.kind && kindHas(*item.kind);
    }
    miIslemler.item("miSiparisEsle", "Sipariş Eşleştir", takeOver(LineSource::OrderMatching)).Visible =
        kindHas(KindTrait::MatchesOrders);

    pmIslemler.item("miSozlesmeliStoklar", "Sözleşmeli Stoklar", takeOver(LineSource::ContractedStocks));
    pmIslemler
        .item("miTalepButceFiyatKontrol", "Seçilen Fişlerindeki Fiyatları Karşılaştır",
              [this] { lineTakeOver->compareRequestPrices(asRecord()); })
        .Hint = "Satınalma Talebi,Teklif,Sipariş ve İrsaliyeden gelen kayıtlar var ise onlardaki fiyat ile burdaki "
                "fiyatı karşılaştırır";
    pmIslemler.item("miFaturalastir", "Faturalaştır", [this] { miFaturalastirClick(); });
    pmIslemler.item("miEvrakDonustur", "Evrağı Dönüştür").hidden();
    pmIslemler.item("miEvrakIptal", "Evrak İptal Et", [this] { miEvrakIptalClick(); })
        .icon("cancel")
        .tag(RightCancelDocument);
    get<MenuItem>("miTopluYazdir").OnClick += [this] { printListedDocuments(); };
    if (eDocumentHandling)
        eDocumentHandling->addMenuItems(*this);

    toolbar(
        Button{"BTNBarkod", "",
               [this] { barcodeWindow->ShowBarcodeEntryForm(tmpDetail, pcAyrinti.widget()->mapToGlobal(QPoint())); }}
            .icon("barcode")
            .hint("Barkod Giriş")
            .disabled(!barcodeWindow));
}

void TfrmFISPARAMIKTARCLASS::miFaturalastirClick() {
    QList<int> ids;
    if (isDetailPageShown()) {
        ids << documentId();
    } else {
        std::vector<int> records = dbgSorgulaTv.selectedRecords();
        if (records.empty() && qryMasterList.currentRow() >= 0)
            records.push_back(qryMasterList.currentRow());
        for (const int record : records)
            ids << qryMasterList.valueAt(record, qryMasterList[MasterAutoIncName]).toInt();
    }
    const auto refresh = qScopeGuard([this] {
        if (isDetailPageShown())
            btnDetayAcClick();
        qryMasterListReOpen();
    });
    documentConversion->invoice({*this, Tag, ids});
}

void TfrmFISPARAMIKTARCLASS::miFaturaClick() { lineTakeOver->takeOver(*this, LineSource::Invoices); }

void TfrmFISPARAMIKTARCLASS::MainPopupMenuOnPopup() {
    TfrmFISPARACLASS::MainPopupMenuOnPopup();
    const bool onList = currentView() == &dbgSorgulaTv, onLines = currentView() == &DBGDetailBand;
    const bool editing = qryMaster.editing();
    const int status = qryMasterList.IsEmpty() ? 0 : qryMasterList["STATUS"].AsInteger();

    showMenuItem("miEvrakIptal", onList && GetYetki(Tag, RightCancelDocument));
    enableMenuItem("miEvrakIptal",
                   status == StatusOpen || (status == StatusClosed && !kindHas(KindTrait::ClosedMeansInvoiced)));
    showMenuItem("miFaturalastir", onList && screenHas(FormRule::OffersInvoicing));
    enableMenuItem("miFaturalastir", status == StatusOpen);
    showMenuItem("miEvrakDonustur", documentConversion && !editing);
    if (documentConversion)
        documentConversion->PopupEvrakIslemleriDoldur(*this);

    miIslemler.Visible = onLines;
    showMenuItem("miSozlesmeliStoklar", onLines);
    showMenuItem("miTalepButceFiyatKontrol", onLines && screenHas(FormRule::ComparesRequestPrices));
    for (const char* name : {"miFatura", "miSozlesmeliStoklar"})
        enableMenuItem(name, editing);
    for (const TakeOverItem& item : takeOverItems())
        enableMenuItem(item.name, editing);
    showMenuItem("miUretimFason", CutingType);
    get<MenuItem>("miSiparisEsle").Caption =
        editing ? TranslateText("Sipariş Eşleştir", ClassName(), Tag, -1, "miSiparisEsle1")
                : TranslateText("Bağlı Siparişler", ClassName(), Tag, -1, "miSiparisEsle2");
}

void TfrmFISPARAMIKTARCLASS::printListedDocuments() {
    if (qryMaster.editing() || !MsgSor("Listedeki Kayıtlar Toplu Yazdırılsınmı?"))
        return;
    for (int row = std::max(qryMasterList.currentRow(), 0); row < qryMasterList.rowCount(); ++row) {
        qryMasterList.moveTo(row);
        qryMasterReOpen(0);
        miKayitYazdirClick();
    }
}

} // namespace kavrel
