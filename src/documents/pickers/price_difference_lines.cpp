#include "documents/pickers/price_difference_lines.h"

#include "core/data/conditions.h"
#include "core/documents/document_kinds.h"
#include "core/messages/translation.h"
#include "core/numbers/rounding.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_making.h"
#include "core/screens/screen_roles.h"
#include "core/session/session.h"
#include "documents/items/item_document.h"
#include "documents/pickers/quantity_picker.h"
#include "documents/prices/line_amounts.h"
#include "forms/base/data_form.h"
#include "platform/ui/screen.h"
#include "stock/prices/price_list.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <set>

namespace kavrel {
namespace {

constexpr int PriceDifferencePickerCode = 900036, ContractPickerCode = 900017;

/// The account's purchase lines that cost more than their contract, and whose difference no document has taken.
class TfrmFFFaturasiSec final : public TfrmUpMiktarSecimClass {
    void define() override {
        linesOf("INVOICE", R"(I.DIFFPRICEUNIT > 0 AND NOT EXISTS (SELECT 1 FROM INVOICETRANS L
            WHERE L.COMPANYID = T.COMPANYID AND L.CPERIODID = T.CPERIODID AND L.RECEIPTID = I.RECEIPTID
              AND L.ITEMNO = I.ITEMNO AND L.FF = 1))");
        TfrmUpMiktarSecimClass::define();
        Caption = "Fiyat Farkı Faturası Seç";
        for (const Column& column : {Column{"RECEIPTNO", "Fatura No"}, Column{"DIFFPRICEUNIT", "FF Fiyat"},
                                     Column{"DIFFPRICETOTAL", "FF Tutar", Footer::Sum}, Column{"VAT", "Kdv"}})
            column.build(dbgSecilenBand);
    }
};

/// The stocks that the account's contracts name, by stock or by stock group.
class TfrmStokSozlesmeleri final : public TfrmupDBForm {
public:
    TupQuery& qryActStockCont = ownQuery("qryActStockCont");
    TupMemoryData& tmpActStockCont = add<TupMemoryData>("tmpActStockCont");

private:
    TupTextEdit& edtAraDeger = add<TupTextEdit>("edtAraDeger");
    TupCheckBox& cbSec = add<TupCheckBox>("cbSec");

    void define() override {
        Caption = "Sözleşmeli Stoklar";
        WindowSize = {1200, 560};
        qryActStockCont.sql(R"(
            SELECT CAST(:STOCKBASED AS NVARCHAR(40)) YERI, A.GRADEID, A.GRADENAME, A.STOCKID, A.STOCKNO, A.STOCKNAME,
                A.CONTSTARTDATE, A.CONTFINISHDATE, A.CURRCODE, A.CURRPRICE, A.DELIVERYDAY, A.PROVIDEDURATION,
                A.DISCOUNT1, A.DISCOUNT2, A.DISCOUNT3, A.PRIORTY, A.PRICE, A.STOCKCODEACT, A.STOCKPRICETYPEID,
                A.PROVIDEDURATIONTYPE, dbo.GETTYPEVALUE(A.PROVIDEDURATIONTYPE) PROVIDEDURATIONTYPENAME,
                A.STOCKPACKAGEID, A.SPECCODE1, A.SPECCODE2, A.SPECCODE3, A.SPECCODE4, A.REZERVEC1, A.REZERVEC2,
                A.REZERVEC3, A.REZERVEC4, A.REZERVEC5, CAST(0 AS BIT) SEC
            FROM VE_ACTSTOCKCONT A
            WHERE A.COMPANYID = :COMPANYID AND A.ACTID = :ACTID
              AND CAST(:RECEIPTDATE AS DATE) BETWEEN A.CONTSTARTDATE AND ISNULL(A.CONTFINISHDATE, GETDATE())
            UNION ALL
            SELECT CAST(:GROUPBASED AS NVARCHAR(40)), 0, '', S.STOCKID, S.STOCKNO, S.STOCKNAME, NULL, NULL, '', 0, 0, 0,
                G.DISCOUNT1, G.DISCOUNT2, G.DISCOUNT3, 0, G.PRICE, '', G.STOCKPRICETYPEID, 0, '', 0, '', '', '', '',
                '', '', '', '', '', CAST(0 AS BIT)
            FROM STOCK S JOIN ACTSTOCKCONTGP G ON G.COMPANYID = S.COMPANYID AND G.STOCKGROUP = S.GROUPCODE
            WHERE S.COMPANYID = :COMPANYID AND G.ACTID = :ACTID)");
        tmpActStockCont.like(qryActStockCont).describe();
        tmpActStockCont.Tag = ManagedByScreen;
        const auto shown = [](const char* field, const char* caption) { return Column{field, caption}.readOnly(); };
        layout({
            Inline{Edit{edtAraDeger, "Cari Hesap Stok No"}.width(24),
                   Button{"btnGetir", "ARA", [this] { btnGetirClick(); }}.icon("search"),
                   Check{cbSec, "Tümünü Seç"}.onChange([this] { cbSecClick(); }), Stretch{}},
            Grid{tmpActStockCont,
                 {Column{"SEC", "Seç"}.editable().fixed(), shown("YERI", "Sözleşme Yeri").width(22),
                  shown("STOCKNO", "Stok No").width(14), shown("STOCKNAME", "Stok Adı").width(26),
                  shown("GRADENAME", "Derece"), shown("STOCKCODEACT", "Cari Hesap Stok No"),
                  shown("CONTSTARTDATE", "Başlangıç"), shown("CONTFINISHDATE", "Bitiş"),
                  shown("PRICE", "Fiyat").format("#,##0.00###"), shown("CURRCODE", "Döviz"),
                  shown("DISCOUNT1", "İsk 1"), shown("DISCOUNT2", "İsk 2"), shown("DISCOUNT3", "İsk 3"),
                  shown("DELIVERYDAY", "Teslim Günü"), Column{"STOCKID"}.hidden(), Column{"GRADEID"}.hidden(),
                  Column{"STOCKPRICETYPEID"}.hidden()}}
                .fixedRows()
                .named("dbgActStockCont"),
            Buttons{OkButton{[this] { tmpActStockCont.CheckBrowseMode(); }, "Seç"}.named("BTNSec"), CancelButton{}},
        });
        edtAraDeger.OnKeyDown += [this](Control&, KeyEvent& key) {
            if (key.is("Enter")) {
                key.swallow();
                btnGetirClick();
            }
        };
    }

public:
    // The list is the user's to tick.
    void FormShow() override {
        TfrmupDBForm::FormShow();
        TablesAutoEdit(true);
    }

