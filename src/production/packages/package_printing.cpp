// What a package prints: its document by the form's reports, counted in PRINTCOUNT, its label by its label type,
// and many packages at once.
#include "production/packages/package_form.h"

#include "core/data/conditions.h"
#include "core/devices/serial_devices.h"
#include "core/messages/dialogs.h"
#include "core/screens/rights.h"
#include "core/screens/shortcuts.h"
#include "documents/saving/document_marks.h"
#include "forms/base/form_ports.h"
#include "platform/data/database.h"
#include "platform/data/memory_data.h"
#include "production/packages/package_ports.h"
#include "stock/stock_card/stock_card_ports.h"

#include <algorithm>

namespace kavrel {
namespace {

const QString failureText = "İşlem Sırasında Hata oluştu. Tekrar deneyiniz. \r\nHata : \r\n";

} // namespace

void TfrmPPackage::wirePrinting() {
    // The record print of the menu counts the package's prints; its preview, beside it, is one of them too.
    MenuItem& print = GetMenuItem("miKayitYazdir");
    print.OnClick.clear();
    print.OnClick += [this] { recordPrint(); };
    MenuItem& menu = print.parent() ? *print.parent() : pmIslemler;
    const auto& items = menu.Items();
    const int after = int(std::find(items.begin(), items.end(), &print) - items.begin()) + 1;
    MenuItem& preview = menu.item("miKayitYazdir_Preview", "Önizle", [this] { recordPrint(true); }).icon("preview");
    menu.place(preview, after);
}

void TfrmPPackage::MainPopupMenuOnPopup() {
    DraftedSlip::MainPopupMenuOnPopup();
    showMenuItem("miKayitYazdir_Preview", GetMenuItem("miKayitYazdir").Visible());
}

namespace {

// A print is a mark of the package, counted on from what it holds: where another workstation counted one meanwhile, it
// is read again.
void countPrint(int package) {
    for (;;) {
        const Value printed = db().scalar("SELECT ISNULL(PRINTCOUNT, 0) FROM PPACKAGE WHERE" + CompanyPeriodCond() +
                                              " AND PPACKAGEID = :ID",
                                          package);
        if (printed.isNull() || markDocuments("PPACKAGE", "PPACKAGEID = :ID AND ISNULL(PRINTCOUNT, 0) = :PRINTED",
                                              {package, printed}, {{"PRINTCOUNT", printed.toInt() + 1}}) > 0)
            return;
    }
}

} // namespace

void TfrmPPackage::recordPrint(bool preview) {
    if (InKaydet || qryMaster.editing() || qryMaster.IsEmpty())
        return;
    const int package = masterKey().AsInteger();
    miKayitYazdirClick(preview);
    countPrint(package);
    qryMasterListReOpen(package);
    qryMasterReOpen(package);
}

void TfrmPPackage::BTNYazClick() {
    if (!salesOrderMode_)
        return DraftedSlip::BTNYazClick();
    if (InKaydet || qryMaster.editing())
        return;
    recordPrinter->printAtOnce(RaporEkraniHazirla(), {}, false);
}

void TfrmPPackage::FormKeyDown(KeyEvent& key) {
    if (key.is("F9") || key.is("F10")) {
        const bool calibrating = key.is("F9");
        key.swallow();
        return calibrating ? calibrate() : takeCount();
    }
    if (commandOfKey(key) == "Yaz" && !qryMaster.editing()) {
        key.swallow();
        DetayKayitAc();
        qryMasterReOpen(masterKey().AsInteger());
        return recordPrint();
    }
    DraftedSlip::FormKeyDown(key);
}

void TfrmPPackage::afterSave() {
    DraftedSlip::afterSave();
    if (std::exchange(deliveredBeforeSave_, false))
        qryMasterListReOpen(masterKey().value());
    // At a packing station with a scale each package leaves with its document.
    if (TeraziVar() && !salesOrderMode_)
        recordPrint();
}

/// The package as its label sees it: the header, with its first line's stock and its number as the barcode.
void TfrmPPackage::printLabel(int labelNo) {
    TupMemoryData label;
    label.LoadFromDataSet(qryMaster);
    if (!label.has("STOCKID"))
        label.declare("STOCKID", ftInteger);
    if (!label.has("BARCODE"))
        label.declare("BARCODE", ftString, 40);
    label.EmptyTable();
    label.Open();
    label.Append();
    label.copyRecordFrom(qryMaster);
    label["STOCKID"] = tmpDetail.IsEmpty() ? 0 : tmpDetail.valueAt(0, tmpDetail["STOCKID"]).toInt();
    label["BARCODE"] = qryMaster["PPACKAGENO"].AsString();
    label.Post();
    try {
        labelPrinter->BarkodPrint(label, labelNo, {}, "BARCODE");
    } catch (const Abort&) {
        throw;
    } catch (const Error& error) {
        MsgUyar(failureText + error.message(), mtError);
    }
}

void TfrmPPackage::BTNBarkodClick() {
    DetayKayitAc();
    if (qryMaster.editing() || qryMaster.IsEmpty() || !MsgSor("Yazdırma İşlemini onaylayınız."))
        return;
    if (const int labelNo = qryMaster["LABELID"].AsInteger(); labelNo > 0)
        printLabel(labelNo);
}

void TfrmPPackage::btnTopluYazdirClick() {
    YetkiKontrol(*this, btnTopluYazdir, true);
    if (qryMaster.editing())
        return;
    QHash<int, QString> reports;
    for (const Values& row : db().select("SELECT LABELNO, REPORTNAME FROM LABELPRINT WHERE " + CompanyCond()).rows)
        reports.insert(row[0].toInt(), row[1].toString().trimmed());
    const std::vector<int> chosen = packageChooser->choosePackages(*this, "Paket", 0);
    qryMasterListReOpen(masterKey().value());
    for (const int package : chosen) {
        if (qryMasterList.findRow(MasterAutoIncName, {package}) < 0)
            continue;
        qryMasterReOpen(package);
        const int labelNo = qryMaster["LABELID"].AsInteger();
        const QString report = labelNo >= 1 ? reports.value(labelNo) : QString();
        const PrintRequest request = report.isEmpty() ? PrintRequest() : RaporEkraniHazirla();
        // A label whose report the form does not have prints the package's document.
        if (report.isEmpty() || !recordPrinter->hasReport(request, report)) {
            recordPrint();
            continue;
        }
        // A label's report is not a print of the package's document, and is not counted.
        recordPrinter->printAtOnce(request, report, false);
    }
}

} // namespace kavrel
