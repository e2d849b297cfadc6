#include "finance/closing/balance_closing.h"

#include "core/data/books_lock.h"
#include "core/data/conditions.h"
#include "core/data/queries.h"
#include "core/data/transactions.h"
#include "core/messages/dialogs.h"
#include "core/screens/dispatcher.h"
#include "core/session/clock.h"
#include "core/session/session.h"
#include "documents/slips/slip_ports.h"
#include "finance/closing/balance_matcher.h"
#include "finance/closing/closing_records.h"
#include "forms/base/row_editing_form.h"
#include "forms/slips/slip_ports.h"

namespace kavrel {
namespace {

constexpr int GeneralMenuCode = 900, BalanceClosingCode = 900035;
constexpr int DaysOfClosingsShown = 180;

const std::vector<Column> itemColumns{
    Column{"TRANSDATE"}.width(10).sorted(),
    Column{"TRANSTYPENAME"}.width(16),
    Column{"RECEIPTNO"}.width(10),
    Column{"TOTAL", {}, Footer::Sum}.width(12),
    Column{"CURRCODE"}.width(5),
    Column{"CURRTOTAL"}.width(11),
    Column{"DUEDATE"}.width(10),
    Column{"CURREXC"}.width(10),
    Column{"ROOTDOCUMENTNO"}.width(14),
    Column{"DESCRIPTION"}.width(24),
    Column{"RECEIPTID"}.hidden(),
    Column{"GROUPCODE"}.hidden(),
    Column{"SPECCODE1"}.hidden(),
    Column{"SPECCODE2"}.hidden(),
};

std::vector<Column> closingColumns() {
    std::vector<Column> columns;
    for (const auto& [side, band] : {std::pair<QString, QString>{"", "Kapanan İşlem"}, {"T", "Kapatan İşlem"}}) {
        for (Column column : {Column{side + "TRANSDATE"}.width(10), Column{side + "ISLEMADI"}.width(16),
                              Column{side + "ROOTNO"}.width(11), Column{side + "TOTAL", {}, Footer::Sum}.width(12),
                              Column{side + "CURRCODE"}.width(6), Column{side + "CURRTOTAL"}.width(12),
                              Column{side + "CURREXC"}.hidden(), Column{side + "ROOTDOCUMENTNO"}.hidden(),
                              Column{side + "GROUPCODE"}.hidden(), Column{side + "SPECCODE1"}.hidden(),
                              Column{side + "SPECCODE2"}.hidden()})
            columns.push_back(column.band(band));
    }
    columns.push_back(Column{"DUEDATE"}.hidden().band("Kapanan İşlem"));
    return columns;
}

/// The selected rows of a list of open items, in the order shown.
class Selection {
public:
    explicit Selection(const GridView& view) : items(*view.dataSet()) {
        for (const int record : view.selectedRecords())
            rows.push_back(items.bookmarkAt(record));
    }

    size_t size() const { return rows.size(); }
    /// Moves to the first that is still open; false when none is.
    bool moveToFirst() {
        return std::ranges::any_of(rows, [this](Bookmark row) { return items.GotoBookmark(row); });
    }

private:
    DataSet& items;
    std::vector<Bookmark> rows;
};

} // namespace

class TfrmBakiyeKapama final : public TfrmupDBForm {
public:
    TfrmBakiyeKapama(int root, int rootId, int accountId) : Root(root), RootId(rootId), matcher(*this, accountId) {}

private:
    const int Root, RootId;
    BalanceMatcher matcher;
    bool KapamaKayitSilindi = false;

    TupQuery& qryInstalments = ownQuery("qryInstalments", R"(
        SELECT ITEMNO, DUEDATE, TOTAL, CURRCODE, CURRTOTAL, CURREXC, CURRDATE FROM VE_INVOICEPAYMENTCS
        WHERE COMPANYID = :CI AND RECEIPTID = :ID ORDER BY ITEMNO)");
    TupAdvGrid &grdKapanacak = add<TupAdvGrid>("grdKapanacak"), &grdKapatacak = add<TupAdvGrid>("grdKapatacak"),
               &grdKapanan = add<TupAdvGrid>("grdKapanan");
    TupDateEdit& edtTarih = add<TupDateEdit>("edtTarih");
    PopupMenu& pmIslemler = add<PopupMenu>("pmIslemler");

