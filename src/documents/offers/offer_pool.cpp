// The purchase offers of several suppliers for the same goods, side by side: offers made from the same purchase
// requests form a group, each card and grade a row with a band of price, choice and quantity for each supplier, the
// cheapest chosen at first; the choice becomes one purchase order for each supplier chosen.

#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/documents/document_kinds.h"
#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/screens/dispatcher.h"
#include "core/screens/rights.h"
#include "core/session/session.h"
#include "core/session/system_parameters.h"
#include "documents/items/item_document.h"
#include "documents/slips/document_requests.h"
#include "forms/base/data_form.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/grid/grid_column.h"
#include "platform/ui/screen.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

constexpr int PurchaseOrder = 203, PurchaseOffer = 213;
/// The group of the offers that no purchase request links.
constexpr int ManualGroup = 0;

/// The offers of a group: those made for any request line that the group's offer was made for, or, for the manual
/// group, those that no request links. Only open lines, by stock number and price.
const char* groupLines = R"(
SELECT T.RECEIPTID, T.RECEIPTNO, T.DOCUMENTNO, T.DUEDATE, T.CURRCODE B_CURRCODE, T.CURRDATE B_CURRDATE,
    T.CURREXC B_CURREXC, T.TRANSTYPE, T.ACTID, T.ACTNO, T.ACTNAME,
    I.ITEMNO, I.STOCKID, I.STOCKNO, I.STOCKNAME, I.DESCRIPTION, I.QUANTITY, I.PRICE, I.NETPRICE, I.CURRCODE,
    I.CURRDATE, I.CURREXC, I.CURRPRICE, I.CURRTOTAL, I.ACCCOSTCENTERID, I.PROJECTID, I.GRADEID, I.GRADENAME,
    I.BUDGETID, I.DELIVERYDATE, I.EXPREVID, I.EXPREVNO, I.EXPREVNAME, I.FIXTUREID, I.FIXTURENO, I.FIXTURENAME,
    ISNULL(I.ACTIONCODE, 'STOCK') ACTIONCODE
FROM VE_PURCHOFFER T
    JOIN VE_PURCHOFFERITEM I ON I.COMPANYID = T.COMPANYID AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID
WHERE T.COMPANYID = :CI AND T.CPERIODID = :CPI AND I.STATUS = 2
    AND ((:GROUPID > 0 AND T.RECEIPTID IN (
            SELECT R.ROOTID FROM REQUESTTRANS R WHERE R.COMPANYID = T.COMPANYID AND R.ROOT = 213 AND EXISTS (
                SELECT 1 FROM REQUESTTRANS G WHERE G.COMPANYID = R.COMPANYID AND G.RECEIPTID = R.RECEIPTID
                    AND G.ITEMNO = R.ITEMNO AND G.ROOT = 213 AND G.ROOTID = :GROUP)))
        OR (:MANUAL = 0 AND NOT EXISTS (
            SELECT 1 FROM REQUESTTRANS R WHERE R.COMPANYID = T.COMPANYID AND R.ROOT = 213 AND R.ROOTID = T.RECEIPTID)))
)";

/// A row of the comparison is a card of one kind and a grade.
struct CardOf {
    QString action, idField, numberField, nameField, caption;
};

CardOf cardOf(const QString& action) {
    if (action == "EXPREV")
        return {"EXPREV", "EXPREVID", "EXPREVNO", "EXPREVNAME", "Gider"};
    if (action == "FIXTURE")
        return {"FIXTURE", "FIXTUREID", "FIXTURENO", "FIXTURENAME", "Demirbaş"};
    return {"STOCK", "STOCKID", "STOCKNO", "STOCKNAME", "Stok"};
}

/// The cells of a supplier are named by its account id: FIYAT_63, SEC_63 and so on.
QString suffix(int supplier) { return QString::number(supplier); }

} // namespace

