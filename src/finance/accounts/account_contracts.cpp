// The terms that the company has agreed with an account: per stock, per stock group, and the payment types allowed.
// Documents look them up when a line is entered for the account.

#include "core/messages/dialogs.h"
#include "core/numbers/currency.h"
#include "core/screens/dispatcher.h"
#include "core/screens/form_codes.h"
#include "core/screens/rights.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "finance/accounts/account_card.h"
#include "finance/accounts/contract_prices.h"
#include "forms/base/data_form.h"
#include "forms/base/record_checks.h"
#include "platform/ui/screen.h"
#include "stock/prices/contract_terms.h"
#include "stock/prices/line_menus.h"
#include "stock/prices/price_list.h"
#include "stock/stock_card/stock_card.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int RightContracts = 100013;
const QString NotFit = "<NOF>";

/// Asks how all the agreed prices change.
class TfrmCariStFiyatDeg final : public TfrmupDBForm {
public:
    TupMemoryData& tmpGenel = add<TupMemoryData>("tmpGenel")
                                  .with({{"DEGISIKLIKSEKLI", ftInteger},
                                         {"YAPILACAKISLEM", ftInteger},
                                         {"ORAN", ftFloat},
                                         {"FIYAT", ftFloat},
                                         {"ROUND", ftInteger},
                                         {"STOCKPRICETYPEID", ftInteger},
                                         {"ISLEMTIPI", ftInteger},
                                         {"FORMUL", ftWideString, 250}});

    PriceChange change() const {
        return {.byAmount = tmpGenel["DEGISIKLIKSEKLI"].AsInteger() == 1,
                .decrease = tmpGenel["YAPILACAKISLEM"].AsInteger() != 0,
                .rate = tmpGenel["ORAN"].AsFloat(),
                .amount = tmpGenel["FIYAT"].AsFloat(),
                .decimals = tmpGenel["ROUND"].AsInteger()};
    }

private:
    void define() override {
        Caption = "Cari-Stok Fiyat Değişikliği";
        WindowSize = {460, 300};
        ChoiceItems decimals{{0, ""}};
        for (int n = 1; n <= 10; ++n)
            decimals.push_back({n, QString("%1 Basamak").arg(n)});
        layout({Fields{Radio{"DEGISIKLIKSEKLI", "Değişiklik Şekli", {{0, "Oransal"}, {1, "Rakamsal"}}, 2}
                           .named("rgDegisiklikSekli")
                           .onChange([this] { rgDegisiklikSekliPropertiesEditValueChanged(); }),
                       Radio{"YAPILACAKISLEM", "Yapılacak İşlem", {{0, "Zam"}, {1, "İndirim"}}, 2}.named(
                           "rgYapilacakIslem"),
                       Number{"ORAN", "Oran %"}.named("edtOran"), Number{"FIYAT", "Fiyat"}.named("edtFiyat"),
                       Choice{"ROUND", "Yuvarlama", decimals}}
                    .on(tmpGenel),
                Buttons{OkButton{[this] { tmpGenel.CheckBrowseMode(); }, "Tamam"}, CancelButton{"Vazgeç"}}});
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        tmpGenel.CloseOpen();
        tmpGenel.Append();
        tmpGenel["DEGISIKLIKSEKLI"] = 0;
        tmpGenel["YAPILACAKISLEM"] = 0;
        rgDegisiklikSekliPropertiesEditValueChanged();
    }

    /// By rate, the increase or decrease and its rate; by amount, the amount, which the last choice still signs.
    void rgDegisiklikSekliPropertiesEditValueChanged() {
        const bool byAmount = tmpGenel.Active() && tmpGenel["DEGISIKLIKSEKLI"].AsInteger() == 1;
        get<Control>("rgYapilacakIslem").Visible = !byAmount;
        get<Control>("edtOran").Visible = !byAmount;
        get<Control>("edtFiyat").Visible = byAmount;
    }
};

const RegisterForm<TfrmCariStFiyatDeg> priceChangeDialog{"TfrmCariStFiyatDeg"};

} // namespace

