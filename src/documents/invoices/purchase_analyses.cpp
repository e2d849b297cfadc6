// The windows that work on the lines of a purchase invoice: what a sales price would earn on them, and how a line of
// free goods lowers what the others have cost.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/session.h"
#include "documents/invoices/invoice_ports.h"
#include "documents/invoices/price_difference_rules.h"
#include "documents/items/item_ports.h"
#include "forms/base/data_form.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

using price_differences::profitOver;
using price_differences::shares;

/// What a chosen sales price earns on each line, over the stock's last purchase and over this invoice's price.
class TfrmSatinalmaFatKarZarar final : public TfrmupDBForm {
public:
    TupMemoryData& tmpKarZarar = add<TupMemoryData>("tmpKarZarar")
                                     .with({
                                         {"STOCKID", ftInteger, 0, "Stok Ref."},
                                         {"STOCKNO", ftWideString, 50, "Stok No"},
                                         {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                         {"QUANTITY", ftFloat, 0, "Fatura Miktarı"},
                                         {"PRICE", ftFloat, 0, "Fatura Fiyatı"},
                                         {"NETPRICE", ftFloat, 0, "Fatura Fiyatı"},
                                         {"SONALIS", ftFloat, 0, "Son Alış Fiyatı"},
                                         {"SONSATIS", ftFloat, 0, "Son Satış Fiyatı"},
                                         {"STOCKPRICETYPEID", ftInteger},
                                         {"SECILENFIYAT", ftFloat, 0, "Seçilen Fiyat"},
                                         {"SECILENKDVFIYAT", ftFloat, 0, "Seçilen Kdv Fiyat"},
                                         {"VATSALES", ftFloat, 0, "Kdv"},
                                         {"SKARYUZDE", ftFloat, 0, "Kar %"},
                                         {"KARSONALIS", ftFloat, 0, "Son Alışa Göre Kar"},
                                         {"FKARYUZDE", ftFloat, 0, "Kar %"},
                                         {"KARFATURA", ftFloat, 0, "Faturadaki Fiyata Göre Kar"},
                                     });
    TupImageComboBox& cbFiyatTipi = add<TupImageComboBox>("cbFiyatTipi");

    /// Lists the invoice's stock lines with the last prices of their stocks.
    void load(DataSet& lines) {
        const Quiet quiet(tmpKarZarar);
        tmpKarZarar.EmptyTable();
        for (DataRow line : lines.rows()) {
            if (line["STOCKID"].AsInteger() < 1)
                continue;
            tmpKarZarar.Append();
            for (const char* name : {"STOCKID", "STOCKNO", "STOCKNAME", "QUANTITY", "PRICE", "NETPRICE"})
                tmpKarZarar[name] = line[name].value();
            TupQuery last(R"(
                SELECT STOCKID,
                    (SELECT TOP 1 PRICE FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ROOT = 101
                        AND STOCKID = :ID ORDER BY TRANSDATE DESC) SONSATIS,
                    (SELECT TOP 1 PRICE FROM STOCKTRANS WHERE COMPANYID = :CI AND CPERIODID = :CPI AND ROOT = 201
                        AND STOCKID = :ID ORDER BY TRANSDATE DESC) SONALIS
                FROM STOCK WHERE COMPANYID = :CI AND STOCKID = :ID)",
                          session().CompanyId, session().CPeriodId, line["STOCKID"].value());
            if (!last.IsEmpty()) {
                tmpKarZarar["SONALIS"] = last["SONALIS"].AsFloat();
                tmpKarZarar["SONSATIS"] = last["SONSATIS"].AsFloat();
            }
            // Until a price type is chosen, the goods are valued at their last sale.
            const double lastSale = tmpKarZarar["SONSATIS"].AsFloat(), quantity = tmpKarZarar["QUANTITY"].AsFloat();
            tmpKarZarar["KARSONALIS"] = (lastSale - tmpKarZarar["SONALIS"].AsFloat()) * quantity;
            tmpKarZarar["KARFATURA"] = (lastSale - tmpKarZarar["NETPRICE"].AsFloat()) * quantity;
            tmpKarZarar.Post();
        }
        tmpKarZarar.First();
    }

