// The dialog that moves a table's lines to another table.
#include "restaurant/screens/table_transfer.h"

#include "core/messages/dialogs.h"
#include "core/session/session.h"
#include "platform/data/database.h"
#include "platform/ui/controls/buttons.h"
#include "platform/ui/controls/list_box.h"
#include "platform/ui/edits/edits.h"
#include "platform/ui/forms/forms.h"
#include "platform/ui/layout.h"
#include "restaurant/screens/value_dialog.h"

#include <QLocale>

namespace kavrel::restaurant {
namespace {

/// A table that has an open order.
const QColor Occupied{255, 0, 0};

class TfrmRestMasaAktar final : public Form {
public:
    ListBox& dbgCari = add<ListBox>("dbgCari");
    ListBox& grdSiparis = add<ListBox>("grdSiparis");
    TupFlatButton& rbYeniSiparis = add<TupFlatButton>("rbYeniSiparis");
    TupFlatButton& rbIlaveEt = add<TupFlatButton>("rbIlaveEt");
    bool addToOpenOrder = true; ///< the choice of the two buttons: to the table's open order, or to a new one
    TupFlatButton& btnEkle = add<TupFlatButton>("btnEkle");
    struct Line {
        int itemNo = 0;
        QString name;
        double quantity = 0, moved = 0, price = 0;
    };
    std::vector<Line> lines;
    int sourceActId = 0;

    void fill(int receiptId, int source) {
        const auto& s = session();
        sourceActId = source;
        for (const auto& table : db().select(R"(
                SELECT A.ACTID, A.ACTNO, CASE WHEN EXISTS (SELECT 1 FROM ORDERS O WHERE O.COMPANYID = A.COMPANYID
                    AND O.CPERIODID = :CPI AND O.ACTID = A.ACTID AND O.STATUS = 2) THEN 1 ELSE 0 END
                FROM ACT A WHERE A.COMPANYID = :CI AND A.SPECCODE4 = 'MASA' ORDER BY A.ACTNO)",
                                             s.CPeriodId, s.CompanyId)
                                     .rows)
            if (table[0].toInt() != source) {
                dbgCari.Add(table[1].toString(), table[0].toInt());
                if (table[2].toInt() == 1)
                    dbgCari.setColor(dbgCari.Count() - 1, Occupied);
            }
        for (const auto& line : db().select(R"(
                SELECT I.ITEMNO, ISNULL(NULLIF(I.DESCRIPTION, ''), S.STOCKNAME), I.QUANTITY, I.PRICE FROM ORDERSITEM I
                LEFT JOIN STOCK S ON S.COMPANYID = I.COMPANYID AND S.STOCKID = I.STOCKID
                WHERE I.COMPANYID = :CI AND I.CPERIODID = :CPI AND I.RECEIPTID = :ID ORDER BY I.ITEMNO)",
                                            s.CompanyId, s.CPeriodId, receiptId)
                                    .rows)
            lines.push_back(
                {line[0].toInt(), line[1].toString(), line[2].toDouble(), line[2].toDouble(), line[3].toDouble()});
        showLines(std::vector<bool>(lines.size(), true));
    }

    /// The lines with the quantity to move of each, keeping their ticks.
    void showLines(const std::vector<bool>& ticked) {
        const QLocale turkish(QLocale::Turkish);
        const int current = grdSiparis.ItemIndex();
        grdSiparis.Clear();
        for (size_t n = 0; n < lines.size(); ++n) {
            const Line& line = lines[n];
            QString text = line.name + "   " + turkish.toString(line.moved);
            if (line.moved != line.quantity)
                text += " / " + turkish.toString(line.quantity);
            text += " x   " + turkish.toString(line.moved * line.price, 'f', 2) + " TL";
            grdSiparis.Add(text, line.itemNo, ticked[n]);
        }
        grdSiparis.ItemIndex = current;
    }