/// "Teklif Havuzu": compares the open purchase offers of a group and orders from the suppliers chosen.
class TfrmTeklifHavuzu final : public TfrmupDBForm {
    TupQuery& qryTeklifGruplari = add<TupQuery>("qryTeklifGruplari");
    TupMemoryData& tmpTeklifGruplari = add<TupMemoryData>("tmpTeklifGruplari");
    TupQuery& qryTeklifler = add<TupQuery>("qryTeklifler");
    TupQuery& qryMusteriGruplari = add<TupQuery>("qryMusteriGruplari");
    TupQuery& qrySatinalmaTalepleri = add<TupQuery>("qrySatinalmaTalepleri");
    TupMemoryData& tmpSecim = add<TupMemoryData>("tmpSecim");
    TupDataSource& dsSecim = add<TupDataSource>("dsSecim", tmpSecim);
    TupMemoryData& tmpAct = add<TupMemoryData>("tmpAct"); ///< the suppliers of the group, to narrow the bands to

    int PBeforeRecNo = -1; ///< the group row last built
    bool CanChange = true; ///< guards the row rule against itself
    bool building_ = false;
    std::vector<int> suppliers_; ///< of the group, in their order

    void define() override {
        Caption = "Teklif Havuzu";
        WindowSize = {1340, 720};
        tmpTeklifGruplari
            .with({{"COMPANYID", ftInteger},
                   {"CPERIODID", ftInteger},
                   {"ROOT", ftInteger},
                   {"RECEIPTID", ftInteger, 0, "Fiş Ref."},
                   {"GRUP", ftWideString, 150, "Grup"}})
            .Open();
        tmpAct.with({{"SEC", ftBoolean, 0, "Seç"}, {"ACTID", ftInteger}, {"ACTNAME", ftWideString, 150, "Teklifler"}})
            .Open();
        tmpSecim.Open();
        const bool approved = isSwitchOn("YESNO_APPROVE_213");
        qryTeklifler.sql(QString(groupLines) + (approved ? " AND T.APPROVE = 1" : "") +
                         " ORDER BY I.STOCKNO, I.NETPRICE");
        qryMusteriGruplari.sql("SELECT DISTINCT L.ACTID, L.ACTNO, L.ACTNAME FROM (" + QString(groupLines) +
                               ") L ORDER BY L.ACTNAME");
        qrySatinalmaTalepleri.sql(R"(
            SELECT DISTINCT Q.RECEIPTID, Q.RECEIPTNO, Q.TRANSDATE, Q.DOCUMENTNO, I.BUDGETID, I.BUDGETNO, I.BUDGETNAME
            FROM REQUESTTRANS R
                JOIN VE_REQUEST Q ON Q.COMPANYID = R.COMPANYID AND Q.CPERIODID = R.CPERIODID AND Q.RECEIPTID = R.RECEIPTID
                JOIN VE_REQUESTITEM I ON I.COMPANYID = R.COMPANYID AND I.CPERIODID = R.CPERIODID
                    AND I.RECEIPTID = R.RECEIPTID AND I.ITEMNO = R.ITEMNO
            WHERE R.COMPANYID = :CI AND R.ROOT = :ROOT AND R.ROOTID = :ID
            ORDER BY Q.TRANSDATE)");
        layout({
            Toolbar{Button{"btnSiparisOlustur", "Sipariş Oluştur", [this] { btnSiparisOlusturClick(); }}.icon("cart"),
                    Stretch{}, closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
            Split{
                Rows{Grid{tmpTeklifGruplari, {Column{"GRUP", "Grup"}.width(30)}}.readOnly().named("dbgGruplar"),
                     Grid{qrySatinalmaTalepleri,
                          {Column{"RECEIPTNO", "Talep No"}.width(10), Column{"TRANSDATE", "Tarih"}.width(10),
                           Column{"DOCUMENTNO", "Evrak No"}.hidden(), Column{"BUDGETNO", "Bütçe No"}.hidden()}}
                         .readOnly()
                         .named("dbgTalepler")}
                    .weight(1),
                Rows{Inline{Label{"Fiyatlar Ana Para Birimindendir"}.bold(), Stretch{}},
                     Grid{tmpAct, {Column{"SEC", "Seç"}.editable().width(4), Column{"ACTNAME", "Teklifler"}.width(30)}}
                         .readOnly()
                         .height(5)
                         .named("clbAct"),
                     Grid{dsSecim}
                         .fixedRows()
                         .withView([](GridView& view) { view.AutoColumns = false; })
                         .named("dbgSecim")}
                    .weight(4)},
        });
        get<TupAdvGrid>("dbgTalepler").view().grid().Caption = " Satınalma Talepleri";
        MainPopupMenu.item("mniTumunuSec", "Tümünü Seç", [this] { mniTumunuSecClick(true); });
        MainPopupMenu.item("mniSecimiIptal", "Seçimi İptal Et", [this] { mniTumunuSecClick(false); });
        MainPopupMenu.item("miTeklifAc", "Teklif'e Git", [this] { miTeklifAcClick(); });
        MainPopupMenu.item("miTalebeGit", "Satınalma Talebi'ne Git", [this] { miTalebeGitClick(); });
        tmpTeklifGruplari.AfterScroll += [this](DataSet&) { tmpTeklifGruplariAfterScroll(); };
        tmpAct["SEC"].OnChange += [this] { clbActClickCheck(); };
        tmpSecim.BeforePost += [this] { SetFindMinFiyat(); };
        tmpSecim.OnFieldChange += [this](Field& field) { dsSecimDataChange(field); };
        tmpSecim.OnCalcFields += [this](DataSet&) { tmpSecimCalcFields(); };
        loadGroups();
    }

    void FormCreate() override {
        TfrmupDBForm::FormCreate();
        TablesAutoEdit(true); // the choices are ticked in the lists at once
    }

    void FormKeyDown(KeyEvent& key) override {
        if (key.is("Escape")) {
            key.swallow();
            Close();
            return;
        }
        TfrmupDBForm::FormKeyDown(key);
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        const bool onRequests = currentView() == &get<TupAdvGrid>("dbgTalepler").view();
        const bool onComparison = currentView() == &get<TupAdvGrid>("dbgSecim").view();
        showMenuItem("miTalebeGit", onRequests);
        for (const char* name : {"mniTumunuSec", "mniSecimiIptal", "miTeklifAc"})
            showMenuItem(name, onComparison);
    }

    // The groups

    void loadGroups() {
        const Override loading(OnLoadTmp, true);
        const bool approved = isSwitchOn("YESNO_APPROVE_213");
        qryTeklifGruplari.sql(QString(R"(
            SELECT T.DESCRIPTION GRUP, MAX(T.RECEIPTID) RECEIPTID
            FROM PURCHOFFER T
            WHERE T.COMPANYID = :CI AND T.CPERIODID = :CPI
                AND EXISTS (SELECT 1 FROM REQUESTTRANS R WHERE R.COMPANYID = T.COMPANYID AND R.ROOT = 213
                    AND R.ROOTID = T.RECEIPTID)
                AND EXISTS (SELECT 1 FROM PURCHOFFERITEM I WHERE I.COMPANYID = T.COMPANYID
                    AND I.CPERIODID = T.CPERIODID AND I.RECEIPTID = T.RECEIPTID AND I.STATUS = 2))") +
                              (approved ? " AND T.APPROVE = 1" : "") + " GROUP BY T.DESCRIPTION ORDER BY 2");
        qryTeklifGruplari.ParamByName("CI") = session().CompanyId;
        qryTeklifGruplari.ParamByName("CPI") = session().CPeriodId;
        qryTeklifGruplari.CloseOpen();
        tmpTeklifGruplari.EmptyTable();
        for (const DataRow group : qryTeklifGruplari.rows())
            tmpTeklifGruplari.append({{"COMPANYID", session().CompanyId},
                                      {"CPERIODID", session().CPeriodId},
                                      {"ROOT", PurchaseOffer},
                                      {"RECEIPTID", group["RECEIPTID"].value()},
                                      {"GRUP", group["GRUP"].value()}});
        tmpTeklifGruplari.append({{"COMPANYID", session().CompanyId},
                                  {"CPERIODID", session().CPeriodId},
                                  {"ROOT", PurchaseOffer},
                                  {"RECEIPTID", ManualGroup},
                                  {"GRUP", "Manuel Açılan Teklifler"}});
        tmpTeklifGruplari.First();
        PBeforeRecNo = -1;
        showGroup();
    }

    void tmpTeklifGruplariAfterScroll() {
        if (OnLoadTmp)
            return;
        showGroup();
    }

    void showGroup() {
        qrySatinalmaTalepleri.Close();
        qrySatinalmaTalepleri.ParamByName("CI") = session().CompanyId;
        qrySatinalmaTalepleri.ParamByName("ROOT") = PurchaseOffer;
        qrySatinalmaTalepleri.ParamByName("ID") = groupId();
        qrySatinalmaTalepleri.Open();
        if (tmpTeklifGruplari.RecNo() == PBeforeRecNo)
            return;
        GridOlustur();
        PBeforeRecNo = tmpTeklifGruplari.RecNo();
        clbActDoldur();
    }

    int groupId() const {
        return tmpTeklifGruplari.IsEmpty() ? ManualGroup : tmpTeklifGruplari["RECEIPTID"].AsInteger();
    }

    void openGroup(TupQuery& query) {
        query.Close();
        query.ParamByName("CI") = session().CompanyId;
        query.ParamByName("CPI") = session().CPeriodId;
        query.ParamByName("GROUPID") = groupId();
        query.ParamByName("GROUP") = groupId();
        query.ParamByName("MANUAL") = groupId();
        query.Open();
    }

    // The comparison

    void GridOlustur() {
        const Override building(building_, true);
        GridView& view = get<TupAdvGrid>("dbgSecim").view();
        view.setDataSource(nullptr);
        view.ClearItems();
        tmpSecim.Close();
        tmpSecim.clearFields();
        openGroup(qryMusteriGruplari);
        suppliers_.clear();
        std::vector<GridBand> bands{{.Caption = "Kart"}};
        std::vector<FieldDef> fields{{"KARTTIPI", ftWideString, 20, "Kart Tipi"},
                                     {"VCARDNO", ftWideString, 30, "Kart No"},
                                     {"VCARDNAME", ftWideString, 200, "Kart Adı"},
                                     {"STOCKNO", ftWideString, 30},
                                     {"STOCKNAME", ftWideString, 200},
                                     {"STOCKID", ftInteger},
                                     {"EXPREVID", ftInteger},
                                     {"EXPREVNAME", ftWideString, 200},
                                     {"EXPREVNO", ftWideString, 30},
                                     {"FIXTUREID", ftInteger},
                                     {"FIXTURENAME", ftWideString, 200},
                                     {"FIXTURENO", ftWideString, 30},
                                     {"ACTIONCODE", ftWideString, 20},
                                     {"GRADEID", ftInteger},
                                     {"MINPRICE", ftFloat, 0, "Fiyatlar"}};
        for (const DataRow supplier : qryMusteriGruplari.rows()) {
            const int id = supplier["ACTID"].AsInteger();
            suppliers_.push_back(id);
            bands.push_back({.Caption = supplier["ACTNAME"].AsString()});
            const QString a = suffix(id);
            fields.insert(fields.end(), {{"FIYAT_" + a, ftFloat, 0, "Fiyat"},
                                         {"SEC_" + a, ftBoolean, 0, "Seç"},
                                         {"ASECADET_" + a, ftInteger, 0, "Adet"},
                                         {"MIKTAR_" + a, ftFloat, 0, "Miktar"},
                                         {"FISREF_" + a, ftInteger},
                                         {"ITEMNO_" + a, ftInteger}});
        }
        bands.push_back({.Caption = "En Düşük"});
        tmpSecim.with(fields);
        for (int supplier : suppliers_)
            tmpSecim.calculated("TOPLAM_" + suffix(supplier), ftFloat).DisplayLabel = "Tutar";
        tmpSecim.Open();
        for (const char* hidden : {"STOCKNO", "STOCKNAME", "STOCKID", "EXPREVID", "EXPREVNAME", "EXPREVNO", "FIXTUREID",
                                   "FIXTURENAME", "FIXTURENO", "ACTIONCODE", "GRADEID"})
            tmpSecim[hidden].Visible = false;
        fillRows();

        view.setBands(bands);
        const auto column = [&](const QString& field, int band, int width) -> GridColumn& {
            GridColumn& made = view.addColumn(field, TranslateText(tmpSecim[field].DisplayLabel));
            made.BandIndex = band;
            made.Width = width;
            made.Editing = false;
            return made;
        };
        column("KARTTIPI", 0, 70);
        column("VCARDNO", 0, 110);
        column("VCARDNAME", 0, 220);
        for (size_t index = 0; index < suppliers_.size(); ++index) {
            const QString a = suffix(suppliers_[index]);
            const int band = static_cast<int>(index) + 1;
            column("FIYAT_" + a, band, 80);
            tmpSecim["FIYAT_" + a].DisplayFormat = "#,#0.00####";
            column("SEC_" + a, band, 36).Editing = true;
            column("ASECADET_" + a, band, 44).Summary = Footer::Sum;
            column("MIKTAR_" + a, band, 60);
            // What the supplier's chosen rows come to, summed at the foot of its band.
            column("TOPLAM_" + a, band, 90).Summary = Footer::Sum;
            tmpSecim["TOPLAM_" + a].DisplayFormat = "#,##0.00";
        }
        GridColumn& lowest = column("MINPRICE", static_cast<int>(bands.size()) - 1, 90);
        tmpSecim["MINPRICE"].DisplayFormat = "#,#0.00####";
        lowest.Summary = Footer::Sum;
        lowest.Color = QColor(0xc8, 0xf0, 0xc8);
        view.ShowFooter = true;
        view.setDataSource(&dsSecim);
        tmpSecim.First();
    }

    void fillRows() {
        openGroup(qryTeklifler);
        for (const DataRow line : qryTeklifler.rows()) {
            const CardOf card = cardOf(line["ACTIONCODE"].AsString());
            const Value cardId = line[card.idField].value(), grade = line["GRADEID"].value();
            const int row =
                tmpSecim.findRow(card.idField + ";GRADEID;ACTIONCODE",
                                 {cardId.isNull() ? Value(0) : cardId, grade.isNull() ? Value(0) : grade, card.action});
            if (row >= 0) {
                tmpSecim.moveTo(row);
                tmpSecim.Edit();
            } else {
                tmpSecim.Append();
                for (int supplier : suppliers_) {
                    tmpSecim["SEC_" + suffix(supplier)] = false;
                    tmpSecim["ASECADET_" + suffix(supplier)] = 0;
                }
            }
            for (const char* id : {"STOCKID", "EXPREVID", "FIXTUREID", "GRADEID"})
                tmpSecim[id] = line[id].AsInteger();
            tmpSecim["ACTIONCODE"] = card.action;
            for (const char* name : {"STOCKNO", "EXPREVNO", "EXPREVNAME", "FIXTURENAME", "FIXTURENO", "STOCKNAME"})
                tmpSecim[name] = line[name].value();
            tmpSecim["KARTTIPI"] = card.caption;
            tmpSecim["VCARDNO"] = line[card.numberField].value();
            // A line without a card is known by its description; a grade follows the name.
            QString name =
                line[card.idField].AsInteger() > 0 ? line[card.nameField].AsString() : line["DESCRIPTION"].AsString();
            if (!line["GRADENAME"].AsString().isEmpty())
                name += " | " + line["GRADENAME"].AsString();
            tmpSecim[card.nameField] = name;
            tmpSecim["VCARDNAME"] = name;
            const QString a = suffix(line["ACTID"].AsInteger());
            tmpSecim["MIKTAR_" + a] = line["QUANTITY"].value();
            tmpSecim["FIYAT_" + a] = line["NETPRICE"].value();
            tmpSecim["FISREF_" + a] = line["RECEIPTID"].value();
            tmpSecim["ITEMNO_" + a] = line["ITEMNO"].value();
            tmpSecim.Post();
        }
    }

    /// The first supplier of the lowest price above 0 wins; while the grid is built, it is the one chosen.
    void SetFindMinFiyat() {
        double best = 99999999999999.0;
        int winner = 0;
        for (int supplier : suppliers_) {
            const double price = tmpSecim["FIYAT_" + suffix(supplier)].AsFloat();
            if (price < best && price > 0) {
                best = price;
                winner = supplier;
            }
        }
        if (winner == 0)
            return;
        if (building_) {
            const Override quiet(CanChange, false);
            for (int supplier : suppliers_) {
                tmpSecim["SEC_" + suffix(supplier)] = supplier == winner;
                tmpSecim["ASECADET_" + suffix(supplier)] = supplier == winner ? 1 : 0;
            }
        }
        tmpSecim["MINPRICE"] = best;
    }

    /// A row has at most one supplier chosen.
    void dsSecimDataChange(Field& field) {
        if (!CanChange || building_ || !field.FieldName().startsWith("SEC_"))
            return;
        const Override quiet(CanChange, false);
        const QString chosen = field.FieldName().mid(4);
        tmpSecim["ASECADET_" + chosen] = field.AsBoolean() ? 1 : 0;
        if (!field.AsBoolean())
            return;
        for (int supplier : suppliers_) {
            if (suffix(supplier) == chosen)
                continue;
            tmpSecim["SEC_" + suffix(supplier)] = false;
            tmpSecim["ASECADET_" + suffix(supplier)] = 0;
        }
    }

    void tmpSecimCalcFields() {
        for (int supplier : suppliers_) {
            const QString a = suffix(supplier);
            tmpSecim["TOPLAM_" + a] = tmpSecim["SEC_" + a].AsBoolean()
                                          ? tmpSecim["MIKTAR_" + a].AsFloat() * tmpSecim["FIYAT_" + a].AsFloat()
                                          : 0.0;
        }
    }

    // The suppliers' bands

    void clbActDoldur() {
        const Override loading(OnLoadTmp, true);
        tmpAct.EmptyTable();
        for (const DataRow supplier : qryMusteriGruplari.rows())
            tmpAct.append(
                {{"SEC", false}, {"ACTID", supplier["ACTID"].value()}, {"ACTNAME", supplier["ACTNAME"].value()}});
        tmpAct.First();
    }

    /// Two suppliers or more ticked show only their bands.
    void clbActClickCheck() {
        if (OnLoadTmp)
            return;
        std::vector<GridBand> bands = get<TupAdvGrid>("dbgSecim").view().bands();
        std::vector<int> ticked;
        for (int row = 0; row < tmpAct.rowCount(); ++row)
            if (tmpAct.valueAt(row, tmpAct["SEC"]).toBool() ||
                (row == tmpAct.currentRow() && tmpAct["SEC"].AsBoolean()))
                ticked.push_back(tmpAct.valueAt(row, tmpAct["ACTID"]).toInt());
        std::ranges::sort(ticked);
        ticked.erase(std::unique(ticked.begin(), ticked.end()), ticked.end());
        for (size_t index = 0; index < suppliers_.size() && index + 1 < bands.size(); ++index)
            bands[index + 1].Visible = ticked.size() < 2 || std::ranges::count(ticked, suppliers_[index]) > 0;
        get<TupAdvGrid>("dbgSecim").view().setBands(bands);
    }

    /// "Tümünü Seç" gives every row to the supplier of the focused column; "Seçimi İptal Et" to none.
    void mniTumunuSecClick(bool all) {
        const int supplier = focusedSupplier(true);
        if (supplier == 0)
            return;
        tmpSecim.CheckBrowseMode();
        const Override quiet(CanChange, false);
        for (DataSet& row : tmpSecim) {
            row.Edit();
            for (int other : suppliers_) {
                row["SEC_" + suffix(other)] = all && other == supplier;
                row["ASECADET_" + suffix(other)] = all && other == supplier ? 1 : 0;
            }
            row.Post();
        }
        tmpSecim.First();
    }

    /// The supplier whose band holds the focused column; with `tickOnly`, only of its tick column.
    int focusedSupplier(bool tickOnly) const {
        const GridColumn* focused = get<TupAdvGrid>("dbgSecim").view().FocusedColumn();
        if (!focused)
            return 0;
        for (int supplier : suppliers_) {
            const QString a = suffix(supplier);
            if (focused->FieldName() == "SEC_" + a ||
                (!tickOnly && focused->FieldName().endsWith("_" + a) && focused->FieldName() != "MINPRICE"))
                return supplier;
        }
        return 0;
    }

    void miTeklifAcClick() {
        const int supplier = focusedSupplier(false);
        if (supplier == 0 || tmpSecim.IsEmpty() || tmpSecim["FISREF_" + suffix(supplier)].AsInteger() <= 0)
            return;
        if (const Owned<> offer = OpenCardFormByKey(this, "frmTeklifler_213", "RECEIPTID", true,
                                                    tmpSecim["FISREF_" + suffix(supplier)].value()))
            offer->ShowModal();
    }

    void miTalebeGitClick() {
        if (qrySatinalmaTalepleri.IsEmpty())
            return;
        if (const Owned<> request = OpenCardFormByKey(this, "frmSatinalmaTalepleri_322", "RECEIPTID", true,
                                                      qrySatinalmaTalepleri["RECEIPTID"].value()))
            request->ShowModal();
    }

    // The orders

    void btnSiparisOlusturClick() {
        tmpSecim.CheckBrowseMode();
        if (tmpSecim.IsEmpty())
            return;
        for (int row = 0; row < tmpSecim.rowCount(); ++row) {
            int ticks = 0;
            for (int supplier : suppliers_)
                ticks += tmpSecim.valueAt(row, tmpSecim["SEC_" + suffix(supplier)]).toBool() ? 1 : 0;
            if (ticks > 1) {
                tmpSecim.moveTo(row);
                MessageAbort("Bu Satırda birden fazla seçim yapılmış.");
            }
        }
        if (!GetYetki(PurchaseOrder, RightRun))
            MessageAbort("Erişim Yetkiniz Yok. Sistem Yöneticinizle Görüşünüz.");
        const auto reload = qScopeGuard([this] { loadGroups(); });
        for (int supplier : suppliers_) {
            if (tmpSecim.findRow("SEC_" + suffix(supplier), {true}) < 0)
                continue;
            DocumentRequest order{.screen = "frmOrders",
                                  .entersLines = true,
                                  .pricedLineColumns = {"QUANTITY", "PRICE"},
                                  .fromPool = true};
            order.draft = orderFrom(supplier);
            startDocument(*this, order);
        }
    }

    /// A new order of the supplier's offer lines for the rows chosen for it, each with the row's price and a link
    /// to the offer line it came from.
    DocumentDraft orderFrom(int supplier) {
        const QString a = suffix(supplier);
        DocumentDraft order{.kind = PurchaseOrder};
        order.header["ACTID"] = supplier;
        TableRows offers{.table = "PURCHTRANS"}; // where a purchase order keeps its links to offers
        for (int row = 0; row < tmpSecim.rowCount(); ++row) {
            if (!tmpSecim.valueAt(row, tmpSecim["SEC_" + a]).toBool())
                continue;
            tmpSecim.moveTo(row);
            const CardOf card = cardOf(tmpSecim["ACTIONCODE"].AsString());
            for (const DataRow offered : qryTeklifler.rows()) {
                if (offered["ACTID"].AsInteger() != supplier ||
                    cardOf(offered["ACTIONCODE"].AsString()).action != card.action ||
                    offered[card.idField].AsInteger() != tmpSecim[card.idField].AsInteger() ||
                    offered["GRADEID"].AsInteger() != tmpSecim["GRADEID"].AsInteger())
                    continue;
                if (!offered["CURRCODE"].AsString().isEmpty())
                    order.header["CURRCODE"] = offered["CURRCODE"].value();
                Record line;
                for (const Field* field : qryTeklifler.Fields()) {
                    const QString name = field->FieldName();
                    if (!QStringList{"RECEIPTID", "RECEIPTNO", "ITEMNO", "TRANSTYPE", "ACTID", "ACTNO", "ACTNAME",
                                     "DOCUMENTNO", "DUEDATE", "QUANTITY", "PRICE"}
                             .contains(name))
                        line[name] = offered[name].value();
                }
                // What the screen works out from these follows the copied columns, as when they were typed after them.
                const auto after = [&line](const QString& column, const Value& value) {
                    line.remove(column);
                    line[column] = value;
                };
                after("ACTIONCODE", card.action);
                if (tmpSecim[card.idField].AsInteger() > 0) {
                    after("CARDID", tmpSecim[card.idField].value());
                    after("CARDNO", offered[card.numberField].value());
                    after("CARDNAME", offered[card.nameField].value());
                } else {
                    after("DESCRIPTION", tmpSecim[card.nameField].value());
                }
                // Typed last, in this order, so that the line's amounts follow from them.
                line["QUANTITY"] = offered["QUANTITY"].value();
                line["PRICE"] = tmpSecim["FIYAT_" + a].value();
                order.lines.push_back(std::move(line));
                offers.rows.push_back({{"RECEIPTID", offered["RECEIPTID"].value()},
                                       {"ITEMNO", offered["ITEMNO"].value()},
                                       {"ROOTRECEIPTITEMNO", static_cast<int>(order.lines.size())},
                                       {"QUANTITY", offered["QUANTITY"].value()}});
            }
        }
        order.links.push_back(std::move(offers));
        return order;
    }
};

namespace {
const RegisterForm<TfrmTeklifHavuzu> registration{"TfrmTeklifHavuzu"};
} // namespace

} // namespace kavrel