    /// Reads the contracts valid on that day into the list: a contract's last day is its whole, whatever the hour at
    /// which the document is dated.
    void load(int accountId, const QDateTime& date) {
        qryActStockCont.setParams({TranslateText("Stok Bazında Sözleşme"), session().CompanyId, accountId, date,
                                   TranslateText("Grup Bazında Sözleşme")});
        qryActStockCont.Requery();
        const Quiet quiet(tmpActStockCont);
        tmpActStockCont.Open();
        tmpActStockCont.LoadFromDataSet(qryActStockCont);
        tmpActStockCont.First();
    }

private:
    /// Only the contracts whose stock the account numbers like the text; "*" stands for anything.
    void btnGetirClick() {
        GridView& view = get<TupAdvGrid>("dbgActStockCont").view();
        const QString typed = edtAraDeger.Text().trimmed();
        if (typed.isEmpty())
            return view.ClearFilter();
        QStringList parts = typed.split('*');
        for (QString& part : parts)
            part = QRegularExpression::escape(part);
        const QRegularExpression like(parts.join(".*"), QRegularExpression::CaseInsensitiveOption);
        Values matching;
        for (DataRow row : tmpActStockCont.rows()) {
            if (like.match(row["STOCKCODEACT"].AsString()).hasMatch())
                matching.push_back(row["STOCKCODEACT"].value());
        }
        if (matching.empty())
            matching.push_back(QString("\x01"));
        view.setFilter({{.column = &view.column("STOCKCODEACT"), .test = GridCondition::OneOf, .values = matching}});
    }