    std::optional<TransferChoice> choice() const {
        const int row = dbgCari.ItemIndex();
        if (row < 0)
            return std::nullopt;
        TransferChoice chosen{.targetActId = dbgCari.Items()[size_t(row)].value.toInt(),
                              .addToOpenOrder = addToOpenOrder};
        for (size_t n = 0; n < grdSiparis.Items().size(); ++n)
            if (grdSiparis.Items()[n].checked)
                chosen.moves.push_back({lines[n].itemNo, lines[n].moved});
        return chosen;
    }

private:
    void define() override {
        Caption = "Masa Aktar";
        WindowSize = {900, 600};
        for (ListBox* list : {&dbgCari, &grdSiparis})
            list->FontSize = 14;
        grdSiparis.CheckBoxes = true;
        layout({
            Columns{Group{"Masalar", Item{dbgCari}}, Group{"Sipariş", Item{grdSiparis}}},
            Inline{Button{btnEkle, "Tümünü Kaldır", [this] { btnEkleClick(); }},
                   Button{"btnMiktar", "Miktar", [this] { btnMiktarClick(); }}, Stretch{},
                   Button{rbYeniSiparis, "YENİ SİPARİŞ", [this] { chooseTarget(false); }},
                   Button{rbIlaveEt, "MASADAKİ SİPARİŞE\nİLAVE ET", [this] { chooseTarget(true); }}},
            Buttons{OkButton{[this] { checkTable(); }, "A K T A R"}, CancelButton{"VAZGEÇ"}},
        });
        chooseTarget(true);
        for (const char* name : {"btnOk", "btnCancel", "btnEkle", "btnMiktar", "rbYeniSiparis", "rbIlaveEt"})
            get<TupFlatButton>(name).Height = 3;
    }

    void btnEkleClick() {
        const bool tick = btnEkle.Caption() == "Tümünü Seç";
        for (int n = 0; n < grdSiparis.Count(); ++n)
            grdSiparis.setChecked(n, tick);
        btnEkle.Caption = tick ? "Tümünü Kaldır" : "Tümünü Seç";
    }

    /// Part of the current line moves: as many units as typed, at most all of them.
    void btnMiktarClick() {
        const int row = grdSiparis.ItemIndex();
        if (row < 0)
            return;
        Line& line = lines[size_t(row)];
        const auto typed = askValue({.caption = "Aktarılacak Miktar", .label = "Miktar", .proposed = line.moved});
        if (!typed)
            return;
        if (typed->value <= 0)
            return void(MsgUyar("Sıfır Miktar Giremezsiniz!"));
        if (typed->value > line.quantity)
            return void(MsgUyar("Aktarılan miktar satırın miktarından fazla olamaz: " + line.name));
        line.moved = typed->value;
        std::vector<bool> ticked;
        for (const ListBox::Entry& entry : grdSiparis.Items())
            ticked.push_back(entry.checked);
        ticked[size_t(row)] = true;
        showLines(ticked);
    }

    /// The lines go to a new order of the table, or to its open one; the chosen button is lit.
    void chooseTarget(bool toOpenOrder) {
        addToOpenOrder = toOpenOrder;
        for (TupFlatButton* button : {&rbYeniSiparis, &rbIlaveEt}) {
            const bool chosen = (button == &rbIlaveEt) == toOpenOrder;
            button->Color = chosen ? QColor(0, 120, 215) : QColor();
            button->FontColor = chosen ? QColor(Qt::white) : QColor();
        }
    }

    /// Refuses to close without a table to move to.
    void checkTable() {
        if (const auto chosen = choice(); !chosen || chosen->targetActId == 0) {
            ModalResult = mrNone;
            MsgUyar("Aktarılacak Masayı seçmediniz!");
        }
    }
};

} // namespace

std::optional<TransferChoice> chooseTransfer(int receiptId, int sourceActId) {
    auto dialog = makeForm<TfrmRestMasaAktar>();
    dialog->fill(receiptId, sourceActId);
    if (dialog->ShowModal() != mrOk)
        return std::nullopt;
    return dialog->choice();
}

} // namespace kavrel::restaurant