    void define() override {
        Caption = "Bakiye Kapama";
        WindowSize = {1280, 640};
        for (DataSet* list : {&matcher.debits, &matcher.credits, &matcher.closings})
            list->Tag = ManagedByScreen;
        qryInstalments.describe();
        layout({Label{GetCompanyFieldValue("ACT", "ACTNAME", "ACTID", matcher.ActId)}.bold().named("pnlCariAdi"),
                openItems(), Columns{closedItems(), instalments()}, commands()});

        pmIslemler.item("miIslemiIptalEt", "İşlemi İptal Et", [this] { cancelClosing(); });
        pmIslemler.item("miTaksitDetayi", "Taksit Detayı", [this] { showInstalments(); });
        joinGridMenu(*this, pmIslemler);
        matcher.loadClosings(firstDay(), Root, RootId);
    }

    Item openItems() {
        const auto list = [](const char* caption, DataSet& items, TupAdvGrid& grid) {
            return Group{caption, Grid{items, itemColumns}.readOnly().multiSelect().as(grid)}.weight(1);
        };
        return Columns{list(" Kapanacak İşlemler", matcher.debits, grdKapanacak),
                       Rows{Stretch{}, Button{"btnEslestir", "Kapat", [this] { closePair(); }},
                            Button{"btnTumunuKapat", "Tümünü\nKapat", [this] { closeAll(); }}, Stretch{}}
                           .weight(0),
                       list(" Kapatacak İşlemler", matcher.credits, grdKapatacak)};
    }

    Item closedItems() {
        return Group{"Kapanan İşlemler",
                     Inline{DateEdit{edtTarih, "Bu tarihten"}
                                .width(14)
                                .weight(0)
                                .value(Value(ServerDate()).toDate().addDays(-DaysOfClosingsShown))
                                .hint("Kapanan İşlemleri Seçili Tarihten Büyük ve Eşit Olanları Gösteririr..."),
                            Label{"sonraki"},
                            Button{"btnTumunuGetir", "Tüm Kapanan İşlemlerini Getir", [this] { showAllClosings(); }},
                            Stretch{}},
                     Grid{matcher.closings, closingColumns()}.readOnly().as(grdKapanan)}
            .weight(2);
    }

    Item instalments() {
        const auto hide = [this] { get<Control>("pnlTaksit").Visible = false; };
        return Group{"Taksit Detayları",
                     Grid{qryInstalments,
                          {{"ITEMNO", "Taksit"},
                           {"DUEDATE", "Vade"},
                           {"TOTAL", "Tutar"},
                           {"CURRCODE", "Döviz"},
                           {"CURRTOTAL", "Döviz Tutar"},
                           {"CURREXC", "Döviz Kuru"},
                           {"CURRDATE", "Döviz Tarihi"}}}
                         .readOnly()
                         .named("grdTaksit"),
                     Inline{Stretch{}, Button{"btnTaksitKapat", "Kapat", hide}}}
            .named("pnlTaksit")
            .weight(1)
            .hidden();
    }

    Item commands() {
        return Buttons{
            Button{"btnSil", "Kapatma İşlemini Sil", [this] { deleteClosings(false); }}.icon("delete").tag(RightDelete),
            Button{"btnTumunuSil", "Kapatma İşlemini Sil (Tümü)", [this] { deleteClosings(true); }}.tag(RightDelete),
            Button{"btnKaydet", "Kaydet", [this] { btnKaydetClick(); }}.icon("save").tag(RightSave),
            CancelButton{"Çıkış"}};
    }

    void MainPopupMenuOnPopup() override {
        TfrmupDBForm::MainPopupMenuOnPopup();
        showMenuItem("miTaksitDetayi", currentView() == &grdKapanacak.view());
        enableMenuItem("miIslemiIptalEt", !matcher.closings.IsEmpty());
    }