    void cbSecClick() {
        const bool all = cbSec.Checked();
        for (DataSet& row : tmpActStockCont) {
            row.Edit();
            row["SEC"] = all;
            row.Post();
        }
        tmpActStockCont.First();
    }
};

const RegisterForm<TfrmFFFaturasiSec> differencePicker{"TfrmFFFaturasiSec"};
const RegisterForm<TfrmStokSozlesmeleri> contractPicker{"TfrmStokSozlesmeleri"};

void deleteEmptyCardlessLines(DataSet& lines) {
    for (int row = lines.rowCount() - 1; row >= 0; --row) {
        if (lines.valueAt(row, lines["CARDID"]).toInt() == 0 && lines.valueAt(row, lines["TOTAL"]).toDouble() == 0) {
            lines.moveTo(row);
            lines.Delete();
        }
    }
}

/// Earlier price-difference links of purchase lines that are not ticked any more go.
void pruneLinks(DataSet& links, const DataSet& chosen) {
    std::set<std::pair<int, int>> ticked;
    for (DataRow row : chosen.rows())
        ticked.insert({row["RECEIPTID"].AsInteger(), row["ITEMNO"].AsInteger()});
    for (int row = links.rowCount() - 1; row >= 0; --row) {
        const auto of = [&](const char* name) { return links.valueAt(row, links[name]); };
        if (of("FF").toBool() && !ticked.contains({of("RECEIPTID").toInt(), of("ITEMNO").toInt()})) {
            links.moveTo(row);
            links.Delete();
        }
    }
}

/// The card-less "EXPREV" line of that VAT rate, appended when there is none.
void editLineOfRate(DataSet& lines, double vat) {
    for (int row = 0; row < lines.rowCount(); ++row) {
        if (lines.valueAt(row, lines["CARDID"]).toInt() == 0 &&
            std::abs(lines.valueAt(row, lines["VAT"]).toDouble() - vat) < 1e-9) {
            lines.moveTo(row);
            lines.Edit();
            return;
        }
    }
    lines.Append();
}

void linkPurchaseLine(TfrmFISPARAMIKTARCLASS& document, const DataSet& picked, int lineItemNo) {
    DataSet& links = document.tmpInvoiceTrans;
    int found = -1;
    for (int row = 0; row < links.rowCount() && found < 0; ++row) {
        if (links.valueAt(row, links["RECEIPTID"]) == picked["RECEIPTID"].value() &&
            links.valueAt(row, links["ITEMNO"]) == picked["ITEMNO"].value() &&
            links.valueAt(row, links["ROOTRECEIPTITEMNO"]).toInt() == lineItemNo)
            found = row;
    }
    if (found >= 0) {
        links.moveTo(found);
        links.Edit();
    } else {
        links.Append();
    }
    links["RECEIPTID"] = picked["RECEIPTID"].value();
    links["ITEMNO"] = picked["ITEMNO"].value();
    links["QUANTITY"] = picked["QUANTITY"].value();
    links["QUANTITYTRANS"] = picked["DIFFPRICETOTAL"].value();
    links["ROOT"] = document.Root.Root;
    links["ROOTID"] = document.documentId();
    links["ROOTRECEIPTITEMNO"] = lineItemNo;
    links["MANUELCLOSE"] = true;
    links["FF"] = true;
    links.Post();
}

/// The line's total in local money, and its currency total at its rate; the line's reaction derives the rest.
void setDifferenceTotal(TfrmFISPARAMIKTARCLASS& document, double total) {
    DataSet& lines = document.tmpDetail;
    // The differences that a line collects are one amount, of one unit: its price follows its total, where a line of
    // no quantity would take the price of its first difference and make a quantity of the others.
    if (lines["QUANTITY"].AsFloat() == 0)
        lines["QUANTITY"] = 1;
    lines["TOTAL"] = total;
    // The differences are in local money; a line in a foreign currency holds them at its rate.
    const double rate = lines["CURREXC"].AsFloat();
    lines["CURRTOTAL"] = rate > 0 ? total / rate : total;
    // A line emptied of its differences is left at 0, to be taken again or to go.
    if (total != 0)
        document.TmpDetailSatirAlanDegisti(lines["CURRTOTAL"]);
}

/// What earlier runs put on card-less lines is taken off them with its links, so that the ticked differences are
/// added once, however often the command runs. A line whose card has been chosen keeps its amount and its links; the
/// purchase lines that it carries are not added again. Gives those purchase lines.
std::set<std::pair<int, int>> takeBackEarlierDifferences(TfrmFISPARAMIKTARCLASS& document) {
    DataSet &lines = document.tmpDetail, &links = document.tmpInvoiceTrans;
    std::set<std::pair<int, int>> onChosenCards;
    for (int row = links.rowCount() - 1; row >= 0; --row) {
        const auto of = [&](const char* name) { return links.valueAt(row, links[name]); };
        if (!of("FF").toBool())
            continue;
        const int line = lines.findRow("ITEMNO", {of("ROOTRECEIPTITEMNO")});
        if (line >= 0 && lines.valueAt(line, lines["CARDID"]).toInt() != 0) {
            onChosenCards.insert({of("RECEIPTID").toInt(), of("ITEMNO").toInt()});
            continue;
        }
        if (line >= 0) {
            const double taken = of("QUANTITYTRANS").toDouble();
            lines.moveTo(line);
            lines.Edit();
            setDifferenceTotal(document, SimpleRoundTo(lines["TOTAL"].AsFloat() - taken, -4));
            lines.Post();
        }
        links.moveTo(row);
        links.Delete();
    }
    return onChosenCards;
}

void spreadDifferences(TfrmFISPARAMIKTARCLASS& document, DataSet& chosen) {
    DataSet& lines = document.tmpDetail;
    const int current = lines.IsEmpty() ? 0 : lines["ITEMNO"].AsInteger();
    const Override taking(document.OnIslemSecim, true), summing(document.OnBaslikHesapla, true);
    document.DBGDetailBand.Editing = false;
    const auto back = qScopeGuard([&] {
        if (const int row = lines.findRow("ITEMNO", {current}); row >= 0)
            lines.moveTo(row);
        document.DBGDetailBand.Editing = true;
    });
    lines.CheckBrowseMode();
    deleteEmptyCardlessLines(lines);
    const std::set<std::pair<int, int>> carried = takeBackEarlierDifferences(document);
    pruneLinks(document.tmpInvoiceTrans, chosen);
    for (DataSet& row : chosen) {
        if (row["STOCKID"].AsInteger() < 1 ||
            carried.contains({row["RECEIPTID"].AsInteger(), row["ITEMNO"].AsInteger()}))
            continue;
        const double vat = row["VAT"].AsFloat();
        editLineOfRate(lines, vat);
        lines["ACTIONCODE"] = "EXPREV";
        lines["VAT"] = vat;
        setDifferenceTotal(document, lines["TOTAL"].AsFloat() + row["DIFFPRICETOTAL"].AsFloat());
        lines.Post();
        linkPurchaseLine(document, row, lines["ITEMNO"].AsInteger());
    }
    deleteEmptyCardlessLines(lines);
}

} // namespace

