#include "core/messages/dialogs.h"
#include "core/messages/translation.h"
#include "core/session/session.h"
#include "forms/base/data_form.h"
#include "platform/ui/application.h"
#include "stock/costing/fifo_costing.h"

#include <QScopeGuard>

namespace kavrel {
namespace {

/// Re-values the cost of the company's stock movements: purchases at their price, the exits within the dates first
/// in, first out, each exit's cost carried to the entries of its document line.
class TfrmStockMaliyetle final : public TfrmupDBForm {
    TupDateEdit &edtBaslangic = add<TupDateEdit>("edtBaslangic"), &edtBitis = add<TupDateEdit>("edtBitis");
    TupLabel& lbIslem1 = add<TupLabel>("lbIslem1");

    void define() override {
        Caption = "Stok Maliyetlendirme";
        WindowSize = {520, 200};
        layout({
            Fields{DateEdit{edtBaslangic, "Başlangıç Tarihi"}.value(QDate(2010, 1, 1)),
                   DateEdit{edtBitis, "Bitiş Tarihi"}.value(QDate(2010, 12, 31))},
            Inline{Label{"İşlem :"}, Label{lbIslem1}, Stretch{}},
            Stretch{},
            Toolbar{Stretch{}, Button{"btnMaliyetle", "Maliyetlendir", [this] { btnMaliyetleClick(); }}.icon("run"),
                    closeButton(Button{"btnKapat", "Kapat", [this] { Close(); }}.icon("close"))},
        });
    }

    void btnMaliyetleClick() {
        const QDate start = edtBaslangic.EditValue().toDate(), end = edtBitis.EditValue().toDate();
        if (!start.isValid() || !end.isValid())
            MessageAbort("Başlangıç ve Bitiş Tarihlerini Giriniz.");
        if (start > end)
            MessageAbort("Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz.");
        lbIslem1.Caption = TranslateText("Stok Hareketleri Maliyetlendiriyor", ClassName(), 0, -1, "lbIslem1");
        QApplication::processEvents();
        {
            const BusyCursor busy;
            const auto clearing = qScopeGuard([this] {
                lbIslem1.Caption = "";
                QApplication::processEvents();
            });
            costing::runFifoCosting(session().CompanyId, start, end);
        }
        MsgUyar("İşlem Başarıyla Tamamlandı");
    }
};

const RegisterForm<TfrmStockMaliyetle> costingRun{"TfrmStockMaliyetle"};

} // namespace
} // namespace kavrel