    QDate firstDay() const {
        const QDate typed = edtTarih.EditValue().toDate();
        return typed.isValid() ? typed : QDate(1900, 1, 1);
    }

    // Matching

    void closePair() {
        if (matcher.debits.IsEmpty())
            MessageAbort("Kapanacak Evrak Seçimi Yapınız");
        if (matcher.credits.IsEmpty())
            MessageAbort("Kapatacak Evrak Seçimi Yapınız");
        matcher.closePair();
    }

    /// The selected rows; where the user has selected no more than the current ones, all from these on.
    void closeAll() {
        if (!matcher.canClose())
            MessageAbort("Kayıt Seçiniz");
        Selection debits(grdKapanacak.view()), credits(grdKapatacak.view());
        const bool onlySelected = debits.size() > 1 || credits.size() > 1;
        const HoldControls hold(*this);
        while (onlySelected ? debits.moveToFirst() && credits.moveToFirst() : matcher.canClose())
            matcher.closePair();
    }

    void cancelClosing() {
        if (matcher.closings["TRANSITEMNO"].AsInteger() > 0)
            requireRight(Tag, RightDelete);
        matcher.cancelClosing();
        KapamaKayitSilindi = true;
    }

    void showAllClosings() {
        if (!matcher.closings.IsEmpty())
            MessageAbort("Kapanmış Kayıtlar var. İşleminizi Kayıt Ediniz.");
        if (KapamaKayitSilindi)
            MessageAbort("Kapanan Kayıtlardan Silme İşlemi Yaptınız. İşlemleri Kayıt Edip Tekrar Giriniz.");
        commit();
        matcher.loadClosings(firstDay());
    }

    void showInstalments() {
        qryInstalments.open(session().CompanyId, matcher.debits["ROOTID"].AsInteger());
        get<Control>("pnlTaksit").Visible = !qryInstalments.IsEmpty();
    }

    // Saving

    void btnKaydetClick() {
        requireRight(Tag, RightSave);
        save();
    }

    void deleteClosings(bool all) {
        requireRight(Tag, RightDelete);
        if (matcher.closings.IsEmpty())
            return;
        do
            cancelClosing();
        while (all && !matcher.closings.IsEmpty());
        save();
    }

    void save() {
        reportingFailure(*this, [this] { matcher.save(); });
        KapamaKayitSilindi = false;
        notify("Kaydedildi.");
    }
};

namespace {

void closeOldestFirst(int accountId) {
    inTransaction([accountId] {
        lockBooks();
        Component lists;
        BalanceMatcher matcher(lists, accountId);
        while (matcher.canClose()) {
            matcher.debits.First();
            matcher.credits.First();
            matcher.closePair(true);
        }
        matcher.save();
    });
}

class Closer final : public BalanceCloser {
    void closeAutomatically(int root, int rootId, int actId) override { BakiyeKapat(root, rootId, actId, true); }
    void reattachClosings(int root, int rootId) override { kavrel::reattachClosings(root, rootId); }
    void DeleteActRemTrans(int root, int rootId) override { kavrel::DeleteActRemTrans(root, rootId); }
    void DeleteDcPlan(int root, int rootId) override { kavrel::DeleteDcPlan(root, rootId); }
};

class Window final : public BalanceClosingWindow {
    void BakiyeKapat(int root, int rootId, int actId) override { kavrel::BakiyeKapat(root, rootId, actId, false); }
};

[[maybe_unused]] const auto& closerConnected = balanceCloser.connect<Closer>();
[[maybe_unused]] const auto& windowConnected = balanceClosingWindow.connect<Window>();

} // namespace

void BakiyeKapat(int VRoot, int VRootId, int VActId, bool VAuto) {
    if (VAuto) {
        if (VActId > 0)
            closeOldestFirst(VActId);
        return;
    }
    const auto window = [&] {
        const Override code(dispatcher().OnExecuteFormTag, BalanceClosingCode);
        return makeForm<TfrmBakiyeKapama>(nullptr, VRoot, VRootId, VActId);
    }();
    window->ShowModal();
}

void requireBalanceClosingRight() { requireRight(GeneralMenuCode, BalanceClosingCode); }

} // namespace kavrel