void takePriceDifferenceLines(TfrmFISPARAMIKTARCLASS& document) {
    if (!document.qryMaster.editing())
        return;
    // The differences are in local money, which a document in another currency holds at its rate: without one they
    // would come to nothing, and their lines go while their links stay.
    DataSet& header = document.qryMaster;
    if (!isInLocalMoney(header["CURRCODE"].AsString()) && header["CURREXC"].AsFloat() <= 0)
        document.refuseAt(header["CURREXC"], "Döviz Kuru Giriniz");
    // Its lines have no card until the user chooses one.
    Field& card = document.lineCard();
    const bool required = card.Required;
    card.Required = false;
    const auto restore = qScopeGuard([&] { card.Required = required; });
    const Owned<> form = makeFormWithCode("TfrmFFFaturasiSec", PriceDifferencePickerCode, &document);
    auto& picker = roleOf<TfrmUpMiktarSecimClass>(*form);
    picker.tmpTrans = &document.tmpInvoiceTrans;
    // A purchase dated at an hour of the document's day is of that day, the year's last among them.
    const QDate day = header["TRANSDATE"].AsDateTime().date();
    picker.DosyaHazirla(document.accountId(), kind::PurchaseInvoice,
                        day.isValid() ? QDateTime(day, QTime(23, 59, 59, 999)) : QDateTime());
    if (picker.ShowModal() != mrOk)
        return;
    spreadDifferences(document, picker.tmpSecilen);
    document.BaslikHesapla();
    if (document.DBGDetail.CanFocus())
        document.DBGDetail.SetFocus();
}

void takeContractedStocks(TfrmFISPARAMIKTARCLASS& document) {
    const Owned<> form = makeFormWithCode("TfrmStokSozlesmeleri", ContractPickerCode, &document);
    auto& picker = static_cast<TfrmStokSozlesmeleri&>(roleOf<TfrmupDBForm>(*form));
    picker.load(document.accountId(), document.qryMaster["TRANSDATE"].AsDateTime());
    if (picker.ShowModal() != mrOk || !document.qryMaster.editing())
        return;
    DataSet& lines = document.tmpDetail;
    document.Vazgec(lines);
    for (DataRow row : picker.tmpActStockCont.rows()) {
        if (!row["SEC"].AsBoolean())
            continue;
        lines.Append();
        for (const char* name : {"STOCKID", "GRADEID", "DISCOUNT1", "DISCOUNT2", "DISCOUNT3"})
            lines[name] = row[name].value();
        document.TmpDetailSatirAlanDegisti(lines["STOCKNO"]);
        const int type = row["STOCKPRICETYPEID"].AsInteger();
        lines["STOCKPRICETYPEID"] = type;
        lines["PRICE"] = type < 1 ? row["PRICE"].AsFloat()
                                  : GetStokPrice(lines["STOCKID"].AsInteger(), lines["GRADEID"].AsInteger(), type);
        if (!row["CURRCODE"].AsString().trimmed().isEmpty()) {
            lines["CURRCODE"] = row["CURRCODE"].value();
            lines["CURRPRICE"] = lines["PRICE"].value();
        }
        document.TmpDetailSatirAlanDegisti(lines["CURRPRICE"]);
        lines.Post();
    }
}

} // namespace kavrel
