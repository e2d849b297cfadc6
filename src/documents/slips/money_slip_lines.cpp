// The lines of a money slip.
#include "core/data/conditions.h"
#include "core/lookups/definitions.h"
#include "core/session/system_parameters.h"
#include "documents/defaults/new_documents.h"
#include "documents/prices/line_amounts.h"
#include "documents/prices/line_changes.h"
#include "documents/slips/bank_instructions.h"
#include "documents/slips/money_slip.h"
#include "documents/slips/record_fields.h"
#include "documents/slips/slip_kinds.h"

namespace kavrel {
namespace {

using namespace kind;

/// Narrows the lookups of a line's card and budget to what suits its kind of card; an empty kind lifts that.
void filterLookups(DataSet& line, const QString& cardKind, bool sells) {
    const QString cards = cardKind == "FIXTURE"  ? "(FIXTURETYPE IN (117,118))"
                          : cardKind != "EXPREV" ? ""
                          : sells                ? "(EXPREVTYPE IN (800,802,804))"
                                                 : "(EXPREVTYPE IN (801,802,804))";
    const QString budgets = cards.isEmpty() ? ""
                            : sells         ? "(BUDGETTYPE IN (6402,6404))"
                                            : "(BUDGETTYPE IN (6401,6403))";
    for (const auto& [stem, condition] : {std::pair{QString("CARD"), cards}, {cardKind, cards}, {"BUDGET", budgets}}) {
        for (const char* part : {"NO", "NAME"}) {
            if (Field* field = line.FindField(stem + part))
                field->Origin = condition;
        }
    }
}

/// The line fields that a card of this kind fills, as "column AS field" where the names differ.
QString columnsForLine(const QString& cardKind, int formCode) {
    if (cardKind == "EXPREV")
        return "CURRCODE, VAT, VATINOUT, UNITID";
    if (cardKind == "FIXTURE")
        return QString("CURRCODE, %1 AS VAT, VATINOUT").arg(vatColumnOfAsset(formCode));
    return "UNITID";
}

void takeCardDetails(DataSet& line, const QString& cardKind, int formCode) {
    TupQuery card(QString("SELECT %1 FROM %2 WHERE %3 AND %2ID = :ID")
                      .arg(columnsForLine(cardKind, formCode), cardKind, CompanyCond()),
                  line["CARDID"]);
    // A card kept in local money leaves a line in a foreign currency in it, as the card's number does when typed, so
    // that an amount already on the line keeps its value.
    const bool keepsCurrency = !card.has("CURRCODE") || isInLocalMoney(card["CURRCODE"].AsString()) ||
                               card["CURRCODE"].value() == line["CURRCODE"].value();
    line.copyRecordFrom(card, keepsCurrency ? QStringList{"CURRCODE"} : QStringList());
    if (!isSwitchOn("YESNO_DEFDESCNONAME"))
        line["DESCRIPTION"] = line["CARDNAME"];
    if (Field* quantity = line.FindField("QUANTITY"); quantity && quantity->AsFloat() == 0 && cardKind != "STOCK")
        *quantity = 1;
}

} // namespace

void TfrmFISPARACLASS::defineMoneyLines() {
    if (lineCardStem == "CARD" && tmpDetail.has("ACTIONCODE")) {
        const ChoiceItems operations{
            {"STOCK", "Stok"}, {"EXPREV", kindHas(KindTrait::Sale) ? "Gelir" : "Gider"}, {"FIXTURE", "Demirbaş"}};
        lines({Column{"ACTIONCODE", "İşlem"}.choice(operations).width(8)}, "CARDNO");
        tmpDetail["ACTIONCODE"].OnChange += [this] { tmpDetailACTIONCODEChange(); };
    }
    const auto ofCurrency = [this](GridColumn& column) { column.Editing = column.Focusing = Root.IslemDetayDoviz; };
    linesIfPresent({Column{"TOTAL", "Tutar", Footer::Sum}.width(15),
                    Column{"CURRCODE", "Döviz"}.choice().width(8).with(ofCurrency),
                    Column{"CURRDATE", "Döviz Tarih"}.hidden(), Column{"CURREXC", "Döviz Kur"}.width(11),
                    Column{"CURRTOTAL", "Döviz Tutar"}.width(15)},
                   "DESCRIPTION");
    tmpDetail["TOTAL"].Required = true;
}

void TfrmFISPARACLASS::tmpDetailAfterInsert() {
    TfrmFISCLASS::tmpDetailAfterInsert();
    if (OnLoadTmp || !tmpDetail.editing())
        return;
    if (qryMaster.editing() && tmpDetail["DESCRIPTION"].AsString().isEmpty())
        tmpDetail["DESCRIPTION"] = DefaultAciklama;
    if (kindHas(KindTrait::LinesTakeDefaultCash) && DefCashId > 0)
        assignIfPresent(tmpDetail, "CASHID", DefCashId);
    assignIfPresent(tmpDetail, "ACTIONCODE", lineCardKind());
}

void TfrmFISPARACLASS::tmpDetailAfterCancel() {
    TfrmFISCLASS::tmpDetailAfterCancel();
    if (lineCardStem == "CARD")
        filterLookups(tmpDetail, {}, false);
}

void TfrmFISPARACLASS::tmpDetailACTIONCODEChange() {
    if (OnLoadTmp || InKayitYapistir || tmpDetail.Tag == TagFilledByCode)
        return;
    {
        const Override unresolved(CanChange, false);
        const Override nothingToLookUp(tmpDetail.Tag, TagFilledByCode);
        for (const QString stem : {"EXPREV", "STOCK", "FIXTURE", "CARD"}) {
            assignIfPresent(tmpDetail, stem + "ID", 0);
            assignIfPresent(tmpDetail, stem + "NO", "");
            assignIfPresent(tmpDetail, stem + "NAME", "");
        }
    }
    filterLookups(tmpDetail, lineCardKind(), kindHas(KindTrait::Sale));
}

void TfrmFISPARACLASS::tmpDetailCARDIDChange(Field& Sender) {
    if (InKayitYapistir || !CanChange)
        return;
    if (Sender.AsInteger() > 0 && tmpDetail.has("ACTIONCODE")) {
        const Override unresolved(CanChange, false);
        takeCardDetails(tmpDetail, lineCardKind(), Tag);
    }
    if (screenHas(FormRule::WholesaleTakesPurchaseVat) && Sender.FieldName() == "STOCKID" && documentType().wholesale) {
        GetStockBilgi(Sender.AsInteger());
        assignIfPresent(tmpDetail, "VAT", qryStock["VATPURCHASE"]);
    }
    TfrmFISCLASS::tmpDetailCARDIDChange(Sender);
}

bool TfrmFISPARACLASS::lineLacksCard() {
    return !BeforeShowOnloadEBelge && (TfrmFISCLASS::lineLacksCard() ||
                                       (kindHas(KindTrait::StockLinesOnly) && integerIn(tmpDetail, "STOCKID") == 0));
}

void TfrmFISPARACLASS::TmpDetailSatirAlanDegisti(Field& field) {
    if (field.FieldKind == fkCalculated || !qryMaster.editing() || !tmpDetail.editing())
        return;
    TfrmFISCLASS::TmpDetailSatirAlanDegisti(field);
    const Override following(OnSatirAlanDegisti, true);
    // A card that was chosen by its name brings its currency as well.
    const bool namesCard = columnNameOf(field) == "DBGDetailTVCARDNAME";
    SetLineCurrencyForCard(qryMaster, tmpDetail, field, lineCardNo().AsString(),
                           columnNameOf(namesCard ? lineCardNo() : field), lineCardKind());
}

// A line without its card does not hold the save up.
void TfrmFISPARACLASS::Kaydet(DataSet& Dosya) {
    if (&Dosya == &tmpDetail && tmpDetail.editing() && tmpDetail["CARDID"].AsInteger() == 0 && lineLacksCard())
        tmpDetail.Cancel();
    TfrmFISCLASS::Kaydet(Dosya);
}

void TfrmFISPARACLASS::qryDetailBeforeDelete() {
    TfrmFISCLASS::qryDetailBeforeDelete();
    if (kindHas(KindTrait::TakesBankInstructions))
        setInstructionStatus(qryDetail["GLBALERTID"].AsInteger(), StatusOpen);
}

} // namespace kavrel
