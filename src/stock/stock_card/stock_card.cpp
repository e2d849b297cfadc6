// The record of the stock card: new, changed, found, copied, saved and deleted.
#include "stock/stock_card/stock_card.h"

#include "core/checks/card_movements.h"
#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/data/queries.h"
#include "core/data/select_text.h"
#include "core/log/log.h"
#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "core/text/text.h"
#include "forms/search/list_search.h"
#include "stock/library/barcodes.h"
#include "stock/library/stock_deletion.h"
#include "stock/library/stock_facts.h"
#include "stock/library/variant_cards.h"
#include "stock/prices/price_history.h"
#include "stock/status/stock_summary.h"
#include "stock/stock_card/stock_card_ports.h"
#include "stock/stock_card/web_stock.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

bool hasRows(const QString& table, const QString& column, int id) {
    return TableHasRecord(table, CompanyCond() + " AND " + column + " = :ID", {id});
}

void listOnly(TfrmUpKartForm& form, int stockId) {
    MasterSorgula(form.qryMasterList, allOf({form.MasterWhere, QString("STOCKID = %1").arg(stockId)}), "%",
                  ftWideString, {});
    form.MasterListRun = false;
}

} // namespace

void TfrmStokKart::define() {
    Caption = "Stok Kartları";
    WindowSize = {1340, 700};
    card({.table = "VE_STOCK", .key = "STOCKID", .noun = "Stok"});
    layOutHeader();
    layOutList();
    addPricePage();
    addUnitPage();
    addBarcodePage();
    addOpeningPage();
    addOtherFactsPage();
    addAlternativePage();
    addCategoryPage();
    addSmallPages();
    addContractPage();
    addPicturePage();
    addTechnicalPage();

    pmIslemler.item("miBarkodYaz", "Barkod Yaz", [this] { printLabel(); }).icon("barcode");
    pmIslemler.item("miFiyatTarihcesi", "Fiyat Tarihçesi", [this] { showPriceHistory(listedStockId()); })
        .icon("history");
    qryMaster["STOCKNO"].OnChange += [this](Field& number) {
        // The card may be dropped, which cannot happen while its edit is storing the number.
        if (number.editedByUser() && qryMaster.State() == dsInsert)
            later([self = Watched(this)] {
                if (self)
                    self->numberTyped();
            });
    };
    qryMaster["POSDEPARTMAN"].OnChange += [this](Field& department) {
        if (department.AsInteger() > 0 && isTyping())
            qryMaster["VATSALES"] = qryMaster["VATPURCHASE"] = GetDepartmanVat(department.AsInteger());
    };
}

TupMemoryData& TfrmStokKart::rowsOf(const QString& name, const QString& table, const QString& order) {
    return detail(name,
                  "SELECT * FROM " + table + " WHERE COMPANYID = :COMPANYID AND STOCKID = :STOCKID ORDER BY " + order);
}

void TfrmStokKart::checkRequired(DataSet& rows) {
    rows.BeforePost += [this, &rows] {
        if (isTyping() && !BosKontrol(rows))
            throw Abort();
    };
}

void TfrmStokKart::TableLoadAllTemp() {
    const Override loading(OnLoadTmp, true);
    if (!qryPriceTypes.Active())
        qryPriceTypes.Open();
    tmpStockPrice.filterBy(nullptr);
    TfrmCardParaClass::TableLoadAllTemp();
    loadCategories();
    if (!InKayitYapistir)
        PriceTypeEkle();
    YetkisiOlmayanFiyatlariSil();
}

// The list

void TfrmStokKart::FormShow() {
    TfrmCardParaClass::FormShow();
    summary_->showStock(qryMasterList);
}

void TfrmStokKart::qryMasterListAfterScroll() {
    TfrmCardParaClass::qryMasterListAfterScroll();
    if (Showing() && !TopluIslem)
        summary_->showStock(qryMasterList);
}

void TfrmStokKart::qryMasterCalcFields(DataSet& data) {
    TfrmCardParaClass::qryMasterCalcFields(data);
    if (data.has("QTYREM") && data.has("QREM"))
        data["QTYREM"] = data["QREM"].AsFloat() - data["QRESERVE"].AsFloat();
}

void TfrmStokKart::btnGetirClick() {
    TfrmCardParaClass::btnGetirClick();
    const bool byNumber = search().cbAraAlan.EditValue().toString() == "STOCKNO";
    const int id = byNumber && qryMasterList.IsEmpty() ? GetStokIdByBarcode(search().edtAraDeger.Text()) : 0;
    if (id == 0)
        return;
    listOnly(*this, id);
    DetayKayitAc();
}