    /// Every line, by the sales price of the chosen type.
    void cbFiyatTipiPropertiesChange() {
        const int type = cbFiyatTipi.EditValue().toInt();
        const QString name = cbFiyatTipi.Text();
        GridView& view = dbgKarZarar.view("dbgKarZararTv");
        view.column("SECILENFIYAT").Caption = name;
        view.column("SECILENKDVFIYAT").Caption = "Kdv'li " + name;
        const Quiet quiet(tmpKarZarar);
        for (DataSet& line : tmpKarZarar) {
            TupQuery price(R"(
                SELECT B.VATSALES, A.PRICE,
                    CASE WHEN B.VATSALES > 0 THEN A.PRICE / (1 + B.VATSALES / 100) ELSE A.PRICE END KDVSIZPRICE
                FROM STOCKPRICE A INNER JOIN STOCK B ON A.STOCKID = B.STOCKID AND A.COMPANYID = B.COMPANYID
                WHERE A.STOCKID = :ID AND A.STOCKPRICETYPEID = :TYPE AND )" +
                               AliasCompanyCond("A"),
                           line["STOCKID"].value(), type);
            line.Edit();
            line["STOCKPRICETYPEID"] = type;
            line["SECILENFIYAT"] = price.IsEmpty() ? 0.0 : price["KDVSIZPRICE"].AsFloat();
            line["SECILENKDVFIYAT"] = price.IsEmpty() ? 0.0 : price["PRICE"].AsFloat();
            line["VATSALES"] = price.IsEmpty() ? 0.0 : price["VATSALES"].AsFloat();
            const double chosen = line["SECILENFIYAT"].AsFloat();
            const auto overLast = profitOver(chosen, line["SONALIS"].AsFloat());
            const auto overInvoice = profitOver(chosen, line["NETPRICE"].AsFloat());
            line["SKARYUZDE"] = overLast.percent;
            line["KARSONALIS"] = overLast.amount;
            line["FKARYUZDE"] = overInvoice.percent;
            line["KARFATURA"] = overInvoice.amount;
            line.Post();
        }
        tmpKarZarar.First();
    }

private:
    TupAdvGrid& dbgKarZarar = add<TupAdvGrid>("dbgKarZarar");

    void define() override {
        Caption = "Fatura Kar Zarar Analizi";
        WindowSize = {1300, 560};
        tmpKarZarar.Tag = ManagedByScreen;
        tmpKarZarar.Open();
        ChoiceItems types;
        for (DataSet& type : TupQuery("SELECT STOCKPRICETYPEID, STOCKPRICETYPENAME FROM STOCKPRICETYPE WHERE 1 = 1"))
            types.push_back({type["STOCKPRICETYPEID"].value(), type["STOCKPRICETYPENAME"].AsString()});
        constexpr auto money = "#,##0.00", percent = "#,##0.00";
        const auto shown = [](const char* field, const char* format = "") {
            return Column{field}.readOnly().format(format);
        };
        layout({
            Inline{
                Choice{cbFiyatTipi, "Fiyat Tipi", types}.width(30).onChange([this] { cbFiyatTipiPropertiesChange(); }),
                Stretch{}},
            Grid{tmpKarZarar,
                 {shown("STOCKNO").width(14), shown("STOCKNAME").width(22), shown("QUANTITY"), shown("NETPRICE", money),
                  shown("SONALIS", money), shown("SONSATIS", money), shown("SECILENFIYAT", money),
                  shown("SECILENKDVFIYAT", money), shown("VATSALES"),
                  shown("SKARYUZDE", percent).band("SON ALIŞA GÖRE"), shown("KARSONALIS", money).band("SON ALIŞA GÖRE"),
                  shown("FKARYUZDE", percent).band("FATURAYA GÖRE"), shown("KARFATURA", money).band("FATURAYA GÖRE")}}
                .readOnly()
                .fitColumns()
                .view("dbgKarZararTv")
                .onDrawCell([](GridCell& cell) { DBGKarZararCustomDrawCell(cell); })
                .as(dbgKarZarar),
            Buttons{CancelButton{"Vazgeç"}.named("btnCancel")},
        });
    }

    /// A line that the chosen price sells below this invoice's price.
    static void DBGKarZararCustomDrawCell(GridCell& cell) {
        if (cell["FKARYUZDE"].toDouble() < 0)
            cell.color = QColor(Qt::red);
    }
};

/// Spreads the value of a line of free goods over the other lines, by their totals, as a lower cost.
class TfrmMalFazlasi final : public TfrmupDBForm {
public:
    TupMemoryData& tmpMalFazlasi = add<TupMemoryData>("tmpMalFazlasi")
                                       .with({
                                           {"ITEMNO", ftInteger, 0, "Sıra No"},
                                           {"STOCKID", ftInteger},
                                           {"STOCKNO", ftWideString, 50, "Stok No"},
                                           {"STOCKNAME", ftWideString, 100, "Stok Adı"},
                                           {"TOTAL", ftFloat, 0, "Toplam"},
                                           {"SEC", ftBoolean, 0, "Seç"},
                                           {"MINUSCOST", ftFloat, 0, "Mal Fazlası"},
                                       });