void TfrmCariKart::addContractsPage() {
    tmpActStockCont.declare("MARKED", ftWideString, 5);
    std::vector<Column> stockColumns{Column{"STOCKNO", "Stok No"}.lookup().required(),
                                     Column{"STOCKNAME", "Stok Adı"}.lookup().width(26),
                                     Column{"GRADENAME", "Nitelik Adı"}.lookup()};
    for (const Column& column : contractTermColumns())
        stockColumns.push_back(column);
    std::vector<Column> groupColumns{Column{"STOCKGROUP", "Stok Grup Kodu"}.required().width(16),
                                     Column{"STOCKPRICETYPEID", "Fiyat Tipi"}.choice(),
                                     {"PRICE", "Fiyat"}};
    for (int n = 1; n <= 6; ++n)
        groupColumns.push_back({QString("DISCOUNT%1").arg(n), QString("İsk%1 %").arg(n)});
    for (const char* field :
         {"PAYMENTDAY", "PAYMENTPERIOD", "PAYMENTPERIODTYPE", "PAYMENTPERIODITEM", "PAYMENTPERIODDAY"})
        groupColumns.push_back(Column{field}.hidden());

    page(
        "Sözleşmeler",
        Pages{Page{"Stok Sözleşmeleri",
                   Inline{Button{"btnCokluAlternatifSec", "Çoklu Stok Seç", [this] { btnCokluAlternatifSecClick(); }}
                              .icon("select")
                              .hint("40 Kayıttan Fazla Seçmeyiniz..."),
                          Button{"btnTopluFiyatDegis", "Toplu Fiyat Değişikliği", [this] { btnTopluFiyatDegisClick(); }}
                              .icon("calculator"),
                          Stretch{}},
                   Grid{tmpActStockCont, stockColumns}.named("grd8TActStockCont")},
              Page{"Grup Sözleşmeleri", Grid{tmpActStockContGP, groupColumns}.named("grdActStockContGP")},
              Page{"Ödeme Sözleşmeleri",
                   Grid{tmpActGlbPayment, {Column{"GLBPAYMENTID", "Ödeme Tipi"}.choice().required().width(30)}}.named(
                       "grdActGlbPayment")}}
            .named("pcSozlesmeler"))
        .TabVisible = GetYetki(formcode::StockCard, RightContracts);

    tmpActStockCont.OnNewRecord += [this] {
        if (OnLoadTmp)
            return;
        tmpActStockCont["GRADEID"] = 0;
        tmpActStockCont["CURRCODE"] = qryMaster["CURRCODE"].value();
        tmpActStockCont["CONTSTARTDATE"] = ServerDate().startOfDay();
    };
    tmpActStockCont.BeforePost += [this] { tmpActStockContBeforePost(); };
    stored(tmpActStockCont).BeforePost += [](DataSet& contract) {
        if (contract["CONTSTARTDATE"].IsNull())
            contract["CONTSTARTDATE"] = session().glbPeriodStart;
    };
    get<TupAdvGrid>("grd8TActStockCont").OnExit += [this] { tmpActStockCont.CheckBrowseMode(); };

    GridView& contracts = get<GridView>("grd8TActStockContTv");
    contracts.OnFocusedColumnChanged += [this, &contracts] {
        static const QStringList priceFields{"PRICE", "CURRCODE", "CURRPRICE"};
        const GridColumn* column = contracts.FocusedColumn();
        get<TupAdvGrid>("grd8TActStockCont").Menu =
            column && priceFields.contains(column->FieldName()) ? &pmPrice : &MainPopupMenu;
    };
    pmPrice.OnPopup += [this] { pmPricePopup(); };
}