void TfrmStokKart::MainPopupMenuOnPopup() {
    TfrmCardParaClass::MainPopupMenuOnPopup();
    for (const char* name : {"miBarkodYaz", "miFiyatTarihcesi"})
        showMenuItem(name, currentView() == &dbgSorgulaTv && !qryMasterList.IsEmpty());
    for (const char* name : {"miCheckDigit", "miSonPluNoGetir", "miSonBarkodNoGetir"})
        showMenuItem(name, currentViewIs("grd2TStockBarcodes") && qryMaster.editing());
}

// New and changed cards

void TfrmStokKart::SetButtons() {
    TfrmCardParaClass::SetButtons();
    // An opening balance needs a stock that exists.
    if (openingPage_)
        openingPage_->TabVisible = qryMaster.State() != dsInsert;
}

void TfrmStokKart::BTNYeniClick() {
    TfrmCardParaClass::BTNYeniClick();
    b_webden_geldi = false;
}

void TfrmStokKart::qryMasterAfterInsert() {
    for (const char* name : {"edtUNITID", "edtFOLLOWLOT", "edtFOLLOWSERIAL", "edtMATRIX", "grpMatrix"})
        get<Control>(name).Enabled = true;
    TfrmCardParaClass::qryMasterAfterInsert();
    for (const auto& [field, parameter] :
         {std::pair{"VATSALES", "STOCKVATRATESALES"}, {"VATPURCHASE", "STOCKVATRATEPURCH"}}) {
        if (const QString rate = GetSysParam(parameter); !rate.isEmpty())
            qryMaster[field] = Value(rate).toDouble();
    }
    // A company with one warehouse keeps every stock there.
    if (qryMaster["DEPOTID"].AsInteger() == 0) {
        const TupQuery depots("SELECT COUNT(*) N, MIN(DEPOTID) DEPOTID FROM DEPOT WHERE " + CompanyCond());
        if (depots["N"].AsInteger() == 1)
            qryMaster["DEPOTID"] = depots["DEPOTID"].value();
    }
}

void TfrmStokKart::qryMasterAfterEdit() {
    TfrmCardParaClass::qryMasterAfterEdit();
    const bool hasMoved = TransVarmiF("STOCK", stockId(), false);
    get<Control>("edtUNITID").Enabled = !hasMoved || qryMaster["UNITID"].AsInteger() == 0;
    get<Control>("edtFOLLOWLOT").Enabled = get<Control>("edtFOLLOWSERIAL").Enabled = !hasMoved;
    get<Control>("edtMATRIX").Enabled = false;
    get<Control>("grpMatrix").Enabled = !hasRows("STOCKMATRIX", "STOCKID", stockId());
}

/// A number of a barcode's length may be one that is known already.
void TfrmStokKart::numberTyped() {
    const QString number = qryMaster["STOCKNO"].AsString();
    if (qryMaster.State() != dsInsert || InKaydet || !QList<qsizetype>{8, 12, 13}.contains(number.size()))
        return;
    const int known = GetStokIdByBarcode(number);
    known > 0 ? editExisting(known) : takeFromWeb(number);
}

void TfrmStokKart::editExisting(int id) {
    TablesCancel();
    listOnly(*this, id);
    qryMasterReOpen(0);
    BTNDuzeltClick();
}

void TfrmStokKart::takeFromWeb(const QString& barcode) {
    TWebStockDef item;
    if (WebStockGetir(barcode, item) != WebStockFound)
        return;
    MsgUyar(session().ProgramName +
            " Web üzerinde kayıtlı bir barkod numarası girdiniz!\r\nkullanmak için gerekli değişiklikleri yapınız!");
    qryMaster["STOCKNAME"] = item.Name;
    qryMaster["UNITID"] =
        SqlLookupField("STOCKUNIT", "UNITID", "COMPANYID;UNITNAME", {session().CompanyId, item.unit_});
    qryMaster["GROUPCODE"] = item.group_code;
    qryMaster["SPECCODE1"] = item.spec_code;
    qryMaster["DESCRIPTION"] = session().ProgramName + " web";
    tmpStockBarcodes.append({{"BARCODETYPE", barcodeTypeOf(barcode)}, {"BARCODE", barcode}});
    b_webden_geldi = true;
}

void TfrmStokKart::sendToWeb() {
    const int type = tmpStockBarcodes["BARCODETYPE"].AsInteger();
    if (!isWebStockConfigured() || (type != BarcodeEan8 && type != BarcodeEan13))
        return;
    const int result = WebStockGonder({.barcode = tmpStockBarcodes["BARCODE"].AsString(),
                                       .Name = TurkishToAsciiCase(qryMaster["STOCKNAME"].AsString()),
                                       .unit_ = qryMaster["UNITNAME"].AsString(),
                                       .spec_code = qryMaster["SPECCODE1"].AsString(),
                                       .group_code = qryMaster["GROUPCODE"].AsString()});
    if (result != WebStockFound)
        WriteTraceLog("Web stok göndermede Hata:" + QString::number(result));
}