    /// False, after telling the user, when the current line has no value to spread.
    bool Dagit(DataSet& lines) {
        lines_ = &lines;
        freeLine_ = lines["ITEMNO"].AsInteger();
        amount_ = lines["TOTAL"].AsFloat();
        if (amount_ == 0) {
            MsgUyar("Malfazlası Tutar Yok.");
            return false;
        }
        const Quiet quiet(tmpMalFazlasi);
        for (DataRow line : lines.rows()) {
            const int itemNo = line["ITEMNO"].AsInteger();
            if (itemNo == freeLine_ || tmpMalFazlasi.findRow("ITEMNO", {itemNo}) >= 0)
                continue;
            tmpMalFazlasi.Append();
            for (const char* name : {"ITEMNO", "STOCKID", "STOCKNO", "STOCKNAME", "TOTAL"})
                tmpMalFazlasi[name] = line[name].value();
            tmpMalFazlasi["SEC"] = true;
            tmpMalFazlasi.Post();
        }
        distribute();
        return true;
    }

    /// The shares become the lines' lower cost, and the free goods are discounted in full.
    void BtnTamamClick() {
        tmpMalFazlasi.CheckBrowseMode();
        DataSet& lines = *lines_;
        for (DataSet& line : lines) {
            line.Edit();
            line["MINUSCOST"] = 0;
            if (line["ITEMNO"].AsInteger() == freeLine_)
                line["DISCOUNT1"] = 100;
            line.Post();
        }
        for (DataRow share : tmpMalFazlasi.rows()) {
            const int row = lines.findRow("ITEMNO", {share["ITEMNO"].value()});
            if (row < 0)
                continue;
            lines.moveTo(row);
            lines.Edit();
            lines["MINUSCOST"] = share["MINUSCOST"].value();
            lines.Post();
        }
    }

private:
    DataSet* lines_ = nullptr;
    int freeLine_ = 0;
    double amount_ = 0;
    bool distributing_ = false;

    void define() override {
        Caption = "Mal Fazlası Dağıtımı";
        WindowSize = {900, 480};
        tmpMalFazlasi.Tag = ManagedByScreen;
        tmpMalFazlasi.Open();
        layout({
            Grid{tmpMalFazlasi,
                 {Column{"SEC"}.editable().fixed(), Column{"ITEMNO"}.readOnly(), Column{"STOCKNO"}.readOnly().width(14),
                  Column{"STOCKNAME"}.readOnly().width(30),
                  Column{"TOTAL", "Toplam", Footer::Sum}.readOnly().format("#,##0.00"),
                  Column{"MINUSCOST", "Mal Fazlası", Footer::Sum}.readOnly().format("#,##0.00")}}
                .fixedRows()
                .named("dbgMalFazlasi"),
            Buttons{OkButton{[this] { BtnTamamClick(); }, "Kaydet"}.named("BtnTamam"), CancelButton{}},
        });
        tmpMalFazlasi.AfterPost += [this] { tmpMalFazlasiAfterPost(); };
    }

    // The ticks are the one thing that the user changes here.
    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
    }

    void tmpMalFazlasiAfterPost() {
        if (!distributing_)
            distribute();
    }

    void distribute() {
        const Override running(distributing_, true);
        const Quiet quiet(tmpMalFazlasi);
        std::vector<double> totals;
        for (DataRow line : tmpMalFazlasi.rows())
            totals.push_back(line["SEC"].AsBoolean() ? line["TOTAL"].AsFloat() : 0.0);
        const std::vector<double> share = shares(totals, amount_);
        int index = 0;
        for (DataSet& line : tmpMalFazlasi) {
            line.Edit();
            line["MINUSCOST"] = share[index++];
            line.Post();
        }
        tmpMalFazlasi.First();
    }
};

const RegisterForm<TfrmSatinalmaFatKarZarar> profitAnalysis{"TfrmSatinalmaFatKarZarar"};
const RegisterForm<TfrmMalFazlasi> goodsSurplus{"TfrmMalFazlasi"};

class Analyses final : public PurchaseAnalyses {
public:
    void showProfitAndLoss(const ItemDocumentRecord& invoice) override {
        constexpr int profitAnalysisCode = 900081;
        const Owned<> form = makeFormWithCode("TfrmSatinalmaFatKarZarar", profitAnalysisCode);
        auto& window = static_cast<TfrmSatinalmaFatKarZarar&>(roleOf<TfrmupDBForm>(*form));
        invoice.lines.CheckBrowseMode();
        window.load(invoice.lines);
        window.ShowModal();
    }

    void spreadGoodsSurplus(DataSet& lines) override {
        lines.CheckBrowseMode();
        const Owned<> form = makeFormWithCode("TfrmMalFazlasi", 0);
        auto& window = static_cast<TfrmMalFazlasi&>(roleOf<TfrmupDBForm>(*form));
        const Bookmark current = lines.GetBookmark();
        const auto back = qScopeGuard([&] { lines.GotoBookmark(current); });
        if (window.Dagit(lines))
            window.ShowModal();
    }
};

[[maybe_unused]] const auto& connected = purchaseAnalyses.connect<Analyses>();

} // namespace
} // namespace kavrel