/// A contract row names its stock once for each attribute and start; a row that fails is dropped, unless rows are
/// being pasted from a spreadsheet, where it is kept and marked.
void TfrmCariKart::tmpActStockContBeforePost() {
    if (OnLoadTmp)
        return;
    DataSet& contract = tmpActStockCont;
    const bool pasting = session().pastingFromExcel;
    const auto refuse = [&] {
        if (pasting) {
            contract["MARKED"] = NotFit;
            return;
        }
        contract.Cancel();
        throw Abort();
    };
    if (!IsUniqueGridRow("STOCKID;GRADEID;CONTSTARTDATE", contract)) {
        QString text;
        if (const QString number = contract["STOCKNO"].AsString().trimmed(); !number.isEmpty())
            text += number + " / ";
        if (const QString name = contract["STOCKNAME"].AsString().trimmed(); !name.isEmpty())
            text += name + "\r\n";
        if (const QString grade = contract["GRADENAME"].AsString().trimmed(); !grade.isEmpty())
            text += grade + "\r\n";
        if (!contract["CONTSTARTDATE"].IsNull())
            text += contract["CONTSTARTDATE"].AsDate().toString("dd.MM.yyyy");
        const QString message = "'" + text + "' Kaydı mevcut!";
        if (!pasting) {
            contract.Cancel();
            MessageAbort(message);
        }
        MsgUyar(message);
        return refuse();
    }
    if (contract["STOCKID"].AsInteger() == 0)
        return refuse();
    if (contract["STOCKPRICETYPEID"].AsInteger() > 0 &&
        (contract["PRICE"].AsFloat() > 0 || contract["CURRPRICE"].AsFloat() > 0))
        MsgUyar("Önemli : Fiyat Tipi ve Fiyat Girdiniz. Satış ve Satınalmalarda burada tanımladığınız \r        "
                "Fiyat Tipinin Stok Kartındaki fiyatı kullanılacaktır.\r        Giriş yaptığınız Fiyat "
                "Kullanılmayacaktır.");
    if (!BosKontrol(contract, false))
        return refuse();
}

void TfrmCariKart::pmPricePopup() {
    try {
        StockFiyatPopupDoldur(Tag, qryMaster["ACTID"].AsInteger(), tmpActStockCont["STOCKID"].AsInteger(),
                              tmpActStockCont["GRADEID"].AsInteger(), pmPrice,
                              [this](const ListPrice& price) { takePrice(price); });
    } catch (const Error&) {
        // A menu that cannot be filled offers nothing.
    }
}

void TfrmCariKart::takePrice(const ListPrice& price) {
    if (!qryMaster.editing())
        return;
    DataSet& contract = tmpActStockCont;
    contract.Edit();
    if (!price.CURRCODE.isEmpty() && price.CURRCODE != contract["CURRCODE"].AsString().trimmed())
        contract["CURRCODE"] = price.CURRCODE;
    const bool foreign = !price.CURRCODE.isEmpty() && !isLocalCurrency(price.CURRCODE);
    contract[foreign ? "CURRPRICE" : "PRICE"] = price.PRICE;
}

/// The stocks ticked in the stock list, each with a row of its own unless it has one.
void TfrmCariKart::btnCokluAlternatifSecClick() {
    if (!qryMaster.editing())
        return;
    for (const Value& id : chooseStocks(this, "Çoklu Stok Seçim Ekranı")) {
        if (tmpActStockCont.findRow("STOCKID", {id}) >= 0)
            continue;
        tmpActStockCont.Append();
        tmpActStockCont["STOCKID"] = id;
        tmpActStockCont.Post();
    }
}

void TfrmCariKart::btnTopluFiyatDegisClick() {
    if (!qryMaster.editing())
        return;
    const Override code(dispatcher().OnExecuteFormTag, 0);
    Owned<TfrmCariStFiyatDeg> dialog = makeForm<TfrmCariStFiyatDeg>(this);
    if (dialog->ShowModal() != mrOk)
        return;
    const PriceChange change = dialog->change();
    DataSet& contracts = tmpActStockCont;
    GridView& view = get<GridView>("grd8TActStockContTv");
    const auto back = qScopeGuard([&] { contracts.First(); });
    for (const int record : view.records()) {
        contracts.moveTo(record);
        contracts.Edit();
        for (const char* field : {"PRICE", "CURRPRICE"})
            contracts[field] = changedPrice(contracts[field].AsFloat(), change);
        contracts.Post();
    }
}

} // namespace kavrel