// Copies

void TfrmStokKart::KayitKopyala() {
    TfrmCardParaClass::KayitKopyala();
    // What identifies the original, what it has on hand and the dimensions of its variants stay with it.
    for (const char* name : {"KpytmpStockBarcodes", "KpytmpStockDevir", "KpytmpStockMatrixAccess"})
        get<DataSet>(name).Tag = ManagedByScreen;
    RemoveFieldsContaining(get<DataSet>("KpyqryMaster"), "QREM;QRESERVE;LASTPURC;QTYREM");
    RemoveFieldsContaining(get<DataSet>("KpytmpStockGrade"), "STOCKGRADEID");
}

void TfrmStokKart::KayitYapistir(int kayitsayisi, bool yazdir) {
    const bool pastesCard = !qryMaster.editing();
    TfrmCardParaClass::KayitYapistir(kayitsayisi, yazdir);
    if (!pastesCard || !qryMaster.editing())
        return;
    loadCategories();
    PriceTypeEkle();
}

// Saving

void TfrmStokKart::checkNames() {
    if (qryMaster["STOCKNO"].AsString().contains('\'') || qryMaster["STOCKNAME"].AsString().contains('\''))
        MessageAbort("', # Gibi Harfleri Stok No ve Adında Kullanamazsınız");
    const Value namesake = db().scalar(
        "SELECT TOP 1 STOCKNO FROM STOCK WHERE STOCKNAME = :NAME AND STOCKID <> :ID AND STATUS = :OPEN AND " +
            CompanyCond(),
        qryMaster["STOCKNAME"].value(), stockId(), StatusOpen);
    if (!namesake.isNull() &&
        !MsgSor(Format("Bu Stok Adında Başka Kayıt Var. Eminmisiniz?\r Stok No : %s", {namesake.toString()})))
        throw Abort();
}

void TfrmStokKart::prepareSave() {
    isOwnNewCard_ = qryMaster.State() == dsInsert && !b_webden_geldi;
    if (!InKayitYapistir)
        storeCategories();
    dropEmptyOpeningRows();
    if (qryMaster["FOLLOWBARCODE"].AsBoolean() && !qryMaster["MATRIX"].AsBoolean())
        BarkodUret();
    if (!BosKontrol(qryMaster))
        throw Abort();
    renumberUnits();
    checkNames();
    TfrmCardParaClass::prepareSave();
}

void TfrmStokKart::aroundSave(const std::function<void()>& save) {
    TfrmCardParaClass::aroundSave([&] {
        // The barred prices are saved as they were read.
        tmpStockPrice.filterBy(nullptr);
        const auto hideAgain = qScopeGuard([this] { guarded([this] { YetkisiOlmayanFiyatlariSil(); }); });
        PriceTypeEkle();
        save();
    });
}

void TfrmStokKart::beforeWriting() {
    if (!tmpStockDevir.IsEmpty() || !stored(tmpStockDevir).IsEmpty())
        lockBooks();
    TfrmCardParaClass::beforeWriting();
}

void TfrmStokKart::afterSave() {
    TfrmCardParaClass::afterSave();
    // The database has worked out the balances, the names and the lots.
    qryMaster.Requery();
    TableLoadAllTemp();
    if (isOwnNewCard_)
        sendToWeb();
    updateVariants();
    if (isModal())
        ModalResult = mrOk;
}

void TfrmStokKart::updateVariants() {
    if (!qryMaster["MATRIX"].AsBoolean() || qryMaster["MATRIXSTOCKID"].AsInteger() > 0)
        return;
    if (TopluIslem) {
        TupQuery variants("SELECT * FROM STOCKMATRIX WHERE STOCKID = :ID AND " + CompanyCond(), stockId());
        MatrixStoklariGuncelle(variants, qryMaster, true);
    } else if (variantEditor && hasRows("STOCKMATRIXACCESS", "STOCKID", stockId())) {
        variantEditor->editVariants(stockId(), *this);
    }
}

// Deleting

bool TfrmStokKart::mayDelete() {
    if (hasRows("STOCK", "MATRIXSTOCKID", stockId()))
        MessageAbort("Alt Stoklar Açılmış. Silemezsiniz!");
    if (hasRows("STOCKMIXEDPACKAGE", "STOCKIDOTHER", stockId()))
        MessageAbort("İmalat Reçetelerinde Kullanılmış. Silemezsiniz!");
    return true;
}

void TfrmStokKart::qryMasterBeforeDelete() {
    deleteStockDependents(session().CompanyId, stockId());
    TfrmCardParaClass::qryMasterBeforeDelete();
}

const RegisterForm<TfrmStokKart> stockCard{"TfrmStokKart"};

} // namespace kavrel
