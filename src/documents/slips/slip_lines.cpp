// The lines of a document slip while they are edited and when they are written.
#include "core/data/field_copy.h"
#include "core/lists/temp_tables.h"
#include "core/lookups/definitions.h"
#include "core/screens/abort.h"
#include "core/session/session.h"
#include "documents/barcodes/variant_lines.h"
#include "documents/links/line_links.h"
#include "documents/prices/line_changes.h"
#include "documents/slips/document_slip.h"
#include "documents/slips/price_checks.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"
#include "documents/slips/slip_lots.h"
#include "documents/slips/slip_serials.h"
#include "forms/lookups/card_cells.h"

#include <array>

namespace kavrel {
namespace {

/// The tag of a field whose change starts the edit of header and line.
constexpr int StartsEditTag = 1020;

/// The kinds of card among which a line with ACTIONCODE chooses.
const QStringList mixedCardKinds{"STOCK", "EXPREV", "FIXTURE"};

/// The fields in which a line repeats its card, whatever its kind, for the grid's card columns.
const std::array<QString, 3> repeatedCardFields{"CARDID", "CARDNO", "CARDNAME"};

/// The key, number and name fields of a kind of card ("STOCKID", "STOCKNO", "STOCKNAME"). Each line posted asks for
/// them, mostly of one kind: they are made again only for another.
const std::array<QString, 3>& cardFieldsOf(const QString& stem) {
    thread_local QString keptStem;
    thread_local std::array<QString, 3> kept;
    if (stem != keptStem || kept[0].isEmpty()) {
        kept = {stem + "ID", stem + "NO", stem + "NAME"};
        keptStem = stem;
    }
    return kept;
}

} // namespace

void TfrmFISCLASS::wireLineEvents() {
    tmpDetail.BeforeEdit += [this] { tmpDetailBeforeEdit(); };
    tmpDetail.AfterCancel += [this] { tmpDetailAfterCancel(); };
    tmpDetail.OnCalcFields += [this] { tmpDetailCalcFields(); };
    DBGDetail.OnEnter += [this] { DBGDetailEnter(); };
    DBGDetailBand.OnEditValueChanged += [this](GridColumn& column) { DBGDetailBandEditValueChanged(column); };
    if (Field* number = tmpDetail.FindField("ITEMNO"))
        number->OnChange += [this](Field& changed) { keepLineNumber(changed); };
    if (lineCardKind().isEmpty())
        return;

    for (const QString& stem : lineCardStem == "CARD" ? mixedCardKinds : QStringList{lineCardStem}) {
        Field* key = tmpDetail.FindField(stem + "ID");
        if (!key)
            continue;
        key->OnChange += [this, stem](Field& changed) {
            if (OnLoadTmp || !tmpDetail.editing() || stem != lineCardKind())
                return;
            repeatCard();
            tmpDetailCARDIDChange(changed);
        };
    }
    tmpDetail["CARDID"].OnChange += [this] {
        if (!OnLoadTmp && tmpDetail.Tag != TagFilledByCode)
            followRepeatedCard();
    };
    lineCardName().OnChange += [this] {
        if (!OnLoadTmp)
            ShowSonIslem();
    };
}

// The card of a line

QString TfrmFISCLASS::lineCardKind() const {
    if (lineCardStem != "CARD")
        return lineCardStem;
    const Field* operation = tmpDetail.FindField("ACTIONCODE");
    if (!operation || !tmpDetail.has("STOCKID"))
        return {};
    const QString chosen = operation->AsString().trimmed();
    return mixedCardKinds.contains(chosen) && tmpDetail.has(chosen + "ID") ? chosen : "STOCK";
}

void TfrmFISCLASS::repeatCard() {
    const QString stem = lineCardKind();
    for (size_t part = 0; part < repeatedCardFields.size(); ++part) {
        const Field* own = stem.isEmpty() ? nullptr : tmpDetail.FindField(cardFieldsOf(stem)[part]);
        if (Field& repeated = tmpDetail[repeatedCardFields[part]]; own && repeated.value() != own->value())
            repeated = *own;
    }
}

/// A picker, or code, has named the card in CARDID.
void TfrmFISCLASS::followRepeatedCard() {
    const int card = tmpDetail["CARDID"].AsInteger();
    if (Field& own = tmpDetail[lineCardKind() + "ID"]; card > 0 && own.AsInteger() != card)
        own = card;
}

void TfrmFISCLASS::tmpDetailCARDIDChange(Field& Sender) {
    const bool byCode = BarkodluGiris || OnDisVeriAl || OnLoadTmp || OnIslemSecim || InKayitYapistir || FasonSecim ||
                        HavuzSecim || StokAktarimModule;
    const bool oneOfSeveral = Sender.Tag == MultipleChoiceTag;
    if (!byCode && !oneOfSeveral && !screenHas(FormRule::NoMatrixStockLines) && lineCardKind() == "STOCK" &&
        tmpDetail.State() == dsInsert && EnterMatrixStockLines(tmpDetail))
        throw Abort(); // the line whose stock was being chosen is gone
}

bool TfrmFISCLASS::lineLacksCard() { return lineCard().Required && lineCard().AsInteger() == 0; }

// Changes of a field

void TfrmFISCLASS::DBGDetailBandEditValueChanged(GridColumn& column) {
    if (!column.field() || !tmpDetail.editing())
        return;
    if (const int stock = integerIn(tmpDetail, "STOCKID"); stock > 0)
        GetStockBilgi(stock);
    TmpDetailSatirAlanDegisti(*column.field());
    ShowSonIslem();
    goToQuantityOnceCardIsKnown(column);
}

void TfrmFISCLASS::FormKeyDown(KeyEvent& key) {
    tabbing_ = key.is("Tab");
    if (!key.swallowed() && takeOverByKey(key))
        return;
    TfrmupFisForm::FormKeyDown(key);
}

/// The card's name, unit and price follow from its number, so Tab takes the clerk on to the quantity; Enter keeps
/// to every column.
void TfrmFISCLASS::goToQuantityOnceCardIsKnown(const GridColumn& column) {
    const QString stem = lineCardKind();
    const QString& typed = column.field()->FieldName();
    if (!tabbing_ || stem.isEmpty() || (typed != "CARDNO" && typed != stem + "NO") || !tmpDetail.editing() ||
        lineCard().AsInteger() <= 0)
        return;
    if (GridColumn* quantity = DBGDetailBand.findColumn("QUANTITY");
        quantity && quantity->Visible() && !quantity->Hidden() && quantity->Focusing() && quantity->canModify())
        DBGDetailBand.setFocusedColumn(*quantity);
}

void TfrmFISCLASS::TmpDetailSatirAlanDegisti(Field& field) {
    if (field.FieldKind == fkCalculated)
        return;
    if (field.Tag == StartsEditTag) {
        qryMaster.Edit();
        tmpDetail.Edit();
    }
    if (!qryMaster.editing() || !tmpDetail.editing())
        return;
    TfrmupFisForm::TmpDetailSatirAlanDegisti(field);

    const QString& name = field.FieldName();
    if (OnIslemSecim || (name != "QUANTITY" && name != "STOCKNO" && name != "STOCKNAME"))
        return;
    const bool linkFollows = kindHas(KindTrait::ReturnsDispatchedGoods) && name == "QUANTITY";
    CheckSourceLinkedEdit(qryMaster, tmpDetail, tmpStokTalepTrans, Root.Root, "-Malzeme Talep");
    CheckSourceLinkedEdit(qryMaster, tmpDetail, tmpDeliveryTrans, Root.Root, linkFollows ? "-İrsaliye" : "İrsaliye");
}

QString TfrmFISCLASS::columnNameOf(const Field& field) {
    const QString stem = lineCardKind();
    const QString& name = field.FieldName();
    const bool showsCard = !stem.isEmpty() && (name == stem + "NO" || name == stem + "NAME");
    return "DBGDetailTV" + (showsCard ? "CARD" + name.mid(stem.size()) : name);
}

void TfrmFISCLASS::DetayTutarIslemleri(Field& field) {
    GetDefaultPriceType();
    const double quantityBefore = FieldValueOrDefault(tmpDetail, "QUANTITY", 0).toDouble();
    const QString stem = lineCardKind().isEmpty() ? Root.DetayCard : lineCardKind();
    SetLinePriceForStock(qryMaster, tmpDetail, field, DefStockPriceType, columnNameOf(field), stem + "ID", stem);
    assignIfPresent(tmpDetail, "PRICETYPEID", DefStockPriceType);
    if (quantityBefore == 0 && FieldValueOrDefault(tmpDetail, "QUANTITY", 0).toDouble() > 0)
        TmpDetailSatirAlanDegisti(tmpDetail["QUANTITY"]);
}

/// Lots, serial numbers and links find their line by its number.
void TfrmFISCLASS::keepLineNumber(Field& number) {
    if (OnLoadTmp || qryMaster.State() != dsEdit || tmpDetail.State() != dsEdit || DetayEskiItemNo == 0 ||
        number.AsInteger() == DetayEskiItemNo)
        return;
    MsgUyar(number.DisplayLabel + " Alanı Değiştirilemez.");
    number = DetayEskiItemNo;
}

void TfrmFISCLASS::BirimCevir(bool Cevir) { assignIfPresent(tmpDetail, "NOTCONVERTUNIT", Cevir); }

// All lines

void TfrmFISCLASS::DetaydakiAlaniDegistir(const QString& VAlanAdi, const QString& VMesaj, bool Bos_Olabilir) {
    Field* ofLine = tmpDetail.FindField(VAlanAdi);
    if (InKayitYapistir || OnLoadTmp || OnInsert || OnIslemSecim || !qryMaster.editing() || !ofLine ||
        tmpDetail.RecordCount() == 0)
        return;
    const Field& ofHeader = qryMaster[VAlanAdi];
    const QString wanted = ofHeader.AsString();
    if (wanted.isEmpty() || (wanted == "0" && !Bos_Olabilir) || ofLine->AsString() == wanted || !MsgSor(VMesaj))
        return;

    const Override rewriting(MasterKurChange, true);
    const Override totalsStay(OnBaslikHesapla, true);
    tmpDetail.forEach([&] {
        if (ofLine->AsString() == wanted)
            return;
        tmpDetail.Edit();
        *ofLine = ofHeader;
        tmpDetail.Post();
    });
}

void TfrmFISCLASS::HizliToplam(const QString& MasterAlanlar, const QString& DetayAlanlar) {
    HizliToplamDataSet(qryMaster, tmpDetail, MasterAlanlar, DetayAlanlar);
}

void TfrmFISCLASS::SozlesmeFiyatDegisikligiKontrolEt(DataSet& tmpDetay, TModalResult& answerForAllLines) {
    offerContractPrice(*this, tmpDetay, answerForAllLines);
}

bool TfrmFISCLASS::CheckPriceWithCurrPrice() { return reportUnequalLiraPrices(tmpDetail); }

void TfrmFISCLASS::addAssortment(int stockId, int assortmentId) {
    {
        const Override adding(OnIslemSecim, true);
        TfrmupFisForm::addAssortment(stockId, assortmentId);
    }
    BaslikHesapla();
}

// The life of a line

void TfrmFISCLASS::tmpDetailBeforeInsert() {
    TfrmupFisForm::tmpDetailBeforeInsert();
    DetayEskiItemNo = 0;
    lots_->noteCopiedLine();
}

void TfrmFISCLASS::tmpDetailAfterInsert() {
    TfrmupFisForm::tmpDetailAfterInsert();
    if (OnLoadTmp || !tmpDetail.editing())
        return;
    if (qryMaster.has("TRANSCODE"))
        assignIfPresent(tmpDetail, "TRANSCODE", qryMaster["TRANSCODE"]);
    if (InKayitYapistir)
        lots_->copyLotOfCopiedLine();
}

void TfrmFISCLASS::tmpDetailBeforePost() {
    if (const QString stem = lineCardKind(); !stem.isEmpty()) {
        if (integerIn(tmpDetail, cardFieldsOf(stem)[0]) == 0 && !OnLoadTmp)
            followRepeatedCard();
        repeatCard();
        NullsToDefaults({&lineCard()});
    }
    if (!OnLoadTmp && lineLacksCard()) {
        if (session().pastingFromExcel)
            return assignIfPresent(tmpDetail, "DESCRIPTION2", "<NOF>");
        tmpDetail.Cancel();
        ExceptionAddress = eaDefault;
        RollbackAndAbort();
    }
    TfrmupFisForm::tmpDetailBeforePost();
    if (qryMaster.editing() && !OnBaslikHesapla && !InToplamlariHesapla && !OnLoadTmp)
        askForLotsAndSerials();
}

void TfrmFISCLASS::askForLotsAndSerials() {
    if (!tmpDetail.has("STOCKID"))
        return;
    lots_->dropThoseOfOtherStocks();
    serials_->dropThoseOfOtherStocks();
    const int stock = tmpDetail["STOCKID"].AsInteger();
    if (stock < 1)
        return;
    GetStockBilgi(stock);
    const bool hasSerials = qryStock["FOLLOWSERIAL"].AsBoolean();
    if (LotluTakip() && kindHas(KindTrait::EntersLots))
        StokLotGirisForm();
    else if (LotluTakip() && kindHas(KindTrait::AsksForExitLots))
        StokLotCikisForm();
    if (hasSerials && !OnSatirAlanDegisti)
        serials_->askForLine();
}

void TfrmFISCLASS::tmpDetailAfterPost() {
    TfrmupFisForm::tmpDetailAfterPost();
    if (qryMaster.editing() && !OnBaslikHesapla && !OnLoadTmp)
        TmpDetailSatirTopla();
}

void TfrmFISCLASS::tmpDetailBeforeCancel() {
    TfrmupFisForm::tmpDetailBeforeCancel();
    if (tmpDetail.State() != dsInsert || OnLoadTmp || OnIslemSecim)
        return;
    for (DataSet* links : {&tmpStokTalepTrans, &tmpDeliveryTrans})
        DeleteSourceLinksOfLine(qryMaster, tmpDetail, *links, Root.Root, {});
    lots_->dropThoseOfLine();
    serials_->dropThoseOfLine();
}

void TfrmFISCLASS::tmpDetailBeforeDelete() {
    TfrmupFisForm::tmpDetailBeforeDelete();
    if (OnLoadTmp || OnIslemSecim)
        return;
    if (kindHas(KindTrait::CreatesSerials) && serials_->lineHasAny())
        serials_->SeriKullanilmismi(tmpDetail["ITEMNO"].AsInteger());
    TransTableBeforeDelete();
    lots_->dropThoseOfLine();
    serials_->dropThoseOfLine();
}

// Lots and serial numbers go only when no later question, here or in a descendant, has kept the line. A line that a
// take-over from a source replaces loses its lots without a question.
void TfrmFISCLASS::TransTableBeforeDelete() {
    const auto confirm = [](const QString& finding) {
        if (!MsgSor(finding + "\rSilmek istediğinize Eminmisiniz?"))
            throw Abort();
    };
    if (lots_->lineHasAny() && !OnIslemSecim)
        confirm("Bu Satırda Lot Bilgileri Mevcut.");
    if (serials_->lineHasAny())
        confirm(" Bu Satırda Seri Bilgileri Mevcut.");
    DeleteSourceLinksOfLine(qryMaster, tmpDetail, tmpStokTalepTrans, Root.Root,
                            "Bu Satır Malzeme Taleplerinden Oluşturulmuş.");
    DeleteSourceLinksOfLine(qryMaster, tmpDetail, tmpDeliveryTrans, Root.Root,
                            kindHas(KindTrait::DeletesDispatchLinesSilently) ? ""
                                                                             : " Bu Satır İrsaliyeden Oluşturulmuş.");
}

void TfrmFISCLASS::tmpDetailAfterDelete() {
    TfrmupFisForm::tmpDetailAfterDelete();
    if (qryMaster.editing() && !OnLoadTmp)
        TmpDetailSatirTopla();
}

// Lots and serial numbers

bool TfrmFISCLASS::LotluTakip() { return qryStock["FOLLOWLOT"].AsBoolean() && !documentType().priceDifference; }
void TfrmFISCLASS::tmpStockLotsDoldur() { lots_->load(); }
void TfrmFISCLASS::StokLotGirisForm(bool fromMenu) { lots_->askForEntries(fromMenu); }
bool TfrmFISCLASS::StokLotCikisForm(bool fromMenu) { return lots_->askForExits(fromMenu); }
void TfrmFISCLASS::StokSeriGirForm(bool fromMenu) { serials_->askForEntries(fromMenu); }
void TfrmFISCLASS::StokSeriCikForm(bool fromMenu) { serials_->askForExits(fromMenu); }

} // namespace kavrel
