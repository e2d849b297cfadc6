#include "documents/receipts/expense_spreading.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "documents/items/item_document.h"
#include "forms/base/data_form.h"
#include "platform/ui/screen.h"

#include <numeric>

namespace kavrel {
namespace {

constexpr int ExpenseSpreading = 900026, RevenueSpreading = 900091;

bool ofLine(const DataSet& links, int row, int itemNo) {
    return links.valueAt(row, links["ROOTRECEIPTITEMNO"]).toInt() == itemNo;
}

/// The current line's share of each invoice line that it is tied to.
class TfrmGiderDagitim final : public TfrmupDBForm {
public:
    int fFormTag = 0;
    int ItemNo = 0;
    double Gelir_veya_GiderTutar = 0;
    DataSet* links = nullptr;

    /// Shares the amount among the line's links by their quantities.
    void Dagit(int vTag) {
        if (vTag != ExpenseSpreading && vTag != RevenueSpreading)
            return;
        std::vector<int> rows;
        std::vector<double> quantities;
        for (int row = 0; row < links->rowCount(); ++row) {
            if (ofLine(*links, row, ItemNo)) {
                rows.push_back(row);
                quantities.push_back(links->valueAt(row, (*links)["QUANTITY"]).toDouble());
            }
        }
        const std::vector<double> shares = sharesByQuantity(quantities, Gelir_veya_GiderTutar);
        for (size_t i = 0; i < rows.size() && i < shares.size(); ++i) {
            links->moveTo(rows[i]);
            links->Edit();
            (*links)["QUANTITYTRANS"] = shares[i];
            links->Post();
        }
    }

private:
    TupMemoryData& tmpShares = add<TupMemoryData>("tmpShares")
                                   .with({{"ROW", ftInteger},
                                          {"RECEIPTNO", ftWideString, 30, "Fatura No"},
                                          {"ITEMNO", ftInteger, 0, "Sıra No"},
                                          {"STOCKNO", ftWideString, 50, "Stok No"},
                                          {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                          {"QUANTITY", ftFloat, 0, "Miktar"},
                                          {"QUANTITYTRANS", ftFloat, 0, "Gider Tutar"}});

    void define() override {
        Caption = fFormTag == RevenueSpreading ? "Gelir Dağıtımı" : "Gider Dağıtımı";
        WindowSize = {900, 460};
        tmpShares.Tag = ManagedByScreen;
        tmpShares.Open();
        layout({
            Grid{tmpShares,
                 {Column{"RECEIPTNO"}.readOnly().width(14), Column{"ITEMNO"}.readOnly(),
                  Column{"STOCKNO"}.readOnly().width(14), Column{"STOCKNAME"}.readOnly().width(28),
                  Column{"QUANTITY", "Miktar", Footer::Sum}.readOnly().format("###,###.00"),
                  Column{"QUANTITYTRANS", "Gider Tutar", Footer::Sum}.editable().format("###,###.00"),
                  Column{"ROW"}.hidden()}}
                .named("grdGider"),
            Buttons{OkButton{[this] { BTNOKClick(); }, "Çıkış"}.named("BTNOK")},
        });
        TablesAutoEdit(true);
    }

    void FormShow() override {
        TfrmupDBForm::FormShow();
        Caption = fFormTag == RevenueSpreading ? "Gelir Dağıtımı" : "Gider Dağıtımı";
        const Quiet quiet(tmpShares);
        tmpShares.EmptyTable();
        for (int row = 0; row < links->rowCount(); ++row) {
            if (!ofLine(*links, row, ItemNo))
                continue;
            const auto of = [&](const char* name) { return links->valueAt(row, (*links)[name]); };
            TupQuery line("SELECT I.STOCKID, S.STOCKNO, S.STOCKNAME, T.RECEIPTNO FROM INVOICEITEM I"
                          " JOIN INVOICE T ON T.RECEIPTID = I.RECEIPTID"
                          " LEFT JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID WHERE " +
                              AliasCompanyPeriodCond("I") + " AND I.RECEIPTID = :ID AND I.ITEMNO = :ITEMNO",
                          of("RECEIPTID"), of("ITEMNO"));
            tmpShares.Append();
            tmpShares["ROW"] = row;
            tmpShares["RECEIPTNO"] = line["RECEIPTNO"].value();
            tmpShares["ITEMNO"] = of("ITEMNO");
            tmpShares["STOCKNO"] = line["STOCKNO"].value();
            tmpShares["STOCKNAME"] = line["STOCKNAME"].value();
            tmpShares["QUANTITY"] = of("QUANTITY");
            tmpShares["QUANTITYTRANS"] = of("QUANTITYTRANS");
            tmpShares.Post();
        }
        tmpShares.First();
    }

    /// The shares may not add up to more than the line; those typed are kept.
    void BTNOKClick() {
        tmpShares.CheckBrowseMode();
        if (sharesExceed(Gelir_veya_GiderTutar, tmpShares.sum("QUANTITYTRANS")))
            MessageAbort("Gider Tutar Satırdan Büyük.");
        for (DataRow share : tmpShares.rows()) {
            links->moveTo(share["ROW"].AsInteger());
            links->Edit();
            (*links)["QUANTITYTRANS"] = share["QUANTITYTRANS"].value();
            links->Post();
        }
    }
};

const RegisterForm<TfrmGiderDagitim> registration{"TfrmGiderDagitim"};

} // namespace

std::vector<double> sharesByQuantity(const std::vector<double>& quantities, double amount) {
    const double total = std::accumulate(quantities.begin(), quantities.end(), 0.0);
    std::vector<double> shares(quantities.size(), 0.0);
    if (total == 0 || quantities.empty())
        return shares;
    double given = 0;
    for (size_t i = 0; i < quantities.size(); ++i) {
        shares[i] = MyRound(amount / total * quantities[i], RoundToKurus);
        given += shares[i];
    }
    // The last link takes up what the rounding leaves; where that would carry its share past nothing to the other
    // side of the amount, as seven links of 0.05 would give the last -0.01, the share stops at nothing and the link
    // before it takes up the rest.
    double rest = amount - given;
    for (size_t i = shares.size(); i-- > 0;) {
        const double share = MyRound(shares[i] + rest, RoundToKurus);
        if (share * amount >= 0) {
            shares[i] = share;
            break;
        }
        rest += shares[i];
        shares[i] = 0;
    }
    return shares;
}

bool sharesExceed(double amount, double shares) {
    // A negative line, which a return or a rebate may be, is exceeded by shares below it.
    const double line = CutRound(amount, 2), shared = CutRound(shares, 2);
    return amount < 0 ? shared < line : shared > line;
}

void linkInvoiceLines(TfrmFISPARAMIKTARCLASS& document, const QList<int>& invoices, int root) {
    DataSet& links = document.tmpInvoiceTrans;
    const int itemNo = document.tmpDetail["ITEMNO"].AsInteger();
    for (int row = links.rowCount() - 1; row >= 0; --row) {
        if (ofLine(links, row, itemNo) && !invoices.contains(links.valueAt(row, links["RECEIPTID"]).toInt())) {
            links.moveTo(row);
            links.Delete();
        }
    }
    for (const int invoice : invoices) {
        TupQuery lines("SELECT * FROM INVOICEITEM WHERE " + CompanyPeriodCond() +
                           " AND RECEIPTID = :QRI ORDER BY ITEMNO",
                       invoice);
        for (DataRow line : lines.rows()) {
            if (line["STOCKID"].AsInteger() < 1)
                continue;
            int found = -1;
            for (int row = 0; row < links.rowCount() && found < 0; ++row) {
                if (ofLine(links, row, itemNo) && links.valueAt(row, links["RECEIPTID"]).toInt() == invoice &&
                    links.valueAt(row, links["ITEMNO"]) == line["ITEMNO"].value())
                    found = row;
            }
            if (found >= 0) {
                links.moveTo(found);
                links.Edit();
            } else {
                links.Append();
            }
            links["RECEIPTID"] = invoice;
            links["ITEMNO"] = line["ITEMNO"].value();
            links["QUANTITY"] = line["QUANTITY"].value();
            links["ROOT"] = root;
            links["ROOTID"] = document.documentId();
            links["ROOTRECEIPTITEMNO"] = itemNo;
            links["MANUELCLOSE"] = true;
            links.Post();
        }
    }
}

void spreadOverLinkedLines(TfrmFISPARAMIKTARCLASS& document, int invoiceKind) {
    DataSet& links = document.tmpInvoiceTrans;
    DataSet& line = document.tmpDetail;
    const int itemNo = line["ITEMNO"].AsInteger();
    bool linked = false;
    for (int row = 0; row < links.rowCount() && !linked; ++row)
        linked = ofLine(links, row, itemNo);
    if (!linked)
        return;
    const int code = invoiceKind == kind::PurchaseInvoice ? ExpenseSpreading : RevenueSpreading;
    const Owned<> form = makeFormWithCode("TfrmGiderDagitim", code, &document);
    auto& window = static_cast<TfrmGiderDagitim&>(roleOf<TfrmupDBForm>(*form));
    window.fFormTag = code;
    window.ItemNo = itemNo;
    window.links = &links;
    window.Gelir_veya_GiderTutar =
        line["VATINOUT"].AsBoolean() ? line["TOTAL"].AsFloat() - line["VATTOTAL"].AsFloat() : line["TOTAL"].AsFloat();
    window.Dagit(code);
    window.ShowModal();
}

} // namespace kavrel
