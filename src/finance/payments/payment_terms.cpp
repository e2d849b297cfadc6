// What documents build their payment plans from.

#include "forms/lists/list_form.h"
#include "forms/slips/slip_form.h"
#include "platform/ui/screen.h"

namespace kavrel {
namespace {

/// Each term splits an amount into instalments.
class TfrmOdemeTanimlari final : public TfrmupFisForm {
    void define() override {
        Caption = "Ödeme && Tahsilat Tanımları";
        master({.table = "VE_GLBPAYMENT", .key = "GLBPAYMENTID", .lines = "VE_GLBPAYMENTITEM"});
        list({{"GLBPAYMENTID", "Fiş Ref."}, Column{"DESCRIPTION"}.width(40), "GROUPCODE", Column{"STATUS"}.choice()});
        group("Tanım", Edit{"DESCRIPTION", "Açıklama"}.required(), Choice{"STATUS", "Durum"},
              DateEdit{"CANCELDATE", "İptal Tarihi"});
        group("Özel Kodlar", Choice{"GROUPCODE", "Grup Kodu"}, Choice{"SPECCODE1", "Özel 1"},
              Choice{"SPECCODE2", "Özel 2"});
        lines({{"ITEMNO", "Sıra No"},
               {"DAY", "Vade Gün"},
               {"RATE", "Oran", Footer::Sum},
               {"WEEKLY", "Kaçıncı Hafta"},
               {"MONTHDAY", "Haftanın Günü"},
               {"CASH", "Nakit"}});
    }
};

/// The holidays, on which nothing falls due.
class TfrmOdemeTakvimi final : public TfrmUpListForm {
    void define() override {
        Caption = "Ödeme Takvimi";
        master({.table = "VE_NOTWORKDAYS", .key = "NOTWORKDAYSID", .order = "TRANSDATE DESC"});
        header(Label{"Ödeme Yapılmayacak, Tatil Günlerini Giriniz."}.style(TextStyle::Heading));
        list({Column{"TRANSDATE", "Tarih"}.required().width(16), Column{"NOTWORKDAYSID", "ID"}.readOnly().hidden()});
        footer(Label{"Not : Cumartesi Pazar Günlerini girmeyiniz. O günler ödeme yapılmaz."}.style(TextStyle::Muted));
    }
};

const RegisterForm<TfrmOdemeTanimlari> paymentTerms{"TfrmOdemeTanimlari"};
const RegisterForm<TfrmOdemeTakvimi> paymentCalendar{"TfrmOdemeTakvimi"};

} // namespace
} // namespace kavrel
