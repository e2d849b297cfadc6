#include "documents/prices/price_difference.h"

#include "core/data/conditions.h"
#include "core/data/field_copy.h"
#include "core/documents/document_kinds.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/system_parameters.h"
#include "documents/prices/contract_prices.h"
#include "documents/prices/line_amounts.h"
#include "documents/saving/document_marks.h"
#include "documents/slips/document_requests.h"
#include "forms/base/data_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

constexpr int PriceDifferenceFormCode = 900069;

/// In TRANSCODE: the invoice's differences have been invoiced back.
constexpr auto DifferencesInvoiced = "FIYATFARKI";

/// The lines of a purchase invoice beside their contract prices. The user may correct the differences.
class TfrmFiyatFarkiFatOlustur final : public TfrmupDBForm {
public:
    TupMemoryData& tmpFiyatFarklari = add<TupMemoryData>("tmpFiyatFarklari")
                                          .with({
                                              {"STOCKID", ftInteger, 0, "Stok Ref."},
                                              {"STOCKNO", ftWideString, 50, "Stok No"},
                                              {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                              {"CURRPRICE", ftFloat, 0, "Fiyat"},
                                              {"QUANTITY", ftFloat, 0, "Miktar"},
                                              {"CURRCODE", ftWideString, 5, "Döviz"},
                                              {"CURRTOTAL", ftFloat, 0, "Tutar"},
                                              {"CONTPRICE", ftFloat, 0, "Sözleşme Fiyatı"},
                                              {"CONTCURRCODE", ftWideString, 5, "Sözleşme Döviz"},
                                              {"CONTTOTAL", ftFloat, 0, "Sözleşme Tutar"},
                                              {"REM", ftFloat, 0, "FARK"},
                                          });

private:
    void define() override {
        Caption = "Fiyat Farkı Faturası Oluştur";
        WindowSize = {1100, 460};
        tmpFiyatFarklari.Tag = ManagedByScreen;
        tmpFiyatFarklari.Open();
        const auto shown = [](const char* field, const char* format = "") {
            return Column{field}.readOnly().format(format);
        };
        constexpr auto price = "#,##0.00###", amount = "#,##0.00";
        layout({
            Grid{tmpFiyatFarklari,
                 {shown("STOCKID").hidden(), shown("STOCKNO").width(14), shown("STOCKNAME").width(30),
                  shown("CURRPRICE", price), shown("QUANTITY"), shown("CURRCODE"), shown("CURRTOTAL", amount),
                  shown("CONTPRICE", price), shown("CONTCURRCODE"), shown("CONTTOTAL", amount),
                  Column{"REM", "FARK", Footer::Sum}.format(amount)}}
                .multiSelect()
                .navigator()
                .fitColumns(),
            Buttons{OkButton{[this] { tmpFiyatFarklari.CheckBrowseMode(); }, "Fiyat Farkı Faturası Oluştur"}.named(
                        "btnFiyatFarkiOlustur"),
                    CancelButton{}},
        });
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
        tmpFiyatFarklari.First();
    }
};

const RegisterForm<TfrmFiyatFarkiFatOlustur> registration{"TfrmFiyatFarkiFatOlustur"};

void compareWithContract(DataSet& row, const ContractPrice& contract) {
    const bool byList = contract.priceType > 0;
    row["CONTPRICE"] = byList ? contract.typePrice : contract.price;
    row["CONTCURRCODE"] = byList ? contract.typeCurrency : contract.currency;
    const double agreed = withoutBinaryNoise(row["CONTPRICE"].AsFloat() * row["QUANTITY"].AsFloat());
    row["CONTTOTAL"] = agreed;
    const double excess = SimpleRoundTo(row["CURRTOTAL"].AsFloat() - agreed);
    // A contract whose currency is left blank is in lira, as a line is.
    const QString currency = row["CURRCODE"].AsString(), agreedIn = row["CONTCURRCODE"].AsString();
    const bool sameCurrency = currency == agreedIn || (isInLocalMoney(currency) && isInLocalMoney(agreedIn));
    if (sameCurrency && agreed > 0 && excess > 0)
        row["REM"] = excess;
}

void addDifference(DataSet& rows, const DataSet& header, DataSet& line) {
    // Net amounts are kept in local money; a contract is in the currency of the line that it is compared with.
    const double rate = line["CURREXC"].AsFloat() > 0 ? line["CURREXC"].AsFloat() : 1;
    rows.Append();
    KarsilikliAlanYaz(line, rows);
    rows["CURRPRICE"] = line["NETPRICE"].AsFloat() / rate;
    rows["CURRTOTAL"] = line["NETTOTAL"].AsFloat() / rate;
    rows["STOCKNAME"] = ("FF-" + line["STOCKNAME"].AsString()).left(rows["STOCKNAME"].Size);
    if (const auto contract = CariSozlesmeFiyatiBul(header, line))
        compareWithContract(rows, *contract);
    rows.Post();
}

/// A new sales invoice to the supplier, whose lines have no stock: each typed in its currency and total.
DocumentRequest priceDifferenceInvoice(int accountId, DataSet& differences) {
    DocumentRequest request{.screen = "actfrmFaturalar",
                            .entersLines = true,
                            .typedLineColumns = {"CURRCODE", "CURRTOTAL"},
                            .linesWithoutStock = true,
                            .listsNothing = true};
    request.draft.kind = kind::SalesInvoice;
    request.draft.header = {{"ACTID", accountId}, {"DESCRIPTION", "FİYAT FARKI FATURASI"}};
    for (DataSet& difference : differences) {
        if (difference["REM"].AsFloat() <= 0)
            continue;
        Record line{{"DESCRIPTION", difference["STOCKNAME"].value()}, {"QUANTITY", difference["QUANTITY"].value()}};
        if (!isInLocalMoney(difference["CURRCODE"].AsString()))
            line["CURRCODE"] = difference["CURRCODE"].value();
        line["CURRTOTAL"] = difference["REM"].value();
        request.draft.lines.push_back(std::move(line));
    }
    return request;
}

} // namespace

void CreateAutoPriceDiffInvoice(int root, TupQuery& header, DataSet& lines) {
    if (root != kind::PurchaseInvoice || header["TRANSCODE"].AsString() == DifferencesInvoiced ||
        !isSwitchOn("YESNO_OTOFIYATFARKI"))
        return;
    const Owned<> window = makeFormWithCode("TfrmFiyatFarkiFatOlustur", PriceDifferenceFormCode);
    auto& differences = window->get<DataSet>("tmpFiyatFarklari");
    lines.forEach([&] { addDifference(differences, header, lines); });
    if (differences.sum("REM") <= 0 || window->ShowModal() != mrOk)
        return;

    // In this order, a user who may not write sales invoices leaves the purchase untagged.
    requireRight(kind::SalesInvoice, RightRun);
    const DocumentRequest invoice = priceDifferenceInvoice(header["ACTID"].AsInteger(), differences);
    // The purchase is tagged as having had its price differences invoiced: a mark, not a change of the purchase.
    markDocument("INVOICE", header["RECEIPTID"].AsInteger(), {{"TRANSCODE", DifferencesInvoiced}});
    header.Refresh();
    startDocument(*window, invoice);
}

} // namespace kavrel
